#include "system_port.hpp"

#ifdef _WIN32
#include "inpout_port.hpp"
#endif
#ifdef __linux__
#include "gpio_port.hpp"
#endif

namespace saa1057 {

std::unique_ptr<PortAccess> systemPort(const std::string& device) {
#ifdef _WIN32
    if (device != kDefaultDevice) {
        throw PortError(device + ": not a port here. On Windows the port-I/O library drives LPT1 "
                                 "(0x378) only; leave the port out.");
    }
    return std::make_unique<InpoutPort>();
#else
    return std::make_unique<PpdevPort>(device);
#endif
}

std::unique_ptr<PortAccess> gpioPort(const GpioLines& lines) {
#ifdef __linux__
    return std::make_unique<GpioPort>(lines);
#else
    throw PortError(lines.chip.text +
                    ": GPIO lines are driven through Linux's GPIO devices only; use the parallel "
                    "port here.");
#endif
}

}  // namespace saa1057
