#include "formats/irremote_dump.h"

#include "conversion/sirc_value.h"
#include "formats/testing/read_keys.h"
#include "formats/testing/sirc_frame.h"
#include "timing/decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace formats::irremote_dump {
namespace {

using conversion::KeyFromFrame;
using conversion::MsbFirstValue;
using conversion::SircKey;

const SircKey kPower = KeyFromFrame(12, 1, 0, 21); // 0xA90
const SircKey kInput = KeyFromFrame(15, 48, 0, 18); // 0x240C
const SircKey kMenu = KeyFromFrame(20, 26, 226, 21); // 0xA8B47

std::vector<ListedKey> Read(std::string_view text)
{
    Reader reader;
    return testing::ReadKeys(reader, text);
}

std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// A capture of frames as a receiver gives it: each frame's times, marks a
// little long and spaces a little short, as a demodulator stretches them,
// and no gap after the last, where the capture ends on its last mark.
std::vector<double> Captured(const SircKey &key, int frames = 1)
{
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        std::vector<double> one = testing::Frame(key);
        for (std::size_t i = 0; i + 1 < one.size(); ++i)
            one[i] += i % 2 ? -40 : 48;
        times.insert(times.end(), one.begin(), one.end());
    }
    times.pop_back();
    return times;
}

// The rawData line IRrecvDumpV2 prints of the times, pairs set off by two
// spaces.
std::string RawData(const std::vector<double> &times, std::string_view name = "rawData")
{
    std::string line
        = "uint16_t " + std::string(name) + "[" + std::to_string(times.size()) + "] = {";
    for (std::size_t i = 0; i < times.size(); ++i)
        line += (i == 0 ? "" : i % 2 ? ", " : ",  ") + std::to_string(int(times[i]));
    return line + "};  // SONY";
}

// A whole dump of IRrecvDumpV2 of the key, its lines each after stamp.
std::string Dump(const SircKey &key, int frames, std::string_view stamp = "",
                 std::string_view end = "\n")
{
    const std::uint32_t value = MsbFirstValue(key);
    const std::vector<std::string> lines {
        "Timestamp : 000012.345",
        "Library   : v2.8.6",
        "",
        "Protocol  : SONY",
        "Code      : 0x" + Hex(value) + " (" + std::to_string(key.bits) + " Bits)",
        RawData(Captured(key, frames)) + " " + Hex(value),
        "uint32_t address = 0x" + Hex(conversion::FrameDevice(key)) + ";",
        "uint32_t command = 0x" + Hex(key.function + 128 * (key.bits == 20 ? key.second : 0)) + ";",
        "uint64_t data = 0x" + Hex(value) + ";",
        "",
        "",
    };
    std::string text;
    for (const std::string &line : lines)
        text += std::string(stamp) + line + std::string(end);
    return text;
}

// "3 Power: 12 1.0 21" for numbers, "3 Power: raw 77 = 12 1.0 21" for
// durations with the key the timing decoder reads of them, "3 Power:
// refused: why"; a note after " | ".
std::string Describe(const ListedKey &key)
{
    std::string text = std::to_string(key.line) + " " + key.name + ": ";
    const auto numbers = [](const SircKey &k) {
        return std::to_string(k.bits) + " " + std::to_string(k.device) + "."
            + std::to_string(k.second) + " " + std::to_string(k.function);
    };
    switch (key.kind) {
    case ListedKey::Kind::Numbers:
        text += numbers(key.key);
        break;
    case ListedKey::Kind::Durations: {
        const timing::Decoded decoded = timing::DecodeSirc(key.signal.once);
        text += "raw " + std::to_string(key.signal.once.size()) + " = "
            + (decoded.key ? numbers(*decoded.key) : "no key: " + decoded.reason);
        break;
    }
    case ListedKey::Kind::Pronto:
        text += "pronto";
        break;
    case ListedKey::Kind::Refused:
        text += "refused: " + key.text;
        break;
    }
    if (!key.note.empty())
        text += " | " + key.note;
    return text;
}

std::vector<std::string> Describe(const std::vector<ListedKey> &keys)
{
    std::vector<std::string> lines;
    for (const ListedKey &key : keys)
        lines.push_back(Describe(key));
    return lines;
}

std::vector<std::string> ReadAndDescribe(std::string_view text)
{
    return Describe(Read(text));
}

