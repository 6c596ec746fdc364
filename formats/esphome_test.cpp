#include "formats/esphome.h"

#include "formats/testing/read_keys.h"
#include "formats/testing/sirc_frame.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace formats::esphome {
namespace {

using conversion::KeyFromFrame;
using conversion::SircKey;
using testing::Describe;

// The Reader is made anew for each call, since it keeps substitutions, names and an open block
// from line to line. Two texts read in one test therefore cannot affect each other.
std::vector<ListedKey> ReadListed(std::string_view text)
{
    Reader reader;
    return testing::ReadKeys(reader, text);
}

// One string a key: the line its block starts on, its name, then bits, device and function, or
// "refused:" and the reason. An unnamed key leaves two blanks in a row, as in "54  12 1.0 21".
std::vector<std::string> Read(std::string_view text)
{
    return Describe(ReadListed(text));
}

// The frame's bits are device 1 above the seven function bits, 1 x 128 + 21 = 0x095. ESPHome's
// data is the same twelve bits in reverse order: 0000 1001 0101 becomes 1010 1001 0000, 0xA90.
const SircKey kPower = KeyFromFrame(12, 1, 0, 21); // 0xA90
// The device is given here as the frame's whole eight bits. The descriptions split it into its low
// five bits and high three: 164 = 4 + 5 x 32, shown as 4.5.
const SircKey kInput = KeyFromFrame(15, 164, 0, 58); // 0x2E25
// The five device bits and eight subdevice bits are given apart, shown as 26.226. In decimal the
// data is 691015, the form the switch's turn_on_action uses in the first test.
const SircKey kMenu = KeyFromFrame(20, 26, 226, 21); // 0xA8B47

TEST(EsphomeReader, ReadsTheKeysOfAConfigurationUnderTheirNames)
{
    // Buttons, a switch, a script and a binary sensor's matcher, as a
    // configuration holds them: comments, quotes of both kinds, nbits
    // absent (12), padded hex and decimal data, a repeat, a block on one
    // line, a switch's two actions, other components' actions passed
    // over, CR LF line ends.
    const std::string file
        = "esphome:\r\n"
          "  name: livingroom   # the board\r\n"
          "remote_transmitter:\r\n"
          "  pin: GPIO4\r\n"
          "  carrier_duty_percent: 50%\r\n"
          "button:\r\n"
          "  - platform: template\r\n"
          "    name: \"TV Power\"\r\n"
          "    on_press:\r\n"
          "      - remote_transmitter.transmit_sony:\r\n"
          "          data: 0xA90   # power\r\n"
          "          repeat:\r\n"
          "            times: 3\r\n"
          "            wait_time: 25ms\r\n"
          "  - platform: template\r\n"
          "    name: 'Input ''HDMI'''\r\n"
          "    id: input_button\r\n"
          "    on_press:\r\n"
          "      then:\r\n"
          "        - remote_transmitter.transmit_sony:\r\n"
          "            data: 0x00002E25\r\n"
          "            nbits: 15\r\n"
          "switch:\r\n"
          "  - platform: template\r\n"
          "    name: Menu\r\n"
          "    turn_on_action:\r\n"
          "      - remote_transmitter.transmit_sony: {data: 691015, nbits: 20}\r\n"
          "    turn_off_action:\r\n"
          "      - remote_transmitter.transmit_sony: {data: 0xA90}\r\n"
          "    on_turn_on:\r\n"
          "      - logger.log: \"Menu on\"\r\n"
          "    restore_mode: ALWAYS_OFF\r\n"
          "    lambda: |-\r\n"
          "      return false;\r\n"
          "script:\r\n"
          "  - id: power_then_input\r\n"
          "    then:\r\n"
          "      - remote_transmitter.transmit_sony:\r\n"
          "          nbits: 12\r\n"
          "          data: 0xa90\r\n"
          "      - logger.log: \"power sent\"\r\n"
          "      - delay: 1s\r\n"
          "      - remote_transmitter.transmit_sony:\r\n"
          "          data: \"0x2E25\"\r\n"
          "          nbits: 15\r\n"
          "binary_sensor:\r\n"
          "  - platform: remote_receiver\r\n"
          "    name: \"Sony Menu\"\r\n"
          "    sony:\r\n"
          "      data: 0xA8B47\r\n"
          "      nbits: 20\r\n"
          "  - platform: template\r\n"
          "    on_press:\r\n"
          "      - remote_transmitter.transmit_sony:\r\n"
          "          data: 0xA90\r\n"
          "api:\r\n"
          "  actions:\r\n"
          "    - action: send_input\r\n"
          "      then:\r\n"
          "        - remote_transmitter.transmit_sony:\r\n"
          "            data: 0x2E25\r\n"
          "            nbits: 15\r\n";
    EXPECT_EQ(Read(file),
              (std::vector<std::string> {
                  "10 TV Power 12 1.0 21",
                  "20 Input 'HDMI' 15 4.5 58",
                  "27 Menu on 20 26.226 21",
                  "29 Menu off 12 1.0 21",
                  "38 power_then_input 12 1.0 21",
                  "43 power_then_input 15 4.5 58",
                  "49 Sony Menu 20 26.226 21",
                  "54  12 1.0 21",
                  "60 send_input 15 4.5 58",
              }));
}

TEST(EsphomeReader, MakesItsSubstitutionsAndRefusesATabsIndent)
{
    EXPECT_EQ(
        Read("substitutions:\n"
             "  friendly_name: Living Room\n"
             "  power: \"0xA90\"\n"
             "  bits: '15'\n"
             "esphome:\n"
             "  name: tv\n"
             "  friendly_name: ${friendly_name}\n"
             "button:\n"
             "  - platform: template\n"
             "    name: \"${friendly_name} Power\"\n"
             "    on_press:\n"
             "      - remote_transmitter.transmit_sony:\n"
             "          data: ${power}\n"
             "  - platform: template\n"
             "    name: $friendly_name Input $unknown ${x\n"
             "    on_press:\n"
             "      - remote_transmitter.transmit_sony:\n"
             "          data: 0x2E25\n"
             "          nbits: $bits\n"
             "  - platform: template\n"
             "    name: Unknown\n"
             "    on_press:\n"
             "      - remote_transmitter.transmit_sony:\n"
             "          data: ${code}\n"
             "  - platform: template\n"
             "    name: Tabbed\n"
             "    on_press:\n"
             "      - remote_transmitter.transmit_sony:\n"
             "\t  data: 0xA90\n"
             "\t- remote_transmitter.transmit_sony:\n"
             "\t    data: 0xA90\n"),
        (std::vector<std::string> {
            "12 Living Room Power 12 1.0 21",
            "17 Living Room Input $unknown ${x 15 4.5 58",
            "23 Unknown refused: \u201Ctransmit_sony\u201D: data \u201C${code}\u201D is not a "
            "number",
            "28 Tabbed refused: \u201Ctransmit_sony\u201D: line 29 is indented by a tab, which "
            "YAML does not allow",

        }));
}

TEST(EsphomeReader, ReadsTheReceiversLogLines)
{
    EXPECT_EQ(Read("[12:34:56][D][remote.sony:049]: Received Sony: data=0x00000A90, nbits=12\n"
                   "[12:34:56][D][remote.sony:049]: Received Sony: data=0x00002E25, nbits=15\n"
                   "\x1B[0;36m[D][remote.sony:049]: Received Sony: data=0x000A8B47, "
                   "nbits=20\x1B[0m\n"
                   "[12:34:57][I][remote.pronto:229]: Received Pronto: data=0000 006D\n"
                   "[12:34:58][D][remote.sony:049]: Received Sony: data=0x00000000, nbits=0\n"),
              (std::vector<std::string> {
                  "1  12 1.0 21",
                  "2  15 4.5 58",
                  "3  20 26.226 21",
                  "5  refused: \u201CReceived Sony\u201D: nbits \u201C0\u201D is not 12, 15 or 20 "
                  "(a dump of nbits=0 is an RF remote's)",
              }));
}

TEST(EsphomeReader, GivesRawCodesAndProntoTextsToTheTimingDecoder)
{
    // The first code runs over two lines inside its brackets, the second is a list with one
    // duration a line. The carrier stands before the code in one block and after it in the other,
    // so neither order may be relied on.
    const std::vector<ListedKey> keys
        = ReadListed("button:\n"
                     "  - platform: template\n"
                     "    name: Raw\n"
                     "    on_press:\n"
                     "      - remote_transmitter.transmit_raw:\n"
                     "          carrier_frequency: 40kHz\n"
                     "          code: [-5000, +2400, -600, 1200, -300, -300, 600,\n"
                     "                 -600]\n"
                     "  - platform: template\n"
                     "    name: Listed\n"
                     "    on_press:\n"
                     "      - remote_transmitter.transmit_raw:\n"
                     "          code:\n"
                     "            - 2400\n"
                     "            - -600\n"
                     "          carrier_frequency: 38000Hz\n"
                     "  - platform: template\n"
                     "    name: Pronto\n"
                     "    on_press:\n"
                     "      - remote_transmitter.transmit_pronto:\n"
                     "          data: \"0000 0067 0000 000D 0060 0018\"\n");
    // An assertion that ends the test, because the checks below index the three keys.
    ASSERT_EQ(keys.size(), 3u);
    // A refused key carries its reason in text, so a failure here prints why the block was not
    // read.
    EXPECT_EQ(keys[0].kind, ListedKey::Kind::Durations) << keys[0].text;
    EXPECT_EQ(keys[0].name, "Raw");
    EXPECT_EQ(keys[0].signal.carrierHz, 40000);
    // An off before the first on is dropped; two offs in a row are one.
    EXPECT_EQ(keys[0].signal.once, (std::vector<double> {2400, 600, 1200, 600, 600, 600}));
    // In the list form the second item is "- -600": the first dash marks the item, the second is
    // the sign of an off.
    EXPECT_EQ(keys[1].kind, ListedKey::Kind::Durations) << keys[1].text;
    EXPECT_EQ(keys[1].signal.carrierHz, 38000);
    EXPECT_EQ(keys[1].signal.once, (std::vector<double> {2400, 600}));
    // Pronto data is handed on as text with its quotes removed; no durations are made from it at
    // this stage.
    EXPECT_EQ(keys[2].kind, ListedKey::Kind::Pronto);
    EXPECT_EQ(keys[2].name, "Pronto");
    EXPECT_EQ(keys[2].text, "0000 0067 0000 000D 0060 0018");
}

TEST(EsphomeReader, RefusesABlockWithItsReasonAndReadsTheRest)
{
    struct Case
    {
        // It is put after "      - ", so its key stands at column 8. Field lines written after a
        // line break must bring their own ten blanks, or they would not count as deeper than the
        // key.
        std::string block; // under a template button named Bad
        // The whole message after "refused: ", compared exactly.
        std::string reason;
    };
    // Width is judged against nbits, or against 12 when that is absent: 0x5480 needs 15 bits and
    // is refused, and the message then adds that the 12 was assumed. Where nbits was written, as
    // with 0x1A90, that addition must be missing.
    const std::vector<Case> cases {
        {"remote_transmitter.transmit_sony:\n          nbits: 12",
         "\u201Ctransmit_sony\u201D has no data"},
        {"remote_transmitter.transmit_sony:\n          data: 0x5480",
         "\u201Ctransmit_sony\u201D: data 0x5480 is wider than its 12 bits, which nbits is when "
         "absent"},
        {"remote_transmitter.transmit_sony:\n          data: 0x1A90\n          nbits: 12",
         "\u201Ctransmit_sony\u201D: data 0x1A90 is wider than its 12 bits"},
        {"remote_transmitter.transmit_sony:\n          data: 0xA90\n          nbits: 32",
         "\u201Ctransmit_sony\u201D: nbits \u201C32\u201D is not 12, 15 or 20"},
        {"remote_transmitter.transmit_sony:\n          data: !lambda return id(code);",
         "\u201Ctransmit_sony\u201D: data \u201C!lambda return id(code);\u201D is not a number"},
        {"remote_transmitter.transmit_sony: 0xA90",
         "\u201Ctransmit_sony\u201D: its value \u201C0xA90\u201D is not a block of fields"},
        {"remote_transmitter.transmit_sony: {data 0xA90}",
         "\u201Ctransmit_sony\u201D: field \u201Cdata 0xA90\u201D has no value"},
        {"remote_transmitter.transmit_nec:\n          address: 0x4\n          command: 0x8",
         "\u201Ctransmit_nec\u201D sends no Sony SIRC key"},
        {"remote_transmitter.transmit_raw:\n          carrier_frequency: 38000Hz",
         "\u201Ctransmit_raw\u201D has no code"},
        {"remote_transmitter.transmit_raw:\n          code: [2400, x600]",
         "\u201Ctransmit_raw\u201D: the code's \u201Cx600\u201D is not a duration in \u00B5s"},
        {"remote_transmitter.transmit_raw:\n          code: [2400, -600] extra",
         "\u201Ctransmit_raw\u201D: text follows the code's closing ']'"},
        {"remote_transmitter.transmit_raw:\n          code: [2400, -600]\n"
         "          carrier_frequency: fast",
         "\u201Ctransmit_raw\u201D: carrier_frequency \u201Cfast\u201D is not a frequency"},
        {"remote_transmitter.transmit_raw:\n          code: 2400",
         "\u201Ctransmit_raw\u201D: the code \u201C2400\u201D is not a list of durations"},
        {"remote_transmitter.transmit_raw: {code: [2400, -600}",
         "\u201Ctransmit_raw\u201D: the code's list is not closed"},
        {"remote_transmitter.transmit_pronto:\n          delay: 1s",
         "\u201Ctransmit_pronto\u201D has no data"},
        {"then: [{remote_transmitter.transmit_sony: {data: 0xA90}}]",
         "\u201Cthen\u201D holds its actions on its own line, [{\u2026}], which is not read: "
         "give each action a line of its own"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block);
        // A good button follows each bad block, so that a fault which swallowed the lines after it
        // would show as a missing or changed second key.
        const std::vector<std::string> keys = Read(
            "button:\n  - platform: template\n    name: Bad\n    on_press:\n      - " + c.block
            + "\n  - platform: template\n    name: Good\n    on_press:\n"
              "      - remote_transmitter.transmit_sony:\n          data: 0xA90\n");
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0], "5 Bad refused: " + c.reason);
        // The good key's line depends on how many lines the bad block has, 10 for a block of two,
        // so the number is cut off before comparing.
        EXPECT_EQ(keys[1].substr(keys[1].find(' ')), " Good 12 1.0 21");
    }
    // A code whose list is never closed is refused at the end of the file.
    EXPECT_EQ(Read("- remote_transmitter.transmit_raw:\n    code: [2400, -600,\n      1200"),
              (std::vector<std::string> {
                  "1  refused: \u201Ctransmit_raw\u201D: the code's list is not closed"}));
}

