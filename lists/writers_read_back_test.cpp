// What each writer writes, read back by the list reader as a front end
// reads a file: every format's keys converted as they were written, and the
// names the list reader gives. Here rather than beside the writers, since
// the list reader is a layer above them.
#include "conversion/pipeline.h"
#include "conversion/utf8.h"
#include "formats/broadlink.h"
#include "formats/code_lines.h"
#include "formats/esphome.h"
#include "formats/flipper.h"
#include "formats/ir_ctl.h"
#include "formats/irdb_csv.h"
#include "formats/json_document.h"
#include "formats/key_codes.h"
#include "formats/keymap.h"
#include "formats/lirc.h"
#include "formats/mode2.h"
#include "formats/notations.h"
#include "formats/outputs.h"
#include "formats/pronto_lines.h"
#include "formats/sendir.h"
#include "formats/tasmota.h"
#include "formats/testing/read_keys.h"
#include "formats/testing/sirc_frame.h"
#include "formats/testing/writer_fixtures.h"
#include "lists/testing/list_reader.h"
#include "timing/decoder.h"
#include "timing/pronto_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace formats::irdb_csv {
namespace {

using conversion::KeyFromFrame;

// Each key the list reader finds in text: its name, or why it is refused.
std::vector<std::string> ReadNames(std::string_view text)
{
    const lists::testing::ListRead read = lists::testing::ReadByTheListReader(text);
    std::vector<std::string> names;
    for (const lists::KeyEntry &entry : read.keys)
        names.push_back(entry.converted() ? entry.name : "refused: " + entry.note);
    // A text taken for another format might still give the right names, so the format is checked
    // too. EXPECT and not ASSERT, which returns without a value and so works only in a void
    // function.
    EXPECT_EQ(read.format, InputNamed("csv"));
    return names;
}

TEST(IrdbCsvWriter, WritesTheGoldenFileThatTheListReaderReadsBack)
{
    // Names that CSV has to quote (a comma, a quote mark), one that looks like a comment, one with
    // a line break and an empty one. 128 needs 8 bits where a SIRC command has 7, so that key must
    // be dropped while those around it are still written.
    const std::vector<NamedKey> keys {
        {"Power", {12, 1, 0, 21}},
        {"Input", KeyFromFrame(15, 164, 0, 58)},
        {"Menu, top", KeyFromFrame(20, 26, 226, 21)},
        {"Too wide", {12, 1, 0, 128}},
        {"Say \"hi\"", {15, 31, 7, 127}},
        {"#1", {15, 0, 0, 0}},
        {"Vol\r\nUp ", {20, 0, 0, 0}},
        {"", {12, 31, 0, 127}},
    };
    // Eight keys less the one left out are seven rows; the nameless last one is read back as "8",
    // its line, so one line stands above the rows.
    const WriteResult written = Write(keys);
    // Compared as a whole, so a deliberate change of the output needs the golden file changed with
    // it; reading back alone would miss a change that the reader accepts either way.
    EXPECT_EQ(written.text, testing::ReadFile(FORMATS_TESTDATA "/irdb.csv"));
    // CR and LF each show as an arrow in the message but together become one space, and the blank
    // at the end is dropped. The empty name brings no entry.
    EXPECT_EQ(
        written.changes,
        (std::vector<std::string> {
            "The key \u201CToo wide\u201D is left out: its fields do not fit a SIRC frame of "
            "12 bits.",
            "The name \u201CVol\u21B5\u21B5Up \u201D is written \u201CVol Up\u201D: a name here is "
            "one line, with no blanks around it.",
        }));
    // The reader names a key without a name by its line.
    EXPECT_EQ(ReadNames(written.text),
              (std::vector<std::string> {"Power", "Input", "Menu, top", "Say \"hi\"", "#1",
                                         "Vol Up", "8"}));
}

} // namespace
} // namespace formats::irdb_csv