TEST(IrremoteDumpReader, ReadsASerialMonitorCaptureOfEachCount)
{
    // As the Arduino IDE's serial monitor saves it, time stamps and CR LF,
    // with the sketch's start-up line and names the user typed in.
    const std::string stamp = "12:04:36.402 -> ";
    const std::string file = stamp + "\r\n" + stamp
        + "IRrecvDumpV2 is now running and waiting for IR input on Pin 14\r\n" + "Power\r\n"
        + Dump(kPower, 3, stamp, "\r\n") + "// Input\r\n" + Dump(kInput, 1, stamp, "\r\n")
        + Dump(kMenu, 2, stamp, "\r\n");
    EXPECT_EQ(ReadAndDescribe(file),
              (std::vector<std::string> {
                  "4 Power: raw 77 = 12 1.0 21",
                  "16 Input: raw 31 = 15 16.1 18",
                  "27 : raw 83 = 20 26.226 21",
              }));
    // The durations are the array's, as written.
    const std::vector<ListedKey> keys = Read(file);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1].signal.once, Captured(kInput));
    EXPECT_TRUE(keys[1].signal.repeat.empty());
}

TEST(IrremoteDumpReader, ReadsTheCodeLineWhereThereIsNoRawData)
{
    // Older versions' Encoding and bare hex, PlatformIO's time stamps, a
    // 38 kHz variant, a repeat after the protocol, no stamps at all.
    const std::string file = "12:00:01.5 > Timestamp : 000001.500\n"
                             "12:00:01.5 > Encoding  : SONY\n"
                             "12:00:01.5 > Code      : A90 (12 bits)\n"
                             "12:00:01.5 > Library   : v2.6.0\n"
                             "\n"
                             "12:00:01.5 > Raw Timing[25]:\n"
                             "12:00:01.5 >    +  2400, -   600,    +  1200, -   600,\n"
                             "\n"
                             "Protocol  : SONY_38K\n"
                             "Code      : 0x240C (15 Bits)\n"
                             "Protocol  : Sony (Repeat)\n"
                             "Code      : 0xa8b47 (20 BITS)\n";
    EXPECT_EQ(ReadAndDescribe(file),
              (std::vector<std::string> {
                  "1 : 12 1.0 21",
                  "9 : 15 16.1 18",
                  "11 : 20 26.226 21",
              }));
}

TEST(IrremoteDumpReader, TakesTheRawDataWhereTheCodeLineSaysAnotherKey)
{
    // The Code line of one key above the capture of another: the capture is
    // the signal itself.
    const SircKey other = KeyFromFrame(12, 1, 0, 20);
    const std::string file = "Protocol  : SONY\nCode      : 0xA90 (12 Bits)\n"
        + RawData(Captured(other, 2))
        + "\n"
        // The bit count that no SIRC key has.
        + "Protocol  : SONY\nCode      : 0x15 (8 Bits)\n" + RawData(Captured(kPower)) + "\n";
    EXPECT_EQ(ReadAndDescribe(file),
              (std::vector<std::string> {
                  "1 : raw 51 = 12 1.0 20 | the raw data decides over the Code line's 0xA90 (12 "
                  "bits), which is Sony 12, device 1, function 21",
                  "4 : raw 25 = 12 1.0 21 | the raw data decides over the Code line: Code 0x15 "
                  "has 8 bits, not 12, 15 or 20, the bits of a SIRC frame",
              }));
}

