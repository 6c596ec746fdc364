#include "conversion/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace conversion {
namespace {

struct Utf8Case
{
    const char *what;
    std::string bytes;
    Text text; // what is read; empty when refused
    std::optional<Utf8Failure::Kind> failure = std::nullopt;
    std::size_t byte = 0; // where the failure is reported, counted from 1
};

constexpr auto kInvalid = Utf8Failure::Kind::InvalidByte;
constexpr auto kNul = Utf8Failure::Kind::NulByte;

// The well-formed sequences at both ends of each length, and the ill-formed
// ones a decoder is most often lax about. An ill-formed sequence is reported
// at the first byte that cannot stand where it is (after E0, F0, ED and F4 the
// second byte already tells an overlong form, a surrogate or a value past
// U+10FFFF), or at its lead when the line ends inside it.
const std::vector<Utf8Case> kCases {
    {"ASCII", "Power 1", U"Power 1"},
    {"U+0080, the least of two bytes", "\xC2\x80", U"\u0080"},
    {"U+07FF, the most of two bytes", "\xDF\xBF", U"\u07FF"},
    {"U+0800, the least of three bytes", "\xE0\xA0\x80", U"\u0800"},
    {"U+D7FF, below the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
    {"U+E000, above the surrogates", "\xEE\x80\x80", U"\uE000"},
    {"U+FFFF, the most of three bytes", "\xEF\xBF\xBF", U"\uFFFF"},
    {"U+10000, the least of four bytes", "\xF0\x90\x80\x80", U"\U00010000"},
    {"U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"one of each length", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600"},

    {"C0 AF: '/' in two bytes", "ab\xC0\xAF", U"", kInvalid, 3},
    {"C1 BF: U+007F in two bytes", "\xC1\xBF", U"", kInvalid, 1},
    {"E0 80 AF: '/' in three bytes", "\xE0\x80\xAF", U"", kInvalid, 2},
    {"E0 9F BF: U+07FF in three bytes", "\xE0\x9F\xBF", U"", kInvalid, 2},
    {"F0 80 80 AF: '/' in four bytes", "\xF0\x80\x80\xAF", U"", kInvalid, 2},
    {"F0 8F BF BF: U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", U"", kInvalid, 2},
    {"ED A0 80: the first surrogate", "x\xED\xA0\x80", U"", kInvalid, 3},
    {"ED BF BF: the last surrogate", "\xED\xBF\xBF", U"", kInvalid, 2},
    {"F4 90 80 80: U+110000", "\xF4\x90\x80\x80", U"", kInvalid, 2},
    {"F5 lead", "\xF5\x80\x80\x80", U"", kInvalid, 1},
    {"F7 lead", "\xF7\xBF\xBF\xBF", U"", kInvalid, 1},
    {"F8 lead, five bytes", "\xF8\x88\x80\x80\x80", U"", kInvalid, 1},
    {"FC lead, six bytes", "\xFC\x84\x80\x80\x80\x80", U"", kInvalid, 1},
    {"FE", "\xFE", U"", kInvalid, 1},
    {"FF", "ok\xFF", U"", kInvalid, 3},
    {"two bytes cut off at the end", "ab\xC3", U"", kInvalid, 3},
    {"three bytes cut off at the end", "ab\xE2\x82", U"", kInvalid, 3},
    {"four bytes cut off at the end", "\xF0\x9F\x98", U"", kInvalid, 1},
    {"three bytes cut off by ASCII", "\xE2\x82(", U"", kInvalid, 3},
    {"an overlong start cut off by a wrong byte", "\xF0\x83\xD0", U"", kInvalid, 2},
    {"a cut-off start ended by ASCII", "\xE2(", U"", kInvalid, 2},
    {"C3 28", "\xC3\x28", U"", kInvalid, 2},
    {"a lone continuation byte", "\x80", U"", kInvalid, 1},
    {"a continuation byte too many", "\xC3\xA9\xBF", U"", kInvalid, 3},
    {"positions count bytes, not characters", "\xE2\x82\xAC\xE2\x82\xAC\x80", U"", kInvalid, 7},
    {"NUL", "ab\0c"s, U"", kNul, 3},
};

TEST(Utf8, ReadsTheWellFormedAndRefusesTheRestWhereItGoesWrong)
{
    // One text for every case, as a reader decodes line after line.
    Text text = U"left from an earlier line";
    for (const Utf8Case &c : kCases) {
        SCOPED_TRACE(c.what);
        const auto failure = DecodeUtf8(c.bytes, text);
        // Checking without decoding finds the same.
        const auto checked = CheckUtf8(c.bytes);
        EXPECT_EQ(checked.has_value(), failure.has_value());
        if (checked && failure) {
            EXPECT_EQ((std::pair {checked->kind, checked->byte}),
                      (std::pair {failure->kind, failure->byte}));
        }
        if (!c.failure) {
            EXPECT_FALSE(failure) << "refused at byte " << failure->byte;
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(ToUtf8(text), c.bytes);
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, *c.failure);
        EXPECT_EQ(failure->byte, c.byte);
    }
}

TEST(Utf8, WritesALoneSurrogateAsTheReplacementCharacter)
{
    EXPECT_EQ(ToUtf8(U"a"s + char32_t(0xD800) + U"b"),
              "a\xEF\xBF\xBD"
              "b");
}

// A text that need not be UTF-8: each byte of an ill-formed sequence is one
// U+FFFD, and what follows it is read again from the next byte.
TEST(Utf8, GivesEachBadByteAsTheReplacementCharacter)
{
    std::u32string read;
    ForEachCharacter("a\xC3\xA9\xE2\x82z\xED\xA0\x80\0"s, [&read](char32_t c) {
        read += c;
        return true;
    });
    EXPECT_EQ(read, U"a\u00E9\uFFFD\uFFFDz\uFFFD\uFFFD\uFFFD"s + U'\0');
}

// A character quoted in a message is all its bytes, and no more; a byte
// that starts none is quoted alone. A text cut short keeps whole characters.
TEST(Utf8, QuotesAndCutsWholeCharacters)
{
    const std::string text = "x\u00B5\x80\xE2\x82\u20AC";
    EXPECT_EQ(CharacterBytesAt(text, 0), "x");
    EXPECT_EQ(CharacterBytesAt(text, 1), "\u00B5");
    EXPECT_EQ(CharacterBytesAt(text, 3), "\x80");
    EXPECT_EQ(CharacterBytesAt(text, 4), "\xE2"); // a character cut short
    EXPECT_EQ(CharacterBytesAt(text, 6), "\u20AC");

    EXPECT_EQ(CutAtCharacter(text, 2), 1u); // not inside U+00B5
    EXPECT_EQ(CutAtCharacter(text, 7), 6u);
    EXPECT_EQ(CutAtCharacter(text, 6), 6u);
    EXPECT_EQ(CutAtCharacter(text, 100), text.size());
    EXPECT_EQ(CutAtCharacter("\x80\x80", 1), 0u);
}

TEST(Utf8, FindsTheBlanksAndThePlainAsciiStart)
{
    const std::string text = "0000\u00A0\u2009\u0085\uFEFF\u200B x";
    EXPECT_EQ(BlankLengthAt(text, 0), 0u);
    EXPECT_EQ(BlankLengthAt(text, 4), 2u); // U+00A0
    EXPECT_EQ(BlankLengthAt(text, 6), 3u); // U+2009
    EXPECT_EQ(BlankLengthAt(text, 9), 2u); // U+0085
    EXPECT_EQ(BlankLengthAt(text, 11), 0u); // U+FEFF is no white space
    EXPECT_EQ(BlankLengthAt(text, 14), 0u); // nor U+200B
    EXPECT_EQ(BlankLengthAt(text, 17), 1u);
    EXPECT_EQ(BlankLengthAt("\xC2", 0), 0u); // cut short

    EXPECT_EQ(StripBlanks(" \u3000\t0000 0067\u00A0\u2009\r\n"), "0000 0067");
    EXPECT_EQ(StripBlanks("\u2003x\U0001F600"), "x\U0001F600");
    EXPECT_EQ(StripBlanks("x\xA0"), "x\xA0"); // a stray byte, no blank
    EXPECT_EQ(StripBlanks("\u00A0 \u2028"), "");

    EXPECT_EQ(PlainAsciiLength("0000 0067 0000 000c\u00A0"), 19u);
    EXPECT_EQ(PlainAsciiLength("0000 0067\0 0000"), 9u);
    EXPECT_EQ(PlainAsciiLength(""), 0u);

    // A byte past ASCII in the eight-byte words and in the bytes after them.
    using namespace std::string_view_literals;
    EXPECT_TRUE(IsAscii("0000 0067\0 0000 000c 0060"sv));
    EXPECT_TRUE(IsAscii(""));
    EXPECT_FALSE(IsAscii("0000\u00A00067 0000 000c 0060"));
    EXPECT_FALSE(IsAscii("0000 0067 0000 000c 0060\xFF"));
}

// The columns a name takes in a monospaced font, as a writer that lines
// names up in columns counts them: a character each, none for a combining
// mark or an invisible format character, two for a wide one; a byte that is
// no character is shown as U+FFFD, one column.
TEST(Utf8, CountsTheColumnsATextTakes)
{
    const struct
    {
        const char *what;
        std::string text;
        std::size_t columns;
    } cases[] = {
        {"nothing", "", 0},
        {"ASCII", "KEY_POWER", 9},
        {"a letter of two bytes", "Caf\u00E9", 4},
        {"Cyrillic and Greek", "\u0413\u0440\u043E\u043C\u03B1", 5},
        {"a combining accent", "Cafe\u0301", 4},
        {"zero-width space, joiner and a variation selector", "a\u200Bb\u200D\uFE0F", 2},
        {"Chinese", "\u97F3\u91CF", 4},
        {"Hangul and full-width Latin", "\uC804\uC6D0\uFF21", 6},
        {"an emoji", "\U0001F50Ax", 3},
        {"a CJK ideograph past the first plane", "\U00020000", 2},
        {"bad bytes", "a\xFF\xC3", 3},
        {"control characters", "a\tb\x1B\u0085", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DisplayWidth(c.text), c.columns) << c.what;
}

} // namespace
} // namespace conversion
