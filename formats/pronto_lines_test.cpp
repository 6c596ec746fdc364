#include "formats/pronto_lines.h"

#include "formats/quote.h"
#include "formats/testing/read_keys.h"
#include "formats/testing/writer_fixtures.h"
#include "timing/pronto_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace formats::pronto_lines {
namespace {

using conversion::KeyFromFrame;
using conversion::SircKey;

std::vector<unsigned> Words(const std::string &text)
{
    std::vector<unsigned> words;
    for (std::size_t at = 0; at < text.size(); at += 5)
        words.push_back(unsigned(std::stoul(text.substr(at, 4), nullptr, 16)));
    return words;
}

TEST(ProntoText, IsOneFrameAtFortyKilohertzFillingFortyFiveMilliseconds)
{
    // Function 21 is 1010100 and device 1 is 10000, least significant bit
    // first; 1811 counts of 24.85 µs are the 45 ms a frame takes. After
    // twenty 1s they would leave 6.6 ms, which receivers do not take as the
    // frame's end: the last off time is 10 ms, 403 counts, at least.
    EXPECT_EQ(ProntoText({12, 1, 0, 21}),
              "0000 0067 0000 000d 0060 0018 0030 0018 0018 0018 0030 0018 0018 0018 0030 0018 "
              "0018 0018 0018 0018 0030 0018 0018 0018 0018 0018 0018 0018 0018 0413");
    EXPECT_TRUE(ProntoText({20, 31, 255, 127}).ends_with(" 0030 0193")) << "0x193 = 403";

    for (const NamedKey &key : testing::RoundTripKeys()) {
        const std::string text = ProntoText(key.key);
        SCOPED_TRACE(key.name + ": " + text);
        const std::vector<unsigned> words = Words(text);
        ASSERT_EQ(text.size(), 5 * words.size() - 1);
        ASSERT_EQ(words.size(), 6u + 2 * unsigned(key.key.bits));
        EXPECT_EQ(text.find_first_of("ABCDEF"), std::string::npos);
        EXPECT_EQ(words[3], 1u + unsigned(key.key.bits));
        unsigned period = 0;
        for (std::size_t i = 4; i < words.size(); ++i) {
            period += words[i];
            if (i % 2 == 1 && i + 1 < words.size()) {
                EXPECT_EQ(words[i], 0x18u) << "off time, word " << i + 1;
            }
        }
        EXPECT_EQ(period, std::max(1811u, period - words.back() + 403u));
    }
}

TEST(ProntoText, IsEmptyForAKeyItsFrameCannotHold)
{
    for (const SircKey &key :
         {SircKey {12, 32, 0, 0}, SircKey {12, 0, 1, 0}, SircKey {15, 0, 8, 0},
          SircKey {20, 0, 256, 0}, SircKey {20, 0, 0, 128}, SircKey {13, 0, 0, 0}})
        EXPECT_EQ(ProntoText(key), "") << key.bits << " " << key.device << "." << key.second;
}

// Names the list reader must give back as written, and keys it must not
// take for comments.
const std::vector<NamedKey> kKeys {
    {"Power", {12, 1, 0, 21}},
    {"Input", KeyFromFrame(15, 164, 0, 58)},
    {"Menu", KeyFromFrame(20, 26, 226, 21)},
    {"Too wide", {15, 1, 8, 0}},
    {" Vol\tUp\r\n", {12, 1, 0, 18}},
    {"#1", {12, 1, 0, 0}},
    {"", {20, 31, 255, 127}},
};

TEST(ProntoLinesWriter, WritesTheGoldenFileAndSaysWhatItChanged)
{
    const WriteResult written = Write(kKeys);
    EXPECT_EQ(written.text, testing::ReadFile(FORMATS_TESTDATA "/pronto.txt"));
    EXPECT_EQ(
        written.changes,
        (std::vector<std::string> {
            "The key \u201CToo wide\u201D is left out: its fields do not fit a SIRC frame of "
            "15 bits.",
            "The name \u201C Vol\u2192Up\u21B5\u21B5\u201D is written \u201CVol Up\u201D: a name "
            "here is one line, with no blanks around it and no '#' first.",
            "The name \u201C#1\u201D is written \u201C_#1\u201D: a name here is one line, "
            "with no blanks around it and no '#' first.",
        }));
}

} // namespace
} // namespace formats::pronto_lines

