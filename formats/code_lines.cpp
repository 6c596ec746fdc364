#include "formats/code_lines.h"

#include "conversion/hex.h"
#include "conversion/sirc_frame.h"
#include "conversion/text.h"
#include "conversion/utf8.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include <algorithm>
#include <string>

namespace formats::code_lines {

namespace {

// The two digits of a field of a line that has the shape of a code line.
unsigned HexField(std::string_view digits)
{
    return conversion::ReadHex(digits, 2).value_or(0);
}

// A line's hex digits in upper case, as the code lines are written.
std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper)
        if (const int digit = conversion::HexDigitValue(c); digit >= 0)
            c = conversion::kHexDigits[std::size_t(digit)];
    return upper;
}

// "20, 32 in decimal": a field as the line holds it and as the window's
// decimal entries take it.
std::string FieldValue(std::string_view digits, unsigned value)
{
    return Upper(digits) + ", " + std::to_string(value) + " in decimal";
}

// The line split into its name (when it has a tab) and its code.
struct Split
{
    std::string_view name;
    std::string_view code;
};

Split SplitLine(std::string_view line)
{
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string_view::npos)
        return {{}, conversion::StripBlanks(line)};
    return {conversion::StripBlanks(line.substr(0, tab)),
            conversion::StripBlanks(line.substr(tab + 1))};
}

bool IsComment(std::string_view line)
{
    const std::string_view trimmed = conversion::StripBlanks(line);
    return trimmed.empty() || trimmed.front() == '#';
}

// The name of a key commented out by a '#' just before it, as a line
// "#Mute<TAB>0101…" is: a comment that a user may take for a key named
// "#Mute", which no name here can be. Empty for any other line, a comment
// whose '#' stands apart ("# Mute<TAB>0101…") among them.
std::string_view CommentedOutName(std::string_view line)
{
    const std::string_view trimmed = conversion::StripBlanks(line);
    if (trimmed.size() < 2 || trimmed.front() != '#' || IsSpaceOrTab(trimmed[1]))
        return {};
    const Split split = SplitLine(trimmed);
    return !split.name.empty() && HasCodeLineShape(split.code) && ReadCodeLine(split.code)
        ? split.name
        : std::string_view();
}

} // namespace

bool HasCodeLineShape(std::string_view text)
{
    return text.size() == kCodeLineDigits
        && std::all_of(text.begin(), text.end(), [](char c) { return conversion::IsHexDigit(c); });
}

conversion::Result<CodeLineKey, std::string> ReadCodeLine(std::string_view text)
{
    if (!HasCodeLineShape(text))
        return Quoted(text) + " is not a code line: a code line is twenty hexadecimal digits";

    // The fields stand where the core's layout writes them.
    const conversion::CodeLineCut<char> cut = conversion::CutCodeLine(text);
    const std::string_view bitsCode = cut.bitsCode;
    const int bits = conversion::BitCountOfBitsCode(HexField(bitsCode));
    if (bits == 0)
        return "the code line's bits code is " + Upper(bitsCode)
            + ", not 01, 02 or 03 (12, 15 or 20 bits)";

    if (cut.zeros != conversion::kCodeLineZeros)
        return "the code line's digits 7 to 10 are " + Upper(cut.zeros) + ", not "
            + std::string(conversion::kCodeLineZeros);

    const std::string suffix = Upper(cut.suffix);
    const auto model = std::find_if(kModels.begin(), kModels.end(),
                                    [&suffix](const Model &m) { return m.suffix == suffix; });
    if (model == kModels.end()) {
        std::string known;
        for (const Model &m : kModels)
            known += std::string(known.empty() ? "" : ", ") + std::string(m.suffix) + " "
                + std::string(m.name);
        return "the code line ends in " + suffix + ", the suffix of no model (" + known + ")";
    }

    const std::string_view deviceDigits = cut.device;
    const std::string_view secondDigits = cut.second;
    const std::string_view functionDigits = cut.function;
    const conversion::SircKey key {bits, HexField(deviceDigits), HexField(secondDigits),
                                   HexField(functionDigits)};
    if (key.device > 31)
        return "the code line's device field is " + FieldValue(deviceDigits, key.device)
            + ": more than 31, the largest a SIRC frame holds";
    const unsigned secondMax = conversion::sirc::VariantOf(bits)->secondMax;
    if (secondMax == 0 && key.second != 0)
        return "the code line's second device field is " + Upper(secondDigits) + ", but a "
            + std::to_string(bits) + "-bit key has none (00)";
    if (key.second > secondMax)
        return "the code line's second device field is " + FieldValue(secondDigits, key.second)
            + ": more than " + std::to_string(secondMax) + ", the largest a " + std::to_string(bits)
            + "-bit key holds";
    if (key.function > 127)
        return "the code line's function is " + FieldValue(functionDigits, key.function)
            + ": more than 127, the largest a SIRC frame holds";
    return CodeLineKey {&*model, key};
}