namespace formats::pronto_lines {
namespace {

TEST(ProntoLinesWriter, WritesNamesTheListReaderGivesBack)
{
    // A NUL or bytes that are not UTF-8 would have the reader refuse the
    // whole line; a name of blanks alone is no name.
    const std::vector<NamedKey> keys {
        {"A\0B"s, {12, 1, 0, 1}},
        {"caf\xC3\xA9 \xFF\xC3", {12, 1, 0, 2}},
        {"\xED\xA0\x80", {12, 1, 0, 3}}, // a surrogate
        {"  ", {12, 1, 0, 4}},
        {"  # not a comment", {12, 1, 0, 5}},
        {"\xE2\x99\xAA Sound", {12, 1, 0, 6}},
        {"Del\x7F~", {12, 1, 0, 7}},
        {"Unit\x1F!", {12, 1, 0, 8}},
    };
    // In the order of the keys. Each byte that is not part of valid UTF-8 becomes its own U+FFFD:
    // two for FF and the cut-off C3, three for the surrogate. The name of blanks comes back as
    // "4", its line, and the underscore keeps the # from opening a comment line.
    const std::vector<std::string> names {"A B",
                                          "caf\xC3\xA9 \uFFFD\uFFFD",
                                          "\uFFFD\uFFFD\uFFFD",
                                          "4",
                                          "_# not a comment",
                                          "\xE2\x99\xAA Sound",
                                          "Del ~",
                                          "Unit !"};
    const WriteResult written = Write(keys);
    // One change for each name but the sixth, which is valid UTF-8 without control characters and
    // stays as it was.
    EXPECT_EQ(written.changes.size(), 7u);

    std::vector<std::string> read;
    for (const lists::KeyEntry &entry : lists::testing::ReadByTheListReader(written.text).keys) {
        EXPECT_TRUE(entry.converted()) << entry.name << ": " << entry.note;
        read.push_back(entry.name);
    }
    EXPECT_EQ(read, names);
}

} // namespace
} // namespace formats::pronto_lines

namespace formats {
namespace {

using testing::Describe;

// What a key read back is compared on: its name and its three code lines.
struct Read
{
    std::string name;
    // One code line for each entry of code_lines::kModels, in its order. The loops that fill it
    // use one index for both, so this length and kModels.size() must stay equal.
    std::array<std::string, 3> codes;

