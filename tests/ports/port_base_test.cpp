#include "port_base.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saa1057 {
namespace {

struct Named {
    const char* text;
    std::uint16_t base;
};

TEST(PortBase, LptOneAndCardAddressesGiveTheDataRegister) {
    for (const Named& c : {Named{"LPT1", 0x378}, Named{"lpt1", 0x378}, Named{"0xD010", 0xD010},
                           Named{"0xd010", 0xD010}, Named{"0X378", 0x378}, Named{"0x00d010", 0xD010},
                           Named{"0x100", 0x100}, Named{"0xFFFC", 0xFFFC}}) {
        const PortBase read = readPortBase(c.text);
        EXPECT_EQ(read.base, c.base) << c.text;
        EXPECT_EQ(read.problem, "") << c.text;
    }
}

struct Refused {
    const char* text;
    const char* problem;
};

TEST(PortBase, WhatIsNoPortSaysWhyAndWhatToGive) {
    const std::string give =
        " On Windows give LPT1 (0x378) or the base address of the port in hex, such as 0xD010 (the "
        "Device Manager shows it among the port's resources).";
    for (const Refused& c : {
             Refused{"LPT2", "not a port here."}, Refused{"D010", "not a port here."},
             Refused{"888", "not a port here."}, Refused{"0x", "not a port here."},
             Refused{"", "not a port here."}, Refused{"/dev/parport0", "not a port here."},
             Refused{"0xD01G", "not a hex address."}, Refused{"0x-10", "not a hex address."},
             Refused{"0x10000", "beyond the PC's I/O addresses, which end at 0xFFFF."},
             Refused{"0x0", "below 0x0100 are the PC's own devices (timer, keyboard, interrupt "
                            "controllers), never a parallel port."},
             Refused{"0xFC", "below 0x0100 are the PC's own devices (timer, keyboard, interrupt "
                             "controllers), never a parallel port."},
         }) {
        const PortBase read = readPortBase(c.text);
        EXPECT_EQ(read.base, 0) << c.text;
        EXPECT_EQ(read.problem, c.problem + give) << c.text;
    }
    for (const char* misaligned : {"0xD011", "0xD012", "0x37A"}) {
        EXPECT_EQ(readPortBase(misaligned).problem,
                  "not where a port's registers start, which is always a multiple of 4. Give the "
                  "first address of the port's range, such as 0xD010 of 0xD010-0xD017.")
            << misaligned;
    }
}

TEST(PortBase, RegistersMoveWithTheBase) {
    EXPECT_EQ(addressOn(0x378, kDataRegister), 888);
    EXPECT_EQ(addressOn(0x378, kControlRegister), 890);
    EXPECT_EQ(addressOn(0xD010, kDataRegister), 0xD010);
    EXPECT_EQ(addressOn(0xD010, kControlRegister), 0xD012);
    EXPECT_EQ(addressOn(0xFFFC, kControlRegister), 0xFFFE);
}

TEST(PortBase, NamesLptOneByItsName) {
    EXPECT_EQ(portName(0x378), "LPT1");
    EXPECT_EQ(portName(0xD010), "the port at 0xD010");
    EXPECT_EQ(portName(0x278), "the port at 0x0278");
}

}  // namespace
}  // namespace saa1057
