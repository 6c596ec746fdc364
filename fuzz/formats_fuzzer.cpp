// Arbitrary bytes through every file format's reader and its bid, checking
// what their keys must always be rather than only that nothing crashes.
//
// The first byte picks what the input feeds:
// - the bytes as a file, to every reader: each key it gives must be written
//   in the bytes, in its format's own syntax, as this fuzzer reads that
//   syntax on its own (no key from bytes in which none is written);
// - a key and a name, which the fuzzer writes itself in one format's own
//   layout, in one of the shapes the format allows: it must read back as
//   that key;
// - a key and a name through the project's own writers: what each writes
//   must read back as the same key;
// - a piece of the bytes repeated into a line of megabytes, where a
//   format's timings or codes stand: the reader must hold no more of it
//   than the format allows a key, however long the line.

#include "conversion/hex.h"
#include "conversion/sirc_frame.h"
#include "conversion/sirc_value.h"
#include "conversion/utf8.h"
#include "formats/broadlink.h"
#include "formats/code_lines.h"
#include "formats/esphome.h"
#include "formats/flipper.h"
#include "formats/format_names.h"
#include "formats/home_assistant.h"
#include "formats/inputs.h"
#include "formats/ir_ctl.h"
#include "formats/irdb_csv.h"
#include "formats/irremote_dump.h"
#include "formats/key_codes.h"
#include "formats/keymap.h"
#include "formats/lirc.h"
#include "formats/listed_key.h"
#include "formats/mode2.h"
#include "formats/pronto_lines.h"
#include "formats/sendir.h"
#include "formats/smartir.h"
#include "formats/table.h"
#include "formats/tasmota.h"
#include "fuzz/fuzz_input.h"
#include "timing/sirc_encoder.h"

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using formats::ListedKey;
using formats::NamedKey;
using fuzz::ByteSource;
using fuzz::Hex;
namespace sirc = timing::sirc;

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// ---- Reading a text with a reader ----

class Collect final : public formats::KeySink
{
public:
    void Key(const ListedKey &key) override
    {
        // What the reader holds, seen through the record it passes on.
        largestSignal
            = std::max(largestSignal, key.signal.once.capacity() + key.signal.repeat.capacity());
        keys.push_back(key);
    }
    std::vector<ListedKey> keys;
    std::size_t largestSignal = 0;
};

// The text cut at each LF, a CR before it left in: a reader takes lines
// from callers that do and that do not remove it.
std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

Collect ReadAll(formats::FormatReader &reader, const std::vector<std::string_view> &lines)
{
    Collect sink;
    for (std::size_t i = 0; i < lines.size(); ++i)
        reader.Line(lines[i], i + 1, sink);
    reader.Finish(sink);
    return sink;
}

// ---- The syntax of each format, read here on its own ----

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string LowerText(std::string_view text)
{
    std::string lower;
    for (char c : text)
        lower += Lower(c);
    return lower;
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsWhite(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsWhite(line[i]))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string WithoutCrs(std::string_view line)
{
    std::string text;
    for (char c : line)
        if (c != '\r')
            text += c;
    return text;
}

std::string_view WithoutBomAt(std::string_view line, std::size_t index)
{
    if (index == 0 && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    return line;
}

bool Fits(const conversion::SircKey &key)
{
    const unsigned secondMax = key.bits == 12 ? 0 : key.bits == 15 ? 7 : key.bits == 20 ? 255 : 0;
    return (key.bits == 12 || key.bits == 15 || key.bits == 20) && key.device <= 31
        && key.second <= secondMax && key.function <= 127;
}

// The number a Flipper key's address holds for its key.
unsigned FlipperAddress(const conversion::SircKey &key)
{
    return key.bits == 12 ? key.device : key.device | key.second << 5;
}

// "5A 1C 00 00" read here: four words of two hex digits, low byte first.
std::optional<unsigned> FourHexBytes(std::string_view text)
{
    const std::vector<std::string_view> words = Words(text);
    if (words.size() != 4)
        return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (words[i].size() != 2)
            return std::nullopt;
        unsigned byte = 0;
        for (char c : words[i]) {
            const char l = Lower(c);
            if (l >= '0' && l <= '9')
                byte = byte * 16 + unsigned(l - '0');
            else if (l >= 'a' && l <= 'f')
                byte = byte * 16 + unsigned(l - 'a' + 10);
            else
                return std::nullopt;
        }
        value |= byte << (8 * i);
    }
    return value;
}

// A Flipper key from bytes: its block's lines, CRs ignored, hold a protocol
// line naming its Sony protocol, and address and command lines of four hex
// bytes with its numbers; or, for durations, a data line of as many words.
bool WrittenAsFlipper(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    bool protocol = false, address = false, command = false, data = false;
    const std::string_view name = key.key.bits == 12 ? "SIRC"
        : key.key.bits == 15                         ? "SIRC15"
                                                     : "SIRC20";
    for (std::size_t i = key.line - 1; i < lines.size(); ++i) {
        const std::string line = WithoutCrs(WithoutBomAt(lines[i], i));
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string_view field = std::string_view(line).substr(0, colon);
        const std::string_view value = std::string_view(line).substr(colon + 1);
        const std::vector<std::string_view> words = Words(value);
        protocol = protocol || (field == "protocol" && words.size() == 1 && words[0] == name);
        address = address || (field == "address" && FourHexBytes(value) == FlipperAddress(key.key));
        command = command || (field == "command" && FourHexBytes(value) == key.key.function);
        data = data || (field == "data" && words.size() == key.signal.once.size());
    }
    return key.kind == ListedKey::Kind::Numbers ? protocol && address && command : data;
}

// A sendir key: its line holds its carrier in decimal, and at least half as
// many counts or letters as the key has durations.
bool WrittenAsSendir(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    const std::string line = WithoutCrs(lines[key.line - 1]);
    const std::string hz = std::to_string(unsigned(key.signal.carrierHz));
    std::size_t pieces = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if ((line[i] >= 'A' && line[i] <= 'O')
            || (digit && (i == 0 || !(line[i - 1] >= '0' && line[i - 1] <= '9'))))
            ++pieces;
    }
    return line.find(hz) != std::string::npos
        && key.signal.once.size() + key.signal.repeat.size() <= 2 * pieces;
}

// A LIRC key: a "begin remote" line and a "begin codes" (or "begin
// raw_codes") line before it, keywords in any case; a code line of a name
// and at least one value.
bool WrittenAsLirc(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    bool remote = false, codes = false;
    const std::string_view section = key.kind == ListedKey::Kind::Numbers ? "codes" : "raw_codes";
    for (std::size_t i = 0; i + 1 < key.line && i < lines.size(); ++i) {
        const std::vector<std::string_view> words = Words(WithoutBomAt(lines[i], i));
        if (words.size() < 2 || LowerText(words[0]) != "begin")
            continue;
        remote = remote || LowerText(words[1]) == "remote";
        codes = codes || (remote && LowerText(words[1]) == section);
    }
    if (key.kind == ListedKey::Kind::Numbers)
        return remote && codes && Words(lines[key.line - 1]).size() >= 2;
    return remote && codes;
}

// A code line: its line holds the twenty digits of its key and model.
bool WrittenAsCodeLine(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    const conversion::SircKey &k = key.key;
    std::string suffix;
    for (const auto &model : formats::code_lines::kModels)
        if (model.name == key.origin)
            suffix = model.suffix;
    if (suffix.empty())
        return false;
    const std::string code = Hex(k.bits == 12       ? 1
                                     : k.bits == 15 ? 2
                                                    : 3,
                                 2)
        + Hex(k.device, 2) + Hex(k.second, 2) + "0000" + Hex(k.function, 2) + suffix;
    return LowerText(lines[key.line - 1]).find(LowerText(code)) != std::string::npos;
}

// A Pronto line: its line holds the text, as the reader passes it on.
bool WrittenAsProntoLine(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    return key.kind == ListedKey::Kind::Pronto
        && lines[key.line - 1].find(key.text) != std::string_view::npos;
}

// A CSV row: its line names the protocol and holds the device and function.
bool WrittenAsCsvRow(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    const std::string line = LowerText(lines[key.line - 1]);
    const conversion::SircKey &k = key.key;
    return key.kind == ListedKey::Kind::Numbers
        && line.find("sony" + std::to_string(k.bits)) != std::string::npos
        && line.find(std::to_string(conversion::FrameDevice(k))) != std::string::npos
        && line.find(std::to_string(k.function)) != std::string::npos;
}

// A row of the converter's table: its line holds the bits and the function.
bool WrittenAsTableRow(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    const std::string_view line = lines[key.line - 1];
    return key.kind == ListedKey::Kind::Numbers
        && line.find(std::to_string(key.key.bits)) != std::string_view::npos
        && line.find(std::to_string(key.key.function)) != std::string_view::npos;
}

