#include "formats/flipper.h"

#include "formats/testing/read_keys.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace formats::flipper {
namespace {

using conversion::KeyFromFrame;
using conversion::SircKey;

// Runs one whole text through the reader and returns the keys in the order they were reported.
std::vector<ListedKey> Read(std::string_view text)
{
    // A new reader for each text, because a Reader carries its open block, the values seen and any
    // fault from line to line; one used twice could let the end of one text colour the next.
    Reader reader;
    return testing::ReadKeys(reader, text);
}

// A key as one line: "line name: what it is".
std::string Describe(const ListedKey &key)
{
    // The name goes between the line number and the colon even when it is empty, so a refusal
    // outside a block reads "1 : refused: ...", with a blank before the colon.
    std::ostringstream out;
    out << key.line << ' ' << key.name << ": ";
    switch (key.kind) {
    case ListedKey::Kind::Numbers:
        // The numbers are the key's own fields, not the address of the file: a SIRC15 address of
        // 0xA4 shows as device 4, second 5.
        out << key.key.bits << "-bit device " << key.key.device << " second " << key.key.second
            << " function " << key.key.function;
        break;
    case ListedKey::Kind::Durations:
        out << "raw " << key.signal.carrierHz << " Hz:";
        // The stream prints a double with six significant digits, so 25350 comes out whole, but a
        // duration of a million or more would appear rounded, in exponent form.
        for (double us : key.signal.once)
            out << ' ' << us;
        // Just the presence of a repeat part is shown, not its timings. An expected raw line
        // without this mark therefore also asserts that the repeat part is empty.
        if (!key.signal.repeat.empty())
            out << " | repeat";
        break;
    case ListedKey::Kind::Pronto:
        out << "pronto " << key.text;
        break;
    case ListedKey::Kind::Refused:
        out << "refused: " << key.text;
        break;
    }
    return out.str();
}

// Describing the whole list at once lets one comparison catch a missing, extra or misplaced key as
// well as a wrong one.
std::vector<std::string> Describe(const std::vector<ListedKey> &keys)
{
    std::vector<std::string> lines;
    for (const ListedKey &key : keys)
        lines.push_back(Describe(key));
    return lines;
}

TEST(FlipperReader, ReadsTheKeysOfAMixedFile)
{
    // As a Flipper would keep a Sony TV's keys, with the shapes that real
    // files have: CR LF, lower-case hex from old firmware, keys the reader
    // does not know, a comment that looks like a block, a name that repeats
    // (a library file holds one "Power" a device), another protocol.
    const std::string file = "Filetype: IR library file\r\n"
                             "Version: 1\r\n"
                             "# \r\n"
                             "name: Power\r\n"
                             "type: parsed\r\n"
                             "protocol: SIRC\r\n"
                             "address: 01 00 00 00\r\n"
                             "command: 15 00 00 00\r\n"
                             "# \r\n"
                             "name: Input\r\n"
                             "type: parsed\r\n"
                             "protocol: SIRC15\r\n"
                             "address: a4 00 00 00\r\n"
                             "command: 3a 00 00 00\r\n"
                             "#name: Hidden\r\n"
                             "name: Menu\r\n"
                             "type: parsed\r\n"
                             "protocol: SIRC20\r\n"
                             "address: 5A 1C 00 00\r\n"
                             "command: 15 00 00 00\r\n"
                             "name: Power\r\n"
                             "type: parsed\r\n"
                             "protocol: NECext\r\n"
                             "address: 01 E2 00 00\r\n"
                             "command: 15 00 00 00\r\n"
                             "name: Vol up 2\r\n"
                             "note: learned from the remote\r\n"
                             "type: raw\r\n"
                             "frequency: 38000\r\n"
                             "duty_cycle: 0.330000\r\n"
                             "data: 2400 600 1200 600 600 25350\r\n"
                             "name: Top\r\n"
                             "type: parsed\r\n"
                             "protocol: SIRC20\r\n"
                             "address: ff 1f 00 00\r\n"
                             "command: 7f 00 00 00";
    // Commands are read as hex, so 15 gives function 21 and 3a gives 58. The last key has every
    // bit of its fields set: 0x1FFF is 8191 = 31 + 32 x 255, with function 0x7F = 127. "Hidden"
    // must not appear, and its line must not end the block of "Input".
    const std::vector<std::string> expected {
        "4 Power: 12-bit device 1 second 0 function 21",
        "10 Input: 15-bit device 4 second 5 function 58", // 0xA4 = 164: 4 + 32 x 5
        "16 Menu: 20-bit device 26 second 226 function 21", // 0x1C5A = 26 + 32 x 226
        "21 Power: refused: NECext, not a Sony SIRC key",
        "26 Vol up 2: raw 38000 Hz: 2400 600 1200 600 600 25350",
        "32 Top: 20-bit device 31 second 255 function 127",
    };
    EXPECT_EQ(Describe(Read(file)), expected);
}

// Puts each bad block between a fixed header and a good key. The bad one must give exactly one
// refusal, and the good one must come through whatever was wrong before it.
TEST(FlipperReader, RefusesABlockWithItsReasonAndReadsTheRest)
{
    struct Case
    {
        std::string block; // the lines after "name: Bad"
        std::string reason;
    };
    // The range cases for addresses are the first value past each width: 0x20 after 5 bits, 0x0100
    // after 8, 0x2000 after 13, and for a command 0x80 after 7. "15 00 00 01" has its stray bit in
    // the last byte, the most significant, and so is reported as 0x01000015; looking at the first
    // byte alone would let it pass as 0x15.
    const std::vector<Case> cases {
        // Too wide for the protocol: refused as the Flipper refuses it.
        {"type: parsed\nprotocol: SIRC\naddress: 20 00 00 00\ncommand: 15 00 00 00",
         "address is out of range: SIRC takes 0x00 to 0x1F, not 0x20"},
        {"type: parsed\nprotocol: SIRC15\naddress: 00 01 00 00\ncommand: 15 00 00 00",
         "address is out of range: SIRC15 takes 0x00 to 0xFF, not 0x0100"},
        {"type: parsed\nprotocol: SIRC20\naddress: 00 20 00 00\ncommand: 15 00 00 00",
         "address is out of range: SIRC20 takes 0x00 to 0x1FFF, not 0x2000"},
        {"type: parsed\nprotocol: SIRC\naddress: 01 00 00 00\ncommand: 80 00 00 00",
         "command is out of range: SIRC takes 0x00 to 0x7F, not 0x80"},
        {"type: parsed\nprotocol: SIRC20\naddress: 01 00 00 00\ncommand: 15 00 00 01",
         "command is out of range: SIRC20 takes 0x00 to 0x7F, not 0x01000015"},
        // Other protocols, named; a Sony name the Flipper does not use.
        {"type: parsed\nprotocol: NEC\naddress: 01 00 00 00\ncommand: 15 00 00 00",
         "NEC, not a Sony SIRC key"},
        {"type: parsed\nprotocol: Samsung32\naddress: 07 00 00 00\ncommand: 02 00 00 00",
         "Samsung32, not a Sony SIRC key"},
        {"type: parsed\nprotocol: RC5\naddress: 00 00 00 00\ncommand: 0C 00 00 00",
         "RC5, not a Sony SIRC key"},
        {"type: parsed\nprotocol: sirc\naddress: 01 00 00 00\ncommand: 15 00 00 00",
         "sirc is not a protocol the Flipper knows: its Sony keys are SIRC, SIRC15 and SIRC20, "
         "written as here"},
        // Values that are not four hex bytes.
        {"type: parsed\nprotocol: SIRC\naddress: 01 00 00\ncommand: 15 00 00 00",
         "address \u201C01 00 00\u201D is not four hex bytes"},
        {"type: parsed\nprotocol: SIRC\naddress: 1 0 0 0\ncommand: 15 00 00 00",
         "address \u201C1 0 0 0\u201D is not four hex bytes"},
        {"type: parsed\nprotocol: SIRC\naddress: 01 00 00 00 00\ncommand: 15 00 00 00",
         "address \u201C01 00 00 00 00\u201D is not four hex bytes"},
        {"type: parsed\nprotocol: SIRC\naddress: 01 00 00 00\ncommand: 0x15 00 00 00",
         "command \u201C0x15 00 00 00\u201D is not four hex bytes"},
        // Missing lines.
        {"protocol: SIRC\naddress: 01 00 00 00\ncommand: 15 00 00 00", "the key has no type"},
        {"type: learned", "type \u201Clearned\u201D is neither parsed nor raw"},
        {"type: parsed\naddress: 01 00 00 00\ncommand: 15 00 00 00", "the key has no protocol"},
        {"type: parsed\nprotocol: SIRC\ncommand: 15 00 00 00", "the key has no address"},
        {"type: parsed\nprotocol: SIRC\naddress: 01 00 00 00", "the key has no command"},
        {"type: raw\nfrequency: 38000", "the raw key has no data"},
        {"type: raw\nfrequency: 38000\ndata: ", "the raw key's data is empty"},
        // Raw values that are not numbers.
        {"type: raw\nfrequency: 38 kHz\ndata: 2400 600",
         "frequency \u201C38 kHz\u201D is not a number of Hz"},
        {"type: raw\nfrequency: 38000\ndata: 2400 -600",
         "data holds \u201C-600\u201D, not a number of microseconds"},
        // A '#' starts a comment only in column 0: after a value or after a
        // blank it is part of the line.
        {"type: raw\nfrequency: 38000\ndata: 2400 600 # lead-in",
         "data holds \u201C#\u201D, not a number of microseconds"},
        {"type: parsed\n # Sony\nprotocol: SIRC\naddress: 01 00 00 00\ncommand: 15 00 00 00",
         "line 5: \u201C # Sony\u201D is not a \u201Ckey: value\u201D line"},
        {"type: parsed\nprotocol SIRC\naddress: 01 00 00 00\ncommand: 15 00 00 00",
         "line 5: \u201Cprotocol SIRC\u201D is not a \u201Ckey: value\u201D line"},
    };
    for (const Case &c : cases) {
        const std::string file = "Filetype: IR signals file\nVersion: 1\nname: Bad\n" + c.block
            + "\nname: Good\ntype: parsed\nprotocol: SIRC\naddress: 01 00 00 00\n"
              "command: 15 00 00 00\n";
        const std::vector<std::string> expected {"3 Bad: refused: " + c.reason,
                                                 "4 Good: 12-bit device 1 second 0 function 21"};
        std::vector<std::string> got = Describe(Read(file));
        if (got.size() == 2) // the good key's line depends on the block's length
            got[1].replace(0, got[1].find(' '), "4");
        EXPECT_EQ(got, expected) << c.block;
    }
}

// Tests both sides of the limit: 1024 timings are taken whole, and one more refuses the key
// instead of cutting its data short.
TEST(FlipperReader, TakesAtMostTheTimingsAFlipperHolds)
{
    std::string data;
    // Each timing brings its own leading blank, so the string can follow "data:" directly and a
    // further " 600" can be added at its end.
    for (std::size_t i = 0; i < kMaxTimings; ++i)
        data += " 600";
    const auto keys = Read("name: Long\ntype: raw\nfrequency: 38000\ndata:" + data);
    // Stops the test here if the count is wrong, since the next lines index keys[0].
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].kind, ListedKey::Kind::Durations);
    EXPECT_EQ(keys[0].signal.once.size(), kMaxTimings);

    // The 1025th timing. The reason names the limit as a literal 1024, so a change of kMaxTimings
    // has to be made in this text as well.
    EXPECT_EQ(Describe(Read("name: Longer\ntype: raw\nfrequency: 38000\ndata:" + data + " 600")),
              std::vector<std::string> {
                  "1 Longer: refused: data holds more than 1024 timings, more than the Flipper "
                  "holds"});
}

