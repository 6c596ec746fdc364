#include "conversion/layout_check.h"
#include "conversion/messages.h"
#include "conversion/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace conversion {
namespace {

TEST(Messages, NameSetOffBySpaceGetsTheTabHint)
{
    const Text hint = U"If the line starts with the key's name, set the name off with a tab, not "
                      U"a space: a Pronto code starts with the word 0000.";
    struct Case
    {
        TextView text;
        bool hinted;
    };
    const Case cases[] = {
        {U"Power 0000 0067 0000 000D 0060 0018", true},
        {U"Sony TV Power: 0000 0067 0000 000D", true},
        {U"  Mute\u00A00000 0067", true},
        // Names of hex letters, known by the 0000 after them.
        {U"A 0000 0067 0000 000D", true},
        {U"Add 0000 0067", true},
        // A code, whole or damaged, with no name before it.
        {U"0000 0067 0000 000D 0060 0018", false},
        {U"0000  0067 0000 000D", false},
        {U"000 0067 0000 000D", false},
        {U"5000 0067 0000 000D", false},
        {U"000d 0067", false},
        {U"", false},
        {U" \t ", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(NameSetOffByTabHint(c.text), c.hinted ? hint : Text());
    }
}

// Each %1 ... %9 takes its argument; a % that names none, a number past
// the arguments among them, stays as written.
TEST(Messages, FormatPutsEachArgumentInItsPlace)
{
    const struct
    {
        std::string_view pattern;
        std::string text;
    } cases[] = {
        {"bit %1 (word %2), bit %1 again", "bit 5 (word 15), bit 5 again"},
        {"%2%1", "155"},
        {"word %3 of %2", "word %3 of 15"},
        {"30 % of %9 and %0", "30 % of %9 and %0"},
        {"a lone %", "a lone %"},
        {"bit%1", "bit5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Format(c.pattern, {"5", "15"}), c.text) << c.pattern;
    EXPECT_EQ(Format("%9%8", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}), "98");
}

} // namespace
} // namespace conversion

namespace conversion {
namespace {

// Each cause of a word that is not four hex digits, and each kind of
// warning, says its own message.
TEST(Messages, EachLayoutWarningSaysItsOwnMessage)
{
    using Kind = LayoutWarning::Kind;
    using Cause = LayoutWarning::Cause;
    std::vector<Text> messages;
    const auto own = [&messages](const LayoutWarning &warning) {
        const Text message = DescribeLayoutWarning(warning, U"12");
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(std::count(messages.begin(), messages.end(), message), 0) << ToUtf8(message);
        messages.push_back(message);
    };
    for (Cause cause : {Cause::ExtraBlankBefore, Cause::TooFewDigits, Cause::NotHexDigit})
        own({Kind::NotFourHexDigits, 6, 0, 0, U"00g8", cause});
    own({Kind::CutShort, 6, 1, 30, U"0018"});
    own({Kind::ShortBurstReadAsOne, 7, 1, 0, U"0017"});
    own({Kind::NotSirc, 1, 0, 0, U"0100"});
    own({Kind::ReadFromOncePart, 3, 0, 0, U"000B"});
    LayoutWarning contradicted {Kind::CountContradicted, 3, 0, 0, U"0015"};
    contradicted.count = U"12";
    own(contradicted);
    contradicted.word4 = U"000D";
    own(contradicted);
    own({Kind::CountContradicted, 4, 0, 0, U"000D", Cause::None, 0, 0, 0, U"15"});
}

// A quoted piece of a file is shown, never acted on: no control character
// of any kind reaches a terminal or breaks the message's line.
TEST(Messages, QuoteShowsControlCharactersByTheirPictures)
{
    struct Case
    {
        TextView text;
        TextView quoted;
    };
    const Case cases[] = {
        {U"Power", U"\u201CPower\u201D"},
        {U"a\tb\r\n", U"\u201Ca\u2192b\u21B5\u21B5\u201D"},
        {TextView(U"\0\x1B[2J", 5), U"\u201C\u2400\u241B[2J\u201D"},
        {U"\x7F\x85\x9B\u2028x", U"\u201C\u2421\uFFFD\uFFFD\uFFFDx\u201D"},
        {U"\u00E9\u00A0\U0001F600", U"\u201C\u00E9\u00A0\U0001F600\u201D"},
        {U"abcdefghijklmnopqrstuvwxyz", U"\u201Cabcdefghijklmnopqrstuvwx\u2026\u201D"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Quote(c.text), c.quoted) << ToUtf8(c.text);
}

} // namespace
} // namespace conversion
