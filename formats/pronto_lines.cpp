#include "formats/pronto_lines.h"

#include "conversion/hex.h"
#include "conversion/pronto.h"
#include "conversion/text.h"
#include "formats/one_line_name.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include "timing/pronto_signal.h"
#include "timing/sirc_encoder.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace formats::pronto_lines {

namespace {

// Sony's own carrier word. In its carrier periods, each 0.241246 x 103 =
// 24.848 µs, SIRC's 600 µs unit is 24.15 of them, written 24 (0x0018, the
// count the main window reads as a 0 burst), and a frame's 45 ms are 1811.0.
constexpr unsigned kCarrierWord = 0x0067;

void AppendWord(unsigned word, std::string &out)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04x", word);
    if (!out.empty())
        out += ' ';
    out += digits;
}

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
    std::string text;
    text.reserve(5 * (4 + frame.size));
    for (unsigned word : {0x0000u, kCarrierWord, 0x0000u, unsigned(frame.size / 2)})
        AppendWord(word, text);
    for (const double count : frame)
        AppendWord(unsigned(count), text);
    return text;
}

WriteResult Write(std::span<const NamedKey> keys)
{
    WriteResult result;
    result.text.reserve(keys.size() * 240);
    for (const NamedKey &key : keys) {
        if (!FitsItsFrame(key.key)) {
            result.changes.push_back(LeftOut(key));
            continue;
        }
        const std::string name = ListedName(key.name);
        if (name != key.name)
            result.changes.push_back(
                NameWritten(key.name, name,
                            "a name here is one line, with no blanks around it and no '#' first"));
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
// list is: the name and code timing::SplitListLine gives, found without
// reading the name word by word. Nothing for any other line, which
// SplitListLine reads. The name holds no word of four hex digits that could
// start a code, and ends on neither side in a blank or a colon that
// SplitListLine would take off.
std::optional<timing::ListLine> SplitUsualLine(std::string_view line)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0)
        return std::nullopt;
    const std::string_view name = line.substr(0, tab);
    std::string_view code = line.substr(tab + 1);
    const auto plainEnd = [](char c) {
        return static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 0x7F
            && c != ':';
    };
    if (!plainEnd(name.front()) || !plainEnd(name.back()) || MayHoldHexWord(name))
        return std::nullopt;
    if (code.size() < 9 || code.substr(0, 5) != "0000 " || code.substr(5, 4) == "0000"
        || !conversion::IsHexDigit(code[5]) || !conversion::IsHexDigit(code[6])
        || !conversion::IsHexDigit(code[7]) || !conversion::IsHexDigit(code[8])
        || (code.size() > 9 && !conversion::IsAsciiBlank(code[9])))
        return std::nullopt;
    while (!code.empty() && conversion::IsAsciiBlank(code.back()))
        code.remove_suffix(1);
    return timing::ListLine {name, code};
}

class Reader final : public FormatReader
{
public:
    bool PassesOver(std::string_view line, std::size_t number) const override
    {
        return IsComment(WithoutByteOrderMark(line, number));
    }

    void Line(std::string_view line, std::size_t number, KeySink &sink) override
    {
        if (PassesOver(line, number))
            return;
        line = WithoutByteOrderMark(line, number);
        key_.line = number;
        key_.kind = ListedKey::Kind::Pronto;
        auto split = SplitUsualLine(line);
        if (!split)
            split = timing::SplitListLine(line);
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

int Bid(std::span<const std::string_view> firstLines)
{
    std::size_t lines = 0, codes = 0;
    bool firstIsCode = false;
    for (std::size_t i = 0; i < firstLines.size(); ++i) {
        const std::string_view line = WithoutByteOrderMark(firstLines[i], i + 1);
        if (IsComment(line))
            continue;
        const bool isCode = timing::FindProntoStart(line) != std::string_view::npos;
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