// A line that cannot be read spoils the block it stands in; outside a
// block it is refused at its own line.
TEST(EsphomeReader, RefusesABlockWithALineThatCannotBeRead)
{
    Reader reader;
    testing::CollectKeys sink;
    std::size_t number = 0;
    for (const std::string_view line :
         {"button:", "  - platform: template", "    name: Bad",
          "    on_press:", "      - remote_transmitter.transmit_sony:", "          data: 0xA9\xE5",
          "  - platform: template", "    name: Good", "    on_press:",
          "      - remote_transmitter.transmit_sony:", "          data: 0xA90", "\xE5 stray"}) {
        if (line.find('\xE5') != std::string_view::npos)
            reader.Unreadable(line, ++number, "the line is not UTF-8 text", sink);
        else
            reader.Line(line, ++number, sink);
    }
    reader.Finish(sink);
    EXPECT_EQ(
        Describe(sink.keys),
        (std::vector<std::string> {
            "5 Bad refused: \u201Ctransmit_sony\u201D: line 6 of it: the line is not UTF-8 text",
            "10 Good 12 1.0 21",
            "12  refused: the line is not UTF-8 text",
        }));
}

TEST(EsphomeReader, HoldsNoMoreDurationsThanAnyKeyNeeds)
{
    std::string code;
    // Each round adds an on and an off, so 2048 rounds give exactly 4096 durations. The signs
    // alternate, as two of one sign in a row would be joined and counted as one.
    for (std::size_t i = 0; i < kMaxDurations / 2; ++i)
        code += "2400, -600, ";
    // The first list ends in a comma before its bracket, which must count neither as a duration
    // nor as a fault. The second list's closing 600 is an on after an off, so it is not joined and
    // becomes the 4097th.
    const std::vector<ListedKey> keys
        = ReadListed("- remote_transmitter.transmit_raw:\n    code: [" + code
                     + "]\n- remote_transmitter.transmit_raw:\n    code: [" + code + "600]\n");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].signal.once.size(), kMaxDurations);
    // The limit is spelled out in the message, so a new kMaxDurations needs a new text here.
    EXPECT_EQ(keys[1].text,
              "\u201Ctransmit_raw\u201D: the code holds more than 4096 durations, "
              "which no SIRC key needs");
}

