#pragma once
// The parallel port, the GPIO port and the serial port over kernels that do nothing but count the calls: what is
// left is the port's own work, and the count of system calls a frame makes.

#include <benchmark/benchmark.h>

#include "gpio_port.hpp"
#include "ppdev_port.hpp"
#include "serial_port.hpp"

namespace saa1057::bench {

// Counts the calls; each succeeds.
class CallCounter {
public:
    long calls = 0;

protected:
    int count() {
        ++calls;
        return 0;
    }
};

class NullPpdev final : public PpdevSystem, public CallCounter {
public:
    int open(const std::string&, int& fd) override {
        fd = 3;
        return count();
    }
    std::vector<std::string> parallelPorts() override { return {}; }
    int lockExclusive(int) override { return count(); }
    int claim(int, std::chrono::milliseconds) override { return count(); }
    int write(int, Register target, unsigned char value) override {
        benchmark::DoNotOptimize(target);
        benchmark::DoNotOptimize(value);
        return count();
    }
    void release(int) override { count(); }
    void close(int) override { count(); }
};

class NullGpio final : public GpioSystem, public CallCounter {
public:
    std::vector<std::string> chipPaths() override { return {}; }
    int open(const std::string&, int& fd, std::string&) override {
        fd = 3;
        return count();
    }
    int chipInfo(int, GpioChipInfo& info) override {
        info = {"gpiochip0", "pl061", 8};
        return count();
    }
    int lineInfo(int, unsigned, GpioLineInfo&) override { return count(); }
    int request(int, const GpioRequest&, int& linesFd) override {
        linesFd = 4;
        return count();
    }
    int setValues(int, std::uint64_t bits, std::uint64_t mask) override {
        benchmark::DoNotOptimize(bits);
        benchmark::DoNotOptimize(mask);
        return count();
    }
    void close(int) override { count(); }
};

class NullSerial final : public SerialSystem, public CallCounter {
public:
    long breakCalls = 0;  // of the calls, those that set TXD's break

    int open(const std::string&, int& fd, std::string&) override {
        fd = 3;
        return count();
    }
    std::vector<std::string> serialPorts() override { return {}; }
    int lockExclusive(int) override { return count(); }
    int keepLevelsAtClose(int) override { return count(); }
    int modemLines(int, unsigned& asserted) override {
        asserted = modemBit(SerialOutput::Dtr) | modemBit(SerialOutput::Rts);  // as the open leaves them
        return count();
    }
    int setModemLines(int, unsigned asserted) override {
        benchmark::DoNotOptimize(asserted);
        return count();
    }
    int setBreak(int, bool on) override {
        benchmark::DoNotOptimize(on);
        ++breakCalls;
        return count();
    }
    void close(int) override { count(); }
};

// A port over its stand-in kernel, had at its first write. The frame hooks are not passed on:
// the signal hold around each frame is measured in a row of its own.
template <class Kernel, class Port>
class OverStandIn : public PortAccess {
public:
    void Out32(std::int16_t registerAddress, std::int16_t value) override { port_.Out32(registerAddress, value); }
    std::string describe() const override { return port_.describe(); }
    long systemCalls() const { return kernel_.calls; }
    const Kernel& kernel() const { return kernel_; }

protected:
    template <class Where>
    explicit OverStandIn(Where where) : port_(std::move(where), kernel_) {}

private:
    Kernel kernel_;  // made before the port that uses it
    Port port_;
};

class PpdevOverStandIn final : public OverStandIn<NullPpdev, PpdevPort> {
public:
    PpdevOverStandIn() : OverStandIn(std::string(kFirstParallelPort)) {}
};

class GpioOverStandIn final : public OverStandIn<NullGpio, GpioPort> {
public:
    GpioOverStandIn() : OverStandIn(parseGpioLines("gpiochip0:0,1,2")) {}
};

// The default mapping: a USB-TTL adapter's TXD, RTS# and DTR#.
class SerialOverStandIn final : public OverStandIn<NullSerial, SerialPort> {
public:
    SerialOverStandIn() : OverStandIn(parseSerialLines("/dev/ttyUSB0")) {}
};

}  // namespace saa1057::bench