    friend bool operator==(const Read &, const Read &) = default;
    friend std::ostream &operator<<(std::ostream &out, const Read &read)
    {
        return out << read.name << " " << read.codes[0] << " " << read.codes[1] << " "
                   << read.codes[2];
    }
};

Read Expected(const NamedKey &key)
{
    Read read {key.name, {}};
    for (std::size_t m = 0; m < code_lines::kModels.size(); ++m)
        read.codes[m] = conversion::CodeLine(key.key, code_lines::kModels[m].suffix);
    return read;
}

// The written lines, cut at LF.
std::vector<std::string_view> Lines(std::string_view text)
{
    // The views point into text, which must outlive them. An LF at the very end opens no empty
    // line: "a", LF, "b" gives two lines, "a", LF only one.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // For a last line without an LF, end + 1 would wrap from npos to 0, nothing would be
        // removed and the loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// The keys a format's own reader reads back, for the formats that give
// numbers; the name is left empty in the codes, which hold none.
std::vector<Read> ReadByItsReader(FormatReader &reader, const std::string &text)
{
    std::vector<Read> read;
    for (const ListedKey &key : testing::ReadKeys(reader, text)) {
        EXPECT_EQ(key.kind, ListedKey::Kind::Numbers) << Describe(key);
        read.push_back(Expected({key.name, key.key}));
    }
    return read;
}

// Each line's Pronto text as the main window converts it, with no warning.
std::vector<Read> ReadInTheMainWindow(const std::string &text)
{
    std::vector<Read> read;
    conversion::Text pronto;
    for (std::string_view line : Lines(text)) {
        // For a line without a tab, npos + 1 wraps to 0: the whole line is then taken both as the
        // name and as the Pronto text, and the name no longer matches.
        const std::size_t tab = line.find('\t');
        EXPECT_FALSE(conversion::DecodeUtf8(line.substr(tab + 1), pronto));
        const conversion::Conversion conversion = conversion::ConvertPronto(pronto);
        EXPECT_TRUE(conversion.converted()) << line;
        EXPECT_TRUE(conversion.warnings.empty()) << line;
        Read key {std::string(line.substr(0, tab)), {}};
        for (std::size_t m = 0; m < key.codes.size(); ++m)
            key.codes[m] = conversion::ToUtf8(conversion.codes[m]);
        read.push_back(key);
    }
    return read;
}

// Each row as today's list reader converts it, the file told as format.
std::vector<Read> ReadByTheListReader(const std::string &text, std::string_view format)
{
    std::vector<Read> read;
    // The reader gets the text alone and has to tell the format from it; the check at the end
    // catches a file that gives the right keys but is taken for another kind.
    const lists::testing::ListRead list = lists::testing::ReadByTheListReader(text);
    for (const lists::KeyEntry &entry : list.keys) {
        EXPECT_TRUE(entry.converted()) << entry.line << ": " << entry.note;
        Read key {entry.name, {}};
        for (std::size_t m = 0; m < key.codes.size(); ++m)
            key.codes[m] = conversion::ToUtf8(entry.conversion.codes[m]);
        read.push_back(key);
    }
    EXPECT_EQ(list.format, InputNamed(format));
    return read;
}

TEST(Outputs, WriteWhatEachReaderReadsBackTheSame)
{
    const std::vector<NamedKey> keys = testing::RoundTripKeys();
    std::vector<Read> expected, byBits, unnamed, onceEach;
    std::vector<std::string> leftOut; // what a keymap, holding a key once, leaves out
    for (const NamedKey &key : keys)
        expected.push_back(Expected(key));
    for (int bits : {12, 15, 20}) // LIRC writes a remote a bit count
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i].key.bits == bits) {
                byBits.push_back(Expected(keys[i]));
                if (std::find_if(keys.begin(), keys.begin() + std::ptrdiff_t(i),
                                 [&](const NamedKey &k) { return k.key == keys[i].key; })
                    == keys.begin() + std::ptrdiff_t(i))
                    onceEach.push_back(Expected(keys[i]));
                else
                    leftOut.push_back(keys[i].name);
            }
    for (const NamedKey &key : keys)
        unnamed.push_back(Expected({"", key.key}));

