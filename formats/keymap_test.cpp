#include "formats/keymap.h"

#include "formats/key_codes.h"
#include "formats/linux_rc.h"
#include "formats/testing/read_keys.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace formats::keymap {
namespace {

using testing::Describe;

std::vector<std::string> Read(std::string_view text)
{
    Reader reader;
    return Describe(testing::ReadKeys(reader, text));
}

// Gives the written text as the reader sees it, so callers compare keys and not the layout of the
// TOML. Keys that name no remote come back under [Sony], the default table name. A caller that
// also needs the changes passes result.
std::vector<std::string> Written(std::span<const NamedKey> keys, WriteResult *result = nullptr)
{
    const std::unique_ptr<KeyWriter> writer = MakeWriter();
    WriteResult written = WriteAll(*writer, keys);
    // Copied, not moved, because the text is still read below.
    if (result)
        *result = written;
    return Read(written.text);
}

TEST(KeymapReader, ReadsTablesOfAllThreeCountsInTheOrderOfTheirLines)
{
    // A keymap as a user keeps one: comments, CR LF, a quoted scancode, one
    // in decimal, the variant written each way, another protocol's remote
    // refused once, keys out of the order of their numbers.
    const std::string file = "# Sony Bravia and its sound bar\r\n"
                             "[[protocols]]\r\n"
                             "name = \"Bravia\"\r\n"
                             "protocol = \"sony\"\r\n"
                             "variant = \"sony-12\"\r\n"
                             "[protocols.scancodes]\r\n"
                             "0x10015 = \"KEY_POWER\"  # the one it wakes on\r\n"
                             "0x10012 = \"KEY_VOLUMEUP\"\r\n"
                             "\"0x1001f\" = \"KEY_MUTE\"\r\n"
                             "65556 = \"KEY_MUTE\"\r\n"
                             "\r\n"
                             "[[protocols]]\r\n"
                             "name = \"Xbox\"\r\n"
                             "protocol = \"rc6\"\r\n"
                             "variant = \"rc6_mce\"\r\n"
                             "[protocols.scancodes]\r\n"
                             "0x800f040c = \"KEY_POWER\"\r\n"
                             "0x800f0410 = \"KEY_MUTE\"\r\n"
                             "\r\n"
                             "[[protocols]]\r\n"
                             "name = \"Bar\"\r\n"
                             "protocol = \"sony\"\r\n"
                             "variant = \"SONY20\"\r\n"
                             "[protocols.scancodes]\r\n"
                             "0x1ae215 = \"KEY_MENU\"\r\n"
                             "0x0a4a3a = \"KEY_INPUT\"\r\n"
                             "[[protocols]]\r\n"
                             "protocol = \"sony-15\"\r\n"
                             "scancodes = { 0xa4003a = \"KEY_VIDEO\" }\r\n";
    EXPECT_EQ(Read(file),
              (std::vector<std::string> {
                  "7 KEY_POWER [Bravia] 12 1.0 21",
                  "8 KEY_VOLUMEUP [Bravia] 12 1.0 18",
                  "9 KEY_MUTE [Bravia] 12 1.0 31",
                  "10 KEY_MUTE [Bravia] 12 1.0 20",
                  "12  [Xbox] refused: rc6, not a Sony SIRC key: its 2 keys are "
                  "not read",
                  "25 KEY_MENU [Bar] 20 26.226 21",
                  "26 KEY_INPUT [Bar] 20 10.74 58",
                  "29 KEY_VIDEO 15 4.5 58",
              }));
}

TEST(KeymapReader, SettlesASonyTableWithoutAVariantOnlyWhereTheScancodeDoes)
{
    // One scancode for each outcome. 0x10015 has a small device and no subdevice, so all three
    // counts hold it; 0xa4003a has device 164, which needs 15 bits; 0x1ae215 has subdevice 226,
    // which needs 20. 0xa4e215 has both at once, and no count holds that.
    const std::string file = "[[protocols]]\n"
                             "name = \"Sony\"\n"
                             "protocol = \"sony\"\n"
                             "[protocols.scancodes]\n"
                             "0x10015 = \"KEY_POWER\"\n"
                             "0xa4003a = \"KEY_VIDEO\"\n"
                             "0x1ae215 = \"KEY_MENU\"\n"
                             "0xa4e215 = \"KEY_ODD\"\n";
    EXPECT_EQ(Read(file),
              (std::vector<std::string> {
                  "5 KEY_POWER [Sony] refused: scancode \u201C0x10015\u201D is a key of 12, 15 or "
                  "20 bits alike, and its table's protocol \u201Csony\u201D has no variant "
                  "(sony-12, sony-15 or sony-20) to say which",
                  "6 KEY_VIDEO [Sony] 15 4.5 58",
                  "7 KEY_MENU [Sony] 20 26.226 21",
                  "8 KEY_ODD [Sony] refused: scancode \u201C0xa4e215\u201D fits no SIRC frame "
                  "(device << 16 | subdevice << 8 | function, a subdevice for 20 bits only, a "
                  "device over 31 for 15 bits only, the function up to 127)",
              }));
}

TEST(KeymapReader, RefusesWhatIsNoKeyWithTheReason)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases {
        {"[[protocols]]\nname = \"a\"\nprotocol = \"sony\"\nvariant = \"sony-12\"\n"
         "[protocols.scancodes]\n0x200015 = \"KEY_A\"\n0x10015 = 116\npower = \"KEY_B\"\n",
         {"6 KEY_A [a] refused: scancode \u201C0x200015\u201D does not fit a SIRC frame of 12 bits "
          "(device << 16 | function, the device up to 31, the function up to 127)",
          "7  [a] refused: the key code of scancode \u201C0x10015\u201D is not a string",
          "8 KEY_B [a] refused: scancode \u201Cpower\u201D is not a number"}},
        {"[[protocols]]\nname = \"a\"\nprotocol = \"sony\"\nvariant = \"sony-8\"\n"
         "[protocols.scancodes]\n0x10015 = \"KEY_A\"\n",
         {"1  [a] refused: variant \u201Csony-8\u201D of protocol \u201Csony\u201D is not sony-12, "
          "sony-15 or sony-20: its 1 key is not read"}},
        {"[[protocols]]\nname = \"a\"\n[protocols.scancodes]\n0x10015 = \"KEY_A\"\n",
         {"1  [a] refused: the table names no protocol: its 1 key is not read"}},
        {"[[protocols]]\nname = \"raw\"\nprotocol = \"raw\"\n[[protocols.raw]]\n"
         "keycode = \"KEY_A\"\nraw = \"+2400 -600\"\n",
         {"1  [raw] refused: raw, not a Sony SIRC key"}},
        {"# nothing yet\n", {"1  refused: the keymap has no [[protocols]] table"}},
        {"", {"1  refused: the keymap has no [[protocols]] table"}},
        // toml++ 3.3 has undefined behaviour on some characters outside
        // quotes: such a file is refused before it is parsed.
        {"[[protocols]]\nprotocol = \"sony\" # \u0117\nvariant = '\u0117' \u0117\n",
         {"3  refused: the keymap is not TOML: the character \u201C\u0117\u201D stands "
          "outside a string or comment"}},
        {"name = \"\"\"a\n\\\"\"\"\u0117\"\"\"\n[[protocols]]\nprotocol = \"x\" \u00A0\n",
         {"4  refused: the keymap is not TOML: the character \u201C\u00A0\u201D stands "
          "outside a string or comment"}},
        {"protocols = [1, 2]\n",
         {"1  refused: an element of protocols is not a table",
          "1  refused: an element of protocols is not a table"}},
        // A backslash before a character past ASCII, which toml++ 3.3 asks
        // an undefined question of in a multi-line string, is no escape.
        {"[[protocols]]\nname = \"\"\"Salon \\\u00C9\"\"\"\n",
         {"2  refused: the keymap is not TOML: a backslash in a string stands before "
          "\u201C\u00C9\u201D, which starts no escape"}},
        // toml++ is handed UTF-8 alone: a line that is not is refused in its
        // place, and the others read.
        {"[[protocols]]\nprotocol = \"sony\"\nvariant = \"sony-12\"\n[protocols.scancodes]\n"
         "0x10015 = \"Caf\xE9\"\n0x10016 = \"KEY_B\"\n",
         {"5  refused: the line is not UTF-8 text (byte 16 cannot stand there), which a keymap "
          "is throughout",
          "6 KEY_B 12 1.0 22"}},
    };
    for (const auto &[file, expected] : cases)
        EXPECT_EQ(Read(file), expected) << file;
    // A file that is not TOML is refused once, where toml++ stopped: a
    // header cut short (which toml++ asserts on without NDEBUG) too.
    for (const auto &[file, line] : std::vector<std::pair<std::string, std::string>> {
             {"[[protocols]]\nname = \"a\"\nprotocol = \"sony\"\n0x10015 = = \"KEY_A\"\n", "4"},
             {"# a\n[\n", "2"},
             {"[[protocols]]\nname = 'a\n", "2"},
             // Where toml++ 3.3 would meet a character past ASCII in its
             // undefined way: after a backslash and a blank, and in a value
             // that runs on into a quote, which it scans as one word.
             {"[[protocols]]\nname = \"\"\"\\ \u00C9tage\"\"\"\n", "2"},
             {"[[protocols]]\nname = 1\"\u00C9\"\n", "2"},
             {"[[protocols]]\nname = 1'{\u00C9'\n", "2"},
         }) {
        const std::vector<std::string> broken = Read(file);
        ASSERT_EQ(broken.size(), 1u) << file;
        const std::string start = line + "  refused: the keymap is not TOML: ";
        ASSERT_TRUE(broken[0].starts_with(start)) << broken[0];
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(broken[0][start.size()]))) << broken[0];
    }
}

