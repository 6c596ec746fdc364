#include "formats/irdb_csv.h"

#include "formats/testing/read_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats::irdb_csv {
namespace {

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
