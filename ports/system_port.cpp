/*
 * Turns the value of a port option into a PortChoice, and a PortChoice into the port object that
 * drives the bus. readPortOption finds the option's reader in a table, and the reader checks the
 * value and stores it in the choice. portFor then builds one port from that choice. What depends
 * on the system is settled at compile time, and a device ruled out by unusableDevice is refused
 * both when read and when built.
 */
#include "system_port.hpp"

#include <utility>

#include "quoting.hpp"

#include "serial_port.hpp"
#ifdef _WIN32
#include "com_port_name.hpp"
#include "inpout_port.hpp"
#endif
#ifdef __linux__
#include "gpio_port.hpp"
#include "port_list.hpp"
#endif

namespace saa1057 {

std::optional<std::string> unusableDevice([[maybe_unused]] const std::string& device) {
#ifdef _WIN32
    if (PortBase read = readPortBase(device); !read.problem.empty()) {
        // A plain return would copy, as it moves a whole local but not a member of one.
        return std::move(read.problem);
    }
#endif
    // Outside Windows every name gets this far, so a wrong one is not noticed here.
    return std::nullopt;
}

std::unique_ptr<PortAccess> systemPort(const std::string& device) {
    if (const auto problem = unusableDevice(device)) {
        throw PortError(named(device) + ": " + *problem);
    }
#ifdef _WIN32
    // The check above passed, so reading the name again gives a base without a problem.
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

std::unique_ptr<PortAccess> serialPort(const SerialLines& lines) {
    return std::make_unique<SerialPort>(lines);
}

namespace {

struct PortOptionReader {
    const char* name;
    void (*read)(const std::string& value, PortChoice& choice);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr.
constexpr PortOptionReader kPortOptionReaders[] = {
    {"port",
     [](const std::string& value, PortChoice& choice) {
         if (value.empty()) {  // no device by that name: a missing value
             throw PortOptionError(std::string("needs a value: ") + kPortNeeds, true);
         }
         if (const auto problem = unusableDevice(value)) {
             throw PortOptionError(*problem);
         }
         choice.device = value;
     }},
    {"gpio",
     [](const std::string& value, PortChoice& choice) {
         try {
             choice.gpio = parseGpioLines(value);
         } catch (const GpioLinesError& error) {
             // Rethrown as PortOptionError, so a caller catches one type for all three options;
             // choice.gpio keeps its earlier value.
             throw PortOptionError(error.what());
         }
     }},
    {"serial",
     [](const std::string& value, PortChoice& choice) {
         try {
             choice.serial = parseSerialLines(value);
         } catch (const SerialLinesError& error) {
             throw PortOptionError(error.what());
         }
#ifdef _WIN32
         // The device name is known only once the value is parsed.
         if (!comPortNumber(choice.serial->device)) {
             throw PortOptionError(std::string("not a COM port; give ") + kComPortForm +
                                   ", as the Device Manager numbers it under Ports (COM & LPT)");
         }
#endif
     }},
};

}  // namespace

void readPortOption(const std::string& name, const std::string& value, PortChoice& choice) {
    for (const PortOptionReader& reader : kPortOptionReaders) {
        if (name == reader.name) {
            reader.read(value, choice);
            return;
        }
    }
    // Not a PortOptionError, so a handler for bad values does not catch a name missing from the
    // table.
    throw std::invalid_argument("no port option --" + name);
}

std::string portsHere() {
#ifdef __linux__
    return portList("", linuxGpio());
#else
    std::string list = std::string("Parallel port (--port DEVICE):\n  ") + kLpt1Name +
                       ", or a card's base address in hex (" + kPortBaseForm + ")\nSerial ports (--serial " +
                       kSerialLinesForm + "):\n";
    const std::vector<ComPortEntry> ports = comPortsHere();
    for (const ComPortEntry& port : ports) {
        // COM3 with a friendly name gives "  COM3  USB Serial Port (COM3)", without one just "
        // COM3".
        list += "  " + port.name + (port.friendly.empty() ? std::string() : "  " + port.friendly) + "\n";
    }
    return list + (ports.empty() ? "  none\n" : "");
#endif
}

// GPIO wins over serial when both are set, and the device comes last because it always has a
// value, at least the default.
std::unique_ptr<PortAccess> portFor(const PortChoice& choice) {
    if (choice.gpio) {
        return gpioPort(*choice.gpio);
    }
    if (choice.serial) {
        return serialPort(*choice.serial);
    }
    return systemPort(choice.device);
}

}  // namespace saa1057
