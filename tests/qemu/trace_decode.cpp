// Reads a QEMU trace of an emulated machine and feeds the bus it shows to a virtual chip:
//  - a PC: the parallel port's register writes (event parallel_ioport_write), the console on
//    its serial port (serial_write); and, once the first case is marked, the second serial
//    port's outputs from its modem control register (offset 4: DTR bit 0, RTS bit 1) and line
//    control register (offset 3: the break, bit 6), as the changes of lines 0 (DTR), 1 (RTS)
//    and 2 (TXD), which the case's "@@gpio serial:..." wiring maps to the chip's lines (the
//    console's own writes there all come before the first case); or the same outputs of a USB
//    FTDI adapter from its control requests (usb_serial_handle_control);
//  - an ARM board: the level changes of its PL061 GPIO lines (pl061_set_output), the console on
//    its PL011 UART (pl011_write);
//  - a Raspberry Pi: the writes to its GPIO block (memory_region_ops_write at 0x3f200000: the
//    function selects, set and clear, and the pulls), from which each pin's level on the wire
//    follows, the console on its PL011 UART.
//    The guest names each case's wiring on the console with
//    "@@gpio CHIP:CLOCK,DATA,ENABLE", as saa1057-send's --gpio reads it; a line written with '!'
//    is inverted between the board and the chip.
// The guest marks each case on its console ("@@case NAME"); the writes between two marks are
// that case's, and each case gets a chip of its own. For each case it prints the writes as the
// bus sees them (" D136", " C0" for the port's registers, " 2:1" for GPIO line 2 going high on
// the wire), the frames the chip decoded, and where the chip's lines stood at its start and end:
//   @@case NAME
//   @@start clock=0 data=0 enable=0
//   @@writes C0 C1 D0 C0 D128 ...
//   @@pulls 17:down 27:down 22:up       (the pulls set on the Pi's pins, in order)
//   <one line a frame, as the virtual chip writes them>
//   @@end NAME writes=N clock=0 data=0 enable=0
// With --bus-writes [CHIP:CLOCK,DATA,ENABLE] it reads `saa1057-send --trace` output ("888 136"
// a line) on standard input and prints the writes in the same form: the port's, or with a
// wiring, the line changes they make on the wire (lowest offset first, as the kernel sets them).
#include <array>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "gpio_lines.hpp"
#include "port.hpp"
#include "virtual_chip.hpp"

namespace {

using saa1057::BusLine;
using saa1057::Lines;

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

bool& levelOf(Lines& lines, BusLine line) {
    return line == BusLine::Clock ? lines.clock : line == BusLine::Data ? lines.data : lines.enable;
}

// Which GPIO line carries which bus line, and whether it is inverted on its way to the chip.
class Wiring {
public:
    explicit Wiring(const std::string& text) {
        const saa1057::GpioLines lines = saa1057::parseGpioLines(text);
        for (std::size_t i = 0; i < saa1057::kBusLineCount; ++i) {
            const saa1057::GpioLineRef& line = lines.lines[i];
            if (!line.offset) {
                throw saa1057::GpioLinesError("give the lines of a wiring as offsets: " + text);
            }
            lines_[*line.offset] = {static_cast<BusLine>(i), line.activeLow};
        }
    }

    // The chip's lines for the wire levels, offset -> level.
    Lines chipLines(Lines lines, const std::map<unsigned, bool>& wire) const {
        for (const auto& [offset, level] : wire) {
            if (const auto at = lines_.find(offset); at != lines_.end()) {
                levelOf(lines, at->second.line) = level != at->second.inverted;
            }
        }
        return lines;
    }

