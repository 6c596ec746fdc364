#include "key_list.h"

#include "irdb_csv.h"
#include "text_lines.h"

#include "messages.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace lists {

using namespace conversion;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimAsciiBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i]))
            != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

Text FromUtf8(std::string_view valid)
{
    Text text;
    (void)DecodeUtf8(valid, text);
    return text;
}

void Refuse(KeyEntry &entry, Text reason)
{
    entry.conversion = {};
    entry.conversion.refusal = std::move(reason);
    entry.listed.kind = formats::ListedKey::Kind::Refused;
    entry.listed.text = ToUtf8(entry.conversion.refusal);
}

// Status and note from the conversion, as the list front ends show them.
void Judge(KeyEntry &entry)
{
    entry.note.clear();
    entry.key.reset();
    const Conversion &conversion = entry.conversion;
    if (!conversion.converted()) {
        entry.status = KeyEntry::Status::Refused;
        AppendUtf8(conversion.refusal, entry.note);
        return;
    }
    const int bits = BitCountOfCode(conversion.parts.bitsCode);
    entry.key = SircKey {bits, HexFieldValue(conversion.parts.deviceHex).value_or(0),
                         HexFieldValue(conversion.parts.cmdHiHex).value_or(0),
                         HexFieldValue(conversion.parts.functionHex).value_or(0)};
    entry.status
        = conversion.warnings.empty() ? KeyEntry::Status::Converted : KeyEntry::Status::Check;
    if (!conversion.warnings.empty())
        AppendUtf8(
            DescribeLayoutWarning(conversion.warnings.front(), conversion.count, entry.frontEnd),
            entry.note);
}

// The fields of one CSV row; quotes around a field keep its commas, and a
// doubled quote inside them is one quote. Nothing when a quote is left open.
std::optional<std::vector<std::string>> SplitCsv(std::string_view row)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted)
        return std::nullopt;
    return fields;
}