// An ir-ctl or ir-keytable key: its line names a Sony protocol, and either
// runs ir-ctl or is a frame ir-keytable decoded. ir-ctl matches a protocol's
// name passing over blanks, '-' and '_' ("son-y15" is sony15), and the
// reader reads ir-keytable's frames alike: the name is looked for without
// them.
bool WrittenAsIrCtl(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    const std::string line = LowerText(lines[key.line - 1]);
    std::string letters;
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '-' && c != '_')
            letters += c;
    return key.kind == ListedKey::Kind::Numbers && letters.find("sony") != std::string::npos
        && (line.find("ir-ctl") != std::string::npos
            || line.find("protocol(") != std::string::npos);
}

// A keymap's key: its line sets a scancode to its key code, and a line
// before it names Sony's protocol.
bool WrittenAsKeymap(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    bool sony = false;
    for (std::size_t i = 0; i + 1 < key.line && i < lines.size(); ++i)
        sony = sony || LowerText(lines[i]).find("sony") != std::string::npos;
    return key.kind == ListedKey::Kind::Numbers && sony
        && lines[key.line - 1].find('=') != std::string_view::npos;
}

// A raw capture's key: its first line holds a duration, as mode2's pulse
// or as ir-ctl's signed number.
bool WrittenAsMode2(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    const std::string line = LowerText(lines[key.line - 1]);
    return key.kind == ListedKey::Kind::Durations
        && (line.find("pulse") != std::string::npos || line.find('+') != std::string::npos
            || line.find_first_of("0123456789") != std::string::npos);
}

// Base64 of bytes, written here on its own: the standard alphabet, '='
// padding where pad is true.
std::string Base64Of(const std::vector<std::uint8_t> &bytes, bool pad)
{
    static constexpr std::string_view kAlphabet
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (std::uint8_t byte : bytes) {
        bits = bits << 8 | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += kAlphabet[(bits >> held) & 63];
        }
    }
    if (held > 0)
        text += kAlphabet[(bits << (6 - held)) & 63];
    while (pad && text.size() % 4 != 0)
        text += '=';
    return text;
}

bool IsBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
        || c == '/' || c == '-' || c == '_';
}

// A Broadlink packet: its line holds a run of base64 characters starting
// "Jg" (an infrared packet's first byte, 0x26) long enough for the packet's
// header and a byte a duration.
bool WrittenAsBroadlink(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    const std::string_view line = lines[key.line - 1];
    for (std::size_t at = line.find("Jg"); at != std::string_view::npos;
         at = line.find("Jg", at + 1)) {
        std::size_t end = at;
        while (end < line.size() && IsBase64Character(line[end]))
            ++end;
        if ((end - at) * 3 / 4 >= 4 + key.signal.once.size())
            return key.signal.repeat.empty();
    }
    // Or in hex, two digits a byte.
    for (std::size_t at = line.find("26"); at != std::string_view::npos;
         at = line.find("26", at + 1)) {
        std::size_t end = at;
        while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end])))
            ++end;
        if ((end - at) / 2 >= 4 + key.signal.once.size())
            return key.signal.repeat.empty();
    }
    return false;
}

