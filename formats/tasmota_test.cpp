#include "formats/tasmota.h"

#include "formats/testing/read_keys.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats::tasmota {
namespace {

using conversion::KeyFromFrame;
using conversion::SircKey;
using testing::Describe;

std::vector<std::string> Read(std::string_view text)
{
    // A new Reader for each text, because a comment on the last line would otherwise stay pending
    // and name the first key of the next text.
    Reader reader;
    return Describe(testing::ReadKeys(reader, text));
}

// The value is the frame's bits in sending order, each field lowest bit first: function 21 gives
// 1010100 and device 1 gives 10000, together 1010 1001 0000, or 0xA90.
const SircKey kPower = KeyFromFrame(12, 1, 0, 21); // 0xA90
// A 15-bit frame has eight device bits, which are listed as two fields: 164 is 5 * 32 + 4, so this
// key reads as 4.5.
const SircKey kInput = KeyFromFrame(15, 164, 0, 58); // 0x2E25
// Here the third argument is in use: device 26 gives 01011 and 226 gives 01000111 after the
// function's 1010100, together 0xA8B47.
const SircKey kMenu = KeyFromFrame(20, 26, 226, 21); // 0xA8B47

TEST(TasmotaReader, ReadsKeysOfAllThreeCountsInEveryShape)
{
    // A console log, MQTT captures and a docs table, as users keep them:
    // time stamps and topics before the payload, keys in any case, Data as
    // a string of either base or a number, padded, CR LF line ends.
    const std::string file
        = "# Power\r\n"
          "IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\",\"Repeat\":0}\r\n"
          "00:00:12 CMD: IRsend {\"Vendor\":\"SONY_38K\",\"Bits\":15,\"Data\":11813}\r\n"
          "12:34:56.789 MQT: tele/tv/RESULT = {\"IrReceived\":{\"Protocol\":\"SONY\","
          "\"Bits\":20,\"Data\":\"0x000A8B47\",\"DataLSB\":\"0x1\"}}\r\n"
          "stat/tv/RESULT {\"IRSend\":\"Done\"}\r\n"
          "12:34:57 MQT: stat/tv/POWER = {\"POWER\":\"ON\"}\r\n"
          "| Key | Code |\r\n"
          "|-----|------|\r\n"
          "| Power On | {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xa90\"} |\r\n"
          "| `Input` | `{\"protocol\":\"sony\",\"bits\":\"15\",\"data\":\"0X2e25\"}` |\r\n"
          "irsend {\"PROTOCOL\":\"Sony\",\"DATA\":\"0xA8B47\"}\r\n"
          "IRsend {\"Protocol\":\"SONY\",\"Data\":\"0x5480\"}\r\n"
          "IRsend {\"Protocol\":\"SONY\",\"Data\":\"21632\"}\r\n"
          // The values without Bits at the edges of 15 bits.
          "IRsend {\"Protocol\":\"SONY\",\"Data\":\"0x7FFF\"}\r\n"
          "IRsend {\"Protocol\":\"SONY\",\"Data\":\"0x8000\"}\r\n";
    EXPECT_EQ(Read(file),
              (std::vector<std::string> {
                  "2 Power 12 1.0 21",
                  "3  15 4.5 58",
                  "4  20 26.226 21",
                  "9 Power On 12 1.0 21",
                  "10 Input 15 4.5 58",
                  "11  20 26.226 21",
                  "12  15 1.0 21",
                  "13  15 1.0 21",
                  "14  15 31.7 127",
                  "15  20 0.0 16",
              }));
}

TEST(TasmotaReader, NamesAKeyByTheCommentLineJustBeforeIt)
{
    EXPECT_EQ(
        Read("# Sony TV\n"
             "\n"
             "#Power\n"
             "#   Volume +  \n"
             "IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}\n"
             "IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}\n"
             "# Mute\n"
             "some log text\n"
             "IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}\n"
             "# ##1\n"
             "| Row | {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"} |\n"
             "Send them with `IRsend <payload>` or IRsend in a rule.\n"
             "| On \\| Off | IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"} |\n"
             // Bold, italic and code marks around a name are the table's,
             // not the name's, unless a backslash keeps them.
             "| **Power On** | {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"} |\n"
             "|  _Mute_  | {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"} |\n"
             "| \\*1* | {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"} |\n"
             "| *2 | {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"} |\n"
             "| `{\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}` | Power |\n"),
        (std::vector<std::string> {"5 Volume + 12 1.0 21", "6  12 1.0 21", "9  12 1.0 21",
                                   "11 Row 12 1.0 21", "13 On | Off 12 1.0 21",
                                   "14 Power On 12 1.0 21", "15 Mute 12 1.0 21", "16 *1* 12 1.0 21",
                                   "17 *2 12 1.0 21", "18  12 1.0 21"}));
}