    // How each output's text is read back: by its format's own reader, or
    // by the reader a user would use on it. Every output written by its
    // writer has one.
    const std::map<std::string_view, std::function<void(const WriteResult &)>> readBack {
        {"codes",
         [&](const WriteResult &written) {
             code_lines::Reader reader;
             EXPECT_EQ(ReadByItsReader(reader, written.text), unnamed);
         }},
        {"names-and-codes",
         [&](const WriteResult &written) {
             code_lines::Reader reader;
             EXPECT_EQ(ReadByItsReader(reader, written.text), expected);
         }},
        {"esphome",
         [&](const WriteResult &written) {
             esphome::Reader reader;
             EXPECT_EQ(ReadByItsReader(reader, written.text), expected);
         }},
        {"tasmota",
         [&](const WriteResult &written) {
             tasmota::Reader reader;
             EXPECT_EQ(ReadByItsReader(reader, written.text), expected);
         }},
        {"flipper",
         [&](const WriteResult &written) {
             flipper::Reader reader;
             EXPECT_EQ(ReadByItsReader(reader, written.text), expected);
         }},
        {"ir-ctl",
         [&](const WriteResult &written) {
             ir_ctl::Reader reader;
             EXPECT_EQ(ReadByItsReader(reader, written.text), expected);
         }},
        {"mode2",
         [&](const WriteResult &written) {
             mode2::Reader reader;
             const std::vector<ListedKey> read = testing::ReadKeys(reader, written.text);
             ASSERT_EQ(read.size(), keys.size());
             for (std::size_t i = 0; i < keys.size(); ++i) {
                 EXPECT_EQ(read[i].name, keys[i].name);
                 const timing::Decoded decoded = timing::DecodeSirc(read[i].signal.once);
                 EXPECT_EQ(decoded.key, keys[i].key) << keys[i].name << ": " << decoded.reason;
                 EXPECT_EQ(decoded.note, "") << keys[i].name;
             }
         }},
        {"keymap",
         [&](const WriteResult &written) {
             keymap::Reader reader;
             EXPECT_EQ(ReadByItsReader(reader, written.text), onceEach);
         }},
        {"lirc",
         [&](const WriteResult &written) {
             lirc::Reader reader;
             EXPECT_EQ(ReadByItsReader(reader, written.text), byBits);
         }},
        {"sendir",
         [&](const WriteResult &written) {
             sendir::Reader reader;
             const std::vector<ListedKey> read = testing::ReadKeys(reader, written.text);
             ASSERT_EQ(read.size(), keys.size());
             for (std::size_t i = 0; i < keys.size(); ++i) {
                 EXPECT_EQ(read[i].name, keys[i].name);
                 EXPECT_EQ(read[i].kind, ListedKey::Kind::Durations) << Describe(read[i]);
                 EXPECT_EQ(read[i].signal.carrierHz, 40000);
                 EXPECT_EQ(read[i].signal.once, std::vector<double>()) << keys[i].name;
                 EXPECT_EQ(read[i].signal.repeat, testing::Frame(keys[i].key)) << keys[i].name;
             }
         }},
        {"sendir-plain",
         [&](const WriteResult &written) {
             // The iTach's commands, a CR after each: the lines of
             // sendir without their names, read back as they are.
             EXPECT_EQ(written.text.find('\n'), std::string::npos);
             std::string lines = written.text;
             std::replace(lines.begin(), lines.end(), '\r', '\n');
             const WriteResult named = WriteKeys(*OutputNamed("sendir"), keys, {});
             std::string unnamedLines;
             for (std::string_view line : Lines(named.text))
                 unnamedLines += std::string(line.substr(line.find('\t') + 1)) + "\n";
             EXPECT_EQ(lines, unnamedLines);
             std::vector<Read> byLine = unnamed;
             for (std::size_t i = 0; i < byLine.size(); ++i)
                 byLine[i].name = std::to_string(i + 1);
             EXPECT_EQ(ReadByTheListReader(written.text, "sendir"), byLine);
         }},
        {"pronto",
         [&](const WriteResult &written) {
             EXPECT_EQ(ReadInTheMainWindow(written.text), expected);
         }},
        {"csv",
         [&](const WriteResult &written) {
             EXPECT_EQ(ReadByTheListReader(written.text, "csv"), expected);
         }},
        {"broadlink",
         [&](const WriteResult &written) {
             EXPECT_EQ(ReadByTheListReader(written.text, "broadlink"), expected);
         }},
        {"home-assistant",
         [&](const WriteResult &written) {
             EXPECT_EQ(ReadByTheListReader(written.text, "home-assistant"), expected);
         }},
        {"smartir",
         [&](const WriteResult &written) {
             EXPECT_EQ(ReadByTheListReader(written.text, "smartir"), expected);
         }},
        {"notations",
         [&](const WriteResult &written) {
             // Each row's code lines are the key's, under the header.
             const std::vector<std::string_view> rows = Lines(written.text);
             ASSERT_EQ(rows.size(), keys.size() + 1);
             for (std::size_t i = 0; i < keys.size(); ++i) {
                 std::string_view row = rows[i + 1];
                 for (int cell = 0; cell <= notations::Nx7000Code; ++cell)
                     row.remove_prefix(row.find('\t') + 1);
                 EXPECT_EQ(row.substr(0, row.find('\t')),
                           conversion::CodeLine(keys[i].key, conversion::kRemoteModels[0].suffix))
                     << keys[i].name;
             }
         }},
    };

