#include "gpio_port.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "checked_open.hpp"
#include "error_advice.hpp"
#include "quoting.hpp"

namespace saa1057 {

namespace {

constexpr const char* kDeviceFolder = "/dev/";

constexpr const char* kGiveAChip =
    "Give a GPIO chip as a path such as /dev/gpiochip0, a name such as gpiochip0 or the chip's "
    "label";

constexpr const char* kNoPermissionAdvice =
    "Your user may not use this GPIO chip (Debian gives it to root only). The udev rule "
    "60-saa1057-gpio.rules that comes with this tool gives it to the user at the machine's screen "
    "and to the group plugdev: join it ('sudo usermod -aG plugdev $USER', on Raspberry Pi OS the "
    "group gpio), then log out and back in. Installed from source rather than from the Debian "
    "package, copy the rule into /etc/udev/rules.d/ first; a new rule reaches the chips after "
    "'sudo udevadm control --reload && sudo udevadm trigger'. Do not run this tool as root.";

constexpr std::uint64_t bitOf(BusLine line) {
    return std::uint64_t{1} << static_cast<unsigned>(line);
}

constexpr std::uint64_t bitIf(bool set, BusLine line) {
    return set ? bitOf(line) : 0;
}

// The lines each register of the bus drives, and their levels for a value written there: the
// chip's own levels, so enable is high while a frame is open.
struct RegisterLines {
    std::int16_t address;
    std::uint64_t mask;
    std::uint64_t (*levels)(std::int16_t value);
};

constexpr std::array kRegisterLines{
    RegisterLines{kDataRegister, bitOf(BusLine::Clock) | bitOf(BusLine::Data),
                  [](std::int16_t value) {
                      return bitIf(clockLevel(value), BusLine::Clock) | bitIf(dataLevel(value), BusLine::Data);
                  }},
    RegisterLines{kControlRegister, bitOf(BusLine::Enable),
                  [](std::int16_t value) { return bitIf(enableLevel(value), BusLine::Enable); }},
};

const RegisterLines& registerAt(std::int16_t port) {
    for (const RegisterLines& entry : kRegisterLines) {
        if (entry.address == port) {
            return entry;
        }
    }
    throw std::invalid_argument("no register of the bus at address " + std::to_string(port));
}

// "the clock and data lines", "the enable line"
std::string linesOf(std::uint64_t mask) {
    std::string names;
    int count = 0;
    for (std::size_t i = 0; i < kBusLineCount; ++i) {
        if (mask & (std::uint64_t{1} << i)) {
            names += std::string(count++ ? " and " : "") + kBusLineNames[i];
        }
    }
    return "the " + names + (count > 1 ? " lines" : " line");
}

bool isRefused(int error) {
    return error == EACCES || error == EPERM;
}

// "gpiochip0 [pinctrl-bcm2835]". The label is the driver's (on gpio-sim anyone's with root):
// shown by the quoting rule.
std::string titleOf(const GpioChipInfo& info) {
    return named(info.name + " [" + info.label + "]");
}

std::string offsetRange(const GpioChipInfo& info) {
    return "an offset from 0 to " + std::to_string(info.lines - 1);
}

}  // namespace

// An open chip, closed when it goes.
struct GpioPort::Chip {
    Chip(GpioSystem& system, std::string path) : system(system), path(std::move(path)) {}
    Chip(Chip&& other) noexcept
        : system(other.system), path(std::move(other.path)), info(std::move(other.info)), fd(other.fd) {
        other.fd = -1;
    }
    Chip& operator=(Chip&&) = delete;
    ~Chip() {
        if (fd >= 0) {
            system.close(fd);
        }
    }
    std::string title() const { return titleOf(info); }