TEST(TasmotaReader, ReadsEachCommandOfABacklogOrARule)
{
    // All commands of a line share its number and name, and a refused one does not stop those
    // after it. The row's name is taken before the line is split at ';', so "A;B" stays whole
    // although the split falls inside it. The ';' within the Data string does not split, and so
    // turns up in the reason. ENDON is cut off after a JSON payload, which ends at the last '}',
    // but is quoted as part of the raw form.
    EXPECT_EQ(
        Read("Backlog IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}; Delay 10; "
             "IRsend {\"Protocol\":\"SONY\",\"Bits\":15,\"Data\":\"0x2E25\"}\n"
             "# Movie\n"
             "Rule1 ON Power1#State=1 DO Backlog IRsend {\"Protocol\":\"SONY\",\"Bits\":20,"
             "\"Data\":\"0xA8B47\"};IRsend {\"Protocol\":\"NEC\",\"Bits\":32,\"Data\":1}; "
             "irsend 0,2400,600 ENDON\n"
             "| A;B | {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90;\"} |\n"
             "Rule2 ON Button1#State DO IRsend {\"Protocol\":\"SONY\",\"Bits\":12,"
             "\"Data\":\"0xA90\"} ENDON\n"),
        (std::vector<std::string> {
            "1  12 1.0 21",
            "1  15 4.5 58",
            "3 Movie 20 26.226 21",
            "3 Movie refused: NEC, not a Sony SIRC key",
            "3 Movie refused: only IRsend's JSON form is read, not \u201C0,2400,600 ENDON\u201D",
            "4 A;B refused: Data \u201C0xA90;\u201D is not a whole number",
            "5  12 1.0 21",
        }));
}

