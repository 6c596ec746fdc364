#include "formats/code_lines.h"

#include "formats/testing/read_keys.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats::code_lines {
namespace {

using testing::Describe;

// Gives one string for each reported key: line number, name, model in brackets, bits, device and
// second device joined by a dot, function. An unnamed key leaves its place empty, hence the two
// blanks in "2  [NX7000] 12 1.0 21".
std::vector<std::string> Read(std::string_view text)
{
    // A new Reader for each call, so no state carries over from one text to the next.
    Reader reader;
    return Describe(testing::ReadKeys(reader, text));
}

TEST(CodeLinesReader, ReadsEachModelsLinesWithOrWithoutNames)
{
    // Numbering follows the line feeds, not the rows of this literal: two of the code lines are
    // split over two rows. Comments and the empty line are counted but give no key, so 1, 3 and 12
    // are absent below.
    const std::string text = "# a remote's codes\r\n"
                             "01010000001500000003\r\n" // NX7000, 12 bits
                             "\r\n"
                             "02100100001500000083\r\n" // AX4000, 15 bits: device 48
                             "031a490000640000008'1\n" // not hexadecimal
                             "031a490000640000008A\n" // no model's suffix
                             "031A490000640000008"
                             "1\n" // AX1400, 20 bits
                             "Power\t01010000001500000003\n"
                             "  Vol Up \t 01010000001200000003 \n"
                             "\t0201070000000000000"
                             "3\n"
                             "Name\twith\ttabs\t01010000001500000003\n"
                             "   # an indented comment\n";
    EXPECT_EQ(Read(text),
              (std::vector<std::string> {
                  "2  [NX7000] 12 1.0 21",
                  "4  [AX4000] 15 16.1 21",
                  "5  refused: \u201C031a490000640000008'1\u201D is not a code line: a code line "
                  "is twenty hexadecimal digits",
                  "6  refused: the code line ends in 0000008A, the suffix of no model (00000003 "
                  "NX7000, 00000083 AX4000, 00000081 AX1400)",
                  "7  [AX1400] 20 26.73 100",
                  "8 Power [NX7000] 12 1.0 21",
                  "9 Vol Up [NX7000] 12 1.0 18",
                  "10  [NX7000] 15 1.7 0",
                  "11 Name\twith\ttabs [NX7000] 12 1.0 21",
              }));
}

// A key commented out by a '#' against its name is said, for the user who
// took "#Mute" for a name; a comment that only looks like a key is not.
TEST(CodeLinesReader, SaysWhereACommentHoldsAKey)
{
    Reader reader;
    testing::CollectKeys sink;
    // In turn: '#' against a name with a code line after the tab, a blank after the '#', no name,
    // no code line after the tab, and a plain key.
    const char *lines[]
        = {"#Mute\t01010000001400000003", "# Mute\t01010000001400000003", "#01010000001400000003",
           "#Note\tnot a code line", "Power\t01010000001500000003"};
    std::size_t number = 0;
    for (const char *line : lines) {
        ++number;
        // The first line is a comment too, yet it must not be passed over, or its warning would be
        // lost.
        EXPECT_EQ(reader.PassesOver(line, number), number != 1 && number != 5) << line;
        // Called even for lines that PassesOver accepts, so the counts below also show that Line
        // itself reports nothing for them.
        reader.Line(line, number, sink);
    }
    ASSERT_EQ(sink.keys.size(), 1u);
    EXPECT_EQ(sink.keys[0].name, "Power");
    ASSERT_EQ(sink.warnings.size(), 1u);
    EXPECT_EQ(sink.warnings[0].text,
              "1 warning: the line starts with '#', so it is a comment, though a key follows: no "
              "name here starts with '#', and \u201C#Mute\u201D is not read (take the '#' away "
              "to read it)");
}

// The accepted lines at the end mark the limits: device 31, function 127, and a second device of 0
// in 12 bits, 7 in 15 and 255 in 20.
TEST(CodeLinesReader, RefusesWhatNoModelUsesAndSaysWhy)
{
    // Each line breaks one rule and keeps the others, so the reason can't depend on the order of
    // the checks. The spaced line holds twenty digits but is refused for its blanks; its 25
    // characters are quoted as 24 and an ellipsis.
    const struct
    {
        const char *line;
        const char *reason;
    } cases[] = {
        {"0101000000150000000",
         "\u201C0101000000150000000\u201D is not a code line: a code line "
         "is twenty hexadecimal digits"},
        {"01 01 00 0000 15 00000003",
         "\u201C01 01 00 0000 15 0000000\u2026\u201D is not a code "
         "line: a code line is twenty hexadecimal digits"},
        {"04010000001500000003",
         "the code line's bits code is 04, not 01, 02 or 03 (12, 15 or "
         "20 bits)"},
        {"01010012001500000003", "the code line's digits 7 to 10 are 1200, not 0000"},
        {"010100000015000000a3",
         "the code line ends in 000000A3, the suffix of no model "
         "(00000003 NX7000, 00000083 AX4000, 00000081 AX1400)"},
        {"01200000001500000003",
         "the code line's device field is 20, 32 in decimal: more than "
         "31, the largest a SIRC frame holds"},
        {"01010100001500000003",
         "the code line's second device field is 01, but a 12-bit key "
         "has none (00)"},
        {"02010800001500000003",
         "the code line's second device field is 08, 8 in decimal: more "
         "than 7, the largest a 15-bit key holds"},
        {"030100000080000000"
         "03",
         "the code line's function is 80, 128 in decimal: more than "
         "127, the largest a SIRC frame holds"},
    };
    for (const auto &c : cases) {
        auto read = ReadCodeLine(c.line);
        // Stops the test here, as a line that was read has no failure to compare.
        ASSERT_FALSE(read) << c.line;
        EXPECT_EQ(read.failure(), c.reason) << c.line;
    }
    // The edges that are still keys.
    for (const char *line :
         {"011F0000007F00000003", "021F0700007F00000083", "031FFF00007F00000081"})
        EXPECT_TRUE(ReadCodeLine(line)) << line;
}

TEST(CodeLines, DescribesALinePastedForTheMainWindow)
{
    const struct
    {
        const char *text;
        std::optional<std::string> sentence;
        const char *name = "";
    } cases[] = {
        {"01010000001500000003", "an NX7000 code line: Sony 12, device 1, function 21"},
        // As "Copy names and codes" writes it.
        {"Power\t01010000001500000003\n", "an NX7000 code line: Sony 12, device 1, function 21",
         "Power"},
        {"Volume up \t05010000001500000003",
         "The code line's bits code is 05, not 01, 02 or 03 (12, 15 or 20 bits).", "Volume up"},
        {"Power 01010000001500000003", std::nullopt},
        {"\xC2\xA0 02100100001500000083\r\n",
         "an AX4000 code line: Sony 15, device 16.1, function 21"},
        // Every blank, as a word processor's text holds them.
        {"\u3000Power\u2003\t\u202F02100100001500000083\u2009\u2029",
         "an AX4000 code line: Sony 15, device 16.1, function 21", "Power"},
        {"031a4900006400000081", "an AX1400 code line: Sony 20, device 26.73, function 100"},
        {"05010000001500000003",
         "The code line's bits code is 05, not 01, 02 or 03 (12, 15 or 20 bits)."},
        {"0000 0067 0000 000D 0060 0018", std::nullopt},
        {"0101000000150000000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto description = DescribeCodeLine(c.text);
        ASSERT_EQ(description.has_value(), c.sentence.has_value()) << c.text;
        if (description) {
            EXPECT_EQ(description->sentence, *c.sentence) << c.text;
            EXPECT_EQ(description->name, c.name) << c.text;
        }
    }
    const auto nx7000 = DescribeCodeLine("01010000001500000003");
    ASSERT_TRUE(nx7000 && nx7000->key);
    EXPECT_EQ(nx7000->key->model, &kModels[0]);
    EXPECT_EQ(nx7000->key->key, (conversion::SircKey {12, 1, 0, 21}));
    EXPECT_EQ(VariantName(nx7000->key->key.bits), "Sony 12");
    EXPECT_FALSE(DescribeCodeLine("05010000001500000003")->key);
}

// The bid falls with the evidence: 95 when the lines other than comments and blanks are all good,
// 80 when one has the right shape but a wrong field, 60 when other text follows a code line, 30
// when it comes first, and 0 without a code line. A byte order mark costs nothing.
TEST(CodeLinesBid, IsSureOfAFileOfCodeLines)
{
    using Lines = std::vector<std::string_view>;
    const struct
    {
        Lines lines;
        int bid;
    } cases[] = {
        {{"01010000001500000003", "02100100001500000083"}, 95},
        {{"# codes", "", "Power\t01010000001500000003"}, 95},
        {{"\xEF\xBB\xBF"
          "01010000001500000003"},
         95},
        {{"01010000001500000003", "05010000001500000003"}, 80},
        {{"01010000001500000003", "Power\t0000 0067 0000 000D"}, 60},
        {{"Power\t0000 0067 0000 000D 0060 0018", "01010000001500000003"}, 30},
        {{"functionname,protocol,device,subdevice,function"}, 0},
        {{"begin remote"}, 0},
        {{"# only a comment"}, 0},
        {{}, 0},
    };
    // back() on an empty vector is undefined, and the last case has no lines.
    for (const auto &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines.back());
}

TEST(CodeLinesWriter, WritesCodesAndNamesAndCodes)
{
    // Frame device 48 is 16 + 1 * 32, so "Input" is written with device 10 and second device 01.
    // "Too wide" has second device 8, one more than 15 bits hold.
    const std::vector<NamedKey> keys {
        {"Power", {12, 1, 0, 21}},      {"Input", conversion::KeyFromFrame(15, 48, 0, 21)},
        {"Eject", {20, 26, 73, 100}},   {"Too wide", {15, 1, 8, 0}},
        {" Vol\tUp\n", {12, 1, 0, 18}}, {"#1", {12, 1, 0, 0}},
        {"", {20, 0, 255, 127}},
    };
    const std::vector<std::string> leftOut {
        "The key \u201CToo wide\u201D is left out: its fields do not fit a SIRC frame of 15 bits."};

    // Model 1 puts the suffix 00000083 on every line, whatever the key's width. Names aren't
    // written in this layout, so the only change told is the key left out.
    const WriteResult codes = Write(keys, {Layout::Codes, 1});
    EXPECT_EQ(codes.text,
              "01010000001500000083\n"
              "02100100001500000083\n"
              "031A4900006400000083\n"
              "01010000001200000083\n"
              "01010000000000000083\n"
              "0300FF00007F00000083\n");
    EXPECT_EQ(codes.changes, leftOut);

    const WriteResult named = Write(keys, {Layout::NamesAndCodes, 0});
    EXPECT_EQ(named.text, testing::ReadFile(FORMATS_TESTDATA "/names-and-codes.txt"));
    // Changes come in the order of the keys. "#1" gets a '_' because the reader takes a line
    // starting with '#' for a comment.
    EXPECT_EQ(named.changes,
              (std::vector<std::string> {
                  leftOut[0],
                  "The name \u201C Vol\u2192Up\u21B5\u201D is written \u201CVol Up\u201D: a name "
                  "here is one line, with no blanks around it and no '#' first.",
                  "The name \u201C#1\u201D is written \u201C_#1\u201D: a name here is one line, "
                  "with no blanks around it and no '#' first.",
              }));
}

TEST(CodeLinesWriter, WritesWhatItsReaderReadsBackTheSame)
{
    const std::vector<NamedKey> keys = testing::RoundTripKeys("Key ");
    for (std::size_t model = 0; model < kModels.size(); ++model) {
        for (Layout layout : {Layout::Codes, Layout::NamesAndCodes}) {
            const WriteResult written = Write(keys, {layout, model});
            // Holds only while the names from RoundTripKeys need no rewriting and their keys fit
            // their frames.
            EXPECT_TRUE(written.changes.empty());
            Reader reader;
            const auto read = testing::ReadKeys(reader, written.text);
            // Must stop on a mismatch, because the loop indexes both lists with one counter.
            ASSERT_EQ(read.size(), keys.size());
            for (std::size_t i = 0; i < keys.size(); ++i) {
                ASSERT_EQ(read[i].kind, ListedKey::Kind::Numbers) << Describe(read[i]);
                EXPECT_EQ(read[i].key, keys[i].key) << Describe(read[i]);
                EXPECT_EQ(read[i].origin, kModels[model].name);
                // The Codes layout loses the names, so they read back empty; numbers and model
                // must survive in both layouts.
                EXPECT_EQ(read[i].name, layout == Layout::Codes ? "" : keys[i].name);
                EXPECT_EQ(conversion::CodeLine(read[i].key, kModels[model].suffix),
                          conversion::CodeLine(keys[i].key, kModels[model].suffix));
            }
        }
    }
}

} // namespace
} // namespace formats::code_lines