    // The wire levels for the chip's lines, offset -> level.
    std::map<unsigned, bool> wireLevels(Lines lines) const {
        std::map<unsigned, bool> wire;
        for (const auto& [offset, role] : lines_) {
            wire[offset] = levelOf(lines, role.line) != role.inverted;
        }
        return wire;
    }

private:
    struct Role {
        BusLine line;
        bool inverted;
    };
    std::map<unsigned, Role> lines_;
};

// The register writes that take the chip from its lines to `next`.
void writeTo(saa1057::PortAccess& chip, Lines before, Lines next) {
    if (next.clock != before.clock || next.data != before.data) {
        chip.Out32(saa1057::kDataRegister,
                   static_cast<std::int16_t>((next.clock ? saa1057::kClockLine : 0) |
                                             (next.data ? saa1057::kDataLine : 0)));
    }
    if (next.enable != before.enable) {
        chip.Out32(saa1057::kControlRegister, next.enable ? saa1057::kControlFrame : saa1057::kControlIdle);
    }
}

std::string levelsText(const Lines& lines) {
    return "clock=" + std::to_string(lines.clock) + " data=" + std::to_string(lines.data) +
           " enable=" + std::to_string(lines.enable);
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

    void gpioChange(unsigned offset, bool level) {
        wire_[offset] = level;
        if (name_.empty()) {
            return;  // the machine's own changes before the first case (its reset)
        }
        ++writes_;
        busWrites_ << ' ' << offset << ':' << level;
        if (!wiring_) {
            return;  // a case that named no wiring: its changes are counted, not decoded
        }
        const Lines next = wiring_->chipLines(lines_, wire_);
        writeTo(*chip_, lines_, next);
        lines_ = next;
    }

    // A write to a 16550's register at `offset`: the outputs it changes.
    void serialWrite(unsigned offset, unsigned value) {
        for (const SerialOutputBit& output : kSerialOutputBits) {
            if (output.offset == offset) {
                serialOutput(output.line, (value & output.mask) != 0);
            }
        }
    }

    // An FTDI adapter's control request: modem control (DTR and RTS, each where its mask bit
    // is set) or set data (the break, bit 14).
    void ftdiRequest(unsigned request, unsigned value) {
        constexpr unsigned kModemControl = 0x4001;
        constexpr unsigned kSetData = 0x4004;
        if (request == kModemControl) {
            for (unsigned line : {0u, 1u}) {
                if (value & (0x100u << line)) {
                    serialOutput(line, (value & (1u << line)) != 0);
                }
            }
        } else if (request == kSetData) {
            serialOutput(2, (value & 0x4000) != 0);
        }
    }

    // Output `line` of a serial port (0 DTR, 1 RTS, 2 TXD's break) set to `level`.
    void serialOutput(unsigned line, bool level) {
        if (!name_.empty() && level != serial_[line]) {
            serial_[line] = level;
            gpioChange(line, level);
        }
    }

    void pullSet(unsigned offset, const char* pull) {
        if (!name_.empty()) {
            pulls_ << ' ' << offset << ':' << pull;
        }
    }

    void consoleByte(char byte) {
        if (byte != '\n') {
            console_ += byte;
            return;
        }
        while (!console_.empty() && (console_.back() == '\r' || console_.back() == ' ')) console_.pop_back();
        if (const auto name = after("@@case ")) {
            end();
            name_ = *name;
            freshChip();
        } else if (const auto wiring = after("@@gpio ")) {
            // The chip sees what the wire already holds, through this case's wiring.
            wiring_.emplace(*wiring);
            const Lines start = wiring_->chipLines(Lines{}, wire_);
            writeTo(*chip_, lines_, start);
            lines_ = start;
            start_ = start;
        }
        console_.clear();
    }

    void end() {
        if (name_.empty()) {
            return;
        }
        chip_->endOfWrites();
        std::cout << "@@case " << name_ << '\n'
                  << "@@start " << levelsText(start_) << '\n'
                  << "@@writes" << busWrites_.str() << '\n'
                  << "@@pulls" << pulls_.str() << '\n'
                  << frames_.str();
        std::cout << "@@end " << name_ << " writes=" << writes_ << ' ' << levelsText(lines_) << '\n';
    }

private:
    std::optional<std::string> after(const std::string& mark) const {
        const auto at = console_.find(mark);
        return at == std::string::npos ? std::nullopt : std::optional(console_.substr(at + mark.size()));
    }

    void freshChip() {
        chip_ = std::make_unique<saa1057::VirtualChip>();
        chip_->addListener([this](const saa1057::FrameReport& frame) {
            frames_ << saa1057::frameLine(frame) << '\n';
        });
        busWrites_.str("");
        pulls_.str("");
        frames_.str("");
        writes_ = 0;
        lines_ = Lines{};
        start_ = Lines{};
        wiring_.reset();
    }

    std::unique_ptr<saa1057::VirtualChip> chip_;
    std::ostringstream busWrites_;
    std::ostringstream pulls_;
    std::ostringstream frames_;
    std::string console_;
    std::string name_;
    int writes_ = 0;
    Lines lines_;
    Lines start_;
    std::optional<Wiring> wiring_;
    std::map<unsigned, bool> wire_;  // every GPIO line's level since the machine's reset

    // The 16550's outputs: DTR and RTS in the modem control register, the break in the line
    // control register; each a line of the case's wiring.
    struct SerialOutputBit {
        unsigned offset;
        unsigned mask;
        unsigned line;
    };
    static constexpr std::array kSerialOutputBits{
        SerialOutputBit{4, 0x01, 0}, SerialOutputBit{4, 0x02, 1}, SerialOutputBit{3, 0x40, 2}};
    std::array<bool, 3> serial_{};  // as the port's reset leaves them: all off
};

// The Raspberry Pi's GPIO block as far as the wire goes: a pin whose function select is 001
// drives its output latch (set by GPSETn, cleared by GPCLRn); any other pin rests where its pull
// holds it. A pull is taken by the pins whose bits are written to GPPUDCLKn, from what GPPUD
// holds then (0 none, 1 down, 2 up).
class Bcm2835Gpio {
public:
    static constexpr unsigned kBase = 0x3f200000;
    static constexpr unsigned kSize = 0xb4;

