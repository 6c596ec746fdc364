// Arbitrary bytes through the conversion core, checking what its results
// must always be rather than only that nothing crashes.
//
// The first byte picks what the input feeds, the second what earlier
// conversions left behind; the rest is the text, read as UTF-8 (an ill-formed
// sequence becomes U+FFFD) or, when the first byte says so, byte by byte as
// Latin-1, so NUL and every byte value reach the core too.
//
// Where a result can be known without the core, the fuzzer works it out on
// its own and compares: a key it writes as a Pronto text, as decimal entries
// or as a CSV row must read back as that key, in the code line it builds
// itself from the numbers; and every input's bytes are read by a UTF-8
// decoder of its own, written from the table of well-formed byte sequences,
// which the core's decoder must agree with.

#include "conversion/layout_check.h"
#include "conversion/pipeline.h"
#include "conversion/testing/reference_actions.h"
#include "conversion/utf8.h"
#include "formats/irdb_csv.h"
#include "fuzz/fuzz_input.h"
#include "lists/key_list.h"
#include "lists/key_summary.h"
#include "lists/text_lines.h"
#include "timing/sirc_encoder.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace conversion;
using fuzz::ByteSource;
using fuzz::Hex;
using lists::KeyEntry;
using lists::KeyListReader;
using lists::KeySummary;
using lists::LineSplitter;

constexpr std::string_view kCsvHeader = formats::irdb_csv::kHeader;

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// The suffix that ends each remote's code lines, NX7000, AX4000, AX1400, as
// the remotes' own files write them.
constexpr std::array<std::string_view, 3> kSuffixes {"00000003", "00000083", "00000081"};
static_assert(std::tuple_size_v<decltype(Conversion::codes)> == kSuffixes.size());

// ---- UTF-8, from the table of well-formed byte sequences ----

// The second byte a lead allows; every later byte is 80..BF.
struct Utf8Lead
{
    std::uint8_t first, last; // the leads of this row
    std::size_t length;
    std::uint8_t secondMin, secondMax;
};
constexpr std::array<Utf8Lead, 9> kWellFormed {{
    {0x00, 0x7F, 1, 0, 0}, // U+0000..U+007F
    {0xC2, 0xDF, 2, 0x80, 0xBF}, // U+0080..U+07FF
    {0xE0, 0xE0, 3, 0xA0, 0xBF}, // U+0800..U+0FFF
    {0xE1, 0xEC, 3, 0x80, 0xBF}, // U+1000..U+CFFF
    {0xED, 0xED, 3, 0x80, 0x9F}, // U+D000..U+D7FF
    {0xEE, 0xEF, 3, 0x80, 0xBF}, // U+E000..U+FFFF
    {0xF0, 0xF0, 4, 0x90, 0xBF}, // U+10000..U+3FFFF
    {0xF1, 0xF3, 4, 0x80, 0xBF}, // U+40000..U+FFFFF
    {0xF4, 0xF4, 4, 0x80, 0x8F}, // U+100000..U+10FFFF
}};

struct Utf8Step
{
    std::size_t length; // bytes read: the character's, or of its ill-formed start
    bool wellFormed;
    char32_t c = 0; // when well formed
    // Not well formed: the first byte that does not fit, counted from i (the
    // lead itself when it starts nothing; length when the bytes run out).
    std::size_t misfit = 0;
};

// The character at bytes[i], or the longest start of one that is not well
// formed (at least one byte).
Utf8Step ReadUtf8Character(const std::uint8_t *bytes, std::size_t size, std::size_t i)
{
    const std::uint8_t lead = bytes[i];
    const Utf8Lead *row = nullptr;
    for (const Utf8Lead &candidate : kWellFormed) {
        if (lead >= candidate.first && lead <= candidate.last)
            row = &candidate;
    }
    if (!row)
        return {1, false, 0, 0};
    if (row->length == 1)
        return {1, true, lead};
    char32_t c = lead & (0xFF >> (row->length + 1));
    for (std::size_t k = 1; k < row->length; ++k) {
        if (i + k >= size)
            return {k, false, 0, k};
        const std::uint8_t next = bytes[i + k];
        const std::uint8_t min = k == 1 ? row->secondMin : 0x80;
        const std::uint8_t max = k == 1 ? row->secondMax : 0xBF;
        if (next < min || next > max)
            return {k, false, 0, k};
        c = (c << 6) | (next & 0x3F);
    }
    return {row->length, true, c, 0};
}