// Characters past ASCII wherever TOML allows them: toml++ 3.3 reaches
// undefined behaviour on the first table as it stands (a line-ending
// backslash in a multi-line string before one), and is handed them as
// escapes.
TEST(KeymapReader, ReadsEveryCharacterOfItsStrings)
{
    const std::string file = "[[protocols]]\n"
                             "name = \"\"\"\\\n"
                             "   \u00C9tage\"\"\"\n"
                             "protocol = \"sony\"\n"
                             "variant = \"sony-12\"\n"
                             "[protocols.scancodes]\n"
                             "0x10015 = \"KEY_POWER\" # \u00C9teindre\n"
                             "[[protocols]]\n"
                             "name = '''Salle \"T\u00E9l\u00E9\" \\ \u65E5''''\n"
                             "protocol = 'sony'\n"
                             "variant = \"sony-12\"\n"
                             "[protocols.scancodes]\n"
                             "'0x10016' = '''\u00C9cran'''\n"
                             "0x10018 = '\u00C9co'\n"
                             "[[protocols]]\n"
                             "name = \"\\u00E9t\u00E9 \U0001F4FA\"\n"
                             "protocol = \"sony\"\n"
                             "variant = \"sony-12\"\n"
                             "scancodes = { \"\u00C90x1\" = \"KEY_A\", 0x10017 = \"KEY_MUTE\" }\n";
    EXPECT_EQ(Read(file),
              (std::vector<std::string> {
                  "7 KEY_POWER [\u00C9tage] 12 1.0 21",
                  "13 \u00C9cran [Salle \"T\u00E9l\u00E9\" \\ \u65E5'] 12 1.0 22",
                  "14 \u00C9co [Salle \"T\u00E9l\u00E9\" \\ \u65E5'] 12 1.0 24",
                  "19 KEY_A [\u00E9t\u00E9 \U0001F4FA] refused: scancode \u201C\u00C90x1\u201D is "
                  "not a number",
                  "19 KEY_MUTE [\u00E9t\u00E9 \U0001F4FA] 12 1.0 23",
              }));
}

