// Reads a QEMU trace of an emulated PC (events parallel_ioport_write and serial_write) and
// feeds the parallel port's register writes to a virtual chip. The guest marks each case on
// its serial console ("@@case NAME"); the writes between two marks are that case's, and each
// case gets a chip of its own that starts with the lines idle. For each case it prints the
// writes as the bus lines see them (data register bits 7 and 3, control register bit 0), the
// frames the chip decoded, and where the lines stood at its end:
//   @@case NAME
//   @@writes C0 C1 D0 C0 D128 ...
//   <one line a frame, as the virtual chip writes them>
//   @@end NAME writes=N clock=0 data=0 enable=0
// With --bus-writes it reads `saa1057-send --trace` output ("888 136" a line) on standard input
// and prints those writes in the same form, so the two can be compared.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <optional>
#include <string>

#include "port.hpp"
#include "virtual_chip.hpp"

namespace {

// The port's data register is at offset 0 of its eight, the control register at offset 2.
std::int16_t registerAt(unsigned offset) {
    return offset == 0 ? saa1057::kDataRegister
                       : offset == 2 ? saa1057::kControlRegister : std::int16_t{0};
}

// " D136", " C0": a write as the bus lines see it, the register's other bits left out.
std::string busWrite(std::int16_t port, unsigned value) {
    const unsigned busBits = port == saa1057::kDataRegister
                                 ? value & (saa1057::kClockLine | saa1057::kDataLine)
                                 : value & saa1057::kEnableLine;
    return (port == saa1057::kDataRegister ? " D" : " C") + std::to_string(busBits);
}

class CaseSplitter {
public:
    CaseSplitter() { freshChip(); }

    void parallelWrite(unsigned offset, unsigned value) {
        const std::int16_t port = registerAt(offset);
        if (port == 0) {
            return;
        }
        ++writes_;
        lines_ = saa1057::linesAfter(lines_, port, static_cast<std::int16_t>(value));
        busWrites_ << busWrite(port, value);
        chip_->Out32(port, static_cast<std::int16_t>(value));
    }

    void consoleByte(char byte) {
        if (byte != '\n') {
            console_ += byte;
            return;
        }
        const std::string mark = "@@case ";
        if (const auto at = console_.find(mark); at != std::string::npos) {
            end();
            name_ = console_.substr(at + mark.size());
            while (!name_.empty() && (name_.back() == '\r' || name_.back() == ' ')) name_.pop_back();
            freshChip();
        }
        console_.clear();
    }

    void end() {
        if (name_.empty()) {
            return;
        }
        chip_->endOfWrites();
        std::cout << "@@case " << name_ << '\n' << "@@writes" << busWrites_.str() << '\n' << frames_.str();
        std::cout << "@@end " << name_ << " writes=" << writes_ << " clock=" << lines_.clock
                  << " data=" << lines_.data << " enable=" << lines_.enable << '\n';
    }

private:
    void freshChip() {
        chip_ = std::make_unique<saa1057::VirtualChip>();
        chip_->addListener([this](const saa1057::FrameReport& frame) {
            frames_ << saa1057::frameLine(frame) << '\n';
        });
        busWrites_.str("");
        frames_.str("");
        writes_ = 0;
    }

    std::unique_ptr<saa1057::VirtualChip> chip_;
    std::ostringstream busWrites_;
    std::ostringstream frames_;
    std::string console_;
    std::string name_;
    int writes_ = 0;
    saa1057::Lines lines_;
};

struct RegisterWrite {
    unsigned offset;
    unsigned value;
};

// "... EVENT write [SW] addr 0x00 val 0x80": the offset and the value, for lines of that event.
std::optional<RegisterWrite> writeOf(const std::string& line, const std::string& event) {
    if (line.find(event + ' ') == std::string::npos) {
        return std::nullopt;
    }
    const auto addr = line.find("addr 0x");
    const auto val = line.find("val 0x");
    if (addr == std::string::npos || val == std::string::npos) {
        return std::nullopt;
    }
    return RegisterWrite{static_cast<unsigned>(std::stoul(line.substr(addr + 7), nullptr, 16)),
                         static_cast<unsigned>(std::stoul(line.substr(val + 6), nullptr, 16))};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qemu_trace_decode TRACE | --bus-writes\n";
        return 2;
    }
    if (std::string(argv[1]) == "--bus-writes") {
        int address = 0;
        unsigned value = 0;
        while (std::cin >> address >> value) {
            std::cout << busWrite(static_cast<std::int16_t>(address), value);
        }
        std::cout << '\n';
        return 0;
    }
    std::ifstream trace(argv[1]);
    if (!trace) {
        std::cerr << "qemu_trace_decode: cannot read " << argv[1] << '\n';
        return 2;
    }
    CaseSplitter cases;
    std::string line;
    while (std::getline(trace, line)) {
        if (const auto port = writeOf(line, "parallel_ioport_write")) {
            cases.parallelWrite(port->offset, port->value);
        } else if (const auto console = writeOf(line, "serial_write"); console && console->offset == 0) {
            cases.consoleByte(static_cast<char>(console->value));  // the transmit register
        }
    }
    cases.end();
    return 0;
}