// A whole number, with an optional minus sign; nothing when it is not one or
// is far out of any range a field has.
std::optional<long> ReadInteger(std::string_view text)
{
    text = TrimAsciiBlanks(text);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

struct Protocol
{
    std::string_view name; // as the CSV writes it
    std::u32string_view variant; // as the window names it
    long deviceMax, subdeviceMax;
};
constexpr std::array<Protocol, 3> kProtocols {{
    // 5 device bits; no second field.
    {"Sony12", U"Sony 12", 31, 0},
    // 8 device bits: the low five go to the device field, the upper three
    // to the second field, as a 15-bit Pronto code decodes.
    {"Sony15", U"Sony 15", 255, 0},
    // 5 device bits and an 8-bit extended field.
    {"Sony20", U"Sony 20", 31, 255},
}};
constexpr long kFunctionMax = 127; // 7 bits

void AppendDecimal(std::size_t number, std::string &to)
{
    char digits[24];
    std::size_t length = 0;
    do {
        digits[length++] = char('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (length > 0)
        to.push_back(digits[--length]);
}

} // namespace

struct KeyListReader::State
{
    ReadOptions options;
    const formats::Input *format = nullptr;
    bool csv = false;
    std::size_t line = 0;
    Text decoded;
    KeyEntry entry;

    bool Read(std::string_view line, bool tooLong);
    void ReadProntoLine(std::string_view line);
    void ReadCsvRow(std::string_view line);
};

KeyListReader::KeyListReader(ReadOptions options)
    : state_(std::make_unique<State>())
{
    state_->options = std::move(options);
    StartFile();
}
KeyListReader::~KeyListReader() = default;
KeyListReader::KeyListReader(KeyListReader &&) noexcept = default;
KeyListReader &KeyListReader::operator=(KeyListReader &&) noexcept = default;

const formats::Input *KeyListReader::format() const
{
    return state_->format;
}
bool KeyListReader::skipped() const
{
    return false;
}
bool KeyListReader::holding() const
{
    return false;
}
const ReadOptions &KeyListReader::options() const
{
    return state_->options;
}

void KeyListReader::StartFile()
{
    state_->line = 0;
    state_->csv = state_->options.from && state_->options.from->format == formats::InputFormat::Csv;
    state_->format = state_->options.from;
}

void KeyListReader::Read(std::string_view line, bool tooLong, std::size_t lineStart,
                         EntrySink &sink)
{
    (void)lineStart;
    const bool wasCsv = state_->csv;
    if (state_->Read(line, tooLong)) {
        if (!state_->format)
            state_->format = formats::InputNamed("pronto");
        sink.Key(state_->entry);
    } else if (!wasCsv && state_->csv) {
        state_->format = formats::InputNamed("csv");
    }
}

void KeyListReader::Finish(EntrySink &sink)
{
    (void)sink;
}

void ConvertListed(const formats::ListedKey &listed, const ReadOptions &options, KeyEntry &into)
{
    KeyListReader::State state;
    state.options = options;
    state.csv = listed.kind == formats::ListedKey::Kind::Numbers;
    state.line = listed.line - 1;
    if (state.csv) {
        const SircKey &key = listed.key;
        const std::string row = ","
            + std::string(key.bits == 12       ? "Sony12"
                              : key.bits == 15 ? "Sony15"
                                               : "Sony20")
            + "," + std::to_string(FrameDevice(key)) + ","
            + std::to_string(key.bits == 20 ? int(key.second) : -1) + ","
            + std::to_string(key.function);
        (void)state.Read(row, false);
    } else {
        (void)state.Read(listed.text, false);
    }
    into = state.entry;
    into.listed.name = listed.name;
    into.name = listed.name.empty() ? std::to_string(listed.line) : listed.name;
}

bool KeyListReader::State::Read(std::string_view text, bool tooLong)
{
    ++line;
    if (line == 1 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    if (line == 1 && EqualsIgnoringAsciiCase(TrimAsciiBlanks(text), formats::irdb_csv::kHeader)) {
        csv = true;
        return false;
    }
    const std::string_view content = TrimAsciiBlanks(text);
    if (!tooLong && (content.empty() || content.front() == '#'))
        return false;

    entry.line = line;
    entry.frontEnd = options.frontEnd;
    entry.name.clear();
    AppendDecimal(line, entry.name);
    entry.origin.clear();
    entry.listed.name.clear();
    entry.listed.line = line;
    entry.listed.origin.clear();
    entry.listed.kind = csv ? formats::ListedKey::Kind::Numbers : formats::ListedKey::Kind::Pronto;
    entry.listed.text.clear();
    entry.listed.key = {};

    if (tooLong) {
        Refuse(entry,
               Format(U"The line is longer than %1 bytes, which no key needs: it is not read.",
                      {Decimal(kMaxLineBytes)}));
        Judge(entry);
        return true;
    }
    if (const auto failure = DecodeUtf8(text, decoded)) {
        Refuse(entry,
               failure->kind == Utf8Failure::Kind::NulByte
                   ? Format(U"The line holds a NUL byte (byte %1): this is not a text file.",
                            {Decimal(failure->byte)})
                   : Format(U"The line is not UTF-8 text (byte %1 cannot stand there): save the "
                            U"list as UTF-8.",
                            {Decimal(failure->byte)}));
        Judge(entry);
        return true;
    }
    if (csv)
        ReadCsvRow(text);
    else
        ReadProntoLine(text);
    Judge(entry);
    return true;
}

void KeyListReader::State::ReadProntoLine(std::string_view line)
{
    // The line is decoded already; the text is what follows the name's tab.
    std::size_t textStart = 0;
    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
        const std::string_view name = TrimAsciiBlanks(line.substr(0, tab));
        if (!name.empty()) {
            entry.name.assign(name);
            entry.listed.name.assign(name);
        }
        textStart = decoded.find(U'\t') + 1;
        entry.listed.text.assign(line.substr(tab + 1));
    } else {
        entry.listed.text.assign(line);
    }
    const TextView prontoText = TextView(decoded).substr(textStart);
    if (options.bits)
        ConvertPronto(prontoText, TextView(*options.bits), entry.conversion, options.frontEnd);
    else
        ConvertPronto(prontoText, std::nullopt, entry.conversion, options.frontEnd);
}

void KeyListReader::State::ReadCsvRow(std::string_view line)
{
    const auto fields = SplitCsv(line);
    if (!fields)
        return Refuse(entry, U"The row has a quote that is not closed.");
    if (fields->size() != 5)
        return Refuse(entry,
                      Format(U"The row has %1 fields, not the 5 of "
                             U"functionname,protocol,device,subdevice,function.",
                             {Decimal(fields->size())}));
    const std::string_view name = TrimAsciiBlanks((*fields)[0]);
    if (!name.empty()) {
        entry.name.assign(name);
        entry.listed.name.assign(name);
    }

    const std::string_view protocolName = TrimAsciiBlanks((*fields)[1]);
    const Protocol *protocol = nullptr;
    for (const Protocol &candidate : kProtocols) {
        if (EqualsIgnoringAsciiCase(protocolName, candidate.name))
            protocol = &candidate;
    }
    if (!protocol)
        return Refuse(entry,
                      Format(U"The protocol %1 is not Sony12, Sony15 or Sony20.",
                             {Quote(FromUtf8(protocolName))}));

    const std::array<std::u32string_view, 3> names {U"device", U"subdevice", U"function"};
    std::array<long, 3> values {};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto value = ReadInteger((*fields)[i + 2]);
        if (!value)
            return Refuse(entry,
                          Format(U"The %1 %2 is not a whole number.",
                                 {names[i], Quote(FromUtf8((*fields)[i + 2]))}));
        values[i] = *value;
    }
    auto [device, subdevice, function] = values;
    if (subdevice == -1)
        subdevice = 0;
    const Text protocolText = FromUtf8(protocol->name);
    const auto signedDecimal = [](long value) {
        return value < 0 ? U"-" + Decimal(std::size_t(-value)) : Decimal(std::size_t(value));
    };
    const auto outOfRange = [&](std::u32string_view what, long value, long max) {
        return Format(U"The %1 %2 is out of range for %3: it is 0 to %4.",
                      {what, signedDecimal(value), protocolText, Decimal(std::size_t(max))});
    };
    if (device < 0 || device > protocol->deviceMax)
        return Refuse(entry, outOfRange(U"device", device, protocol->deviceMax));
    if (subdevice < 0 || subdevice > protocol->subdeviceMax)
        return Refuse(entry,
                      protocol->subdeviceMax == 0
                          ? Format(U"The subdevice %1 is not -1: %2 has none.",
                                   {signedDecimal(subdevice), protocolText})
                          : outOfRange(U"subdevice", subdevice, protocol->subdeviceMax));
    if (function < 0 || function > kFunctionMax)
        return Refuse(entry, outOfRange(U"function", function, kFunctionMax));

    long second = subdevice;
    if (protocol->name == "Sony15") {
        second = device >> 5;
        device &= 31;
    }
    entry.listed.key = SircKey {protocol->name == "Sony12"       ? 12
                                    : protocol->name == "Sony15" ? 15
                                                                 : 20,
                                unsigned(device), unsigned(second), unsigned(function)};
    ConvertKey(protocol->variant, Decimal(std::size_t(device)), Decimal(std::size_t(second)),
               Decimal(std::size_t(function)), entry.conversion);
}

} // namespace lists
