#include "formats/pronto_lines.h"

#include "conversion/hex.h"
#include "conversion/pronto.h"
#include "conversion/text.h"
#include "conversion/utf8.h"
#include "formats/one_line_name.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include "timing/pronto_signal.h"
#include "timing/sirc_encoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace formats::pronto_lines {

namespace {

// Sony's own carrier word. In its carrier periods, each 0.241246 x 103 =
// 24.848 µs, SIRC's 600 µs unit is 24.15 of them, written 24 (0x0018, the
// count the main window reads as a 0 burst), and a frame's 45 ms are 1811.0.
constexpr unsigned kCarrierWord = conversion::kSircCarrierWord;

// The name as a line of the list holds it; see Write.
std::string ListedName(std::string_view utf8)
{
    std::string name = OneLineName(utf8);
    if (name.starts_with('#'))
        name.insert(name.begin(), '_');
    return name;
}

} // namespace

std::string ProntoText(const conversion::SircKey &key)
{
    if (!FitsItsFrame(key))
        return {};
    const timing::SircFrameTimes frame
        = timing::EncodeSircCycles(key, kCarrierWord * conversion::kProntoCountUsPerCarrierWord);
    // Every word is four digits, one blank between them: laid out at once.
    // No count of the frame comes near 0x10000: its longest, the lead-out,
    // is less than the whole 45 ms frame.
    static_assert(conversion::sirc::kFramePeriodUs
                      / (kCarrierWord * conversion::kProntoCountUsPerCarrierWord)
                  < 0x10000);
    const std::array<unsigned, 4> header {0x0000u, kCarrierWord, 0x0000u, unsigned(frame.size / 2)};
    const std::size_t words = header.size() + frame.size;
    std::string text(5 * words - 1, ' ');
    for (std::size_t i = 0; i < words; ++i) {
        const unsigned word
            = i < header.size() ? header[i] : unsigned(frame.times[i - header.size()]);
        conversion::WriteHexIn(conversion::kLowerHexDigits, word, 4, text.data() + 5 * i);
    }
    return text;
}

WriteResult Write(std::span<const NamedKey> keys)
{
    WriteResult result;
    result.text.reserve(keys.size() * 240);
    for (const NamedKey &key : keys) {
        const std::optional<std::string> written = WrittenName(
            key, ListedName, "a name here is one line, with no blanks around it and no '#' first",
            result.changes);
        if (!written)
            continue;
        const std::string &name = *written;
        if (!name.empty()) {
            result.text += name;
            result.text += '\t';
        }
        result.text += ProntoText(key.key);
        result.text += '\n';
    }
    return result;
}

namespace {

bool IsComment(std::string_view line)
{
    line = TrimSpacesTabsAndCr(line);
    return line.empty() || line.front() == '#';
}

// Whether the name may hold a word of four hex digits, which could start a
// code ("Face 0000 ..." is a name; "5000 0073 ..." a code of another type):
// a run of exactly four hex digits after the start, a blank or a colon, and
// before the end or a blank, taking any byte of a multi-byte character for
// a blank.
bool MayHoldHexWord(std::string_view name)
{
    const auto bounds = [](unsigned char c) { return c <= ' ' || c >= 0x80; };
    for (std::size_t at = 0; at < name.size();) {
        if (!conversion::IsHexDigit(name[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < name.size() && conversion::IsHexDigit(name[end]))
            ++end;
        const bool startsWord
            = at == 0 || name[at - 1] == ':' || bounds(static_cast<unsigned char>(name[at - 1]));
        const bool endsWord = end == name.size() || bounds(static_cast<unsigned char>(name[end]));
        if (end - at == 4 && startsWord && endsWord)
            return true;
        at = end;
    }
    return false;
}

// A name, a tab, then at once the code's header, as nearly every line of a
// list is: the name and code SplitListLine gives, found without
// reading the name word by word. Nothing for any other line, which
// SplitListLine reads. The name holds no word of four hex digits that could
// start a code, and ends on neither side in a blank or a colon that
// SplitListLine would take off.
std::optional<ListLine> SplitUsualLine(std::string_view line)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0)
        return std::nullopt;
    const std::string_view name = line.substr(0, tab);
    std::string_view code = line.substr(tab + 1);
    const auto plainEnd
        = [](char c) { return conversion::IsPrintableAsciiByte(c) && c != ' ' && c != ':'; };
    if (!plainEnd(name.front()) || !plainEnd(name.back()) || MayHoldHexWord(name))
        return std::nullopt;
    if (code.size() < 9 || code.substr(0, 5) != "0000 " || code.substr(5, 4) == "0000"
        || !conversion::IsHexDigit(code[5]) || !conversion::IsHexDigit(code[6])
        || !conversion::IsHexDigit(code[7]) || !conversion::IsHexDigit(code[8])
        || (code.size() > 9 && !conversion::IsAsciiBlank(code[9])))
        return std::nullopt;
    while (!code.empty() && conversion::IsAsciiBlank(code.back()))
        code.remove_suffix(1);
    return ListLine {name, code};
}

// The name of a key commented out by a '#' just before it, as a line
// "#Mute<TAB>0000 0067 ..." is: a comment a user may take for a key named
// "#Mute", which no name here can be. Empty for any other line, a comment
// whose '#' stands apart ("# Mute<TAB>0000 ...") among them.
std::string_view CommentedOutName(std::string_view line)
{
    line = TrimSpacesTabsAndCr(line);
    if (line.size() < 2 || line.front() != '#' || IsSpaceOrTab(line[1]))
        return {};
    const std::optional<ListLine> split = SplitUsualLine(line);
    return split ? split->name : std::string_view();
}

class Reader final : public FormatReader
{
public:
    bool PassesOver(std::string_view line, std::size_t number) const override
    {
        line = WithoutByteOrderMark(line, number);
        return IsComment(line) && CommentedOutName(line).empty();
    }

