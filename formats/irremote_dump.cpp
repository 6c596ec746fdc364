#include "formats/irremote_dump.h"

#include "conversion/hex.h"
#include "conversion/sirc_frame.h"
#include "conversion/sirc_value.h"
#include "conversion/utf8.h"
#include "formats/quote.h"
#include "formats/text_fields.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace formats::irremote_dump {

namespace {

using conversion::SircKey;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsWordCharacter(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && SameIgnoringCase(text.substr(0, start.size()), start);
}

// "0x240C" as a message writes a value.
std::string Hex(std::uint64_t value)
{
    std::string hex = "0x";
    conversion::AppendHex(value, 1, hex);
    return hex;
}

// The line without a serial monitor's time stamp before it: the Arduino
// IDE's "12:34:56.789 -> ", PlatformIO's "12:34:56.789 > ". Whether there
// was one is said in stamped.
std::string_view WithoutTimeStamp(std::string_view line, bool &stamped)
{
    stamped = false;
    const std::string_view text = TrimSpacesAndTabs(line);
    std::size_t i = 0;
    // Hours, minutes and seconds, then the fraction.
    for (int part = 0; part < 3; ++part) {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]) && i - start < 2)
            ++i;
        if (i == start || (part > 0 && i - start != 2))
            return text;
        if (part < 2) {
            if (i == text.size() || text[i] != ':')
                return text;
            ++i;
        }
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
    }
    while (i < text.size() && IsSpaceOrTab(text[i]))
        ++i;
    if (text.substr(i).starts_with("->"))
        i += 2;
    else if (text.substr(i).starts_with(">"))
        i += 1;
    else
        return text;
    stamped = true;
    return TrimSpacesAndTabs(text.substr(i));
}

} // namespace

// What a line of a capture is.
enum class LineKind {
    Blank,
    Timestamp,
    Library,
    Protocol,
    Code,
    OtherField, // Tolerance, Mesg Desc.: restate or qualify what is read
    Legacy, // a Raw Timing block or line of timings: the rawData array restates it
    Array, // a C array: the rawData
    Scalar, // a C variable: address, command, data
    Comment,
    Program, // the sketch's start-up line, its headings beside its arrays
    Text,
};

namespace {

using Kind = LineKind;

struct Classified
{
    Kind kind = Kind::Blank;
    bool stamped = false;
    std::string_view content; // the line without its time stamp
    std::string_view value; // a field's value; a comment's text
};

// The value of a field "Name   : value", or nothing where the line is no
// such field.
std::optional<std::string_view> FieldValue(std::string_view content, std::string_view name)
{
    // In the case the sketch prints them: a Flipper file's "protocol:" is
    // not one.
    if (!content.starts_with(name))
        return std::nullopt;
    std::string_view rest = TrimSpacesAndTabs(content.substr(name.size()));
    if (!rest.starts_with(':'))
        return std::nullopt;
    return TrimSpacesAndTabs(rest.substr(1));
}

// The words of a C declaration up to where they end ('[', '=' or
// another character); at is left there.
std::size_t DeclarationWords(std::string_view text, std::size_t &at,
                             std::array<std::string_view, 6> &words)
{
    std::size_t count = 0;
    at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpaceOrTab(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && IsWordCharacter(text[at]))
            ++at;
        if (at == start)
            break;
        if (count == words.size())
            return 0;
        words[count++] = text.substr(start, at - start);
    }
    return count;
}

// The C types a sketch declares its integers with.
bool IsTypeWord(std::string_view word)
{
    static constexpr std::array<std::string_view, 13> kWords {
        "const", "static",  "volatile", "unsigned", "signed",   "int",     "long",
        "short", "uint8_t", "uint16_t", "uint32_t", "uint64_t", "PROGMEM",
    };
    return std::ranges::find(kWords, word) != kWords.end();
}

// A C array or variable: type words, then its name.
struct Declaration
{
    std::string_view name;
    bool ticks = false; // uint8_t: Arduino-IRremote's ticks of 50 µs, no durations
    std::optional<std::size_t> count; // between the brackets
    std::string_view rest; // after "= {" of an array, after '=' of a variable
};