TEST(EsphomeBid, IsSureOfItsRemoteAndItsTopKey)
{
    // The zero cases mark the limits of the bid: an action named in a comment does not count, nor
    // does a bracketed letter that is no log level, nor a time with no level after it. No lines at
    // all must bid 0 rather than fail.
    const struct
    {
        std::vector<std::string_view> lines;
        int bid;
    } cases[] = {
        {{"esphome:", "  name: tv"}, 95},
        {{"button:", "  - platform: template", "      - remote_transmitter.transmit_sony:"}, 95},
        {{"[D][remote.sony:049]: Received Sony: data=0x00000A90, nbits=12"}, 95},
        {{"remote_receiver:", "  pin: GPIO14"}, 95},
        {{"# transmit_sony: in a comment", "name: x"}, 0},
        // A log's start, its keys further on; a serial log has no time.
        {{"INFO ESPHome 2024.6.1", "INFO Reading configuration tv.yaml..."}, 50},
        {{"[19:20:31][C][wifi:416]: Local MAC: 24:0A:C4:00:00:00"}, 50},
        {{"[D][sensor:094]: 'Temperature': Sending state 21.5"}, 50},
        {{"[X][wifi:416]: x", "[19:20:31] wifi"}, 0},
        {{"IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}"}, 0},
        {{}, 0},
    };
    // The last line is printed to tell the cases apart on failure; the test for an empty list is
    // needed because back() on an empty vector is undefined.
    for (const auto &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines.back());
}