// A byte-order mark before the first line, whatever that line is, is read
// past; the same bytes later are part of the line.
TEST(FlipperReader, ReadsPastAByteOrderMarkBeforeTheFirstLineOnly)
{
    // Has no name line of its own: the cases put one in front, with or without the mark.
    const std::string block = "type: parsed\nprotocol: SIRC\naddress: 01 00 00 00\n"
                              "command: 15 00 00 00\n";
    const struct
    {
        std::string file;
        std::vector<std::string> keys;
    } cases[] = {
        {"\xEF\xBB\xBFname: Power\n" + block, {"1 Power: 12-bit device 1 second 0 function 21"}},
        {"\xEF\xBB\xBF# Sony\nname: Power\n" + block,
         {"2 Power: 12-bit device 1 second 0 function 21"}},
        {"\xEF\xBB\xBF"
         "Filetype: Flipper SubGhz Key File\n",
         {"1 : refused: \u201CFlipper SubGhz Key File\u201D is a Flipper file of another kind, "
          "not of IR signals"}},
        {"# Sony\n\xEF\xBB\xBFname: Power\n" + block, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Describe(Read(c.file)), c.keys) << c.file;
}

// Both refusals have an empty name, as no block is open yet. The second line has 29 characters and
// is quoted by its first 24 with an ellipsis, while the 23 characters of the Filetype value are
// quoted whole.
TEST(FlipperReader, RefusesLinesOutsideBlocksOneByOne)
{
    // What a Flipper reader forced onto another kind of file says: each line
    // once, and the keys after them read as ever.
    const std::string file = "Filetype: Flipper SubGhz Key File\n"
                             "0000 0067 0000 000D 0060 0018\n"
                             "name: Power\ntype: parsed\nprotocol: SIRC\n"
                             "address: 01 00 00 00\ncommand: 15 00 00 00\n";
    const std::vector<std::string> expected {
        "1 : refused: \u201CFlipper SubGhz Key File\u201D is a Flipper file of another kind, not "
        "of IR signals",
        "2 : refused: \u201C0000 0067 0000 000D 0060\u2026\u201D is not a \u201Ckey: "
        "value\u201D line",
        "3 Power: 12-bit device 1 second 0 function 21",
    };
    EXPECT_EQ(Describe(Read(file)), expected);
}

// Covers the three scores: 100 for the header, 60 for a name followed by a type of parsed or raw,
// and 0 for the rest.
TEST(FlipperBid, IsSureOfItsHeaderAndLessSureOfBlocksAlone)
{
    struct Case
    {
        std::vector<std::string_view> lines;
        int bid;
    };
    // Comments, blank lines, a byte-order mark and CR before or around the header do not lower its
    // score. Without a header the order counts: a type before its name gives 0, as does
    // "type:parsed" with no blank after the colon. The stricter form matters because other formats
    // are bid on by their first lines too, such as the Pronto-like and comma-separated lines here.
    const std::vector<Case> cases {
        {{"Filetype: IR signals file", "Version: 1"}, 100},
        {{"Filetype: IR library file", "Version: 1"}, 100},
        {{"\xEF\xBB\xBF"
          "Filetype: IR signals file\r",
          "Version: 1\r"},
         100},
        {{"# Sony TV", "", "Filetype: IR signals file"}, 100},
        {{"Filetype: Flipper SubGhz Key File", "Version: 1"}, 0},
        {{"name: Power", "type: parsed", "protocol: SIRC"}, 60},
        {{"name: Power", "type: raw"}, 60},
        {{"# name: Power", "type: parsed"}, 0}, // a type with no name before it
        {{"type: parsed", "name: Power"}, 0},
        {{"type: raw", "protocol: SIRC", "name: Power"}, 0},
        {{"name: Power", "type: other"}, 0},
        {{"name: Power", "type:parsed"}, 0},
        {{"0000 0067 0000 000D 0060 0018"}, 0},
        {{"functionname,protocol,device,subdevice,function"}, 0},
        {{"Power\tsendir,1:1,1,40000,3,1,96,24"}, 0},
        {{}, 0},
    };
    // The last case has no lines at all, so the failure message must not reach for lines[0]
    // without asking first.
    for (const Case &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines[0]);
}

// Covers one key of each frame length. For 15 bits the device is given as the whole 8-bit field,
// 164 = 0xA4, which the reader splits into device 4 and second 5; for 20 bits the two parts are
// given apart, and 26 + 32 x 226 = 0x1C5A is the address.
TEST(FlipperWriter, WritesASignalsFileAsTheFlipperDoes)
{
    const std::vector<NamedKey> keys {
        {"Power", KeyFromFrame(12, 1, 0, 21)},
        {"Input", KeyFromFrame(15, 164, 0, 58)},
        {"Menu", KeyFromFrame(20, 26, 226, 21)},
    };
    const WriteResult result = Write(keys);
    // The text must match the stored file byte for byte, so a change to the header, the spacing or
    // the line ends needs that file changed with it.
    EXPECT_EQ(result.text, testing::ReadFile(FORMATS_TESTDATA "/flipper.ir"));
    // Names that are already printable, trimmed and unique must cause no message.
    EXPECT_TRUE(result.changes.empty());
}

TEST(FlipperWriter, MakesNamesPrintableAndUniqueAndSaysSoOnce)
{
    // The order of the list matters: the first "Power" keeps its name, and the second must avoid a
    // "Power 2" that comes only after it.
    const std::vector<NamedKey> keys {
        {"Power", KeyFromFrame(12, 1, 0, 21)},
        {"Lautst\u00E4rke +", KeyFromFrame(12, 1, 0, 18)},
        {" Mute ", KeyFromFrame(12, 1, 0, 20)},
        {"", KeyFromFrame(12, 1, 0, 22)},
        {"Power", KeyFromFrame(15, 164, 0, 21)}, // "Power 2" is taken below
        {"Power 2", KeyFromFrame(20, 26, 226, 21)},
        {"\U0001F4FA\tTV", KeyFromFrame(12, 1, 0, 37)},
        {"P\u00F6wer", KeyFromFrame(12, 1, 0, 46)}, // printable as "P_wer"
        {"P_wer", KeyFromFrame(12, 1, 0, 47)},
        // The ends of printable ASCII, in UTF-8 and in bytes that are not.
        {"~ Vol\x7F", KeyFromFrame(12, 1, 0, 48)},
        {"\x1F! Vol", KeyFromFrame(12, 1, 0, 49)},
        {"~ Bad\xFF\x7F", KeyFromFrame(12, 1, 0, 50)},
        {"\x1F! Bad\xFF", KeyFromFrame(12, 1, 0, 51)},
    };
    const WriteResult result = Write(keys);
    std::vector<std::string> names;
    for (const ListedKey &key : Read(result.text))
        names.push_back(key.name);
    // A character becomes one underscore however many bytes it has: the four-byte television sign
    // and the tab give "__". A byte that is not UTF-8 gives one as well. Names are compared after
    // this step, so the key made into "P_wer" takes that name first, and the one that was "P_wer"
    // from the start becomes "P_wer 2".
    EXPECT_EQ(names,
              (std::vector<std::string> {"Power", "Lautst_rke +", "Mute", "Key 4", "Power 3",
                                         "Power 2", "__TV", "P_wer", "P_wer 2", "~ Vol_", "_! Vol",
                                         "~ Bad__", "_! Bad_"}));
    // Eleven messages for thirteen keys: the first "Power" and "Power 2" are written as they came.
    // The old name is quoted in a visible form, with an arrow for the tab, control pictures for
    // 0x1F and 0x7F, and U+FFFD for a byte that is not UTF-8.
    const std::vector<std::string> changes {
        "\u201CLautst\u00E4rke +\u201D written as \u201CLautst_rke +\u201D: a Flipper name is "
        "printable ASCII with no blanks at its ends",
        "\u201C Mute \u201D written as \u201CMute\u201D: a Flipper name is printable ASCII with no "
        "blanks at its ends",
        "\u201C\u201D written as \u201CKey 4\u201D: it had no name",
        "\u201CPower\u201D written as \u201CPower 3\u201D: the Flipper tells a remote's buttons "
        "apart by name",
        "\u201C\U0001F4FA\u2192TV\u201D written as \u201C__TV\u201D: a Flipper name is printable "
        "ASCII with no blanks at its ends",
        "\u201CP\u00F6wer\u201D written as \u201CP_wer\u201D: a Flipper name is printable "
        "ASCII with no blanks at its ends",
        "\u201CP_wer\u201D written as \u201CP_wer 2\u201D: the Flipper tells a remote's buttons "
        "apart by name",
        "\u201C~ Vol\u2421\u201D written as \u201C~ Vol_\u201D: a Flipper name is printable ASCII "
        "with no blanks at its ends",
        "\u201C\u241F! Vol\u201D written as \u201C_! Vol\u201D: a Flipper name is printable ASCII "
        "with no blanks at its ends",
        "\u201C~ Bad\uFFFD\u2421\u201D written as \u201C~ Bad__\u201D: a Flipper name is "
        "printable ASCII with no blanks at its ends",
        "\u201C\u241F! Bad\uFFFD\u201D written as \u201C_! Bad_\u201D: a Flipper name is "
        "printable ASCII with no blanks at its ends",
    };
    EXPECT_EQ(result.changes, changes);
}

// After a name comes again every key waits for the end: those keys keep
// their places, for a key of no name and among the changes, and each change
// said at the end comes with the place its key was given with.
TEST(FlipperWriter, NamesTheKeysAfterARepeatedNameByTheirPlaces)
{
    std::vector<NamedKey> keys {
        {"A", KeyFromFrame(12, 1, 0, 21)},   {"Key 4", KeyFromFrame(12, 1, 0, 22)},
        {"A", KeyFromFrame(12, 1, 0, 23)},   {"", KeyFromFrame(12, 1, 0, 24)},
        {"Wide", {12, 1, 0, 128}},           {"", KeyFromFrame(12, 1, 0, 25)},
        {"A 2", KeyFromFrame(12, 1, 0, 26)},
    };
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i].place = 10 * (i + 1);
    const WriteResult result = Write(keys);
    EXPECT_EQ(result.places, (std::vector<std::uint64_t> {30, 40, 50, 60}));
    std::vector<std::string> names;
    for (const ListedKey &key : Read(result.text))
        names.push_back(key.name);
    EXPECT_EQ(names, (std::vector<std::string> {"A", "Key 4", "A 3", "Key 4 2", "Key 6", "A 2"}));
    EXPECT_EQ(result.changes,
              (std::vector<std::string> {
                  "\u201CA\u201D written as \u201CA 3\u201D: the Flipper tells a remote's buttons "
                  "apart by name",
                  "\u201C\u201D written as \u201CKey 4 2\u201D: it had no name, and the Flipper "
                  "tells a remote's buttons apart by name",
                  "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of "
                  "12 bits.",
                  "\u201C\u201D written as \u201CKey 6\u201D: it had no name",
              }));
}

