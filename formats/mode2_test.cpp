/*
 * Checks the reader, the bidder and the writer of mode2 captures against each other and against
 * fixed text. Keys become durations through Frame, are laid out as capture text in mode2's or
 * ir-ctl's shape, and go line by line through a Reader; the timing decoder then turns the
 * collected durations back into a key's name. Expected rows pair that name with the line the key
 * starts on, so a line added to or taken from a capture shifts the numbers of the rows after it.
 * The writer is compared with a stored file and then read back by the same route.
 */
#include "formats/mode2.h"

#include "formats/testing/read_keys.h"
#include "formats/testing/sirc_frame.h"
#include "formats/testing/writer_fixtures.h"

#include "timing/decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats::mode2 {
namespace {

using conversion::KeyFromFrame;
using conversion::SircKey;
using testing::Frame;

// The line numbers expected below rest on frame lengths: a header pair and a pair a bit make 2 + 2
// × 12 = 26 durations here, 32 for the 15 bits of kInput and 42 for the 20 of kMenu.
const SircKey kPower = KeyFromFrame(12, 1, 0, 21);
// The frame's eight device bits come out as two numbers: 164 is 5 × 32 + 4, which the decoder
// names device 4.5.
const SircKey kInput = KeyFromFrame(15, 164, 0, 58);
const SircKey kMenu = KeyFromFrame(20, 26, 226, 21);

// The key's frames as mode2 prints them, the last ending on its pulse.
std::string PulsesAndSpaces(const SircKey &key, int frames)
{
    std::string text;
    for (int frame = 0; frame < frames; ++frame) {
        std::vector<double> durations = Frame(key);
        // Earlier frames keep their last off time, which must stay under kKeyGapUs or the reader
        // would end the key between frames. Three frames of kPower thus give 3 × 26 - 1 = 77
        // lines.
        if (frame + 1 == frames)
            durations.pop_back();
        for (std::size_t i = 0; i < durations.size(); ++i)
            text += (i % 2 ? "space " : "pulse ") + std::to_string(int(durations[i])) + "\r\n";
    }
    return text;
}

// The same as ir-ctl --receive prints it: signed, on one line.
std::string Signed(const SircKey &key, int frames)
{
    std::string text;
    for (int frame = 0; frame < frames; ++frame) {
        std::vector<double> durations = Frame(key);
        if (frame + 1 == frames)
            durations.pop_back();
        // No blank comes before the first word, so the text starts with its sign; the substr
        // offsets in the reader test count on that.
        for (std::size_t i = 0; i < durations.size(); ++i)
            text += (text.empty() ? "" : " ") + std::string(i % 2 ? "-" : "+")
                + std::to_string(int(durations[i]));
    }
    return text;
}

// One row of an expected result. Equality takes in every field, so a wrong start line or carrier
// fails a test as a wrong key does.
struct Read
{
    std::size_t line;
    std::string name;
    std::string key; // as the decoder reads it, or the refusal
    // Stays 0 where the capture gave no carrier before the key ended, so rows without one leave it
    // out.
    double hz = 0;
    friend bool operator==(const Read &, const Read &) = default;
    friend std::ostream &operator<<(std::ostream &out, const Read &r)
    {
        return out << r.line << " " << r.name << " " << r.key << " " << r.hz;
    }
};

// Feeds text to a fresh Reader and gives a row for each key it reports, refused ones too. Warnings
// are collected only when the caller passes a vector.
std::vector<Read> ReadAndDecode(std::string_view text, std::vector<std::string> *warnings = nullptr)
{
    Reader reader;
    testing::CollectKeys sink;
    std::size_t number = 0;
    while (!text.empty()) {
        // Only the line feed is cut off, so a CR stays on the line and the reader's own trimming
        // is exercised. A last line without a line feed is still read, and a final line feed adds
        // no empty line.
        const std::size_t end = text.find('\n');
        reader.Line(text.substr(0, end), ++number, sink);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // A key still open at the end of the text is reported only here.
    reader.Finish(sink);
    if (warnings)
        for (const auto &said : sink.warnings)
            warnings->push_back(said.text);
    std::vector<Read> read;
    for (const ListedKey &key : sink.keys) {
        // A refused key holds no durations to decode, so its reason stands in the key's place.
        if (key.kind != ListedKey::Kind::Durations) {
            read.push_back({key.line, key.name, "refused: " + key.text, 0});
            continue;
        }
        // The reader puts the whole capture in once and leaves repeat empty, so once is all there
        // is to decode.
        const timing::Decoded decoded = timing::DecodeSirc(key.signal.once);
        read.push_back(
            {key.line, key.name,
             decoded.key ? conversion::KeyName(*decoded.key) : "no key: " + decoded.reason,
             key.signal.carrierHz});
    }
    return read;
}

TEST(Mode2Reader, ReadsCapturesOfAllThreeCountsInEveryShape)
{
    // mode2 with its device lines, its first long space and a timeout;
    // names on comment lines; ir-ctl's signed durations over two lines,
    // its carrier and timeout comments; keys apart by a pause.
    const std::string file = "Using driver default on device /dev/lirc0\r\n"
                             "Trying device: /dev/lirc0\r\n"
                             "Using device: /dev/lirc0\r\n"
                             "space 16777215\r\n"
        + PulsesAndSpaces(kPower, 3) // lines 5 to 81
        + "timeout 125000\r\n"
          "# Input\r\n"
        + PulsesAndSpaces(kInput, 2) // 84 to 146
        + "space 1500000\r\n" + PulsesAndSpaces(kMenu, 1) // 148 to 188
        + "\r\n"
          "# carrier 38000Hz\r\n"
          "# Menu\r\n"
        + Signed(kMenu, 2) + "\r\n" // 192
        + Signed(kPower, 1) + "\r\n" // the same press goes on
        + "# timeout 125000\r\n"
          "carrier 40000\n"
        + Signed(kInput, 1) + "\n" // 196
        + "\npulse 2400 # Sleep\n" // 198
        + PulsesAndSpaces(kPower, 1).substr(12) + "# Mute\n+2400 -600 # not this\n"
        + Signed(kPower, 1).substr(11) + "\n" + "\n+2400\n" + Signed(kPower, 1).substr(6)
        + " # nor a later line\n";
    EXPECT_EQ(ReadAndDecode(file),
              (std::vector<Read> {
                  {5, "", "Sony 12, device 1, function 21"},
                  {84, "Input", "Sony 15, device 4.5, function 58"},
                  {148, "", "Sony 20, device 26.226, function 21"},
                  {192, "Menu", "Sony 20, device 26.226, function 21", 38000},
                  {196, "", "Sony 15, device 4.5, function 58", 40000},
                  {198, "Sleep", "Sony 12, device 1, function 21", 40000},
                  {224, "Mute", "Sony 12, device 1, function 21", 40000},
                  {227, "", "Sony 12, device 1, function 21", 40000},
              }));
}

TEST(Mode2Reader, GivesWhatIsNoSircKeyToTheDecoderAndRefusesWhatIsNoCapture)
{
    std::vector<std::string> warnings;
    const std::string file = "# NEC\n"
                             "pulse 9000\nspace 4500\npulse 560\nspace 560\npulse 560\n"
                             "\n"
                             "# Bad\n"
                             "pulse 2400\nspace six hundred\npulse 600\n"
                             "\n"
                             "+2400 -600 +x\n"
                             "\n"
                             "pulse 2400\npulse 200\nspace 300\nspace 300\n" // split, joined
                             "Press a key\n"
                             "+1200 600 1200\n" // bare numbers take turns
                             "timeout\n";
    const std::vector<Read> read = ReadAndDecode(file, &warnings);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].name, "NEC");
    EXPECT_TRUE(read[0].key.starts_with("no key: ")) << read[0];
    EXPECT_EQ(read[1],
              (Read {9, "Bad",
                     "refused: \u201Cspace six hundred\u201D is not space and a number "
                     "of \u00B5s"}));
    // The name is empty because Bad was cleared when the key before this one ended.
    EXPECT_EQ(read[2],
              (Read {13, "", "refused: \u201C+x\u201D is not a signed number of \u00B5s"}));
    // A timeout without a number does not end the key but refuses it; Finish then reports it, at
    // its first line.
    EXPECT_EQ(read[3], (Read {15, "", "refused: \u201Ctimeout\u201D holds no number of \u00B5s"}));
    EXPECT_EQ(warnings,
              std::vector<std::string> {
                  "19 warning: \u201CPress a key\u201D is no pulse, space or timeout of a "
                  "capture, and is passed over"});