    void Line(std::string_view line, std::size_t number, KeySink &sink) override
    {
        if (PassesOver(line, number))
            return;
        line = WithoutByteOrderMark(line, number);
        if (const std::string_view name = CommentedOutName(line); !name.empty())
            return sink.Warning(number, CommentedOutKey(name));
        key_.line = number;
        key_.kind = ListedKey::Kind::Pronto;
        auto split = SplitUsualLine(line);
        if (!split)
            split = SplitListLine(line);
        if (split) {
            key_.name.assign(split->name);
            key_.text.assign(split->code);
        } else {
            // No Pronto header on the line: the name is what comes before
            // a tab, and the rest is left to the Pronto reading to say what
            // it is not.
            const std::size_t tab = line.find('\t');
            const std::string_view name
                = tab == std::string_view::npos ? std::string_view() : line.substr(0, tab);
            key_.name.assign(TrimSpacesTabsAndCr(name));
            key_.text.assign(
                TrimSpacesTabsAndCr(tab == std::string_view::npos ? line : line.substr(tab + 1)));
        }
        sink.Key(key_);
    }

private:
    ListedKey key_;
};

} // namespace

std::size_t FindProntoStart(std::string_view line)
{
    // Words are parted by blanks; a count of them from a place to the end
    // is the line's count less those before it.
    std::size_t totalWords = 0;
    for (std::size_t at = conversion::SkipBlanks(line, 0); at < line.size();
         at = conversion::SkipBlanks(line, at)) {
        ++totalWords;
        at = conversion::WordEnd(line, at);
    }
    std::size_t wordsBefore = 0; // blank-parted words that start before the one at hand
    std::size_t previousEnd = 0; // where the word before it ended
    bool first = true;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = conversion::SkipBlanks(line, at);
        if (start >= line.size())
            break;
        const bool afterBlank = start > at || first;
        const bool afterTab = !first && afterBlank
            && line.substr(previousEnd, start - previousEnd).find('\t') != std::string_view::npos;
        at = start;
        // A Pronto header: four words of four hex digits, the code's type,
        // carrier, once pairs and repeat pairs.
        std::array<int, 4> header {-1, -1, -1, -1};
        for (std::size_t word = 0, next = at; word < 4 && next < line.size(); ++word) {
            header[word] = timing::ProntoWordAt(line, next);
            if (header[word] < 0)
                break;
            const std::size_t after = conversion::SkipBlanks(line, next + 4);
            if (after == next + 4 && word < 3)
                break;
            next = after;
        }
        const bool isHeader = header[3] >= 0;
        const std::size_t wordsLeft = totalWords - wordsBefore + (afterBlank ? 0 : 1);
        // A learned code: 0000 and a carrier word, so that a name ending in
        // 0000 does not take the code's first word.
        if (header[0] == 0 && header[1] > 0)
            return at;
        // A code of any other type, whole: its header promises the words
        // the line has from there on. A name of hex words ("Face") promises
        // other counts.
        if (isHeader && wordsLeft == 4 + 2 * std::size_t(header[2] + header[3]))
            return at;
        // Or one set off from its name by a tab, whole or not.
        if (afterTab && header[0] >= 0 && header[1] >= 0)
            return at;
        // The next word: after a blank, or after a colon that ends a name.
        if (afterBlank)
            ++wordsBefore;
        first = false;
        while (at < line.size() && conversion::BlankLengthAt(line, at) == 0 && line[at] != ':')
            ++at;
        previousEnd = at;
        if (at < line.size() && line[at] == ':')
            ++at;
    }
    return std::string_view::npos;
}

std::optional<ListLine> SplitListLine(std::string_view line)
{
    const std::size_t start = FindProntoStart(line);
    if (start == std::string_view::npos)
        return std::nullopt;
    std::string_view name = line.substr(0, start);
    // Blanks, then one colon, then blanks again: "Power: ", "Power\t".
    auto trimEnd = [&name] {
        while (!name.empty()) {
            std::size_t blank = 0;
            for (std::size_t length = 1; length <= 3 && length <= name.size() && blank == 0;
                 ++length)
                blank
                    = conversion::BlankLengthAt(name, name.size() - length) == length ? length : 0;
            if (blank == 0)
                break;
            name.remove_suffix(blank);
        }
    };
    trimEnd();
    if (!name.empty() && name.back() == ':')
        name.remove_suffix(1);
    trimEnd();
    name = name.substr(std::min(conversion::SkipBlanks(name, 0), name.size()));
    std::string_view code = line.substr(start);
    while (!code.empty() && conversion::BlankLengthAt(code, code.size() - 1) == 1)
        code.remove_suffix(1);
    return ListLine {name, code};
}

int Bid(std::span<const std::string_view> firstLines)
{
    std::size_t lines = 0, codes = 0;
    bool firstIsCode = false;
    for (std::size_t i = 0; i < firstLines.size(); ++i) {
        const std::string_view line = WithoutByteOrderMark(firstLines[i], i + 1);
        if (IsComment(line))
            continue;
        const bool isCode = FindProntoStart(line) != std::string_view::npos;
        if (lines == 0)
            firstIsCode = isCode;
        ++lines;
        codes += isCode;
    }
    if (codes == 0)
        return 0;
    if (codes == lines)
        return 90;
    return firstIsCode ? 60 : 30;
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

} // namespace formats::pronto_lines
