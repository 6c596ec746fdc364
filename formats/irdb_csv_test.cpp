#include "formats/irdb_csv.h"

#include "conversion/utf8.h"
#include "formats/testing/list_reader.h"
#include "formats/testing/read_keys.h"
#include "formats/testing/writer_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats::irdb_csv {
namespace {

using conversion::KeyFromFrame;

// Each key the list reader finds in text: its name, or why it is refused.
std::vector<std::string> ReadNames(std::string_view text)
{
    const testing::ListRead read = testing::ReadByTheListReader(text);
    std::vector<std::string> names;
    for (const lists::KeyEntry &entry : read.keys)
        names.push_back(entry.converted() ? entry.name : "refused: " + entry.note);
    EXPECT_EQ(read.format, InputNamed("csv"));
    return names;
}

TEST(IrdbCsvWriter, WritesTheGoldenFileThatTheListReaderReadsBack)
{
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
    const WriteResult written = Write(keys);
    EXPECT_EQ(written.text, testing::ReadFile(FORMATS_TESTDATA "/irdb.csv"));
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

// The header is the first line; on any other it is a row like the rest,
// and one that does not name a Sony protocol.
TEST(IrdbCsvReader, TakesTheHeaderOnTheFirstLineOnly)
{
    const std::string header(kHeader);
    const struct
    {
        std::string file;
        std::vector<std::string> keys;
    } cases[] = {
        {header + "\nPower,Sony12,1,-1,21\n", {"2 Power 12 1.0 21"}},
        {header + "\r\nPower,Sony12,1,-1,21\r\n", {"2 Power 12 1.0 21"}},
        {"Power,Sony12,1,-1,21\n" + header + "\n",
         {"1 Power 12 1.0 21",
          "2 functionname refused: the protocol \u201Cprotocol\u201D is not "
          "Sony12, Sony15 or Sony20"}},
        {header + "\n" + header + "\n",
         {"2 functionname refused: the protocol \u201Cprotocol\u201D is not Sony12, Sony15 or "
          "Sony20"}},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<FormatReader> reader = MakeReader();
        EXPECT_EQ(testing::Describe(testing::ReadKeys(*reader, c.file)), c.keys) << c.file;
    }
}

TEST(IrdbCsvWriter, WritesJustTheHeaderForNoKeys)
{
    EXPECT_EQ(Write({}).text, std::string(kHeader) + "\n");
}

} // namespace
} // namespace formats::irdb_csv
