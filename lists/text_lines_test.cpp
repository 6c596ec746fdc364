#include "lists/text_lines.h"

#include "conversion/testing/sirc_pronto.h"
#include "conversion/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace lists {
namespace {

using conversion::DescribeNotTextFile;
using conversion::ToUtf8;

struct Line
{
    std::string text;
    bool tooLong;
    friend bool operator==(const Line &, const Line &) = default;
};

std::string Pronto(const conversion::SircKey &key)
{
    return ToUtf8(conversion::testing::SircPronto(key));
}

// pieceSize must be above 0, or the loop would never advance on an input that is not empty.
std::vector<Line> Split(std::string_view input, std::size_t pieceSize)
{
    std::vector<Line> lines;
    LineSplitter splitter;
    const auto onLine = [&lines](std::string_view line, bool tooLong) {
        // Copied, since the view may lie in the splitter's own buffer, which is cleared once the
        // callback returns.
        lines.push_back({std::string(line), tooLong});
    };
    for (std::size_t at = 0; at < input.size(); at += pieceSize)
        splitter.Feed(input.substr(at, pieceSize), onLine);
    splitter.Finish(onLine);
    return lines;
}

TEST(LineSplitter, GivesTheSameLinesHoweverTheInputIsCut)
{
    const std::vector<Line> expected {
        {"one", false}, {"two", false}, {"", false}, {"three", false}};
    // A line ends at LF, CR LF or CR (as the iTach's commands and old Mac
    // files end theirs); the last may have none.
    for (const std::string input :
         {"one\r\ntwo\n\nthree", "one\r\ntwo\n\nthree\r", "one\rtwo\r\rthree",
          "one\rtwo\n\r\nthree\r\n", "one\ntwo\r\n\rthree\n"}) {
        for (std::size_t pieceSize : {1, 2, 3, 5, 100})
            EXPECT_EQ(Split(input, pieceSize), expected) << input << " " << pieceSize;
    }
}

TEST(LineSplitter, SaysWhereEachLineStarts)
{
    const std::string longLine(kMaxLineBytes + 10, 'x');
    const std::vector<std::size_t> expected {0, 5, 9, 10, kMaxLineBytes + 21};
    for (const std::string &input :
         {"one\r\ntwo\n\n" + longLine + "\nend", "one\r\ntwo\r\r" + longLine + "\rend"}) {
        for (std::size_t pieceSize :
             {std::size_t(1), std::size_t(3), std::size_t(4096), input.size()}) {
            std::vector<std::size_t> starts;
            LineSplitter splitter;
            const auto onLine
                = [&](std::string_view, bool) { starts.push_back(splitter.lineStart()); };
            for (std::size_t at = 0; at < input.size(); at += pieceSize)
                splitter.Feed(std::string_view(input).substr(at, pieceSize), onLine);
            splitter.Finish(onLine);
            EXPECT_EQ(starts, expected) << pieceSize;
        }
    }
}

// A whole file through the check, line by line: the verdict, its reason,
// and how many lines were looked at before it came.
struct Judged
{
    TextFileCheck::Verdict verdict;
    std::string reason;
    std::size_t linesLooked;
    friend bool operator==(const Judged &, const Judged &) = default;
    friend std::ostream &operator<<(std::ostream &out, const Judged &judged)
    {
        return out << int(judged.verdict) << " \"" << judged.reason << "\" after "
                   << judged.linesLooked << " lines";
    }
};

Judged Judge(std::string_view file, std::size_t pieceSize)
{
    TextFileCheck check;
    check.StartFile();
    LineSplitter splitter;
    std::size_t looked = 0;
    const auto onLine = [&](std::string_view line, bool) {
        // The splitter goes on giving lines after the verdict; they are dropped here so that the
        // count stops at the line that settled it.
        if (check.verdict() == TextFileCheck::Verdict::NotText)
            return;
        ++looked;
        (void)check.Look(line, splitter.lineStart());
    };
    for (std::size_t at = 0; at < file.size(); at += pieceSize)
        splitter.Feed(file.substr(at, pieceSize), onLine);
    splitter.Finish(onLine);
    const auto verdict = check.Finish();
    return {verdict,
            verdict == TextFileCheck::Verdict::NotText ? ToUtf8(DescribeNotTextFile(check.reason()))
                                                       : "",
            looked};
}

TEST(TextFileCheck, SaysOnceThatAFileIsPlainlyNotText)
{
    using Verdict = TextFileCheck::Verdict;
    const std::string good = Pronto({12, 1, 0, 21}) + "\n";
    std::string latin1;
    for (int i = 0; i < 10; ++i)
        latin1 += "T\xE9l\xE9 " + std::to_string(i) + "\t" + good;
    std::string someLatin1;
    for (int i = 0; i < 4; ++i)
        someLatin1 += "T\xE9l\xE9\t" + good + good;
    std::string nulLate;
    for (int i = 0; i < 20; ++i)
        nulLate += good;
    const std::size_t nulAt = nulLate.size() + 8;
    nulLate += "Power\r\n\0"s + good;
    const auto utf16 = [](std::u16string_view text) { // little-endian
        std::string bytes;
        for (const char16_t c : text) {
            bytes += char(c & 0xFF);
            bytes += char(c >> 8);
        }
        return bytes;
    };
    // "Пуск", a tab, the code; "Пульт Sony" and a line end.
    const std::string cyrillicUtf16
        = utf16(u"\u041F\u0443\u0441\u043A\t" + std::u16string(good.begin(), good.end()));
    const std::string cyrillicHeading
        = "\xFF\xFE" + utf16(u"\u041F\u0443\u043B\u044C\u0442 Sony\n") + cyrillicUtf16;
    const std::string kUtf16 = "a UTF-16 text, and lists are read as UTF-8: save it as UTF-8 (in a "
                               "text editor, or with iconv -f UTF-16 -t UTF-8) and read it again";
    const struct
    {
        const char *name;
        std::string file;
        Judged judged;
    } cases[] = {
        {"a program",
         "\x7F"
         "ELF\x02\x01\x01\n\x00\x00\n\x02\n"s,
         {Verdict::NotText, "not a text file (a NUL byte at byte 9); the rest is skipped", 2}},
        {"a list saved as UTF-16",
         "\xFF\xFE"
         "P\0o\0w\0e\0r\0"s,
         {Verdict::NotText, kUtf16, 1}},
        {"a list saved as UTF-16, big-endian without a byte-order mark",
         "\0P\0o\0w\0e\0r\0\t\0"
         "0\0\n"s,
         {Verdict::NotText, kUtf16, 1}},
        {"a NUL after the first lines, in a CR LF line",
         nulLate,
         {Verdict::NotText,
          "not a text file (a NUL byte at byte " + std::to_string(nulAt) + "); the rest is skipped",
          22}},
        {"Latin-1 on every line",
         latin1,
         {Verdict::NotText,
          "not a text file (5 of its first 5 lines are not UTF-8); the rest is "
          "skipped",
          5}},
        {"Latin-1 on 4 of the first 8 lines", someLatin1 + latin1, {Verdict::Text, "", 18}},
        {"a short file of bad lines", "\xFF\n\xFF\n\xFF\n"s, {Verdict::Text, "", 3}},
        {"text", good + good, {Verdict::Text, "", 2}},
        {"empty", "", {Verdict::Text, "", 0}},
        // A character past Latin-1 has no 0 byte; the line's ASCII, most of
        // it, still tells the file.
        {"a list saved as UTF-16, its names in Cyrillic",
         cyrillicUtf16,
         {Verdict::NotText, kUtf16, 1}},
        {"a list saved as UTF-16, a heading in Cyrillic after its byte-order mark",
         cyrillicHeading,
         {Verdict::NotText, kUtf16, 1}},
        {"a NUL in the first line",
         "Pow\0er\t"s + good,
         {Verdict::NotText, "not a text file (a NUL byte at byte 4); the rest is skipped", 1}},
    };
    for (const auto &c : cases) {
        for (std::size_t pieceSize : {std::size_t(1), std::size_t(7), c.file.size() + 1})
            EXPECT_EQ(Judge(c.file, pieceSize), c.judged) << c.name << ", pieces of " << pieceSize;
    }
}

TEST(TextFileCheck, KnowsEarlyWhenTheFirstLinesAreText)
{
    // Once too few of the first lines are left to make a file not text, a
    // front end need no longer hold back what it reports.
    TextFileCheck check;
    check.StartFile();
    const std::string good = Pronto({12, 1, 0, 21});
    EXPECT_EQ(check.Look(good, 0), TextFileCheck::Verdict::Open);
    EXPECT_FALSE(check.inDoubt());
    EXPECT_EQ(check.Look("\xFF", 0), TextFileCheck::Verdict::Open);
    EXPECT_TRUE(check.inDoubt());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(check.Look(good, 0), TextFileCheck::Verdict::Open) << i;
    EXPECT_EQ(check.Look(good, 0), TextFileCheck::Verdict::Text);
    EXPECT_FALSE(check.inDoubt());
    EXPECT_EQ(check.Look("\xFF", 0), TextFileCheck::Verdict::Text);
    EXPECT_EQ(check.Look(std::string_view("a\0", 2), 100), TextFileCheck::Verdict::NotText);
    EXPECT_EQ(check.reason().nulByte, 102u);
    // A new file starts open again; control characters put it in doubt as
    // invalid UTF-8 does: they are binary data.
    check.StartFile();
    EXPECT_EQ(check.Look(good, 0), TextFileCheck::Verdict::Open);
    EXPECT_FALSE(check.inDoubt());
    EXPECT_EQ(check.Look("\x7F"
                         "ELF\x02\x01",
                         0),
              TextFileCheck::Verdict::Open);
    EXPECT_TRUE(check.inDoubt());
}

TEST(LineSplitter, CutsATooLongLineAndGoesOn)
{
    const std::string input = std::string(kMaxLineBytes + 10, 'x') + "\nnext\n";
    for (std::size_t pieceSize : {std::size_t(4096), input.size()}) {
        const auto lines = Split(input, pieceSize);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].tooLong);
        EXPECT_EQ(lines[0].text.size(), kMaxLineBytes);
        EXPECT_EQ(lines[1], (Line {"next", false}));
    }
    // A line of the most bytes kept is whole, however it comes.
    const std::string longest = std::string(kMaxLineBytes, 'x') + "\nnext\n";
    for (std::size_t pieceSize : {std::size_t(4096), std::size_t(7), longest.size()}) {
        const auto lines = Split(longest, pieceSize);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], (Line {std::string(kMaxLineBytes, 'x'), false})) << pieceSize;
    }
}

