#include "system_port.hpp"

#ifdef _WIN32
#include "inpout_port.hpp"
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

}  // namespace saa1057
