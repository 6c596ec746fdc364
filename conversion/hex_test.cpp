#include "conversion/hex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace conversion {
namespace {

// The value of the bytes of a word as the table reads them, one at a time.
int ByTable(std::uint32_t bytes)
{
    return FourHexDigitsValue(bytes & 0xFF, (bytes >> 8) & 0xFF, (bytes >> 16) & 0xFF, bytes >> 24);
}

// The words reader tests every byte at once; a byte of 0x80 or above, or
// one next to a digit's range ('/', ':', '@', 'G', '`', 'g'), must spoil the
// word wherever it stands and whatever stands beside it, with no carry from
// one byte to the next giving a wrong value.
TEST(ReadTwoHexWords, EveryPairOfBytesInAWordReadAsTheTableReadsThem)
{
    for (int first = 0; first < 4; ++first) {
        for (int second = first + 1; second < 4; ++second) {
            for (std::uint32_t a = 0; a < 256; ++a) {
                for (std::uint32_t b = 0; b < 256; ++b) {
                    std::uint32_t bytes = 0x37614630; // "0Fa7": a digit of each kind
                    bytes &= ~(0xFFu << (8 * first) | 0xFFu << (8 * second));
                    bytes |= a << (8 * first) | b << (8 * second);
                    // In either half, beside a valid word.
                    for (const bool high : {false, true}) {
                        const std::uint64_t eight = high ? std::uint64_t(bytes) << 32 | 0x30303030
                                                         : 0x3030303000000000 | bytes;
                        const TwoHexWords read = ReadTwoHexWords(eight);
                        const int value = ByTable(bytes);
                        ASSERT_EQ(read.notDigits == 0, value >= 0) << std::hex << eight;
                        if (value >= 0) {
                            ASSERT_EQ(high ? read.values >> 32 : read.values, unsigned(value))
                                << std::hex << eight;
                        }
                    }
                }
            }
        }
    }
}

TEST(ReadTwoHexWords, TwoWordsAtOnceAsEachAlone)
{
    std::mt19937_64 random(27);
    const char digits[] = "0123456789abcdefABCDEF";
    for (int round = 0; round < 200000; ++round) {
        std::uint64_t bytes = 0;
        for (int i = 0; i < 8; ++i) {
            // Mostly digits, so that both words are often valid; now and
            // then any byte at all.
            const std::uint64_t byte
                = random() % 8 == 0 ? random() % 256 : std::uint64_t(digits[random() % 22]);
            bytes |= byte << (8 * i);
        }
        const TwoHexWords read = ReadTwoHexWords(bytes);
        const bool valid = read.notDigits == 0;
        const unsigned first = unsigned(read.values & 0xFFFFFFFF),
                       second = unsigned(read.values >> 32);
        const int low = ByTable(std::uint32_t(bytes)), high = ByTable(std::uint32_t(bytes >> 32));
        ASSERT_EQ(valid, low >= 0 && high >= 0) << std::hex << bytes;
        if (valid) {
            ASSERT_EQ(int(first), low) << std::hex << bytes;
            ASSERT_EQ(int(second), high) << std::hex << bytes;
        }
    }
    const TwoHexWords read = ReadTwoHexWords(0x4641666630303030); // "0000ffAF"
    EXPECT_EQ(read.notDigits, 0u);
    EXPECT_EQ(read.values, std::uint64_t {0xFFAF} << 32);
}

} // namespace
} // namespace conversion
