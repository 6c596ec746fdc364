#include "layout_check.h"

#include "testing/printers.h"
#include "testing/sirc_pronto.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace conversion {
namespace {

using Kind = LayoutWarning::Kind;
using Cause = LayoutWarning::Cause;
using testing::SircPronto;

const Text k12 = SircPronto({12, 21, 1});
const Text k15 = SircPronto({15, 58, 164});
const Text k20 = SircPronto({20, 100, 26, 73});

Text WithEverySpaceAs(Text text, char32_t separator)
{
    std::replace(text.begin(), text.end(), U' ', separator);
    return text;
}

// The text with word k (1-based) replaced.
Text WithWord(Text text, std::size_t k, TextView word)
{
    return text.replace(5 * k - 5, 4, word);
}

Text WithInsert(Text text, std::size_t position, TextView what)
{
    return text.insert(position, what);
}

TEST(LayoutCheck, WellFormedTextsAreSilent)
{
    struct Case
    {
        const char *what;
        Text text;
        Text count;
    };
    const Case cases[] = {
        {"12-bit", k12, U"12"},
        {"15-bit", k15, U"15"},
        {"20-bit", k20, U"20"},
        {"upper case", SircPronto({12, 21, 1}, true), U"12"},
        {"tabs", WithEverySpaceAs(k20, U'\t'), U"20"},
        {"line breaks", WithEverySpaceAs(k15, U'\n'), U"15"},
        {"no-break spaces", WithEverySpaceAs(k12, U'\u00A0'), U"12"},
        {"another carrier", WithWord(k12, 2, U"006D"), U"12"},
        {"another lead-out", WithWord(k12, 30, U"0204"), U"12"},
        {"long bursts", WithWord(WithWord(WithWord(k20, 7, U"002F"), 9, U"0031"), 11, U"0032"),
         U"20"},
        {"bursts just outside the short range", WithWord(WithWord(k12, 7, U"0010"), 9, U"0020"),
         U"12"},
        {"a short burst past the code's last bit", WithWord(k20, 31, U"0017"), U"12"},
        {"more words after the code", k12 + U" 0000 1234\n", U"12"},
        {"no count: only words 1 to 4 are needed", WithWord(k12, 9, U" 003"), U"16"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckProntoLayout(c.text, c.count), std::vector<LayoutWarning>()) << c.what;
}

TEST(LayoutCheck, NamesTheFirstWordThatIsNotFourHexDigits)
{
    struct Case
    {
        const char *what;
        Text text;
        std::size_t word;
        Text found;
        Cause cause;
    };
    const Case cases[] = {
        {"leading blank", U" " + k12, 1, U" 000", Cause::ExtraBlankBefore},
        {"two spaces before word 9", WithInsert(k12, 40, U" "), 9, U" 001",
         Cause::ExtraBlankBefore},
        {"CR LF line end", WithInsert(WithEverySpaceAs(k20, U'\n'), 94, U"\r"), 20, U"\n001",
         Cause::ExtraBlankBefore},
        {"indented second line", WithInsert(WithEverySpaceAs(k20, U'\n'), 115, U"    "), 24,
         U"    ", Cause::ExtraBlankBefore},
        {"a three-digit word", WithWord(k12, 2, U"067 "), 2, U"067 ", Cause::TooFewDigits},
        {"not a hex digit", WithWord(k12, 6, U"00g8"), 6, U"00g8", Cause::NotHexDigit},
        {"a comma", WithWord(k15, 30, U"0,18"), 30, U"0,18", Cause::NotHexDigit},
    };
    for (const Case &c : cases) {
        const auto warnings = CheckProntoLayout(c.text, U"12");
        ASSERT_FALSE(warnings.empty()) << c.what;
        const LayoutWarning &first = warnings.front();
        EXPECT_EQ(first.kind, Kind::NotFourHexDigits) << c.what;
        EXPECT_EQ(first.word, c.word) << c.what;
        EXPECT_EQ(first.found, c.found) << c.what;
        EXPECT_EQ(first.cause, c.cause) << c.what;
    }
}

TEST(LayoutCheck, SaysWhereATextCutShortEnds)
{
    struct Case
    {
        const char *what;
        Text text;
        Text count;
        std::size_t word, firstEmptyBit, wordsNeeded;
    };
    const Case cases[] = {
        {"one character short: the lead-out is cut", k12.substr(0, k12.size() - 1), U"12", 30, 0,
         30},
        {"ends after word 27", k20.substr(0, 5 * 27 - 1), U"20", 27, 12, 46},
        {"ends in word 27", k20.substr(0, 5 * 27 - 3), U"20", 27, 11, 46},
        {"ends in the header", k15.substr(0, 12), U"15", 3, 1, 36},
        {"empty", U"", U"", 0, 0, 4},
    };
    for (const Case &c : cases) {
        const auto warnings = CheckProntoLayout(c.text, c.count);
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_EQ(warnings[0].kind, Kind::CutShort) << c.what;
        EXPECT_EQ(warnings[0].word, c.word) << c.what;
        EXPECT_EQ(warnings[0].bit, c.firstEmptyBit) << c.what;
        EXPECT_EQ(warnings[0].wordsNeeded, c.wordsNeeded) << c.what;
    }
}

TEST(LayoutCheck, ShortBurstsOtherThan0018And0019)
{
    for (TextView burst : {U"0011", U"0017", U"001a", U"001A", U"001F", U"001f"}) {
        const auto warnings = CheckProntoLayout(WithWord(k15, 9, burst), U"15");
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(Text(burst));
        EXPECT_EQ(warnings[0], (LayoutWarning {Kind::ShortBurstReadAsOne, 9, 2, 0, Text(burst)}));
    }
    // Each of them is named, in bit order.
    const auto two = CheckProntoLayout(WithWord(WithWord(k20, 45, U"0017"), 7, U"001a"), U"20");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].bit, 1u);
    EXPECT_EQ(two[1].bit, 20u);
}

TEST(LayoutCheck, Word3SuggestsACountForACodeSentOnce)
{
    EXPECT_EQ(BitCountSuggestedByWord3(U"000D"), U"12");
    EXPECT_EQ(BitCountSuggestedByWord3(U"0010"), U"15");
    EXPECT_EQ(BitCountSuggestedByWord3(U"0015"), U"20");
    EXPECT_EQ(BitCountSuggestedByWord3(U"0000"), std::nullopt);
}

} // namespace
} // namespace conversion
