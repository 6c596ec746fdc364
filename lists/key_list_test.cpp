#include "key_list.h"

#include "irdb_csv.h"
#include "text_lines.h"

#include "testing/sirc_pronto.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace lists {
namespace {

using namespace conversion;
constexpr std::string_view kCsvHeader = formats::irdb_csv::kHeader;

std::string Pronto(const conversion::testing::SircKey &key)
{
    return ToUtf8(conversion::testing::SircPronto(key));
}

// Every line of a list through the reader: the keys it gives, as
// "line name code" or "line name refused: reason".
std::vector<std::string> ReadList(const std::string &list, std::optional<Text> bits = {},
                                  FrontEnd frontEnd = FrontEnd::MainWindow)
{
    ReadOptions options;
    options.bits = std::move(bits);
    options.frontEnd = frontEnd;
    KeyListReader reader(std::move(options));
    reader.StartFile();
    std::vector<std::string> keys;
    LineSplitter splitter;
    const auto onKey = [&](const KeyEntry &entry) {
        keys.push_back(
            std::to_string(entry.line) + " " + entry.name + " "
            + (entry.converted() ? ToUtf8(entry.conversion.codes[0]) : "refused: " + entry.note));
    };
    const auto onNotice = [&](const FileNotice &notice) { keys.push_back(notice.text); };
    const auto onLine = [&](std::string_view line, bool tooLong) {
        reader.Read(line, tooLong, splitter.lineStart(), onKey, onNotice);
    };
    splitter.Feed(list, onLine);
    splitter.Finish(onLine);
    reader.Finish(onKey, onNotice);
    return keys;
}

TEST(KeyListReader, ProntoLinesWithAndWithoutNames)
{
    const std::string list = "\xEF\xBB\xBF# a TV\n" + Pronto({12, 21, 1}) + "\r\n" + "\n"
        + "Volume up\t" + Pronto({12, 18, 1}) + "\n" + "bad \xFF byte\n" + "nul\0byte\n"s
        + Pronto({15, 58, 164}).replace(15, 4, "0011");
    EXPECT_EQ(ReadList(list),
              (std::vector<std::string> {
                  "2 2 01010000001500000003",
                  "4 Volume up 01010000001200000003",
                  "5 5 refused: The line is not UTF-8 text (byte 5 cannot stand there): save the "
                  "list as UTF-8.",
                  "6 6 refused: The line holds a NUL byte (byte 4): this is not a text file.",
                  "7 7 refused: Word 4 (0011) gives no bit count: type 12, 15 or 20 into the "
                  "Bits box and convert again.",
              }));
    // A count for the texts whose word 4 names none.
    EXPECT_EQ(ReadList(Pronto({15, 58, 164}).replace(15, 4, "0011"), U"15"),
              (std::vector<std::string> {"1 1 02040500003A00000003"}));
    // Refusals in the words of the front end that reads the list.
    EXPECT_EQ(ReadList(Pronto({15, 58, 164}).replace(15, 4, "0011"), {}, FrontEnd::Converter),
              (std::vector<std::string> {"1 1 refused: Word 4 (0011) gives no bit count: give "
                                         "--bits 12, 15 or 20 and convert again."}));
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
                             "Open,\"Sony12,1,-1,2\n"
                             "Word,Sony20,one,-1,2\n";
    EXPECT_EQ(ReadList(list),
              (std::vector<std::string> {
                  "2 Power 01010000001500000003",
                  // Device 164: 4 in the device field, its upper bits 5 after it.
                  "3 Input, next 02040500003A00000003",
                  "4 Guide 031A4900006400000003",
                  "5 Say \"hi\" 01010000006400000003",
                  "6 Fan refused: The protocol \u201CNEC1\u201D is not Sony12, Sony15 or Sony20.",
                  "7 Big refused: The device 32 is out of range for Sony12: it is 0 to 31.",
                  "8 Sub refused: The subdevice 2 is not -1: Sony15 has none.",
                  "9 9 refused: The row has 3 fields, not the 5 of "
                  "functionname,protocol,device,subdevice,function.",
                  "10 10 refused: The row has a quote that is not closed.",
                  "11 Word refused: The device \u201Cone\u201D is not a whole number.",
              }));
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
        {"Sony12,32,-1,5", "refused: The device 32 is out of range for Sony12: it is 0 to 31."},
        {"Sony12,1,-1,128",
         "refused: The function 128 is out of range for Sony12: it is 0 to 127."},
        {"Sony12,-1,-1,5", "refused: The device -1 is out of range for Sony12: it is 0 to 31."},
        {"Sony12,1,-1,-1", "refused: The function -1 is out of range for Sony12: it is 0 to 127."},
        {"Sony12,1,0,5", "01010000000500000003"},
        {"Sony12,1,1,5", "refused: The subdevice 1 is not -1: Sony12 has none."},
        {"Sony12,1,-2,5", "refused: The subdevice -2 is not -1: Sony12 has none."},

        // The device's low five bits, then its upper three.
        {"Sony15,31,-1,5", "021F0000000500000003"},
        {"Sony15,32,-1,5", "02000100000500000003"},
        {"Sony15,255,-1,127", "021F0700007F00000003"},
        {"Sony15,256,-1,5", "refused: The device 256 is out of range for Sony15: it is 0 to 255."},
        {"Sony15,-1,-1,5", "refused: The device -1 is out of range for Sony15: it is 0 to 255."},
        {"Sony15,1,-1,128",
         "refused: The function 128 is out of range for Sony15: it is 0 to 127."},
        {"Sony15,1,1,5", "refused: The subdevice 1 is not -1: Sony15 has none."},

        {"Sony20,31,255,127", "031FFF00007F00000003"},
        {"Sony20,0,0,0", "03000000000000000003"},
        {"Sony20,32,0,5", "refused: The device 32 is out of range for Sony20: it is 0 to 31."},
        {"Sony20,1,256,5",
         "refused: The subdevice 256 is out of range for Sony20: it is 0 to 255."},
        {"Sony20,1,-1,5", "03010000000500000003"},
        {"Sony20,1,-2,5", "refused: The subdevice -2 is out of range for Sony20: it is 0 to 255."},
        {"Sony20,1,0,128", "refused: The function 128 is out of range for Sony20: it is 0 to 127."},
        {"Sony20,-7,0,5", "refused: The device -7 is out of range for Sony20: it is 0 to 31."},
        {"Sony20,1,0,-1", "refused: The function -1 is out of range for Sony20: it is 0 to 127."},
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
    reader.Read(Pronto({12, 21, 1}), false, 0, onKey, onNotice);
    reader.Finish(onKey, onNotice);
    EXPECT_EQ(reader.format(), formats::InputNamed("pronto"));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].line, 1u);
    EXPECT_TRUE(keys[0].converted());
}

} // namespace
} // namespace lists