// A key of a JSON file of codes: its durations written from its line on
// as a packet ("Jg..."), or, in a SmartIR file, as hex or numbers, at
// least a character each; its numbers as a Tasmota payload; its Pronto
// text as it is.
bool WrittenInJson(const std::vector<std::string_view> &lines, const ListedKey &key, bool smartir)
{
    std::string rest;
    for (std::size_t i = key.line - 1; i < lines.size(); ++i) {
        rest += lines[i];
        rest += '\n';
    }
    std::string file;
    for (std::string_view line : lines) {
        file += line;
        file += '\n';
    }
    if (file.find('{') == std::string::npos)
        return false;
    switch (key.kind) {
    case ListedKey::Kind::Durations: {
        if (!key.signal.repeat.empty())
            return false;
        for (std::size_t i = key.line - 1; i < lines.size(); ++i)
            if (WrittenAsBroadlink(lines, {.line = i + 1, .signal = key.signal}))
                return true;
        if (!smartir)
            return false;
        std::size_t characters = 0;
        for (char c : rest)
            characters
                += (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        return characters >= key.signal.once.size();
    }
    case ListedKey::Kind::Numbers:
        return smartir && file.find("Bits") != std::string::npos
            && file.find("Data") != std::string::npos
            && LowerText(file).find("sony") != std::string::npos;
    case ListedKey::Kind::Pronto:
        return smartir && file.find(key.text) != std::string::npos;
    case ListedKey::Kind::Refused:
        break;
    }
    return false;
}

bool WrittenAsHomeAssistant(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    return WrittenInJson(lines, key, false);
}

bool WrittenAsSmartIr(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    return WrittenInJson(lines, key, true);
}

// A dump's key: for numbers, a Code line from the dump's first line on
// holds its MSB-first value in hex and its bit count; for durations, an
// array's "[" and "{" stand on a line from there on.
bool WrittenAsIrremoteDump(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    const std::string value = LowerText(Hex(conversion::MsbFirstValue(key.key), 5));
    for (std::size_t i = key.line - 1; i < lines.size(); ++i) {
        const std::string line = LowerText(WithoutCrs(lines[i]));
        if (key.kind == ListedKey::Kind::Durations) {
            const std::size_t open = line.find('[');
            if (open != std::string::npos && line.find('{', open) != std::string::npos)
                return true;
            continue;
        }
        const std::size_t code = line.find("code");
        const std::size_t colon = code == std::string::npos ? code : line.find(':', code);
        if (colon == std::string::npos)
            continue;
        // The value's digits without the zeros before them.
        std::string_view digits = value;
        while (digits.size() > 1 && digits[0] == '0')
            digits.remove_prefix(1);
        if (line.find(digits, colon) != std::string::npos
            && line.find(std::to_string(key.key.bits), colon) != std::string::npos)
            return true;
    }
    return false;
}

// A Tasmota key: its line holds a JSON object that names Sony and its Data.
bool WrittenAsTasmota(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    const std::string line = LowerText(lines[key.line - 1]);
    return key.kind == ListedKey::Kind::Numbers && line.find('{') != std::string::npos
        && line.find("sony") != std::string::npos && line.find("data") != std::string::npos;
}

// An ESPHome key: its line names a Sony block or log line, a raw code or a
// Pronto text, as its kind is.
bool WrittenAsEsphome(const std::vector<std::string_view> &lines, const ListedKey &key)
{
    const std::string_view line = lines[key.line - 1];
    switch (key.kind) {
    case ListedKey::Kind::Numbers:
        return line.find("sony") != std::string_view::npos
            || line.find("Received Sony:") != std::string_view::npos;
    case ListedKey::Kind::Durations:
        return line.find("transmit_raw") != std::string_view::npos;
    case ListedKey::Kind::Pronto:
        return line.find("transmit_pronto") != std::string_view::npos;
    case ListedKey::Kind::Refused:
        break;
    }
    return true;
}

// Each format read, as formats/inputs.h describes it (its reader, its bid,
// the most durations a key holds), with the fuzzer's own reading of its
// syntax: a key it gives must be written in the bytes as this says.
struct Format
{
    const formats::Input &input;
    std::function<bool(const std::vector<std::string_view> &, const ListedKey &)> written;
};

using Written = bool (*)(const std::vector<std::string_view> &, const ListedKey &);

// The fuzzer's reading of each format's syntax, by the format's name: an
// input without one stops the fuzzer at its first run.
Written WrittenAs(std::string_view name)
{
    namespace names = formats::format_names;
    static constexpr std::pair<std::string_view, Written> kWritten[] = {
        {names::kPronto, WrittenAsProntoLine},
        {names::kCsv, WrittenAsCsvRow},
        {names::kFlipper, WrittenAsFlipper},
        {names::kLirc, WrittenAsLirc},
        {names::kSendir, WrittenAsSendir},
        {names::kBroadlink, WrittenAsBroadlink},
        {names::kHomeAssistant, WrittenAsHomeAssistant},
        {names::kSmartir, WrittenAsSmartIr},
        {"irremote", WrittenAsIrremoteDump},
        {names::kCodes, WrittenAsCodeLine},
        {names::kTable, WrittenAsTableRow},
        {names::kIrCtl, WrittenAsIrCtl},
        {names::kKeymap, WrittenAsKeymap},
        {names::kMode2, WrittenAsMode2},
        {names::kTasmota, WrittenAsTasmota},
        {names::kEsphome, WrittenAsEsphome},
    };
    for (const auto &[format, written] : kWritten)
        if (format == name)
            return written;
    std::fprintf(stderr, "%.*s: ", int(name.size()), name.data());
    Check(false, "a format the fuzzer does not read on its own");
    return nullptr;
}

const std::vector<Format> &Formats()
{
    static const std::vector<Format> formats = [] {
        std::vector<Format> all;
        for (const formats::Input &input : formats::Inputs())
            all.push_back({input, WrittenAs(input.name)});
        return all;
    }();
    return formats;
}

// The format of that name.
const Format &FormatNamed(std::string_view name)
{
    for (const Format &format : Formats())
        if (format.input.name == name)
            return format;
    std::fprintf(stderr, "%.*s: ", int(name.size()), name.data());
    Check(false, "no format of that name");
    std::abort();
}

// Every reader over the bytes: each key is a key its format holds, written
// in the bytes, or a refusal with a reason; and every bid is 0 to 100.
void CheckReaders(std::string_view bytes)
{
    const std::vector<std::string_view> lines = LinesOf(bytes);
    for (const Format &format : Formats()) {
        const int bid
            = format.input.bid(std::span(lines).first(std::min<std::size_t>(lines.size(), 16)));
        Check(bid >= 0 && bid <= 100, "a bid outside 0 to 100");

        const auto reader = format.input.makeReader();
        const Collect read = ReadAll(*reader, lines);
        for (const ListedKey &key : read.keys) {
            if (key.kind != ListedKey::Kind::Refused && !format.written(lines, key)) {
                std::fprintf(stderr, "%.*s, line %zu: ", int(format.input.name.size()),
                             format.input.name.data(), key.line);
                Check(false, "a key from bytes in which none is written");
            }
            Check(key.line >= 1 && key.line <= std::max<std::size_t>(lines.size(), 1),
                  "a key at a line the file does not have");
            // A Pronto text is the file's own bytes; anything else is a reason.
            conversion::Text text;
            Check(key.kind == ListedKey::Kind::Pronto || !conversion::DecodeUtf8(key.text, text),
                  "a reason that is not UTF-8");
            switch (key.kind) {
            case ListedKey::Kind::Numbers:
                Check(Fits(key.key), "a key whose numbers fit no SIRC frame");
                break;
            case ListedKey::Kind::Durations:
                Check(!key.signal.once.empty() || !key.signal.repeat.empty(),
                      "a key of no durations");
                Check(key.signal.once.size() + key.signal.repeat.size()
                          <= format.input.maxDurations,
                      "a key of more durations than its format holds");
                break;
            case ListedKey::Kind::Pronto:
                Check(format.input.name == formats::format_names::kPronto
                          || format.input.name == formats::format_names::kSmartir
                          || format.input.name == formats::format_names::kEsphome,
                      "a Pronto text from a format that holds none");
                break;
            case ListedKey::Kind::Refused:
                Check(!key.text.empty(), "a refusal without a reason");
                break;
            }
        }
        Check(read.largestSignal <= 2 * std::max<std::size_t>(format.input.maxDurations, 1),
              "a reader holds more durations than its format allows");
    }
}

// ---- Keys the fuzzer writes itself ----

conversion::SircKey KeyFrom(ByteSource &in)
{
    static constexpr std::array<int, 3> kBits {12, 15, 20};
    const int bits = kBits[in.Next() % 3];
    const unsigned device = in.Next() & (bits == 15 ? 0xFF : 0x1F);
    const unsigned subdevice = bits == 20 ? in.Next() : 0;
    const unsigned function = in.Next() & 0x7F;
    if (bits == 15)
        return {15, device & 31, device >> 5, function};
    return {bits, device, subdevice, function};
}

// The frame in units of 600 µs: 4 on, 1 off, a 1 as 2 on, a 0 as 1 on, each
// followed by 1 off, function, device and subdevice each least significant
// bit first; the last off left to the caller (0 here).
constexpr unsigned kUnitUs = unsigned(sirc::kNominalUnitUs);
constexpr unsigned kPeriodUs = unsigned(sirc::kFramePeriodUs);
// What a writer of times leaves off after a frame at the least, where the
// period leaves less (the longest frames).
constexpr unsigned kMinGapUs = unsigned(sirc::kMinGapUs);

std::vector<unsigned> FrameUnits(const conversion::SircKey &key)
{
    std::vector<unsigned> units {unsigned(sirc::kLeadInOnUnits), unsigned(sirc::kLeadInOffUnits)};
    const std::uint32_t value = conversion::FrameBits(key);
    for (int bit = 0; bit < key.bits; ++bit) {
        units.push_back(unsigned((value >> bit) & 1 ? sirc::kOneOnUnits : sirc::kZeroOnUnits));
        units.push_back(unsigned(sirc::kBitOffUnits));
    }
    units.back() = 0;
    return units;
}

// A name every format holds as it is: printable ASCII, no blanks at its
// ends, not starting with '#', neither "begin" nor "end" nor blank.
std::string PlainName(ByteSource &in)
{
    static constexpr std::string_view kLetters = "abcXYZ019_-+.()";
    std::string name;
    for (std::size_t length = 1 + in.Next() % 8; length > 0; --length)
        name += kLetters[in.Next() % kLetters.size()];
    return name;
}

ListedKey OnlyKey(const Collect &read, const char *what)
{
    if (read.keys.size() != 1) {
        std::fprintf(stderr, "%s: %zu keys\n", what, read.keys.size());
        for (const ListedKey &key : read.keys)
            std::fprintf(stderr, "  line %zu: %s\n", key.line, key.text.c_str());
        Check(false, "a file of one key does not read as one key");
    }
    return read.keys[0];
}

void CheckNumbers(const ListedKey &read, const conversion::SircKey &key, const char *what)
{
    if (read.kind != ListedKey::Kind::Numbers || read.key != key) {
        std::fprintf(stderr, "%s: kind %d, %d bits %u.%u %u (%s), written %d bits %u.%u %u\n", what,
                     int(read.kind), read.key.bits, read.key.device, read.key.second,
                     read.key.function, read.text.c_str(), key.bits, key.device, key.second,
                     key.function);
        Check(false, "a key written does not read back as itself");
    }
}

void CheckDurations(const std::vector<double> &read, const std::vector<double> &written,
                    const char *what)
{
    bool same = read.size() == written.size();
    for (std::size_t i = 0; same && i < read.size(); ++i)
        same = read[i] > written[i] - 0.001 && read[i] < written[i] + 0.001;
    if (!same) {
        std::fprintf(stderr, "%s: %zu durations read, %zu written\n", what, read.size(),
                     written.size());
        Check(false, "durations written do not read back as themselves");
    }
}

Collect ReadText(formats::FormatReader &reader, std::string_view text)
{
    return ReadAll(reader, LinesOf(text));
}

// A Flipper signals file of one key, parsed or raw, as the Flipper's file
// format describes it: header, comment line, then "key: value" lines in any
// order after the name, hex in either case, line ends LF or CR LF.
void FlipperRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    const std::string end = how & 1 ? "\r\n" : "\n";
    const bool lower = how & 2;
    std::string file = (how & 4 ? "\xEF\xBB\xBF" : "") + std::string("Filetype: IR signals file")
        + end + "Version: 1" + end + "#" + end + "name: " + name + end;
    if (how & 8) { // raw: the frame in µs, at a carrier of the file's
        const unsigned hz = 30000 + in.Next16() % 30000;
        std::vector<double> durations;
        std::string data;
        unsigned used = 0;
        for (unsigned units : FrameUnits(key)) {
            const unsigned us = units == 0 ? kPeriodUs - used : kUnitUs * units + in.Next() % 40;
            used += us;
            durations.push_back(us);
            data += (data.empty() ? "" : " ") + std::to_string(us);
        }
        file += "type: raw" + end + "frequency: " + std::to_string(hz) + end
            + "duty_cycle: 0.330000" + end + "data: " + data + end;
        const auto reader = formats::flipper::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, file), "a Flipper raw key");
        Check(read.kind == ListedKey::Kind::Durations && read.signal.carrierHz == hz,
              "a Flipper raw key does not read as its durations");
        CheckDurations(read.signal.once, durations, "a Flipper raw key");
        Check(read.name == name && read.line == 4, "a Flipper raw key's name or line");
        return;
    }
    const std::string_view protocol = key.bits == 12 ? "SIRC"
        : key.bits == 15                             ? "SIRC15"
                                                     : "SIRC20";
    const auto bytes = [lower](unsigned value) {
        return Hex(value & 0xFF, 2, lower) + " " + Hex((value >> 8) & 0xFF, 2, lower) + " "
            + Hex((value >> 16) & 0xFF, 2, lower) + " " + Hex(value >> 24, 2, lower);
    };
    const std::string lines[]
        = {"type: parsed", "protocol: " + std::string(protocol),
           "address: " + bytes(FlipperAddress(key)), "command: " + bytes(key.function)};
    // The fields in any order, as a file edited by hand may have them.
    const unsigned order = in.Next();
    for (unsigned i = 0; i < 4; ++i)
        file += lines[(i + order) % 4] + end;
    const auto reader = formats::flipper::MakeReader();
    const ListedKey read = OnlyKey(ReadText(*reader, file), "a Flipper parsed key");
    CheckNumbers(read, key, "a Flipper parsed key");
    Check(read.name == name && read.line == 4, "a Flipper parsed key's name or line");
}

