#include "formats/sendir.h"

#include "formats/testing/read_keys.h"
#include "formats/testing/sirc_frame.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats::sendir {
namespace {

using conversion::KeyFromFrame;
using conversion::SircKey;
using testing::Frame;

// A new Reader serves each call, so no counts or letter pairs pass from one text to the next;
// within a text the one reader takes the lines in turn.
std::vector<ListedKey> Read(std::string_view text)
{
    Reader reader;
    return testing::ReadKeys(reader, text);
}

// The same frame as sendir counts at 40 kHz (25 µs a count).
std::string Counts(const SircKey &key)
{
    std::string counts;
    // The comma goes before each count but the first, so the result can follow "40000,3,1,"
    // directly and leaves no comma at the end, which the reader refuses. A start burst of 2400 µs
    // becomes 2400 / 25 = 96, and Power's last off time of 25800 µs becomes 1032.
    for (double us : Frame(key))
        counts += (counts.empty() ? "" : ",") + std::to_string(int(us / 25));
    return counts;
}

// Appends b's times to a's. Since a is taken by value, the caller's own vector stays as it was and
// the same frame can be passed as both.
std::vector<double> Times(std::vector<double> a, const std::vector<double> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What one key must read as: its line counted from 1, its carrier in Hz, and its two parts in
// microseconds.
struct Expected
{
    std::size_t line;
    std::string name;
    double hz;
    std::vector<double> once, repeat;
};

void ExpectKeys(const std::vector<ListedKey> &keys, const std::vector<Expected> &expected)
{
    // The sizes must agree before the loop indexes both vectors. A failed ASSERT returns from this
    // helper alone, and the test that called it goes on.
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // For a refused key the text is the reason, so a failure on any field below also shows why
        // the line was not read.
        SCOPED_TRACE("key " + std::to_string(i + 1) + ": " + keys[i].text);
        EXPECT_EQ(keys[i].kind, ListedKey::Kind::Durations);
        EXPECT_EQ(keys[i].line, expected[i].line);
        EXPECT_EQ(keys[i].name, expected[i].name);
        EXPECT_EQ(keys[i].signal.carrierHz, expected[i].hz);
        EXPECT_EQ(keys[i].signal.once, expected[i].once);
        EXPECT_EQ(keys[i].signal.repeat, expected[i].repeat);
    }
}

// One key of each bit count, 12, 15 and 20. Power's frame is also spelled out by hand in the
// compressed lines below, so changing its fields means rewriting those.
const SircKey kPower = KeyFromFrame(12, 1, 0, 21);
const SircKey kInput = KeyFromFrame(15, 164, 0, 58);
const SircKey kMenu = KeyFromFrame(20, 26, 226, 21);

TEST(SendirReader, ReadsKeysOfAllThreeCountsInEveryShape)
{
    // As iTach libraries and users keep them: CR LF, comments, the short
    // form, spaces and capitals in the prefix, names before a tab.
    const std::vector<std::string> lines {
        "# A Sony TV",
        "Power\tsendir,1:1,1,40000,3,1," + Counts(kPower),
        "",
        "Input\t40000,3,1," + Counts(kInput),
        "  Menu  \tSENDIR, 4:3, 17, 40000, 1, 1, " + Counts(kMenu),
        "sendir,1:1,1,40000,3,1," + Counts(kPower),
    };
    std::string file;
    for (const std::string &line : lines)
        file += line + "\r\n";
    ExpectKeys(Read(file),
               {
                   {2, "Power", 40000, {}, Frame(kPower)},
                   {4, "Input", 40000, {}, Frame(kInput)},
                   {5, "Menu", 40000, {}, Frame(kMenu)},
                   {6, "", 40000, {}, Frame(kPower)},
               });
}

TEST(SendirReader, ExpandsTheCompressedForm)
{
    // Power's frame: the pairs A (96,24), B (48,24) and C (24,24) first
    // appear as numbers, then stand as letters, with commas or without; D
    // (24,1032) is the fourth new pair. A learned string holds two frames.
    const std::vector<std::string> lines {
        "40000,3,1,96,24,48,24,24,24,B,C,B,C,C,B,C,C,C,24,1032",
        "40000,3,1,96,24,48,24,24,24BCBCCBCCC24,1032",
        "40000,1,1,96,24,48,24,24,24BCBCCBCCC24,1032ABCBCBCCBCCCD",
    };
    const std::vector<double> frame = Frame(kPower);
    for (const std::string &line : lines) {
        const std::vector<ListedKey> keys = Read(line);
        ASSERT_EQ(keys.size(), 1u) << line;
        EXPECT_EQ(keys[0].kind, ListedKey::Kind::Durations) << line << ": " << keys[0].text;
        // The line that ends in D spells the frame twice, the second time wholly in letters: A for
        // the start, eleven letters B or C for the first eleven bits, and D for the last bit with
        // its long off time. The other two lines hold one frame.
        EXPECT_EQ(keys[0].signal.repeat, line.ends_with('D') ? Times(frame, frame) : frame) << line;
    }
}

// The offset counts from 1, so 3 leaves counts 1 and 2 in the part sent once: 4 and 400 at 25 µs
// are 100 and 10000 µs. The frame after them is the repeated part.
TEST(SendirReader, SplitsAtTheOffsetAndTimesCountsByTheirCarrier)
{
    // Offset 3: the first pair is sent once, the rest repeated.
    ExpectKeys(Read("Junk first\tsendir,1:1,1,40000,2,3,4,400," + Counts(kPower)),
               {{1, "Junk first", 40000, {100, 10000}, Frame(kPower)}});
    // A learned carrier: a count is 10^6 / 40064 µs.
    const auto keys = Read("40064,1,1,96,24,48,1000");
    ASSERT_EQ(keys.size(), 1u);
    // 96e6 is exactly 96 x 10^6, so the division is the only step that rounds. A reader that first
    // rounded the period, 10^6 / 40064, and then multiplied could differ in the last bit and fail
    // the exact comparison. The first time is about 2396.17 µs.
    const std::vector<double> expected {96e6 / 40064, 24e6 / 40064, 48e6 / 40064, 1000e6 / 40064};
    EXPECT_EQ(keys[0].signal.repeat, expected);
    EXPECT_EQ(keys[0].signal.carrierHz, 40064);
}

TEST(SendirReader, RefusesALineWithItsReasonAndReadsTheRest)
{
    struct Case
    {
        std::string line;
        std::string reason;
    };
    // The cases follow the fields of a line from left to right, then turn to the counts and the
    // letters. The reason quotes what was found: a character of two bytes such as ä is quoted
    // whole, and the long Pronto text is cut after 24 characters with an ellipsis. Offset 2 would
    // begin the repeat at the first pair's off time.
    const std::vector<Case> cases {
        {"sendir", "the command ends after sendir"},
        {"sendir,1:1", "the command ends before its ID"},
        {"sendir,1,1,40000,3,1,96,24", "module:port \u201C1\u201D is not two numbers with a colon"},
        {"sendir,1:1,x,40000,3,1,96,24", "ID \u201Cx\u201D is not a whole number"},
        {"sendir,1:1,1,,3,1,96,24", "the command has no frequency"},
        {"40k,3,1,96,24", "frequency \u201C40k\u201D is not a number of Hz"},
        {"1000,3,1,96,24", "frequency 1000 Hz is outside 15000 to 500000 Hz"},
        {"600000,3,1,96,24", "frequency 600000 Hz is outside 15000 to 500000 Hz"},
        {"40000", "the command ends before its repeat"},
        {"40000,0,1,96,24", "repeat 0 is outside 1 to 50"},
        {"40000,51,1,96,24", "repeat 51 is outside 1 to 50"},
        {"40000,3", "the command ends before its offset"},
        {"40000,3,2,96,24", "offset 2 is not odd: a repeat starts again at an on time"},
        {"40000,3,5,96,24", "offset 5 is past the last of the 2 counts"},
        {"40000,3,1", "the command holds no on/off counts"},
        {"40000,3,1,96,24,48", "the counts end on an on time, with no off time after it"},
        {"40000,3,1,96,24,,48,24", "a count is missing between two commas"},
        {"40000,3,1,96,24,48,24,", "the counts end in a comma"},
        {"40000,3,1,96,24,48 24", "a comma is missing after count \u201C48\u201D"},
        {"40000,3,1,96,24,99999999999,24", "count \u201C99999999999\u201D is too large"},
        {"40000,3,1,A", "letter A names no pair: no pair comes before it"},
        {"40000,3,1,96,24,B", "letter B names no pair: only 1 pair comes before it"},
        {"40000,3,1,96,A", "letter A stands where an off count belongs"},
        {"40000,3,1,96,24,P", "\u201CP\u201D is neither a count nor a letter A to O"},
        {"40000,3,1,96,24,b", "\u201Cb\u201D is neither a count nor a letter A to O"},
        {"40000,3,1,96,24,\u00E4", "\u201C\u00E4\u201D is neither a count nor a letter A to O"},
        {"40000,3,1,96, ,24", "a count is missing between two commas"},
        {"Power\t", "no sendir command after the name"},
        {"0000 0067 0000 000D 0060 0018",
         "frequency \u201C0000 0067 0000 000D 0060\u2026\u201D is not a number of Hz"},
    };
    for (const Case &c : cases) {
        // The good line comes second because Reader keeps counts_ and pairs_ as members: anything
        // left over from the refused line would show up in the second key's times.
        const std::vector<ListedKey> keys = Read(c.line + "\nGood\t40000,3,1," + Counts(kPower));
        ASSERT_EQ(keys.size(), 2u) << c.line;
        EXPECT_EQ(keys[0].kind, ListedKey::Kind::Refused) << c.line;
        EXPECT_EQ(keys[0].line, 1u);
        EXPECT_EQ(keys[0].text, c.reason) << c.line;
        EXPECT_EQ(keys[1].kind, ListedKey::Kind::Durations) << c.line;
        EXPECT_EQ(keys[1].signal.repeat, Frame(kPower)) << c.line;
    }
}

// The other side of each limit the refusals above name: the value at the
// limit is read.
TEST(SendirReader, TakesEachValueAtItsLimit)
{
    std::string fifteenPairs;
    std::vector<double> fifteenTimes;
    // The pairs are (1,1), (1,2) up to (1,15), no two alike, so each takes a letter of its own and
    // the fifteenth takes O. Each piece starts with a comma so that the string can follow the
    // offset directly.
    for (int pair = 1; pair <= 15; ++pair) {
        fifteenPairs += ",1," + std::to_string(pair);
        fifteenTimes.insert(fifteenTimes.end(), {1e6 / 40000, pair * 1e6 / 40000});
    }
    // Each line sits on a limit: both ends of the frequency and of the repeat, an offset at the
    // last pair, a count of nine digits, and a count of 0, which is read as a time of 0 rather
    // than refused.
    const struct
    {
        std::string line;
        double hz;
        std::vector<double> once, repeat; // in counts of 1 / hz
    } cases[] = {
        {"15000,3,1,96,24", 15000, {}, {96, 24}},
        {"500000,3,1,96,24", 500000, {}, {96, 24}},
        {"40000,1,1,96,24", 40000, {}, {96, 24}},
        {"40000,50,1,96,24", 40000, {}, {96, 24}},
        {"40000,3,3,96,24,48,24", 40000, {96, 24}, {48, 24}},
        {"40000,3,1,96,999999999", 40000, {}, {96, 999999999}},
        {"40000,3,1,0,24", 40000, {}, {0, 24}},
    };
    for (const auto &c : cases) {
        const std::vector<ListedKey> keys = Read(c.line);
        ASSERT_EQ(keys.size(), 1u) << c.line;
        EXPECT_EQ(keys[0].kind, ListedKey::Kind::Durations) << c.line << ": " << keys[0].text;
        EXPECT_EQ(keys[0].signal.carrierHz, c.hz) << c.line;
        std::vector<double> once, repeat;
        // Multiplies before it divides, as the other expected times do, so that the results match
        // to the last bit.
        for (double count : c.once)
            once.push_back(count * 1e6 / c.hz);
        for (double count : c.repeat)
            repeat.push_back(count * 1e6 / c.hz);
        EXPECT_EQ(keys[0].signal.once, once) << c.line;
        EXPECT_EQ(keys[0].signal.repeat, repeat) << c.line;
    }
    // O names the fifteenth pair, the last a letter can name.
    const std::vector<ListedKey> lettered = Read("40000,1,1" + fifteenPairs + ",O");
    ASSERT_EQ(lettered.size(), 1u);
    EXPECT_EQ(lettered[0].kind, ListedKey::Kind::Durations) << lettered[0].text;
    std::vector<double> expected = fifteenTimes;
    // The letter adds its pair a second time: 25 µs on and 15 x 25 = 375 µs off, making sixteen
    // pairs in the key though only fifteen differ.
    expected.insert(expected.end(), {1e6 / 40000, 15e6 / 40000});
    EXPECT_EQ(lettered[0].signal.repeat, expected);
    // One more than the 999999999 read above is refused.
    EXPECT_EQ(Read("40000,3,1,96,1000000000")[0].text, "count \u201C1000000000\u201D is too large");
}

TEST(SendirReader, HoldsNoMoreCountsThanAnyKeyNeedsHoweverLongTheLine)
{
    std::string counts;
    // 2048 pairs make exactly 4096 counts, the most a key may hold.
    for (int i = 0; i < 2048; ++i)
        counts += ",96,24";
    // Each pair is six characters long, so the Letters line drops one pair and has 4094 counts.
    // The first A brings it to 4096 and the second goes past, which shows that the limit holds for
    // the counts after letters are expanded. OneOver has 4097, an odd number, and must be refused
    // for its length, not for ending on an on time.
    const auto keys = Read("Long\t40000,1,1" + counts + "\nLonger\t40000,1,1" + counts
                           + ",96,24\nLetters\t40000,1,1" + counts.substr(0, counts.size() - 6)
                           + "AA" + "\nOneOver\t40000,1,1" + counts + ",96");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].kind, ListedKey::Kind::Durations);
    EXPECT_EQ(keys[0].signal.repeat.size(), 4096u);
    const std::string tooMany = "the command holds more than 4096 counts, which no SIRC key needs";
    EXPECT_EQ(keys[1].text, tooMany);
    EXPECT_EQ(keys[2].text, tooMany);
    EXPECT_EQ(keys[3].text, tooMany);
}