TEST(IrremoteDumpReader, ReadsARawDataCutShortUpToItsLastWholeFrame)
{
    const std::vector<double> three = Captured(kInput, 3);
    const std::string whole = RawData(three);
    // Cut inside the third frame, inside a number: two whole frames are read.
    const std::string inThird = whole.substr(0, whole.find("{") + 1 + 5 * 70 + 30 * 6);
    // Cut after the first frame's twelfth on time, where a 12-bit capture
    // would end: no 12-bit frame is made of it.
    std::string afterTwelve = "uint16_t rawData[95] = {";
    for (std::size_t i = 0; i < 2 + 2 * 12 - 1; ++i)
        afterTwelve += std::to_string(int(three[i])) + ", ";
    // Closed, but short of its count.
    std::string shortOfCount = afterTwelve;
    shortOfCount.replace(shortOfCount.size() - 2, 2, "};");
    const std::string code = "Protocol  : SONY\nCode      : 0x240C (15 Bits)\n";
    const std::string file = code + inThird + "\n" + code + afterTwelve + "\n\n" + code
        + shortOfCount + "\n" + afterTwelve + "\n";
    const std::vector<std::string> got = ReadAndDescribe(file);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "1 : raw 64 = 15 16.1 18");
    EXPECT_EQ(got[1],
              "4 : 15 16.1 18 | the raw data is cut short and gives no key (the text ends "
              "inside bit 12 of the frame): read by the Code line");
    EXPECT_EQ(got[2],
              "8 : 15 16.1 18 | the raw data is cut short and gives no key (the text ends "
              "inside bit 12 of the frame): read by the Code line");
    EXPECT_EQ(got[3], "11 : refused: the text ends inside bit 12 of the frame");
    // Cut with the dump's comment after it, the next line of the dump
    // after that.
    EXPECT_EQ(ReadAndDescribe(code + inThird + "  // SONY 240C\nuint64_t data = 0x240C;\n"),
              (std::vector<std::string> {"1 : raw 64 = 15 16.1 18"}));
    // Cut at the end of a file, in a number: the second frame's gap is kept.
    EXPECT_EQ(ReadAndDescribe(code + whole.substr(0, whole.size() - 40)),
              (std::vector<std::string> {"1 : raw 64 = 15 16.1 18"}));
}

TEST(IrremoteDumpReader, ReadsADumpPastItsWarningOfAFullBuffer)
{
    // A key held down fills the capture buffer: the array ends inside a
    // frame, and the whole frames before it decide.
    const std::vector<double> times = Captured(kMenu, 4);
    const std::vector<double> full(times.begin(), times.end() - 30);
    const std::string file
        = "Timestamp : 000031.337\n"
          "WARNING: IR code is too big for buffer (>= 1024). This result "
          "shouldn't be trusted until this is resolved. Edit & increase "
          "`kCaptureBufferSize`.\n"
          "Library   : v2.8.6\n\nProtocol  : SONY\nCode      : 0xA8B47 (20 Bits)\n"
        + RawData(full) + "\n";
    EXPECT_EQ(ReadAndDescribe(file), (std::vector<std::string> {"1 : raw 137 = 20 26.226 21"}));
}

TEST(IrremoteDumpReader, ReadsAnArrayOverSeveralLines)
{
    // As pasted into a sketch: the array under its own name, a line of
    // durations each.
    const std::vector<double> times = Captured(kMenu, 2);
    std::string file = "const uint16_t vol_up[83] PROGMEM = {\n";
    for (std::size_t i = 0; i < times.size(); ++i)
        file += std::to_string(int(times[i])) + (i % 8 == 7 ? ",\n" : ", ");
    file += "\n};\n";
    EXPECT_EQ(ReadAndDescribe(file),
              (std::vector<std::string> {"1 vol_up: raw 83 = 20 26.226 21"}));
}

TEST(IrremoteDumpReader, TellsDumpsApartWithoutTimestampsOrBlankLines)
{
    // Each Protocol, Code or array the dump already holds starts the next.
    const std::string raw = RawData(Captured(kPower));
    const std::string file = "Protocol  : SONY\nCode      : 0xA90 (12 Bits)\n" + raw + "\n" + raw
        + "\nCode      : 0x240C (15 Bits)\nCode      : 0xA8B47 (20 Bits)\n"
        + "Protocol  : SONY\nProtocol  : SONY\nCode      : 0xA90 (12 Bits)\n";
    EXPECT_EQ(ReadAndDescribe(file),
              (std::vector<std::string> {
                  "1 : raw 25 = 12 1.0 21",
                  "4 : raw 25 = 12 1.0 21",
                  "5 : 15 16.1 18",
                  "6 : 20 26.226 21",
                  "7 : refused: the dump holds no Code line and no raw data",
                  "8 : 12 1.0 21",
              }));
}

TEST(IrremoteDumpReader, EndsADumpAtTwoBlankLines)
{
    // The variables after a dump's two blank lines are a dump of their
    // own; an array cut short ends there too.
    const std::string file = "Protocol  : SONY\nCode      : 0xA90 (12 Bits)\n\n\n"
                             "uint32_t address = 0x1;\nuint32_t command = 0x15;\n\n\n"
                             "uint16_t rawData[25] = {2448, 560,\n\n\n2nd Power\n"
                             "Code      : 0xA90 (12 Bits)\n";
    EXPECT_EQ(ReadAndDescribe(file),
              (std::vector<std::string> {
                  "1 : 12 1.0 21",
                  "5 : refused: an address and a command give no bit count, and the dump has no "
                  "Code line or raw data to give one",
                  "9 : refused: the text ends inside bit 1 of the frame",
                  "13 2nd Power: 12 1.0 21",
              }));
}