// The writer writes the name a key code was made from after it: a comment
// is the key's name only where the name gives the same key code, or gives
// none where the key code means no key.
TEST(KeymapReader, NamesAKeyByTheCommentItsKeyCodeWasMadeFrom)
{
    const std::string head = "[[protocols]]\nprotocol = \"sony\"\nvariant = \"sony-12\"\n"
                             "[protocols.scancodes]\n";
    const std::vector<std::pair<std::string, std::string>> cases {
        {"0x10015 = \"KEY_POWER\" # Power", "Power"},
        {"0x10015 = \"key_volumeup\"\t#Vol+", "Vol+"},
        {"0x10015 = \"KEY_UNKNOWN\" # Netflix", "Netflix"},
        {"0x10015 = \"KEY_UNKNOWN\" #", ""},
        {"0x10015 = \"KEY_MUTE\" # Power", "KEY_MUTE"},
        {"0x10015 = \"KEY_POWER\" # the one it wakes on", "KEY_POWER"},
        {"0x10015 = \"Power\" # Power", "Power"},
        {"0x10015 = \"Netflix\" # Hulu", "Netflix"},
        {"0x10015 = \"KEY_POWER\"\n# Power", "KEY_POWER"},
        {"0x10015 = \"\"\"KEY_POWER\"\"\" # Power", "Power"},
    };
    for (const auto &[line, name] : cases) {
        Reader reader;
        const std::vector<ListedKey> read = testing::ReadKeys(reader, head + line + "\n");
        ASSERT_EQ(read.size(), 1u) << line;
        EXPECT_EQ(read[0].name, name) << line;
    }
}

