#include "serial_port.hpp"

#include <array>
#include <cerrno>
#include <stdexcept>

#include "error_advice.hpp"
#ifdef _WIN32
#include "com_port_name.hpp"
#else
#include "checked_open.hpp"
#endif
#include "quoting.hpp"

namespace saa1057 {

namespace {

// Why a port in use is refused, on every system.
const std::string kTwoUsers =
    "Two programs setting its lines corrupt each other's frames: close the other one and try again";

#ifdef _WIN32
constexpr const char* kListAdvice = "'saa1057-send --ports' lists the COM ports with their names";

const std::string kNoDeviceAdvice =
    "The Device Manager shows each port's number under Ports (COM & LPT), a USB-serial adapter's "
    "once it is plugged in; check the cable and the number";

const std::string kInUseAdvice =
    "Another program has this port open, such as a terminal program or another copy of this tool. " + kTwoUsers;

const std::string kGoneAdvice =
    "The port does not answer: a USB adapter being unplugged. Plug it in again or choose another port";

const std::string kNotSerialAdvice = std::string("Give a COM port, ") + kComPortForm;

#else
constexpr const char* kDeviceFolder = "/dev/";
constexpr const char* kByIdFolder = "/dev/serial/by-id/";
constexpr const char* kTtyPrefix = "tty";

constexpr const char* kListAdvice = "'saa1057-send --ports' lists the serial ports with their names and drivers";

const std::string kNoDeviceAdvice =
    "There is no such serial port. A USB-serial adapter appears as /dev/ttyUSB0 or /dev/ttyACM0 and "
    "under /dev/serial/by-id once plugged in; check the cable and the name";

const std::string kNoPermissionAdvice =
    "Your user may not use this serial port. Add it to the group that owns the device, usually "
    "dialout ('sudo usermod -aG dialout $USER'), then log out and back in. Do not run this tool "
    "as root";

const std::string kInUseAdvice = "Another program has this port open, such as a terminal program, ModemManager or "
                                 "another copy of this tool. " + kTwoUsers;

const std::string kGoneAdvice =
    "The port does not answer: a USB adapter being unplugged, or a ttyS name with no UART behind "
    "it. Plug the adapter in again or choose another port";

const std::string kNotSerialAdvice =
    "Give a serial port such as /dev/ttyUSB0 or /dev/ttyS0, or a name under /dev/serial/by-id";

#endif

// The ports here and where to see more, for every message of opening or locking a port.
std::string portsHere(SerialSystem& system) {
    std::string list;
    for (const std::string& port : system.serialPorts()) {
        list += (list.empty() ? "" : ", ") + named(port);
    }
    return "The serial ports here: " + (list.empty() ? std::string("none") : list) + "; " + kListAdvice + ".";
}

std::string openFailure(const std::string& path, int error, const std::string& refused, SerialSystem& system) {
    const std::string here = ". " + portsHere(system);
#ifdef _WIN32
    // Windows' own words for these name no port: the reason is ours.
    const ErrorAdvice advice{{
                                 {ENOENT, "there is no such port on this PC", kNoDeviceAdvice + here},
                                 {ENODEV, "there is no such port on this PC", kNoDeviceAdvice + here},
                                 {EBUSY, "in use", kInUseAdvice + here},
                                 {EIO, "the port does not answer", kGoneAdvice + here},
                                 {ENOTTY, refused + "; it was not opened", kNotSerialAdvice + here},
                             },
                             "cannot be opened",
                             kNotSerialAdvice + here};
#else
    const ErrorAdvice advice{
        withNodeRemedies({
            {ENOENT, "", kNoDeviceAdvice + here},
            {ENODEV, "", kNoDeviceAdvice + here},
            {ENXIO, "", kNoDeviceAdvice + here},
            {EACCES, "", kNoPermissionAdvice + here},
            {EPERM, "", kNoPermissionAdvice + here},
            {EBUSY, "", kInUseAdvice + here},
            {EIO, "", kGoneAdvice + here},
            {ENOTTY, "not a serial port but " + refused + "; it was not opened", kNotSerialAdvice + here},
        }),
        "cannot be opened", kNotSerialAdvice + here};
#endif
    return advice.message(path, error);
}

std::string lockFailure(const std::string& path, int error, SerialSystem& system) {
    const std::string here = ". " + portsHere(system);
    const ErrorAdvice advice{{{EWOULDBLOCK, "in use", kInUseAdvice + here}, {EIO, "", kGoneAdvice + here}},
                             "cannot be locked",
                             kNotSerialAdvice + here};
    return advice.message(path, error);
}

std::string settingsFailure(const std::string& path, int error) {
    const ErrorAdvice advice{{}, "its settings cannot be changed", kNotSerialAdvice + std::string(".")};
    return advice.message(path, error);
}

std::string modemLinesFailure(const std::string& path, int error) {
    const ErrorAdvice advice{
        {}, "its modem lines cannot be read", "This port has no DTR and RTS to set. " + kNotSerialAdvice + "."};
    return advice.message(path, error);
}

std::string writeFailure(const std::string& path, const char* what, int error) {
    const ErrorAdvice advice{{},
                             std::string("setting ") + what + " failed",
                             "The frame was stopped and not sent. Check that the adapter is still plugged in; "
                             "the next send opens the port again."};
    return advice.message(path, error);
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

// The port as the messages name it: its path, on Windows its COM name (not the device form).
std::string shownName([[maybe_unused]] const std::string& device, [[maybe_unused]] const std::string& path) {
#ifdef _WIN32
    const auto number = comPortNumber(device);
    return number ? comPortName(*number) : device;
#else
    return path;
#endif
}

}  // namespace

SerialPort::SerialPort(SerialLines lines, SerialSystem& system)
    : lines_(std::move(lines)), path_(pathOf(lines_.device)), name_(shownName(lines_.device, path_)),
      system_(system) {}

SerialPort::~SerialPort() {
    drop();
}

std::string SerialPort::pathOf(const std::string& device) {
#ifdef _WIN32
    const auto number = comPortNumber(device);
    return number ? comDevicePath(*number) : device;
#else
    if (device.find('/') != std::string::npos) {
        return device;
    }
    return (device.rfind(kTtyPrefix, 0) == 0 ? kDeviceFolder : kByIdFolder) + device;
#endif
}

std::string SerialPort::describe() const {
    return lines_.describe();
}

void SerialPort::Out32(std::int16_t registerAddress, std::int16_t value) {
    const RegisterLines& target = registerAt(registerAddress);
    acquireUnlessHad();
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
    std::string refused;
    if (const int error = system_.open(path_, fd, refused)) {
        throw PortError(openFailure(name_, error, refused, system_));
    }
    const auto fail = [&](const std::string& message) {
        system_.close(fd);
        throw PortError(message);
    };
    if (const int error = system_.lockExclusive(fd)) {
        fail(lockFailure(name_, error, system_));
    }
    if (const int error = system_.keepLevelsAtClose(fd)) {
        fail(settingsFailure(name_, error));
    }
    if (const int error = system_.modemLines(fd, now_.modem)) {
        fail(modemLinesFailure(name_, error));
    }
    return fd;
}

void SerialPort::acquire() {
    now_ = {};
    fd_ = openLocked();
    // The open has asserted DTR and RTS, and left the break as it was or turned it off. Idle as
    // a frame ends: clock and data first, then enable; the mapping keeps enable idle meanwhile.
    writeIdleLevels(*this);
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
        throw PortError(writeFailure(name_, what, error));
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