TEST(TasmotaReader, RefusesAKeyWithItsReasonAndReadsTheRest)
{
    struct Case
    {
        std::string line;
        std::string reason;
    };
    // Several cases sit just past a limit: 0x100000 is the first value needing 21 bits, and the
    // 16384 zeros reach the payload limit by themselves, so the JSON around them exceeds it.
    // UNKNOWN has no Data, yet is refused for its protocol, which is checked first. The line with
    // a missing brace is reported rather than taken for log text because it contains IRsend.
    const std::vector<Case> cases {
        {"IRsend {\"Protocol\":\"NEC\",\"Bits\":32,\"Data\":\"0x20DF10EF\"}",
         "NEC, not a Sony SIRC key"},
        {"{\"IrReceived\":{\"Protocol\":\"UNKNOWN\",\"Bits\":32,\"Hash\":\"0x1\"}}",
         "UNKNOWN, not a Sony SIRC key"},
        {"IRsend {\"Protocol\":\"SONY\",\"Data\":\"0xA90\"}",
         "Data 0xA90 has no Bits, and below 0x1000 it may be 12 bits or 15"},
        {"| Power | {\"Protocol\":\"SONY\",\"Data\":\"0x750\"} |",
         "Data 0x750 has no Bits, and below 0x1000 it may be 12 bits or 15"},
        {"IRsend {\"Protocol\":\"SONY\",\"Data\":\"0x100000\"}",
         "Data 0x100000 is wider than a SIRC frame's 20 bits"},
        {"IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0x1A90\"}",
         "Data 0x1A90 is wider than its 12 bits"},
        {"IRsend {\"Protocol\":\"SONY\",\"Bits\":8,\"Data\":\"0x1\"}",
         "Bits \u201C8\u201D is not 12, 15 or 20, the bits of a SIRC frame"},
        {"{\"IrReceived\":{\"Protocol\":\"SONY\",\"Bits\":0,\"Data\":\"0x0\"}}",
         "Bits \u201C0\u201D is not 12, 15 or 20, the bits of a SIRC frame"},
        {"IRsend {\"Protocol\":\"SONY\",\"Bits\":\"twelve\",\"Data\":\"0xA90\"}",
         "Bits \u201Ctwelve\u201D is not 12, 15 or 20, the bits of a SIRC frame"},
        {"IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xG\"}",
         "Data \u201C0xG\u201D is not a whole number"},
        {"IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":-1}",
         "Data \u201C-1\u201D is not a whole number"},
        {"IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":2704.5}",
         "Data \u201C2704.5\u201D is not a whole number"},
        {"IRsend {\"Protocol\":\"SONY\",\"Bits\":12}", "the payload has no Data"},
        {"IRsend {\"Bits\":12,\"Data\":\"0xA90\"}", "the payload names no Protocol or Vendor"},
        {"IRsend {\"Protocol\":12,\"Bits\":12,\"Data\":\"0xA90\"}",
         "the protocol \u201C12\u201D is not a name"},
        {"IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"",
         "the payload is not a well-formed JSON object"},
        {"IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}}",
         "the payload is not a well-formed JSON object"},
        {"{\"IrReceived\":\"SONY\"}", "IrReceived holds no object"},
        {"IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"" + std::string(16384, '0') + "\"}",
         "the payload is longer than 16384 characters, which no infrared key needs"},
        {"IRsend SONY,12,0xA90", "only IRsend's JSON form is read, not \u201CSONY,12,0xA90\u201D"},
        {"00:00:12 CMD: irsend 0,2400,600",
         "only IRsend's JSON form is read, not \u201C0,2400,600\u201D"},
        {"IRsend 38,2400,600,1200,600",
         "only IRsend's JSON form is read, not \u201C38,2400,600,1200,600\u201D"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // A good command follows each bad line, to show that a refusal adds exactly one entry and
        // leaves the reader able to go on.
        const std::vector<std::string> keys
            = Read(c.line + "\nIRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}");
        ASSERT_EQ(keys.size(), 2u);
        // Drops everything through "refused: ", nine characters, since the name before it differs:
        // the table row has one, the bare commands have none.
        EXPECT_EQ(keys[0].substr(keys[0].find("refused: ") + 9), c.reason);
        EXPECT_EQ(keys[1], "2  12 1.0 21");
    }
}

TEST(TasmotaReader, PassesOverLogTextAndDeepJson)
{
    // A hundred levels is well past the eight that are parsed. Such a line is passed over in
    // silence because it contains neither IRsend nor IrReceived; with either word it would be
    // refused as not well formed.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    EXPECT_EQ(Read("00:00:00 CFG: Loaded from flash\n"
                   "{\"Time\":\"2026-12-25T05:00:00\",\"Uptime\":\"0T00:01:00\"}\n"
                   "12:00:00 MQT: tele/tv/STATE = {\"Wifi\":{\"AP\":1}}\n"
                   "{\"a\":"
                   + deep + "}\n" + "{" + std::string(200, '{') + "\n"),
              std::vector<std::string>());
}

// The arguments are spelled as string_view because a bare literal converts equally well to a json
// value, which would make the overloaded call ambiguous.
TEST(TasmotaPayload, GivesTheKeyOfAPayloadTextOrWhyNot)
{
    // As a SmartIR code file's MQTT commands hold it.
    EXPECT_EQ(KeyOfTasmotaPayload(std::string_view("{\"Protocol\":\"SONY\",\"Bits\":20,"
                                                   "\"Data\":\"0xA8B47\"}"))
                  .key,
              kMenu);
    // An array is valid JSON but not an object, and both failures share one reason.
    EXPECT_EQ(KeyOfTasmotaPayload(std::string_view("[1]")).refused,
              "the payload is not a well-formed JSON object");
}