    for (const Output &output : Outputs()) {
        if (output.writtenBy != WrittenBy::Writer)
            continue;
        for (std::size_t model = 0; model < (output.codeLines ? code_lines::kModels.size() : 1);
             ++model) {
            SCOPED_TRACE(std::string(output.name) + " " + std::to_string(model));
            const WriteResult written = WriteKeys(output, keys, {model, "TV"});
            if (output.name == "keymap") {
                // The keys it leaves out, in order, and those written whose
                // names give no key code (KEY_12), each said.
                std::vector<std::string> left, noKeyCode, expectedNoKeyCode;
                for (const std::string &change : written.changes) {
                    const std::size_t open = change.find("\u201C") + 3;
                    const std::string name = change.substr(open, change.find("\u201D") - open);
                    const std::string said = change.substr(open + name.size() + 3);
                    if (said.starts_with(" is left out: its scancode"))
                        left.push_back(name);
                    else if (said.starts_with(" has no Linux key code: it is written KEY_UNKNOWN"))
                        noKeyCode.push_back(name);
                    else
                        ADD_FAILURE() << change;
                }
                for (const Read &key : onceEach)
                    if (!key_codes::KeyCodeOf(key.name))
                        expectedNoKeyCode.push_back(key.name);
                EXPECT_EQ(left, leftOut);
                EXPECT_EQ(written.leftOut, leftOut.size());
                EXPECT_EQ(noKeyCode, expectedNoKeyCode);
            } else
                EXPECT_EQ(written.changes, std::vector<std::string>());
            // A format both read and written, under one name, is told as
            // itself from what its writer writes.
            if (const Input *input = InputNamed(output.name)) {
                EXPECT_EQ(lists::testing::ReadByTheListReader(written.text).format, input);
            }
            const auto check = readBack.find(output.name);
            ASSERT_NE(check, readBack.end()) << output.name << " is not read back";
            check->second(written);
        }
    }
}

// Every output of times ends each frame with 10 ms off at least, where the
// 45 ms period leaves 6.6 ms after the longest frames (twenty 1s):
// IRremoteESP8266's decoders take no shorter off time as a frame's end (its
// sendir decoder gives UNKNOWN), and its sender keeps as much.
TEST(Outputs, EndEachFrameOfTimesWithAnOffTimeReceiversTakeAsItsEnd)
{
    const std::vector<NamedKey> keys = testing::RoundTripKeys();
    // Each key's durations as the output's reader gives them back.
    const auto byItsReader = [](FormatReader &reader, const std::string &text, bool repeat) {
        std::vector<std::vector<double>> signals;
        for (const ListedKey &key : testing::ReadKeys(reader, text))
            signals.push_back(repeat ? key.signal.repeat : key.signal.once);
        return signals;
    };
    const struct
    {
        std::string_view output;
        double shortUs; // what rounding to the output's own unit may take off 10 ms
        std::function<std::vector<std::vector<double>>(const std::string &)> signals;
    } cases[] = {
        {"sendir", 0,
         [&](const std::string &text) {
             sendir::Reader reader;
             return byItsReader(reader, text, true);
         }},
        {"mode2", 0,
         [&](const std::string &text) {
             mode2::Reader reader;
             return byItsReader(reader, text, false);
         }},
        {"broadlink", 0.5 * 8192 / 269,
         [&](const std::string &text) {
             const std::unique_ptr<FormatReader> reader = broadlink::MakeReader();
             return byItsReader(*reader, text, false);
         }},
        {"pronto", 0,
         [](const std::string &text) {
             std::vector<std::vector<double>> signals;
             for (std::string_view line : Lines(text)) {
                 const timing::ProntoDecoding read
                     = timing::DecodePronto(line.substr(line.find('\t') + 1));
                 signals.emplace_back(read.signal.durationsUs().begin(),
                                      read.signal.durationsUs().end());
             }
             return signals;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output);
        const std::vector<std::vector<double>> signals
            = c.signals(WriteKeys(*OutputNamed(c.output), keys, {}).text);
        ASSERT_EQ(signals.size(), keys.size());
        std::size_t gaps = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const timing::Decoded decoded = timing::DecodeSirc(signals[i]);
            ASSERT_EQ(decoded.key, keys[i].key) << keys[i].name << ": " << decoded.reason;
            for (const timing::SircFrame &frame : decoded.frames) {
                if (frame.length != 2 + 2 * std::size_t(frame.bits))
                    continue; // the signal ends on the frame's last on time
                EXPECT_GE(signals[i][frame.start + frame.length - 1], 10000 - c.shortUs)
                    << keys[i].name;
                ++gaps;
            }
        }
        EXPECT_GE(gaps, keys.size());
    }
}

// A JSON file is read back whole, up to 16 MiB: its writer writes no more
// than that, and says which keys it left out.
TEST(Outputs, JsonFilesHoldNoMoreThanTheirReaderReadsBack)
{
    // Names long enough that some 15,000 keys fill the file.
    constexpr std::size_t kKeys = 17'000;
    const std::string padding(1000, '.');
    struct Case
    {
        const char *output;
        bool remotes; // the keys of two devices, one of them written at the end
        bool groups; // SmartIR's objects of commands, "sources/HDMI 1"
    };
    for (const Case &c :
         {Case {"home-assistant", false, false}, Case {"home-assistant", true, false},
          Case {"smartir", false, false}, Case {"smartir", true, true}}) {
        SCOPED_TRACE(std::string(c.output) + (c.remotes ? ", two remotes" : "")
                     + (c.groups ? ", groups" : ""));
        std::vector<NamedKey> keys;
        for (unsigned i = 0; i < kKeys; ++i)
            keys.push_back({(c.groups && i % 2 ? "sources/" : "") + std::to_string(i) + padding,
                            {12, 1, 0, i % 128},
                            c.remotes ? (i % 3 ? "TV" : "AMP") : ""});
        const WriteResult written = WriteKeys(*OutputNamed(c.output), keys, {});
        EXPECT_LE(written.text.size(), JsonDocument::kMaxBytes);
        EXPECT_GT(written.text.size(), JsonDocument::kMaxBytes - 4096);
        const lists::testing::ListRead read = lists::testing::ReadByTheListReader(written.text);
        EXPECT_EQ(read.format, InputNamed(c.output));
        ASSERT_LT(read.keys.size(), kKeys);
        for (const lists::KeyEntry &entry : read.keys)
            ASSERT_TRUE(entry.converted()) << entry.line << ": " << entry.note;
        const std::size_t leftOut = kKeys - read.keys.size();
        EXPECT_EQ(written.leftOut, leftOut);
        ASSERT_FALSE(written.changes.empty());
        EXPECT_TRUE(written.changes.back().ends_with(
            " and the " + std::to_string(leftOut - 1)
            + " more are left out: they would take the file past 16 MiB, the most that is read "
              "back of "
            + (c.output == std::string_view("smartir") ? "a SmartIR code file"
                                                       : "a Home Assistant file")
            + "; convert the list in parts."))
            << written.changes.back();
    }
    // A list that fits is written whole.
    const WriteResult whole
        = WriteKeys(*OutputNamed("home-assistant"), testing::RoundTripKeys(), {});
    EXPECT_EQ(whole.leftOut, 0u);
}

} // namespace
} // namespace formats
