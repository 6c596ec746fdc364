/*
 * Checks the notations at two levels. The first test calls Notations directly and compares every
 * line of each key with a literal, so a failure names the key and the caption. The second goes
 * through WriteKeys with the output looked up by name, and compares the whole text with a stored
 * table and the whole list of changes with the expected messages. A new entry in Line therefore
 * needs a value in each case of the first test and a column in the stored table of the second.
 */
#include "formats/notations.h"

#include "formats/outputs.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats::notations {
namespace {

using conversion::SircKey;

// Keys at the edges of their fields, each notation worked out by hand from
// the frame: function, device, subdevice sent least significant bit first.
TEST(Notations, OfEdgeKeysAreWhatTheirFramesSend)
{
    // The first case, traced: function 21 is 0010101, sent lowest bit first as 1010100, and device
    // 1 follows as 10000. Together they are 1010 1001 0000, hence 0xA90. The strings stand in the
    // order of Line, and the empty ones are the notations that the key's bit count does not have.
    const struct
    {
        SircKey key;
        Lines lines;
    } cases[] = {
        {{12, 1, 0, 21},
         {"Sony12 1/21", "Sony 12, device 1, function 21", "", "", "SIRC", "01 00 00 00",
          "15 00 00 00", "0xA90, 12 bits", "0xA90", "sony12:0x10015", "01010000001500000003",
          "01010000001500000083", "01010000001500000081"}},
        // Every field zero, and the function's lowest bit alone: the first
        // bit sent is the value's top bit.
        {{12, 0, 0, 0},
         {"Sony12 0/0", "Sony 12, device 0, function 0", "", "", "SIRC", "00 00 00 00",
          "00 00 00 00", "0x0, 12 bits", "0x0", "sony12:0x0", "01000000000000000003",
          "01000000000000000083", "01000000000000000081"}},
        {{12, 0, 0, 1},
         {"Sony12 0/1", "Sony 12, device 0, function 1", "", "", "SIRC", "00 00 00 00",
          "01 00 00 00", "0x800, 12 bits", "0x800", "sony12:0x1", "01000000000100000003",
          "01000000000100000083", "01000000000100000081"}},
        // Device 164 is 4.5 in the window: the upper three bits after the dot.
        {{15, 4, 5, 58},
         {"Sony15 164/58", "Sony 15, device 4.5, function 58", "164", "", "SIRC15", "A4 00 00 00",
          "3A 00 00 00", "0x2E25, 15 bits", "0x2E25", "sony15:0xA4003A", "02040500003A00000003",
          "02040500003A00000083", "02040500003A00000081"}},
        {{15, 31, 7, 127},
         {"Sony15 255/127", "Sony 15, device 31.7, function 127", "255", "", "SIRC15",
          "FF 00 00 00", "7F 00 00 00", "0x7FFF, 15 bits", "0x7FFF", "sony15:0xFF007F",
          "021F0700007F00000003", "021F0700007F00000083", "021F0700007F00000081"}},
        {{20, 26, 73, 100},
         {"Sony20 26/73/100", "Sony 20, device 26.73, function 100", "", "0x93A", "SIRC20",
          "3A 09 00 00", "64 00 00 00", "0x26B92, 20 bits", "0x26B92", "sony20:0x1A4964",
          "031A4900006400000003", "031A4900006400000083", "031A4900006400000081"}},
        // The subdevice's top bit is the last sent: the value's lowest, the
        // address's highest.
        {{20, 0, 128, 0},
         {"Sony20 0/128/0", "Sony 20, device 0.128, function 0", "", "0x1000", "SIRC20",
          "00 10 00 00", "00 00 00 00", "0x1, 20 bits", "0x1", "sony20:0x8000",
          "03008000000000000003", "03008000000000000083", "03008000000000000081"}},
        {{20, 1, 0, 0},
         {"Sony20 1/0/0", "Sony 20, device 1.0, function 0", "", "0x1", "SIRC20", "01 00 00 00",
          "00 00 00 00", "0x1000, 20 bits", "0x1000", "sony20:0x10000", "03010000000000000003",
          "03010000000000000083", "03010000000000000081"}},
        {{20, 31, 255, 127},
         {"Sony20 31/255/127", "Sony 20, device 31.255, function 127", "", "0x1FFF", "SIRC20",
          "FF 1F 00 00", "7F 00 00 00", "0xFFFFF, 20 bits", "0xFFFFF", "sony20:0x1FFF7F",
          "031FFF00007F00000003", "031FFF00007F00000083", "031FFF00007F00000081"}},
    };
    for (const auto &c : cases) {
        const Lines lines = Notations(c.key);
        // Goes by kLines, so a line left out of a case is compared as an empty string and fails if
        // Notations fills it.
        for (int line = 0; line < kLines; ++line)
            EXPECT_EQ(lines[line], c.lines[line])
                << conversion::KeyName(c.key) << ": " << kCaptions[line];
    }
}

TEST(Notations, AsATableWriteTheGoldenFileAndLeaveOutWhatNoFrameSends)
{
    // Two keys that pass unchanged, one whose name holds a tab, and one whose device, 32, is just
    // past the 31 that five bits can hold.
    const std::vector<NamedKey> keys {
        {"Power", {12, 1, 0, 21}},
        {"Input", {15, 4, 5, 58}},
        {"Menu\ttop", {20, 26, 73, 100}},
        {"Wide", {12, 32, 0, 21}},
    };
    const WriteResult written = WriteKeys(*OutputNamed("notations"), keys, {});
    EXPECT_EQ(written.text, testing::ReadFile(FORMATS_TESTDATA "/notations.tsv"));
    // The list is compared whole, so it also proves that Power and Input are written without a
    // message, and that the messages follow the order of the keys.
    EXPECT_EQ(
        written.changes,
        (std::vector<std::string> {
            "The name \u201CMenu\u2192top\u201D is written \u201CMenu top\u201D: a name here is "
            "one line, with no blanks around it.",
            "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of 12 "
            "bits."}));
}

} // namespace
} // namespace formats::notations