TEST(EsphomeWriter, WritesATemplateButtonAKey)
{
    // The names cover the two characters that double quotes need escaped, and an empty name, which
    // is written without a change being reported. The last two keys are the extremes: a 12-bit
    // frame with all bits set (31 x 128 + 127 = 0xFFF) and a 15-bit one with none.
    const std::vector<NamedKey> keys {
        {"Power", kPower},
        {"Input \"HDMI\"", kInput},
        {"Menu", kMenu},
        {"", KeyFromFrame(12, 31, 0, 127)},
        {"C:\\", KeyFromFrame(15, 0, 0, 0)},
    };
    const WriteResult result = Write(keys);
    // FORMATS_TESTDATA must be a string literal set by the build, as it is joined to the file name
    // by the preprocessor's literal concatenation. The comparison is byte for byte, so a change of
    // layout in the writer needs the sample changed with it.
    EXPECT_EQ(result.text, testing::ReadFile(FORMATS_TESTDATA "/esphome.yaml"));
    EXPECT_TRUE(result.changes.empty());
}

TEST(EsphomeWriter, KeepsEachNameOnItsLineAndSaysWhatItChanged)
{
    const std::vector<NamedKey> keys {
        {"# not a comment", kPower},
        {"Line\nbreak", kPower},
        {" Mute ", kPower},
        {"'quoted'", kPower},
        {"Wide", {12, 32, 0, 21}},
        // ESPHome tells buttons apart by name, either case alike.
        {"Power", kPower},
        {"power", kPower},
        {"Power 2", kPower},
        {"POWER ", kPower},
        {"", kPower},
        {"", kPower},
    };
    const WriteResult result = Write(keys);
    EXPECT_EQ(Read(result.text),
              (std::vector<std::string> {"5 # not a comment 12 1.0 21", "14 Line break 12 1.0 21",
                                         "23 Mute 12 1.0 21", "32 'quoted' 12 1.0 21",
                                         "41 Power 12 1.0 21", "50 power 2 12 1.0 21",
                                         "59 Power 2 2 12 1.0 21", "68 POWER 3 12 1.0 21",
                                         "77  12 1.0 21", "86  12 1.0 21"}));
    const std::string why = ": an ESPHome name is one line with no control characters and no "
                            "blanks at its ends.";
    const std::string twice = ": each of a device's buttons has a name of its own.";
    EXPECT_EQ(result.changes,
              (std::vector<std::string> {
                  "The name \u201CLine\u21B5break\u201D is written \u201CLine break\u201D" + why,
                  "The name \u201C Mute \u201D is written \u201CMute\u201D" + why,
                  "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of 12 "
                  "bits.",
                  "The name \u201Cpower\u201D is written \u201Cpower 2\u201D" + twice,
                  "The name \u201CPower 2\u201D is written \u201CPower 2 2\u201D" + twice,
                  "The name \u201CPOWER \u201D is written \u201CPOWER 3\u201D: an ESPHome name is "
                  "one line with no control characters and no blanks at its ends, and each of a "
                  "device's buttons has a name of its own.",
              }));
}

