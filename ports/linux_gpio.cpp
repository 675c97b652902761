// The real system calls behind GpioPort: the kernel's GPIO character device, v2 line interface.

#include <dirent.h>
#include <linux/gpio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "checked_open.hpp"
#include "gpio_port.hpp"

namespace saa1057 {

namespace {

constexpr const char* kChipPrefix = "gpiochip";
constexpr const char* kGpioSubsystem = "gpio";

bool isGpioChip(const struct stat& node) {
    return S_ISCHR(node.st_mode) && subsystemOf(node.st_rdev) == kGpioSubsystem;
}

template <std::size_t N>
std::string textOf(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The kernel's flags for the line of `bit` in the request.
std::uint64_t flagsOf(const GpioRequest& request, std::uint64_t bit) {
    return GPIO_V2_LINE_FLAG_OUTPUT | (request.activeLow & bit ? GPIO_V2_LINE_FLAG_ACTIVE_LOW : 0) |
           (request.pullDown & bit ? GPIO_V2_LINE_FLAG_BIAS_PULL_DOWN : 0) |
           (request.pullUp & bit ? GPIO_V2_LINE_FLAG_BIAS_PULL_UP : 0);
}

class LinuxGpio final : public GpioSystem {
public:
    explicit LinuxGpio(std::string folder) : folder_(std::move(folder)) {}

    std::vector<std::string> chipPaths() override {
        std::vector<std::string> names;
        if (DIR* dev = ::opendir(folder_.c_str())) {
            const std::string prefix = kChipPrefix;
            while (const dirent* entry = ::readdir(dev)) {
                const std::string name = entry->d_name;
                if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() &&
                    name.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
                    names.push_back(name);
                }
            }
            ::closedir(dev);
        }
        // In number order without reading the numbers, which may be too long for any integer:
        // the shorter number is the smaller one.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            paths.push_back(folder_ + "/" + name);
        }
        return paths;
    }

    int open(const std::string& path, int& fd, std::string& refused) override {
        const CheckedNode node = openCheckedNode(path, isGpioChip);
        fd = node.fd;
        if (node.error == ENOTTY) {
            refused = kindOf(node.node);
        }
        return node.error;
    }

    int chipInfo(int fd, GpioChipInfo& info) override {
        gpiochip_info chip{};
        if (const int error = errorOf(::ioctl(fd, GPIO_GET_CHIPINFO_IOCTL, &chip))) {
            return error;
        }
        info = {textOf(chip.name), textOf(chip.label), chip.lines};
        return 0;
    }

    int lineInfo(int fd, unsigned offset, GpioLineInfo& info) override {
        gpio_v2_line_info line{};
        line.offset = offset;
        if (const int error = errorOf(::ioctl(fd, GPIO_V2_GET_LINEINFO_IOCTL, &line))) {
            return error;
        }
        info = {textOf(line.name), textOf(line.consumer), (line.flags & GPIO_V2_LINE_FLAG_USED) != 0};
        return 0;
    }

    int request(int fd, const GpioRequest& request, int& linesFd) override {
        gpio_v2_line_request kernel{};
        std::copy(request.offsets.begin(), request.offsets.end(), kernel.offsets);
        kernel.num_lines = static_cast<__u32>(request.offsets.size());
        std::strncpy(kernel.consumer, request.consumer.c_str(), sizeof kernel.consumer - 1);
        const std::uint64_t all = (std::uint64_t{1} << request.offsets.size()) - 1;

        gpio_v2_line_config& config = kernel.config;
        config.flags = GPIO_V2_LINE_FLAG_OUTPUT;
        auto& values = config.attrs[config.num_attrs++];
        values.attr.id = GPIO_V2_LINE_ATTR_ID_OUTPUT_VALUES;
        values.attr.values = request.values;
        values.mask = all;
        // One set of flags for each kind of line among the requested: the attributes take the
        // lines by mask, at most one attribute per line.
        for (std::size_t line = 0; line < request.offsets.size(); ++line) {
            const std::uint64_t flags = flagsOf(request, std::uint64_t{1} << line);
            std::uint64_t mask = 0;
            for (std::size_t other = 0; other < request.offsets.size(); ++other) {
                mask |= flagsOf(request, std::uint64_t{1} << other) == flags ? std::uint64_t{1} << other : 0;
            }
            if ((mask & ((std::uint64_t{1} << line) - 1)) == 0) {  // the first line of its kind
                auto& kind = config.attrs[config.num_attrs++];
                kind.attr.id = GPIO_V2_LINE_ATTR_ID_FLAGS;
                kind.attr.flags = flags;
                kind.mask = mask;
            }
        }
        if (const int error = errorOf(::ioctl(fd, GPIO_V2_GET_LINE_IOCTL, &kernel))) {
            linesFd = -1;
            return error;
        }
        linesFd = kernel.fd;
        return 0;
    }

    int setValues(int linesFd, std::uint64_t bits, std::uint64_t mask) override {
        gpio_v2_line_values values{bits, mask};
        return errorOf(::ioctl(linesFd, GPIO_V2_LINE_SET_VALUES_IOCTL, &values));
    }

    void close(int fd) override {
        ::close(fd);
    }

private:
    std::string folder_;
};

}  // namespace

GpioSystem& linuxGpio() {
    static LinuxGpio system("/dev");
    return system;
}

std::unique_ptr<GpioSystem> linuxGpioListingIn(const std::string& folder) {
    return std::make_unique<LinuxGpio>(folder);
}

}  // namespace saa1057
