#include "conversion/sirc_value.h"

#include <gtest/gtest.h>

namespace conversion {
namespace {

// Worked out by hand from the frame: the bits as sent, then read with the
// first sent as the top bit.
TEST(SircValue, MsbFirstAndScancodeOfEachBitCount)
{
    const struct
    {
        SircKey key;
        std::uint32_t value, scancode;
    } cases[] = {
        // Function 21 = 0010101, device 1 = 00001: sent 1010100 10000.
        {{12, 1, 0, 21}, 0xA90, 0x010015},
        // Sony15 device 48 (16.1 in the code line): sent 1010100 00001100.
        {{15, 16, 1, 21}, 0x540C, 0x300015},
        // Sony20 26/226/21: sent 1010100 01011 01000111.
        {{20, 26, 226, 21}, 0xA8B47, 0x1AE215},
        {{12, 0, 0, 0}, 0x000, 0x000000},
        {{12, 31, 0, 127}, 0xFFF, 0x1F007F},
        {{15, 31, 7, 127}, 0x7FFF, 0xFF007F},
        {{20, 31, 255, 127}, 0xFFFFF, 0x1FFF7F},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(KeyName(c.key));
        EXPECT_EQ(MsbFirstValue(c.key), c.value);
        EXPECT_EQ(KeyOfMsbFirstValue(c.key.bits, c.value), c.key);
        EXPECT_EQ(LinuxScancode(c.key), c.scancode);
        EXPECT_EQ(KeyOfLinuxScancode(c.key.bits, c.scancode), c.key);
    }
}

// Both ways at compile time as well: there a shift past a frame's bits,
// which a loop one bit too long makes (a shift by -1, of a 0 bit), does not
// build, where at run time it may pass unseen.
static_assert(MsbFirstValue({20, 26, 226, 21}) == 0xA8B47);
static_assert(KeyOfMsbFirstValue(20, 0xA8B47) == SircKey {20, 26, 226, 21});

TEST(SircValue, RefusesWhatNoFrameOfTheCountHolds)
{
    EXPECT_EQ(KeyOfMsbFirstValue(12, 0x1000), std::nullopt); // 13 bits
    EXPECT_EQ(KeyOfMsbFirstValue(20, 0x100000), std::nullopt);
    EXPECT_EQ(KeyOfMsbFirstValue(13, 0xA90), std::nullopt);
    EXPECT_EQ(KeyOfMsbFirstValue(0, 0), std::nullopt);
    EXPECT_EQ(KeyOfLinuxScancode(12, 0x200015), std::nullopt); // device 32
    EXPECT_EQ(KeyOfLinuxScancode(12, 0x010115), std::nullopt); // a subdevice
    EXPECT_EQ(KeyOfLinuxScancode(15, 0x300115), std::nullopt);
    EXPECT_EQ(KeyOfLinuxScancode(12, 0x010080), std::nullopt); // function 128
    EXPECT_EQ(KeyOfLinuxScancode(20, 0x1000000), std::nullopt);
    EXPECT_EQ(KeyOfLinuxScancode(20, 0x20E215), std::nullopt); // device 32
    EXPECT_EQ(KeyOfLinuxScancode(15, 0xFF007F), (SircKey {15, 31, 7, 127}));
}

} // namespace
} // namespace conversion
