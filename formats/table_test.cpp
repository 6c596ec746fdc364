/*
 * Checks the tab-separated table from both ends: typed rows must read back as the listed keys, the
 * header must be enough to tell the format, and what Writer appends must come back through the
 * reader. Keys are compared as text such as "2 Power 12 1.0 21": line number, name, bits,
 * device.subdevice and function, or a refusal with its reason. Header takes the heading line from
 * the writer itself, so typed rows can stand under the real columns.
 */
#include "formats/table.h"

#include "formats/inputs.h"
#include "formats/testing/read_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace formats::table {
namespace {

// The converter's header line, without its line end.
std::string Header(bool withOrigin)
{
    std::string header;
    Writer(RefusedKeys::Dropped, withOrigin).AppendHeader(header);
    // Takes off one character, so it relies on the line end being a lone '\n'. Bid is given lines
    // without one, and the typed tables add their own.
    header.pop_back();
    return header;
}

TEST(TableReader, ReadsTheConvertersAndTheBatchWindowsTables)
{
    struct Case
    {
        const char *what;
        std::string text;
        std::vector<std::string> keys;
    };
    // Line numbers count the header as 1 and include blank lines, so Power after the blank line is
    // 4. The numbers alone make the key: the codes may be empty, or the row may stop at the
    // function. 256 fails the range check, while device 32 passes it and is refused because a
    // 12-bit frame has five device bits, 0 to 31.
    const Case kCases[] {
        {"the converter's own, a note and a line end of CR LF",
         Header(false)
             + "\nPower\t12\t1\t0\t21\t01010000001500000003\t01010000001500000083\t"
               "01010000001500000081\t\r\nInput\t15\t4\t5\t58\t02040500003A00000003\t"
               "02040500003A00000083\t02040500003A00000081\tthe main window reads 16\n",
         {"2 Power 12 1.0 21", "3 Input 15 4.5 58"}},
        {"with origins",
         Header(true) + "\nPower\tSony_TV\t20\t26\t73\t100\t\t\t\t\n",
         {"2 Power [Sony_TV] 20 26.73 100"}},
        {"the batch window's, its columns in capitals, a key it could not convert",
         "Name\tOrigin\tBits\tDevice\tSubdevice\tFunction\tNX7000\tAX4000\tAX1400\tNote\n"
         "Mute\t\t\t\t\t\t\t\t\tthe text ends inside bit 4\n\nPower\t\t12\t1\t0\t21\t\t\t\t\n",
         {"2 Mute refused: the row has no numbers: the text ends inside bit 4",
          "4 Power 12 1.0 21"}},
        {"numbers no key has",
         Header(false) + "\nA\t13\t1\t0\t21\nB\t12\t1\t0\t256\nC\t12\tx\t0\t1\nD\t12\t32\t0\t1\n",
         {"2 A refused: the bits \u201C13\u201D are not 12, 15 or 20",
          "3 B refused: the function \u201C256\u201D is not a whole number from 0 to 255",
          "4 C refused: the device \u201Cx\u201D is not a whole number from 0 to 255",
          "5 D refused: device 32, subdevice 0 and function 1 do not fit a SIRC frame of 12 "
          "bits"}},
    };
    for (const Case &c : kCases) {
        const std::unique_ptr<FormatReader> reader = MakeReader();
        EXPECT_EQ(testing::Describe(testing::ReadKeys(*reader, c.text)), c.keys) << c.what;
    }
}

TEST(TableReader, IsToldByItsHeader)
{
    const std::string header = Header(false);
    const std::string_view row = "Power\t12\t1\t0\t21\t01010000001500000003\t"
                                 "01010000001500000083\t01010000001500000081\t";
    // The empty line in front shows that the header need not be the very first line.
    const std::vector<std::string_view> table {"", header, row};
    EXPECT_EQ(Bid(table), 100);
    EXPECT_EQ(TellFormat(table), InputNamed("table"));
    EXPECT_EQ(Bid(std::vector<std::string_view> {row}), 0);
    EXPECT_EQ(Bid(std::vector<std::string_view> {"name\tcode"}), 0);
}

// What either front end writes is read back as it was: the converted keys,
// and a refused key where the writer keeps it.
TEST(TableWriter, WritesWhatTheReaderReadsBack)
{
    const conversion::SircKey power {15, 4, 5, 58};
    const std::array<Row, 2> rows {
        {{"Power", "tv", &power, "check"}, {"Half", "tv", nullptr, "cut"}}};
    for (const RefusedKeys refused : {RefusedKeys::Dropped, RefusedKeys::Kept}) {
        const Writer writer(refused, true);
        std::string text;
        writer.AppendHeader(text);
        for (const Row &row : rows)
            writer.Append(row, text);
        std::vector<std::string> expected {"2 Power [tv] 15 4.5 58"};
        if (refused == RefusedKeys::Kept)
            expected.push_back("3 Half [tv] refused: the row has no numbers: cut");
        const std::unique_ptr<FormatReader> reader = MakeReader();
        EXPECT_EQ(testing::Describe(testing::ReadKeys(*reader, text)), expected);
        // The codes are looked for in the text itself, because the reader takes a key from its
        // numbers and would not notice a wrong code.
        EXPECT_NE(text.find("\t02040500003A00000003\t02040500003A00000083\t02040500003A00000081\t"),
                  std::string::npos);
    }
}

} // namespace
} // namespace formats::table
