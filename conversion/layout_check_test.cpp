#include "conversion/layout_check.h"

#include "conversion/messages.h"
#include "conversion/testing/printers.h"
#include "conversion/testing/sirc_pronto.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace conversion {
namespace {

using Kind = LayoutWarning::Kind;
using Cause = LayoutWarning::Cause;
using testing::SircPronto;

// A frame of n bits has 6 + 2n words: four of header, two of lead-in, and an ON and an OFF word
// for each bit. So this text has 30 words, k15 has 36 and k20 has 46, and bit b has its ON word at
// 5 + 2b. The cases below count on these numbers.
const Text k12 = SircPronto({12, 1, 0, 21});
const Text k15 = SircPronto({15, 4, 5, 58});
const Text k20 = SircPronto({20, 26, 73, 100});

// An NEC code as it is published: 38 kHz, a lead-in of 9 ms on, 4.5 ms off.
const Text kNec = U"0000 006D 0022 0002 0156 00AB 0015 0015 0015 0040 0015 0040 0015 0015 0015 "
                  U"0040 0015 0015 0015 0040 0015 0015 0015 0015 0015 0040 0015 0015 0015 0040 "
                  U"0015 0015 0015 0040 0015 0015 0015 0015 0015 0040 0015 0015 0015 0040 0015 "
                  U"0040 0015 0015 0015 0015 0015 0040 0015 0015 0015 0040 0015 0040 0015 0015 "
                  U"0015 0040 0015 0040 0015 0040 0015 0040 0015 0040 0015 05F7 0156 0055 0015 "
                  U"0E47";

Text WithEverySpaceAs(Text text, char32_t separator)
{
    // One character takes the place of another, so word positions stay the same and an offset
    // worked out for the spaced text still fits afterwards.
    std::replace(text.begin(), text.end(), U' ', separator);
    return text;
}

// The text with word k (1-based) replaced.
Text WithWord(Text text, std::size_t k, TextView word)
{
    // Word 9 starts at offset 5 * 9 - 5 = 40. Exactly four characters are taken out, so a shorter
    // word has to be padded, as in "067 ", or the later words move. k has to be at least 1 and
    // within the text: a position past the end makes replace throw std::out_of_range.
    return text.replace(5 * k - 5, 4, word);
}

// position is a 0-based character offset, not a word number. What stands from there on moves right
// by the length of what, which is how the cases misalign the later words.
Text WithInsert(Text text, std::size_t position, TextView what)
{
    return text.insert(position, what);
}

// A warning of any kind fails a row. Some rows sit close to a limit: ON words of 0010 and 0020 lie
// just outside the short bursts 0011 to 001F, and word 31 of a 20-bit text belongs to bit 13,
// which a count of 12 leaves out.
TEST(LayoutCheck, WellFormedTextsAreSilent)
{
    struct Case
    {
        const char *what;
        Text text;
        // The bit count the text is read with. With 16, which is no SIRC length, the malformed
        // word 9 goes unreported.
        Text count;
    };
    const Case cases[] = {
        {"12-bit", k12, U"12"},
        {"15-bit", k15, U"15"},
        {"20-bit", k20, U"20"},
        {"upper case", SircPronto({12, 1, 0, 21}, true), U"12"},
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
        {"a lead-in learned a little long", WithWord(WithWord(k12, 5, U"0070"), 6, U"0020"), U"12"},
        {"no carrier to time the lead-in by", WithWord(WithWord(k12, 2, U"0000"), 5, U"0156"),
         U"12"},
        {"a once part with no count in word 4", WithWord(WithWord(k12, 3, U"000d"), 4, U"0000"),
         U""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckProntoLayout(c.text, c.count), std::vector<LayoutWarning>()) << c.what;
}

// An extra blank in front is told apart from a word that is bad in itself, being too short or
// holding a foreign character. The endings /, @, `, g and G are direct neighbours of the ranges 0
// to 9, A to F and a to f, so a digit test that is off by one would show here.
TEST(LayoutCheck, NamesTheFirstWordThatIsNotFourHexDigits)
{
    struct Case
    {
        const char *what;
        Text text;
        std::size_t word;
        // The four characters at the word's fixed position. A CR put in at offset 94 pushes the
        // line feed to 95, where word 20 starts, so that word is found as a line feed and 001.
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
        {"a three-digit word ending in a", WithWord(k12, 2, U"06a "), 2, U"06a ",
         Cause::TooFewDigits},
        {"a three-digit word ending in f", WithWord(k12, 2, U"06f "), 2, U"06f ",
         Cause::TooFewDigits},
        {"a three-digit word ending in F", WithWord(k12, 2, U"06F "), 2, U"06F ",
         Cause::TooFewDigits},
        {"a three-digit word ending in g", WithWord(k12, 2, U"06g "), 2, U"06g ",
         Cause::NotHexDigit},
        {"a three-digit word ending in G", WithWord(k12, 2, U"06G "), 2, U"06G ",
         Cause::NotHexDigit},
        {"a three-digit word ending in 9", WithWord(k12, 2, U"069 "), 2, U"069 ",
         Cause::TooFewDigits},
        {"a three-digit word ending in /", WithWord(k12, 2, U"06/ "), 2, U"06/ ",
         Cause::NotHexDigit},
        {"a three-digit word ending in @", WithWord(k12, 2, U"06@ "), 2, U"06@ ",
         Cause::NotHexDigit},
        {"a three-digit word ending in `", WithWord(k12, 2, U"06` "), 2, U"06` ",
         Cause::NotHexDigit},
        {"not a hex digit", WithWord(k12, 6, U"00g8"), 6, U"00g8", Cause::NotHexDigit},
        {"a comma", WithWord(k15, 30, U"0,18"), 30, U"0,18", Cause::NotHexDigit},
    };
    for (const Case &c : cases) {
        // A count of 12 covers 30 words, which just reaches the highest word number in the table,
        // 30.
        const auto warnings = CheckProntoLayout(c.text, U"12");
        // Ends the test on an empty list, because front() on an empty vector is undefined.
        ASSERT_FALSE(warnings.empty()) << c.what;
        const LayoutWarning &first = warnings.front();
        EXPECT_EQ(first.kind, Kind::NotFourHexDigits) << c.what;
        EXPECT_EQ(first.word, c.word) << c.what;
        EXPECT_EQ(first.found, c.found) << c.what;
        EXPECT_EQ(first.cause, c.cause) << c.what;
    }
}

// The rows cut a good text with substr: 5 * w - 1 characters keep w whole words without the
// separator after the last one.
TEST(LayoutCheck, SaysWhereATextCutShortEnds)
{
    struct Case
    {
        const char *what;
        Text text;
        Text count;
        // A bit is missing when its ON word is not whole. Word 27 is the ON word of bit 11 (5 + 2
        // * 11), so a text that ends right after it first lacks bit 12, and one that ends inside
        // it first lacks bit 11. A firstEmptyBit of 0 means that no bit is lost, only the last
        // word.
        std::size_t word, firstEmptyBit, wordsNeeded;
        Text says; // the whole message, where its words are pinned
    };
    const Case cases[] = {
        {"one character short: the lead-out is cut", k12.substr(0, k12.size() - 1), U"12", 30, 0,
         30,
         U"The text ends in word 30, but a 12-bit code has 30 words: its last word is missing or "
         U"cut. Paste the whole code and convert again."},
        {"ends after word 27", k20.substr(0, 5 * 27 - 1), U"20", 27, 12, 46,
         U"The text ends in word 27, but a 20-bit code has 46 words: bits 12 to 20 are missing. "
         U"Paste the whole code and convert again."},
        {"ends before bit 15's ON word", k15.substr(0, 5 * 34 - 1), U"15", 34, 15, 36,
         U"The text ends in word 34, but a 15-bit code has 36 words: bit 15 is missing. Paste the "
         U"whole code and convert again."},
        {"ends in word 27", k20.substr(0, 5 * 27 - 3), U"20", 27, 11, 46, {}},
        {"ends in the header", k15.substr(0, 12), U"15", 3, 1, 36, {}},
        {"empty", U"", U"", 0, 0, 4,
         U"The text is empty, but the code needs 4 words: its last word is missing or cut. Paste "
         U"the whole code and convert again."},
    };
    for (const Case &c : cases) {
        const auto warnings = CheckProntoLayout(c.text, c.count);
        // Just one warning is allowed: a word cut in the middle must not be reported as a
        // malformed word as well.
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_EQ(warnings[0].kind, Kind::CutShort) << c.what;
        EXPECT_EQ(warnings[0].word, c.word) << c.what;
        EXPECT_EQ(warnings[0].bit, c.firstEmptyBit) << c.what;
        EXPECT_EQ(warnings[0].wordsNeeded, c.wordsNeeded) << c.what;
        if (!c.says.empty()) {
            EXPECT_EQ(DescribeLayoutWarning(warnings[0], c.count), c.says) << c.what;
        }
    }
}

// A text is refused for a word 1 other than 0000 or for a lead-in far from SIRC's. Lead-in words
// count carrier periods, so word 2 decides how long they last: 0156 is 342 periods, which at a
// word 2 of 006D comes to about 8993 microseconds, shown as 9.0 ms. The row with FFFF in words 2,
// 5 and 6 has the largest product and would show an overflow.
TEST(LayoutCheck, SaysWhenATextIsPlainlyNotSirc)
{
    struct Case
    {
        const char *what;
        Text text;
        Text says;
    };
    const Case cases[] = {
        {"NEC: a lead-in of 9 ms on, 4.5 ms off", kNec,
         U"This is not a Sony SIRC code: its lead-in is 9.0 ms on, 4.5 ms off; a SIRC code starts "
         U"with 2.4 ms on, 0.6 ms off."},
        // 0060 at 0067 is 2.4 ms: as long again is too long, and so is an
        // OFF time of 1 ms.
        {"a lead-in twice as long", WithWord(k12, 5, U"00C0"),
         U"This is not a Sony SIRC code: its lead-in is 4.8 ms on, 0.6 ms off; a SIRC code starts "
         U"with 2.4 ms on, 0.6 ms off."},
        {"an OFF time of 1 ms", WithWord(k20, 6, U"0028"),
         U"This is not a Sony SIRC code: its lead-in is 2.4 ms on, 1.0 ms off; a SIRC code starts "
         U"with 2.4 ms on, 0.6 ms off."},
        {"the longest words", WithWord(WithWord(WithWord(k12, 2, U"FFFF"), 5, U"FFFF"), 6, U"ffff"),
         U"This is not a Sony SIRC code: its lead-in is 1036112.1 ms on, 1036112.1 ms off; a SIRC "
         U"code starts with 2.4 ms on, 0.6 ms off."},
        {"an RC5 code", WithWord(k12, 1, U"5000"),
         U"This is not a Sony SIRC code: its word 1 is 5000; a SIRC code starts with 0000."},
        {"learned without a carrier", WithWord(k15, 1, U"0100"),
         U"This is not a Sony SIRC code: its word 1 is 0100; a SIRC code starts with 0000."},
    };
    for (const Case &c : cases) {
        // It is the first thing to say, whatever the count.
        for (TextView count : {U"", U"12"}) {
            const auto warnings = CheckProntoLayout(c.text, count);
            ASSERT_FALSE(warnings.empty()) << c.what;
            EXPECT_EQ(warnings.front().kind, Kind::NotSirc) << c.what;
            EXPECT_EQ(DescribeLayoutWarning(warnings.front(), count), c.says) << c.what;
        }
    }
    // A header that is not four hex digits may be a SIRC code misplaced:
    // the layout warning speaks for it.
    EXPECT_EQ(CheckSircLeadIn(SplitProntoWords(U"Sony " + kNec)), std::nullopt);
    // 26 characters end one digit into word 6, so the OFF time of the lead-in is not known and no
    // verdict is given.
    EXPECT_EQ(CheckSircLeadIn(SplitProntoWords(kNec.substr(0, 26))), std::nullopt);
}

// A text that holds no SIRC frame gives no code, whatever count it is read
// with: the first reason is named. A count serves a frame whose word 4 names
// none, and the last word may be cut.
TEST(LayoutCheck, SaysWhyATextHoldsNoSircFrame)
{
    struct Case
    {
        const char *what;
        Text text;
        Text count; // the Bits box after word 4 was read
        std::optional<Kind> kind; // nothing: the text holds a frame
        std::size_t word = 0;
        std::size_t bit = 0; // CutShort: the first missing bit
    };
    Text startUp = U"0000 0067 000B 0010 0015 0018";
    for (int pair = 0; pair < 10; ++pair)
        startUp += U" 0018 0018";
    startUp += k15.substr(19);
    const Case cases[] = {
        {"12-bit", k12, U"12", {}},
        {"a count for a word 4 of none", WithWord(k15, 4, U"0011"), U"15", {}},
        {"the lead-out cut", k12.substr(0, k12.size() - 2), U"12", {}},
        {"a header word of three digits", WithWord(k12, 2, U"067 "), U"12", {}},
        {"a start-up burst before the repeated frame", startUp, U"15", {}},
        {"an unknown count: header and lead-in only", k12.substr(0, 40), U"16", {}},
        {"plain words", U"Volume this is not a code at all", U"20", Kind::NotFourHexDigits, 1},
        {"a name before the code", U"Power	" + k12, U"12", Kind::NotFourHexDigits, 1},
        {"a code line", U"01010000001500000003", U"20", Kind::NotSirc, 1},
        {"NEC, a count carried over", kNec, U"20", Kind::NotSirc, 5},
        {"NEC with a count of its own", WithWord(kNec, 4, U"000d"), U"12", Kind::NotSirc, 5},
        {"two spaces among the bits", WithInsert(k20, 40, U" "), U"20", Kind::NotFourHexDigits, 9},
        {"two spaces in the header shift the frame", WithInsert(k12, 10, U" "), U"12",
         Kind::NotFourHexDigits, 3},
        {"a bit word not hex", WithWord(k12, 13, U"00x8"), U"12", Kind::NotFourHexDigits, 13},
        {"cut in the bits", k20.substr(0, 5 * 27 - 1), U"20", Kind::CutShort, 27, 12},
        {"a 12-bit text read as 20 bits", k12, U"20", Kind::CutShort, 30, 13},
        {"header only", U"0000 0015 0000 0015", U"20", Kind::CutShort, 4, 1},
        {"empty, a count carried over", U"", U"20", Kind::CutShort, 0, 1},
        // With no count, the one word 3 suggests is what the advice would
        // lead to: a frame sent once, and a text too short for it.
        {"a frame sent once", WithWord(WithWord(k12, 3, U"000d"), 4, U"0000"), U"", {}},
        {"too short for the frame word 3 suggests", WithWord(WithWord(k12, 3, U"0015"), 4, U"0000"),
         U"", Kind::CutShort, 30, 13},
        // Word 3 or 4 names a length, the count another: the frame from word
        // 5 would give another key. A text that lacks the named frame is
        // refused for that.
        {"a 20-bit frame sent once, 12 carried over",
         WithWord(WithWord(k20, 3, U"0015"), 4, U"0000"), U"12", Kind::CountContradicted, 3},
        {"a 20-bit frame sent once, 15 typed with blanks",
         WithWord(WithWord(k20, 3, U"0015"), 4, U"0000"), U" 15 ", Kind::CountContradicted, 3},
        {"a 20-bit frame sent once, its own count",
         WithWord(WithWord(k20, 3, U"0015"), 4, U"0000"),
         U"20",
         {}},
        {"a 12-bit frame sent once and repeated", WithWord(k12, 3, U"000D"), U"12", {}},
        {"word 3 and word 4 name two lengths", WithWord(k20, 3, U"000d"), U"20",
         Kind::CountContradicted, 3},
        {"a count against word 4", k20, U"12", Kind::CountContradicted, 4},
        // A count that is no number is refused as such, later.
        {"a count that is no number", WithWord(WithWord(k12, 3, U"000d"), 4, U"0000"), U"?", {}},
        {"too short for word 3's frame, 12 carried over",
         WithWord(WithWord(k12, 3, U"0015"), 4, U"0000"), U"12", Kind::CutShort, 30, 13},
        {"the lead-out not hex", WithWord(k12, 30, U"00x8"), U"12", Kind::NotFourHexDigits, 30},
    };
    for (const Case &c : cases) {
        const auto found = CheckSircFrame(SplitProntoWords(c.text), c.count);
        ASSERT_EQ(found.has_value(), c.kind.has_value()) << c.what;
        if (!found)
            continue;
        EXPECT_EQ(found->kind, *c.kind) << c.what;
        EXPECT_EQ(found->word, c.word) << c.what;
        EXPECT_EQ(found->bit, c.bit) << c.what;
    }
}

// A text with both parts is read from word 5, which is the once part, and the warning tells where
// the repeat starts: 5 + 2 * 11 = 27 for a word 3 of 000B.
TEST(LayoutCheck, SaysTheBitsWereReadFromTheOncePart)
{
    // 11 pairs sent once, then the repeated 15-bit frame from word 27.
    Text once = U"0000 0067 000B 0010 0060 0018";
    for (int pair = 0; pair < 10; ++pair)
        once += U" 0018 0018";
    once += k15.substr(19);
    const auto warnings = CheckProntoLayout(once, U"15");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, Kind::ReadFromOncePart);
    EXPECT_EQ(warnings[0].word, 3u);
    EXPECT_EQ(warnings[0].frameStart, 27u);
    EXPECT_EQ(DescribeLayoutWarning(warnings[0], U"15"),
              U"Word 3 (000B) says the code sends 11 pairs once: the bits were read from that once "
              U"part, not from the frame it repeats from word 27. To read that frame, delete words "
              U"5 to 26, change word 3 to 0000 and convert again.");

    // A once part that opens with a start-up burst is no other code for
    // that: the repeated frame starts with SIRC's lead-in.
    const auto startUp = CheckProntoLayout(WithWord(once, 5, U"0015"), U"15");
    ASSERT_FALSE(startUp.empty());
    EXPECT_EQ(startUp[0].kind, Kind::ReadFromOncePart);

    // Only word 4's own count is read from word 5 on; a frame of the once
    // part alone is what word 3 suggests a count for.
    EXPECT_EQ(CheckOncePart(U"000B", U"0000"), std::nullopt);
    EXPECT_EQ(CheckOncePart(U"0000", U"000d"), std::nullopt);
    const auto onePair = CheckOncePart(U"0001", U"000D");
    ASSERT_TRUE(onePair);
    // One pair fills words 5 and 6, so the repeated frame starts at word 7.
    EXPECT_EQ(onePair->frameStart, 7u);
    // The first 50 characters reach just past "1 pair once:", which is enough to check the
    // singular.
    EXPECT_EQ(DescribeLayoutWarning(*onePair, U"12").substr(0, 50),
              U"Word 3 (0001) says the code sends 1 pair once: the");
    // 5 + 2 * 65535 = 131075 is the largest start four hex digits can give, and it does not fit in
    // 16 bits.
    EXPECT_EQ(CheckOncePart(U"FFFF", U"0015")->frameStart, 131075u);
}

TEST(LayoutCheck, TidiesACodeWhoseWordsAreMisplaced)
{
    struct Case
    {
        const char *what;
        Text text;
        std::optional<Text> tidy;
    };
    const Case cases[] = {
        {"a name and a colon", U"Sony TV Power: " + k12, k12},
        {"a name and a tab", U"Power\t" + k20, k20},
        {"two spaces", WithInsert(k15, 40, U" "), k15},
        {"CR LF line ends and indentation", WithInsert(WithEverySpaceAs(k20, U'\n'), 94, U"\r  "),
         k20},
        {"a name of hex letters", U"Fade Beef " + k12, k12},
        {"words after the code", U"Power " + k12 + U" (learned)", k12},
        {"a name before a code cut short", U"Power " + k12.substr(0, 59), k12.substr(0, 59)},
        {"already tidy", k12, std::nullopt},
        {"a word of three digits", WithWord(k12, 2, U"067 "), std::nullopt},
        {"a word of three lower-case hex digits", WithWord(k12, 2, U"0ff "), std::nullopt},
        {"a word of three upper-case hex digits", WithWord(k12, 2, U"0FF "), std::nullopt},
        {"a word cut short at the start", k12.substr(1), std::nullopt},
        {"a word cut short at the end", U"Power " + k12.substr(0, 57), std::nullopt},
        {"too few words for a code", U"Power 0000 0067 0000 000d", std::nullopt},
        {"no words at all", U"Sony TV Power", std::nullopt},
        // A header starts the code only where it names a pair or more.
        {"a header of no pairs before the code", U"0000 0067 0000 0000 " + k12, k12},
        {"a name of hex letters before a code of one pair", U"Fade 0000 0067 0001 0000 0060 0018",
         U"0000 0067 0001 0000 0060 0018"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TidyProntoText(c.text), c.tidy) << c.what;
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
    // The last bit's, in the last whole word of a text that loses only its
    // lead-out.
    const auto last = CheckProntoLayout(WithWord(k15, 35, U"0017").substr(0, 5 * 35 - 1), U"15");
    EXPECT_NE(std::find(last.begin(), last.end(),
                        LayoutWarning {Kind::ShortBurstReadAsOne, 35, 15, 0, U"0017"}),
              last.end());
}

// Word 3 counts pairs, and the lead-in is one of them, so the bit count is one less: 000D is 13
// pairs and 12 bits, 0010 gives 15 and 0015 gives 20. With 0000 nothing is sent once, and no count
// is suggested.
TEST(LayoutCheck, Word3SuggestsACountForACodeSentOnce)
{
    EXPECT_EQ(BitCountSuggestedByWord3(U"000D"), U"12");
    EXPECT_EQ(BitCountSuggestedByWord3(U"0010"), U"15");
    EXPECT_EQ(BitCountSuggestedByWord3(U"0015"), U"20");
    EXPECT_EQ(BitCountSuggestedByWord3(U"0000"), std::nullopt);
}

} // namespace
} // namespace conversion
