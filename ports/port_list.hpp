#pragma once
// What this machine can drive, for `saa1057-send --ports`: its parallel ports, GPIO chips and
// serial ports, as sysfs and the GPIO chips tell them. Linux.

#include <string>
#include <vector>

#include "gpio_port.hpp"

namespace saa1057 {

struct SerialPortEntry {
    std::string path;    // /dev/ttyUSB0
    std::string byId;    // its name under /dev/serial/by-id, if it has one
    std::string driver;  // ftdi_sio, ch341-uart, cp210x, serial8250, cdc_acm
};

// The serial ports under `root` ("" for the machine's own /sys and /dev; a test's tree else):
// each tty with a device behind it, except an 8250 port with no UART found; in number order.
std::vector<SerialPortEntry> serialPortsUnder(const std::string& root);

// The whole list, a section for each kind of port and the option that drives it.
std::string portList(const std::string& root, GpioSystem& gpio);

}  // namespace saa1057
