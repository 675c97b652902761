#include "serial_port.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "shown.hpp"

namespace saa1057 {

namespace {

constexpr const char* kDeviceFolder = "/dev/";
constexpr const char* kByIdFolder = "/dev/serial/by-id/";
constexpr const char* kTtyPrefix = "tty";

constexpr const char* kListAdvice = "'saa1057-send --ports' lists the serial ports with their names and drivers";

constexpr const char* kNoDeviceAdvice =
    "There is no such serial port. A USB-serial adapter appears as /dev/ttyUSB0 or /dev/ttyACM0 and "
    "under /dev/serial/by-id once plugged in; check the cable and the name";

constexpr const char* kNoPermissionAdvice =
    "Your user may not use this serial port. Add it to the group that owns the device, usually "
    "dialout ('sudo usermod -aG dialout $USER'), then log out and back in. Do not run this tool "
    "as root";

constexpr const char* kInUseAdvice =
    "Another program has this port open, such as a terminal program, ModemManager or another copy "
    "of this tool. Two programs setting its lines corrupt each other's frames: close the other one "
    "and try again";

constexpr const char* kGoneAdvice =
    "The port does not answer: a USB adapter being unplugged, or a ttyS name with no UART behind "
    "it. Plug the adapter in again or choose another port";

constexpr const char* kNotSerialAdvice =
    "Give a serial port such as /dev/ttyUSB0 or /dev/ttyS0, or a name under /dev/serial/by-id";

struct OpenAdvice {
    int error;
    const char* advice;
};

// What the operator can do about each way opening or locking the port fails.
constexpr std::array kOpenAdvice{
    OpenAdvice{ENOENT, kNoDeviceAdvice}, OpenAdvice{ENODEV, kNoDeviceAdvice},
    OpenAdvice{ENXIO, kNoDeviceAdvice},  OpenAdvice{EACCES, kNoPermissionAdvice},
    OpenAdvice{EPERM, kNoPermissionAdvice}, OpenAdvice{EBUSY, kInUseAdvice},
    OpenAdvice{EWOULDBLOCK, kInUseAdvice}, OpenAdvice{EIO, kGoneAdvice},
};

const char* openAdviceOf(int error) {
    for (const OpenAdvice& entry : kOpenAdvice) {
        if (entry.error == error) {
            return entry.advice;
        }
    }
    return kNotSerialAdvice;
}

std::string portsHere(SerialSystem& system) {
    std::string list;
    for (const std::string& port : system.serialPorts()) {
        list += (list.empty() ? "" : ", ") + named(port);
    }
    return "The serial ports here: " + (list.empty() ? std::string("none") : list) + "; " + kListAdvice + ".";
}

std::string openFailure(const std::string& path, int error, SerialSystem& system) {
    if (error == ENOTTY) {
        return failure(path, "not a serial port but " + system.kindOf(path) + "; it was not opened",
                       std::string(kNotSerialAdvice) + ". " + portsHere(system));
    }
    const std::string reason = error == EWOULDBLOCK ? "in use" : std::strerror(error);
    return failure(path, reason, std::string(openAdviceOf(error)) + ". " + portsHere(system));
}

std::string writeFailure(const std::string& path, const char* what, int error) {
    return failure(path, std::string("setting ") + what + " failed: " + std::strerror(error),
                   "The frame was stopped and not sent. Check that the adapter is still plugged in; "
                   "the next send opens the port again.");
}

// The bus lines each register drives, and their levels for a value written there.
struct BusLevel {
    BusLine line;
    bool (*level)(std::int16_t value);
};

struct RegisterLines {
    std::int16_t address;
    std::array<BusLevel, 2> levels;
    std::size_t count;
};

constexpr std::array kRegisterLines{
    RegisterLines{kDataRegister, {BusLevel{BusLine::Clock, clockLevel}, BusLevel{BusLine::Data, dataLevel}}, 2},
    RegisterLines{kControlRegister, {BusLevel{BusLine::Enable, enableLevel}, BusLevel{}}, 1},
};

const RegisterLines& registerAt(std::int16_t address) {
    for (const RegisterLines& entry : kRegisterLines) {
        if (entry.address == address) {
            return entry;
        }
    }
    throw std::invalid_argument("no register of the bus at address " + std::to_string(address));
}

}  // namespace

SerialPort::SerialPort(SerialLines lines, SerialSystem& system)
    : lines_(std::move(lines)), path_(pathOf(lines_.device)), system_(system) {}

SerialPort::~SerialPort() {
    drop();
}

std::string SerialPort::pathOf(const std::string& device) {
    if (device.find('/') != std::string::npos) {
        return device;
    }
    return (device.rfind(kTtyPrefix, 0) == 0 ? kDeviceFolder : kByIdFolder) + device;
}

std::string SerialPort::describe() const {
    return lines_.describe();
}

void SerialPort::Out32(std::int16_t registerAddress, std::int16_t value) {
    const RegisterLines& target = registerAt(registerAddress);
    ready();
    SerialState next = now_;
    bool clockRises = false;
    for (std::size_t i = 0; i < target.count; ++i) {
        const BusLevel& bus = target.levels[i];
        const bool level = bus.level(value);
        clockRises |= bus.line == BusLine::Clock && level && !levelOf(now_, BusLine::Clock);
        next = withLevel(next, bus.line, level);
    }
    apply(next, clockRises);
}

int SerialPort::openLocked() {
    int fd = -1;
    if (const int error = system_.open(path_, fd)) {
        throw PortError(openFailure(path_, error, system_));
    }
    const auto fail = [&](int error, const std::string& message) {
        system_.close(fd);
        throw PortError(message.empty() ? openFailure(path_, error, system_) : message);
    };
    if (const int error = system_.lockExclusive(fd)) {
        fail(error, "");
    }
    if (const int error = system_.keepLevelsAtClose(fd)) {
        fail(error, failure(path_, std::string("its settings cannot be changed: ") + std::strerror(error),
                            std::string(kNotSerialAdvice) + "."));
    }
    if (const int error = system_.modemLines(fd, now_.modem)) {
        fail(error, failure(path_, std::string("its modem lines cannot be read: ") + std::strerror(error),
                            "This port has no DTR and RTS to set. " + std::string(kNotSerialAdvice) + "."));
    }
    return fd;
}

void SerialPort::acquire() {
    now_ = {};
    fd_ = openLocked();
    // The open has asserted DTR and RTS, and left the break as it was or turned it off. Idle as
    // a frame ends: clock and data first, then enable; the mapping keeps enable idle meanwhile.
    apply(withLevel(withLevel(now_, BusLine::Clock, false), BusLine::Data, false), false);
    apply(withLevel(now_, BusLine::Enable, false), false);
}

SerialState SerialPort::withLevel(SerialState state, BusLine line, bool level) const {
    const SerialLineRef& ref = lines_.line(line);
    const bool asserted = ref.assertedFor(level);
    if (ref.output == SerialOutput::Txd) {
        state.breakOn = asserted;
    } else {
        state.modem = asserted ? state.modem | modemBit(ref.output) : state.modem & ~modemBit(ref.output);
    }
    return state;
}

bool SerialPort::levelOf(const SerialState& state, BusLine line) const {
    const SerialLineRef& ref = lines_.line(line);
    return ref.levelOf(ref.output == SerialOutput::Txd ? state.breakOn.value_or(false)
                                                       : (state.modem & modemBit(ref.output)) != 0);
}

void SerialPort::apply(const SerialState& next, bool clockRises) {
    const bool breakMoves = next.breakOn && next.breakOn != now_.breakOn;
    const bool breakFirst = (lines_.line(BusLine::Clock).output == SerialOutput::Txd) != clockRises;
    const auto setBreak = [&] {
        if (breakMoves) {
            call(system_.setBreak(fd_, *next.breakOn), "the break on TXD");
            now_.breakOn = next.breakOn;
        }
    };
    if (breakFirst) {
        setBreak();
    }
    if (next.modem != now_.modem) {
        call(system_.setModemLines(fd_, next.modem), "DTR and RTS");
        now_.modem = next.modem;
    }
    if (!breakFirst) {
        setBreak();
    }
}

void SerialPort::call(int error, const char* what) {
    if (error != 0) {
        drop();
        throw PortError(writeFailure(path_, what, error));
    }
}

void SerialPort::drop() noexcept {
    if (fd_ < 0) {
        return;
    }
    system_.close(fd_);
    fd_ = -1;
}

}  // namespace saa1057
