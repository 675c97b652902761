#pragma once
// The parallel port on Windows, through Out32 of the port-I/O library: inpoutx64.dll in a
// 64-bit build, inpout32.dll in a 32-bit one. The bus's register addresses (888 data, 890
// control) are moved to the port's own base.

#include <string>

#include "library_file.hpp"
#include "port.hpp"

namespace saa1057 {

#ifdef _WIN64
inline constexpr const InpoutBuild& kThisInpout = kInpout64;
inline constexpr const InpoutBuild& kOtherInpout = kInpout32;
#else
inline constexpr const InpoutBuild& kThisInpout = kInpout32;
inline constexpr const InpoutBuild& kOtherInpout = kInpout64;
#endif

class InpoutPort final : public PortAccess {
public:
    using Out32Function = void(__stdcall*)(short PortAddress, short data);

    // The port whose data register is at `base` (LPT1's 0x378, or a card's). Loads nothing yet:
    // the library is loaded at the first write and kept to the end.
    explicit InpoutPort(std::uint16_t base) : base_(base) {}
    ~InpoutPort() override = default;
    InpoutPort(const InpoutPort&) = delete;
    InpoutPort& operator=(const InpoutPort&) = delete;

    void Out32(std::int16_t registerAddress, std::int16_t value) override;
    // Loads the library before the first frame; before each later one asks again whether its
    // driver is still open, where the library can tell (its Out32 cannot say it did nothing).
    void frameBegins() override;
    std::string describe() const override;

private:
    using DriverOpenFunction = int(__stdcall*)();

    void load();
    void checkDriver() const;

    void write(std::int16_t registerAddress, std::int16_t value);

    std::uint16_t base_;
    Out32Function out32_ = nullptr;
    DriverOpenFunction driverOpen_ = nullptr;
    std::string path_;  // where the library was loaded from
};

}  // namespace saa1057