Text DecodeBytes(const std::uint8_t *data, std::size_t size)
{
    Text text;
    for (std::size_t i = 0; i < size;) {
        const Utf8Step step = ReadUtf8Character(data, size, i);
        text += step.wellFormed ? step.c : U'\uFFFD';
        i += step.length;
    }
    return text;
}

// The core's decoder reads what the table reads, and refuses the first NUL
// or ill-formed sequence at the byte that does not fit there, or at its lead
// when the input ends inside it.
void CheckUtf8(const std::uint8_t *data, std::size_t size)
{
    Text expected;
    std::size_t i = 0;
    std::optional<Utf8Failure> failure;
    while (i < size && !failure) {
        const Utf8Step step = ReadUtf8Character(data, size, i);
        if (!step.wellFormed)
            failure = Utf8Failure {Utf8Failure::Kind::InvalidByte,
                                   i + step.misfit < size ? i + step.misfit + 1 : i + 1};
        else if (step.c == 0)
            failure = Utf8Failure {Utf8Failure::Kind::NulByte, i + 1};
        else
            expected += step.c;
        i += step.length;
    }

    static Text text; // reused, as a reader reuses it line after line
    const auto result
        = DecodeUtf8(std::string_view(reinterpret_cast<const char *>(data), size), text);
    Check(result.has_value() == failure.has_value(),
          "the UTF-8 decoder and the table disagree on whether the bytes are well formed");
    if (failure) {
        Check(result->kind == failure->kind, "the UTF-8 decoder gives another kind of failure");
        Check(result->byte == failure->byte, "the UTF-8 decoder reports another byte");
        return;
    }
    Check(text == expected, "the UTF-8 decoder reads other characters than the table");
    Check(ToUtf8(text) == std::string_view(reinterpret_cast<const char *>(data), size),
          "well-formed UTF-8 does not write back as the same bytes");
}

bool IsUpperHex(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F');
}

std::uint64_t HexValue(TextView hex)
{
    std::uint64_t value = 0;
    for (char32_t c : hex)
        value = value * 16 + (c <= U'9' ? c - U'0' : c - U'A' + 10);
    return value;
}

void CheckBinToHex(TextView binNum)
{
    const auto result = BinToHex(binNum);
    bool binary = true;
    std::uint64_t value = 0;
    bool tooLarge = false;
    for (std::size_t i = 0; i < binNum.size(); ++i) {
        binary = binary && (binNum[i] == U'0' || binNum[i] == U'1');
        if (binNum[i] == U'1') {
            tooLarge = tooLarge || binNum.size() - i > 31;
            if (!tooLarge)
                value |= std::uint64_t {1} << (binNum.size() - 1 - i);
        }
    }
    if (!result) {
        Check(!binary || tooLarge || binNum.size() > kBinToHexMaxLength,
              "BinToHex failed on a valid input");
        Check(result.failure().source == "BinToHex", "failure source");
        if (result.failure().kind == BinToHexFailure::Kind::InvalidInput)
            Check(result.failure().number == 1002 && !binary, "1002 without a bad character");
        return;
    }
    const Text &hex = result.value();
    Check(binary && !tooLarge && binNum.size() <= kBinToHexMaxLength,
          "BinToHex accepted a bad input");
    Check(hex.size() >= 2 && hex.size() <= 8, "hex length");
    for (char32_t c : hex)
        Check(IsUpperHex(c), "hex digit not upper-case hexadecimal");
    Check(hex.size() == 2 || hex[0] != U'0', "leading zero past two digits");
    Check(HexValue(hex) == value, "hex value differs from the binary value");
}

void CheckDecimal(TextView entry)
{
    const auto result = HexFromDecimalEntry(entry);
    const TextView number = TrimBlanks(entry);
    bool digits = !number.empty();
    std::uint64_t value = 0;
    for (char32_t c : number) {
        digits = digits && c >= U'0' && c <= U'9';
        if (digits && value <= 1000)
            value = value * 10 + (c - U'0');
    }
    const bool valid = digits && value <= 255;
    Check(result.ok() == valid, "HexFromDecimalEntry accepts exactly 0 to 255");
    if (result) {
        Check(result.value().size() == 2, "decimal entry not two digits");
        for (char32_t c : result.value())
            Check(IsUpperHex(c), "decimal entry not upper-case hexadecimal");
        Check(HexValue(result.value()) == value, "decimal entry value");
    }
}

