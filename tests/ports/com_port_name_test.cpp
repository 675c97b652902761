#include "com_port_name.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace saa1057 {
namespace {

struct Named {
    const char* text;
    std::optional<unsigned> number;
};

TEST(ComPortName, ComOneToTwoHundredFiftySixInEitherForm) {
    for (const Named& c : {Named{"COM1", 1}, Named{"com5", 5}, Named{"Com10", 10}, Named{"COM256", 256},
                           Named{"\\\\.\\COM3", 3}, Named{"\\\\.\\com256", 256}, Named{"COM0", std::nullopt},
                           Named{"COM257", std::nullopt}, Named{"COM1000", std::nullopt},
                           Named{"COM05", std::nullopt}, Named{"COM", std::nullopt}, Named{"COM+1", std::nullopt},
                           Named{"COM1 ", std::nullopt}, Named{"COM1:", std::nullopt},
                           Named{"\\\\.\\", std::nullopt}, Named{"\\\\?\\COM1", std::nullopt},
                           Named{"LPT1", std::nullopt}, Named{"/dev/ttyUSB0", std::nullopt},
                           Named{"", std::nullopt}}) {
        EXPECT_EQ(comPortNumber(c.text), c.number) << c.text;
    }
}

TEST(ComPortName, OpenedAlwaysInTheDeviceForm) {
    EXPECT_EQ(comPortName(7), "COM7");
    EXPECT_EQ(comDevicePath(7), "\\\\.\\COM7");
    EXPECT_EQ(comDevicePath(256), "\\\\.\\COM256");
}

}  // namespace
}  // namespace saa1057