// A LIRC remote of one code, in one of the ways Sony remotes are written:
// the frame's bits, sent first the highest, split between pre_data, the
// code and post_data; its last bit the ptrail pulse or not; each field
// reversed with REVERSE; the bits inverted where one and zero are swapped;
// numbers in hex, decimal or octal, keywords in any case.
void LircRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    const std::uint8_t cases = in.Next();
    const bool trail = how & 1, reverse = how & 2, inverted = how & 4;
    // The frame's bits in the order sent.
    std::vector<int> sent;
    for (int bit = 0; bit < key.bits; ++bit)
        sent.push_back(int((conversion::FrameBits(key) >> bit) & 1));
    const int trailBit = sent.back();
    if (trail)
        sent.pop_back();
    const std::size_t dataBits = sent.size();
    const std::size_t pre = in.Next() % (dataBits - 1);
    const std::size_t post = in.Next() % (dataBits - pre - 1);
    const std::size_t bits = dataBits - pre - post;

    std::size_t at = 0;
    const auto field = [&](std::size_t width) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const int bit = sent[at + i] ^ (inverted ? 1 : 0);
            value = reverse ? value | std::uint32_t(bit) << i : value << 1 | std::uint32_t(bit);
        }
        at += width;
        return value;
    };
    const std::uint32_t preData = field(pre), code = field(bits), postData = field(post);
    const auto number = [&in](std::uint32_t value) {
        switch (in.Next() % 3) {
        case 0: {
            char text[16];
            std::snprintf(text, sizeof text, "0x%X", unsigned(value));
            return std::string(text);
        }
        case 1:
            return std::to_string(value);
        default: {
            char text[16];
            std::snprintf(text, sizeof text, "0%o", unsigned(value));
            return std::string(text);
        }
        }
    };
    unsigned bit = 0;
    const auto keyword = [&](std::string_view word) {
        std::string written(word);
        for (char &c : written)
            if (c >= 'a' && c <= 'z' && (cases >> (bit++ % 8) & 1))
                c = char(c - 'a' + 'A');
        return written;
    };
    const std::string end = how & 8 ? "\r\n" : "\n";
    std::string file = "# a remote written by hand" + end + keyword("begin") + " "
        + keyword("remote") + end + "  name  Sony" + end + "  bits " + number(std::uint32_t(bits))
        + end + "  flags SPACE_ENC" + (reverse ? "|REVERSE" : "") + end;
    if (pre)
        file += "  " + keyword("pre_data_bits") + " " + std::to_string(pre) + end + "  "
            + keyword("pre_data") + " " + number(preData) + end;
    if (post)
        file += "  " + keyword("post_data_bits") + " " + std::to_string(post) + end + "  "
            + keyword("post_data") + " " + number(postData) + end;
    if (trail)
        file += "  ptrail " + std::string(trailBit ? "1200" : "600") + end;
    file += "  " + keyword("header") + " 2400 600" + end + "  " + keyword("one") + " "
        + (inverted ? "600" : "1200") + " 600" + end + "  " + keyword("zero") + " "
        + (inverted ? "1200" : "600") + " 600" + end + "  gap 45000" + end + "  " + keyword("begin")
        + " " + keyword("codes") + end + "    " + name + "  " + number(code) + "   # the key" + end
        + "  " + keyword("end") + " " + keyword("codes") + end + keyword("end") + " "
        + keyword("remote") + end;

    const auto reader = formats::lirc::MakeReader();
    const Collect read = ReadText(*reader, file);
    const ListedKey only = OnlyKey(read, "a LIRC code");
    CheckNumbers(only, key, "a LIRC code");
    Check(only.name == name && only.origin == "Sony", "a LIRC code's name or remote");
}

// A sendir line of one key: with or without the prefix, at a carrier of its
// own, counts rounded from the µs, the frame sent once before its repeat or
// only as the repeat, and compressed with letters or not.
void SendirRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    const unsigned hz = 36000 + in.Next16() % 6000;
    std::vector<unsigned> frame;
    unsigned used = 0;
    for (unsigned units : FrameUnits(key)) {
        const unsigned us = units == 0 ? kPeriodUs - used : kUnitUs * units;
        used += us;
        frame.push_back(unsigned((std::uint64_t(us) * hz + 500000) / 1000000));
    }
    const bool once = how & 1, compressed = how & 2;
    std::vector<unsigned> counts = frame;
    if (once)
        counts.insert(counts.end(), frame.begin(), frame.end());

    std::string text;
    std::vector<std::pair<unsigned, unsigned>> pairs;
    for (std::size_t i = 0; i < counts.size(); i += 2) {
        const std::pair pair {counts[i], counts[i + 1]};
        const auto found = std::find(pairs.begin(), pairs.end(), pair);
        if (compressed && found != pairs.end()) {
            if (!text.empty() && (how & 4))
                text += ',';
            text += char('A' + (found - pairs.begin()));
            continue;
        }
        if (found == pairs.end() && pairs.size() < 15)
            pairs.push_back(pair);
        if (!text.empty() && (text.back() < 'A' || (how & 4)))
            text += ',';
        text += std::to_string(pair.first) + "," + std::to_string(pair.second);
    }
    const std::string prefix = how & 8 ? "sendir,1:" + std::to_string(1 + how % 3) + ",7," : "";
    const std::string line = (how & 16 ? name + "\t" : "") + prefix + std::to_string(hz) + ","
        + std::to_string(1 + in.Next() % 50) + "," + std::to_string(once ? frame.size() + 1 : 1)
        + "," + text + (how & 32 ? "\r" : "");

    const auto reader = formats::sendir::MakeReader();
    const ListedKey read = OnlyKey(ReadText(*reader, line), "a sendir line");
    Check(read.kind == ListedKey::Kind::Durations && read.signal.carrierHz == hz,
          "a sendir line does not read as its durations");
    std::vector<double> durations;
    for (unsigned count : frame)
        durations.push_back(count * 1e6 / hz);
    CheckDurations(read.signal.repeat, durations, "a sendir line's repeat");
    CheckDurations(read.signal.once, once ? durations : std::vector<double> {},
                   "a sendir line's once part");
    Check(read.name == (how & 16 ? name : ""), "a sendir line's name");
}

// A code line in a remote's file: any model, digits of either case, with or
// without a name and a tab, blanks around it.
void CodeLineRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    const auto &model = formats::code_lines::kModels[how % 3];
    const bool lower = how & 4;
    const std::string code = Hex(key.bits == 12       ? 1
                                     : key.bits == 15 ? 2
                                                      : 3,
                                 2, lower)
        + Hex(key.device, 2, lower) + Hex(key.second, 2, lower) + "0000"
        + Hex(key.function, 2, lower) + LowerText(model.suffix);
    const std::string line = (how & 8 ? " " + name + " \t " : "") + code + (how & 16 ? " \r" : "");
    const auto reader = formats::code_lines::MakeReader();
    const ListedKey read = OnlyKey(ReadText(*reader, "# codes\n\n" + line), "a code line");
    CheckNumbers(read, key, "a code line");
    Check(read.origin == model.name && read.line == 3, "a code line's model or line");
    Check(read.name == (how & 8 ? name : ""), "a code line's name");
}

// An ir-ctl command or a frame of ir-keytable's log: the protocol named in
// either case, with or without '-' or '_', the scancode in hex or decimal,
// the option written each way, a name in a comment, a time stamp in front,
// the log's frame given again and its event lines after it.
void IrCtlRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    const unsigned scancode = conversion::LinuxScancode(key);
    std::string protocol
        = std::string(how & 1 ? "SONY" : "sony") + (how & 2 ? "-" : "") + std::to_string(key.bits);
    const std::string value = how & 4 ? std::to_string(scancode) : "0x" + Hex(scancode, 6, how & 8);
    std::string text;
    if (how & 16) {
        text = "1558884012.41956" + std::to_string(how % 10) + ": lirc protocol(" + protocol
            + "): scancode = " + value + "\n";
        if (how & 32)
            text += "1558884012.419588: event type EV_MSC(0x04): scancode = " + value
                + "\n1558884012.464561: lirc protocol(" + protocol + "): scancode = " + value
                + " repeat\r\n";
    } else {
        const std::string option = how & 32 ? "--scancode=" : how & 64 ? "-S" : "-S ";
        text = (how & 8 ? "# " + name + "\n" : "") + (how & 64 ? "sudo " : "")
            + "ir-ctl -d /dev/lirc0 " + option + protocol + ':' + value
            + (how & 128 ? " # " + name : "") + (how & 2 ? "\r" : "");
    }
    const auto reader = formats::ir_ctl::MakeReader();
    const ListedKey read = OnlyKey(ReadText(*reader, text), "an ir-ctl line");
    CheckNumbers(read, key, "an ir-ctl line");
    Check(read.name == (how & 16 || !(how & 136) ? "" : name), "an ir-ctl line's name");
}