TEST(KeymapReader, RefusesALineNotTextInItsPlaceAmongTheKeys)
{
    // Driven by hand, because the bad line has to arrive through Unreadable while its neighbours
    // arrive through Line.
    Reader reader;
    testing::CollectKeys sink;
    const std::vector<std::string> lines {
        "[[protocols]]",         "protocol = \"sony\"", "variant = \"sony-12\"",
        "[protocols.scancodes]", "0x10015 = \"KEY_A\"", "0x10016 = \"KEY_\xFF\"",
        "0x10017 = \"KEY_C\"",
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 5)
            reader.Unreadable(lines[i], i + 1, "line 6 is not UTF-8", sink);
        else
            reader.Line(lines[i], i + 1, sink);
    }
    // The keys come at the end of the document, so the sink is compared after this call.
    reader.Finish(sink);
    EXPECT_EQ(Describe(sink.keys),
              (std::vector<std::string> {"5 KEY_A 12 1.0 21", "6  refused: line 6 is not UTF-8",
                                         "7 KEY_C 12 1.0 23"}));
}

TEST(KeymapReader, BidsOnItsTables)
{
    const std::vector<std::string_view> keymap {"# Sony", "[[protocols]]", "name = \"x\""};
    // A byte order mark before the header and a carriage return after it must not hide the table.
    // A single-bracket [protocols], below, is a plain table and bids nothing.
    const std::vector<std::string_view> bom {"\xEF\xBB\xBF[[protocols]]\r"};
    const std::vector<std::string_view> other {"[protocols]", "name = \"x\""};
    EXPECT_EQ(Bid(keymap), 100);
    EXPECT_EQ(Bid(bom), 100);
    EXPECT_EQ(Bid(other), 0);
}

// Arguments are bits, device, subdevice and function, so this key's scancode is 0x10015.
const conversion::SircKey kPower = conversion::KeyFromFrame(12, 1, 0, 21);

TEST(KeymapWriter, WritesATableABitCountAndRemote)
{
    const std::vector<NamedKey> keys {
        {"Power", kPower},
        {"KEY_VIDEO", conversion::KeyFromFrame(15, 164, 0, 58)},
        {"Menu", conversion::KeyFromFrame(20, 26, 226, 21)},
        {"Vol+", conversion::KeyFromFrame(12, 1, 0, 18)},
        {"Say \"hi\" \\", conversion::KeyFromFrame(12, 31, 0, 127)},
        {"KEY_CD", conversion::KeyFromFrame(12, 17, 0, 21), "Sound bar"},
    };
    const std::unique_ptr<KeyWriter> writer = MakeWriter();
    const WriteResult result = WriteAll(*writer, keys);
    EXPECT_EQ(result.text, testing::ReadFile(FORMATS_TESTDATA "/keymap.toml"));
    EXPECT_EQ(result.changes,
              std::vector<std::string> {
                  "The key \u201CSay \"hi\" \\\u201D has no Linux key code: it is written "
                  "KEY_UNKNOWN (no key, until a key code is put in its place), its name in the "
                  "comment after it."});
    EXPECT_EQ(result.leftOut, 0u);
    EXPECT_EQ(Read(result.text),
              (std::vector<std::string> {
                  "6 Power [Sony] 12 1.0 21",
                  "7 Vol+ [Sony] 12 1.0 18",
                  "8 Say \"hi\" \\ [Sony] 12 31.0 127",
                  "15 KEY_VIDEO [Sony] 15 4.5 58",
                  "22 Menu [Sony] 20 26.226 21",
                  "29 KEY_CD [Sound bar] 12 17.0 21",
              }));
}

