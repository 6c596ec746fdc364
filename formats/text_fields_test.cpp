#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include <gtest/gtest.h>

#include <string>

namespace formats {
namespace {

TEST(Quoted, ShowsEveryByteOfAFileAsUtf8AndCutsOnlyBetweenCharacters)
{
    struct Case
    {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"Power", "\u201CPower\u201D"},
        {"a\tb\r\nc", "\u201Ca\u2192b\u21B5\u21B5c\u201D"},
        // Control characters by their pictures, so that a quoted line can
        // neither break a message nor reach a terminal as an escape.
        {std::string("\x1B[2J\x7F\0z", 7), "\u201C\u241B[2J\u2421\u2400z\u201D"},
        // Latin-1, a lone continuation byte, a cut sequence, an overlong
        // form and a surrogate: each byte U+FFFD, the characters after them
        // kept.
        {"Lautst\xE4rke", "\u201CLautst\uFFFDrke\u201D"},
        {"\x80x", "\u201C\uFFFDx\u201D"},
        {"\xE2\x82", "\u201C\uFFFD\uFFFD\u201D"},
        {"\xC0\xAF!", "\u201C\uFFFD\uFFFD!\u201D"},
        {"\xED\xA0\x80", "\u201C\uFFFD\uFFFD\uFFFD\u201D"},
        {"\xC3\xA4\xF0\x9F\x93\xBA", "\u201C\u00E4\U0001F4FA\u201D"},
        // 24 characters shown, then an ellipsis: 23 letters and a character
        // of four bytes, which a cut after 24 bytes would have split.
        {std::string(23, 'a') + "\U0001F4FA" + "bc",
         "\u201C" + std::string(23, 'a') + "\U0001F4FA\u2026\u201D"},
        {std::string(24, 'a'), "\u201C" + std::string(24, 'a') + "\u201D"},
        {std::string(23, 'a') + "\xFF\xFF", "\u201C" + std::string(23, 'a') + "\uFFFD\u2026\u201D"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Quoted(c.text), c.shown) << c.text;
}

TEST(LeftOut, SaysWhyInOneWordingForEveryWriter)
{
    EXPECT_EQ(LeftOut({"Mute", {12, 1, 0, 128}}),
              "The key \u201CMute\u201D is left out: its fields do not fit a SIRC frame of 12 "
              "bits.");
    EXPECT_EQ(LeftOut({"Odd", {13, 1, 0, 21}}),
              "The key \u201COdd\u201D is left out: a SIRC frame has 12, 15 or 20 bits, not 13.");
}

TEST(TextFields, ReadWhatEveryReaderReadsAlike)
{
    EXPECT_EQ(TrimSpacesAndTabs(" \t a b\t "), "a b");
    EXPECT_EQ(TrimSpacesTabsAndCr(" a\rb \r\t\r"), "a\rb");
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBFname", 1), "name");
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBFname", 2), "\xEF\xBB\xBFname");
    std::string buffer;
    EXPECT_EQ(WithoutCr("a\rb\r", buffer), "ab");
    EXPECT_EQ(WholeNumber("4294967295"), 4294967295u);
    for (const char *bad : {"", "4294967296", "-1", "+1", " 1", "1 ", "0x1", "1.0"})
        EXPECT_FALSE(WholeNumber(bad)) << bad;
    EXPECT_TRUE(SameIgnoringCase("Begin", "bEGIN"));
    EXPECT_FALSE(SameIgnoringCase("begin", "begins"));
    EXPECT_FALSE(SameIgnoringCase("\xC3\xA4", "\xC3\x84")); // only ASCII letters
    EXPECT_TRUE(ContainsIgnoringCase("00:00 CMD: irsend {", "IRsend"));
    EXPECT_FALSE(ContainsIgnoringCase("IRsen", "IRsend"));
}

TEST(TextFields, ReadAndWriteTheFirmwaresNumbers)
{
    EXPECT_EQ(PrefixedNumber("0xA90"), 0xA90u);
    EXPECT_EQ(PrefixedNumber("0X00000a90"), 0xA90u);
    EXPECT_EQ(PrefixedNumber("2704"), 2704u);
    EXPECT_EQ(PrefixedNumber("0xFFFFFFFFFFFFFFFF"), 0xFFFFFFFFFFFFFFFFu);
    for (const char *bad : {"", "0x", "x1", "A90", "0xG", "-1", "+1", " 1", "1 ", "1.0", "0b101",
                            "0x10000000000000000", "12345678901234567"})
        EXPECT_FALSE(PrefixedNumber(bad)) << bad;
    EXPECT_EQ(PrefixedHex(0xA8B47), "0xA8B47");
    EXPECT_EQ(PrefixedHex(0), "0x0");
}

} // namespace
} // namespace formats