std::optional<Declaration> ReadDeclaration(std::string_view text, bool array)
{
    std::array<std::string_view, 6> words;
    std::size_t at = 0;
    const std::size_t count = DeclarationWords(text, at, words);
    if (count < 2 || IsTypeWord(words[count - 1]))
        return std::nullopt;
    Declaration declaration;
    declaration.name = words[count - 1];
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (!IsTypeWord(words[i]))
            return std::nullopt;
        declaration.ticks = declaration.ticks || words[i] == "uint8_t";
    }
    std::string_view rest = TrimSpacesAndTabs(text.substr(at));
    if (array) {
        if (!rest.starts_with('['))
            return std::nullopt;
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view inside = TrimSpacesAndTabs(rest.substr(1, close - 1));
        if (!inside.empty()) {
            const std::optional<std::uint32_t> number = WholeNumber(inside);
            if (!number)
                return std::nullopt;
            declaration.count = *number;
        }
        rest = TrimSpacesAndTabs(rest.substr(close + 1));
        if (rest.starts_with("PROGMEM"))
            rest = TrimSpacesAndTabs(rest.substr(7));
        if (!rest.starts_with('='))
            return std::nullopt;
        rest = TrimSpacesAndTabs(rest.substr(1));
        if (!rest.starts_with('{'))
            return std::nullopt;
        declaration.rest = rest.substr(1);
        return declaration;
    }
    if (!rest.starts_with('='))
        return std::nullopt;
    declaration.rest = TrimSpacesAndTabs(rest.substr(1));
    return declaration;
}

// A line of timings the sketches print beside their arrays: IRremoteESP8266's
// older Raw Timing block ("+  2400, -   600,    +  1200, ..."), Arduino-
// IRremote's "+2400,- 600 +1200,- 600". Signed numbers and commas only, so
// that a key named "+10" is a name.
bool IsLegacyTimings(std::string_view content)
{
    return (content.starts_with('+') || content.starts_with('-'))
        && content.find_first_not_of("+-0123456789, \t") == std::string_view::npos
        && content.find(',') != std::string_view::npos
        && content.find_first_of("0123456789") != std::string_view::npos;
}

// A line the sketch prints beside its dumps, which names none: IRrecvDumpV2's
// start-up line and its warning of a capture too long for its buffer (inside
// the dump, after its Timestamp), and Arduino-IRremote's headings and sums
// around its arrays
// ("Result as microseconds array - ...", "rawData[26]:", "Protocol=Sony
// Address=0x1 ..."). A name a user types holds no '='.
bool IsProgramLine(std::string_view content)
{
    static constexpr std::array<std::string_view, 8> kStarts {
        "IRrecvDump", "WARNING:", "Send with",  "Raw result",
        "Result as",  "Sum:",     "Pronto Hex", "rawData[",
    };
    for (std::string_view start : kStarts)
        if (content.starts_with(start))
            return true;
    return content.find('=') != std::string_view::npos;
}

Classified Classify(std::string_view line)
{
    Classified c;
    c.content = WithoutTimeStamp(line, c.stamped);
    const std::string_view content = c.content;
    if (content.empty())
        return c;
    const struct
    {
        std::string_view name;
        Kind kind;
    } kFields[] = {
        {"Timestamp", Kind::Timestamp},
        {"Library", Kind::Library},
        {"Protocol", Kind::Protocol},
        {"Encoding", Kind::Protocol},
        {"Code", Kind::Code},
        {"Tolerance", Kind::OtherField},
        {"Mesg Desc.", Kind::OtherField},
    };
    for (const auto &field : kFields) {
        if (const auto value = FieldValue(content, field.name)) {
            c.kind = field.kind;
            c.value = *value;
            return c;
        }
    }
    if (StartsWithIgnoringCase(content, "Raw Timing[") || IsLegacyTimings(content)) {
        c.kind = Kind::Legacy;
        return c;
    }
    if (ReadDeclaration(content, true)) {
        c.kind = Kind::Array;
        return c;
    }
    if (ReadDeclaration(content, false)) {
        c.kind = Kind::Scalar;
        return c;
    }
    if (content.starts_with("//") || content.starts_with('#')) {
        c.kind = Kind::Comment;
        c.value = TrimSpacesAndTabs(
            content.substr(std::min(content.find_first_not_of("/#"), content.size())));
        return c;
    }
    c.kind = IsProgramLine(content) ? Kind::Program : Kind::Text;
    c.value = content;
    return c;
}