// The key code of each name as people name keys, through the writer: what
// ir-keytable loads, the name after it where the two differ, read back as
// the name given; a name that gives no key code is written KEY_UNKNOWN, and
// said.
TEST(KeymapWriter, WritesTheKeyCodeEachNameGives)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        {"Power", "KEY_POWER"},
        {"POWER", "KEY_POWER"},
        {"KEY_POWER", "KEY_POWER"},
        {"key_power", "KEY_POWER"},
        {"Key Power", "KEY_POWER"},
        {"Power \u23FB", "KEY_POWER"},
        {"Vol+", "KEY_VOLUMEUP"},
        {"Vol -", "KEY_VOLUMEDOWN"},
        {"VolumeUp", "KEY_VOLUMEUP"},
        {"Volume Up", "KEY_VOLUMEUP"},
        {"Volume +", "KEY_VOLUMEUP"},
        {"Mute", "KEY_MUTE"},
        {"Muting", "KEY_MUTE"},
        {"1", "KEY_1"},
        {"Key 2", "KEY_2"},
        {"Numeric 3", "KEY_NUMERIC_3"},
        {"Ch+", "KEY_CHANNELUP"},
        {"P-", "KEY_CHANNELDOWN"},
        {"Channel Down", "KEY_CHANNELDOWN"},
        {"Up", "KEY_UP"},
        {"OK", "KEY_OK"},
        {"Enter", "KEY_ENTER"},
        {"Select", "KEY_SELECT"},
        {"Menu", "KEY_MENU"},
        {"Info", "KEY_INFO"},
        {"Display", "KEY_INFO"},
        {"Input", "KEY_VIDEO_NEXT"},
        {"Source", "KEY_VIDEO_NEXT"},
        {"Guide", "KEY_EPG"},
        {"Return", "KEY_BACK"},
        {"Play", "KEY_PLAY"},
        {"Stop", "KEY_STOP"},
        {"Rewind", "KEY_REWIND"},
        {"Fast-Forward", "KEY_FASTFORWARD"},
        {"FF", "KEY_FASTFORWARD"},
        {"Play/Pause", "KEY_PLAYPAUSE"},
        {"Aspect Ratio", "KEY_ASPECT_RATIO"},
        {"Full screen", "KEY_FULL_SCREEN"},
        {"btn_0", "BTN_0"},
        {"Netflix", "KEY_UNKNOWN"},
        {"-", "KEY_UNKNOWN"},
        {"+/-", "KEY_UNKNOWN"},
        {"Ch +/-", "KEY_UNKNOWN"},
        {"Key", "KEY_UNKNOWN"},
        {"KEY_MAX", "KEY_UNKNOWN"},
        {"KEY_MIN_INTERESTING", "KEY_UNKNOWN"},
        {"Unknown", "KEY_UNKNOWN"},
        {"KEY_RESERVED", "KEY_UNKNOWN"},
        {"Left Ctrl", "KEY_LEFTCTRL"},
        {"KEY_UNKNOWN", "KEY_UNKNOWN"},
    };
    std::vector<NamedKey> keys;
    std::string lines;
    std::vector<std::string> said;
    for (const auto &[name, code] : cases) {
        keys.push_back({name, conversion::KeyFromFrame(12, 1, 0, unsigned(keys.size()))});
        lines += linux_rc::ScancodeText(keys.back().key) + " = \"" + code + "\""
            + (name == code ? "" : " # " + name) + "\n";
        if (code == "KEY_UNKNOWN" && name != code)
            said.push_back("The key \u201C" + name
                           + "\u201D has no Linux key code: it is written KEY_UNKNOWN (no key, "
                             "until a key code is put in its place), its name in the comment "
                             "after it.");
    }
    const std::unique_ptr<KeyWriter> writer = MakeWriter();
    const WriteResult result = WriteAll(*writer, keys);
    EXPECT_EQ(result.text,
              "[[protocols]]\nname = \"Sony\"\nprotocol = \"sony\"\nvariant = \"sony-12\"\n"
              "[protocols.scancodes]\n"
                  + lines);
    EXPECT_EQ(result.changes, said);
    Reader reader;
    const std::vector<ListedKey> read = testing::ReadKeys(reader, result.text);
    ASSERT_EQ(read.size(), cases.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].name, cases[i].first);
    // A name the comment cannot hold as it is, written as the comment
    // holds it and read so.
    const std::vector<NamedKey> unruly {{"Say\t\"hi\"\r\n", kPower}};
    const std::unique_ptr<KeyWriter> second = MakeWriter();
    const WriteResult mended = WriteAll(*second, unruly);
    EXPECT_EQ(mended.text.substr(mended.text.find("0x")),
              "0x10015 = \"KEY_UNKNOWN\" # Say \"hi\"\n");
    ASSERT_EQ(mended.changes.size(), 2u);
    EXPECT_EQ(mended.changes[1],
              "The name \u201CSay\u2192\"hi\"\u21B5\u21B5\u201D is written \u201CSay "
              "\"hi\"\u201D: the comment that names a key in a keymap is one "
              "line of UTF-8.");
}