    // The durations joined: 2600 on, 600 off, 1200 on, 600 off, 1200 on.
    Reader reader;
    const std::vector<ListedKey> keys = testing::ReadKeys(
        reader, "pulse 2400\npulse 200\nspace 300\nspace 300\n+1200 600 1200\n");
    ASSERT_EQ(keys.size(), 1u);
    // After 1200 three durations are held, an odd count, so the bare 600 is a space; with four
    // held, the bare 1200 is a pulse.
    EXPECT_EQ(keys[0].signal.once, (std::vector<double> {2600, 600, 1200, 600, 1200}));

    // A capture past what any key needs is refused, not held.
    std::string endless;
    // The loop runs 2049 times and gives 4098 durations, all on one line; the 4097th is the one
    // refused.
    for (std::size_t i = 0; i <= kMaxDurations / 2; ++i)
        endless += "+600 -600 ";
    Reader another;
    const std::vector<ListedKey> long_ = testing::ReadKeys(another, endless);
    ASSERT_EQ(long_.size(), 1u);
    EXPECT_EQ(long_[0].text, "the capture holds more than 4096 durations, which no SIRC key needs");
}

TEST(Mode2Reader, BidsOnCaptures)
{
    struct Case
    {
        std::vector<std::string_view> lines;
        int bid;
    };
    // The 60 needs four capture lines beside the stray one; one capture line beside a stray gives
    // 0. Comments such as "# Power" are not counted, but "# timeout 125000" is. An empty list
    // gives 0, since 100 asks for at least one counted line.
    const std::vector<Case> cases {
        {{"Using device: /dev/lirc0", "space 16777215", "pulse 2400", "space 600"}, 100},
        {{"\xEF\xBB\xBF# Power", "+2400 -600 +1200 -600", "# timeout 125000"}, 100},
        {{"pulse 2400", "space 600", "pulse 600", "space 600", "Press a key"}, 60},
        {{"pulse 2400", "Press a key"}, 0},
        {{"Using driver default on device /dev/lirc0", "Using device: /dev/lirc0"}, 100},
        {{"Using device: /dev/lirc0", "Press a key"}, 0},
        {{"Power\t0000 0067 0000 000d"}, 0},
        // A Pronto line named like a signed number, whose words hold no
        // hex letter, is no ir-ctl capture: those have no tabs.
        {{"-9\t0000 0067 0000 0010 0060 0018 0030 0018"}, 0},
        {{"+1\t0000 0067 0000 000d 0060 0018"}, 0},
        {{"-5 degrees"}, 0},
        {{}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines.back());
}

TEST(Mode2Writer, WritesEachKeyAsThreeFramesOfPulsesAndSpaces)
{
    const std::vector<NamedKey> keys {
        {"Power", kPower},
        {"", kInput},
        {"Menu # 2", kMenu},
    };
    const WriteResult result = Write(keys);
    // The stored file has to match to the byte, blank lines and name comments included.
    EXPECT_EQ(result.text, testing::ReadFile(FORMATS_TESTDATA "/mode2.txt"));
    EXPECT_TRUE(result.changes.empty());
    // Each key takes its durations and a blank line: 77 + 1 puts the second at 79, and 95 + 1 the
    // third at 175. "Menu # 2" comes back whole because the reader cuts at the first #, the one
    // the writer put before the name.
    EXPECT_EQ(ReadAndDecode(result.text),
              (std::vector<Read> {
                  {1, "Power", "Sony 12, device 1, function 21"},
                  {79, "", "Sony 15, device 4.5, function 58"},
                  {175, "Menu # 2", "Sony 20, device 26.226, function 21"},
              }));
}

TEST(Mode2Writer, KeepsEachNameOnItsLineAndSaysWhatItChanged)
{
    // A control character, a name of blanks alone, a byte that is not UTF-8, and a device of 32
    // where the five device bits of a 12-bit frame end at 31.
    const std::vector<NamedKey> keys {
        {"Tab\there", kPower},
        {" ", kPower},
        {"Caf\xE9", kPower},
        {"Wide", {12, 32, 0, 21}},
    };
    const WriteResult result = Write(keys);
    const std::vector<Read> read = ReadAndDecode(result.text);
    // Wide is left out, so three of the four keys are read back.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].name, "Tab here");
    EXPECT_EQ(read[1].name, "");
    EXPECT_EQ(read[2].name, "Caf\uFFFD");
    const std::string why = ": a name in the comment after a capture's first pulse is one line "
                            "of UTF-8, with no control characters or blanks at its ends.";
    // Changes come in the order of the keys. The quoted names are made printable too: the tab
    // shows as an arrow, and the bad byte shows as U+FFFD on both sides, so that message quotes
    // the same text twice.
    EXPECT_EQ(result.changes,
              (std::vector<std::string> {
                  "The name \u201CTab\u2192here\u201D is written \u201CTab here\u201D" + why,
                  "The name \u201C \u201D is written \u201C\u201D" + why,
                  "The name \u201CCaf\uFFFD\u201D is written \u201CCaf\uFFFD\u201D" + why,
                  "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of "
                  "12 bits.",
              }));
}

} // namespace
} // namespace formats::mode2