void CheckChoice(TextView choice)
{
    const auto bitsCode = BitsCodeFromChoice(choice);
    const bool known = choice == U"Sony 12" || choice == U"Sony 15" || choice == U"Sony 20";
    Check(bitsCode.has_value() == known, "BitsCodeFromChoice knows exactly three variants");
}

// The whole Pronto path, from a text and what earlier conversions or the
// user's typing left in the boxes it reads back.
void CheckProntoPath(TextView text, std::uint8_t state)
{
    static const TextView kCounts[] = {U"", U"12", U"15", U"20", U"16", U"x", U" 12", U"012"};
    static const TextView kBitsCodes[] = {U"", U"01", U"03"};
    static const Text kMany(40, U'1');
    static const TextView kTypedBits[] = {U"", U"101", U"1x", U"111111111", kMany};

    testing::Boxes boxes;
    CodeParts parts;
    boxes.count = kCounts[state & 7];
    parts.bitsCode = kBitsCodes[(state >> 3) % 3];
    boxes.cmdHi = kTypedBits[(state >> 5) % 5];
    boxes.cmdLo = kTypedBits[(state >> 2) % 5];
    const TextView read = text.substr(0, kProntoTextReadLength);

    testing::ProntoAction(read, boxes, parts);

    for (std::size_t k = 1; k <= kProntoWordCount; ++k) {
        const std::size_t start = 5 * k - 5;
        const TextView expected = start < read.size() ? read.substr(start, 4) : TextView();
        Check(boxes.words[k - 1] == expected, "word k is not the text at 5k - 4");
    }
    for (const Text *hex : {&boxes.functionHex, &boxes.cmdHiHex, &boxes.cmdLoHex}) {
        for (char32_t c : *hex)
            Check(IsUpperHex(c), "hex box not upper-case hexadecimal");
        Check(hex->empty() || hex->size() >= 2, "hex box shorter than two digits");
    }
    if (boxes.refused) {
        for (const Text &code : boxes.codes)
            Check(code.empty(), "a refusal came with a code");
    } else {
        for (std::size_t model = 0; model < boxes.codes.size(); ++model) {
            const Text &code = boxes.codes[model];
            Check(code.size() == 20, "a code is not 20 characters");
            for (char32_t c : code)
                Check(IsUpperHex(c), "a code holds a character other than 0-9, A-F");
            Check(ToUtf8(TextView(code).substr(12)) == kSuffixes[model], "a code's suffix");
        }
    }

    // The layout check only reads; it must hold up on any text too.
    for (const LayoutWarning &warning : CheckProntoLayout(read, boxes.count))
        Check(warning.word <= kProntoWordCount && warning.found.size() <= 4,
              "warning out of range");
}

// The reading's trace holds together: its reversals are its groups
// reversed, a code goes with a key and is that of its fields, and a refusal
// has a reason and no code.
void CheckPipeline(TextView text)
{
    const Conversion conversion = ConvertPronto(text);
    Check(conversion.converted() == conversion.key.has_value(),
          "the trace gives a key without a code or a code without a key");
    Check(conversion.converted() || !conversion.refusal.empty(), "a refusal without a reason");
    Check(conversion.reversed.full == Reverse(conversion.shown.full)
              && conversion.reversed.function == Reverse(conversion.shown.function)
              && conversion.reversed.cmdHi == Reverse(conversion.shown.cmdHi)
              && conversion.reversed.cmdLo == Reverse(conversion.shown.cmdLo),
          "a reversal is not its group reversed");
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
        Check(conversion.converted() ? conversion.codes[model]
                      == AssemblePcCode(conversion.parts, kRemoteModels[model].suffix)
                                     : conversion.codes[model].empty(),
              "a code is not that of the trace's fields");
    if (conversion.key)
        Check(KeyOfCodeParts(conversion.parts) == conversion.key,
              "the trace's key is not its fields'");
}