// A number as a sketch prints it: 0x hex or decimal, up to 64 bits.
std::optional<std::uint64_t> ReadNumber(std::string_view text, bool hexWithoutPrefix)
{
    bool hex = hexWithoutPrefix;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > (hex ? 16u : 19u))
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = hex ? conversion::HexDigitValue(char32_t(c)) : IsDigit(c) ? c - '0' : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + std::uint64_t(digit);
    }
    return value;
}

// "(15 Bits)" after a Code line's value.
std::optional<int> BitCount(std::string_view text)
{
    text = TrimSpacesAndTabs(text);
    if (!text.starts_with('('))
        return std::nullopt;
    text.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits]))
        ++digits;
    const std::optional<std::uint32_t> count = WholeNumber(text.substr(0, digits));
    text = TrimSpacesAndTabs(text.substr(digits));
    if (!count || *count > 64 || !StartsWithIgnoringCase(text, "bit"))
        return std::nullopt;
    text.remove_prefix(3);
    if (StartsWithIgnoringCase(text, "s"))
        text.remove_prefix(1);
    if (!TrimSpacesAndTabs(text).starts_with(')'))
        return std::nullopt;
    return int(*count);
}

bool IsSonyProtocol(std::string_view name)
{
    return SameIgnoringCase(name, "SONY") || SameIgnoringCase(name, "SONY_38K");
}

// The address and command a tool writes of a key: for 12 and 15 bits the
// frame's device and the function; for 20 bits the address is the device
// and the command the function + 128 x subdevice, or the function is the
// command and the address packs device and subdevice, one way or the other.
struct AddressAndCommand
{
    std::uint64_t address;
    std::uint64_t command;
};

std::array<AddressAndCommand, 3> WaysToWrite(const SircKey &key)
{
    const std::uint64_t device = conversion::FrameDevice(key), function = key.function;
    if (!conversion::sirc::HasSubdevice(key.bits))
        return {{{device, function}, {device, function}, {device, function}}};
    const std::uint64_t subdevice = key.second;
    return {{{device, function + 128 * subdevice},
             {device | subdevice << 5, function},
             {device << 8 | subdevice, function}}};
}

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    bool array = false, protocol = false, code = false, header = false;
    for (std::size_t i = 0; i < firstLines.size(); ++i) {
        std::string withoutCr;
        const std::string_view line
            = WithoutCr(WithoutByteOrderMark(firstLines[i], i + 1), withoutCr);
        const Classified c = Classify(line);
        array = array || (c.kind == Kind::Array && !ReadDeclaration(c.content, true)->ticks);
        protocol = protocol || (c.kind == Kind::Protocol && !c.value.empty());
        code = code || (c.kind == Kind::Code && !c.value.empty());
        header = header || c.kind == Kind::Timestamp || c.kind == Kind::Library;
    }
    if (array || (protocol && code))
        return 100;
    if (header)
        return 60;
    return protocol || code ? 40 : 0;
}

bool Reader::PassesOver(std::string_view line, std::size_t number) const
{
    std::string withoutCr;
    line = WithoutCr(WithoutByteOrderMark(line, number), withoutCr);
    const Classified c = Classify(line);
    if (c.kind == Kind::Blank)
        return true;
    if (dump_.inRaw)
        return false;
    // Text holds no key whatever its bytes: a serial monitor's capture holds
    // whatever else the board printed, the noise of its start included.
    return c.kind == Kind::Text || c.kind == Kind::Comment || c.kind == Kind::Program;
}

void Reader::Unreadable(std::string_view line, std::size_t number, std::string reason,
                        KeySink &sink)
{
    std::string withoutCr;
    const Classified c = Classify(WithoutCr(WithoutByteOrderMark(line, number), withoutCr));
    const bool ofADump = dump_.inRaw
        || (c.kind != Kind::Text && c.kind != Kind::Comment && c.kind != Kind::Program
            && c.kind != Kind::Blank);
    if (!ofADump)
        return; // a line of the board's own, not of a dump
    if (!dump_.inRaw)
        StartUnlessHeld(c.kind, c.content, number, sink);
    else if (!dump_.open)
        Start(number);
    if (!dump_.fault)
        dump_.fault
            = number == dump_.line ? reason : "line " + std::to_string(number) + ": " + reason;
}

