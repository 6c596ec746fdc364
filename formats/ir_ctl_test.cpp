/*
 * Runs the ir-ctl and ir-keytable format through its reader, its bid and its writer. Text goes
 * through a fresh Reader, and the keys it hands out become one string apiece, so that line number,
 * name and numbers, or the reason of a refusal, are compared in one go. The writer's tests feed
 * Write's text back to a Reader, so a change to the command's shape or its comment on one side
 * alone shows as a mismatch. The tests share no changing state, just two helpers and a constant
 * key.
 */
#include "formats/ir_ctl.h"

#include "formats/testing/read_keys.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats::ir_ctl {
namespace {

using testing::Describe;

std::vector<std::string> Read(std::string_view text)
{
    // A Reader carries the last comment line and a held log frame from line to line, so one reused
    // for a second text could name or merge keys across the two. A log's last press with no
    // release after it comes out at Finish, so expectations such as the one-line log in the
    // refusals depend on that call too.
    Reader reader;
    return Describe(testing::ReadKeys(reader, text));
}

// The last line gets its CR LF as well. The reader drops the CR before it trims blanks; otherwise
// a name at the end of a line would be read as "Power\r".
std::string WithCrLf(const std::vector<std::string> &lines)
{
    std::string file;
    for (const std::string &line : lines)
        file += line + "\r\n";
    return file;
}

TEST(IrCtlReader, ReadsCommandsOfAllThreeCountsInEveryShape)
{
    // As people keep them in shell scripts and notes: a prompt or sudo
    // before the command, a device, each way of writing the option and the
    // protocol, several keys on a line, names in comments, CR LF.
    const std::string file = WithCrLf({
        "#!/bin/sh",
        "ir-ctl -S sony12:0x10015",
        "# Power",
        "ir-ctl -d /dev/lirc0 -S sony12:0x10015",
        "",
        "# not a name: a blank line follows",
        "",
        "$ sudo /usr/bin/ir-ctl --scancode=sony-15:0xa4003a   # Input",
        "ir-ctl -Ssony_20:0x1ae215 --scancode 'SONY20:0x1ae215' -S \"Sony12:21\"; sleep 1",
        "  ir-ctl -S sony15:0xff007f -g 30000 -S sony20:0x1fff7f && echo sent # Ends",
        "sleep 1",
        "ir-ctl --features",
    });
    EXPECT_EQ(Read(file),
              (std::vector<std::string> {
                  "2  12 1.0 21",
                  "4 Power 12 1.0 21",
                  "8 Input 15 4.5 58",
                  "9  20 26.226 21",
                  "9  20 26.226 21",
                  "9  12 0.0 21",
                  "10 Ends 15 31.7 127",
                  "10 Ends 20 31.255 127",
              }));
}

// A press ends in one of three ways here: by its release line (9 and 17), by a different frame or
// scancode (11, 13, 15, 19 and 22), or by the end of the text. What follows the scancode, "repeat"
// or "toggle=1", is no part of the comparison, so those lines still count as the same frame.
TEST(IrCtlReader, ReadsIrKeytableLogsOneKeyAPressNamedByItsKeyCode)
{
    // ir-keytable -t as it prints, its time stamps in front: each frame the
    // kernel decodes is a line, so a key sent three times shows three; the
    // EV_KEY line names it where the keymap loaded has it.
    const std::string file = WithCrLf({
        "Testing events. Please, press CTRL-C to abort.",
        "1558884012.419566: lirc protocol(sony12): scancode = 0x10015",
        "1558884012.419588: event type EV_MSC(0x04): scancode = 0x10015",
        "1558884012.419588: event type EV_KEY(0x01) key_code: KEY_POWER(0x0074) pressed",
        "1558884012.419588: event type EV_SYN(0x00).",
        "1558884012.464561: lirc protocol(sony12): scancode = 0x10015",
        "1558884012.464581: event type EV_MSC(0x04): scancode = 0x10015",
        "1558884012.509562: lirc protocol(sony12): scancode = 0x10015 repeat",
        "1558884012.709570: event type EV_KEY(0x01) key_code: KEY_POWER(0x0074) released",
        "1558884013.120001: lirc protocol(sony15): scancode = 0xa4003a",
        "1558884013.220001: lirc protocol(rc5): scancode = 0x1e01",
        "1558884013.265001: lirc protocol(rc5): scancode = 0x1e01 toggle=1",
        "1558884014.001000: lirc protocol(sony20): scancode = 0x1ae215",
        "1558884014.001020: event type EV_KEY(0x01) key_code: KEY_MENU(0x008b) pressed",
        "1558884014.046000: lirc protocol(sony12): scancode = 0x10015",
        "1558884014.091000: lirc protocol(sony12): scancode = 0x10015",
        "1558884014.300000: event type EV_KEY(0x01) key_code: KEY_POWER(0x0074) released",
        "1558884015.000000: lirc protocol(sony12): scancode = 0x10015",
        // An older ir-keytable's log: its events alone name no protocol.
        "1558884016.419588: event type EV_MSC(0x04): scancode = 0x10012",
        "1558884016.419588: event type EV_SYN(0x00).",
        "1558884016.464581: event type EV_MSC(0x04): scancode = 0x10012",
        "1558884017.000000: event type EV_MSC(0x04): scancode = 0x97001a",
    });
    EXPECT_EQ(Read(file),
              (std::vector<std::string> {
                  "2 KEY_POWER 12 1.0 21",
                  "10  15 4.5 58",
                  "11  refused: rc5, not a Sony SIRC key",
                  "13 KEY_MENU 20 26.226 21",
                  "15  12 1.0 21",
                  "18  12 1.0 21",
                  "19  refused: scancode \u201C0x10012\u201D names no protocol, which would say "
                  "whether it is Sony's and its bit count: a newer ir-keytable logs \u201Clirc "
                  "protocol(sony12): scancode = \u2026\u201D before it",
                  "22  refused: scancode \u201C0x97001a\u201D names no protocol, which would say "
                  "whether it is Sony's and its bit count: a newer ir-keytable logs \u201Clirc "
                  "protocol(sony12): scancode = \u2026\u201D before it",
              }));
}

TEST(IrCtlReader, RefusesWhatNamesNoSircKeyWithTheReason)
{
    // The number cases sit just past a limit. 0x100000000 needs 33 bits. In 0x200015 the device is
    // 0x20 = 32, over 31; in 0x10115 bits 8 to 15 hold 1, where a 15-bit frame has no subdevice;
    // in 0x10080 the function is 0x80 = 128, over 127. With "-S sony12 0x10015" the value is the
    // word "sony12" alone, and the scancode after it is passed over as no option.
    const std::vector<std::pair<std::string, std::string>> cases {
        {"ir-ctl -S sony:0x10015",
         "refused: protocol \u201Csony\u201D gives no bit count: the kernel names it sony12, "
         "sony15 or sony20"},
        {"ir-ctl -S necx:0x10015", "refused: necx, not a Sony SIRC key"},
        {"ir-ctl -S 0x10015",
         "refused: scancode \u201C0x10015\u201D has no protocol before "
         "it, as in sony12:0x10015"},
        {"ir-ctl -S sony12 0x10015",
         "refused: \u201Csony12\u201D is not a protocol and scancode, as in sony12:0x10015"},
        {"ir-ctl --send=power.txt",
         "refused: ir-ctl sends the pulses and spaces of file \u201Cpower.txt\u201D, which is "
         "not in this file: read that file (as mode2)"},
        {"ir-ctl -s power.txt",
         "refused: ir-ctl sends the pulses and spaces of file \u201Cpower.txt\u201D, which is "
         "not in this file: read that file (as mode2)"},
        {"ir-ctl -S sony12:power", "refused: scancode \u201Cpower\u201D is not a number"},
        {"ir-ctl -S sony12:0x", "refused: scancode \u201C0x\u201D is not a number"},
        {"ir-ctl -S sony12:-5", "refused: scancode \u201C-5\u201D is not a number"},
        {"ir-ctl -S sony12:0x100000000",
         "refused: scancode \u201C0x100000000\u201D is not a "
         "number"},
        {"ir-ctl -S sony12:0x200015",
         "refused: scancode \u201C0x200015\u201D does not fit a SIRC frame of 12 bits (device "
         "<< 16 | function, the device up to 31, the function up to 127)"},
        {"ir-ctl -S sony15:0x10115",
         "refused: scancode \u201C0x10115\u201D does not fit a SIRC frame of 15 bits (device "
         "<< 16 | function, the device up to 255, the function up to 127)"},
        {"ir-ctl -S sony20:0x10080",
         "refused: scancode \u201C0x10080\u201D does not fit a SIRC frame of 20 bits (device "
         "<< 16 | subdevice << 8 | function, the device up to 31, the function up to 127)"},
        {"ir-ctl -k KEY_POWER -K sony.toml",
         "refused: ir-ctl sends key code \u201CKEY_POWER\u201D by the keymap it is given, "
         "which is not in this file"},
        {"12.5: lirc protocol(sony12): scancode = 0x1000080",
         "refused: scancode \u201C0x1000080\u201D does not fit a SIRC frame of 12 bits "
         "(device << 16 | function, the device up to 31, the function up to 127)"},
    };
    // Comparing with a vector of one string also checks that a refused line gives exactly one key,
    // not a refusal and a second key from its remaining words.
    for (const auto &[line, reason] : cases)
        EXPECT_EQ(Read(line), std::vector<std::string> {"1  " + reason}) << line;
    // Lines that send nothing, or are not the tools', give no key.
    for (std::string_view line :
         {"ir-ctl", "ir-ctl -S", "ir-ctl -r -d /dev/lirc1", "lirc protocol(sony12) decoded",
          "protocol(sony12): scancode", "echo ir-ctl", "# ir-ctl -S sony12:0x10015"})
        EXPECT_EQ(Read(line), std::vector<std::string>()) << line;
}

TEST(IrCtlReader, BidsOnItsCommandsAndLogs)
{
    struct Case
    {
        std::vector<std::string_view> lines;
        int bid;
    };
    // Comment lines are left out of the count, so the script with "#!/bin/sh" has one line of one
    // and bids 100, while "sleep 1" makes it one of two, hence 60. Receiving with -r or asking for
    // --features sends nothing and does not count. The empty list has to give 0 although its
    // counts are equal, 0 and 0, which would otherwise pass for every line matching.
    const std::vector<Case> cases {
        {{"#!/bin/sh", "ir-ctl -S sony12:0x10015 # Power"}, 100},
        {{"Testing events. Please, press CTRL-C to abort.",
          "1.5: lirc protocol(sony12): scancode = 0x10015",
          "1.5: event type EV_MSC(0x04): scancode = 0x10015"},
         100},
        {{"ir-ctl -S sony12:0x10015\r", "sleep 1"}, 60},
        {{"ir-ctl --features"}, 0},
        {{"ir-ctl -r -d /dev/lirc1 > power.txt", "ir-ctl --send=power.txt"}, 60},
        {{"ir-ctl -k KEY_POWER -K sony.toml"}, 100},
        {{"ir-ctl -d /dev/lirc-sony -r"}, 0},
        {{"Power\t0000 0067 0000 000d"}, 0},
        {{}, 0},
    };
    // The message names the failing case by its first line; front() on an empty vector is
    // undefined, hence the test for the empty case.
    for (const Case &c : cases)
        EXPECT_EQ(Bid(c.lines), c.bid) << (c.lines.empty() ? "" : c.lines.front());
}

// Bits, device, subdevice and function, in that order: written as a scancode this is 1 << 16 | 21
// = 0x10015.
const conversion::SircKey kPower = conversion::KeyFromFrame(12, 1, 0, 21);

TEST(IrCtlWriter, WritesOneCommandAKeyItsNameInAComment)
{
    // "Menu # 2" shows that a name may hold the mark that starts a comment: the reader splits at
    // the first " #", which is the writer's own, and keeps the rest whole.
    const std::vector<NamedKey> keys {
        {"KEY_POWER", kPower},
        {"Input", conversion::KeyFromFrame(15, 164, 0, 58)},
        {"Menu # 2", conversion::KeyFromFrame(20, 26, 226, 21)},
        {"", conversion::KeyFromFrame(12, 31, 0, 127)},
    };
    const WriteResult result = Write(keys);
    // The text is compared whole with the stored script, so a change to the writer's spacing,
    // digits or line ends needs that file changed with it.
    EXPECT_EQ(result.text, testing::ReadFile(FORMATS_TESTDATA "/ir-ctl.sh"));
    EXPECT_TRUE(result.changes.empty());
    EXPECT_EQ(Read(result.text),
              (std::vector<std::string> {"1 KEY_POWER 12 1.0 21", "2 Input 15 4.5 58",
                                         "3 Menu # 2 20 26.226 21", "4  12 31.0 127"}));
}

TEST(IrCtlWriter, KeepsEachNameOnItsLineAndSaysWhatItChanged)
{
    // "Wide" and "Odd" are filled in field by field, as device 32 needs a sixth bit and no SIRC
    // frame has 13 bits. They are left out of the text, so eight keys give six lines. The lone tab
    // becomes a blank and is then trimmed away, so that key is written with no comment at all.
    const std::vector<NamedKey> keys {
        {"Lautst\u00E4rke +", kPower},
        {"#1", kPower},
        {"Tab\there", kPower},
        {" Mute ", kPower},
        {"\t", kPower},
        {"Caf\xE9", kPower}, // Latin-1, which the reader would refuse the line for
        {"Wide", {12, 32, 0, 21}},
        {"Odd", {13, 1, 0, 21}},
    };
    const WriteResult result = Write(keys);
    EXPECT_EQ(Read(result.text),
              (std::vector<std::string> {"1 Lautst\u00E4rke + 12 1.0 21", "2 #1 12 1.0 21",
                                         "3 Tab here 12 1.0 21", "4 Mute 12 1.0 21", "5  12 1.0 21",
                                         "6 Caf\uFFFD 12 1.0 21"}));
    const std::string why = ": a name in a comment after an ir-ctl command is one line of "
                            "UTF-8, with no control characters or blanks at its ends.";
    // The first two names are written as they are and so are not listed. The messages show a tab
    // as an arrow and a stray byte as U+FFFD, which is why the name "Caf\xE9" looks the same
    // before and after its change.
    EXPECT_EQ(result.changes,
              (std::vector<std::string> {
                  "The name \u201CTab\u2192here\u201D is written \u201CTab here\u201D" + why,
                  "The name \u201C Mute \u201D is written \u201CMute\u201D" + why,
                  "The name \u201C\u2192\u201D is written \u201C\u201D" + why,
                  "The name \u201CCaf\uFFFD\u201D is written \u201CCaf\uFFFD\u201D" + why,
                  "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of "
                  "12 bits.",
                  "The key \u201COdd\u201D is left out: a SIRC frame has 12, 15 or 20 bits, not "
                  "13.",
              }));
}

TEST(IrCtlWriter, WritesEveryKeyOfItsFieldsEdgesSoThatItReadsBack)
{
    const std::vector<NamedKey> keys = testing::FieldEdgeKeys();
    Reader reader;
    const std::vector<ListedKey> read = testing::ReadKeys(reader, Write(keys).text);
    // A fatal check, as the loop indexes both lists by the same i and would run past the end of a
    // shorter one.
    ASSERT_EQ(read.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A refused key has its numbers cleared and the reason in text, so the kind is checked
        // first and prints that reason. The names must come back unchanged too.
        EXPECT_EQ(read[i].kind, ListedKey::Kind::Numbers) << read[i].text;
        EXPECT_EQ(read[i].key, keys[i].key) << keys[i].name;
        EXPECT_EQ(read[i].name, keys[i].name);
    }
}

} // namespace
} // namespace formats::ir_ctl
