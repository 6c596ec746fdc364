/*
 * Checks the Home Assistant format from both sides: sample text is read into keys, and keys are
 * written out, then compared as text or read again. Expected keys are mostly spelled as one line
 * of text each, so a failed comparison shows name, origin and outcome together. Read makes a new
 * reader for each text; Decoded goes on from there to the SIRC fields by way of the packets'
 * timing, and also checks that the format is told from the text. Most writer tests read their
 * output back, so they depend on the reader as well.
 */
#include "formats/home_assistant.h"

#include "formats/broadlink.h"
#include "formats/inputs.h"
#include "formats/testing/decoded_keys.h"
#include "formats/testing/read_keys.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace formats::home_assistant {
namespace {

using conversion::KeyFromFrame;
using conversion::SircKey;

// One key for each SIRC length, 12, 15 and 20 bits, so that a key decoded at the wrong length or
// put in another's place shows in the expected text.
const SircKey kPower = KeyFromFrame(12, 1, 0, 21);
// The device byte 164 comes back as device 4, second 5, because 164 = 5 * 32 + 4: the low five
// bits are the device, the upper three the second number. Hence the "15 4.5 58" expected below.
const SircKey kInput = KeyFromFrame(15, 164, 0, 58);
const SircKey kMenu = KeyFromFrame(20, 26, 226, 21);

// Samples are built with the encoder and not pasted in, so they follow a change in how packets are
// timed, while the fields expected from them stay as they are.
std::string PacketOf(const SircKey &key)
{
    return broadlink::Base64(broadlink::Packet(key));
}

// A new reader for each text keeps anything held from one document out of the next. Refusals come
// back in the list too, at the place of the key they stand for.
std::vector<ListedKey> Read(std::string_view text)
{
    const std::unique_ptr<FormatReader> reader = MakeReader();
    return testing::ReadKeys(*reader, text);
}

// Each key as "line name [origin] bits device.second function", or its
// refusal, the packets decoded by timing.
std::vector<std::string> Decoded(const std::string &text)
{
    // Both sides are pointers to rows of the inputs table, so this holds when the told format is
    // that very row. A failure here does not stop the function, and the keys are still compared.
    EXPECT_EQ(testing::ToldFormat(text), InputNamed("home-assistant"));
    std::vector<std::string> keys;
    for (const testing::DecodedKey &entry : testing::DecodeKeys(Read(text))) {
        std::string line = std::to_string(entry.listed.line) + " " + entry.listed.name + " ["
            + entry.listed.origin + "]";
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

TEST(HomeAssistantReader, ReadsTheStoresFileWithItsDevicesAndSequences)
{
    // As the integration writes .storage/broadlink_remote_<mac>_codes,
    // CR LF, with a learned packet of "b64:" and one of a radio remote.
    const std::string file = "{\r\n"
                             "    \"version\": 1,\r\n"
                             "    \"minor_version\": 1,\r\n"
                             "    \"key\": \"broadlink_remote_34ea34b43b5a_codes\",\r\n"
                             "    \"data\": {\r\n"
                             "        \"television\": {\r\n"
                             "            \"power\": \""
        + PacketOf(kPower) + "\",\r\n            \"input\": \"b64:" + PacketOf(kInput)
        + "\",\r\n            \"menu_then_power\": [\r\n                \"" + PacketOf(kMenu)
        + "\",\r\n                \"" + PacketOf(kPower)
        + "\"\r\n            ]\r\n        },\r\n        \"fan\": {\r\n"
          "            \"speed\": \"sgBQAAABKJIUEhQ2\"\r\n        }\r\n    }\r\n}\r\n";
    EXPECT_EQ(Decoded(file),
              (std::vector<std::string> {
                  "7 power [television] 12 1.0 21",
                  "8 input [television] 15 4.5 58",
                  "9 menu_then_power (1 of 2) [television] 20 26.226 21",
                  "9 menu_then_power (2 of 2) [television] 12 1.0 21",
                  "15 speed [fan] refused: the packet is one of the unit's radio "
                  "packets (its first byte is 0xB2), not an infrared one",
              }));
}

TEST(HomeAssistantReader, ReadsTheBareObjectOnOneLineOrMany)
{
    const std::string oneLine = "{\"tv\": {\"power\": \"" + PacketOf(kPower) + "\", \"guide\": \""
        + PacketOf(kMenu) + "\"}, \"amp\": {\"power\": \"" + PacketOf(kInput) + "\"}}";
    EXPECT_EQ(Decoded(oneLine),
              (std::vector<std::string> {
                  "1 power [tv] 12 1.0 21",
                  "1 guide [tv] 20 26.226 21",
                  "1 power [amp] 15 4.5 58",
              }));
    // The same name as device and command, and as two devices' commands:
    // each key at its own line.
    const std::string lines = "\n{\n \"power\": {\n  \"power\": \"" + PacketOf(kPower)
        + "\"\n },\n \"amp\": {\n  \"power\": \"" + PacketOf(kInput) + "\"\n }\n}\n";
    EXPECT_EQ(Decoded(lines),
              (std::vector<std::string> {
                  "4 power [power] 12 1.0 21",
                  "7 power [amp] 15 4.5 58",
              }));
}

// A fault in the document's shape gives one refusal for the whole file. A fault in one device or
// one command gives a refusal in its place, and what follows is still read.
TEST(HomeAssistantReader, RefusesWhatHoldsNoPacketWithItsReason)
{
    const std::string good = "\"" + PacketOf(kPower) + "\"";
    const struct
    {
        std::string file;
        std::vector<std::string> keys;
    } cases[] = {
        {"{\n \"tv\": {\n  \"power\": " + good + ",\n  \"mute\" \"JgB\"\n }\n}",
         {"4  refused: the file is not JSON from here on"}},
        {"[" + good + "]",
         {"1  refused: the file holds a list, not Home Assistant\u2019s object of devices and "
          "their commands"}},
        {"{\"version\": 1, \"data\": 5}",
         {"1  refused: the file holds a number, not Home Assistant\u2019s object of devices "
          "and their commands"}},
        {"{\"tv\": " + good + ", \"amp\": {\"power\": " + good + "}}",
         {"1  [tv] refused: device \u201Ctv\u201D holds a string, not an object of commands",
          "1 power [amp] 12 1.0 21"}},
        {"{\"tv\": {\"power\": 12, \"mute\": [], \"input\": [" + good + ", null], \"menu\": " + good
             + "}}",
         {"1 power [tv] refused: the command holds a number, not a base64 packet",
          "1 mute [tv] refused: the command is a sequence of no codes",
          "1 input (1 of 2) [tv] 12 1.0 21",
          "1 input (2 of 2) [tv] refused: the command holds null, not a base64 packet",
          "1 menu [tv] 12 1.0 21"}},
        {"{\"tv\": {\"power\": \"JgB*\"}}",
         {"1 power [tv] refused: \u201C*\u201D is not a base64 character"}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> keys;
        for (const ListedKey &key : Read(c.file)) {
            // A refusal of the whole file or of a device has no name, which leaves two blanks
            // after the line number, as in "4  refused" and "1  [tv]".
            std::string line = std::to_string(key.line) + " " + key.name
                + (key.origin.empty() ? "" : " [" + key.origin + "]");
            if (key.kind == ListedKey::Kind::Refused)
                line += " refused: " + key.text;
            else
                line += " 12 1.0 21"; // every good packet here is kPower's
            keys.push_back(line);
        }
        EXPECT_EQ(keys, c.keys) << c.file;
    }
    // Blank lines alone give no keys, not even a refusal.
    EXPECT_TRUE(Read("\n  \n").empty());
    // Cut short: the fault is at the file's last line, not after it.
    for (const std::string cut : {"[", "\n\n{\"tv\": {", "{\"tv\":\r\n"}) {
        const std::vector<ListedKey> keys = Read(cut);
        ASSERT_EQ(keys.size(), 1u) << cut;
        // Counts the line feeds and adds one when text follows the last of them: "[" gives 0 + 1 =
        // 1, the second text 2 + 1 = 3, and the third, which ends with its line feed, 1 + 0 = 1.
        EXPECT_EQ(keys[0].line,
                  std::size_t(std::count(cut.begin(), cut.end(), '\n'))
                      + (cut.back() == '\n' ? 0 : 1))
            << cut;
        EXPECT_EQ(keys[0].text, "the file is not JSON from here on") << cut;
    }
    // Nesting past any file of codes is refused before it is parsed; a
    // bracket inside a string is no nesting.
    const std::vector<ListedKey> deep
        = Read("{\"tv\":\n" + std::string(40, '[') + std::string(40, ']') + "}");
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_EQ(deep[0].line, 2u);
    EXPECT_EQ(deep[0].text,
              "the file nests its objects and lists more than 32 deep, deeper than any file of "
              "codes");
    // The same 40 brackets inside the command's name leave the document two levels deep, so the
    // packet is read as usual.
    EXPECT_EQ(Read("{\"tv\": {\"" + std::string(40, '[') + "\": " + good + "}}")[0].kind,
              ListedKey::Kind::Durations);
}

// Bid stops at the first line that settles the matter, so the order of lines counts:
// "commandsEncoding" stands a line before a packet that would have given 90, and the answer is 0.
// A text that does not open with a brace is turned away at its first filled line, after a byte
// order mark is skipped.
TEST(HomeAssistantBid, IsSureOfTheStoreAndOfPacketsInAnObject)
{
    const struct
    {
        std::vector<std::string_view> lines;
        int bid;
    } cases[] = {
        {{"{", "  \"version\": 1,", "  \"key\": \"broadlink_remote_34ea34b43b5a_codes\","}, 100},
        {{"{\"version\": 1, \"minor_version\": 1, \"key\": \"broadlink_remote_a_codes\"}"}, 100},
        {{"\xEF\xBB\xBF{", "\"tv\": {", "\"power\": \"JgBQAAABKJIUEhQ2\""}, 90},
        {{"{\"tv\": {\"power\": \"b64:JgBQAAABKJIUEhQ2\"}}"}, 90},
        {{"{", "\"commandsEncoding\": \"Base64\",", "\"off\": \"JgBQAAABKJIUEhQ2\""}, 0},
        {{"{\"tv\": {\"power\": \"0000 0067 0000 000d\"}}"}, 0},
        {{"power\tJgBQAAABKJIUEhQ2"}, 0},
        {{"{\"version\": 1, \"key\": \"core.config\"}"}, 0},
        {{}, 0},
    };
    // The last case has no lines, and back() needs one.
    for (const auto &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines.back());
}

TEST(HomeAssistantWriter, WritesTheStoresFileDevicesInTheirOrder)
{
    // "Off" comes after "Guide" but belongs to the first device, whose keys go out as they come,
    // while "Guide" waits for the end. So the three Sony TV keys stand together, and the default
    // device follows with the key that named no remote. Device 31 and function 127 are the largest
    // values five and seven bits hold.
    const std::vector<NamedKey> keys {
        {"Power", kPower, "Sony TV"},
        {"Input", kInput, "Sony TV"},
        {"Guide", kMenu, ""},
        {"Off", KeyFromFrame(12, 31, 0, 127), "Sony TV"},
    };
    const WriteResult result = WriteAll(*MakeWriter(), keys);
    // The whole text is compared, blanks and line ends included, so a change in the writer's
    // layout needs the sample file changed with it.
    EXPECT_EQ(result.text, testing::ReadFile(FORMATS_TESTDATA "/broadlink_remote_codes"));
    EXPECT_TRUE(result.changes.empty());
    // With no keys, Finish opens the wrapper itself and closes "data" on the same line.
    EXPECT_EQ(WriteAll(*MakeWriter(), {}).text,
              "{\n  \"version\": 1,\n  \"minor_version\": 1,\n  \"data\": {}\n}\n");
}

TEST(HomeAssistantWriter, TellsEachDevicesCommandsApartAndSaysWhatItChanged)
{
    // The second "power" cannot become "power 2", the fourth key's name, so it becomes "power 3".
    // That works because a repeat makes it and all later keys wait for the end, where the names of
    // a device's waiting keys are reserved before any of those keys is written. The "power" of amp
    // stays, as names are told apart within a device. The nameless key is the third, hence "key
    // 3", and "Wide" has device 32, one more than five bits hold.
    const std::vector<NamedKey> keys {
        {"power", kPower},       {"power", kInput},       {"", kMenu},
        {"power 2", kPower},     {"power", kMenu, "amp"}, {"Wide", {12, 32, 0, 21}},
        {"Quote \"x\"", kPower},
    };
    const WriteResult result = WriteAll(*MakeWriter(), keys);
    std::vector<std::string> names;
    // Reading the text back undoes the JSON escapes, so the quotes in a name are compared as they
    // were given.
    for (const ListedKey &key : Read(result.text)) {
        EXPECT_EQ(key.kind, ListedKey::Kind::Durations) << key.text;
        names.push_back(key.name + " [" + key.origin + "]");
    }
    EXPECT_EQ(names,
              (std::vector<std::string> {"power [television]", "power 3 [television]",
                                         "key 3 [television]", "power 2 [television]",
                                         "Quote \"x\" [television]", "power [amp]"}));
    EXPECT_EQ(result.changes,
              (std::vector<std::string> {
                  "The name \u201Cpower\u201D is written \u201Cpower 3\u201D: a device\u2019s "
                  "commands are told apart by name.",
                  "The name \u201C\u201D is written \u201Ckey 3\u201D: a command needs a name.",
                  "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of 12 "
                  "bits.",
              }));
}

// Keys of many devices, one after another in turn: each device's keys
// together in the order given, the devices in the order of their first
// keys, each device's names made unique among its own.
TEST(HomeAssistantWriter, GathersTheKeysOfManyDevicesInTheirOrder)
{
    // Twenty is over the 16 devices up to which Finish searches all the held keys for each device;
    // above that it orders them by counting. The first key of TV 0 is written at once and the
    // other 59 wait, so TV 0 takes places 0 and 1 of the order, TV 1 places 2 to 4, and so on.
    // With 16 devices or fewer this test would not reach the counting.
    constexpr int kDevices = 20;
    std::vector<NamedKey> keys;
    // Devices turn in the inner loop, so one device's keys lie 20 apart: those of TV 5 are the
    // 6th, 26th and 46th.
    for (const std::string name : {"A", "A", "A 2"})
        for (int device = 0; device < kDevices; ++device)
            keys.push_back({name, kPower, "TV " + std::to_string(device)});
    std::vector<std::string> names;
    for (const ListedKey &key : Read(WriteAll(*MakeWriter(), keys).text))
        names.push_back(key.origin + ": " + key.name);
    std::vector<std::string> expected;
    // The second "A" is written "A 3", since the device's third key has the name "A 2", though it
    // comes later.
    for (int device = 0; device < kDevices; ++device)
        for (const std::string name : {"A", "A 3", "A 2"})
            expected.push_back("TV " + std::to_string(device) + ": " + name);
    EXPECT_EQ(names, expected);
}

TEST(HomeAssistantWriter, WhatItWritesReadsBackAsTheSameKeys)
{
    const std::vector<NamedKey> keys = testing::FieldEdgeKeys();
    const WriteResult result = WriteAll(*MakeWriter(), keys);
    EXPECT_TRUE(result.changes.empty());
    // The writer puts no "key" member in the wrapper, so Bid cannot reach 100 here: the file is
    // told by the 90 its first packet gives.
    EXPECT_EQ(testing::ToldFormat(result.text), InputNamed("home-assistant"));
    const std::vector<testing::DecodedKey> read = testing::DecodeKeys(Read(result.text));
    // Ends the test when the counts differ, as the loop uses one index for both lists.
    ASSERT_EQ(read.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(read[i].listed.name, keys[i].name);
        EXPECT_EQ(read[i].listed.origin, kDefaultDevice);
        // Ends the test before the key is dereferenced below, and shows the decoder's reason.
        ASSERT_TRUE(read[i].key) << keys[i].name << ": " << read[i].note;
        EXPECT_EQ(*read[i].key, keys[i].key) << keys[i].name;
    }
}

} // namespace
} // namespace formats::home_assistant