// Raw bytes as a list file: every key it yields is a code or a reason, and
// the batch window's summary of it gives the same codes.
void CheckKeyList(std::string_view bytes)
{
    KeyListReader reader;
    reader.StartFile();
    KeySummary summary;
    LineSplitter splitter;
    const auto onKey = [&](const KeyEntry &entry) {
        Summarize(entry, summary);
        Check(summary.converted() == entry.conversion.converted(),
              "the summary and the key disagree on whether it converted");
        for (std::size_t model = 0; model < entry.conversion.codes.size(); ++model)
            Check(summary.code(model) == ToUtf8(entry.conversion.codes[model]),
                  "the summary gives another code");
        if (!entry.conversion.converted()) {
            for (const Text &code : entry.conversion.codes)
                Check(code.empty(), "a refused key came with a code");
            return;
        }
        for (const Text &code : entry.conversion.codes) {
            Check(code.size() == 20, "a listed key's code is not 20 characters");
            for (char32_t c : code)
                Check(IsUpperHex(c), "a listed key's code holds a character other than 0-9, A-F");
        }
    };
    const auto onNotice = [](const lists::FileNotice &notice) {
        Check(!notice.text.empty(), "a file's notice says nothing");
    };
    const auto onLine = [&](std::string_view line, bool tooLong) {
        reader.Read(line, tooLong, splitter.lineStart(), onKey, onNotice);
    };
    // Cut in two, as a read from a pipe may cut it.
    const std::size_t half = bytes.size() / 2;
    splitter.Feed(bytes.substr(0, half), onLine);
    splitter.Feed(bytes.substr(half), onLine);
    splitter.Finish(onLine);
    reader.Finish(onKey, onNotice);
}

// ---- Keys the fuzzer writes itself, and the codes it expects of them ----

std::string_view AsciiTrimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A key's name from the input: letters, digits, blanks, the characters CSV
// must quote, and characters of two, three and four bytes.
std::string NameFrom(ByteSource &in)
{
    static constexpr std::array<std::string_view, 12> kPieces {
        "a", "Z", "0", "9", " ", "-", ",", "\"", "\u00E9", "\u20AC", "\U0001F50A", "\t"};
    std::string name;
    for (std::size_t length = in.Next() % 8; length > 0; --length)
        name += kPieces[in.Next() % kPieces.size()];
    return name;
}

// The name a reader gives the key on line `line`.
std::string NameRead(std::string_view written, std::size_t line)
{
    const std::string_view name = AsciiTrimmed(written);
    return name.empty() ? std::to_string(line) : std::string(name);
}

// The fields of a code and the code line each remote reads: the bits code,
// device, second device field, 0000, function, and the model's suffix.
struct ExpectedCode
{
    int bits; // 12, 15, 20
    unsigned device, second, function; // as they stand in the code, 0..255

    std::string BitsCode() const { return bits == 12 ? "01" : bits == 15 ? "02" : "03"; }
    std::string Line(std::size_t model) const
    {
        return BitsCode() + Hex(device, 2) + Hex(second, 2) + "0000" + Hex(function, 2)
            + std::string(kSuffixes[model]);
    }
};

void CheckCode(const Conversion &conversion, const ExpectedCode &expected, const char *path)
{
    const auto check = [path](bool condition, const char *what) {
        if (!condition)
            std::fprintf(stderr, "%s: ", path);
        Check(condition, what);
    };
    check(conversion.converted(), "a well-formed key was refused");
    check(ToUtf8(conversion.count) == std::to_string(expected.bits), "another bit count");
    check(ToUtf8(conversion.parts.bitsCode) == expected.BitsCode(), "another bits code");
    check(ToUtf8(conversion.parts.deviceHex) == Hex(expected.device, 2), "another device field");
    check(ToUtf8(conversion.parts.cmdHiHex) == Hex(expected.second, 2),
          "another second device field");
    check(ToUtf8(conversion.parts.functionHex) == Hex(expected.function, 2),
          "another function field");
    for (std::size_t model = 0; model < conversion.codes.size(); ++model)
        check(ToUtf8(conversion.codes[model]) == expected.Line(model), "another code line");
}

// A SIRC key as a Sony remote sends it, in Pronto words: a learned code at
// carrier word 0067, no once part and a repeated part of the lead-in and one
// pair per bit; the lead-in 0060 0018; each bit, least significant first, an
// ON of 0030 for a 1 and 0018 for a 0, then 0018 OFF; the last OFF fills the
// frame to the 45 ms at which a Sony remote repeats it, 10 ms at least.
std::string ProntoOf(const conversion::SircKey &key, bool lowerCase)
{
    // In periods of the carrier: 0x67 x 0.241246 us = 24.85 us each.
    constexpr unsigned kCarrierWord = 0x67;
    const timing::SircFrameTimes frame
        = timing::EncodeSircCycles(key, kCarrierWord * conversion::kProntoCountUsPerCarrierWord);
    std::string text = "0000 " + Hex(kCarrierWord, 4, lowerCase) + " 0000 "
        + Hex(unsigned(frame.size / 2), 4, lowerCase);
    for (const double count : frame)
        text += " " + Hex(unsigned(count), 4, lowerCase);
    return text;
}

