#pragma once
// The ppdev system calls stood in for: keeps the calls made and fails the one it is told to.

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ppdev_port.hpp"

namespace saa1057::testing {

class FakePpdev : public PpdevSystem {
public:
    int open(const std::string& path, int& fd) override {
        calls.push_back("open " + path);
        fd = openError ? -1 : 7;
        return openError;
    }
    int lockExclusive(int fd) override {
        calls.push_back("lock " + std::to_string(fd));
        return lockError;
    }
    int claim(int fd, std::chrono::milliseconds limit) override {
        calls.push_back("claim " + std::to_string(fd) + " within " + std::to_string(limit.count()));
        if (interruptions > 0) {
            --interruptions;
            std::this_thread::sleep_for(interruptedAfter);
            return EINTR;  // as the kernel's claim does when a signal comes while it waits
        }
        return claimError;
    }
    int write(int fd, PpdevSystem::Register target, unsigned char value) override {
        calls.push_back(std::string(target == PpdevSystem::Register::Data ? "PPWDATA " : "PPWCONTROL ") +
                        std::to_string(fd) + " " + std::to_string(value));
        return writesLeft-- == 0 ? writeError : 0;
    }
    std::vector<std::string> parallelPorts() override { return ports; }
    void release(int fd) override { calls.push_back("release " + std::to_string(fd)); }
    void close(int fd) override { calls.push_back("close " + std::to_string(fd)); }

    std::vector<std::string> calls;
    std::vector<std::string> ports;  // the machine's parallel-port devices
    int openError = 0;
    int lockError = 0;
    int claimError = 0;
    int interruptions = 0;  // claims cut short by a signal that does not end the program
    std::chrono::milliseconds interruptedAfter{0};
    int writeError = EIO;
    int writesLeft = -1;  // writes that succeed before one fails; -1: none fails
};

}  // namespace saa1057::testing