    explicit Bcm2835Gpio(CaseSplitter& cases) : cases_(cases) {
        for (unsigned pin = 0; pin < kPins; ++pin) {
            // The pulls at reset: up on GPIO0 to GPIO8, down on GPIO9 to GPIO27 (and, taken as
            // down here, the pins beyond, which no case wires).
            pins_[pin].pull = pin <= 8 ? Pull::Up : Pull::Down;
            cases_.gpioChange(pin, level(pins_[pin]));
        }
    }

    void write(unsigned offset, std::uint32_t value) {
        std::array<bool, kPins> before{};
        for (unsigned pin = 0; pin < kPins; ++pin) {
            before[pin] = level(pins_[pin]);
        }
        apply(offset, value);
        for (unsigned pin = 0; pin < kPins; ++pin) {
            if (level(pins_[pin]) != before[pin]) {
                cases_.gpioChange(pin, !before[pin]);
            }
        }
    }

private:
    static constexpr unsigned kPins = 54;
    enum class Pull : unsigned { None, Down, Up };
    static constexpr std::array<const char*, 3> kPullNames{"none", "down", "up"};

    struct Pin {
        unsigned function = 0;  // 0 input, 1 output, the others alternative functions
        bool latch = false;
        Pull pull = Pull::None;
    };

    // A pin with no pull floats; the chip behind it is taken to read low.
    static bool level(const Pin& pin) { return pin.function == 1 ? pin.latch : pin.pull == Pull::Up; }

    // The registers that change a wire, each a run of 32-bit words from its offset: GPFSEL0..5
    // (ten pins a word, three bits each), GPSET0/1 and GPCLR0/1 (a pin a bit), GPPUD,
    // GPPUDCLK0/1 (a pin a bit).
    enum class Kind { Select, Set, Clear, Pull, PullClock };
    struct Register {
        unsigned offset;
        unsigned words;
        Kind kind;
    };
    static constexpr std::array kRegisters{
        Register{0x00, 6, Kind::Select}, Register{0x1c, 2, Kind::Set},       Register{0x28, 2, Kind::Clear},
        Register{0x94, 1, Kind::Pull},   Register{0x98, 2, Kind::PullClock},
    };

    void apply(unsigned offset, std::uint32_t value) {
        for (const Register& reg : kRegisters) {
            if (offset >= reg.offset && offset < reg.offset + 4 * reg.words && offset % 4 == 0) {
                apply(reg.kind, (offset - reg.offset) / 4, value);
            }
        }
    }

    void apply(Kind kind, unsigned word, std::uint32_t value) {
        switch (kind) {
            case Kind::Select:
                for (unsigned i = 0; i < 10 && word * 10 + i < kPins; ++i) {
                    pins_[word * 10 + i].function = (value >> (3 * i)) & 7;
                }
                break;
            case Kind::Set:
            case Kind::Clear:
                forEachBit(word, value, [&](Pin& pin, unsigned) { pin.latch = kind == Kind::Set; });
                break;
            case Kind::Pull:
                pud_ = static_cast<Pull>(value & 3);
                break;
            case Kind::PullClock:
                forEachBit(word, value, [&](Pin& pin, unsigned number) {
                    pin.pull = pud_;
                    cases_.pullSet(number, kPullNames.at(static_cast<unsigned>(pud_)));
                });
                break;
        }
    }

    template <typename Act>
    void forEachBit(unsigned word, std::uint32_t value, Act act) {
        for (unsigned bit = 0; bit < 32; ++bit) {
            const unsigned number = word * 32 + bit;
            if ((value >> bit) & 1 && number < kPins) {
                act(pins_[number], number);
            }
        }
    }