namespace formats::pronto_lines {
namespace {

TEST(ProntoLinesReader, TakesANameSetOffByATabAColonOrBlanks)
{
    const std::string code = "0000 0067 0000 000d 0060 0018";
    const std::string text = "\xEF\xBB\xBF# a TV\n"
                             "Power\t"
        + code + " \r\nInput: " + code + "\nGuide   " + code + "\n\n   # indented comment\n" + code
        + "\nMute\tnot a code\n0000 0067 0000 000D\xC2\xA0" + "0060\n";
    std::unique_ptr<FormatReader> reader = MakeReader();
    EXPECT_EQ(testing::Describe(testing::ReadKeys(*reader, text)),
              (std::vector<std::string> {
                  "2 Power pronto: " + code,
                  "3 Input pronto: " + code,
                  "4 Guide pronto: " + code,
                  "7  pronto: " + code,
                  // No header: the Pronto reading says what the text is not.
                  "8 Mute pronto: not a code",
                  "9  pronto: 0000 0067 0000 000D\xC2\xA0"
                  "0060",
              }));
}

// A key commented out against its name is said; a comment whose '#' stands
// apart, or that holds no code, is passed over.
TEST(ProntoLinesReader, SaysWhereACommentHoldsAKey)
{
    const std::string code = "0000 0067 0000 000d 0060 0018";
    std::unique_ptr<FormatReader> reader = MakeReader();
    testing::CollectKeys sink;
    const std::string lines[]
        = {"#Mute\t" + code, "# Mute\t" + code, "#Note\tnot a code", "Power\t" + code};
    std::size_t number = 0;
    for (const std::string &line : lines) {
        ++number;
        EXPECT_EQ(reader->PassesOver(line, number), number == 2 || number == 3) << line;
        reader->Line(line, number, sink);
    }
    EXPECT_EQ(testing::Describe(sink.keys), std::vector<std::string> {"4 Power pronto: " + code});
    ASSERT_EQ(sink.warnings.size(), 1u);
    EXPECT_EQ(sink.warnings[0].text, "1 warning: " + CommentedOutKey("#Mute"));
}

TEST(ProntoLinesReader, SplitsEveryLineAsTheTimingReaderDoes)
{
    // The usual line's quick split against the general one, on lines made
    // of the pieces a name and a code are made of.
    const char *kPieces[] = {"Power", " ",        "\t",   ":",    "0000", "0067", "000d", "0060",
                             "x0000", "\xC2\xA0", "0018", "03f6", "#",    "\r",   "Vol+", "0000\t"};
    std::unique_ptr<FormatReader> reader = MakeReader();
    testing::CollectKeys sink;
    // First the lines at each edge of the quick split: a name that ends in
    // a colon or a blank or holds 0000, a carrier word of 0000 or not four
    // hex digits, a word run on.
    const std::vector<std::string> edges {
        "Power\t0000 0067 0000 000d",
        "Power:\t0000 0067 0000 000d",
        "Power \t0000 0067 0000 000d",
        " Power\t0000 0067 0000 000d",
        "Pow0000er\t0000 0067 0000 000d",
        "x0000\t0000 0067 0000 000d",
        "Power\t0000 0000 0000 000d",
        "Power\t0000 006G 0000 000d",
        "Power\t0000 00670 0000 000d",
        "Power\t0000 0067\t0000 000d",
        "Power\t0000 0067",
        "Power\t0000 006",
        "Power\t0000  0067 0000 000d",
        "\tPower\t0000 0067 0000 000d",
        "Power\t 0000 0067 0000 000d",
        "Power\t0000 0067 0000 000d  \r",
        ":\t0000 0067 0000 000d",
        "TV 0000\t0000 0067 0000 000d",
        "0000\t0000 0067 0000 000d",
        "A 0000 0067\t0000 0067 0000 000d",
        "Vol+\t0000 0067\xC2\xA0"
        "0000 000d",
    };
    std::mt19937 random(17);
    for (std::size_t i = 0; i < edges.size() + 20000; ++i) {
        std::string line;
        if (i < edges.size())
            line = edges[i];
        else
            for (int n = int(random() % 9); n > 0; --n)
                line += kPieces[random() % std::size(kPieces)];
        sink.keys.clear();
        reader->Line(line, 2, sink);
        const auto split = SplitListLine(line);
        const std::size_t first = line.find_first_not_of(" \t");
        if (!split || first == std::string::npos || line[first] == '#')
            continue; // a comment, which the reader skips
        ASSERT_EQ(sink.keys.size(), 1u) << line;
        EXPECT_EQ(sink.keys[0].name, std::string(split->name)) << line;
        EXPECT_EQ(sink.keys[0].text, std::string(split->code)) << line;
    }
}

TEST(ProntoLinesReader, BidsByTheLinesThatHoldACode)
{
    const std::string code = "Power\t0000 0067 0000 000d 0060 0018";
    struct Case
    {
        std::vector<std::string_view> lines;
        int bid;
    };
    const Case kCases[] {
        {{"# comments only", ""}, 0},
        {{"# a list", code, code}, 90},
        // A byte-order mark is read past on the first line only.
        {{"\xEF\xBB\xBF# a list", code}, 90},
        {{"# a list", "\xEF\xBB\xBF# not a comment", code}, 30},
        {{code, "garbage"}, 60},
        {{"garbage", code}, 30},
        {{"Filetype: IR signals file"}, 0},
        {{"01010000001500000003"}, 0},
    };
    for (const Case &c : kCases)
        EXPECT_EQ(Bid(c.lines), c.bid) << c.lines.front();
}

TEST(ListLine, NameBeforeTheCode)
{
    // Function 21, device 1, as a Sony remote learned at 40.2 kHz gives it.
    const std::string code = "0000 0067 0000 000d 0060 0018 0030 0018 0018 0018 0030 0018 "
                             "0018 0018 0030 0018 0018 0018 0018 0018 0030 0018 0018 0018 "
                             "0018 0018 0018 0018 0018 03f6";
    // RC5's Pronto type: no Sony code, but a list of a device holds such
    // lines, whose names are still to be shown right.
    const std::string rc5 = "5000 0073 0000 0001 0001 0001";
    struct Case
    {
        std::string line;
        std::string_view name;
        std::string code;
    };
    const Case cases[] = {
        {"Power\t" + code, "Power", code},
        {"Power: " + code, "Power", code},
        {"Power:" + code, "Power", code},
        {"  Vol Up   " + code + "  ", "Vol Up", code},
        {code, "", code},
        {"Channel 0000\t" + code, "Channel 0000", code},
        {"0000: " + code, "0000", code},
        {"Caf\u00E9\u00A0" + code, "Caf\u00E9", code},
        {"Mute : " + code, "Mute", code},
        {"Two tabs\t\t" + code, "Two tabs", code},
        // Names of hex words: their counts are no header's.
        {"Face " + code, "Face", code},
        {"Res 1080\t" + code, "Res 1080", code},
        // A code of another type stops the name at its first word, whole
        // (its header promises the words it has) or set off by a tab.
        {"RC5 power\t" + rc5, "RC5 power", rc5},
        {"RC5 power " + rc5, "RC5 power", rc5},
        {"RC5 power\t" + rc5.substr(0, 24), "RC5 power", rc5.substr(0, 24)},
        {"RC6 mute\t6000 0073 0000 0001 0001", "RC6 mute", "6000 0073 0000 0001 0001"},
    };
    for (const Case &c : cases) {
        const auto line = SplitListLine(c.line);
        ASSERT_TRUE(line) << c.line;
        EXPECT_EQ(line->name, c.name) << c.line;
        EXPECT_EQ(line->code, c.code) << c.line;
    }
    for (const std::string_view none :
         {"", "Power", "Power 0000", "Power 0000 0000 0000", "0000 006", "0000:0067", "x0000 0067"})
        EXPECT_EQ(FindProntoStart(none), std::string_view::npos) << none;
}

} // namespace
} // namespace formats::pronto_lines
