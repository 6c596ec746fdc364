#include "conversion/pronto.h"

#include "conversion/testing/printers.h"
#include "conversion/testing/sirc_pronto.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace conversion {
namespace {

using testing::SircPronto;

// Function 21, device 1: a 12-bit code as a Sony remote sends it.
const Text kFunction21Device1 = U"0000 0067 0000 000d 0060 0018 0030 0018 0018 0018 0030 0018 "
                                U"0018 0018 0030 0018 0018 0018 0018 0018 0030 0018 0018 0018 "
                                U"0018 0018 0018 0018 0018 03f6";

SircBits BitsOf(TextView prontoText)
{
    return ReadSircBits(SplitProntoWords(prontoText));
}

TEST(Pronto, GroupsOfRealCodes)
{
    struct Case
    {
        Text prontoText;
        Text count;
        Text full, function, cmdLo;
        std::optional<Text> cmdHi;
    };
    const Case cases[] = {
        {kFunction21Device1, U"12", U"101010010000", U"1010100", U"10000", {}},
        {SircPronto({12, 1, 0, 100}), U"12", U"001001110000", U"0010011", U"10000", {}},
        // 15-bit: the device is 8 bits, its upper three sent as bits 13-15.
        {SircPronto({15, 4, 5, 58}), U"15", U"010111000100101", U"0101110", U"00100", U"101"},
        // 20-bit: 5 device bits and an 8-bit extended field in bits 13-20.
        {SircPronto({20, 26, 73, 121}), U"20", U"10011110101110010010", U"1001111", U"01011",
         U"10010010"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.prontoText));
        const ProntoWords words = SplitProntoWords(c.prontoText);
        EXPECT_EQ(BitCountFromWord4(words[3]), c.count);
        const BitGroups groups = GroupSircBits(ReadSircBits(words), c.count);
        EXPECT_EQ(groups.full, c.full);
        EXPECT_EQ(groups.function, c.function);
        EXPECT_EQ(groups.cmdLo, c.cmdLo);
        EXPECT_EQ(groups.cmdHi, c.cmdHi);
    }
}

// A key's bits are those the words of its frame are read as; a key its
// frame cannot carry sends none.
TEST(Pronto, BitsOfAKeyAreThoseItsFrameIsReadAs)
{
    for (const SircKey key : {SircKey {12, 1, 0, 21}, SircKey {15, 4, 5, 58},
                              SircKey {20, 26, 73, 121}, SircKey {20, 31, 255, 127}}) {
        SCOPED_TRACE(KeyName(key));
        SircBits read = BitsOf(SircPronto(key));
        // Past its count the words are the lead-out and nothing: no bits.
        std::fill(read.begin() + key.bits, read.end(), U'0');
        EXPECT_EQ(SircBitsOfKey(key), read);
    }
    SircBits none;
    none.fill(U'0');
    EXPECT_EQ(SircBitsOfKey({12, 1, 5, 21}), none);
}

TEST(Pronto, ReversalsOfTheExampleGroups)
{
    EXPECT_EQ(Reverse(U"101010010000"), U"000010010101");
    EXPECT_EQ(Reverse(U"1010100"), U"0010101");
    EXPECT_EQ(Reverse(U"10000"), U"00001");
    EXPECT_EQ(Reverse(U""), U"");
}

TEST(Pronto, EmptyTextGivesEmptyWordsAndAllOnes)
{
    const ProntoWords words = SplitProntoWords(U"");
    EXPECT_TRUE(
        std::all_of(words.begin(), words.end(), [](const ProntoWord &w) { return w.empty(); }));
    EXPECT_EQ(BitCountFromWord4(words[3]), std::nullopt);
    const SircBits bits = ReadSircBits(words);
    EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](char32_t b) { return b == U'1'; }));
    EXPECT_EQ(GroupSircBits(bits, U"").function, U"1111111");
    EXPECT_EQ(GroupSircBits(bits, U"").full, std::nullopt);
}