void Reader::Finish(KeySink &sink)
{
    End(sink);
    name_.clear();
}

void Reader::Start(std::size_t number)
{
    std::vector<double> durations = std::move(dump_.durations); // its capacity kept
    durations.clear();
    dump_ = {};
    dump_.durations = std::move(durations);
    dump_.name = std::move(name_);
    name_.clear();
    dump_.open = true;
    dump_.line = number;
}

// A dump holds one of each of its lines but the blank ones: a line it
// already holds starts the next.
bool Reader::Holds(Kind kind, std::string_view content) const
{
    switch (kind) {
    case Kind::Timestamp:
        return true;
    case Kind::Library:
        return dump_.library;
    case Kind::Protocol:
        return dump_.protocol || dump_.code || dump_.raw;
    case Kind::Code:
        return dump_.code || dump_.raw;
    case Kind::Array:
        return dump_.raw;
    case Kind::Scalar: {
        const std::optional<Declaration> variable = ReadDeclaration(content, false);
        return variable
            && ((variable->name == "address" && dump_.address)
                || (variable->name == "command" && dump_.command));
    }
    default:
        return false;
    }
}

void Reader::StartUnlessHeld(Kind kind, std::string_view content, std::size_t number, KeySink &sink)
{
    if (dump_.open && Holds(kind, content))
        End(sink);
    if (!dump_.open)
        Start(number);
}

void Reader::Line(std::string_view line, std::size_t number, KeySink &sink)
{
    std::string withoutCr; // not kept: a line of any length leaves nothing behind
    line = WithoutCr(WithoutByteOrderMark(line, number), withoutCr);
    const Classified c = Classify(line);
    blankLines_ = c.kind == Kind::Blank ? blankLines_ + 1 : 0;

    if (dump_.inRaw) {
        // The array goes on over lines of durations; any other line of a
        // dump, or text, or the blank lines that end a dump, mean it was
        // cut short.
        if (c.kind == Kind::Blank) {
            if (blankLines_ == 2)
                End(sink);
            return;
        }
        if (c.kind == Kind::Text
            && (IsDigit(c.content[0]) || c.content[0] == ',' || c.content[0] == '}')) {
            ReadRaw(c.content);
            return;
        }
        dump_.inRaw = false;
    }

    const auto start = [&] { StartUnlessHeld(c.kind, c.content, number, sink); };
    switch (c.kind) {
    case Kind::Blank:
        // IRrecvDumpV2 ends each dump with two blank lines, and has one
        // only inside it.
        if (blankLines_ == 2)
            End(sink);
        return;
    case Kind::Program:
        name_.clear(); // a line of the user's before it named no dump
        return;
    case Kind::Comment:
    case Kind::Text:
        // The board's own lines come time-stamped; the user's are the names.
        if (c.stamped) {
            name_.clear();
            return;
        }
        End(sink);
        name_.assign(c.value);
        if (c.kind == Kind::Text && name_.ends_with(':'))
            name_ = std::string(
                TrimSpacesAndTabs(std::string_view(name_).substr(0, name_.size() - 1)));
        return;
    case Kind::Timestamp:
        start();
        return;
    case Kind::Library:
        start();
        dump_.library = true;
        return;
    case Kind::Protocol:
        start();
        if (c.value.empty())
            dump_.protocol.emplace();
        else
            dump_.protocol.emplace(
                c.value.substr(0, std::min(c.value.find_first_of(" \t("), c.value.size())));
        return;
    case Kind::Code: {
        start();
        dump_.code = true;
        const std::size_t end = std::min(c.value.find_first_of(" \t("), c.value.size());
        dump_.valueText.assign(c.value.substr(0, end));
        dump_.value = ReadNumber(dump_.valueText, true);
        dump_.bits = BitCount(c.value.substr(end));
        return;
    }
    case Kind::OtherField:
    case Kind::Legacy:
        return;
    case Kind::Array: {
        const Declaration array = *ReadDeclaration(c.content, true);
        if (array.ticks)
            return; // ticks of 50 µs, which the rawData beside them gives in µs
        start();
        dump_.raw = dump_.inRaw = true;
        dump_.arrayName.assign(array.name);
        dump_.rawCount = array.count;
        ReadRaw(array.rest);
        return;
    }
    case Kind::Scalar: {
        const Declaration variable = *ReadDeclaration(c.content, false);
        const bool address = variable.name == "address", command = variable.name == "command";
        if (!address && !command)
            return; // data restates the Code line; other variables hold no key
        start();
        std::string_view value = variable.rest.substr(0, variable.rest.find(';'));
        const std::optional<std::uint64_t> number = ReadNumber(TrimSpacesAndTabs(value), false);
        (address ? dump_.address : dump_.command) = number;
        return;
    }
    }
}

