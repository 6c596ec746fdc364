/*
 * Checks BinToHex from three sides: texts it accepts with their exact digits, characters it
 * refuses, and the limits of value and length.
 */
#include "conversion/bin_to_hex.h"

#include <gtest/gtest.h>

namespace conversion {
namespace {

TEST(BinToHex, ConvertsMostSignificantDigitFirst)
{
    struct Case
    {
        Text binNum;
        Text hex;
    };
    // The edges are no digit at all, the padding to two digits, a value that needs a third, the
    // largest value, and leading zeros up to the full 32767 characters.
    const Case cases[] = {
        {U"", U"00"},
        {U"0", U"00"},
        {U"1", U"01"},
        {U"101", U"05"},
        {U"1111", U"0F"},
        {U"00001", U"01"},
        {U"0010101", U"15"},
        {U"1111111", U"7F"},
        {U"11111111", U"FF"},
        {U"100000000", U"100"},
        {Text(31, U'1'), U"7FFFFFFF"},
        {Text(40, U'0') + U"1", U"01"},
        {Text(32766, U'0') + U"1", U"01"}, // as long as may be
    };
    for (const Case &c : cases) {
        const auto result = BinToHex(c.binNum);
        // ASSERT ends the test here, before value() is asked of a result that failed.
        ASSERT_TRUE(result.ok()) << ::testing::PrintToString(c.binNum);
        EXPECT_EQ(result.value(), c.hex) << ::testing::PrintToString(c.binNum);
    }
}

TEST(BinToHex, ABadCharacterIsError1002)
{
    // Blanks, line breaks and the no-break space are refused like letters: nothing is trimmed or
    // skipped.
    for (TextView binNum : {U"12", U"1 0", U"a", U"01\n", U"0\u00A01", U"\U0001F600"}) {
        const auto result = BinToHex(binNum);
        ASSERT_FALSE(result.ok()) << ::testing::PrintToString(Text(binNum));
        EXPECT_EQ(result.failure().kind, BinToHexFailure::Kind::InvalidInput);
        EXPECT_EQ(result.failure().number, 1002);
        EXPECT_EQ(result.failure().source, "BinToHex");
        EXPECT_EQ(result.failure().description, "Invalid Input");
    }
    // The scan runs from the last character back, so the rightmost bad one is named.
    EXPECT_EQ(BinToHex(U"x01y1").failure().position, 4u);
}

TEST(BinToHex, ValuesAndLengthsPastItsRangeFailOnTheirOwn)
{
    // A "1" before 31 zeros is 2^31, one more than the largest value accepted.
    const auto tooLarge = BinToHex(U"1" + Text(31, U'0'));
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.failure().kind, BinToHexFailure::Kind::TooLarge);
    EXPECT_NE(tooLarge.failure().number, 1002);

    // All zeros, so that the length alone can fail it.
    const auto tooLong = BinToHex(Text(32768, U'0')); // one past the longest
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.failure().kind, BinToHexFailure::Kind::TooLong);
    EXPECT_NE(tooLong.failure().number, tooLarge.failure().number);
}

} // namespace
} // namespace conversion