TEST(Pronto, BitCountFromWord4)
{
    struct Case
    {
        Text word4;
        std::optional<Text> count;
    };
    const Case cases[]
        = {
            {U"000d", U"12"}, {U"000D", U"12"}, // hex digits mean the same in either case
            {U"0010", U"15"}, {U"0015", U"20"}, {U"0011", {}}, {U"000c", {}},
            {U"", {}},        {U"00d", {}},     {U"0x0d", {}}, {U"00 d", {}},
            {U"100d", {}},    {U"x010", {}}, // every character counts, the first too
        };
    for (const Case &c : cases) {
        SCOPED_TRACE("word 4: " + ::testing::PrintToString(c.word4));
        EXPECT_EQ(BitCountFromWord4(c.word4), c.count);
        // A list's bytes read by the same table as the window's characters.
        const std::string bytes(c.word4.begin(), c.word4.end());
        EXPECT_EQ(BitCountOfWord4(std::string_view(bytes)),
                  c.count ? std::stoi(std::string(c.count->begin(), c.count->end())) : 0);
    }
}

// Only 0018 and 0019 read as 0, on their own and as the ON time of bit 2
// (word 9) of the example, where the rest of the bits stay as they were.
TEST(Pronto, OnlyShortBurstsAreZero)
{
    struct Case
    {
        Text onTime;
        char32_t bit;
    };
    const Case cases[] = {
        {U"0018", U'0'}, {U"0019", U'0'}, {U"0017", U'1'}, {U"001a", U'1'}, {U"001A", U'1'},
        {U"0030", U'1'}, {U"018 ", U'1'}, {U"18  ", U'1'}, {U"", U'1'},     {U"018", U'1'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.onTime));
        EXPECT_EQ(BitFromOnTime(c.onTime), c.bit);
        const std::string bytes(c.onTime.begin(), c.onTime.end());
        EXPECT_EQ(IsShortBurst(std::string_view(bytes)), c.bit == U'0');
        if (c.onTime.size() != 4)
            continue;
        const Text text = Text(kFunction21Device1).replace(40, 4, c.onTime);
        Text function = U"1010100";
        function[1] = c.bit;
        EXPECT_EQ(GroupSircBits(BitsOf(text), U"12").function, function);
    }
}

TEST(Pronto, WordsStartEveryFiveCharacters)
{
    // 46 words with single separators: the length of a complete 20-bit code.
    Text full;
    for (int k = 1; k <= 46; ++k) {
        if (k > 1)
            full += U' ';
        full += FromAscii(std::to_string(1000 + k));
    }
    ASSERT_EQ(full.size(), kProntoTextReadLength);

    const ProntoWords words = SplitProntoWords(full);
    EXPECT_EQ(words[0], U"1001");
    EXPECT_EQ(words[45], U"1046");

    EXPECT_EQ(SplitProntoWords(full.substr(0, 228))[45], U"104");
    EXPECT_EQ(SplitProntoWords(full.substr(0, 225))[45], U"");
    EXPECT_EQ(SplitProntoWords(full + U"7 9999 9999"), words); // position 230 on is never read
}

TEST(Pronto, ASingleSeparatorOfAnyKindChangesNothing)
{
    const ProntoWords expected = SplitProntoWords(kFunction21Device1);
    // Tab, line feed, no-break space (two bytes in UTF-8) and a character
    // outside the Basic Multilingual Plane (two UTF-16 units): each is one
    // character, so every word still starts at 5k - 4.
    for (char32_t separator : {U'\t', U'\n', U'\u00A0', U'\U0001F600'}) {
        Text text = kFunction21Device1;
        std::replace(text.begin(), text.end(), U' ', separator);
        EXPECT_EQ(SplitProntoWords(text), expected) << static_cast<unsigned>(separator);
    }
}

TEST(Pronto, ADoubleSeparatorShiftsEveryLaterWord)
{
    Text text = kFunction21Device1;
    text.replace(4, 1, U"\r\n"); // a line break stored as CR LF
    const ProntoWords words = SplitProntoWords(text);
    EXPECT_EQ(words[0], U"0000");
    EXPECT_EQ(words[1], U"\n006");
    EXPECT_EQ(words[3], U" 000");
    EXPECT_EQ(BitCountFromWord4(words[3]), std::nullopt);
}

} // namespace
} // namespace conversion