    CaseSplitter& cases_;
    std::array<Pin, kPins> pins_;
    Pull pud_ = Pull::None;
};

// The number after `key` in a trace line, such as "addr 0x00" or "output 2 to 1".
std::optional<unsigned> numberAfter(const std::string& line, const std::string& key, int base) {
    const auto at = line.find(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return static_cast<unsigned>(std::stoul(line.substr(at + key.size()), nullptr, base));
}

bool isEvent(const std::string& line, const std::string& event) {
    return line.find(event + ' ') != std::string::npos;
}

// "pl061_set_output /machine/... setting output 2 to 1"
void readGpio(const std::string& line, CaseSplitter& cases) {
    const auto offset = numberAfter(line, "setting output ", 10);
    const auto level = numberAfter(line, " to ", 10);
    if (offset && level) {
        cases.gpioChange(*offset, *level != 0);
    }
}

// "memory_region_ops_write cpu 2 mr 0x... addr 0x3f20001c value 0x400000 size 4 name '...'"
void readMemoryWrite(const std::string& line, CaseSplitter& cases, std::optional<Bcm2835Gpio>& pi) {
    const auto addr = numberAfter(line, " addr 0x", 16);
    const auto value = numberAfter(line, " value 0x", 16);
    if (!addr || !value || *addr < Bcm2835Gpio::kBase || *addr >= Bcm2835Gpio::kBase + Bcm2835Gpio::kSize) {
        return;
    }
    if (!pi) {
        pi.emplace(cases);
    }
    pi->write(*addr - Bcm2835Gpio::kBase, *value);
}

void readLine(const std::string& line, CaseSplitter& cases, std::optional<Bcm2835Gpio>& pi) {
    if (isEvent(line, "parallel_ioport_write")) {  // "... write [SW] addr 0x00 val 0x80"
        const auto addr = numberAfter(line, "addr 0x", 16);
        const auto val = numberAfter(line, "val 0x", 16);
        if (addr && val) {
            cases.parallelWrite(*addr, *val);
        }
    } else if (isEvent(line, "serial_write")) {
        const auto addr = numberAfter(line, "addr 0x", 16);
        const unsigned val = numberAfter(line, "val 0x", 16).value_or(0);
        if (addr == 0u) {  // the transmit register
            cases.consoleByte(static_cast<char>(val));
        } else if (addr) {
            cases.serialWrite(*addr, val);
        }
    } else if (isEvent(line, "usb_serial_handle_control")) {  // "control 0x4001, value 0x303"
        const auto request = numberAfter(line, "control 0x", 16);
        const auto value = numberAfter(line, "value 0x", 16);
        if (request && value) {
            cases.ftdiRequest(*request, *value);
        }
    } else if (isEvent(line, "pl061_set_output")) {
        readGpio(line, cases);
    } else if (isEvent(line, "memory_region_ops_write")) {
        readMemoryWrite(line, cases, pi);
    } else if (isEvent(line, "pl011_write")) {
        if (numberAfter(line, "addr 0x", 16) == 0u) {  // the data register
            cases.consoleByte(static_cast<char>(numberAfter(line, "value 0x", 16).value_or(0)));
        }
    }
}

// `saa1057-send --trace` on standard input, printed as the writes the bus sees.
int printBusWrites(const std::optional<Wiring>& wiring) {
    int address = 0;
    unsigned value = 0;
    Lines lines;
    while (std::cin >> address >> value) {
        const auto port = static_cast<std::int16_t>(address);
        if (!wiring) {
            std::cout << busWrite(port, value);
            continue;
        }
        const auto before = wiring->wireLevels(lines);
        lines = saa1057::linesAfter(lines, port, static_cast<std::int16_t>(value));
        for (const auto& [offset, level] : wiring->wireLevels(lines)) {
            if (before.at(offset) != level) {
                std::cout << ' ' << offset << ':' << level;
            }
        }
    }
    std::cout << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--bus-writes" && argc <= 3) {
        return printBusWrites(argc == 3 ? std::optional<Wiring>(argv[2]) : std::nullopt);
    }
    if (argc != 2 || first.rfind("--", 0) == 0) {
        std::cerr << "usage: qemu_trace_decode TRACE | --bus-writes [CHIP:CLOCK,DATA,ENABLE]\n";
        return 2;
    }
    std::ifstream trace(argv[1]);
    if (!trace) {
        std::cerr << "qemu_trace_decode: cannot read " << argv[1] << '\n';
        return 2;
    }
    CaseSplitter cases;
    std::optional<Bcm2835Gpio> pi;  // made at the first write to a Raspberry Pi's GPIO block
    std::string line;
    while (std::getline(trace, line)) {
        readLine(line, cases, pi);
    }
    cases.end();
    return 0;
}