Text FromAscii(std::string_view ascii)
{
    return Text(ascii.begin(), ascii.end());
}

// A random key, as a Pronto text and as the decimal entries, reads back as
// its numbers: in the one-call pipeline and as a named line of a list.
void CheckKeyRoundTrip(ByteSource in)
{
    static constexpr std::array<int, 3> kBits {12, 15, 20};
    const std::uint8_t how = in.Next();
    const int bits = kBits[how % 3];
    const bool lowerCase = how & 4;
    // 5 device bits, 8 for a 15-bit code; 8 bits of subdevice for a 20-bit one.
    const unsigned device = in.Next() & (bits == 15 ? 0xFF : 0x1F);
    const unsigned subdevice = bits == 20 ? in.Next() : 0;
    const unsigned function = in.Next() & 0x7F;
    const ExpectedCode expected {bits, device & 31, bits == 15 ? device >> 5 : subdevice, function};

    const std::string pronto
        = ProntoOf(conversion::KeyFromFrame(bits, device, subdevice, function), lowerCase);
    const Conversion conversion = ConvertPronto(FromAscii(pronto));
    CheckCode(conversion, expected, "a Pronto text");
    Check(conversion.warnings.empty(), "a Pronto text in a remote's own layout was warned about");

    std::string name = NameFrom(in);
    for (char &c : name) {
        if (c == '\t' || c == '#')
            c = ' ';
    }
    KeyListReader reader;
    reader.StartFile();
    KeyEntry entry;
    std::size_t keys = 0;
    const auto keep = [&](const KeyEntry &read) {
        entry = read;
        ++keys;
    };
    const auto noNotice
        = [](const lists::FileNotice &) { Check(false, "a Pronto line is no list"); };
    reader.Read(name + "\t" + pronto, false, 0, keep, noNotice);
    reader.Finish(keep, noNotice);
    Check(keys == 1, "a named Pronto line is not a key");
    CheckCode(entry.conversion, expected, "a named Pronto line");
    Check(entry.name == NameRead(name, 1), "a named Pronto line gives another name");

    // The decimal entries take any field 0 to 255, in the variant's name.
    const ExpectedCode typed {bits, in.Next(), in.Next(), in.Next()};
    const bool padded = how & 8;
    const auto entryOf = [padded](unsigned number) {
        return FromAscii((padded ? " 0" : "") + std::to_string(number) + (padded ? "\t" : ""));
    };
    const Text variant = U"Sony " + FromAscii(std::to_string(bits));
    CheckCode(
        ConvertKey(variant, entryOf(typed.device), entryOf(typed.second), entryOf(typed.function)),
        typed, "decimal entries");
}

// A number for a CSV field, most often at or just past one of its limits.
long CsvNumberFrom(ByteSource &in, long max)
{
    const std::uint8_t how = in.Next();
    const long raw = long(in.Next16());
    switch (how % 4) {
    case 0:
        return raw % (max + 1);
    case 1:
        return max - 2 + raw % 5;
    case 2:
        return -(raw % 3);
    default:
        return long(std::int16_t(raw));
    }
}

