#include "lists/key_list.h"

#include "formats/broadlink.h"
#include "formats/irdb_csv.h"
#include "formats/quote.h"
#include "lists/list_feed.h"
#include "lists/list_messages.h"
#include "lists/testing/command_line_words.h"
#include "lists/text_lines.h"

#include "conversion/testing/sirc_pronto.h"
#include "conversion/utf8.h"
#include "timing/testing/allocation_count.h"
#include "timing/testing/sirc_signal.h"
#include "timing/window_reading.h"

#include <array>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace lists {
namespace {

using namespace conversion;
constexpr std::string_view kCsvHeader = formats::irdb_csv::kHeader;

std::string Pronto(const conversion::SircKey &key)
{
    return ToUtf8(conversion::testing::SircPronto(key));
}

ReadOptions Literal(std::optional<Text> bits = {}, const FrontEndWords &words = {})
{
    ReadOptions options;
    options.literal = true;
    options.bits = std::move(bits);
    options.words = words;
    return options;
}

// Every line of a list through the reader, fed in pieces of pieceSize: the
// keys it gives, as "line name code", "line name code check: note" or
// "line name refused: reason", and its notices as "notice: text".
std::vector<std::string> ReadList(const std::string &list, ReadOptions options = {},
                                  std::size_t pieceSize = std::string::npos,
                                  std::string_view fileName = {})
{
    ListFeed feed(std::move(options));
    feed.StartFile(fileName);
    std::vector<std::string> keys;
    const auto onKey = [&](const KeyEntry &entry) {
        std::string key = std::to_string(entry.line) + " " + entry.name + " ";
        if (!entry.converted()) {
            key += "refused: " + entry.note;
        } else {
            key += ToUtf8(entry.conversion.codes[0]);
            if (entry.status == KeyEntry::Status::Check)
                key += " check: " + entry.note;
        }
        keys.push_back(key);
    };
    const auto onNotice = [&](const FileNotice &notice) {
        keys.push_back(notice.kind == FileNotice::Kind::Warning
                           ? std::to_string(notice.line) + " warning: " + notice.text
                           : "notice: " + notice.text);
    };
    for (std::size_t at = 0; at < list.size(); at += pieceSize)
        feed.Feed(std::string_view(list).substr(at, pieceSize), onKey, onNotice);
    feed.Finish(onKey, onNotice);
    return keys;
}

// A Pronto text made from its times, as a learning remote writes it.
std::string Learned(const SircKey &key, unsigned carrierWord = 0x67,
                    const std::vector<double> &once = {})
{
    return timing::testing::ProntoText(carrierWord, once, timing::testing::Frames(key));
}

TEST(KeyListReader, ProntoLinesByTimingWithAndWithoutNames)
{
    const std::string list = "\xEF\xBB\xBF# a TV\n" + Pronto({12, 1, 0, 21}) + "\r\n" + "\n"
        + "Volume up\t" + Pronto({12, 1, 0, 18}) + "\n" + "bad \xFF byte\n"
        + "Input: " + Pronto({15, 4, 5, 58}) + "\n" + "Guide  " + Pronto({20, 26, 73, 100}) + "\n"
        + "Half\t" + Pronto({20, 26, 73, 100}).substr(0, 134) + "\n" + "Odd\t"
        + Pronto({15, 4, 5, 58}).replace(15, 4, "0011");
    const std::vector<std::string> expected {
        "2 2 01010000001500000003",
        "4 Volume up 01010000001200000003",
        "5 warning: " + messages::LineReadAsLatin1(5, "\u00FF"),
        "5 5 refused: word 1 is \u201Cbad\u201D, not four hexadecimal digits",
        "6 Input 02040500003A00000003",
        "7 Guide 031A4900006400000003",
        "8 Half refused: the text ends inside bit 11 of the frame (the text has 27 words, its "
        "header promises 46)",
        "9 Odd refused: the text has 36 words, its header promises 38",
    };
    // However the input is cut, and whether or not the first lines are held.
    for (std::size_t pieceSize : {std::size_t(1), std::size_t(7), std::string::npos})
        EXPECT_EQ(ReadList(list, {}, pieceSize), expected) << pieceSize;
    // Whatever its lines end in: LF, CR LF, or CR alone as an old Mac
    // editor saves them.
    for (const std::string_view lineEnd : {"\r\n", "\r"}) {
        std::string ended;
        for (const char c : list)
            if (c == '\n')
                ended += lineEnd;
            else if (c != '\r')
                ended += c;
        for (std::size_t pieceSize : {std::size_t(1), std::size_t(7), std::string::npos})
            EXPECT_EQ(ReadList(ended, {}, pieceSize), expected) << pieceSize;
    }
}

TEST(KeyListReader, LiteralReadsAsTheMainWindowDoes)
{
    const std::string odd = Pronto({15, 4, 5, 58}).replace(15, 4, "0011");
    const std::string list = "Volume up\t" + Pronto({12, 1, 0, 18}) + "\n" + "Odd\t" + odd + "\n";
    EXPECT_EQ(ReadList(list, Literal()),
              (std::vector<std::string> {
                  "1 Volume up 01010000001200000003",
                  "2 Odd refused: Word 4 (0011) gives no bit count: type 12, 15 or 20 into the "
                  "Bits box and convert again.",
              }));
    // A count for the texts whose word 4 names none, and for no text that
    // holds no SIRC frame, nor one whose word 3 names another length.
    const std::string onceTwenty = Pronto({20, 26, 73, 100}).replace(10, 9, "0015 0000");
    EXPECT_EQ(
        ReadList(odd + "\nGarbage\tthis is not a code\nOnce\t" + onceTwenty + "\n", Literal(U"15")),
        (std::vector<std::string> {
            "1 1 02040500003A00000003",
            "2 Garbage refused: Word 1 is \u201Cthis\u201D, not four hexadecimal digits: it "
            "holds a character that is not a hexadecimal digit, and the words after it may "
            "be misread. Check the text and convert again.",
            "3 Once refused: Word 3 (0015) says the code sends a 20-bit frame once, from "
            "word 5. The Bits box holds \u201C15\u201D, at which that frame gives another "
            "key's code: type 20 into it and convert again.",
        }));
    // A byte-order mark before the first line is no part of its name; one
    // before a later line is.
    EXPECT_EQ(ReadList("\xEF\xBB\xBFVolume up\t" + Pronto({12, 1, 0, 18}) + "\n\xEF\xBB\xBFMute\t"
                           + Pronto({12, 1, 0, 20}),
                       Literal()),
              (std::vector<std::string> {"1 Volume up 01010000001200000003",
                                         "2 \xEF\xBB\xBFMute 01010000001400000003"}));
    // Refusals in the words of the front end that reads the list.
    EXPECT_EQ(ReadList(odd, Literal({}, testing::kCommandLineWords)),
              (std::vector<std::string> {"1 1 refused: Word 4 (0011) gives no bit count: give "
                                         "--literal --bits 12, 15 or 20."}));
}

// Both readings take a key's name off its line the same way, however it is
// set off, and leave the main window's reading the code alone.
TEST(KeyListReader, BothReadingsFindTheNameAlike)
{
    const std::string code = Pronto({12, 1, 0, 21});
    const std::string list = "Power\t" + code + "\nVolume up: " + code + "\nVol down " + code
        + "\n  Lead in  " + code + "\nTwo tabs\t\t" + code + "\nTab blank\t " + code + "\n";
    const std::vector<std::string> expected {
        "1 Power 01010000001500000003",    "2 Volume up 01010000001500000003",
        "3 Vol down 01010000001500000003", "4 Lead in 01010000001500000003",
        "5 Two tabs 01010000001500000003", "6 Tab blank 01010000001500000003",
    };
    EXPECT_EQ(ReadList(list), expected);
    EXPECT_EQ(ReadList(list, Literal()), expected);
    // A Pronto code of another type is no Sony key, but its name is its
    // name in both readings.
    for (const ReadOptions &options : {ReadOptions {}, Literal()}) {
        const std::vector<std::string> read
            = ReadList("RC5 power\t5000 0073 0000 0001 0001 0001\n", options);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_TRUE(read[0].starts_with("1 RC5 power refused: ")) << read[0];
    }
    // A text that is no Pronto code keeps what comes before its tab as its
    // name, and its words for the reading to refuse.
    EXPECT_EQ(ReadList("Power\t" + code + "\nGarbage\tthis is not a code\n", Literal()),
              (std::vector<std::string> {
                  "1 Power 01010000001500000003",
                  "2 Garbage refused: Word 1 is \u201Cthis\u201D, not four hexadecimal digits: it "
                  "holds a character that is not a hexadecimal digit, and the words after it may "
                  "be misread. Check the text and convert again."}));
}

// Learned codes that the timing decoder reads right and the main window
// reads otherwise: each is a key to check, whose note says why.
TEST(KeyListReader, SaysWhereTheMainWindowReadsOtherwise)
{
    struct Case
    {
        const char *what;
        std::string text;
        std::string read; // the row as ReadList gives it
    };
    // Bit 4 of function 18 is a 0; a burst of 0017 there is still 600 µs.
    std::string short4 = Pronto({15, 16, 1, 18});
    short4.replace(5 * 13 - 5, 4, "0017");
    std::string shortTwo = short4;
    shortTwo.replace(5 * 19 - 5, 4, "001a");
    const SircKey guide {20, 26, 73, 100};
    const std::vector<double> startUp {300, 13000};
    const Case kCases[] {
        {"one short burst", short4,
         "1 1 02100100001200000003 check: the main window reads bit 4 (0017) as 1: Sony 15, "
         "device 16.1, function 26"},
        {"two short bursts", shortTwo,
         "1 1 02100100001200000003 check: the main window reads bits 4 (0017) and 7 (001a) as "
         "1: Sony 15, device 16.1, function 90"},
        {"a short burst in lower-case hex",
         [&] {
             std::string text = short4;
             return text.replace(5 * 19 - 5, 4, "001f");
         }(),
         "1 1 02100100001200000003 check: the main window reads bits 4 (0017) and 7 (001f) as "
         "1: Sony 15, device 16.1, function 90"},
        {"38 kHz, every 0 burst 0017", Learned(guide, 0x6D),
         // Its 0 bits: function 100 is 1100100, device 26 is 01011, 73 is 10010010.
         "1 1 031A4900006400000003 check: the main window reads bits 1 (0017), 2 (0017), 4 "
         "(0017), 5 (0017), 8 (0017), 10 (0017), 14 (0017), 15 (0017), 17 (0017), 18 (0017) and "
         "20 (0017) as 1: Sony 20, device 31.255, function 127"},
        {"a start-up burst in the once part", Learned(guide, 0x67, startUp),
         "1 1 031A4900006400000003 check: the main window reads the frame from word 5, where it "
         "starts at word 7: Sony 20, device 21.147, function 73"},
        {"word 4 names no count the main window knows",
         Learned({12, 1, 0, 21}).replace(15, 4, "000D"), "1 1 01010000001500000003"},
        {"two blanks among the bits' words",
         [] {
             std::string text = Pronto({12, 1, 0, 21});
             return text.replace(5 * 10 - 1, 1, " \t");
         }(),
         "1 1 01010000001500000003 check: the main window gives no code for it: Word 11 is "
         "\u201C\u2192003\u201D, not four hexadecimal digits: the text has an extra space or "
         "line break before it, and the words after it are misread. Remove the extra blanks and "
         "convert again."},
        {"two blanks among the header's words",
         [] {
             std::string text = Pronto({12, 1, 0, 21});
             return text.replace(4, 1, "  ");
         }(),
         "1 1 01010000001500000003 check: the main window gives no code for it: Word 2 is "
         "\u201C 006\u201D, not four hexadecimal digits: the text has an extra space or line "
         "break before it, and the words after it are misread. Remove the extra blanks and "
         "convert again."},
    };
    for (const Case &c : kCases)
        EXPECT_EQ(ReadList(c.text), (std::vector<std::string> {c.read})) << c.what;
    // Read as the main window reads it, the same text gives its key.
    EXPECT_EQ(ReadList(short4, Literal()).at(0).substr(0, 24), "1 1 02100100001A00000003");
}

TEST(KeyListReader, TellsEachFormatFromItsFirstLinesOrAsGiven)
{
    struct Case
    {
        const char *format;
        std::string file;
        std::vector<std::string> read;
    };
    // A capture as mode2 prints it, pulse and space a line.
    std::string capture;
    const std::vector<double> frame = timing::testing::Frames({12, 1, 0, 21});
    for (std::size_t i = 0; i + 1 < frame.size(); ++i)
        capture += (i % 2 ? "space " : "pulse ") + std::to_string(std::lround(frame[i])) + "\n";
    const std::string irsend = "IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}\n";
    const Case kCases[] {
        // A comment before the first key names it, as it names the keys
        // after it, whether the format is told or given.
        {"ir-ctl", "# Power\nir-ctl -S sony12:0x10015\n", {"2 Power 01010000001500000003"}},
        {"ir-ctl",
         "#!/bin/sh\n# Power\nir-ctl -S sony12:0x10015\n# Mute\nir-ctl -S sony12:0x10014\n",
         {"3 Power 01010000001500000003", "5 Mute 01010000001400000003"}},
        {"ir-ctl",
         [] {
             std::string header;
             for (int i = 0; i < 30; ++i)
                 header += "# line " + std::to_string(i + 1) + " of the header\n";
             return header + "\n# Power\nir-ctl -S sony12:0x10015\n";
         }(),
         {"33 Power 01010000001500000003"}},
        {"tasmota", "# Power\n" + irsend, {"2 Power 01010000001500000003"}},
        {"mode2", "# Power\n" + capture, {"2 Power 01010000001500000003"}},
        {"pronto",
         "#Mute\t" + Pronto({12, 1, 0, 20}) + "\nPower\t" + Pronto({12, 1, 0, 21}) + "\n",
         {"1 warning: " + formats::CommentedOutKey("#Mute"), "2 Power 01010000001500000003"}},
        {"flipper",
         "Filetype: IR signals file\nVersion: 1\n#\nname: Power\ntype: parsed\nprotocol: "
         "SIRC\naddress: 01 00 00 00\ncommand: 15 00 00 00\n#\nname: Raw\ntype: raw\n"
         "frequency: 38000\nduty_cycle: 0.33\ndata: 2400 600 1200 600 600 600 1200 600 600 "
         "600 1200 600 600 600 600 600 1200 600 600 600 600 600 600 600 600\n",
         {"4 Power 01010000001500000003", "10 Raw 01010000001500000003"}},
        {"lirc",
         "begin remote\n name TV\n bits 12\n flags SPACE_ENC\n header 2400 600\n one 1200 "
         "600\n zero 600 600\n gap 45000\n begin codes\n  KEY_POWER 0xA90\n end codes\nend "
         "remote\n",
         {"10 KEY_POWER 01010000001500000003"}},
        {"sendir",
         "sendir,1:1,1,40000,1,1,96,24,48,24,24,24,48,24,24,24,48,24,24,24,24,24,48,24,24,24,"
         "24,24,24,24,24,1000\n",
         {"1 1 01010000001500000003"}},
        // The sendir writer puts a space before a name that starts with '#'.
        {"sendir",
         " #\tsendir,1:1,1,40000,1,1,96,24,48,24,24,24,48,24,24,24,48,24,24,24,24,24,48,24,24,24,"
         "24,24,24,24,24,1000\n",
         {"1 # 01010000001500000003"}},
        {"codes", "Power\t01010000001500000003\n", {"1 Power 01010000001500000003"}},
        {"csv",
         std::string(kCsvHeader) + "\nPower,Sony12,1,-1,21\n",
         {"2 Power 01010000001500000003"}},
        {"pronto", "Power\t" + Pronto({12, 1, 0, 21}) + "\n", {"1 Power 01010000001500000003"}},
        // What a reader says beside a key it reads marks the key to check.
        {"irremote",
         "Protocol  : SONY\nCode      : 0x490 (12 Bits)\nuint16_t rawData[25] = {2400, 600, 1200, "
         "600, 600, 600, 1200, 600, 600, 600, 1200, 600, 600, 600, 600, 600, 1200, 600, 600, 600, "
         "600, 600, 600, 600, 600};\n\n\nCode      : 0xA90 (12 Bits)\nuint32_t address = 0x2;\n",
         {"1 1 01010000001500000003 check: the raw data decides over the Code line's 0x490 (12 "
          "bits), which is Sony 12, device 1, function 18",
          "6 6 01010000001500000003 check: its address 0x2 is not the key's, 0x1"}},
    };
    for (const Case &c : kCases) {
        EXPECT_EQ(ReadList(c.file), c.read) << c.format;
        ReadOptions forced;
        forced.from = formats::InputNamed(c.format);
        ASSERT_TRUE(forced.from) << c.format;
        EXPECT_EQ(ReadList(c.file, forced), c.read) << c.format << ", forced";
    }
    // A JSON file is read whole, however its lines are laid out: one
    // minified to a single line longer than any other format's.
    std::string commands;
    std::vector<std::string> read;
    for (unsigned i = 0; i < 600; ++i) {
        const SircKey key {12, 1, 0, i % 128};
        commands += (i == 0 ? "\"key " : ",\"key ") + std::to_string(i) + "\":\""
            + formats::broadlink::Base64(formats::broadlink::Packet(key)) + "\"";
        read.push_back("1 key " + std::to_string(i) + " " + CodeLine(key, kRemoteModels[0].suffix));
    }
    const std::pair<const char *, std::string> kOneLine[] {
        {"home-assistant",
         "{\"version\":1,\"minor_version\":1,\"key\":\"broadlink_remote_34ea34_codes\","
         "\"data\":{\"TV\":{"
             + commands + "}}}"},
        {"smartir",
         "{\"manufacturer\":\"Sony\",\"supportedModels\":[\"KDL-40W4500\"],"
         "\"supportedController\":\"Broadlink\",\"commandsEncoding\":\"Base64\","
         "\"commands\":{"
             + commands + "}}"},
    };
    for (const auto &[format, file] : kOneLine) {
        ASSERT_GT(file.size(), kMaxLineBytes) << format;
        ReadOptions forced;
        forced.from = formats::InputNamed(format);
        for (std::size_t pieceSize : {std::size_t(4096), std::string::npos}) {
            EXPECT_EQ(ReadList(file, {}, pieceSize), read) << format << ", " << pieceSize;
            EXPECT_EQ(ReadList(file, forced, pieceSize), read) << format << ", forced";
        }
    }
    // Read whole up to 16 MiB, its line end counted, and refused past it.
    const std::string store = kOneLine[0].second;
    for (const std::size_t size : {formats::kMaxDocumentBytes, formats::kMaxDocumentBytes + 1}) {
        const std::string file
            = store.substr(0, store.size() - 1) + std::string(size - store.size() - 1, ' ') + "}\n";
        ASSERT_EQ(file.size(), size);
        const std::vector<std::string> keys = ReadList(file);
        EXPECT_EQ(keys.size(), size == formats::kMaxDocumentBytes ? read.size() : 1u) << size;
        if (size > formats::kMaxDocumentBytes) {
            EXPECT_EQ(keys,
                      std::vector<std::string> {"1 1 refused: the file holds more than 16 MiB, "
                                                "more than any file of codes"});
        }
    }
    // Rows without their header are no list the reader tells, but CSV when
    // forced.
    const std::string rows = "Power,Sony12,1,-1,21\n";
    EXPECT_EQ(ReadList(rows), (std::vector<std::string> {"notice: " + messages::NotAList({})}));
    ReadOptions csv;
    csv.from = formats::InputNamed("csv");
    EXPECT_EQ(ReadList(rows, csv), (std::vector<std::string> {"1 Power 01010000001500000003"}));
    // Nothing to read is no fault: no keys, no notice.
    EXPECT_EQ(ReadList("# nothing yet\n\n   \n"), std::vector<std::string> {});
    EXPECT_EQ(ReadList(""), std::vector<std::string> {});
}

// Real files hold more than keys before their first: the format is told
// from the lines with content past those, and where the lines leave it
// open, the file's name decides.
TEST(KeyListReader, TellsARealFilePastItsStrayLinesOrByItsName)
{
    const std::string remote
        = "begin remote\n name TV\n bits 12\n flags SPACE_ENC\n header 2400 600\n one 1200 "
          "600\n zero 600 600\n gap 45000\n begin codes\n  KEY_POWER 0xA90\n end codes\nend "
          "remote\n";
    std::string comments; // as lirc-remotes' files start, after the stray line
    for (int i = 0; i < 20; ++i)
        comments += "# line " + std::to_string(i + 2) + " of the header\n";
    const std::string stray = "\u201CSony RM-Y168\u201D stands outside every \u201Cbegin "
                              "remote\u201D \u2026 \u201Cend remote\u201D block, and is passed "
                              "over";
    struct Case
    {
        const char *fileName;
        std::string file;
        std::vector<std::string> read;
    };
    const Case kCases[] {
        {"",
         "Sony RM-Y168\n" + comments + remote,
         {"1 warning: " + stray, "31 KEY_POWER 01010000001500000003"}},
        {"",
         "include \"sony.conf\"\n\n" + remote,
         {"1 warning: \u201Cinclude \"sony.conf\"\u201D names another file, which is not read "
          "with this one: read that file too",
          "12 KEY_POWER 01010000001500000003"}},
        // The lines alone say no format; the name says it.
        {"RM-Y168.lircd.conf",
         "Sony RM-Y168\n",
         {"1 warning: " + stray,
          "1 1 refused: the file has no \u201Cbegin remote\u201D block: it holds no remote to "
          "read"}},
        {"tv.CSV", "Power,Sony12,1,-1,21\n", {"1 Power 01010000001500000003"}},
        {"tv.ir",
         "name: Power\ntype: parsed\nprotocol: SIRC\naddress: 01 00 00 00\ncommand: 15 00 00 "
         "00\n",
         {"1 Power 01010000001500000003"}},
        // A name says nothing against lines that are sure.
        {"tv.csv", "Power\t01010000001500000003\n", {"1 Power 01010000001500000003"}},
        {"tv.txt", "Power,Sony12,1,-1,21\n", {"notice: " + messages::NotAList({})}},
    };
    for (const Case &c : kCases)
        EXPECT_EQ(ReadList(c.file, {}, std::string::npos, c.fileName), c.read)
            << c.fileName << ": " << c.file.substr(0, 20);
}

// A line that is not UTF-8, in any format and at any place: a comment is
// passed over whatever its bytes, any other line is read with those bytes
// read as Latin-1, and said so at its place; the keys around it come out in
// the file's order.
TEST(KeyListReader, ReadsAroundLinesNotUtf8InTheFilesOrder)
{
    const auto readAsLatin1 = [](std::size_t line, std::size_t byte, std::string_view word) {
        return std::to_string(line) + " warning: " + messages::LineReadAsLatin1(byte, word);
    };
    const std::string latin1Comment = "# T\xE9l\xE9"
                                      "commande\n";
    const std::string lircRemote
        = "begin remote\n name TV\n bits 12\n flags SPACE_ENC\n header 2400 600\n one 1200 "
          "600\n zero 600 600\n gap 45000\n begin codes\n  KEY_POWER 0xA90\n  KEY_MUTE 0x290\n "
          "end codes\nend remote\n";
    std::string latin1Header; // as lirc-remotes' generated files start
    for (int i = 0; i < 6; ++i)
        latin1Header += "# contributed by J\xF6rg\n";
    struct Case
    {
        const char *what;
        std::string file;
        std::vector<std::string> read;
    };
    const Case kCases[] {
        {"code lines, a comment on line 2",
         "Power\t01010000001500000003\n" + latin1Comment
             + "Vol\t01010000001200000003\nMute\t01010000001400000003\nMenu\t010100000060000000"
               "03\nBack\t01010000006200000003\n",
         {"1 Power 01010000001500000003", "3 Vol 01010000001200000003",
          "4 Mute 01010000001400000003", "5 Menu 01010000006000000003",
          "6 Back 01010000006200000003"}},
        {"Pronto lines, a comment on line 2",
         "Power\t" + Pronto({12, 1, 0, 21}) + "\n" + latin1Comment + "Vol\t"
             + Pronto({12, 1, 0, 18}) + "\nMute\t" + Pronto({12, 1, 0, 20}) + "\nMenu\t"
             + Pronto({12, 1, 0, 96}) + "\n",
         {"1 Power 01010000001500000003", "3 Vol 01010000001200000003",
          "4 Mute 01010000001400000003", "5 Menu 01010000006000000003"}},
        {"CSV, a row not UTF-8 on line 3",
         std::string(kCsvHeader)
             + "\nPower,Sony12,1,-1,21\nT\xE9l\xE9,Sony12,1,-1,9\nVol,Sony12,"
               "1,-1,18\nMute,Sony12,1,-1,20\nMenu,Sony12,1,-1,96\n",
         {"2 Power 01010000001500000003", readAsLatin1(3, 3, "T\u00E9l\u00E9"),
          "3 T\u00E9l\u00E9 01010000000900000003", "4 Vol 01010000001200000003",
          "5 Mute 01010000001400000003", "6 Menu 01010000006000000003"}},
        {"lircd.conf opening with a comment",
         latin1Comment + lircRemote,
         {"11 KEY_POWER 01010000001500000003", "12 KEY_MUTE 01010000001400000003"}},
        {"lircd.conf under six lines of comments",
         latin1Header + lircRemote,
         {"16 KEY_POWER 01010000001500000003", "17 KEY_MUTE 01010000001400000003"}},
        {"Flipper file, a comment on line 3",
         "Filetype: IR signals file\nVersion: 1\n" + latin1Comment
             + "name: Power\ntype: parsed\nprotocol: SIRC\naddress: 01 00 00 00\ncommand: 15 "
               "00 00 00\n#\nname: Mute\ntype: parsed\nprotocol: SIRC\naddress: 01 00 00 "
               "00\ncommand: 14 00 00 00\n",
         {"4 Power 01010000001500000003", "10 Mute 01010000001400000003"}},
        // A block's lines make one key: a line of it read otherwise is its
        // key's fault, in its place.
        {"Flipper file, a name and a line of a block not UTF-8",
         "Filetype: IR signals file\nVersion: 1\nname: T\xE9l\xE9\ntype: parsed\nprotocol: "
         "SIRC\naddress: 01 00 00 00\ncommand: 09 00 00 00\nname: Mute\ntype: parsed\nprotocol: "
         "SIRC\naddress: 01 00 00 00\ncommand: 14 00 00 00\nname: Vol\ntype: p\xE4rsed\n"
         "protocol: SIRC\naddress: 01 00 00 00\ncommand: 12 00 00 00\nname: Power\ntype: "
         "parsed\nprotocol: SIRC\naddress: 01 00 00 00\ncommand: 15 00 00 00\n",
         {readAsLatin1(3, 9, "T\u00E9l\u00E9"), "3 T\u00E9l\u00E9 01010000000900000003",
          "8 Mute 01010000001400000003", readAsLatin1(14, 9, "p\u00E4rsed"),
          "13 Vol refused: type \u201Cp\u00E4rsed\u201D is neither parsed nor raw",
          "18 Power 01010000001500000003"}},
        {"sendir lines, a comment on line 2",
         "sendir,1:1,1,40000,1,1,96,24,48,24,24,24,48,24,24,24,48,24,24,24,24,24,48,24,24,24,"
         "24,24,24,24,24,1000\n"
             + latin1Comment
             + "sendir,1:1,1,40000,1,1,96,24,48,24,24,24,48,24,24,24,48,24,24,24,24,24,48,24,24,"
               "24,24,24,24,24,24,1000\n",
         {"1 1 01010000001500000003", "3 3 01010000001500000003"}},
        {"Pronto lines, a name not UTF-8 on line 2",
         "Power\t" + Pronto({12, 1, 0, 21}) + "\nT\xE9l\xE9\t" + Pronto({12, 1, 0, 9}) + "\nVol\t"
             + Pronto({12, 1, 0, 18}) + "\nMute\t" + Pronto({12, 1, 0, 20}) + "\nMenu\t"
             + Pronto({12, 1, 0, 96}) + "\nBack\t" + Pronto({12, 1, 0, 98}) + "\n",
         {"1 Power 01010000001500000003", readAsLatin1(2, 3, "T\u00E9l\u00E9"),
          "2 T\u00E9l\u00E9 01010000000900000003", "3 Vol 01010000001200000003",
          "4 Mute 01010000001400000003", "5 Menu 01010000006000000003",
          "6 Back 01010000006200000003"}},
        // Windows' Latin-1, its quotes and dashes among them.
        {"Pronto lines, a name in Windows' Latin-1",
         "Power\t" + Pronto({12, 1, 0, 21}) + "\nMum\x92s \x93TV\x94 \x96 on\t"
             + Pronto({12, 1, 0, 9}) + "\nVol\t" + Pronto({12, 1, 0, 18}) + "\nMute\t"
             + Pronto({12, 1, 0, 20}) + "\nMenu\t" + Pronto({12, 1, 0, 96}) + "\n",
         {"1 Power 01010000001500000003", readAsLatin1(2, 4, "Mum\u2019s"),
          "2 Mum\u2019s \u201CTV\u201D \u2013 on 01010000000900000003",
          "3 Vol 01010000001200000003", "4 Mute 01010000001400000003",
          "5 Menu 01010000006000000003"}},
    };
    for (const Case &c : kCases)
        for (std::size_t pieceSize : {std::size_t(1), std::string::npos})
            EXPECT_EQ(ReadList(c.file, {}, pieceSize), c.read) << c.what << ", " << pieceSize;
}

TEST(KeyListReader, SaysOnceThatAFileIsNotTextAndReadsNoMore)
{
    const std::string list
        = Pronto({12, 1, 0, 21}) + "\nnul\0byte\n"s + Pronto({12, 1, 0, 21}) + "\n";
    EXPECT_EQ(ReadList(list),
              (std::vector<std::string> {
                  "1 1 01010000001500000003",
                  "notice: not a text file (a NUL byte at byte 154); the rest is skipped"}));
    // A stream of NULs with no line end is said at once, and no more of it
    // is wanted.
    ListFeed feed;
    feed.StartFile();
    std::vector<std::string> notices;
    const auto onKey = [](const KeyEntry &) {};
    const auto onNotice = [&](const FileNotice &notice) { notices.push_back(notice.text); };
    const std::string zeros(4096, '\0');
    feed.Feed(zeros, onKey, onNotice);
    EXPECT_EQ(
        notices,
        std::vector<std::string> {"not a text file (a NUL byte at byte 1); the rest is skipped"});
    EXPECT_TRUE(feed.done());
    // Its first lines not UTF-8: nothing of it is given before the notice.
    std::string latin1;
    for (int i = 0; i < 10; ++i)
        latin1 += "T\xE9l\xE9\t" + Pronto({12, 1, 0, 21}) + "\n";
    EXPECT_EQ(ReadList(latin1),
              (std::vector<std::string> {
                  "notice: not a text file (5 of its first 5 lines are not UTF-8); the rest is "
                  "skipped"}));
}

// A list typed line by line is answered line by line: the first Pronto line
// settles the format, and nothing waits for the lines after it.
TEST(KeyListReader, GivesEachKeyWithItsLineOnceTheFormatIsSure)
{
    KeyListReader reader;
    reader.StartFile();
    std::vector<std::size_t> lines;
    const auto onKey = [&](const KeyEntry &entry) { lines.push_back(entry.line); };
    const auto onNotice = [](const FileNotice &) {};
    reader.Read("# comment", false, 0, onKey, onNotice);
    EXPECT_TRUE(reader.holding());
    reader.Read(Pronto({12, 1, 0, 21}), false, 10, onKey, onNotice);
    EXPECT_FALSE(reader.holding());
    EXPECT_EQ(lines, (std::vector<std::size_t> {2}));
    EXPECT_EQ(reader.format(), formats::InputNamed("pronto"));
    reader.Read("Power\t" + Pronto({12, 1, 0, 21}), false, 200, onKey, onNotice);
    EXPECT_EQ(lines, (std::vector<std::size_t> {2, 3}));

    // Lines that no format is sure of are judged once the lines that tell a
    // format are held, not one later.
    KeyListReader unsure;
    unsure.StartFile();
    std::size_t notices = 0;
    const auto onNoticeCounted = [&](const FileNotice &) { ++notices; };
    for (std::size_t line = 1; line <= formats::kLinesToTell; ++line) {
        EXPECT_TRUE(unsure.holding()) << line;
        unsure.Read("hello " + std::to_string(line), false, 0, onKey, onNoticeCounted);
    }
    EXPECT_FALSE(unsure.holding());
    EXPECT_EQ(notices, 1u);
}

// The list's path for a well-formed Pronto key allocates nothing once its
// records have grown to a key's size.
TEST(KeyListReader, AllocatesNothingPerKeyOnceWarm)
{
    KeyListReader reader;
    reader.StartFile();
    std::size_t converted = 0;
    const auto onKey = [&](const KeyEntry &entry) { converted += entry.converted(); };
    const auto onNotice = [](const FileNotice &) {};
    std::vector<std::string> lines;
    for (unsigned i = 0; i < 60; ++i)
        lines.push_back(
            "key" + std::to_string(i) + "\t"
            + Pronto(conversion::KeyFromFrame(std::array {12, 15, 20}[i % 3], i % 32, i, i)));
    for (const std::string &line : lines)
        reader.Read(line, false, 0, onKey, onNotice);
    const std::size_t before = timing::testing::AllocationCount();
    for (int round = 0; round < 3; ++round)
        for (const std::string &line : lines)
            reader.Read(line, false, 0, onKey, onNotice);
    EXPECT_EQ(timing::testing::AllocationCount() - before, 0u);
    EXPECT_EQ(converted, 4 * lines.size());
}

TEST(KeyListReader, CsvOfEachVariant)
{
    const std::string list = "functionname,protocol,device,subdevice,function\r\n"
                             "Power,Sony12,1,-1,21\n"
                             "\"Input, next\",Sony15,164,-1,58\n"
                             "Guide,Sony20,26,73,100\n"
                             "\"Say \"\"hi\"\"\",sony12,1,0,100\n"
                             "Fan,NEC1,1,-1,2\n"
                             "Big,Sony12,32,-1,2\n"
                             "Sub,Sony15,3,2,2\n"
                             "Short,Sony12,1\n"
                             "Alone\n"
                             "Open,\"Sony12,1,-1,2\n"
                             "Word,Sony20,one,-1,2\n"
                             // The irdb has keys of these names, and no comments.
                             "#,Sony12,1,-1,3\n"
                             "#Input,Sony15,164,-1,58\n"
                             // The header again, as where two files were joined: a row.
                             "functionname,protocol,device,subdevice,function\n";
    EXPECT_EQ(ReadList(list),
              (std::vector<std::string> {
                  "2 Power 01010000001500000003",
                  // Device 164: 4 in the device field, its upper bits 5 after it.
                  "3 Input, next 02040500003A00000003",
                  "4 Guide 031A4900006400000003",
                  "5 Say \"hi\" 01010000006400000003",
                  "6 Fan refused: the protocol \u201CNEC1\u201D is not Sony12, Sony15 or Sony20",
                  "7 Big refused: the device 32 is out of range for Sony12: it is 0 to 31",
                  "8 Sub refused: the subdevice 2 is not -1: Sony15 has none",
                  "9 9 refused: the row has 3 fields, not the 5 of "
                  "functionname,protocol,device,subdevice,function",
                  "10 10 refused: the row has 1 field, not the 5 of "
                  "functionname,protocol,device,subdevice,function",
                  "11 11 refused: the row has a quote that is not closed",
                  "12 Word refused: the device \u201Cone\u201D is not a whole number",
                  "13 # 01010000000300000003",
                  "14 #Input 02040500003A00000003",
                  "15 functionname refused: the protocol \u201Cprotocol\u201D is not Sony12, "
                  "Sony15 or Sony20",
              }));
    // Each key's count as the main window's Bits box takes it, when the
    // key is taken there.
    ListFeed feed {ReadOptions {}};
    feed.StartFile({});
    std::vector<Text> counts;
    const auto onKey = [&](const KeyEntry &entry) { counts.push_back(entry.conversion.count); };
    const auto onNotice = [](const FileNotice &) {};
    feed.Feed(std::string_view(list).substr(0, list.find("\"Say")), onKey, onNotice);
    feed.Finish(onKey, onNotice);
    EXPECT_EQ(counts, (std::vector<Text> {U"12", U"15", U"20"}));
}

// Both sides of every limit of a row's numbers.
TEST(KeyListReader, CsvNumbersInAndOutOfRange)
{
    struct RangeCase
    {
        const char *row; // protocol,device,subdevice,function
        const char *read; // the NX7000 code, or the reason it is refused
    };
    const RangeCase kCases[] {
        {"Sony12,0,-1,0", "01000000000000000003"},
        {"Sony12,31,-1,127", "011F0000007F00000003"},
        {"Sony12,32,-1,5", "refused: the device 32 is out of range for Sony12: it is 0 to 31"},
        {"Sony12,1,-1,128", "refused: the function 128 is out of range for Sony12: it is 0 to 127"},
        {"Sony12,-1,-1,5", "refused: the device -1 is out of range for Sony12: it is 0 to 31"},
        {"Sony12,1,-1,-1", "refused: the function -1 is out of range for Sony12: it is 0 to 127"},
        {"Sony12,1,0,5", "01010000000500000003"},
        {"Sony12,1,1,5", "refused: the subdevice 1 is not -1: Sony12 has none"},
        {"Sony12,1,-2,5", "refused: the subdevice -2 is not -1: Sony12 has none"},

        // The device's low five bits, then its upper three.
        {"Sony15,31,-1,5", "021F0000000500000003"},
        {"Sony15,32,-1,5", "02000100000500000003"},
        {"Sony15,255,-1,127", "021F0700007F00000003"},
        {"Sony15,256,-1,5", "refused: the device 256 is out of range for Sony15: it is 0 to 255"},
        {"Sony15,-1,-1,5", "refused: the device -1 is out of range for Sony15: it is 0 to 255"},
        {"Sony15,1,-1,128", "refused: the function 128 is out of range for Sony15: it is 0 to 127"},
        {"Sony15,1,1,5", "refused: the subdevice 1 is not -1: Sony15 has none"},

        {"Sony20,31,255,127", "031FFF00007F00000003"},
        {"Sony20,0,0,0", "03000000000000000003"},
        {"Sony20,32,0,5", "refused: the device 32 is out of range for Sony20: it is 0 to 31"},
        {"Sony20,1,256,5", "refused: the subdevice 256 is out of range for Sony20: it is 0 to 255"},
        {"Sony20,1,-1,5", "refused: the subdevice -1 is out of range for Sony20: it is 0 to 255"},
        {"Sony20,1,-2,5", "refused: the subdevice -2 is out of range for Sony20: it is 0 to 255"},
        {"Sony20,1,0,128", "refused: the function 128 is out of range for Sony20: it is 0 to 127"},
        {"Sony20,-7,0,5", "refused: the device -7 is out of range for Sony20: it is 0 to 31"},
        {"Sony20,1,0,-1", "refused: the function -1 is out of range for Sony20: it is 0 to 127"},
    };
    for (const RangeCase &c : kCases) {
        EXPECT_EQ(ReadList(std::string(kCsvHeader) + "\nKey," + c.row + "\n"),
                  (std::vector<std::string> {"2 Key "s + c.read}))
            << c.row;
    }
}

TEST(KeyListReader, EachFileSaysItsOwnFormat)
{
    KeyListReader reader;
    std::vector<KeyEntry> keys;
    const auto onKey = [&](const KeyEntry &entry) { keys.push_back(entry); };
    const auto onNotice = [](const FileNotice &) {};
    reader.StartFile();
    reader.Read(kCsvHeader, false, 0, onKey, onNotice);
    reader.Finish(onKey, onNotice);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(reader.format(), formats::InputNamed("csv"));
    reader.StartFile();
    reader.Read(Pronto({12, 1, 0, 21}), false, 0, onKey, onNotice);
    reader.Finish(onKey, onNotice);
    EXPECT_EQ(reader.format(), formats::InputNamed("pronto"));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].line, 1u);
    EXPECT_TRUE(keys[0].converted());
}