TEST(IrremoteDumpReader, RefusesOtherProtocolsByName)
{
    // A NEC remote's dump in a Sony capture; a signal no protocol knew,
    // which may yet be a SIRC capture the board could not read.
    const std::string file = "Protocol  : NEC\nCode      : 0x20DF10EF (32 Bits)\n"
                             "uint16_t rawData[67] = {9024, 4478,  580, 552};\n"
                             "Protocol  : UNKNOWN\nCode      : 0x8C1B8F8F (26 Bits)\n"
        + RawData(Captured(kInput)) + "\n"
        + "Protocol  : UNKNOWN\nCode      : 0x8C1B8F8F (26 Bits)\n"
        + "Protocol  : \nCode      : 0xA90 (12 Bits)\n";
    EXPECT_EQ(ReadAndDescribe(file),
              (std::vector<std::string> {
                  "1 : refused: NEC, not a Sony SIRC key",
                  "4 : raw 31 = 15 16.1 18",
                  "7 : refused: the protocol is UNKNOWN, and the dump holds no raw data to read",
                  "9 : refused: the Protocol line names no protocol",
              }));
}

TEST(IrremoteDumpReader, RefusesADumpWithItsReasonAndReadsTheRest)
{
    const std::string raw = RawData(Captured(kPower));
    struct Case
    {
        std::string dump;
        std::string reason;
    };
    const std::vector<Case> cases {
        {"Code : 0xG90 (12 Bits)", "Code \u201C0xG90\u201D is not a hexadecimal number"},
        {"Code :", "the Code line holds no value"},
        {"Code : 0x1A90 (12 Bits)", "Code 0x1A90 is wider than its 12 bits"},
        {"Code : 0x1A8B47 (20 Bits)", "Code 0x1A8B47 is wider than its 20 bits"},
        {"Code : 0xA90 (13 Bits)",
         "Code 0xA90 has 13 bits, not 12, 15 or 20, the bits of a SIRC "
         "frame"},
        // A bare value: the bit count a dump gives is not there.
        {"Code : 0xA90", "Code 0xA90 gives no bit count, and it may be 12, 15 or 20 bits"},
        {"Code : 0x240C (15)", "Code 0x240C gives no bit count, and it may be 15 or 20 bits"},
        {"Code : 0xA8B47", "Code 0xA8B47 gives no bit count"},
        {"Code : 0x1A8B47", "Code 0x1A8B47 is wider than a SIRC frame's 20 bits"},
        {"uint32_t address = 0x1;\nuint32_t command = 0x15;",
         "an address and a command give no bit count, and the dump has no Code line or raw data "
         "to give one"},
        {"Timestamp : 000001.000\nLibrary   : v2.8.6",
         "the dump holds no Code line and no raw data"},
        // Raw data that decides against its Code line, or cannot be read.
        {"Code : 0xA90 (12 Bits)\nuint16_t rawData[4] = {9024, 4478, 580, 552};",
         "the lead-in is 9.0 ms on, 4.5 ms off: not a Sony SIRC code; the raw data decides over "
         "the Code line's 0xA90 (12 bits)"},
        {"uint16_t rawData[4] = {9024, 4478, 580, 552};",
         "the lead-in is 9.0 ms on, 4.5 ms off: not a Sony SIRC code"},
        {"uint16_t rawData[4] = {2400, 0x600};",
         "the raw data holds \u201Cx\u201D, which is no duration"},
        {"uint16_t rawData[4] = {2400, 6000000000};",
         "the raw data holds a duration of more than 9 digits, which no \u00B5s time of a key "
         "needs"},
        {"uint16_t rawData[4] = {2400, \u00B5};",
         "the raw data holds \u201C\u00B5\u201D, which is no duration"},
        // The character quoted is the one that is no digit, not the stray
        // byte after it.
        {"uint16_t rawData[4] = {2400, \u00B5\x80};",
         "the raw data holds \u201C\u00B5\u201D, which is no duration"},
    };
    for (const Case &c : cases) {
        const std::string file = c.dump + "\n\n// Power\n" + raw + "\n";
        const std::vector<std::string> got = ReadAndDescribe(file);
        ASSERT_EQ(got.size(), 2u) << c.dump;
        EXPECT_EQ(got[0], "1 : refused: " + c.reason) << c.dump;
        EXPECT_EQ(got[1].substr(got[1].find(' ') + 1), "Power: raw 25 = 12 1.0 21") << c.dump;
    }
}