// An rc keymap of the key: its variant written each way, or none where the
// scancode alone gives the bit count; the scancode bare, quoted or in
// decimal; comments, CR LF, other keys of another protocol before it.
void KeymapRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    const unsigned scancode = conversion::LinuxScancode(key);
    // Only one bit count holds a 15-bit device over 31, or a subdevice.
    const bool settled
        = key.bits == 15 ? conversion::FrameDevice(key) > 31 : key.bits == 20 && key.second != 0;
    const std::string end = how & 1 ? "\r\n" : "\n";
    std::string variant
        = std::string(how & 2 ? "SONY" : "sony") + (how & 4 ? "-" : "") + std::to_string(key.bits);
    std::string text = "# " + name + end;
    if (how & 8)
        text += "[[protocols]]" + end + "protocol = \"nec\"" + end + "[protocols.scancodes]" + end
            + "0x4db2 = \"KEY_X\"" + end;
    text += "[[protocols]]" + end + "name = \"" + name + "\"" + end;
    if (settled && how & 16)
        text += "protocol = \"sony\"" + end;
    else if (how & 32)
        text += "protocol = \"" + variant + "\"" + end;
    else
        text += "protocol = \"sony\"" + end + "variant = \"" + variant + "\"" + end;
    const std::string value
        = how & 64 ? std::to_string(scancode) : "0x" + Hex(scancode, 6, how & 2);
    text += "[protocols.scancodes]" + end + (how & 128 ? "\"" + value + "\"" : value) + " = \""
        + name + "\"  # " + name + end;
    const auto reader = formats::keymap::MakeReader();
    Collect read = ReadText(*reader, text);
    if (how & 8) { // the other protocol's table, refused once
        Check(!read.keys.empty() && read.keys.front().kind == ListedKey::Kind::Refused,
              "a keymap's table of another protocol");
        read.keys.erase(read.keys.begin());
    }
    const ListedKey sony = OnlyKey(read, "a keymap");
    CheckNumbers(sony, key, "a keymap");
    Check(sony.name == name && sony.origin == name, "a keymap's name or origin");
}

// A raw capture of one to three frames: mode2's pulse and space lines or
// ir-ctl's signed durations (a line a frame or all on one), after mode2's
// device lines and a long first space, its name on a comment line before
// it, ended by a timeout, a pause or the file's end; the last frame's off
// time left out or in.
void Mode2RoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    const int frames = 1 + how % 3;
    std::vector<double> durations;
    for (int frame = 0; frame < frames; ++frame) {
        unsigned used = 0;
        for (unsigned units : FrameUnits(key)) {
            const unsigned us = units == 0 ? kPeriodUs - used : kUnitUs * units;
            used += us;
            durations.push_back(us);
        }
    }
    if (how & 4)
        durations.pop_back();
    std::string text = how & 8 ? "Using device: /dev/lirc0\nspace 16777215\n" : "";
    // The name on a comment line before, or after the first pulse.
    const bool after = how & 16 && how & 2;
    text += (how & 16 && !after ? "# " + name + "\n" : "");
    const bool signedWords = how & 32;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        const std::string us = std::to_string(unsigned(durations[i]));
        const std::string comment = i == 0 && after ? " # " + name : "";
        if (signedWords)
            text += (i % 2 ? "-" : "+") + us + comment
                + (i % 54 == 53 || i + 1 == durations.size() || !comment.empty() ? "\n" : " ");
        else
            text += (i % 2 ? "space " : "pulse ") + us + comment + (how & 64 ? "\r\n" : "\n");
    }
    text
        += how & 128 ? (signedWords ? "# timeout 125000\n" : "timeout 125000\n") : "space 200000\n";
    const auto reader = formats::mode2::MakeReader();
    const ListedKey read = OnlyKey(ReadText(*reader, text), "a raw capture");
    Check(read.kind == ListedKey::Kind::Durations, "a raw capture does not read as its durations");
    CheckDurations(read.signal.once, durations, "a raw capture");
    Check(read.name == (how & 16 ? name : ""), "a raw capture's name");
}

// A unit of a Broadlink packet, 2^-15 s, as its tools convert it.
constexpr double kBroadlinkUs = 8192.0 / 269.0;

// The frame in µs, as the encoder gives it.
std::vector<double> FrameUs(const conversion::SircKey &key)
{
    const timing::SircFrameTimes times = timing::EncodeSircUs(key);
    return {times.begin(), times.end()};
}

// A Broadlink packet of the key's frames, sent once: each time rounded to
// the packet's units, long ones as 0x00 and two bytes; the durations it
// holds in durations.
std::vector<std::uint8_t> PacketBytes(const conversion::SircKey &key, int frames,
                                      std::vector<double> &durations)
{
    std::vector<std::uint8_t> body;
    durations.clear();
    for (int copy = 0; copy < frames; ++copy) {
        for (double us : FrameUs(key)) {
            const auto packetUnits = unsigned(us / kBroadlinkUs + 0.5);
            if (packetUnits < 256)
                body.push_back(std::uint8_t(packetUnits));
            else
                body.insert(body.end(),
                            {0, std::uint8_t(packetUnits >> 8), std::uint8_t(packetUnits & 0xFF)});
            durations.push_back(packetUnits * kBroadlinkUs);
        }
    }
    std::vector<std::uint8_t> packet {0x26, 0, std::uint8_t(body.size() & 0xFF),
                                      std::uint8_t(body.size() >> 8)};
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

std::string PacketOf(const conversion::SircKey &key, int frames, std::vector<double> &durations,
                     bool pad)
{
    return Base64Of(PacketBytes(key, frames, durations), pad);
}

// A Broadlink packet of one key as a unit learns it: one to eight frames,
// each a time rounded to the packet's units, long ones as 0x00 and two
// bytes; a repeat count, the length, zeros after it or not; base64 with or
// without its '=' padding and "b64:", or hex of either case; in b'...' or
// not; a name before a tab or before a colon and a space, or none.
void BroadlinkRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    std::vector<double> durations;
    std::vector<std::uint8_t> packet = PacketBytes(key, 1 + in.Next() % 8, durations);
    packet[1] = std::uint8_t(in.Next() % 4); // sent again: the same key
    packet.resize(packet.size() + (how & 1 ? in.Next() % 32 : 0), 0);
    // In base64, or in hex as python-broadlink's tool prints it, and in
    // that tool's quotes or not.
    std::string text;
    if (how & 64) {
        for (std::uint8_t byte : packet)
            for (char digit : conversion::HexByte(byte))
                text += how & 4 ? digit : char(std::tolower(static_cast<unsigned char>(digit)));
    } else {
        text = (how & 2 ? "b64:" : "") + Base64Of(packet, how & 4);
    }
    if (how & 128)
        text = "b'" + text + "'";
    const std::string line = (how & 8        ? name + "\t"
                                  : how & 16 ? name + ": "
                                             : "")
        + text + (how & 32 ? "\r" : "");

    const auto reader = formats::broadlink::MakeReader();
    const ListedKey read = OnlyKey(ReadText(*reader, "# learned\n" + line), "a Broadlink packet");
    Check(read.kind == ListedKey::Kind::Durations && read.line == 2,
          "a Broadlink packet does not read as its durations");
    CheckDurations(read.signal.once, durations, "a Broadlink packet");
    Check(read.name == (how & 24 ? name : ""), "a Broadlink packet's name");
}

// Home Assistant's stored codes of one key: the store's wrapper or the bare
// object, on one line or many with LF or CR LF, the key's packet alone or
// one to three copies in a list, "b64:" or not.
void HomeAssistantRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    const std::string device = PlainName(in);
    const std::string end = how & 1 ? "" : how & 2 ? "\r\n" : "\n";
    std::vector<double> durations;
    const std::string packet = "\"" + std::string(how & 4 ? "b64:" : "")
        + PacketOf(key, 1 + in.Next() % 4, durations, how & 8) + "\"";
    const std::size_t copies = how & 16 ? 1 + in.Next() % 3 : 0;
    std::string code = packet;
    if (copies > 0) {
        code = "[";
        for (std::size_t i = 0; i < copies; ++i)
            code += (i == 0 ? "" : ",") + end + packet;
        code += "]";
    }
    std::string file = "{" + end;
    if (how & 32)
        file += "\"version\": 1," + end + "\"key\": \"broadlink_remote_0123_codes\"," + end
            + "\"data\": {" + end;
    file += "\"" + device + "\": {" + end + "\"" + name + "\": " + code + end + "}" + end;
    if (how & 32)
        file += "}" + end;
    file += "}" + end;

    const auto reader = formats::home_assistant::MakeReader();
    const Collect read = ReadText(*reader, file);
    Check(read.keys.size() == std::max<std::size_t>(copies, 1),
          "Home Assistant's codes do not read as a key a code");
    for (std::size_t i = 0; i < read.keys.size(); ++i) {
        const ListedKey &got = read.keys[i];
        Check(got.kind == ListedKey::Kind::Durations,
              "Home Assistant's code does not read as its durations");
        CheckDurations(got.signal.once, durations, "Home Assistant's code");
        const std::string named = copies == 0
            ? name
            : name + " (" + std::to_string(i + 1) + " of " + std::to_string(copies) + ")";
        Check(got.name == named && got.origin == device, "Home Assistant's code's name or device");
    }
}

