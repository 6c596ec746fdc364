// What every input format shares: found by its own name, its own files told
// as it, and a byte-order mark before the first line of a file read past,
// whether the format is told or given.
#include "formats/inputs.h"

#include "formats/testing/read_keys.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace formats {
namespace {

using testing::Describe;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The input's own sample, as its row names it.
std::string SampleOf(const Input &input)
{
    if (input.sample.empty()) {
        ADD_FAILURE() << "no sample of " << input.name;
        return {};
    }
    return testing::ReadFile(std::string(FORMATS_TESTDATA "/") + std::string(input.sample));
}

// The first lines a front end judges a file's format by.
std::vector<std::string_view> FirstLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty() && lines.size() < kLinesToTell) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::vector<std::string> ReadBy(const Input &input, std::string_view text)
{
    const std::unique_ptr<FormatReader> reader = input.makeReader();
    return Describe(testing::ReadKeys(*reader, text));
}

TEST(Inputs, AreEachFoundByTheirOwnNameInAnyCase)
{
    for (const Input &input : Inputs()) {
        EXPECT_EQ(InputNamed(input.name), &input) << input.name;
        std::string upper(input.name);
        for (char &c : upper)
            c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        EXPECT_EQ(InputNamed(upper), &input) << upper;
        EXPECT_EQ(InputNamed(std::string(input.name) + " "), nullptr) << input.name;
        EXPECT_EQ(InputNamed(input.name.substr(1)), nullptr) << input.name;
    }
    EXPECT_EQ(InputNamed(""), nullptr);
}

TEST(Inputs, EachTellsItsOwnFilesAndReadsTheirKeys)
{
    for (const Input &input : Inputs()) {
        SCOPED_TRACE(std::string(input.name));
        const std::string sample = SampleOf(input);
        ASSERT_FALSE(sample.empty());
        EXPECT_EQ(TellFormat(FirstLines(sample)), &input);
        const std::vector<std::string> keys = ReadBy(input, sample);
        ASSERT_FALSE(keys.empty());
        for (const std::string &key : keys)
            EXPECT_EQ(key.find("refused"), std::string::npos) << key;
    }
}

// A file's name says its format by an end no other format uses, in any
// case; a name that is that end alone ("lircd.conf", LIRC's own) says it
// too.
TEST(Inputs, AreToldByTheEndsOfFileNames)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"tv.lircd.conf", "lirc"}, {"lircd.conf", "lirc"},  {"TV.IR", "flipper"},
        {"remote.toml", "keymap"}, {"hall.yml", "esphome"}, {"irdb.CSV", "csv"},
        {"notes.txt", ""},         {"a.conf", ""},          {"ir", ""},
    };
    for (const auto &[fileName, input] : cases)
        EXPECT_EQ(InputOfFileName(fileName), input.empty() ? nullptr : InputNamed(input))
            << fileName;
}

// Where two formats bid the same for a file's first lines, the first of
// them in Inputs() reads it.
TEST(Inputs, TheFirstOfTheHighestBidsReadsTheFile)
{
    const std::vector<std::vector<std::string_view>> files {
        {"Power\t0000 0067 0000 000d 0060 0018"},
        {"garbage", "Power\t0000 0067 0000 000d 0060 0018"},
        {"Power 0000 0067 0000 000d", "40000,3,1,96,24"},
        {"40000,3,1,96,24", "garbage"},
        {"40000,3,1,96,24"},
        {"01010000001500000003", "garbage"},
        {"garbage", "01010000001500000003"},
        {"01010000001500000003", "40000,3,1,96,24"},
        {"01010000001500000003", "Power\t0000 0067 0000 000d"},
        {"Power\t0000 0067 0000 000d", "01010000001500000003"},
        {"name: Power", "type: parsed", "0000 0067 0000 000d"},
        {"begin remote", "0000 0067 0000 000d"},
        {"Power\t0000 0067 0000 000d", "sendir,1:1,1,40000,3,1,96,24"},
        {"sendir,1:1,1,40000,3,1,96,24", "Power\t0000 0067 0000 000d"},
        {"garbage", "Power\t0000 0067 0000 000d", "01010000001500000003"},
        {"garbage", "01010000001500000003", "Power\t0000 0067 0000 000d"},
        {"garbage", "40000,3,1,96,24", "Power 0000 0067 0000 000d"},
        {"garbage"},
        {},
    };
    bool tie = false;
    for (const std::vector<std::string_view> &lines : files) {
        const Input *first = nullptr;
        int best = 0, bidders = 0;
        for (const Input &input : Inputs()) {
            const int bid = input.bid(lines);
            if (bid > best) {
                first = &input;
                best = bid;
                bidders = 1;
            } else if (bid == best && bid > 0) {
                ++bidders;
            }
        }
        tie = tie || bidders > 1;
        EXPECT_EQ(TellFormat(lines), first) << (lines.empty() ? "" : lines[0]);
    }
    EXPECT_TRUE(tie); // the rule is tried
}

// A file saved by a Windows editor starts with a byte-order mark: it is
// the same file, told as the same format and read as the same keys,
// whether the format is told from it or given. Only the first line can
// hold one.
TEST(Inputs, ReadAFileThatStartsWithAByteOrderMarkAsTheSameFile)
{
    for (const Input &input : Inputs()) {
        SCOPED_TRACE(std::string(input.name));
        const std::string sample = SampleOf(input);
        const std::string marked = std::string(kBom) + sample;
        EXPECT_EQ(TellFormat(FirstLines(marked)), &input);
        EXPECT_EQ(input.bid(FirstLines(marked)), input.bid(FirstLines(sample)));
        EXPECT_EQ(ReadBy(input, marked), ReadBy(input, sample));
    }
}

} // namespace
} // namespace formats