TEST(IrremoteDumpReader, HoldsNoMoreDurationsThanASircKeyNeeds)
{
    std::string raw = "uint16_t rawData[5000] = {";
    for (std::size_t i = 0; i <= kMaxDurations; ++i)
        raw += "600, ";
    EXPECT_EQ(ReadAndDescribe(raw + "600};\n"),
              (std::vector<std::string> {"1 : refused: the raw data holds more than 4096 "
                                         "durations, which no SIRC key needs"}));
}

TEST(IrremoteDumpReader, ChecksTheAddressAndCommandAgainstTheKey)
{
    const auto dump
        = [](std::string_view code, std::string_view address, std::string_view command) {
              return "Protocol  : SONY\nCode      : " + std::string(code) + "\nuint32_t address = "
                  + std::string(address) + ";\nuint16_t command = " + std::string(command) + ";\n";
          };
    // 26.226 function 21: the address is the device and the command the
    // function + 128 x subdevice, or the address packs both fields.
    const std::string file = dump("0xA8B47 (20 Bits)", "0x1A", "0x7115")
        + dump("0xA8B47 (20 Bits)", "0x1C5A", "0x15") + dump("0xA8B47 (20 Bits)", "6882", "21")
        + dump("0x240C (15 Bits)", "0x30", "0x12") + dump("0x240C (15 Bits)", "0x30", "0xC");
    EXPECT_EQ(ReadAndDescribe(file),
              (std::vector<std::string> {
                  "1 : 20 26.226 21",
                  "5 : 20 26.226 21",
                  "9 : 20 26.226 21",
                  "13 : 15 16.1 18",
                  "17 : 15 16.1 18 | its address 0x30 and command 0xC are not the key's, 0x30 "
                  "and 0x12",
              }));
}

TEST(IrremoteDumpReader, NamesADumpByTheUsersLineBeforeIt)
{
    const std::string stamp = "09:15:02.011 -> ";
    const std::string raw = stamp + RawData(Captured(kPower)) + "\n";
    const std::string file = "Sony TV, learned on Sunday\n"
                             "Power button:\n\n"
        + raw
        // The board's own lines name nothing.
        + stamp + "Heap: 41234\n"
        + raw
        // A comment, with CR LF; the last line before the dump names it.
        + "Ignored\r\n# Mute\r\n"
        + raw
        // A line of the board's between a line and the dump: no name.
        + "Noise\n" + stamp + "Heap: 41234\n" + raw + "Noise\nIRrecvDumpV2 is now running\n"
        + raw
        // A name is not carried past the dump after it.
        + "//   Volume +  \n" + raw
        + raw
        // The array's own name, where no line names the dump; closed, but
        // short of its count.
        + stamp + "uint16_t tv_power[25] = {2448, 560};\n";
    EXPECT_EQ(ReadAndDescribe(file),
              (std::vector<std::string> {
                  "4 Power button: raw 25 = 12 1.0 21",
                  "6 : raw 25 = 12 1.0 21",
                  "9 Mute: raw 25 = 12 1.0 21",
                  "12 : raw 25 = 12 1.0 21",
                  "15 : raw 25 = 12 1.0 21",
                  "17 Volume +: raw 25 = 12 1.0 21",
                  "18 : raw 25 = 12 1.0 21",
                  "19 tv_power: refused: the text ends inside bit 1 of the frame",
              }));
    // A name like a line of timings, which holds commas.
    EXPECT_EQ(
        ReadAndDescribe("+10\n" + raw + "-/--\n" + raw),
        (std::vector<std::string> {"2 +10: raw 25 = 12 1.0 21", "4 -/--: raw 25 = 12 1.0 21"}));
}