// A front end that has found its key stops the feed: no line after it is
// read. Pieces of a list held whole end at a line end.
TEST(ListFeed, StopsWhereAskedAndCutsPiecesAtLineEnds)
{
    const std::string list
        = "A\t" + Pronto({12, 1, 0, 21}) + "\nB\t" + Pronto({12, 1, 0, 22}) + "\n";
    ListFeed feed;
    feed.StartFile();
    std::vector<std::string> names;
    const auto onKey = [&](const KeyEntry &entry) {
        names.push_back(entry.name);
        feed.Stop();
    };
    const auto onNotice = [](const FileNotice &) {};
    feed.Feed(list, onKey, onNotice);
    feed.Finish(onKey, onNotice);
    EXPECT_EQ(names, std::vector<std::string> {"A"});
    EXPECT_TRUE(feed.done());

    const std::string_view whole = "ab\ncd\nef";
    EXPECT_EQ(NextPiece(whole, 0, 1), "ab\n");
    EXPECT_EQ(NextPiece(whole, 0, 3), "ab\n");
    EXPECT_EQ(NextPiece(whole, 0, 4), "ab\ncd\n");
    EXPECT_EQ(NextPiece(whole, 6, 1), "ef");
    EXPECT_EQ(NextPiece(whole, 3, 100), "cd\nef");
}

} // namespace
} // namespace lists