TEST(OneCell, MakesEachControlCharacterASpaceAndKeepsOtherText)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Tab\there\r\n", "Tab here  "},
        {"\x1B[31mRed\x7F", " [31mRed "},
        {"Line\u2028sep\u2029end", "Line sep end"},
        {"C1 \u0080\u0085\u009F", "C1    "},
        {"T\u00E9l\u00E9\u00A0\u2192 \xC2", "T\u00E9l\u00E9\u00A0\u2192 \xC2"},
        {"Power", "Power"},
    };
    for (const auto &[name, cell] : cases)
        EXPECT_EQ(OneCell(name), cell) << name;
}

TEST(OneCell, MakesSpacesOfWhatBreaksALineOrDrivesATerminal)
{
    const struct
    {
        std::string name, cell;
    } cases[] = {
        {"Power", "Power"},
        {"Caf\u00E9 \u266B", "Caf\u00E9 \u266B"},
        {"a\tb\nc\x7F\x1B[2J"s, "a b c  [2J"},
        {std::string("a\0b", 3), "a b"},
        // NEL, a C1 control, and the line and paragraph separators, which
        // other programs split lines at.
        {"a\u0085b\u009Bc\u2028d\u2029e", "a b c d e"},
        {"\u00A0\u2027\u202A", "\u00A0\u2027\u202A"},
        // A byte that is no character is kept, and the one after it too.
        {"\xC2"
         "A\xC2\x85\xE2\x80",
         "\xC2"
         "A \xE2\x80"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OneCell(c.name), c.cell) << c.name;
}

} // namespace
} // namespace lists