// The durations of an array, as its lines come: numbers set off by commas
// and blanks, up to its closing brace; a comment ends a line.
void Reader::ReadRaw(std::string_view text)
{
    std::uint64_t number = 0;
    std::size_t digits = 0;
    const auto endNumber = [&] {
        if (digits == 0)
            return;
        if (!dump_.fault && digits > 9)
            dump_.fault = "the raw data holds a duration of more than 9 digits, which no µs time "
                          "of a key needs";
        else if (!dump_.fault && dump_.durations.size() == kMaxDurations)
            dump_.fault = "the raw data holds more than " + std::to_string(kMaxDurations)
                + " durations, which no SIRC key needs";
        else if (!dump_.fault)
            dump_.durations.push_back(double(number));
        number = 0;
        digits = 0;
    };
    dump_.lastNumberOpen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '}') {
            endNumber();
            dump_.inRaw = false;
            dump_.rawClosed = true;
            return;
        }
        if (text.substr(i).starts_with("//"))
            break; // a comment to the line's end
        if (dump_.fault)
            continue; // only its end is looked for
        if (IsDigit(c)) {
            number = std::min<std::uint64_t>(number * 10 + unsigned(c - '0'), 9999999999);
            ++digits;
        } else if (c == ',' || IsSpaceOrTab(c)) {
            endNumber();
        } else {
            dump_.fault = "the raw data holds " + Quoted(conversion::CharacterBytesAt(text, i))
                + ", which is no duration";
        }
    }
    dump_.lastNumberOpen = digits > 0;
    endNumber();
}

void Reader::End(KeySink &sink)
{
    if (!dump_.open)
        return;
    dump_.inRaw = false;
    MakeKey();
    dump_.open = false;
    sink.Key(key_);
}

void Reader::Refuse(std::string reason)
{
    key_.kind = ListedKey::Kind::Refused;
    key_.text = std::move(reason);
    key_.note.clear();
}

void Reader::MakeKey()
{
    key_.name.assign(!dump_.name.empty() || dump_.arrayName == "rawData" ? dump_.name
                                                                         : dump_.arrayName);
    key_.line = dump_.line;
    key_.origin.clear();
    key_.kind = ListedKey::Kind::Refused;
    key_.key = {};
    key_.signal.carrierHz = 0;
    key_.signal.once.clear();
    key_.signal.repeat.clear();
    key_.text.clear();
    key_.note.clear();

    if (dump_.fault)
        return Refuse(*dump_.fault);
    const bool unknown = dump_.protocol && SameIgnoringCase(*dump_.protocol, "UNKNOWN");
    if (dump_.protocol && !unknown && !IsSonyProtocol(*dump_.protocol))
        return Refuse(dump_.protocol->empty() ? "the Protocol line names no protocol"
                                              : NotASonyKey(*dump_.protocol));

    // The Code line's key, or why it gives none. The code of a protocol not
    // known is a hash of the signal, no key.
    std::optional<SircKey> codeKey;
    std::optional<std::string> codeFault;
    if (dump_.code && !unknown) {
        const std::string code = dump_.value ? "Code " + Hex(*dump_.value) : std::string();
        if (!dump_.value) {
            codeFault = dump_.valueText.empty()
                ? std::string("the Code line holds no value")
                : "Code " + Quoted(dump_.valueText) + " is not a hexadecimal number";
        } else if (!dump_.bits) {
            // The counts whose frames hold it.
            std::string counts;
            int holding = 0;
            for (int bits : conversion::sirc::kBitCounts)
                if (*dump_.value >> bits == 0)
                    counts += (holding++ == 0   ? ""
                                   : bits == 20 ? " or "
                                                : ", ")
                        + std::to_string(bits);
            codeFault = holding == 0 ? code + " is wider than a SIRC frame's 20 bits"
                : holding == 1       ? code + " gives no bit count"
                               : code + " gives no bit count, and it may be " + counts + " bits";
        } else if (!conversion::sirc::VariantOf(*dump_.bits)) {
            codeFault = code + " has " + std::to_string(*dump_.bits)
                + " bits, not 12, 15 or 20, the bits of a SIRC frame";
        } else {
            codeKey = conversion::KeyOfMsbFirstValue(*dump_.bits, *dump_.value);
            if (!codeKey)
                codeFault = code + " is wider than its " + std::to_string(*dump_.bits) + " bits";
        }
    }

    if (dump_.raw) {
        ReadRawData(codeKey, codeFault);
    } else if (codeKey) {
        key_.kind = ListedKey::Kind::Numbers;
        key_.key = *codeKey;
    } else if (codeFault) {
        return Refuse(*codeFault);
    } else if (unknown) {
        return Refuse("the protocol is UNKNOWN, and the dump holds no raw data to read");
    } else if (dump_.address || dump_.command) {
        return Refuse("an address and a command give no bit count, and the dump has no Code line "
                      "or raw data to give one");
    } else {
        return Refuse("the dump holds no Code line and no raw data");
    }
    if (key_.kind != ListedKey::Kind::Refused)
        CheckAddressAndCommand();
}

