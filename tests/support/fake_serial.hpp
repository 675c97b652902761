#pragma once
// The tty system calls stood in for: keeps the calls made and fails the one it is told to.

#include <cerrno>
#include <string>
#include <vector>

#include "serial_port.hpp"

namespace saa1057::testing {

class FakeSerial : public SerialSystem {
public:
    int open(const std::string& path, int& fd, std::string& refused) override {
        calls.push_back("open " + path);
        fd = openError ? -1 : 7;
        refused = openError == ENOTTY ? "a pseudo-terminal" : "";
        return openError;
    }
    std::vector<std::string> serialPorts() override { return ports; }
    int lockExclusive(int fd) override {
        calls.push_back("lock " + std::to_string(fd));
        return lockError;
    }
    int keepLevelsAtClose(int fd) override {
        calls.push_back("no hangup " + std::to_string(fd));
        return 0;
    }
    int modemLines(int fd, unsigned& asserted) override {
        calls.push_back("get " + std::to_string(fd));
        asserted = afterOpen;
        return 0;
    }
    int setModemLines(int fd, unsigned asserted) override {
        std::string lines;
        lines += asserted & modemBit(SerialOutput::Dtr) ? " DTR" : "";
        lines += asserted & modemBit(SerialOutput::Rts) ? " RTS" : "";
        calls.push_back("modem " + std::to_string(fd) + (lines.empty() ? " none" : lines));
        return writesLeft-- == 0 ? writeError : 0;
    }
    int setBreak(int fd, bool on) override {
        calls.push_back("break " + std::to_string(fd) + (on ? " on" : " off"));
        return writesLeft-- == 0 ? writeError : 0;
    }
    void close(int fd) override { calls.push_back("close " + std::to_string(fd)); }

    std::vector<std::string> calls;
    std::vector<std::string> ports;  // the machine's serial ports
    // What the kernel's open leaves: DTR and RTS asserted.
    unsigned afterOpen = modemBit(SerialOutput::Dtr) | modemBit(SerialOutput::Rts);
    int openError = 0;
    int lockError = 0;
    int writeError = EIO;
    int writesLeft = -1;  // writes that succeed before one fails; -1: none fails
};

}  // namespace saa1057::testing
