/*
 * Exercises the Broadlink packet format in both directions: packets built by hand or by the writer
 * go through the reader, and the durations that come out are compared directly or handed to the
 * shared SIRC decoder. Learned builds a binary packet from a key, Learned64 and Hex turn it into
 * the two text forms, and Read runs a whole text through a fresh reader. Refusals are checked by
 * their exact wording, so a reworded message has to change here too. The bid tests pass lines
 * straight to Bid, and the writer tests compare with a stored file and then read the output back.
 */
#include "formats/broadlink.h"

#include "conversion/hex.h"
#include "formats/inputs.h"
#include "formats/testing/decoded_keys.h"
#include "formats/testing/read_keys.h"
#include "formats/testing/sirc_frame.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace formats::broadlink {
namespace {

using conversion::KeyFromFrame;
using conversion::SircKey;
using testing::Frame;

// About 30.45 µs, so 18 units are 548 µs, 37 are 1127 µs and 80 are 2436 µs.
constexpr double kUs = 8192.0 / 269.0; // a unit of the packets

std::vector<ListedKey> Read(std::string_view text)
{
    // A new reader for each call, so nothing one text leaves in a reader can reach the next.
    const std::unique_ptr<FormatReader> reader = MakeReader();
    return testing::ReadKeys(*reader, text);
}

// A packet as a unit learns it: frames of times near SIRC's (0 bursts of
// 18 units, 548 µs; 1 bursts of 37; lead-ins of 80), a long off between
// them, repeat, length, the closing long off 00 0d 05, and zeros after.
std::vector<std::uint8_t> Learned(const SircKey &key, int frames, std::uint8_t repeat = 0,
                                  std::size_t padding = 0)
{
    std::vector<std::uint8_t> body;
    const std::vector<double> frame = Frame(key);
    for (int copy = 0; copy < frames; ++copy) {
        // The frame's last time is its closing off, which the loop stops short of: the gap or the
        // long off appended below takes its place. The comparisons are exact because they pick out
        // the frame's nominal times, not measured ones.
        for (std::size_t i = 0; i + 1 < frame.size(); ++i)
            body.push_back(frame[i] == 2400 ? 80 : frame[i] == 1200 ? 37 : 18);
        // A leading 00 marks a duration of two bytes, high byte first: 0x019a is 410 units, or
        // 12.5 ms. The last frame gets no gap, because the closing long off follows it.
        if (copy + 1 < frames)
            body.insert(body.end(), {0x00, 0x01, 0x9a}); // a gap of 12.5 ms
    }
    body.insert(body.end(), {0x00, 0x0d, 0x05});
    // The length counts the body alone and stands low byte first, the opposite order to a long
    // duration. Twenty-four 20-bit frames of 41 bytes, 23 gaps and the closing off make 1056
    // bytes, 0x0420, written 20 04, so the high byte matters here.
    std::vector<std::uint8_t> packet {0x26, repeat, std::uint8_t(body.size() & 0xFF),
                                      std::uint8_t(body.size() >> 8)};
    packet.insert(packet.end(), body.begin(), body.end());
    // Added after the length was taken, so the zeros lie outside what the packet says it holds.
    packet.insert(packet.end(), padding, 0);
    return packet;
}

std::string Hex(const std::vector<std::uint8_t> &bytes)
{
    std::string hex;
    for (std::uint8_t byte : bytes) {
        const std::array<char, 2> digits = conversion::HexByte(byte);
        // Lower case whatever case HexByte gives, to look like the hex line of the tool's output.
        hex += {char(std::tolower(digits[0])), char(std::tolower(digits[1]))};
    }
    return hex;
}

std::string Learned64(const SircKey &key, int frames, std::size_t padding = 0)
{
    return Base64(Learned(key, frames, 0, padding));
}

// One key for each SIRC bit count, so a mix-up between them shows. The 15-bit device 164 is 5 * 32
// + 4: the key holds it as device 4 and second field 5, since a device field goes no higher than
// 31.
const SircKey kPower = KeyFromFrame(12, 1, 0, 21);
const SircKey kInput = KeyFromFrame(15, 164, 0, 58);
const SircKey kMenu = KeyFromFrame(20, 26, 226, 21);

TEST(BroadlinkBase64, WritesAndReadsTheStandardAlphabet)
{
    // Four, three and two bytes cover the endings "==", none and "=". The bytes fb ff split into
    // the six-bit values 62, 63 and 60, which reach the two characters '+' and '/' in which the
    // URL-safe alphabet differs.
    const std::vector<std::uint8_t> header {0x26, 0x00, 0x50, 0x00};
    EXPECT_EQ(Base64(header), "JgBQAA==");
    EXPECT_EQ(Base64(std::vector<std::uint8_t>(header.begin(), header.begin() + 3)), "JgBQ");
    EXPECT_EQ(Base64(std::vector<std::uint8_t> {0xfb, 0xff}), "+/8=");
}

TEST(BroadlinkReader, ReadsKeysOfAllThreeCountsInEveryShape)
{
    // As users keep them: a name before a tab, a colon or blanks, Home
    // Assistant's b64: in front, CR LF, comments, learned packets of many
    // frames padded with zeros, a bare packet.
    const std::string file = "# Sony TV, learned with an RM4\r\n"
                             "Power\t"
        + Learned64(kPower, 8, 12) + "\r\nInput: b64:" + Learned64(kInput, 3)
        + "\r\n\r\n  Menu  \tB64:" + Learned64(kMenu, 24, 4) + "\r\nVolume up "
        + Learned64(kPower, 2) + "\r\n" + Learned64(kMenu, 1)
        + "\r\n"
        // As python-broadlink's tool prints a packet it learned.
        + Hex(Learned(kInput, 3)) + "\r\nBase64: b'" + Learned64(kMenu, 3) + "'\r\n";
    // Recognition comes first: the mixed file must be told as this format although it opens with a
    // comment and carries names, prefixes and hex.
    EXPECT_EQ(testing::ToldFormat(file), InputNamed("broadlink"));
    const std::vector<testing::DecodedKey> read = testing::DecodeKeys(Read(file));
    const struct
    {
        std::size_t line;
        std::string name;
        SircKey key;
    } expected[] = {
        {2, "Power", kPower}, {3, "Input", kInput}, {5, "Menu", kMenu},   {6, "Volume up", kPower},
        {7, "", kMenu},       {8, "", kInput},      {9, "Base64", kMenu},
    };
    // Stops the test on a different count, as the loop indexes expected by the positions in read.
    ASSERT_EQ(read.size(), std::size(expected));
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(expected[i].name + ": " + read[i].note);
        EXPECT_EQ(read[i].listed.line, expected[i].line);
        EXPECT_EQ(read[i].listed.name, expected[i].name);
        // Has to be an ASSERT, because the next check dereferences the key.
        ASSERT_TRUE(read[i].key);
        EXPECT_EQ(*read[i].key, expected[i].key);
    }
}

