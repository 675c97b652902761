#pragma once
// The bus on a serial port's three outputs (DTR, RTS, TXD held in a break), through the Linux
// kernel's tty layer (a real UART, 8250, or a USB-serial adapter: ftdi_sio, ch341, cp210x) or a
// Windows COM port.

#include <optional>
#include <string>
#include <vector>

#include "port.hpp"
#include "serial_lines.hpp"
#include "signal_hold.hpp"

namespace saa1057 {

// The outputs' state as the port last set it: the modem lines asserted (a bit each, by
// modemBit), and the break, unknown until first set (no call reads it back).
struct SerialState {
    unsigned modem = 0;
    std::optional<bool> breakOn;
};

constexpr unsigned modemBit(SerialOutput output) {
    return 1u << static_cast<unsigned>(output);
}

// The system calls the port makes, each returning 0 or the errno of its failure.
// Tests stand in for them; systemSerial() makes them for real (linux_serial.cpp,
// windows_serial.cpp).
class SerialSystem {
public:
    virtual ~SerialSystem() = default;
    // Only a character device of the kernel's tty subsystem with a serial port behind it is
    // opened (ENOTTY for anything else, before any open), never as our terminal, without
    // waiting for a carrier. With ENOTTY, `refused` says what the node is, for the message: "the
    // system console", "a pseudo-terminal", "a file".
    virtual int open(const std::string& path, int& fd, std::string& refused) = 0;
    // The serial ports this machine has, "/dev/ttyS0" and so on, in order.
    virtual std::vector<std::string> serialPorts() = 0;
    // No other open of the tty (TIOCEXCL) and no other program of ours (the lock the parallel
    // port takes too); never waits.
    virtual int lockExclusive(int fd) = 0;
    // HUPCL cleared, so the last levels stay after the close, and CLOCAL set.
    virtual int keepLevelsAtClose(int fd) = 0;
    virtual int modemLines(int fd, unsigned& asserted) = 0;     // TIOCMGET: DTR and RTS
    virtual int setModemLines(int fd, unsigned asserted) = 0;  // TIOCMSET of both at once
    virtual int setBreak(int fd, bool on) = 0;                 // TIOCSBRK, TIOCCBRK
    virtual void close(int fd) = 0;
};

SerialSystem& systemSerial();

#ifdef _WIN32
// A COM port this PC has: "COM3" and what the Device Manager calls it, "USB Serial Port (COM3)"
// (empty where the system names none).
struct ComPortEntry {
    std::string name;
    std::string friendly;
};
std::vector<ComPortEntry> comPortsHere();
#endif

class SerialPort final : public HeldFramePort {
public:
    // Opens nothing yet: the port is opened, locked and set idle at the first write.
    explicit SerialPort(SerialLines lines, SerialSystem& system = systemSerial());
    ~SerialPort() override;

    // A data-register write sets clock and data, a control-register write sets enable; only
    // an output whose state changes is written: one TIOCMSET for DTR and RTS, one break call
    // for TXD.
    void Out32(std::int16_t registerAddress, std::int16_t value) override;
    std::string describe() const override;

    // The device node a name stands for: a path as it is, "ttyUSB0" in /dev, any other name
    // under /dev/serial/by-id; on Windows, COM5 as \\.\COM5.
    static std::string pathOf(const std::string& device);

private:
    bool had() const override { return fd_ >= 0; }
    void acquire() override;
    int openLocked();
    SerialState withLevel(SerialState state, BusLine line, bool level) const;
    bool levelOf(const SerialState& state, BusLine line) const;
    // Sets the outputs that differ from now; around a rising clock the data is set first, around
    // a falling clock last, where they are on different calls.
    void apply(const SerialState& next, bool clockRises);
    void call(int error, const char* what);
    void drop() noexcept;

    SerialLines lines_;
    std::string path_;
    std::string name_;  // in messages
    SerialSystem& system_;
    SerialState now_;
    int fd_ = -1;
};

}  // namespace saa1057