TEST(KeymapWriter, TakesItsKeyCodesFromTheKernelsHeader)
{
    const std::span<const std::string_view> names = key_codes::Names();
    EXPECT_GT(names.size(), 500u);
    for (const std::string_view name : {"KEY_POWER", "KEY_VOLUMEUP", "KEY_NUMERIC_0", "KEY_OK",
                                        "BTN_0", "KEY_SCREENLOCK", "KEY_BRIGHTNESS_MAX"})
        EXPECT_TRUE(std::ranges::binary_search(names, name)) << name;
    // The bounds of the range are no key codes.
    for (const std::string_view name : {"KEY_MAX", "KEY_CNT", "KEY_MIN_INTERESTING", "EV_KEY"})
        EXPECT_FALSE(std::ranges::binary_search(names, name)) << name;
    // Each is its own key code, but the two that mean no key, and is so
    // written as words too ("key numeric 0" for KEY_NUMERIC_0), the longest
    // among them.
    for (const std::string_view name : names) {
        if (!name.starts_with("KEY_") || name == "KEY_RESERVED" || name == "KEY_UNKNOWN")
            continue;
        std::string words = "key";
        for (const char c : name.substr(3))
            words += c == '_' ? ' ' : char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(key_codes::KeyCodeOf(words), name) << words;
    }
    for (const std::string_view name : names)
        EXPECT_EQ(key_codes::KeyCodeOf(name),
                  name == "KEY_RESERVED" || name == "KEY_UNKNOWN"
                      ? std::nullopt
                      : std::optional<std::string_view>(name));
}

// Keys of many remotes, one after another in turn: each remote's table
// holds its keys in the order given, the tables in the order of their
// first keys, and a scancode twice in a table that is not the first is
// left out there only.
TEST(KeymapWriter, GathersTheKeysOfManyTablesInTheirOrder)
{
    std::vector<NamedKey> keys;
    std::vector<std::string> expected(20);
    constexpr int kRemotes = 20;
    for (int round = 0; round < 3; ++round)
        for (int remote = 0; remote < kRemotes; ++remote) {
            const std::string name = "KEY_" + std::to_string(round);
            keys.push_back({name, conversion::KeyFromFrame(12, 1, 0, unsigned(round)),
                            "R" + std::to_string(remote)});
            if (round < 2 || remote == 0)
                expected[std::size_t(remote)] += name + " ";
        }
    // The third round's keys, after the first table's, repeat the first
    // round's scancode.
    for (std::size_t i = kRemotes * 2 + 1; i < keys.size(); ++i)
        keys[i].key = keys[0].key;
    WriteResult result;
    std::vector<std::string> tables(kRemotes);
    for (const std::string &key : Written(keys, &result)) {
        const std::size_t open = key.find('['), close = key.find(']');
        const int remote = std::stoi(key.substr(open + 2, close - open - 2));
        const std::size_t space = key.find(' ');
        tables[std::size_t(remote)] += key.substr(space + 1, open - space - 1);
    }
    EXPECT_EQ(tables, expected);
    EXPECT_EQ(result.changes.size(), std::size_t(kRemotes - 1));
}