// A SmartIR file of one key, under a path of one to three names: a
// Broadlink packet in base64 or hex, ESPHome's raw code, a Tasmota payload
// of an MQTT controller (a string or an object, Data a hex string or a
// number), or a Pronto text.
void SmartIrRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    std::vector<std::string> path {name};
    for (std::size_t more = in.Next() % 3; more > 0; --more)
        path.push_back(PlainName(in));
    std::string controller, encoding, code;
    std::vector<double> durations;
    switch (how % 5) {
    case 0:
        controller = "Broadlink", encoding = "Base64";
        code = "\"" + PacketOf(key, 1 + in.Next() % 4, durations, how & 8) + "\"";
        break;
    case 1: {
        controller = "Broadlink", encoding = "Hex";
        const std::string base64 = PacketOf(key, 1 + in.Next() % 4, durations, true);
        // The same bytes in hex, decoded here from the base64 written above.
        std::string hex;
        std::uint32_t bits = 0;
        int held = 0;
        for (char c : base64) {
            if (c == '=')
                break;
            const std::size_t value
                = std::string_view(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
                      .find(c);
            bits = (bits << 6 | unsigned(value)) & 0xFFFF;
            held += 6;
            if (held >= 8) {
                held -= 8;
                hex += Hex((bits >> held) & 0xFF, 2, how & 16);
            }
        }
        code = "\"" + hex + "\"";
        break;
    }
    case 2: {
        controller = "ESPHome", encoding = "Raw";
        bool on = true;
        code = "[";
        for (double time : FrameUs(key)) {
            const auto us = unsigned(time);
            code += (code.size() > 1 ? ", " : "") + std::string(on ? "" : "-") + std::to_string(us);
            durations.push_back(us);
            on = !on;
        }
        code += "]";
        break;
    }
    case 3: {
        controller = "MQTT", encoding = "Raw";
        const std::uint32_t value = conversion::MsbFirstValue(key);
        const std::string data = how & 8
            ? std::to_string(value)
            : "\"0x" + Hex(value, std::size_t(key.bits + 3) / 4 + in.Next() % 2, how & 16) + "\"";
        const std::string payload = "{\"" + std::string(how & 32 ? "Vendor" : "Protocol") + "\": \""
            + (how & 64 ? "SONY_38K" : "SONY") + "\", \"Bits\": " + std::to_string(key.bits)
            + ", \"Data\": " + data + "}";
        if (how & 128) {
            code = "\"";
            for (char c : payload)
                code += c == '"' ? std::string("\\\"") : std::string(1, c);
            code += "\"";
        } else {
            code = payload;
        }
        break;
    }
    default:
        controller = "Broadlink", encoding = "Pronto";
        code = "\"0000 0067 0000 000d 0060 0018\"";
        break;
    }
    std::string commands = code;
    for (std::size_t i = path.size(); i-- > 0;)
        commands = "{\"" + path[i] + "\": " + commands + "}";
    const std::string file = "{\n  \"manufacturer\": \"Sony\",\n  \"supportedController\": \""
        + controller + "\",\n  \"commandsEncoding\": \"" + encoding
        + "\",\n  \"commands\": " + commands + "\n}\n";

    const auto reader = formats::smartir::MakeReader();
    const ListedKey read = OnlyKey(ReadText(*reader, file), "a SmartIR file");
    std::string named;
    for (const std::string &part : path)
        named += (named.empty() ? "" : "/") + part;
    Check(read.name == named && read.line == 5, "a SmartIR command's name or line");
    switch (how % 5) {
    case 3:
        return CheckNumbers(read, key, "a SmartIR Tasmota payload");
    case 4:
        Check(read.kind == ListedKey::Kind::Pronto && read.text == "0000 0067 0000 000d 0060 0018",
              "a SmartIR Pronto code");
        return;
    default:
        Check(read.kind == ListedKey::Kind::Durations,
              "a SmartIR code does not read as its durations");
        CheckDurations(read.signal.once, durations, "a SmartIR code");
    }
}

// An IRrecvDumpV2 dump of one key as a serial monitor shows it: with or
// without time stamps (the Arduino IDE's, PlatformIO's), CR LF or LF, with
// or without its Timestamp and Library lines, the Code line in the newer or
// the older form, the capture of one to three frames or none, its array on
// one line or several, the address and command lines in one of the ways
// tools write them; named by a line of the user's before it, a comment or
// the array's own name. Where the Code line says another key than the
// capture, the capture is read and the note says so.
void IrremoteDumpRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next(), shape = in.Next();
    const std::string end = how & 1 ? "\r\n" : "\n";
    const std::string stamp = how & 2 ? "12:34:56.789 -> " : how & 4 ? "01:02:03.4 > " : "";
    const int frames = int(shape % 4); // 0: no capture
    const bool otherCode = frames > 0 && (shape & 4);
    conversion::SircKey coded = key;
    if (otherCode)
        coded.function ^= 1 + in.Next() % 127;
    const std::uint32_t value = conversion::MsbFirstValue(coded);

    std::string file;
    const auto line = [&](const std::string &text) { file += stamp + text + end; };
    const int naming = int((shape >> 3) % 4); // none, a line, a comment, the array's name
    std::string arrayName = name; // a C name
    for (char &c : arrayName)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    if (naming == 1)
        file += name + end;
    else if (naming == 2)
        file += (how & 8 ? "// " : "# ") + name + end;
    if (how & 16) {
        line("Timestamp : 000012.345");
        line("Library   : v2.8.6");
        line("");
    }
    line(std::string(how & 32 ? "Encoding  : " : "Protocol  : ")
         + (how & 64 ? "SONY_38K" : "SONY"));
    line("Code      : " + std::string(how & 32 ? "" : "0x") + Hex(value, 5, how & 128) + " ("
         + std::to_string(key.bits) + (how & 32 ? " bits)" : " Bits)"));

    std::vector<double> durations;
    if (frames > 0) {
        for (int frame = 0; frame < frames; ++frame) {
            unsigned used = 0;
            for (unsigned units : FrameUnits(key)) {
                const unsigned us
                    = units == 0 ? kPeriodUs - used : kUnitUs * units + in.Next() % 60;
                used += us;
                durations.push_back(us);
            }
        }
        durations.pop_back(); // the capture ends on the last frame's last on time
        std::string array = "uint16_t " + (naming == 3 ? arrayName : std::string("rawData")) + "["
            + std::to_string(durations.size()) + "] = {";
        const bool lines = shape & 128;
        for (std::size_t i = 0; i < durations.size(); ++i) {
            array += std::to_string(unsigned(durations[i]));
            if (i + 1 < durations.size())
                array += lines && i % 16 == 15 ? "," + end + stamp : i % 2 ? ",  " : ", ";
        }
        line(array + "};  // SONY " + Hex(value, 5));
    }
    const std::uint32_t device = conversion::FrameDevice(coded);
    if (shape & 64) {
        const bool packed = coded.bits == 20 && (how & 8);
        line("uint32_t address = 0x" + Hex(packed ? device | coded.second << 5 : device, 4) + ";");
        line("uint32_t command = 0x"
             + Hex(coded.function + (coded.bits == 20 && !packed ? 128 * coded.second : 0), 4)
             + ";");
    }
    line("uint64_t data = 0x" + Hex(value, 5) + ";");
    line("");

    const auto reader = formats::irremote_dump::MakeReader();
    const ListedKey read = OnlyKey(ReadText(*reader, file), "an IRremote dump");
    const bool named = naming == 1 || naming == 2 || (naming == 3 && frames > 0);
    if (read.name != (!named ? "" : naming == 3 ? arrayName : name))
        std::fprintf(stderr, "an IRremote dump named \"%s\" read as \"%s\":\n%s", name.c_str(),
                     read.name.c_str(), file.c_str());
    Check(read.name
                  == (!named            ? ""
                          : naming == 3 ? arrayName
                                        : name)
              && read.line == (naming == 1 || naming == 2 ? 2u : 1u),
          "an IRremote dump's name or line");
    if (frames == 0) {
        CheckNumbers(read, key, "an IRremote dump's Code line");
        Check(read.note.empty(), "a note on an IRremote dump that agrees with itself");
        return;
    }
    Check(read.kind == ListedKey::Kind::Durations,
          "an IRremote dump's capture does not read as its durations");
    CheckDurations(read.signal.once, durations, "an IRremote dump's capture");
    Check(read.note.empty() != otherCode, "an IRremote dump's Code line that differs is not said");
}