    GpioSystem& system;
    std::string path;
    GpioChipInfo info;
    int fd = -1;
};

GpioPort::GpioPort(GpioLines lines, GpioSystem& system) : lines_(std::move(lines)), system_(system) {}

GpioPort::~GpioPort() {
    drop();
}

std::string GpioPort::describe() const {
    return lines_.describe();
}

void GpioPort::Out32(std::int16_t port, std::int16_t value) {
    const RegisterLines& target = registerAt(port);
    acquireUnlessHad();
    set(target.levels(value), target.mask);
}

void GpioPort::acquire() {
    const Chip chip = openChip();
    chipTitle_ = chip.title();
    requestOn(chip, offsetsOn(chip));
}

GpioPort::Chip GpioPort::openChip() {
    switch (lines_.chip.kind) {
        case GpioChipRef::Kind::Path:
            return openChipAt(lines_.chip.text);
        case GpioChipRef::Kind::Name:
            return openChipAt(kDeviceFolder + lines_.chip.text);
        case GpioChipRef::Kind::Label:
            break;
    }
    return findLabelled();
}

int GpioPort::openQuietly(const std::string& path, int& fd) {
    std::string refused;
    return system_.open(path, fd, refused);
}

GpioPort::Chip GpioPort::openChipAt(const std::string& path) {
    Chip chip(system_, path);
    std::string refused;
    if (const int error = system_.open(path, chip.fd, refused)) {
        chip.fd = -1;
        const std::string here = "the chips here: " + chipsHere();
        const std::string missing = "There is no such GPIO chip; " + here +
                                    ". Check the name, and that the board's GPIO driver is loaded or the USB "
                                    "adapter plugged in.";
        const std::string giveAChip = std::string(kGiveAChip) + "; " + here + ".";
        const ErrorAdvice advice{withNodeRemedies({
                                     {EACCES, "", kNoPermissionAdvice},
                                     {EPERM, "", kNoPermissionAdvice},
                                     {ENOTTY, "not a GPIO chip but " + refused + "; it was not opened", giveAChip},
                                     {ENOENT, "", missing},
                                     {ENODEV, "", missing},
                                     {ENXIO, "", missing},
                                 }),
                                 "cannot be opened", giveAChip};
        throw PortError(advice.message(path, error));
    }
    if (const int error = system_.chipInfo(chip.fd, chip.info)) {
        throw PortError(failure(path, std::string("not a GPIO chip (") + std::strerror(error) + ")",
                                std::string(kGiveAChip) + "; the chips here: " + chipsHere() + "."));
    }
    return chip;
}

// Two identical USB adapters have one label: the label then names neither, and the paths tell
// them apart.
GpioPort::Chip GpioPort::findLabelled() {
    std::optional<Chip> found;
    std::vector<std::string> labelled;
    for (const std::string& path : system_.chipPaths()) {
        Chip chip(system_, path);
        if (const int error = openQuietly(path, chip.fd)) {
            chip.fd = -1;
            if (isRefused(error)) {  // its label cannot be read, so it may be the one
                throw PortError(failure(path, std::strerror(error), kNoPermissionAdvice));
            }
            continue;
        }
        if (system_.chipInfo(chip.fd, chip.info) == 0 && chip.info.label == lines_.chip.text) {
            labelled.push_back(path);
            if (!found) {
                found.emplace(std::move(chip));
            }
        }
    }
    if (labelled.size() > 1) {
        std::string paths;
        for (std::size_t i = 0; i < labelled.size(); ++i) {
            paths += (i == 0 ? "" : i + 1 == labelled.size() ? " and " : ", ") + labelled[i];
        }
        throw PortError(failure(quoted(lines_.chip.text),
                                std::to_string(labelled.size()) + " GPIO chips have this label, " + paths,
                                "Give the one the bus is wired to by its path, such as " + labelled[0] + "."));
    }
    if (!found) {
        throw PortError(failure(quoted(lines_.chip.text), "no GPIO chip has this label",
                                "The chips here: " + chipsHere() + ". " + kGiveAChip + "."));
    }
    return std::move(*found);
}

std::string GpioPort::chipsHere() {
    std::string list;
    for (const std::string& path : system_.chipPaths()) {
        list += list.empty() ? "" : ", ";
        int fd = -1;
        GpioChipInfo info;
        if (openQuietly(path, fd) != 0) {
            list += path.substr(path.rfind('/') + 1);
            continue;
        }
        list += system_.chipInfo(fd, info) == 0 ? titleOf(info) : path.substr(path.rfind('/') + 1);
        system_.close(fd);
    }
    return list.empty() ? "none" : list;
}

// Kernels number chips differently (a Raspberry Pi 5's header was gpiochip4, later gpiochip0):
// a line name given for the wrong chip is looked for on the others.
std::string GpioPort::chipWithLine(const std::string& name, const std::string& exceptPath) {
    for (const std::string& path : system_.chipPaths()) {
        Chip chip(system_, path);
        if (path == exceptPath || openQuietly(path, chip.fd) != 0) {
            chip.fd = -1;
            continue;
        }
        if (system_.chipInfo(chip.fd, chip.info) != 0) {
            continue;
        }
        for (unsigned offset = 0; offset < chip.info.lines; ++offset) {
            GpioLineInfo info;
            if (system_.lineInfo(chip.fd, offset, info) == 0 && info.name == name) {
                return chip.title() + " at " + path;
            }
        }
    }
    return "";
}

std::vector<unsigned> GpioPort::offsetsOn(const Chip& chip) {
    std::vector<std::string> names;  // read from the chip at the first line given by name
    std::vector<unsigned> offsets;
    for (std::size_t i = 0; i < kBusLineCount; ++i) {
        const GpioLineRef& line = lines_.lines[i];
        const std::string role = std::string("the ") + kBusLineNames[i] + " line";
        if (line.offset) {
            if (*line.offset >= chip.info.lines) {
                throw PortError(failure(chipTitle_, "no line " + line.name + " for " + role,
                                        "This chip has " + std::to_string(chip.info.lines) +
                                            " lines: give " + offsetRange(chip.info) +
                                            " or a line name."));
            }
            offsets.push_back(*line.offset);
            continue;
        }
        for (unsigned offset = static_cast<unsigned>(names.size()); offset < chip.info.lines; ++offset) {
            GpioLineInfo info;
            if (const int error = system_.lineInfo(chip.fd, offset, info)) {
                throw PortError(failure(chipTitle_,
                                        "its line names cannot be read: " + std::string(std::strerror(error)),
                                        "Give the lines as offsets, " + offsetRange(chip.info) + "."));
            }
            names.push_back(info.name);
        }
        unsigned offset = 0;
        while (offset < names.size() && names[offset] != line.name) {
            ++offset;
        }
        if (offset == names.size()) {
            const std::string other = chipWithLine(line.name, chip.path);
            throw PortError(failure(chipTitle_, "no line named " + quoted(line.name) + " for " + role,
                                    other.empty() ? "Give " + offsetRange(chip.info) + " or a name of one of its lines."
                                                  : other + " has a line of that name: give that path instead."));
        }
        offsets.push_back(offset);
    }
    if (const auto shared = sharedLines([&](std::size_t a, std::size_t b) { return offsets[a] == offsets[b]; })) {
        throw PortError(failure(chipTitle_, shared->text + " are both line " + std::to_string(offsets[shared->first]),
                                "Each bus line needs a line of its own."));
    }
    return offsets;
}

void GpioPort::requestOn(const Chip& chip, const std::vector<unsigned>& offsets) {
    // Every line idle from the request on: low, enable inactive. Released, a Raspberry Pi's
    // lines become inputs; each one's pull then holds the wire where idle puts it (low, or high
    // for a line the interface circuit inverts), so the chip sees no frame between runs.
    GpioRequest request{offsets, 0, 0, 0, 0, kConsumer};
    for (std::size_t i = 0; i < kBusLineCount; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (lines_.lines[i].activeLow) {
            request.activeLow |= bit;
            request.pullUp |= bit;
        } else {
            request.pullDown |= bit;
        }
    }
    const int error = system_.request(chip.fd, request, linesFd_);
    if (error == 0) {
        return;
    }
    linesFd_ = -1;
    std::vector<Remedy> known;
    for (std::size_t i = 0; error == EBUSY && known.empty() && i < kBusLineCount; ++i) {
        GpioLineInfo info;
        if (system_.lineInfo(chip.fd, offsets[i], info) == 0 && info.used) {
            // The holder chose its name: quoted, so it cannot drive our terminal.
            const std::string holder = info.consumer.empty() ? "an unnamed holder" : quoted(info.consumer);
            known.push_back({EBUSY,
                             "line " + lines_.lines[i].name + " (the " + kBusLineNames[i] + " line): " +
                                 std::strerror(error) + ", held by " + holder,
                             "Another program or a driver has this line: close that program or choose a free "
                             "line, then try again."});
        }
    }
    const ErrorAdvice advice{known, "the lines cannot be had as outputs",
                             "Check that these lines can drive outputs on this chip, then try again."};
    throw PortError(advice.message(chipTitle_, error));
}

void GpioPort::set(std::uint64_t bits, std::uint64_t mask) {
    if (const int error = system_.setValues(linesFd_, bits, mask)) {
        drop();
        throw PortError(failure(chipTitle_, "setting " + linesOf(mask) + " failed: " + std::strerror(error),
                                "The frame was stopped. Check that the chip is still there (a USB "
                                "adapter may have been unplugged); the next send tries again."));
    }
}

void GpioPort::drop() noexcept {
    if (linesFd_ < 0) {
        return;
    }
    system_.close(linesFd_);  // the kernel frees the lines with their last file
    linesFd_ = -1;
}

}  // namespace saa1057