TEST(EsphomeWriter, WhatItWritesReadsBackAsTheSameKeys)
{
    const std::vector<NamedKey> keys = testing::FieldEdgeKeys();
    const WriteResult result = Write(keys);
    // This holds as long as the fixture's names are distinct whatever their case and need no
    // cleaning; a name that had to be altered would also fail the name check below.
    EXPECT_TRUE(result.changes.empty());
    const std::vector<ListedKey> read = ReadListed(result.text);
    // Ends the test on a mismatch, since the loop indexes both lists by the same position.
    ASSERT_EQ(read.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].name + ": " + read[i].text);
        // Checked before the key itself, because a refused entry has no numbers to compare; its
        // reason is already in the trace above.
        EXPECT_EQ(read[i].kind, ListedKey::Kind::Numbers);
        EXPECT_EQ(read[i].name, keys[i].name);
        EXPECT_EQ(read[i].key, keys[i].key);
    }
}

TEST(EsphomeWriter, SendsThreeFramesEachFortyFiveMillisecondsAfterTheLast)
{
    // ESPHome sends transmit_sony's frame once, ending on its last bit's
    // 600 µs off, unless repeat: says how often and how long to wait
    // between: Sony's devices act on three frames, each 45 ms after the
    // last starts, or 10 ms off after a frame too long for that.
    const std::vector<NamedKey> keys = testing::FieldEdgeKeys();
    const std::string text = Write(keys).text;
    std::size_t at = 0;
    for (const NamedKey &key : keys) {
        SCOPED_TRACE(key.name);
        const std::vector<double> frame = testing::Frame(key.key);
        double sentUs = 600; // the last bit's off, which ESPHome sends
        for (std::size_t t = 0; t + 1 < frame.size(); ++t)
            sentUs += frame[t];
        const std::string repeat = "\n          repeat:\n            times: 3\n"
                                   "            wait_time: ";
        at = text.find(repeat, at);
        ASSERT_NE(at, std::string::npos);
        at += repeat.size();
        const std::size_t end = text.find("us\n", at);
        ASSERT_NE(end, std::string::npos);
        const double waitUs = std::stod(text.substr(at, end - at));
        EXPECT_EQ(sentUs + waitUs, std::max(45000.0, sentUs - 600 + 10000)) << waitUs;
    }
}

} // namespace
} // namespace formats::esphome