TEST(SendirBid, IsSureOfThePrefixAndLessOfTheShortForm)
{
    struct Case
    {
        std::vector<std::string_view> lines;
        int bid;
    };
    // Comments and blank lines do not lower the bid, but a line such as "Sony TV" does: with it
    // the prefix falls from 100 to 50 and the short form from 80 to 30. Prefixed and short lines
    // mixed bid 80, as if all were short. The word "sendir" without its comma earns nothing.
    const std::vector<Case> cases {
        {{"sendir,1:1,1,40000,3,1,96,24", "sendir,1:1,1,40000,3,1,96,24"}, 100},
        {{"# TV", "Power\tsendir,1:1,1,40000,3,1,96,24\r", ""}, 100},
        {{"Power\t40000,3,1,96,24", "Mute\t40000,3,1,96,24"}, 80},
        {{"Power\tsendir,1:1,1,40000,3,1,96,24", "Mute\t40000,3,1,96,24"}, 80},
        {{"Sony TV", "sendir,1:1,1,40000,3,1,96,24"}, 50},
        {{"Sony TV", "40000,3,1,96,24"}, 30},
        {{"0000 0067 0000 000D 0060 0018"}, 0},
        {{"functionname,protocol,device,subdevice,function", "Power,Sony12,1,-1,21"}, 0},
        {{"Filetype: IR signals file"}, 0},
        {{"1,2,3,4"}, 0}, // a frequency no unit sends
        // The short form is told by its frequency, at each end of what is read.
        {{"Power\t15000,3,1,96,24"}, 80},
        {{"Power\t500000,3,1,96,24"}, 80},
        {{"Power\t14999,3,1,96,24"}, 0},
        {{"Power\t500001,3,1,96,24"}, 0},
        {{"sendir"}, 0},
        {{}, 0},
    };
    // The message names a case by its last line, and the check for an empty list is needed because
    // back() on an empty vector is undefined.
    for (const Case &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines.back());
}