TEST(KeymapWriter, LeavesOutWhatItCannotHoldAndSaysSo)
{
    const std::vector<NamedKey> keys {
        {"KEY_POWER", kPower},
        {"KEY_AGAIN", kPower},
        {"Wide", {12, 32, 0, 21}},
    };
    WriteResult result;
    EXPECT_EQ(Written(keys, &result), std::vector<std::string> {"6 KEY_POWER [Sony] 12 1.0 21"});
    EXPECT_EQ(result.changes,
              (std::vector<std::string> {
                  "The key \u201CWide\u201D is left out: its fields do not fit a SIRC frame of 12 "
                  "bits.",
                  "The key \u201CKEY_AGAIN\u201D is left out: its scancode 0x10015 is in its table "
                  "already, which holds each once.",
              }));
    // A key left out leaves the file short of it, which a front end says.
    EXPECT_EQ(result.leftOut, 2u);
    // Bytes that are not UTF-8, which would make the whole file no TOML, are
    // written as U+FFFD; a remote's change is said once.
    const std::vector<NamedKey> latin1 {
        {"Caf\xE9", kPower, "D\xE9n"},
        {"KEY_MUTE", conversion::KeyFromFrame(12, 1, 0, 20), "D\xE9n"},
        {"KEY_MENU", conversion::KeyFromFrame(20, 26, 226, 21), "D\xE9n"},
    };
    const std::unique_ptr<KeyWriter> utf8 = MakeWriter();
    const WriteResult mended = WriteAll(*utf8, latin1);
    EXPECT_EQ(Read(mended.text),
              (std::vector<std::string> {"6 Caf\uFFFD [D\uFFFDn] 12 1.0 21",
                                         "7 KEY_MUTE [D\uFFFDn] 12 1.0 20",
                                         "14 KEY_MENU [D\uFFFDn] 20 26.226 21"}));
    EXPECT_EQ(mended.changes,
              (std::vector<std::string> {
                  "The remote \u201CD\uFFFDn\u201D is written \u201CD\uFFFDn\u201D: a keymap "
                  "is UTF-8 throughout.",
                  "The key \u201CCaf\uFFFD\u201D has no Linux key code: it is written KEY_UNKNOWN "
                  "(no key, until a key code is put in its place), its name in the comment after "
                  "it.",
                  "The name \u201CCaf\uFFFD\u201D is written \u201CCaf\uFFFD\u201D: the comment "
                  "that names a key in a keymap is one line of UTF-8.",
              }));
    // The table's name where the keys name no remote.
    const std::unique_ptr<KeyWriter> named = MakeWriter("TV \"den\"");
    const WriteResult den = WriteAll(*named, std::span(keys).first(1));
    EXPECT_EQ(Read(den.text), std::vector<std::string> {"6 KEY_POWER [TV \"den\"] 12 1.0 21"});
}

TEST(KeymapWriter, WritesEveryKeyOfItsFieldsEdgesSoThatItReadsBack)
{
    std::vector<NamedKey> keys = testing::FieldEdgeKeys();
    // A keymap holds a scancode once a table: the first of each.
    std::vector<NamedKey> unique;
    for (const NamedKey &key : keys)
        if (std::ranges::find_if(unique, [&key](const NamedKey &k) { return k.key == key.key; })
            == unique.end())
            unique.push_back(key);
    // The tables come in the order of their first keys, so this expected order holds only while
    // the fixture's first 12-bit key precedes its first 15-bit one, and that its first 20-bit one.
    std::vector<NamedKey> byBits;
    for (int bits : {12, 15, 20})
        for (const NamedKey &key : unique)
            if (key.key.bits == bits)
                byBits.push_back(key);
    const std::unique_ptr<KeyWriter> writer = MakeWriter();
    Reader reader;
    // The writer gets the full list, duplicates included, and has to drop them itself to match
    // byBits.
    const std::vector<ListedKey> read = testing::ReadKeys(reader, WriteAll(*writer, keys).text);
    // Ends the test on a mismatch, which keeps byBits[i] in range below.
    ASSERT_EQ(read.size(), byBits.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].kind, ListedKey::Kind::Numbers) << read[i].text;
        EXPECT_EQ(read[i].key, byBits[i].key) << byBits[i].name;
        EXPECT_EQ(read[i].name, byBits[i].name);
    }
}

} // namespace
} // namespace formats::keymap
