#include "system_port.hpp"

#include <utility>

#include "quoting.hpp"

#ifdef _WIN32
#include "inpout_port.hpp"
#endif
#ifdef __linux__
#include "gpio_port.hpp"
#endif

namespace saa1057 {

std::optional<std::string> unusableDevice([[maybe_unused]] const std::string& device) {
#ifdef _WIN32
    if (PortBase read = readPortBase(device); !read.problem.empty()) {
        return std::move(read.problem);
    }
#endif
    return std::nullopt;
}

std::unique_ptr<PortAccess> systemPort(const std::string& device) {
    if (const auto problem = unusableDevice(device)) {
        throw PortError(named(device) + ": " + *problem);
    }
#ifdef _WIN32
    return std::make_unique<InpoutPort>(readPortBase(device).base);
#else
    return std::make_unique<PpdevPort>(device);
#endif
}

std::unique_ptr<PortAccess> gpioPort(const GpioLines& lines) {
#ifdef __linux__
    return std::make_unique<GpioPort>(lines);
#else
    throw PortError(named(lines.chip.text) +
                    ": GPIO lines are driven through Linux's GPIO devices only; use the parallel "
                    "port here.");
#endif
}

}  // namespace saa1057