TEST(TasmotaBid, IsSureOfItsCommandsAndReportsAndLessOfATable)
{
    // A bare payload bids 0, as it has neither the command before it nor a table row around it.
    // The three near misses of a console line fail on the lower-case tag, the one-digit hour and
    // the missing seconds; the shortest stamp accepted is eight characters, "00:00:03".
    const struct
    {
        std::vector<std::string_view> lines;
        int bid;
    } cases[] = {
        {{"IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}"}, 95},
        {{"00:00:00 CFG: Loaded", "12:00 MQT: tele/x/RESULT = {\"IrReceived\":{}}"}, 95},
        {{"| Key | Code |", "| Power | {\"Protocol\":\"SONY\",\"Data\":\"0xA90\"} |"}, 80},
        {{"{\"Protocol\":\"SONY\",\"Data\":\"0xA90\"}"}, 0},
        {{"Power\t0000 0067 0000 000d"}, 0},
        {{"IRsend 38,2400"}, 0},
        // A console log's start-up, its keys further on.
        {{"00:00:00.001 HDW: ESP8266EX", "00:00:03 MQT: Connected"}, 50},
        {{"00:00:03.512 mqt: Connected", "0:00:03 MQT: x", "12:34 MQT: x"}, 0},
        {{}, 0},
    };
    // The last line labels a failure; the case without lines needs the check, since back() on an
    // empty vector is undefined.
    for (const auto &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines.back());
}

TEST(TasmotaWriter, WritesEachKeyAsACommandAfterItsName)
{
    // The unnamed key has all twelve bits set, 0xFFF, and Zero has none, so its Data is 0x0 and
    // only Bits tells its length.
    const std::vector<NamedKey> keys {
        {"Power", kPower},
        {"Input", kInput},
        {"Menu", kMenu},
        {"", KeyFromFrame(12, 31, 0, 127)},
        {"Zero", KeyFromFrame(15, 0, 0, 0)},
        {"A|B", kPower},
    };
    const WriteResult result = Write(keys);
    EXPECT_EQ(result.text, testing::ReadFile(FORMATS_TESTDATA "/tasmota.md"));
    // The backslash put before the '|' of "A|B" is undone on reading, so it is not reported as a
    // change.
    EXPECT_TRUE(result.changes.empty());
}

TEST(TasmotaWriter, KeepsEachNameInItsCellAndSaysWhatItChanged)
{
    const std::vector<NamedKey> keys {
        {"#1 Favourite", kPower}, {"Line\r\nbreak", kPower}, {" Mute ", kPower},   {"\t", kPower},
        {"a\\|b\\", kPower},      {"Wide", {12, 32, 0, 21}}, {"**Bold**", kPower}, {"`x`", kPower},
        {"\\", kPower},           {"\\*", kPower},           {"_", kPower},
    };
    const WriteResult result = Write(keys);
    EXPECT_EQ(Read(result.text),
              (std::vector<std::string> {"3 #1 Favourite 12 1.0 21", "4 Line break 12 1.0 21",
                                         "5 Mute 12 1.0 21", "6  12 1.0 21", "7 a\\|b\\ 12 1.0 21",
                                         "8 **Bold** 12 1.0 21", "9 `x` 12 1.0 21",
                                         "10 \\ 12 1.0 21", "11 \\* 12 1.0 21", "12 _ 12 1.0 21"}));
    const std::string why = ": a name in a markdown table's cell is one line with no control "
                            "characters and no blanks at its ends.";
    // Control characters are shown as visible signs in the message: CR and LF each give one,
    // though together they become a single blank in the written name.
    EXPECT_EQ(
        result.changes,
        (std::vector<std::string> {
            "The name \u201CLine\u21B5\u21B5break\u201D is written \u201CLine break\u201D" + why,
            "The name \u201C Mute \u201D is written \u201CMute\u201D" + why,
            "The name \u201C\u2192\u201D is written \u201C\u201D" + why,
            "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of 12 "
            "bits.",
        }));
}

TEST(TasmotaWriter, WhatItWritesReadsBackAsTheSameKeys)
{
    const std::vector<NamedKey> keys = testing::FieldEdgeKeys();
    const WriteResult result = Write(keys);
    EXPECT_TRUE(result.changes.empty());
    Reader reader;
    const std::vector<ListedKey> read = testing::ReadKeys(reader, result.text);
    // Stops here on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(read.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A refused key's text is its reason, so a failure below shows why the reader turned the
        // key down.
        SCOPED_TRACE(keys[i].name + ": " + read[i].text);
        EXPECT_EQ(read[i].kind, ListedKey::Kind::Numbers);
        EXPECT_EQ(read[i].name, keys[i].name);
        EXPECT_EQ(read[i].key, keys[i].key);
    }
}

} // namespace
} // namespace formats::tasmota