TEST(IrremoteDumpReader, ReadsArduinoIrremotesArraysAndVariables)
{
    // Its ReceiveDump example: headings and timings around the arrays name
    // nothing; the ticks are passed over for the array in µs; the address
    // and command are checked against its key.
    std::string ticks = "uint8_t rawTicks[25] = {";
    for (double us : Captured(kPower))
        ticks += std::to_string(int(us / 50)) + ",";
    const std::string file
        = "Protocol=Sony Address=0x1 Command=0x15 Raw-Data=0x95 12 bits LSB first\n"
          "\n"
          "Send with: IrSender.sendSony(0x1, 0x15, <numberOfRepeats>, 12);\n"
          "\n"
          "Raw result in internal ticks (50 us) - with leading gap\n"
          "rawData[26]: \n"
          " -65535\n"
          " +2400,- 600 +1200,- 600\n"
          "Sum: 18850\n"
          "Result as internal 8bit ticks (50 us) array - compensated with MARK_EXCESS_MICROS=20\n"
        + ticks + "};\n\nResult as microseconds array - compensated with MARK_EXCESS_MICROS=20\n"
        + RawData(Captured(kPower)) + "\n\nuint16_t address = 0x1;\nuint16_t command = 0x15;\n"
        + "uint32_t rawData = 0x95;\n";
    EXPECT_EQ(ReadAndDescribe(file), (std::vector<std::string> {"14 : raw 25 = 12 1.0 21"}));
}

TEST(IrremoteDumpReader, RefusesADumpWhoseLineCannotBeReadAndPassesOverTheBoardsNoise)
{
    // The noise of an ESP8266 starting, at another baud rate: no key.
    Reader reader;
    EXPECT_TRUE(reader.PassesOver("\xE5\x11\xF0 rst cause:2", 1));
    EXPECT_TRUE(reader.PassesOver("12:00:00.000 -> ", 1));
    EXPECT_FALSE(reader.PassesOver("Code      : 0xA90 (12 Bits)", 1));
    // A line of the dump that cannot be read refuses the dump it is in.
    testing::CollectKeys sink;
    reader.Line("Protocol  : SONY", 1, sink);
    reader.Line("uint16_t rawData[25] = {2448, 560,", 2, sink);
    EXPECT_FALSE(reader.PassesOver("\xE5\x11\xF0", 3));
    reader.Unreadable("\xE5\x11\xF0", 3, "the line is not UTF-8 text", sink);
    reader.Line("Protocol  : SONY", 4, sink);
    reader.Line("Code      : 0xA90 (12 Bits)", 5, sink);
    reader.Unreadable("uint32_t address = \xE5;", 6, "the line is not UTF-8 text", sink);
    reader.Unreadable("\xE5\x11\xF0", 7, "the line is not UTF-8 text", sink);
    reader.Unreadable("Protocol  : \xE5", 8, "the line is not UTF-8 text", sink);
    reader.Finish(sink);
    EXPECT_EQ(Describe(sink.keys),
              (std::vector<std::string> {
                  "1 : refused: line 3: the line is not UTF-8 text",
                  "4 : refused: line 6: the line is not UTF-8 text",
                  "8 : refused: the line is not UTF-8 text",
              }));
}

TEST(IrremoteDumpBid, IsSureOfADumpWhateverElseTheCaptureHolds)
{
    const std::string raw = RawData(Captured(kPower));
    const struct
    {
        std::vector<std::string_view> lines;
        int bid;
    } cases[] = {
        {{"12:00:00.000 -> ets Jan  8 2013,rst cause:2", "12:00:00.000 -> ",
          "12:00:00.100 -> Timestamp : 000001.000", "12:00:00.100 -> Library   : v2.8.6",
          "12:00:00.100 -> ", "12:00:00.100 -> Protocol  : SONY",
          "12:00:00.100 -> Code      : 0xA90 (12 Bits)"},
         100},
        {{"\xEF\xBB\xBFProtocol  : SONY\r", "Code      : 0xA90 (12 Bits)\r"}, 100},
        {{"junk", raw}, 100},
        {{"Timestamp : 000001.000", "Library   : v2.8.6"}, 60},
        {{"Code      : 0xA90 (12 Bits)"}, 40},
        // Arduino-IRremote's ticks give no durations of their own.
        {{"uint8_t rawTicks[25] = {48, 11};"}, 0},
        {{"Power\t0000 0067 0000 000d 0060 0018"}, 0},
        {{"name: Power", "type: parsed", "protocol: SIRC"}, 0},
        {{"Power,Sony12,1,-1,21"}, 0},
        {{}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines[0]);
}

} // namespace
} // namespace formats::irremote_dump