TEST(BroadlinkReader, StopsAtTheLengthAndTakesLongDurations)
{
    // Durations 80, 18 and the long 0x05dc units; then what the length
    // leaves out, zeros or not, and a zero duration that ends the
    // durations inside the length.
    const struct
    {
        // A zero duration ends the reading before the length is held against the bytes present, so
        // the packet that claims 0x0100 bytes and brings five is still taken. One or two zeros at
        // the very end count as such an end too, not as a long duration cut short.
        std::vector<std::uint8_t> bytes;
        std::vector<double> units;
    } cases[] = {
        {{0x26, 0x00, 0x05, 0x00, 0x50, 0x12, 0x00, 0x05, 0xdc}, {80, 18, 0x05dc}},
        {{0x26, 0x00, 0x05, 0x00, 0x50, 0x12, 0x00, 0x05, 0xdc, 0, 0, 0, 0}, {80, 18, 0x05dc}},
        {{0x26, 0x00, 0x02, 0x00, 0x50, 0x12, 0x25, 0x12}, {80, 18}},
        {{0x26, 0x03, 0x08, 0x00, 0x50, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {80, 18}},
        {{0x26, 0x00, 0x00, 0x01, 0x50, 0x12, 0x00, 0x00, 0x00}, {80, 18}},
        {{0x26, 0x00, 0x04, 0x00, 0x50, 0x12, 0x00, 0x00}, {80, 18}},
        {{0x26, 0x00, 0x03, 0x00, 0x50, 0x12, 0x00}, {80, 18}},
    };
    for (const auto &c : cases) {
        const std::vector<ListedKey> keys = Read(Base64(c.bytes));
        ASSERT_EQ(keys.size(), 1u);
        ASSERT_EQ(keys[0].kind, ListedKey::Kind::Durations) << keys[0].text;
        std::vector<double> us;
        for (double units : c.units)
            us.push_back(units * kUs);
        // An exact comparison of doubles: the reader must arrive at the very value that units *
        // kUs gives, with no rounding to whole microseconds.
        EXPECT_EQ(keys[0].signal.once, us) << Base64(c.bytes);
        // Holds for the packet whose repeat byte is 3 as well: that byte does not turn the
        // durations into a repeated part.
        EXPECT_TRUE(keys[0].signal.repeat.empty());
    }
    // Base64 without its '=' padding, and the URL-safe alphabet.
    EXPECT_EQ(Read("JgACAFAS")[0].signal.once, (std::vector<double> {80 * kUs, 18 * kUs}));
    // The last three characters decode to fb ff, beyond the length of 2. They leave the durations
    // alone, but the line would be refused if '-' and '_' were not accepted.
    EXPECT_EQ(Read("JgACAFAS-_8")[0].signal.once, (std::vector<double> {80 * kUs, 18 * kUs}));
}

TEST(BroadlinkReader, RefusesALineWithItsReasonAndReadsTheRest)
{
    // The braces make a list of characters, which keeps the zero bytes; a plain string literal
    // would end at the first. The length 00 20 is 0x2000, so 8192 one-byte durations follow, twice
    // the limit of 4096.
    std::string many {0x26, 0x00, 0x00, 0x20};
    many.append(0x2000, '\x12');
    const struct
    {
        std::string line;
        // The two all-digit lines show how hex and base64 are told apart. "26005000" has an even
        // count of digits and is read as hex, giving 26 00 50 00 and a length of 80. "260050001"
        // has nine, so it is read as base64, where "26" begins the byte 0xDB.
        std::string reason;
    } cases[] = {
        {"Power\t", "no packet after the name"},
        {"Power: b64:", "no packet after the name"},
        {"sgBQAAAB",
         "the packet is one of the unit's radio packets (its first byte is 0xB2), "
         "not an infrared one"},
        {"1wBQAAAB",
         "the packet is one of the unit's radio packets (its first byte is 0xD7), "
         "not an infrared one"},
        {"AAAAAAAA",
         "the packet is no Broadlink infrared packet: its first byte is 0x00, not "
         "0x26"},
        {"JgB*", "\u201C*\u201D is not a base64 character"},
        // After a tab, what follows is read as a packet, whatever it is.
        {"Power\tremote.send_command", "\u201C.\u201D is not a base64 character"},
        {"Volume up: JgBUAE8UJx\u2026", "\u201C\u2026\u201D is not a base64 character"},
        {"26005000", "the packet ends after 0 of the 80 bytes its length says follow"},
        {"260050001",
         "the packet is no Broadlink infrared packet: its first byte is 0xDB, not 0x26"},
        {"JgBQ=A", "the base64 text goes on after its \u201C=\u201D padding"},
        {"JgBQA", "the base64 text ends in the middle of a byte"},
        {"Jg==", "the packet ends before its length, in bytes 2 and 3"},
        {"JgBQAFAS", "the packet ends after 2 of the 80 bytes its length says follow"},
        {"JgADAFAAAQ==", "the packet's length ends inside a long duration"},
        {"JgAAAA==", "the packet holds no durations"},
        {"Power\tJg\u00E4B", "\u201C\u00E4\u201D is not a base64 character"},
        {"Many\t" + Base64(std::vector<std::uint8_t>(many.begin(), many.end())),
         "the packet holds more than 4096 durations, which no SIRC key needs"},
    };
    for (const auto &c : cases) {
        // A good line follows each bad one, to show that a refusal neither ends the reading nor
        // spoils the next key.
        const std::vector<ListedKey> keys = Read(c.line + "\nGood\t" + Learned64(kPower, 3));
        ASSERT_EQ(keys.size(), 2u) << c.line;
        EXPECT_EQ(keys[0].kind, ListedKey::Kind::Refused) << c.line;
        EXPECT_EQ(keys[0].line, 1u);
        EXPECT_EQ(keys[0].text, c.reason) << c.line;
        // Some packets are refused only after durations were read, such as the one whose length
        // ends inside a long duration after 0x50. Those durations must not stay in the refused
        // key.
        EXPECT_TRUE(keys[0].signal.once.empty()) << c.line;
        EXPECT_EQ(keys[1].kind, ListedKey::Kind::Durations) << c.line;
    }
}

TEST(BroadlinkReader, PassesOverTheTextAroundPacketsInALogOrASnippet)
{
    // python-broadlink's tool learning a key, and a Home Assistant script
    // that sends two: only the packets are keys, a list's items unnamed.
    const std::string text = "Learning...\nPacket found!\n" + Hex(Learned(kPower, 3))
        + "\nBase64: b'" + Learned64(kPower, 3)
        + "'\nservice: remote.send_command\ntarget:\n  alias: TV on, HDMI 2\n  entity_id: "
          "remote.rm4_mini\ndata:\n"
          "  command:\n    - b64:"
        + Learned64(kInput, 3) + "\n    - b64:" + Learned64(kMenu, 3) + "\n";
    // "service: remote.send_command" is passed over here, while the same word after a tab is
    // refused in the test above: a tab promises a packet, a colon does not.
    const std::vector<testing::DecodedKey> read = testing::DecodeKeys(Read(text));
    std::vector<std::string> keys;
    // Each key becomes one string of line, name and bit count, so a failure prints the whole list
    // at once. An unnamed key leaves two blanks in a row, as in "3  12", and a refused one shows
    // its reason in place of the bits.
    for (const testing::DecodedKey &key : read)
        keys.push_back(std::to_string(key.listed.line) + " " + key.listed.name + " "
                       + (key.key ? std::to_string(key.key->bits) : "refused: " + key.note));
    EXPECT_EQ(keys, (std::vector<std::string> {"3  12", "4 Base64 12", "11  15", "12  20"}));
}

TEST(BroadlinkReader, SaysOnceThatAFileOfTextHoldsNoPacket)
{
    // Pronto lines read as packets: no line's last word is one.
    const std::vector<ListedKey> keys
        = Read("# TV\nPower 0000 0067 0000 000d 0060 0018\nMute 0000 0067 0000 000d\n");
    ASSERT_EQ(keys.size(), 1u);
    // The single refusal is placed at the first line that is not a comment, not at the end of the
    // text.
    EXPECT_EQ(keys[0].line, 2u);
    EXPECT_EQ(keys[0].kind, ListedKey::Kind::Refused);
    EXPECT_EQ(keys[0].text, "no line holds a Broadlink packet");
    // With nothing but comments there is no line to complain of, so not even the refusal is given.
    EXPECT_TRUE(Read("# only a comment\n").empty());
}

TEST(BroadlinkReader, GivesAnotherProtocolsPacketToTheDecoderWhichRefusesIt)
{
    // An NEC code as a unit learns it: a 9 ms, 4.5 ms lead-in, 32 bits of
    // 560 µs bursts, a stop burst and the long off.
    std::vector<std::uint8_t> body {0x00, 0x01, 0x28, 0x94};
    // Every third bit is a one: an off of 0x37, 55 units or 1675 µs, against 0x12, 18 units or 548
    // µs, for a zero. The lead-in before them is 0x0128, 296 units or 9.0 ms, then 0x94, 148 units
    // or 4.5 ms, the figures the note must name.
    for (int bit = 0; bit < 32; ++bit)
        body.insert(body.end(), {0x12, std::uint8_t(bit % 3 == 0 ? 0x37 : 0x12)});
    body.insert(body.end(), {0x12, 0x00, 0x0d, 0x05});
    // The body is 4 + 64 + 4 = 72 bytes, so its length fits the low byte and the high one is zero.
    std::vector<std::uint8_t> packet {0x26, 0x00, std::uint8_t(body.size()), 0x00};
    packet.insert(packet.end(), body.begin(), body.end());
    const std::vector<testing::DecodedKey> read
        = testing::DecodeKeys(Read("Soundbar\t" + Base64(packet)));
    ASSERT_EQ(read.size(), 1u);
    // The reader takes the packet as durations and leaves the protocol to the decoder, so the
    // refusal appears in the decoder's note and not in the listed key.
    EXPECT_EQ(read[0].listed.kind, ListedKey::Kind::Durations);
    EXPECT_FALSE(read[0].key);
    EXPECT_EQ(read[0].note, "the lead-in is 9.0 ms on, 4.5 ms off: not a Sony SIRC code");
}

TEST(BroadlinkBid, IsSureOfPacketsAndOfNothingElse)
{
    // Named variables rather than temporaries, because the cases hold string views into them.
    const std::string power = "Power\t" + Learned64(kPower, 3);
    const std::string prefixed = "b64:" + Learned64(kMenu, 2);
    const struct
    {
        std::vector<std::string_view> lines;
        // 95 needs a packet on each line that is not blank or a comment, 50 means that some have
        // one, and 0 that none has. The start of a packet is enough: "JgBQAAABKJIUEhQ2" is 12
        // bytes and announces 80 more. A radio packet counts as well, though the reader refuses
        // it, so that its reason reaches the user.
        int bid;
    } cases[] = {
        {{power, prefixed}, 95},
        {{"# learned", "", "JgBQAAABKJIUEhQ2\r", "Mute: sgBQAAABKJIU"}, 95},
        {{"Sony TV", "JgBQAAABKJIUEhQ2"}, 50},
        {{"Packet found!", "260050000001289214", "Base64: b'JgBQAAABKJIU'"}, 50},
        {{"Power\tJgBQ"}, 0}, // too short for a header
        {{"Power\tJg**AAABKJIU"}, 0},
        {{"{\"tv\": {\"power\": \"JgBQAAABKJIUEhQ2\"}}"}, 0},
        {{"    \"power\": \"JgBQAAABKJIUEhQ2\","}, 0},
        {{"0000 0067 0000 000D 0060 0018"}, 0},
        {{"sendir,1:1,1,40000,3,1,96,24"}, 0},
        {{}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines.back());
}

TEST(BroadlinkWriter, WritesOneLineAKeyThreeFrames)
{
    const std::vector<NamedKey> keys {
        {"Power", kPower},
        {"Input", kInput},
        {"Menu", kMenu},
        {"", KeyFromFrame(12, 31, 0, 127)},
    };
    const WriteResult result = Write(keys);
    // Compares the text byte for byte with the stored file, so a change in rounding, frame count
    // or line layout shows here and needs that file changed with it.
    EXPECT_EQ(result.text, testing::ReadFile(FORMATS_TESTDATA "/broadlink.txt"));
    EXPECT_TRUE(result.changes.empty());
}

TEST(BroadlinkWriter, KeepsEachNameOnItsLineAndSaysWhatItChanged)
{
    const std::vector<NamedKey> keys {
        {"Lautst\u00E4rke +", kPower},
        {"#1 Favourite", kPower},
        {"Tab\there", kPower},
        {" Mute ", kPower},
        {"Mode:", kPower},
        {"Wide", {12, 32, 0, 21}},
    };
    const WriteResult result = Write(keys);
    std::vector<std::string> names;
    // Reading the output back proves that the written names survive the reader's own rules:
    // "Mode:" keeps its colon, and "#1 Favourite" comes back without the space that kept it from
    // being a comment.
    for (const ListedKey &key : Read(result.text)) {
        EXPECT_EQ(key.kind, ListedKey::Kind::Durations) << key.text;
        names.push_back(key.name);
    }
    // Five names for six keys: "Wide" has device 32, one more than its five bits hold, and gets no
    // line.
    EXPECT_EQ(names,
              (std::vector<std::string> {"Lautst\u00E4rke +", "#1 Favourite", "Tab here", "Mute",
                                         "Mode:"}));
    const std::string why
        = ": a name in a list of Broadlink packets is one line with no control characters or "
          "blanks at its ends, and a space goes before a '#' that starts it, so that it is not a "
          "comment.";
    // The changes come in the order of the keys, and names written as given are not mentioned. The
    // tab is shown as an arrow so that the message itself stays on one line.
    EXPECT_EQ(result.changes,
              (std::vector<std::string> {
                  "The name \u201C#1 Favourite\u201D is written \u201C #1 Favourite\u201D" + why,
                  "The name \u201CTab\u2192here\u201D is written \u201CTab here\u201D" + why,
                  "The name \u201C Mute \u201D is written \u201CMute\u201D" + why,
                  "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of 12 "
                  "bits.",
              }));
}

TEST(BroadlinkWriter, WhatItWritesReadsBackAsThreeOfEachKeysFrames)
{
    const std::vector<NamedKey> keys = testing::FieldEdgeKeys();
    const WriteResult result = Write(keys);
    EXPECT_TRUE(result.changes.empty());
    const std::vector<ListedKey> read = Read(result.text);
    ASSERT_EQ(read.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].name + ": " + read[i].text);
        ASSERT_EQ(read[i].kind, ListedKey::Kind::Durations);
        EXPECT_EQ(read[i].name, keys[i].name);
        // Each time within half a unit of the frame's.
        const std::vector<double> frame = Frame(keys[i].key);
        // Three whole frames, each with its own closing off, unlike the packets Learned builds,
        // where a fixed gap replaces it.
        ASSERT_EQ(read[i].signal.once.size(), 3 * frame.size());
        for (std::size_t t = 0; t < read[i].signal.once.size(); ++t)
            EXPECT_NEAR(read[i].signal.once[t], frame[t % frame.size()], kUs / 2) << t;
    }
    EXPECT_EQ(testing::ToldFormat(result.text), InputNamed("broadlink"));
    // Rounding to units must not cost the decoder anything: 600 µs becomes 20 units, 609 µs, and
    // the key still has to come back equal and with no note.
    const std::vector<testing::DecodedKey> decoded = testing::DecodeKeys(read);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(decoded[i].key) << keys[i].name << ": " << decoded[i].note;
        EXPECT_EQ(*decoded[i].key, keys[i].key) << keys[i].name;
        EXPECT_TRUE(decoded[i].note.empty()) << keys[i].name << ": " << decoded[i].note;
    }
}

} // namespace
} // namespace formats::broadlink