// The key's frame bits read first sent highest, as the firmware formats
// write a key: worked out here from the frame rather than taken from the
// core's conversion/sirc_value.h, which the readers use.
std::uint32_t MsbFirst(const conversion::SircKey &key)
{
    const std::uint32_t sent = conversion::FrameBits(key);
    std::uint32_t value = 0;
    for (int bit = 0; bit < key.bits; ++bit)
        value |= ((sent >> bit) & 1u) << (key.bits - 1 - bit);
    return value;
}

// A Tasmota key as its console, MQTT and docs hold it: an IRsend command
// (a time stamp before it or not), an IrReceived report after a topic, or
// a markdown row naming it; Protocol or Vendor, SONY or SONY_38K, keys in
// any case; Data in hex of either case, padded or not, in decimal or as a
// JSON number; Bits as a number, a string, or left out where the value
// tells it (15 bits from 0x1000, 20 from 0x8000).
void TasmotaRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next(), cases = in.Next();
    const std::uint32_t value = MsbFirst(key);
    unsigned bit = 0;
    const auto cased = [&](std::string_view word) {
        std::string written(word);
        for (char &c : written) {
            const bool flip = cases >> (bit++ % 8) & 1;
            if (flip && c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            else if (flip && c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        return written;
    };
    std::string data;
    switch (in.Next() % 3) {
    case 0:
        data = "\"0x" + Hex(value, std::size_t(key.bits + 3) / 4 + in.Next() % 3, how & 1) + "\"";
        break;
    case 1:
        data = "\"" + std::to_string(value) + "\"";
        break;
    default:
        data = std::to_string(value);
        break;
    }
    const bool told = (key.bits == 15 && value >= 0x1000) || (key.bits == 20 && value >= 0x8000);
    std::string bits;
    switch (in.Next() % 3) {
    case 0:
        bits = ",\"" + cased("Bits") + "\":" + std::to_string(key.bits);
        break;
    case 1:
        bits = ",\"" + cased("Bits") + "\":\"" + std::to_string(key.bits) + "\"";
        break;
    default:
        bits = told ? "" : ",\"" + cased("Bits") + "\":" + std::to_string(key.bits);
        break;
    }
    const std::string payload = "{\"" + cased(how & 2 ? "Vendor" : "Protocol") + "\":\""
        + cased(how & 4 ? "SONY_38K" : "SONY") + "\"" + bits + ",\"" + cased("Data") + "\":" + data
        + (how & 8 ? ",\"Repeat\":0" : "") + "}";
    std::string file, line;
    switch (how >> 4 & 3) {
    case 0:
        file = "# " + name + "\n";
        line = cased("IRsend") + " " + payload;
        break;
    case 1:
        file = "# " + name + "\n";
        line = "00:00:12.345 CMD: IRsend " + payload;
        break;
    case 2:
        file = "# " + name + "\n";
        line = "12:34:56 MQT: tele/tv/RESULT = {\"" + cased("IrReceived") + "\":" + payload + "}";
        break;
    default:
        // A backslash keeps a name's marks ("_a_" is an italic a).
        line = std::string("| ") + (name.front() == '_' ? "\\" : "") + name + " | `" + payload
            + "` |";
        break;
    }
    file += line + (how & 64 ? "\r\n" : "\n");
    const auto reader = formats::tasmota::MakeReader();
    const ListedKey read = OnlyKey(ReadText(*reader, file), "a Tasmota payload");
    CheckNumbers(read, key, "a Tasmota payload");
    Check(read.name == name, "a Tasmota payload's name");
}

// An ESPHome key as configurations and logs hold it: a transmit_sony block
// under a button's name (a dash before on_press's action or not, nbits
// left out for 12 bits, data in hex of either case, padded, or decimal,
// quoted or not, a comment after a value, a repeat), the same on one line
// under a switch's action, a binary sensor's sony: matcher, or a
// receiver's log line with a time stamp; LF or CR LF.
void EsphomeRoundTrip(ByteSource &in, const conversion::SircKey &key, const std::string &name)
{
    const std::uint8_t how = in.Next();
    const std::uint32_t value = MsbFirst(key);
    const std::string end = how & 1 ? "\r\n" : "\n";
    std::string data = how & 2
        ? std::to_string(value)
        : "0x" + Hex(value, std::size_t(key.bits + 3) / 4 + in.Next() % 4, how & 4);
    if (how & 8)
        data = (how & 16 ? "'" : "\"") + data + (how & 16 ? "'" : "\"");
    const bool nbits = key.bits != 12 || (how & 32);
    const std::string quoted = how & 64 ? "\"" + name + "\"" : name;
    std::string file;
    const unsigned shape = in.Next() % 4;
    std::string expected = shape == 3 ? "" : name;
    switch (shape) {
    case 0:
        file = "button:" + end + "  - platform: template" + end + "    name: " + quoted + end
            + "    on_press:" + end + (how & 128 ? "      - " : "        ")
            + "remote_transmitter.transmit_sony:" + end + "          data: " + data + "  # key"
            + end + (nbits ? "          nbits: " + std::to_string(key.bits) + end : "")
            + "          repeat:" + end + "            times: 3" + end;
        break;
    case 1: {
        // A switch's key is named by its action, after other keys of the
        // item that end an action.
        const bool off = in.Next() & 1;
        file = "switch:" + end + "  - platform: template" + end + "    name: " + quoted + end
            + "    turn_on_action:" + end + "      - logger.log: on" + end + "    optimistic: true"
            + end + (off ? "    on_turn_off:" : "    turn_on_action:") + end
            + "      - remote_transmitter.transmit_sony: {data: " + data
            + (nbits ? ", nbits: " + std::to_string(key.bits) : "") + "}" + end;
        expected += off ? " off" : " on";
        break;
    }
    case 2:
        file = "binary_sensor:" + end + "  - platform: remote_receiver" + end
            + "    name: " + quoted + end + "    sony:" + end
            + (nbits ? "      nbits: " + std::to_string(key.bits) + end : "")
            + "      data: " + data + end;
        break;
    default:
        file = "[12:34:56][D][remote.sony:049]: Received Sony: data=0x" + Hex(value, 8)
            + ", nbits=" + std::to_string(key.bits) + end;
        break;
    }
    const auto reader = formats::esphome::MakeReader();
    const ListedKey read = OnlyKey(ReadText(*reader, file), "an ESPHome key");
    CheckNumbers(read, key, "an ESPHome key");
    Check(read.name == expected, "an ESPHome key's name");
}

void CheckOwnLayouts(ByteSource in)
{
    const std::uint8_t which = in.Next();
    const conversion::SircKey key = KeyFrom(in);
    const std::string name = PlainName(in);
    switch (which % 13) {
    case 12:
        return EsphomeRoundTrip(in, key, name);
    case 11:
        return TasmotaRoundTrip(in, key, name);
    case 10:
        return IrremoteDumpRoundTrip(in, key, name);
    case 9:
        return SmartIrRoundTrip(in, key, name);
    case 8:
        return HomeAssistantRoundTrip(in, key, name);
    case 7:
        return BroadlinkRoundTrip(in, key, name);
    case 6:
        return Mode2RoundTrip(in, key, name);
    case 5:
        return KeymapRoundTrip(in, key, name);
    case 4:
        return IrCtlRoundTrip(in, key, name);
    case 0:
        return FlipperRoundTrip(in, key, name);
    case 1:
        return LircRoundTrip(in, key, name);
    case 2:
        return SendirRoundTrip(in, key, name);
    default:
        return CodeLineRoundTrip(in, key, name);
    }
}

// What each of the project's writers writes of a key reads back, by that
// format's reader, as the key; a name any format holds as it is comes back
// unchanged.
void CheckWriters(ByteSource in)
{
    const conversion::SircKey key = KeyFrom(in);
    const std::string name = PlainName(in);
    const std::vector<NamedKey> keys {{name, key}};

    {
        const auto written = formats::flipper::Write(keys);
        const auto reader = formats::flipper::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, written.text), "the Flipper writer");
        CheckNumbers(read, key, "the Flipper writer");
        Check(read.name == name && written.changes.empty(), "the Flipper writer's name");
    }
    {
        const auto written = formats::lirc::Write(keys);
        const auto reader = formats::lirc::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, written.text), "the LIRC writer");
        CheckNumbers(read, key, "the LIRC writer");
        Check(read.name == name && written.changes.empty(), "the LIRC writer's name");
    }
    {
        const auto written = formats::sendir::Write(keys);
        const auto reader = formats::sendir::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, written.text), "the sendir writer");
        // The frame in counts of 25 µs at 40 kHz, the last off filling 45 ms.
        const std::vector<double> frame = FrameUs(key);
        Check(read.kind == ListedKey::Kind::Durations && read.signal.carrierHz == 40000,
              "the sendir writer's key does not read as its durations");
        CheckDurations(read.signal.repeat, frame, "the sendir writer");
        Check(read.name == name && written.changes.empty(), "the sendir writer's name");
    }
    {
        const auto written = formats::ir_ctl::Write(keys);
        const auto reader = formats::ir_ctl::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, written.text), "the ir-ctl writer");
        CheckNumbers(read, key, "the ir-ctl writer");
        Check(read.name == name && written.changes.empty(), "the ir-ctl writer's name");
    }
    {
        const auto written = formats::mode2::Write(keys);
        const auto reader = formats::mode2::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, written.text), "the mode2 writer");
        // Three frames, the last without its off time.
        std::vector<double> frames;
        for (int frame = 0; frame < 3; ++frame) {
            double used = 0;
            for (unsigned units : FrameUnits(key)) {
                const double us = units == 0 ? std::max(kPeriodUs - used, double(kMinGapUs))
                                             : double(kUnitUs * units);
                used += us;
                frames.push_back(us);
            }
        }
        frames.pop_back();
        Check(read.kind == ListedKey::Kind::Durations,
              "the mode2 writer's key does not read as its durations");
        CheckDurations(read.signal.once, frames, "the mode2 writer");
        Check(read.name == name && written.changes.empty(), "the mode2 writer's name");
    }
    {
        const auto writer = formats::keymap::MakeWriter();
        const auto written = formats::WriteAll(*writer, keys);
        const auto reader = formats::keymap::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, written.text), "the keymap writer");
        CheckNumbers(read, key, "the keymap writer");
        // By the key code its name gives, or KEY_UNKNOWN, said, where it
        // gives none; read back by its name, from the comment after it.
        const std::string_view code = formats::key_codes::WrittenKeyCode(name);
        Check(written.text.find(" = \"" + std::string(code) + "\"") != std::string::npos,
              "the keymap writer's key code");
        Check(read.name == name
                  && written.changes.size() == (code == formats::key_codes::kNoKeyCode ? 1u : 0u),
              "the keymap writer's name");
    }
    {
        const auto written = formats::broadlink::Write(keys);
        const auto reader = formats::broadlink::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, written.text), "the Broadlink writer");
        // Three frames, each time within half a unit of the packet's.
        const std::vector<double> frame = FrameUs(key);
        bool near = read.kind == ListedKey::Kind::Durations
            && read.signal.once.size() == 3 * frame.size();
        for (std::size_t i = 0; near && i < read.signal.once.size(); ++i)
            near = std::abs(read.signal.once[i] - frame[i % frame.size()]) <= kBroadlinkUs / 2;
        Check(near, "the Broadlink writer's key does not read as three of its frames");
        Check(read.name == name && written.changes.empty(), "the Broadlink writer's name");
        // The JSON writers write the same packet under the key's name.
        for (const bool smartir : {false, true}) {
            const auto writer
                = smartir ? formats::smartir::MakeWriter() : formats::home_assistant::MakeWriter();
            const auto json = formats::WriteAll(*writer, keys);
            const auto jsonReader
                = smartir ? formats::smartir::MakeReader() : formats::home_assistant::MakeReader();
            const ListedKey fromJson = OnlyKey(ReadText(*jsonReader, json.text), "a JSON writer");
            Check(fromJson.kind == ListedKey::Kind::Durations
                      && fromJson.signal.once == read.signal.once && fromJson.name == name
                      && json.changes.empty(),
                  "a JSON writer's key does not read back as the Broadlink writer's");
        }
    }
    {
        const auto written = formats::tasmota::Write(keys);
        const auto reader = formats::tasmota::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, written.text), "the Tasmota writer");
        CheckNumbers(read, key, "the Tasmota writer");
        Check(read.name == name && written.changes.empty(), "the Tasmota writer's name");
    }
    {
        const auto written = formats::esphome::Write(keys);
        const auto reader = formats::esphome::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, written.text), "the ESPHome writer");
        CheckNumbers(read, key, "the ESPHome writer");
        Check(read.name == name && written.changes.empty(), "the ESPHome writer's name");
    }
    for (const auto layout :
         {formats::code_lines::Layout::Codes, formats::code_lines::Layout::NamesAndCodes}) {
        const std::size_t model = in.Next() % 3;
        const auto written = formats::code_lines::Write(keys, {layout, model});
        const auto reader = formats::code_lines::MakeReader();
        const ListedKey read = OnlyKey(ReadText(*reader, written.text), "the code line writer");
        CheckNumbers(read, key, "the code line writer");
        Check(read.origin == formats::code_lines::kModels[model].name,
              "the code line writer's model");
        Check(read.name == (layout == formats::code_lines::Layout::Codes ? "" : name),
              "the code line writer's name");
    }
}

