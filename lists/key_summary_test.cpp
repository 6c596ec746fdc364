/*
 * Puts single list lines through a real KeyListReader and checks what Summarize keeps of each key.
 * SummaryOf does this for both tests, with a fresh reader per call and a record spoiled before
 * Summarize fills it. The first test follows keys that convert, the second refusals, whose reason
 * must end up in the note.
 */
#include "lists/key_summary.h"

#include "formats/irdb_csv.h"
#include "lists/testing/command_line_words.h"

#include "conversion/testing/sirc_pronto.h"
#include "conversion/utf8.h"

#include <gtest/gtest.h>

namespace lists {
namespace {

using namespace conversion;
namespace testing = conversion::testing;

KeySummary SummaryOf(const std::string &line, bool csv = false, const FrontEndWords &words = {},
                     bool literal = false)
{
    ReadOptions options;
    options.words = words;
    options.literal = literal;
    KeyListReader reader(std::move(options));
    reader.StartFile();
    KeySummary summary;
    int keys = 0;
    const auto onKey = [&](const KeyEntry &entry) {
        ++keys;
        // The record is reused: nothing of an earlier key may stay in it.
        summary.note = "left from an earlier key";
        summary.device = 99;
        Summarize(entry, summary);
    };
    const auto onNotice = [](const FileNotice &) {};
    if (csv)
        reader.Read(formats::irdb_csv::kHeader, false, 0, onKey, onNotice);
    reader.Read(line, false, 0, onKey, onNotice);
    reader.Finish(onKey, onNotice);
    EXPECT_EQ(keys, 1);
    return summary;
}

TEST(KeySummary, KeepsWhatTheConversionGave)
{
    // SircPronto takes the function before the device; the comparison below puts it last.
    const KeySummary power = SummaryOf("Power\t" + ToUtf8(testing::SircPronto({20, 100, 26, 73})));
    EXPECT_EQ(power.name, "Power");
    EXPECT_EQ(power.status, KeySummary::Status::Converted);
    EXPECT_EQ(power.note, "");
    EXPECT_EQ((std::array<int, 4> {power.bits, power.device, power.second, power.function}),
              (std::array<int, 4> {20, 26, 73, 100}));
    // In hex, 1A is device 26, 49 is second 73 and 64 is function 100; the models differ only in
    // the last two digits.
    EXPECT_EQ(power.code(0), "031A4900006400000003");
    EXPECT_EQ(power.code(1), "031A4900006400000083");
    EXPECT_EQ(power.code(2), "031A4900006400000081");

    const KeySummary row = SummaryOf("Input,Sony15,164,-1,58", true);
    EXPECT_EQ(row.kind, formats::ListedKey::Kind::Numbers);
    EXPECT_EQ(row.line, 2u);
    // The row's 164 holds both fields: 5 * 32 + 4, so second 5 and device 4.
    EXPECT_EQ((std::array<int, 4> {row.bits, row.device, row.second, row.function}),
              (std::array<int, 4> {15, 4, 5, 58}));
    EXPECT_EQ(row.code(0), "02040500003A00000003");

    // Where it came from, where the format says.
    const KeySummary line = SummaryOf("Input\t02040500003A00000083");
    // The ending 83 is model 1's, as above; the summary keeps the numbers and no ending, so
    // code(0) writes 03.
    EXPECT_EQ(line.kind, formats::ListedKey::Kind::Numbers);
    EXPECT_EQ(line.origin, "AX4000");
    EXPECT_EQ(line.code(0), "02040500003A00000003");
    EXPECT_EQ(power.kind, formats::ListedKey::Kind::Pronto);
    EXPECT_EQ(power.origin, "");
}

TEST(KeySummary, RefusalAndWarningAreTheNote)
{
    const KeySummary refused = SummaryOf("Fan,NEC1,1,-1,2", true);
    EXPECT_EQ(refused.status, KeySummary::Status::Refused);
    EXPECT_EQ(refused.note, "the protocol \u201CNEC1\u201D is not Sony12, Sony15 or Sony20");
    // SummaryOf left 99 here: a refusal must clear it too.
    EXPECT_EQ(refused.device, 0);
    EXPECT_EQ(refused.code(0), "");

    // Cut short: by timing, refused with where the cut falls.
    const std::string cut = ToUtf8(testing::SircPronto({20, 100, 26, 73})).substr(0, 134);
    // At five characters a word, 134 characters are 26 * 5 + 4, so 27 words. Four words precede
    // the frame, two start it and each bit takes two: bit 11 has word 27 and lacks word 28.
    const KeySummary cutByTiming = SummaryOf(cut);
    EXPECT_EQ(cutByTiming.status, KeySummary::Status::Refused);
    EXPECT_EQ(cutByTiming.note,
              "the text ends inside bit 11 of the frame (the text has 27 words, "
              "its header promises 46)");
    // As the main window reads it: refused too, since bits would be read
    // from empty words.
    const KeySummary literal = SummaryOf(cut, false, {}, true);
    EXPECT_EQ(literal.status, KeySummary::Status::Refused);
    EXPECT_FALSE(literal.converted());
    EXPECT_NE(literal.note.find("bits 12 to 20 are missing. Paste the whole code"),
              std::string::npos)
        << literal.note;
    EXPECT_EQ(literal.code(0), "");
    // The refusal in the words of the front end that read the list.
    const KeySummary literalListed = SummaryOf(cut, false, lists::testing::kCommandLineWords, true);
    // Same text, other FrontEndWords: the advice follows the words passed in.
    EXPECT_NE(literalListed.note.find("Put the whole code on its line"), std::string::npos)
        << literalListed.note;
}

} // namespace
} // namespace lists
