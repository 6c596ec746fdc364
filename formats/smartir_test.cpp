#include "formats/smartir.h"

#include "conversion/sirc_value.h"
#include "formats/broadlink.h"
#include "formats/inputs.h"
#include "formats/pronto_lines.h"
#include "formats/testing/decoded_keys.h"
#include "formats/testing/read_keys.h"
#include "formats/testing/sirc_frame.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace formats::smartir {
namespace {

using conversion::KeyFromFrame;
using conversion::SircKey;

// One key for each SIRC frame length. Device and second are split on reading: 164 is 5 × 32 + 4,
// so kInput is expected below as device 4, second 5.
const SircKey kPower = KeyFromFrame(12, 1, 0, 21);
const SircKey kInput = KeyFromFrame(15, 164, 0, 58);
const SircKey kMenu = KeyFromFrame(20, 26, 226, 21);

std::string Base64Of(const SircKey &key)
{
    return broadlink::Base64(broadlink::Packet(key));
}

// Two digits a byte, leading zero kept, as a byte written with one digit would shift all that
// follow. The buffer holds the two digits and the terminating null.
std::string HexOf(const SircKey &key)
{
    std::string hex;
    for (std::uint8_t byte : broadlink::Packet(key)) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

// "+2400, -600, ..." : ESPHome's raw code of the key's frame.
std::string RawOf(const SircKey &key)
{
    // Frame gives times without a sign; on flips after each so that they alternate from a positive
    // one, the order the reader insists on.
    std::string raw;
    bool on = true;
    for (double time : testing::Frame(key)) {
        raw += (raw.empty() ? "" : ", ") + std::to_string(on ? int(time) : -int(time));
        on = !on;
    }
    return "[" + raw + "]";
}

std::string File(std::string_view controller, std::string_view encoding, std::string commands)
{
    return "{\n  \"manufacturer\": \"Sony\",\n  \"supportedModels\": [\"KDL-40\"],\n"
           "  \"supportedController\": \""
        + std::string(controller) + "\",\n  \"commandsEncoding\": \"" + std::string(encoding)
        + "\",\n  \"commands\": {\n" + commands + "\n  }\n}\n";
}

// Each key as "line name bits device.second function", or its refusal, as
// timing decodes it.
std::vector<std::string> Decoded(const std::string &text)
{
    // The format must also be recognised from the text alone, so every file passed through here
    // tests the detection too.
    EXPECT_EQ(testing::ToldFormat(text), InputNamed("smartir"));
    const std::unique_ptr<FormatReader> reader = MakeReader();
    std::vector<std::string> keys;
    for (const testing::DecodedKey &entry : testing::DecodeKeys(testing::ReadKeys(*reader, text))) {
        std::string line = std::to_string(entry.listed.line) + " " + entry.listed.name;
        // A refused key has no decoded value, so its note stands in place of the numbers.
        if (entry.key)
            line += " " + std::to_string(entry.key->bits) + " " + std::to_string(entry.key->device)
                + "." + std::to_string(entry.key->second) + " "
                + std::to_string(entry.key->function);
        else
            line += " refused: " + entry.note;
        keys.push_back(line);
    }
    return keys;
}

TEST(SmartIrReader, ReadsEachControllersCodesOfAllThreeCounts)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", unsigned(conversion::MsbFirstValue(kInput)));
    const std::string kInputValue = hex;
    const std::vector<std::string> expected {
        "7 off 12 1.0 21",
        "8 on 15 4.5 58",
        "10 sources/HDMI 1 20 26.226 21",
    };
    const auto commands = [](const std::string &a, const std::string &b, const std::string &c) {
        return "    \"off\": " + a + ",\n    \"on\": " + b
            + ",\n    \"sources\": {\n      \"HDMI 1\": " + c + "\n    }";
    };
    const auto quoted = [](const std::string &text) { return "\"" + text + "\""; };
    const struct
    {
        std::string_view controller, encoding;
        std::string commands;
    } cases[] = {
        {"Broadlink", "Base64",
         commands(quoted(Base64Of(kPower)), quoted(Base64Of(kInput)), quoted(Base64Of(kMenu)))},
        {"Broadlink", "Hex",
         commands(quoted(HexOf(kPower)), quoted(HexOf(kInput)), quoted(HexOf(kMenu)))},
        {"Broadlink", "Pronto",
         commands(quoted(pronto_lines::ProntoText(kPower)),
                  quoted(pronto_lines::ProntoText(kInput)),
                  quoted(pronto_lines::ProntoText(kMenu)))},
        {"ESPHome", "Raw", commands(RawOf(kPower), RawOf(kInput), RawOf(kMenu))},
        // As real files hold them: each code the JSON text of its list,
        // which SmartIR parses before it sends it.
        {"ESPHome", "Raw",
         commands(quoted(RawOf(kPower)), quoted(" " + RawOf(kInput) + "\\n"), RawOf(kMenu))},
        // Tasmota's payloads as strings, as an object, Data as a number.
        {"MQTT", "Raw",
         commands("\"{\\\"Protocol\\\":\\\"SONY\\\",\\\"Bits\\\":12,\\\"Data\\\":\\\"0xA90\\\"}\"",
                  "{\"Vendor\": \"SONY_38K\", \"Bits\": 15, \"Data\": \"0x" + kInputValue + "\"}",
                  "{\"Protocol\": \"sony\", \"Bits\": 20, \"Data\": "
                      + std::to_string(conversion::MsbFirstValue(kMenu)) + "}")},
        // The console's command, which a topic of commands runs as it is.
        {"MQTT", "Raw",
         commands("\"irsend {\\\"Protocol\\\":\\\"SONY\\\",\\\"Bits\\\":12,\\\"Data\\\":"
                  "\\\"0xA90\\\"}\"",
                  "\"IRsend {\\\"Vendor\\\":\\\"SONY\\\",\\\"Bits\\\":15,\\\"Data\\\":\\\"0x"
                      + kInputValue + "\\\"}\"",
                  "\" Backlog IRSEND {\\\"Protocol\\\":\\\"SONY\\\",\\\"Bits\\\":20,\\\"Data\\\":"
                      + std::to_string(conversion::MsbFirstValue(kMenu)) + "}\"")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + std::string(c.encoding));
        const std::string file = File(c.controller, c.encoding, c.commands);
        EXPECT_EQ(Decoded(file), expected);
        // Saved on Windows: the same keys at the same lines.
        std::string crlf;
        for (char ch : file)
            crlf += ch == '\n' ? "\r\n" : std::string(1, ch);
        EXPECT_EQ(Decoded(crlf), expected);
    }
}

TEST(SmartIrReader, NamesClimatePathsAndSequencesAndRefusesWithReasons)
{
    const std::string power = "\"" + Base64Of(kPower) + "\"";
    const std::string file
        = File("Broadlink", "Base64",
               "    \"off\": " + power + ",\n    \"cool\": {\"auto\": {\"24\": " + power
                   + "}},\n    \"input\": [" + power + ", \"" + Base64Of(kMenu)
                   + "\"],\n    \"none\": [],\n    \"fan\": \"sgBQAAABKJIUEhQ2\","
                     "\n    \"level\": 5");
    EXPECT_EQ(Decoded(file),
              (std::vector<std::string> {
                  "7 off 12 1.0 21",
                  "8 cool/auto/24 12 1.0 21",
                  "9 input (1 of 2) 12 1.0 21",
                  "9 input (2 of 2) 20 26.226 21",
                  "10 none refused: the command is a sequence of no codes",
                  "11 fan refused: the packet is one of the unit's radio packets (its first byte "
                  "is 0xB2), not an infrared one",
                  "12 level refused: the command holds a number, not a code of its encoding",
              }));
    const struct
    {
        std::string file;
        std::string reason;
    } cases[] = {
        {File("MQTT", "Raw",
              "\"a\": \"{\\\"Protocol\\\":\\\"NEC\\\",\\\"Bits\\\":32,\\\"Data\\\":1}\""),
         "NEC, not a Sony SIRC key"},
        {File("MQTT", "Raw", "\"a\": {\"Protocol\": \"SONY\", \"Data\": \"0xA90\"}"),
         "Data 0xA90 has no Bits, and below 0x1000 it may be 12 bits or 15"},
        {File("MQTT", "Raw", "\"a\": {\"Protocol\": \"SONY\", \"Bits\": 8, \"Data\": 1}"),
         "Bits \u201C8\u201D is not 12, 15 or 20, the bits of a SIRC frame"},
        {File("MQTT", "Raw", "\"a\": {\"Protocol\": \"SONY\", \"Bits\": 12, \"Data\": \"0x1A90\"}"),
         "Data 0x1A90 is wider than its 12 bits"},
        {File("MQTT", "Raw", "\"a\": {\"Protocol\": \"SONY\", \"Bits\": 12, \"Data\": \"A90\"}"),
         "Data \u201CA90\u201D is not a whole number"},
        {File("MQTT", "Raw", "\"a\": \"power\""), "the payload is not a well-formed JSON object"},
        {File("MQTT", "Raw", "\"a\": 12"), "the MQTT payload is no Tasmota IRsend object"},
        // A payload in a string is bounded in its nesting as the file is.
        {File("MQTT", "Raw", "\"a\": \"" + std::string(40, '[') + std::string(40, ']') + "\""),
         "the payload is not a well-formed JSON object"},
        {File("ESPHome", "Raw", "\"a\": [2400, 600]"),
         "time 2 of the raw code, 600, is not an off time (\u2212)"},
        {File("ESPHome", "Raw", "\"a\": \"[2400, 600]\""),
         "time 2 of the raw code, 600, is not an off time (\u2212)"},
        // A list of texts is a sequence, each text a code.
        {File("ESPHome", "Raw", "\"a\": [\"2400\"]"),
         "the command's text is not a JSON list of signed \u00B5s, as an ESPHome raw code is"},
        {File("ESPHome", "Raw", "\"a\": \"[2400, -600\""),
         "the command's text is not a JSON list of signed \u00B5s, as an ESPHome raw code is"},
        {File("ESPHome", "Raw", "\"a\": \"" + std::string(40, '[') + std::string(40, ']') + "\""),
         "the command's text is not a JSON list of signed \u00B5s, as an ESPHome raw code is"},
        {File("MQTT", "Raw", "\"a\": \"IRsend 0,926,678,1752\""),
         "only IRsend's JSON form is read, not \u201C0,926,678,1752\u201D"},
        {File("MQTT", "Raw", "\"a\": \"Power ON\""),
         "the payload is not a well-formed JSON object"},
        // Said once for the file, not at each command.
        {File("Xiaomi", "Raw", "\"a\": \"Z6WPAJ4FAAB\",\n\"b\": \"Z6VHAD\""),
         "codes of controller \u201CXiaomi\u201D in encoding \u201CRaw\u201D are not read: "
         "Broadlink packets (Base64, Hex), Pronto, ESPHome raw codes and Tasmota payloads are"},
        {"{\"supportedController\": \"Broadlink\"}",
         "the file has no object of \u201Ccommands\u201D"},
        {"{\"supportedController\": \"Broadlink\",\n\"commands\": {,}}",
         "the file is not JSON from here on"},
        // A number alone is no raw code, though a list of them is.
        {File("ESPHome", "Raw", "\"a\": 2400"),
         "the command holds a number, not a code of its encoding"},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<FormatReader> reader = MakeReader();
        const std::vector<ListedKey> keys = testing::ReadKeys(*reader, c.file);
        ASSERT_EQ(keys.size(), 1u) << c.file;
        EXPECT_EQ(keys[0].kind, ListedKey::Kind::Refused) << c.file;
        EXPECT_EQ(keys[0].text, c.reason) << c.file;
    }
}

TEST(SmartIrBid, IsSureOfItsOwnMembers)
{
    EXPECT_EQ(Bid(std::vector<std::string_view> {"{", "  \"manufacturer\": \"Sony\",",
                                                 "  \"supportedController\": \"Broadlink\","}),
              100);
    // The member is found anywhere in a line, so a file written on a single line is recognised as
    // well.
    EXPECT_EQ(Bid(std::vector<std::string_view> {"{\"commandsEncoding\": \"Base64\"}"}), 100);
    // Only the models are in view here, as when a long list fills the lines judged, hence the
    // lower bid.
    EXPECT_EQ(
        Bid(std::vector<std::string_view> {"{", "  \"supportedModels\": [", "    \"KDL-32\","}),
        90);
    // Nested JSON with a packet in it is not enough, as other formats may hold the same.
    EXPECT_EQ(Bid(std::vector<std::string_view> {"{\"tv\": {\"power\": \"JgBQAAAB\"}}"}), 0);
    EXPECT_EQ(Bid(std::vector<std::string_view> {}), 0);
}

TEST(SmartIrWriter, WritesAMediaPlayersFileForBroadlink)
{
    // The list meets each of the writer's rules: "off" comes twice, the two "sources" keys are
    // apart, and device 32 is one more than the five bits of a 12-bit frame hold. Two keys name no
    // remote and must add no model.
    const std::vector<NamedKey> keys {
        {"off", kPower, "KDL-40W4500"},      {"volumeUp", kInput, "KDL-40W4500"},
        {"sources/HDMI 1", kMenu, "KDL-46"}, {"off", KeyFromFrame(12, 31, 0, 127)},
        {"Wide", {12, 32, 0, 21}},           {"sources/HDMI 2", kPower, "KDL-46"},
    };
    const WriteResult result = WriteAll(*MakeWriter(), keys);
    // FORMATS_TESTDATA is a string literal from the build, joined to the file name by the
    // compiler. The comparison is exact, spaces and line ends included.
    EXPECT_EQ(result.text, testing::ReadFile(FORMATS_TESTDATA "/smartir.json"));
    // The notes come in the order of writing, not by kind: the group is led by index 2, the second
    // "off" is index 3 and "Wide" is index 4.
    EXPECT_EQ(result.changes,
              (std::vector<std::string> {
                  "The keys of \u201Csources\u201D are written together, where its first key "
                  "comes: a code file holds each object of commands once.",
                  "The name \u201Coff\u201D is written \u201Coff 2\u201D: a code file's commands "
                  "are told apart by name.",
                  "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of 12 "
                  "bits.",
              }));
}

TEST(SmartIrWriter, WhatItWritesReadsBackAsTheSameKeys)
{
    const std::vector<NamedKey> keys = testing::FieldEdgeKeys();
    const WriteResult result = WriteAll(*MakeWriter(), keys);
    // No changes means that no key was left out, renamed or moved, which the comparison by index
    // below depends on.
    EXPECT_TRUE(result.changes.empty());
    EXPECT_EQ(testing::ToldFormat(result.text), InputNamed("smartir"));
    const std::unique_ptr<FormatReader> reader = MakeReader();
    const std::vector<testing::DecodedKey> read
        = testing::DecodeKeys(testing::ReadKeys(*reader, result.text));
    // Ends the test on a difference, since the loop indexes both lists by the same number.
    ASSERT_EQ(read.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(read[i].listed.name, keys[i].name);
        // Must hold before the value is dereferenced on the next line; the decoder's note tells
        // why it did not.
        ASSERT_TRUE(read[i].key) << keys[i].name << ": " << read[i].note;
        EXPECT_EQ(*read[i].key, keys[i].key) << keys[i].name;
    }
}

} // namespace
} // namespace formats::smartir
