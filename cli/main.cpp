// saa1057-send: one command line sends word A and/or word B, for scripts and benches without a
// screen. Exit status 0 sent, 1 the port or the output failed, 2 bad arguments.
#include <iostream>

#include "recording_port.hpp"
#include "saa1057_version.hpp"
#include "send_options.hpp"
#include "standard_output.hpp"
#include "system_port.hpp"
#include "tuner.hpp"
#include "virtual_chip.hpp"

namespace {

using saa1057::cli::SendCommand;
using saa1057::cli::Target;

constexpr const char* kProgram = "saa1057-send";

std::unique_ptr<saa1057::PortAccess> portOf(const SendCommand& command) {
    return command.gpio ? saa1057::gpioPort(*command.gpio) : saa1057::systemPort(command.device);
}

void sendWords(saa1057::PortAccess& port, const SendCommand& command) {
    saa1057::Tuner tuner(port);
    tuner.setBusSpeed(command.delay);
    if (command.ratio) {
        tuner.setRatio(*command.ratio);
        tuner.sendWordA();
    }
    if (command.choices) {
        tuner.setChoices(*command.choices);
        tuner.sendWordB();
    } else if (command.wordBBits) {
        tuner.sendWord(*command.wordBBits);
    }
}

int run(const SendCommand& command) {
    switch (command.target) {
        case Target::Trace: {
            saa1057::RecordingPort port;
            sendWords(port, command);
            for (const saa1057::BusEvent& write : port.writes()) {
                std::cout << write.registerAddress << ' ' << write.value << '\n';
            }
            return 0;
        }
        case Target::Simulate: {
            saa1057::VirtualChip chip;
            chip.addListener([](const saa1057::FrameReport& frame) {
                std::cout << saa1057::frameLine(frame) << '\n';
            });
            sendWords(chip, command);
            chip.endOfWrites();
            return 0;
        }
        case Target::Port: {
            const auto port = portOf(command);
            sendWords(*port, command);
            std::cout << "sent to " << port->describe() << '\n';
            return 0;
        }
    }
    return 0;
}

// Checked last, so a frame has always gone out whole before.
int afterFlushing(int status) {
    if (const auto lost = saa1057::standardOutputLost()) {
        std::cerr << kProgram << ": " << *lost << '\n';
        return 1;
    }
    return status;
}

int answer(const SendCommand& command) {
    if (command.help) {
        std::cout << saa1057::cli::sendUsage();
        return 0;
    }
    if (command.version) {
        std::cout << kProgram << ' ' << saa1057::kVersion << '\n' << saa1057::kVersionNotice;
        return 0;
    }
    try {
        return run(command);
    } catch (const saa1057::PortError& error) {
        std::cerr << kProgram << ": " << error.what() << '\n';
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    SendCommand command;
    try {
        command = saa1057::cli::parseSendArguments({argv + 1, argv + argc});
    } catch (const saa1057::cli::UsageError& error) {
        std::cerr << kProgram << ": " << error.what() << "\n(see " << kProgram << " --help)\n";
        return 2;
    }
    return afterFlushing(answer(command));
}
