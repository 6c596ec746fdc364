/*
 * Turns the lines of a key list into entries, each with a conversion or the reason it was refused.
 * KeyListReader::StartFile comes before the lines of each file, and Read then takes them in order:
 * a first line equal to the CSV header makes the later ones rows of numbers, otherwise each is a
 * Pronto text, perhaps after a name and a tab. Rows end in ConvertKey and Pronto texts in
 * ConvertPronto. LineSplitter::Keep bounds the length of a line, and TextFileCheck judges whether
 * a file is text; neither calls the reader.
 */
#include "key_list.h"

#include "messages.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace conversion {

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
        // The casts are needed because tolower is undefined for a negative char other than EOF,
        // which a byte of 0x80 or above can be.
        if (std::tolower(static_cast<unsigned char>(a[i]))
            != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A failure to decode is dropped, so the text must be known to be valid. The fields of a row are:
// Read has decoded the whole line, and rows are cut only at ASCII characters, which do not fall
// inside a UTF-8 sequence.
Text FromUtf8(std::string_view valid)
{
    Text text;
    (void)DecodeUtf8(valid, text);
    return text;
}

// The conversion is emptied first, so that an entry used for an earlier line keeps nothing of that
// result beside the refusal.
void Refuse(KeyEntry &entry, Text reason)
{
    entry.conversion = {};
    entry.conversion.refusal = std::move(reason);
}

// The fields of one CSV row; quotes around a field keep its commas, and a
// doubled quote inside them is one quote. Nothing when a quote is left open.
std::optional<std::vector<std::string>> SplitCsv(std::string_view row)
{
    // One field is there from the start and each comma outside quotes adds one, so an empty row
    // has one empty field and four commas give five.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            // This has to be tested before the closing quote: "Vol ""+""" reads as Vol "+", and
            // without the look ahead the first inner quote would end the quoting.
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            // A quote opens quoting in the middle of a field too: ab"c,d" is the one field abc,d.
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
    // Nine digits at most, leading zeros included: 999999999 fits a 32-bit long, so the loop below
    // cannot overflow. A lone minus sign leaves an empty text and is refused here.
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
    // The largest values a row may give, the smallest being 0. A subdeviceMax of 0 marks a
    // protocol without that field.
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
    // The digits come out lowest first and are then copied backwards: 305 is stored as 5, 0, 3. 24
    // places are enough for the 20 digits of the largest 64-bit number, and the do loop gives 0
    // its one digit.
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

// Adds to the pending line up to kMaxLineBytes. The piece that would pass the limit is cut there
// and sets tooLong_, and later pieces are dropped, so that a file without line breaks cannot fill
// the memory. A line of exactly the limit is not too long.
void LineSplitter::Keep(std::string_view piece)
{
    if (tooLong_)
        return;
    if (pending_.size() + piece.size() > kMaxLineBytes) {
        pending_.append(piece.substr(0, kMaxLineBytes - pending_.size()));
        tooLong_ = true;
        return;
    }
    pending_.append(piece);
}

void TextFileCheck::StartFile()
{
    verdict_ = Verdict::Open;
    reason_ = {};
    lines_ = badLines_ = 0;
    doubtful_ = false;
}

// NotText is final until StartFile, but Text is not: the search for a NUL byte comes before the
// return for Text, so one found in a later line still changes the verdict.
TextFileCheck::Verdict TextFileCheck::Look(std::string_view line, std::size_t lineStart)
{
    if (verdict_ == Verdict::NotText)
        return verdict_;
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
        // The position counts from 1: a NUL at index 4 of a line that starts at offset 100 is byte
        // 105.
        reason_ = {NotTextFile::Kind::NulByte, lineStart + nul + 1};
        return verdict_ = Verdict::NotText;
    }
    if (verdict_ == Verdict::Text)
        return verdict_;
    ++lines_;
    // DecodeUtf8 returns its failure, so a true result means a bad line.
    if (DecodeUtf8(line, decoded_))
        ++badLines_;
    // Set by a bad line or by a control character other than a tab, and kept until the next
    // StartFile. It does not change the verdict.
    doubtful_ = doubtful_ || badLines_ > 0 || std::any_of(line.begin(), line.end(), [](char c) {
                    return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
                });
    if (badLines_ >= kBadLinesForNotText) {
        reason_ = {NotTextFile::Kind::NotUtf8, 0, badLines_, lines_};
        return verdict_ = Verdict::NotText;
    }
    // Too few lines are left among the first to make it not text.
    if (lines_ - badLines_ > kLinesJudged - kBadLinesForNotText)
        verdict_ = Verdict::Text;
    return verdict_;
}

// For a file that ended before its lines could decide: too few were bad to refuse it, so it counts
// as text, as does an empty file.
TextFileCheck::Verdict TextFileCheck::Finish()
{
    if (verdict_ == Verdict::Open)
        verdict_ = Verdict::Text;
    return verdict_;
}

KeyListReader::KeyListReader(std::optional<Text> bits, FrontEnd frontEnd)
    : bits_(std::move(bits))
    , frontEnd_(frontEnd)
{ }

// Without this, a file read after a CSV would have its lines taken as rows, and its line numbers
// would run on from the last file.
void KeyListReader::StartFile()
{
    line_ = 0;
    format_ = KeyListFormat::ProntoLines;
}

// False means that the line holds no key (the header, a blank line or a comment) and that entry
// was left as it was. True means that entry was filled, whether converted or refused. Skipped
// lines count in line_ too, so the numbers match those of the file.
bool KeyListReader::Read(std::string_view line, bool tooLong, KeyEntry &entry)
{
    ++line_;
    // Removed before the header is compared and the line decoded; otherwise the header would not
    // match, or the mark would become part of the first name or code.
    if (line_ == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        line.remove_prefix(kByteOrderMark.size());
    if (line_ == 1 && EqualsIgnoringAsciiCase(TrimAsciiBlanks(line), kCsvHeader)) {
        format_ = KeyListFormat::Csv;
        return false;
    }
    const std::string_view content = TrimAsciiBlanks(line);
    // A line that is too long is not skipped even when it starts with '#', so that it is reported.
    if (!tooLong && (content.empty() || content.front() == '#'))
        return false;

    entry.line = line_;
    entry.frontEnd = frontEnd_;
    entry.name.clear();
    AppendDecimal(line_, entry.name);
    entry.source
        = format_ == KeyListFormat::Csv ? KeyEntry::Source::Numbers : KeyEntry::Source::Pronto;
    entry.prontoText.clear();
    entry.variant.clear();
    entry.device.clear();
    entry.second.clear();
    entry.function.clear();

    if (tooLong) {
        Refuse(entry,
               Format(U"The line is longer than %1 bytes, which no key needs: it is not read.",
                      {Decimal(kMaxLineBytes)}));
        return true;
    }
    // This also fills decoded_, from which ReadProntoLine takes its text, so it has to run before
    // that call.
    if (const auto failure = DecodeUtf8(line, decoded_)) {
        Refuse(entry,
               failure->kind == Utf8Failure::Kind::NulByte
                   ? Format(U"The line holds a NUL byte (byte %1): this is not a text file.",
                            {Decimal(failure->byte)})
                   : Format(U"The line is not UTF-8 text (byte %1 cannot stand there): save the "
                            U"list as UTF-8.",
                            {Decimal(failure->byte)}));
        return true;
    }
    if (format_ == KeyListFormat::Csv)
        ReadCsvRow(line, entry);
    else
        ReadProntoLine(line, entry);
    return true;
}

void KeyListReader::ReadProntoLine(std::string_view line, KeyEntry &entry)
{
    // The line is decoded already; the text is what follows the name's tab.
    std::size_t textStart = 0;
    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
        const std::string_view name = TrimAsciiBlanks(line.substr(0, tab));
        if (!name.empty())
            entry.name.assign(name);
        // The tab is looked for again because its place in characters can differ from its place in
        // bytes: after the name "é" it is at byte 2 but at character 1. Only the first tab divides
        // the line; later ones stay in the text.
        textStart = decoded_.find(U'\t') + 1;
    }
    entry.prontoText.assign(TextView(decoded_).substr(textStart));
    if (bits_)
        ConvertPronto(entry.prontoText, TextView(*bits_), entry.conversion, frontEnd_);
    else
        ConvertPronto(entry.prontoText, std::nullopt, entry.conversion, frontEnd_);
}

// The checks run in order and the first that fails gives the reason. The variant and number fields
// of the entry are set only once all have passed, so a refused row leaves them empty, as Read
// cleared them.
void KeyListReader::ReadCsvRow(std::string_view line, KeyEntry &entry)
{
    const auto fields = SplitCsv(line);
    if (!fields)
        return Refuse(entry, U"The row has a quote that is not closed.");
    if (fields->size() != 5)
        return Refuse(entry,
                      Format(U"The row has %1 fields, not the 5 of "
                             U"functionname,protocol,device,subdevice,function.",
                             {Decimal(fields->size())}));
    // Taken before the other fields are checked, so that a refusal below carries the row's own
    // name.
    const std::string_view name = TrimAsciiBlanks((*fields)[0]);
    if (!name.empty())
        entry.name.assign(name);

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
    // -1 is how a row says that it has no subdevice. It becomes 0 for each protocol, so a Sony20
    // row with -1 is converted with a second field of 0.
    if (subdevice == -1)
        subdevice = 0;
    const Text protocolText = FromUtf8(protocol->name);
    // The sign is written apart, since a negative value cast to std::size_t would turn into a huge
    // number.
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
    // Device 164 is 5 * 32 + 4, so the second field gets 5 and the device 4. The upper bits must
    // be taken before the mask removes them; with a device of at most 255, they give at most 7.
    if (protocol->name == "Sony15") {
        second = device >> 5;
        device &= 31;
    }
    entry.variant = protocol->variant;
    entry.device = Decimal(std::size_t(device));
    entry.second = Decimal(std::size_t(second));
    entry.function = Decimal(std::size_t(function));
    ConvertKey(entry.variant, entry.device, entry.second, entry.function, entry.conversion);
}

// Puts a blank for each control character and line separator, so that the text cannot start a new
// column or line. It compares bytes and relies on valid UTF-8, where 0xC2 and 0xE2 only begin a
// character.
std::string OneCell(std::string_view utf8)
{
    std::string cell;
    cell.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const std::string_view rest = utf8.substr(i);
        if (byte < 0x20 || byte == 0x7F) {
            cell += ' ';
        } else if (byte == 0xC2 && rest.size() >= 2
                   && static_cast<unsigned char>(rest[1]) <= 0x9F) {
            cell += ' '; // U+0080 to U+009F: NEL and the other C1 controls
            // Passes over the second byte of the pair. The no-break space, C2 A0, is above the
            // range and is kept.
            ++i;
        } else if (rest.substr(0, 3) == "\u2028" || rest.substr(0, 3) == "\u2029") {
            cell += ' '; // the line and paragraph separators
            // Both separators take three bytes; the loop's own step passes the third.
            i += 2;
        } else {
            cell += utf8[i];
        }
    }
    return cell;
}

} // namespace conversion