TEST(SendirWriter, WritesOneLineAKeyThreeFramesAt40kHz)
{
    const std::vector<NamedKey> keys {
        {"Power", kPower},
        {"Input", kInput},
        {"Menu", kMenu},
        {"", KeyFromFrame(12, 31, 0, 127)},
        // Twenty 1s: the 45 ms would leave 6.6 ms, 264 counts, after them,
        // which receivers do not take as the frame's end; 10 ms is 400.
        {"Top", KeyFromFrame(20, 31, 255, 127)},
    };
    const WriteResult result = Write(keys);
    EXPECT_EQ(result.text, testing::ReadFile(FORMATS_TESTDATA "/sendir.txt"));
    EXPECT_TRUE(result.changes.empty());
}

TEST(SendirWriter, KeepsEachNameOnItsLineAndSaysWhatItChanged)
{
    // The characters after \x7F and \x1F are no hex digits on purpose, since a hex escape takes in
    // as many digits as follow it. Wide is built directly from its fields, and its device 32 needs
    // six bits where a 12-bit frame has five.
    const std::vector<NamedKey> keys {
        {"Lautst\u00E4rke +", kPower}, // any character but a control one stands
        {"#1 Favourite", kPower}, // written after a space, not as a comment
        {"Tab\there", kPower},         {" Mute ", kPower},
        {"Line\r\nbreak", kPower},     {"\t", kPower},
        {"Del\x7F~", kPower},          {"Unit\x1F!", kPower},
        {"Wide", {12, 32, 0, 21}},
    };
    const WriteResult result = Write(keys);
    std::vector<std::string> names;
    // Nine keys go in and eight names come back, as Wide is left out. The space written before "#1
    // Favourite" is gone again, because the reader drops blanks at a name's ends. CR and LF each
    // become a space of their own, and the name that is only a tab ends up empty.
    for (const ListedKey &key : Read(result.text)) {
        EXPECT_EQ(key.kind, ListedKey::Kind::Durations) << key.text;
        names.push_back(key.name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string> {"Lautst\u00E4rke +", "#1 Favourite", "Tab here", "Mute",
                                         "Line  break", "", "Del ~", "Unit !"}));
    const std::string why
        = ": a name in a list of sendir lines is one line with no tabs or blanks at its ends, "
          "and a space goes before a '#' that starts it, so that it is not a comment.";
    // The changes come in the order of the keys, and a name written as it stands has none. The old
    // name is quoted with a visible sign for each control character, → for a tab and ↵ for CR and
    // for LF, so that the message itself stays on one line.
    EXPECT_EQ(
        result.changes,
        (std::vector<std::string> {
            "The name \u201C#1 Favourite\u201D is written \u201C #1 Favourite\u201D" + why,
            "The name \u201CTab\u2192here\u201D is written \u201CTab here\u201D" + why,
            "The name \u201C Mute \u201D is written \u201CMute\u201D" + why,
            "The name \u201CLine\u21B5\u21B5break\u201D is written \u201CLine  break\u201D" + why,
            "The name \u201C\u2192\u201D is written \u201C\u201D" + why,
            "The name \u201CDel\u2421~\u201D is written \u201CDel ~\u201D" + why,
            "The name \u201CUnit\u241F!\u201D is written \u201CUnit !\u201D" + why,
            "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of 12 "
            "bits.",
        }));
}

TEST(SendirWriter, WhatItWritesReadsBackAsEachKeysFrame)
{
    const std::vector<NamedKey> keys = testing::FieldEdgeKeys();

    const WriteResult result = Write(keys);
    EXPECT_TRUE(result.changes.empty());
    const std::vector<ListedKey> read = Read(result.text);
    // Stops here if a key was lost, since the loop pairs the keys written and read by their index.
    ASSERT_EQ(read.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].name + ": " + read[i].text);
        EXPECT_EQ(read[i].kind, ListedKey::Kind::Durations);
        EXPECT_EQ(read[i].name, keys[i].name);
        EXPECT_EQ(read[i].signal.carrierHz, 40000);
        // The writer puts the offset at 1, so the whole frame belongs to the repeated part.
        EXPECT_TRUE(read[i].signal.once.empty());
        EXPECT_EQ(read[i].signal.repeat, Frame(keys[i].key));
    }
}

} // namespace
} // namespace formats::sendir