std::string CsvQuoted(std::string_view field)
{
    std::string quoted = "\"";
    for (char c : field) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

// A CSV row the fuzzer writes reads back as its key, or is refused exactly
// when a number lies outside what the protocol's frame holds.
void CheckCsvRow(ByteSource in)
{
    struct Protocol
    {
        int bits;
        std::string_view name;
        long deviceMax, subdeviceMax; // a subdevice of -1 is none, for those with none
    };
    static constexpr std::array<Protocol, 3> kProtocols {{
        {12, "Sony12", 31, 0},
        {15, "Sony15", 255, 0},
        {20, "Sony20", 31, 255},
    }};
    const std::uint8_t how = in.Next();
    const Protocol &protocol = kProtocols[how % 3];
    const std::uint8_t cases = in.Next();
    std::string protocolName(protocol.name);
    for (std::size_t i = 0; i < 4; ++i) {
        if (cases & (1 << i))
            protocolName[i] = char(protocolName[i] ^ 0x20);
    }
    const std::string name = NameFrom(in);
    const long device = CsvNumberFrom(in, protocol.deviceMax);
    const long subdevice = CsvNumberFrom(in, protocol.subdeviceMax);
    const long function = CsvNumberFrom(in, 127);

    const bool blanks = how & 8;
    const auto number = [blanks](long value) {
        return blanks ? " " + std::to_string(value) + "\t" : std::to_string(value);
    };
    const bool quoteName = (how & 16) || name.find_first_of(",\"\t") != std::string::npos;
    std::string file
        = (how & 32 ? "\xEF\xBB\xBF" : "") + std::string(kCsvHeader) + (how & 64 ? "\r\n" : "\n");
    file += (quoteName ? CsvQuoted(name) : name) + "," + (blanks ? " " : "") + protocolName + ","
        + number(device) + "," + number(subdevice) + "," + number(function);
    // Ended by LF or CR LF, or cut off with or without its CR.
    static constexpr std::array<std::string_view, 4> kEnds {"\n", "\r\n", "", "\r"};
    file += kEnds[(how >> 7) | ((cases >> 3) & 2)];

    KeyListReader reader;
    reader.StartFile();
    KeyEntry entry;
    std::size_t keys = 0;
    LineSplitter splitter;
    const auto keep = [&](const KeyEntry &read) {
        entry = read;
        ++keys;
    };
    const auto noNotice = [](const lists::FileNotice &) { Check(false, "a CSV file is no list"); };
    const auto onLine = [&](std::string_view line, bool tooLong) {
        reader.Read(line, tooLong, splitter.lineStart(), keep, noNotice);
    };
    const std::size_t cut = in.Next() % (file.size() + 1);
    splitter.Feed(std::string_view(file).substr(0, cut), onLine);
    splitter.Feed(std::string_view(file).substr(cut), onLine);
    splitter.Finish(onLine);
    reader.Finish(keep, noNotice);

    Check(reader.format() == formats::InputNamed("csv"), "the CSV header was not recognised");
    Check(keys == 1, "a CSV row is not one key");
    Check(entry.line == 2, "a CSV row after the header is not line 2");
    Check(entry.name == NameRead(name, 2), "a CSV row gives another name");
    const long sub = subdevice == -1 && protocol.subdeviceMax == 0 ? 0 : subdevice;
    const bool inRange = device >= 0 && device <= protocol.deviceMax && sub >= 0
        && sub <= protocol.subdeviceMax && function >= 0 && function <= 127;
    if (!inRange) {
        Check(!entry.conversion.converted(), "a CSV row with a number out of range converted");
        for (const Text &code : entry.conversion.codes)
            Check(code.empty(), "a refused CSV row came with a code");
        return;
    }
    const ExpectedCode expected {protocol.bits, unsigned(device & 31),
                                 unsigned(protocol.bits == 15 ? device >> 5 : sub),
                                 unsigned(function)};
    CheckCode(entry.conversion, expected, "a CSV row");
    Check(entry.listed.kind == formats::ListedKey::Kind::Numbers
              && entry.listed.key
                  == SircKey {protocol.bits, expected.device, expected.second, expected.function},
          "a CSV row gives other numbers");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t selector = data[0];
    const std::uint8_t state = data[1];
    const Text text
        = (selector & 0x80) ? Text(data + 2, data + size) : DecodeBytes(data + 2, size - 2);
    CheckUtf8(data + 2, size - 2);

    switch ((selector & 0x7F) % 6) {
    case 0:
        CheckProntoPath(text, state);
        CheckPipeline(text);
        CheckKeyList(std::string_view(reinterpret_cast<const char *>(data + 2), size - 2));
        break;
    case 1:
        CheckBinToHex(text);
        CheckProntoPath(text, state);
        break;
    case 2:
        CheckDecimal(text);
        break;
    case 3:
        CheckChoice(text);
        if (const auto bitsCode = BitsCodeFromCount(text); bitsCode && bitsCode.value())
            Check(bitsCode.value()->size() == 2, "bits code not two digits");
        break;
    case 4:
        CheckKeyRoundTrip(ByteSource(data + 1, size - 1));
        break;
    case 5:
        CheckCsvRow(ByteSource(data + 1, size - 1));
        break;
    }
    return 0;
}
