#include "port_list.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "quoting.hpp"

namespace saa1057 {

namespace {

namespace fs = std::filesystem;

// An 8250 port with no UART found behind it, as sysfs gives its type.
constexpr const char* kNoUart = "0";

std::string firstLineOf(const fs::path& file) {
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    return line;
}

// The last part of where a link points, empty without the link.
std::string linkTarget(const fs::path& link) {
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    return error ? "" : target.filename().string();
}

// The driver of a tty's device. Linux 6.5 on puts the serial core's own layers (bus serial-base,
// drivers "port" and "ctrl") between a UART's tty and its device: those are passed over.
std::string driverOf(const fs::path& device) {
    constexpr const char* kSerialCore = "serial-base";
    std::error_code error;
    fs::path at = fs::canonical(device, error);
    for (int level = 0; !error && level < 3; ++level, at = at.parent_path()) {
        const fs::path driver = fs::read_symlink(at / "driver", error);
        if (!error && driver.parent_path().parent_path().filename() != kSerialCore) {
            return driver.filename().string();
        }
        error.clear();
    }
    return "";
}

// The entries of a folder by name, the shorter first (ttyS2 before ttyS10); none without it.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

std::string section(const std::string& title, const std::vector<std::string>& lines) {
    std::string text = title + "\n";
    for (const std::string& line : lines) {
        text += "  " + line + "\n";
    }
    return lines.empty() ? text + "  none\n" : text;
}

}  // namespace

std::vector<SerialPortEntry> serialPortsUnder(const std::string& root) {
    std::map<std::string, std::string> byId;  // tty name -> its by-id name
    for (const std::string& name : namesIn(root + "/dev/serial/by-id")) {
        byId[linkTarget(root + "/dev/serial/by-id/" + name)] = name;
    }
    std::vector<SerialPortEntry> ports;
    const fs::path ttys = root + "/sys/class/tty";
    for (const std::string& name : namesIn(ttys)) {
        std::error_code error;
        if (!fs::exists(ttys / name / "device", error) || firstLineOf(ttys / name / "type") == kNoUart) {
            continue;
        }
        ports.push_back({"/dev/" + name, byId.count(name) ? byId[name] : "", driverOf(ttys / name / "device")});
    }
    return ports;
}

std::string portList(const std::string& root, GpioSystem& gpio) {
    std::vector<std::string> parallel;
    for (const std::string& name : namesIn(root + "/sys/class/ppdev")) {
        parallel.push_back("/dev/" + named(name));
    }
    std::vector<std::string> chips;
    for (const std::string& path : gpio.chipPaths()) {
        int fd = -1;
        std::string refused;  // chipPaths() lists GPIO chips only
        GpioChipInfo info;
        const bool read = gpio.open(path, fd, refused) == 0 && gpio.chipInfo(fd, info) == 0;
        if (fd >= 0) {
            gpio.close(fd);
        }
        chips.push_back(named(path) + (read ? "  [" + named(info.label) + "]  " + std::to_string(info.lines) + " lines"
                                            : "  (cannot be read: no permission?)"));
    }
    std::vector<std::string> serial;
    for (const SerialPortEntry& port : serialPortsUnder(root)) {
        serial.push_back(named(port.path) + (port.byId.empty() ? "" : "  " + named(port.byId)) +
                         (port.driver.empty() ? "" : "  " + named(port.driver)));
    }
    return section("Parallel ports (--port DEVICE):", parallel) +
           section("GPIO chips (--gpio CHIP:CLOCK,DATA,ENABLE):", chips) +
           section("Serial ports (--serial DEVICE[:CLOCK,DATA,ENABLE]):", serial);
}

}  // namespace saa1057