std::optional<CodeLineDescription> DescribeCodeLine(std::string_view text)
{
    const auto [name, code] = SplitLine(conversion::StripBlanks(text));
    if (!HasCodeLineShape(code))
        return std::nullopt;
    auto read = ReadCodeLine(code);
    if (!read) {
        // Standing on its own in the main window, the reason is a sentence.
        std::string sentence = read.failure();
        if (sentence[0] >= 'a' && sentence[0] <= 'z')
            sentence[0] = char(sentence[0] - 'a' + 'A');
        return CodeLineDescription {std::nullopt, sentence + ".", std::string(name)};
    }
    const CodeLineKey &line = read.value();
    return CodeLineDescription {line,
                                "an " + std::string(line.model->name)
                                    + " code line: " + conversion::KeyName(line.key),
                                std::string(name)};
}

int Bid(std::span<const std::string_view> firstLines)
{
    std::size_t lines = 0, shaped = 0, used = 0;
    bool firstIsShaped = false;
    for (std::size_t i = 0; i < firstLines.size(); ++i) {
        const std::string_view line = WithoutByteOrderMark(firstLines[i], i + 1);
        if (IsComment(line))
            continue;
        const std::string_view code = SplitLine(line).code;
        const bool isShaped = HasCodeLineShape(code);
        if (lines == 0)
            firstIsShaped = isShaped;
        ++lines;
        shaped += isShaped;
        used += isShaped && ReadCodeLine(code).ok();
    }
    if (lines == 0 || shaped == 0)
        return 0;
    if (used == lines)
        return 95;
    if (shaped == lines)
        return 80; // code lines, some of which no model uses
    return firstIsShaped ? 60 : 30;
}

bool Reader::PassesOver(std::string_view line, std::size_t number) const
{
    line = WithoutByteOrderMark(line, number);
    return IsComment(line) && CommentedOutName(line).empty();
}

void Reader::Line(std::string_view line, std::size_t number, KeySink &sink)
{
    if (PassesOver(line, number))
        return;
    line = WithoutByteOrderMark(line, number);
    if (const std::string_view name = CommentedOutName(line); !name.empty())
        return sink.Warning(number, CommentedOutKey(name));
    const auto [name, code] = SplitLine(line);
    key_.name = name;
    key_.line = number;
    key_.key = {};
    auto read = ReadCodeLine(code);
    if (read) {
        key_.kind = ListedKey::Kind::Numbers;
        key_.origin = read.value().model->name;
        key_.key = read.value().key;
        key_.text.clear();
    } else {
        key_.kind = ListedKey::Kind::Refused;
        key_.origin.clear();
        key_.text = read.failure();
    }
    sink.Key(key_);
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

namespace {

// name as one names-and-codes line holds it: on one line, no blanks around
// it, not starting with '#'.
std::string WritableName(std::string_view name)
{
    std::string written;
    written.reserve(name.size());
    for (char c : name)
        written += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    written = std::string(conversion::StripBlanks(written));
    if (!written.empty() && written.front() == '#')
        written.insert(0, "_");
    return written;
}

} // namespace

WriteResult Write(std::span<const NamedKey> keys, const WriteOptions &options)
{
    const Model &model = kModels[options.model];
    WriteResult result;
    result.text.reserve(keys.size() * (kCodeLineDigits + 1));
    for (const NamedKey &key : keys) {
        if (!FitsItsFrame(key.key)) {
            result.changes.push_back(LeftOut(key));
            continue;
        }
        if (options.layout == Layout::NamesAndCodes) {
            const std::string name = WritableName(key.name);
            if (name != key.name)
                result.changes.push_back(NameWritten(
                    key.name, name,
                    "a name here is one line, with no blanks around it and no '#' first"));
            result.text += name;
            result.text += '\t';
        }
        result.text += conversion::CodeLine(key.key, model.suffix);
        result.text += '\n';
    }
    return result;
}

} // namespace formats::code_lines
