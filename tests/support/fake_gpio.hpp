#pragma once
// A stand-in for the kernel's GPIO character device: chips with their lines, the calls made,
// and the failures it is told to give.

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "gpio_port.hpp"

namespace saa1057::testing {

struct FakeChip {
    std::string path;
    GpioChipInfo info;
    std::vector<GpioLineInfo> lines;
    int openError = 0;
    int infoError = 0;
    bool listed = true;  // in /dev as a gpiochipN
    std::string kind;    // what the node is where it is no GPIO chip (openError ENOTTY)
};

inline constexpr int kLinesFd = 9;  // chips get 5, 6, ... in the order they are listed

// Stands in for the kernel: keeps the calls made and fails the ones it is told to.
class FakeGpio : public GpioSystem {
public:
    std::vector<std::string> chipPaths() override {
        calls.push_back("list chips");
        std::vector<std::string> paths;
        for (const FakeChip& chip : chips) {
            if (chip.listed) {
                paths.push_back(chip.path);
            }
        }
        return paths;
    }
    int open(const std::string& path, int& fd, std::string& refused) override {
        calls.push_back("open " + path);
        fd = -1;
        const auto chip = std::find_if(chips.begin(), chips.end(), [&](const FakeChip& c) { return c.path == path; });
        if (chip == chips.end()) {
            return ENOENT;
        }
        if (chip->openError == 0) {
            fd = 5 + static_cast<int>(chip - chips.begin());
        }
        refused = chip->kind;
        return chip->openError;
    }
    int chipInfo(int fd, GpioChipInfo& info) override {
        calls.push_back("chipinfo " + std::to_string(fd));
        const FakeChip& chip = chips.at(static_cast<std::size_t>(fd - 5));
        if (chip.infoError == 0) {
            info = chip.info;
        }
        return chip.infoError;
    }
    int lineInfo(int fd, unsigned offset, GpioLineInfo& info) override {
        calls.push_back("lineinfo " + std::to_string(fd) + " " + std::to_string(offset));
        info = chips.at(static_cast<std::size_t>(fd - 5)).lines.at(offset);
        return 0;
    }
    int request(int fd, const GpioRequest& request, int& linesFd) override {
        std::ostringstream call;
        call << "request " << fd << " lines";
        for (std::size_t i = 0; i < request.offsets.size(); ++i) {
            call << ' ' << ((request.activeLow >> i) & 1 ? "!" : "") << request.offsets[i];
        }
        call << " values 0x" << std::hex << request.values << " pull-down 0x" << request.pullDown
             << " pull-up 0x" << request.pullUp << " as " << request.consumer;
        calls.push_back(call.str());
        linesFd = requestError ? -1 : kLinesFd;
        return requestError;
    }
    int setValues(int linesFd, std::uint64_t bits, std::uint64_t mask) override {
        std::ostringstream call;
        call << "set " << linesFd << " mask 0x" << std::hex << mask << " bits 0x" << bits;
        calls.push_back(call.str());
        return setsLeft-- == 0 ? setError : 0;
    }
    void close(int fd) override { calls.push_back("close " + std::to_string(fd)); }

    std::vector<FakeChip> chips;
    std::vector<std::string> calls;
    int requestError = 0;
    int setError = EIO;
    int setsLeft = -1;  // writes that succeed before one fails; -1: none fails
};

using Calls = std::vector<std::string>;

// The PL061 of an emulated ARM board: eight unnamed lines.
inline FakeChip pl061() {
    return {"/dev/gpiochip0", {"gpiochip0", "pl061", 8}, std::vector<GpioLineInfo>(8), 0, 0, true, ""};
}

// A Raspberry Pi 4: the SoC's lines by their GPIO names, and the firmware's expander.
inline std::vector<FakeChip> raspberryPi() {
    FakeChip soc{"/dev/gpiochip0", {"gpiochip0", "pinctrl-bcm2711", 58}, {}, 0, 0, true, ""};
    for (int i = 0; i < 58; ++i) {
        soc.lines.push_back({"GPIO" + std::to_string(i), "", false});
    }
    FakeChip expander{"/dev/gpiochip1", {"gpiochip1", "raspberrypi-exp-gpio", 8}, std::vector<GpioLineInfo>(8), 0, 0, true, ""};
    return {soc, expander};
}

// A Raspberry Pi 5 on a kernel that numbers the header's chip gpiochip4: gpiochip0 is the SoC's
// own, with lines of other names.
inline std::vector<FakeChip> raspberryPi5() {
    FakeChip soc{"/dev/gpiochip0", {"gpiochip0", "gpio-brcmstb@107d508500", 32}, {}, 0, 0, true, ""};
    for (int i = 0; i < 32; ++i) {
        soc.lines.push_back({i == 0 ? "RP1_SDA" : "-", "", false});
    }
    FakeChip header{"/dev/gpiochip4", {"gpiochip4", "pinctrl-rp1", 54}, {}, 0, 0, true, ""};
    for (int i = 0; i < 54; ++i) {
        header.lines.push_back({"GPIO" + std::to_string(i), "", false});
    }
    return {soc, header};
}

}  // namespace saa1057::testing