// Two ways not to fit: a function too large for a valid frame, and a frame length that does not
// exist. They have different messages, and the second names the length it was given.
TEST(FlipperWriter, LeavesOutAKeyItCannotWriteAndSaysSo)
{
    const std::vector<NamedKey> keys {
        {"Wide", {12, 1, 0, 128}},
        {"Power", KeyFromFrame(12, 1, 0, 21)},
        {"Odd", {13, 1, 0, 21}},
    };
    const WriteResult result = Write(keys);
    EXPECT_EQ(Describe(Read(result.text)),
              std::vector<std::string> {"4 Power: 12-bit device 1 second 0 function 21"});
    EXPECT_EQ(result.changes,
              (std::vector<std::string> {
                  "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of "
                  "12 bits.",
                  "The key \u201COdd\u201D is left out: a SIRC frame has 12, 15 or 20 bits, not "
                  "13."}));
}

// Ties the two halves together: whatever the writer makes of a key, the reader must give back the
// same name and fields.
TEST(FlipperWriter, WhatItWritesReadsBackAsTheSameKeys)
{
    // For this to hold, the shared keys need names that are printable, trimmed and unique, and
    // fields that fit their frames; a key added there without these would fail here.
    const std::vector<NamedKey> keys = testing::FieldEdgeKeys();
    const WriteResult result = Write(keys);
    EXPECT_TRUE(result.changes.empty());
    const std::vector<ListedKey> read = Read(result.text);
    // Must stop the test on a wrong count, because the loop uses one index for both lists.
    ASSERT_EQ(read.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Checked before the fields, since a refused key carries a reason in place of numbers;
        // Describe then puts that reason in the failure message.
        EXPECT_EQ(read[i].kind, ListedKey::Kind::Numbers) << Describe(read[i]);
        EXPECT_EQ(read[i].name, keys[i].name);
        EXPECT_EQ(read[i].key, keys[i].key) << Describe(read[i]);
    }
}

} // namespace
} // namespace formats::flipper