// The raw data decides where it gives a key; where it is cut short and
// gives none, the Code line does.
void Reader::ReadRawData(const std::optional<SircKey> &codeKey,
                         const std::optional<std::string> &codeFault)
{
    std::vector<double> &durations = dump_.durations;
    const bool cut = !dump_.rawClosed || (dump_.rawCount && durations.size() < *dump_.rawCount);
    // The digits of the last duration of a line cut off may be cut too.
    if (!dump_.rawClosed && dump_.lastNumberOpen && !durations.empty())
        durations.pop_back();
    timing::DecodeSirc(durations, {}, decoded_, cut);
    const std::string codeLine = dump_.value && dump_.bits
        ? "the Code line's " + Hex(*dump_.value) + " (" + std::to_string(*dump_.bits) + " bits)"
        : std::string("the Code line");

    if (decoded_.key) {
        // Cut short, the durations up to the end of the last whole frame,
        // which read the same wherever they are decoded again.
        std::size_t end = durations.size();
        if (cut) {
            const timing::SircFrame &last = decoded_.frames.back();
            end = std::min(end, last.start + last.length);
        }
        key_.kind = ListedKey::Kind::Durations;
        key_.signal.once.assign(durations.begin(), durations.begin() + std::ptrdiff_t(end));
        if (codeKey && *codeKey != *decoded_.key)
            key_.note = "the raw data decides over " + codeLine + ", which is "
                + conversion::KeyName(*codeKey);
        else if (codeFault)
            key_.note = "the raw data decides over the Code line: " + *codeFault;
        return;
    }
    if ((cut || durations.empty()) && codeKey) {
        key_.kind = ListedKey::Kind::Numbers;
        key_.key = *codeKey;
        key_.note = (durations.empty()
                         ? std::string("the raw data holds no durations")
                         : "the raw data is cut short and gives no key (" + decoded_.reason + ")")
            + ": read by the Code line";
        return;
    }
    if (codeKey)
        return Refuse(decoded_.reason + "; the raw data decides over " + codeLine);
    Refuse(decoded_.reason);
}

void Reader::CheckAddressAndCommand()
{
    if (!dump_.address && !dump_.command)
        return;
    const SircKey key = key_.kind == ListedKey::Kind::Numbers ? key_.key : *decoded_.key;
    const std::array<AddressAndCommand, 3> ways = WaysToWrite(key);
    for (const AddressAndCommand &way : ways)
        if (dump_.address.value_or(way.address) == way.address
            && dump_.command.value_or(way.command) == way.command)
            return;
    std::string said, expected;
    if (dump_.address) {
        said = "address " + Hex(*dump_.address);
        expected = Hex(ways[0].address);
    }
    if (dump_.command) {
        said += (said.empty() ? "command " : " and command ") + Hex(*dump_.command);
        expected += (expected.empty() ? "" : " and ") + Hex(ways[0].command);
    }
    const std::string note = "its " + said + (dump_.address && dump_.command ? " are" : " is")
        + " not the key's, " + expected;
    key_.note += (key_.note.empty() ? "" : "; ") + note;
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

} // namespace formats::irremote_dump