// ---- A line of any length ----

// A file whose one line, where a format holds a key's timings or codes,
// repeats a piece of the input to some megabytes: the reader may hold no
// more of it than the bound its format sets a key (the line itself, which
// the caller holds, aside). Names are held as they are, within the length
// the caller allows a line.
void CheckLongLine(ByteSource in)
{
    const std::uint8_t which = in.Next();
    std::string piece(in.Rest().substr(0, 16));
    if (piece.empty())
        piece = " 600";
    // Within the one line, and where the timings or codes stand: a tab would
    // make the run a code line's name, which a reader holds as it is.
    for (char &c : piece)
        if (c == '\n' || c == '\t')
            c = ' ';
    static constexpr std::array<std::string_view, 9> kStarts {
        "name: Long\ntype: raw\nfrequency: 38000\ndata: 600",
        "Long\t40000,1,1,96",
        "begin remote\n name R\n bits 12\n header 2400 600\n one 1200 600\n zero 600 600\n"
        " begin raw_codes\n name LONG\n 600",
        "begin remote\n name R\n bits 12\n header 2400 600\n one 1200 600\n zero 600 600\n"
        " begin codes\n KEY_LONG 0xA90",
        "Long\t0101000000150000000",
        // A packet whose length says 65535 bytes of durations follow.
        "Long\tJgD//xIS",
        "Protocol  : SONY\nuint16_t rawData[9] = {2400, 600",
        "IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90",
        "- remote_transmitter.transmit_raw:\n    code: [600",
    };
    // The format each start is read by.
    namespace names = formats::format_names;
    static constexpr std::array<std::string_view, kStarts.size()> kFormats {
        names::kFlipper,   names::kSendir, names::kLirc,    names::kLirc,   names::kCodes,
        names::kBroadlink, "irremote",     names::kTasmota, names::kEsphome};
    const std::size_t start = which % kStarts.size();
    const Format &format = FormatNamed(kFormats[start]);

    std::string file(kStarts[start]);
    constexpr std::size_t length = 512 * 1024; // well past the bound below
    file.reserve(file.size() + length + piece.size() + 1);
    while (file.size() < length)
        file += piece;
    const std::vector<std::string_view> lines = LinesOf(file);

    // Keys counted, not kept: what the caller keeps is not the reader's.
    class Count final : public formats::KeySink
    {
    public:
        void Key(const ListedKey &) override { ++keys; }
        std::size_t keys = 0;
    } sink;
    const auto reader = format.input.makeReader();
    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    std::size_t most = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        reader->Line(lines[i], i + 1, sink);
        const std::size_t now = __sanitizer_get_current_allocated_bytes();
        most = std::max(most, now > before ? now - before : 0);
    }
    reader->Finish(sink);
    // A key's durations, as doubles, and what the reader keeps while it
    // reads them; nothing of the order of the line's megabytes.
    constexpr std::size_t kBound = 192 * 1024;
    if (most > kBound) {
        std::fprintf(stderr, "%.*s: %zu bytes held for a line of %zu\n",
                     int(format.input.name.size()), format.input.name.data(), most, file.size());
        Check(false, "a reader holds more the longer the line");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    ByteSource in(data + 1, size - 1);
    // The long line takes some milliseconds: one input in sixteen.
    switch (data[0] % 16) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        CheckReaders(in.Rest());
        break;
    case 8:
    case 9:
    case 10:
    case 11:
        CheckOwnLayouts(in);
        break;
    case 12:
    case 13:
    case 14:
        CheckWriters(in);
        break;
    default:
        CheckLongLine(in);
        break;
    }
    return 0;
}
