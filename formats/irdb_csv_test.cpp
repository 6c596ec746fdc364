#include "irdb_csv.h"

#include "key_list.h"
#include "testing/writer_fixtures.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats::irdb_csv {
namespace {

using conversion::KeyFromFrame;

// Each key the list reader finds in text: its name, or why it is refused.
std::vector<std::string> ReadNames(std::string_view text)
{
    conversion::KeyListReader reader;
    conversion::KeyEntry entry;
    std::vector<std::string> names;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (reader.Read(text.substr(0, end), false, entry))
            names.push_back(entry.conversion.converted()
                                ? entry.name
                                : "refused: " + conversion::ToUtf8(entry.conversion.refusal));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    EXPECT_EQ(reader.format(), conversion::KeyListFormat::Csv);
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

TEST(IrdbCsvWriter, WritesJustTheHeaderForNoKeys)
{
    EXPECT_EQ(Write({}).text, std::string(kHeader) + "\n");
}

} // namespace
} // namespace formats::irdb_csv
