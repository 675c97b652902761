#pragma once
// The parallel port on Windows, through Out32 of the port-I/O library: inpoutx64.dll in a
// 64-bit build, inpout32.dll in a 32-bit one.

#include <string>

#include "port.hpp"

namespace saa1057 {

#ifdef _WIN64
inline constexpr const wchar_t* kInpoutLibrary = L"inpoutx64.dll";
#else
inline constexpr const wchar_t* kInpoutLibrary = L"inpout32.dll";
#endif

class InpoutPort final : public PortAccess {
public:
    using Out32Function = void(__stdcall*)(short PortAddress, short data);

    // Loads nothing yet: the library is loaded at the first write and kept to the end.
    InpoutPort() = default;
    ~InpoutPort() override = default;
    InpoutPort(const InpoutPort&) = delete;
    InpoutPort& operator=(const InpoutPort&) = delete;

    void Out32(std::int16_t registerAddress, std::int16_t value) override;
    std::string describe() const override;

private:
    void load();

    Out32Function out32_ = nullptr;
};

}  // namespace saa1057
