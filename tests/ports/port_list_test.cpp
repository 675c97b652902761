#include "port_list.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "fake_gpio.hpp"

namespace saa1057 {
namespace {

namespace fs = std::filesystem;

// A machine's /sys and /dev as far as the list reads them, in a folder of its own.
class FakeMachine {
public:
    FakeMachine() {
        char folder[] = "/tmp/port-list-test-XXXXXX";
        root_ = ::mkdtemp(folder);
    }
    ~FakeMachine() { fs::remove_all(root_); }

    const std::string& root() const { return root_; }

    void folder(const std::string& path) { fs::create_directories(root_ + path); }
    void link(const std::string& path, const std::string& target) {
        folder(fs::path(path).parent_path().string());
        fs::create_symlink(target, root_ + path);
    }
    void file(const std::string& path, const std::string& text) {
        folder(fs::path(path).parent_path().string());
        std::ofstream(root_ + path) << text << '\n';
    }
    // A device folder under /sys/devices bound to DRIVER of BUS.
    void device(const std::string& path, const std::string& bus, const std::string& driver) {
        folder("/sys/devices/" + path);
        folder("/sys/bus/" + bus + "/drivers/" + driver);
        fs::create_directory_symlink(root_ + "/sys/bus/" + bus + "/drivers/" + driver, root_ + "/sys/devices/" + path + "/driver");
    }
    void tty(const std::string& name, const std::string& devicePath) {
        link("/sys/class/tty/" + name + "/device", root_ + "/sys/devices/" + devicePath);
    }

private:
    std::string root_;
};

TEST(PortList, ListsEachKindOfPortWithWhatTellsThemApart) {
    FakeMachine machine;
    machine.folder("/sys/class/ppdev/parport0");
    // A USB adapter, with its by-id name.
    machine.device("pci0/usb1/1-1/1-1:1.0/ttyUSB0", "usb-serial", "ftdi_sio");
    machine.tty("ttyUSB0", "pci0/usb1/1-1/1-1:1.0/ttyUSB0");
    machine.link("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB0");
    // A UART behind the serial core's own layers (Linux 6.5 on), and one with none found.
    machine.device("platform/serial8250", "platform", "serial8250");
    machine.device("platform/serial8250/serial8250:0", "serial-base", "ctrl");
    machine.device("platform/serial8250/serial8250:0/serial8250:0.0", "serial-base", "port");
    machine.tty("ttyS0", "platform/serial8250/serial8250:0/serial8250:0.0");
    machine.file("/sys/class/tty/ttyS0/type", "4");
    machine.tty("ttyS10", "platform/serial8250/serial8250:0/serial8250:0.0");
    machine.file("/sys/class/tty/ttyS10/type", "4");
    machine.tty("ttyS1", "platform/serial8250/serial8250:0/serial8250:0.0");
    machine.file("/sys/class/tty/ttyS1/type", "0");
    // A virtual terminal: no device.
    machine.folder("/sys/class/tty/tty1");

    testing::FakeGpio gpio;
    gpio.chips = {testing::pl061()};
    EXPECT_EQ(portList(machine.root(), gpio),
              "Parallel ports (--port DEVICE):\n"
              "  /dev/parport0\n"
              "GPIO chips (--gpio CHIP:CLOCK,DATA,ENABLE):\n"
              "  /dev/gpiochip0  [pl061]  8 lines\n"
              "Serial ports (--serial DEVICE[:CLOCK,DATA,ENABLE]):\n"
              "  /dev/ttyS0  serial8250\n"
              "  /dev/ttyS10  serial8250\n"
              "  /dev/ttyUSB0  usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0  ftdi_sio\n");
}

TEST(PortList, SaysNoneWhereAKindHasNoPort) {
    FakeMachine machine;
    testing::FakeGpio gpio;
    EXPECT_EQ(portList(machine.root(), gpio),
              "Parallel ports (--port DEVICE):\n  none\n"
              "GPIO chips (--gpio CHIP:CLOCK,DATA,ENABLE):\n  none\n"
              "Serial ports (--serial DEVICE[:CLOCK,DATA,ENABLE]):\n  none\n");
}

}  // namespace
}  // namespace saa1057
