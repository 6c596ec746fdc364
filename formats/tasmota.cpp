#include "formats/tasmota.h"

#include "conversion/sirc_value.h"
#include "formats/json_document.h"
#include "formats/one_line_name.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace formats::tasmota {

namespace {

using nlohmann::json;

// No payload nests deeper than a report's two objects; a line nesting
// deeper is not parsed, so that no line can drive the parser's recursion.
constexpr int kMaxDepth = 8;
// Nor is a payload longer than this parsed: a report of a long unknown
// signal's raw data stays well under it, and a line of megabytes is not
// copied into a parse.
constexpr std::size_t kMaxPayload = 16384;

// The member of that name in any case, as Tasmota looks its keys up;
// nullptr for none.
const json *Member(const json &object, std::string_view name)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameIgnoringCase(it.key(), name))
            return &*it;
    return nullptr;
}

// The JSON text as an object; nothing when it is none or nests too deep.
std::optional<json> ParseObject(std::string_view text)
{
    if (text.size() > kMaxPayload || PastDepth(text, kMaxDepth) != std::string_view::npos)
        return std::nullopt;
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

// A field that holds a whole number, as a JSON number or a string.
struct Number
{
    std::optional<std::uint64_t> value;
    std::string shown; // as the payload writes it, for a message
};

Number NumberOf(const json &field)
{
    if (field.is_string()) {
        const std::string &text = field.get_ref<const std::string &>();
        return {PrefixedNumber(text), Quoted(text)};
    }
    const std::string shown = Quoted(field.dump(-1, ' ', false, json::error_handler_t::replace));
    if (field.is_number_unsigned())
        return {field.get<std::uint64_t>(), shown};
    return {std::nullopt, shown};
}

} // namespace

bool IsInfraredPayload(const json &payload)
{
    if (!payload.is_object())
        return false;
    if (const json *received = Member(payload, "IrReceived"); received && received->is_object())
        return true;
    return (Member(payload, "Protocol") || Member(payload, "Vendor")) && Member(payload, "Data");
}

PayloadKey KeyOfTasmotaPayload(const json &payload)
{
    if (!payload.is_object())
        return {{}, "the payload is not a JSON object"};
    if (const json *received = Member(payload, "IrReceived")) {
        if (!received->is_object())
            return {{}, "IrReceived holds no object"};
        if (Member(*received, "IrReceived"))
            return {{}, "IrReceived holds another IrReceived"};
        return KeyOfTasmotaPayload(*received);
    }

    const json *protocol = Member(payload, "Protocol");
    if (!protocol)
        protocol = Member(payload, "Vendor");
    if (!protocol)
        return {{}, "the payload names no Protocol or Vendor"};
    if (!protocol->is_string())
        return {{},
                "the protocol "
                    + Quoted(protocol->dump(-1, ' ', false, json::error_handler_t::replace))
                    + " is not a name"};
    const std::string &name = protocol->get_ref<const std::string &>();
    if (!SameIgnoringCase(name, "SONY") && !SameIgnoringCase(name, "SONY_38K"))
        return {{}, NotASonyKey(name)};

    const json *data = Member(payload, "Data");
    if (!data)
        return {{}, "the payload has no Data"};
    const Number value = NumberOf(*data);
    if (!value.value)
        return {{}, "Data " + value.shown + " is not a whole number"};

    int bits = 0;
    if (const json *count = Member(payload, "Bits")) {
        const Number given = NumberOf(*count);
        if (!given.value || (*given.value != 12 && *given.value != 15 && *given.value != 20))
            return {{}, "Bits " + given.shown + " is not 12, 15 or 20, the bits of a SIRC frame"};
        bits = int(*given.value);
        if (*value.value >> bits != 0)
            return {{},
                    "Data " + PrefixedHex(*value.value) + " is wider than its "
                        + std::to_string(bits) + " bits"};
    } else if (*value.value < 0x1000) {
        return {{},
                "Data " + PrefixedHex(*value.value)
                    + " has no Bits, and below 0x1000 it may be 12 bits or 15"};
    } else {
        bits = *value.value < 0x8000 ? 15 : 20;
        if (*value.value >> 20 != 0)
            return {{},
                    "Data " + PrefixedHex(*value.value) + " is wider than a SIRC frame's 20 bits"};
    }
    return {conversion::KeyOfMsbFirstValue(bits, *value.value), {}};
}

namespace {

// Why an IRsend command with no JSON object after it gives no key: its raw
// form, or its protocol and numbers written without JSON.
std::string OnlyTheJsonForm(std::string_view raw)
{
    return "only IRsend's JSON form is read, not " + Quoted(raw);
}

// The text after the word at the start of text, where it is that word in
// any case and a blank or a '{' follows it; nothing otherwise.
std::optional<std::string_view> AfterWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size() || !SameIgnoringCase(text.substr(0, word.size()), word)
        || (text.size() > word.size() && !IsSpaceOrTab(text[word.size()])
            && text[word.size()] != '{'))
        return std::nullopt;
    return TrimSpacesAndTabs(text.substr(word.size()));
}

} // namespace

PayloadKey KeyOfTasmotaPayload(std::string_view text)
{
    // The console's command, "IRsend {...}" (or a Backlog of it), stands
    // for its payload: a topic of commands runs it as it is.
    std::string_view payload = TrimSpacesTabsAndCr(text);
    if (!payload.starts_with('{')) {
        std::string_view command = payload;
        if (const std::optional<std::string_view> backlogged = AfterWord(command, "Backlog"))
            command = *backlogged;
        if (const std::optional<std::string_view> sent = AfterWord(command, "IRsend")) {
            if (!sent->starts_with('{'))
                return {{}, OnlyTheJsonForm(*sent)};
            payload = *sent;
        }
    }
    const std::optional<json> parsed = ParseObject(payload);
    if (!parsed)
        return {{}, "the payload is not a well-formed JSON object"};
    return KeyOfTasmotaPayload(*parsed);
}

namespace {

// Where a line holds its payload: from its first '{' to its last '}', or
// to its end where no '}' closes it.
std::string_view PayloadOf(std::string_view line)
{
    const std::size_t open = line.find('{'), close = line.rfind('}');
    if (open == std::string_view::npos)
        return {};
    if (close == std::string_view::npos || close < open)
        return line.substr(open);
    return line.substr(open, close - open + 1);
}

bool IsTableRow(std::string_view trimmed)
{
    return trimmed.starts_with('|');
}

// The characters that mark a cell's text as bold, italic or code.
constexpr std::string_view kMarks = "*_`";

// The first cell of a markdown row, trimmed, "\|" read as a '|' in it and
// the marks around it ("**Power**", "`Power`") left out, as the table shows
// it. A backslash before its first character keeps that character as it
// is (the writer's "\*1*").
std::string FirstCell(std::string_view row)
{
    std::size_t i = 1;
    while (i < row.size() && IsSpaceOrTab(row[i]))
        ++i;
    bool escaped = false;
    if (i + 1 < row.size() && row[i] == '\\'
        && (row[i + 1] == '\\' || kMarks.find(row[i + 1]) != std::string_view::npos)) {
        escaped = true;
        ++i;
    }
    std::string cell;
    for (; i < row.size() && row[i] != '|'; ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|')
            ++i;
        cell += row[i];
    }
    std::string_view text = TrimSpacesAndTabs(cell);
    if (escaped)
        return std::string(text);
    if (text.find('{') != std::string_view::npos)
        return {}; // the payload itself, in a table of payloads alone
    for (std::string_view mark : {"**", "__", "*", "_", "`"}) {
        if (text.size() > 2 * mark.size() && text.starts_with(mark) && text.ends_with(mark)) {
            text = TrimSpacesAndTabs(text.substr(mark.size(), text.size() - 2 * mark.size()));
            break;
        }
    }
    return std::string(text);
}

// The words that say a line means to hold a key, whatever its JSON.
bool NamesAKey(std::string_view line)
{
    return ContainsIgnoringCase(line, "IRsend") || ContainsIgnoringCase(line, "IrReceived");
}

// Whether the words before a command make it one: nothing, the console's
// "CMD:", or a Backlog or a rule's DO that runs it.
bool StartsACommand(std::string_view before)
{
    before = TrimSpacesAndTabs(before);
    if (before.empty() || before.ends_with("CMD:"))
        return true;
    for (std::string_view word : {"Backlog", "DO"}) {
        if (before.size() >= word.size()
            && SameIgnoringCase(before.substr(before.size() - word.size()), word)
            && (before.size() == word.size()
                || IsSpaceOrTab(before[before.size() - word.size() - 1])))
            return true;
    }
    return false;
}

// An IRsend command with something other than a JSON object: its raw
// form, or its protocol and numbers written without JSON. Text that speaks
// of IRsend elsewhere than where a command stands is no command.
std::optional<std::string_view> OtherCommand(std::string_view command)
{
    for (std::size_t i = 0; i + 6 <= command.size(); ++i) {
        if (!SameIgnoringCase(command.substr(i, 6), "IRsend")
            || !StartsACommand(command.substr(0, i)))
            continue;
        const std::string_view rest = TrimSpacesAndTabs(command.substr(i + 6));
        if (!rest.empty() && rest.front() != '{')
            return rest;
    }
    return std::nullopt;
}

// The commands of a line: the whole line, or each of those a Backlog or a
// rule runs, set off by ';' outside braces and strings.
void CommandsOf(std::string_view line, std::vector<std::string_view> &commands)
{
    commands.clear();
    int depth = 0;
    bool inString = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"' && depth > 0) {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            depth = std::max(depth - 1, 0);
        } else if (c == ';' && depth == 0) {
            commands.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    commands.push_back(line.substr(start));
}

// A line of Tasmota's console log: its time stamp, then a tag of three
// capitals, "00:00:03.512 MQT: Connected".
bool IsConsoleLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size()
           && ((line[i] >= '0' && line[i] <= '9') || line[i] == ':' || line[i] == '.'))
        ++i;
    if (i < 8 || line[2] != ':' || line[5] != ':' || i + 5 > line.size() || line[i] != ' ')
        return false;
    for (std::size_t letter = i + 1; letter < i + 4; ++letter)
        if (line[letter] < 'A' || line[letter] > 'Z')
            return false;
    return line[i + 4] == ':';
}

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    int bid = 0;
    for (std::string_view line : firstLines) {
        // A console log starts up at length before its first key: its
        // lines make it Tasmota's where no format bids more.
        if (IsConsoleLine(line))
            bid = std::max(bid, 50);
        const std::string_view payload = PayloadOf(line);
        if (payload.empty())
            continue;
        if ((ContainsIgnoringCase(line.substr(0, line.find('{')), "IRsend")
             && ContainsIgnoringCase(payload, "Data"))
            || ContainsIgnoringCase(payload, "\"IrReceived\""))
            return 95;
        if (IsTableRow(TrimSpacesAndTabs(line)) && ContainsIgnoringCase(payload, "SONY")
            && ContainsIgnoringCase(payload, "Data"))
            bid = std::max(bid, 80);
    }
    return bid;
}

bool Reader::PassesOver(std::string_view line, std::size_t number) const
{
    // Log text is passed over whatever its bytes; a line that may hold a
    // payload is not.
    const std::string_view trimmed = TrimSpacesTabsAndCr(WithoutByteOrderMark(line, number));
    return trimmed.starts_with('#') || line.find('{') == std::string_view::npos;
}

void Reader::Line(std::string_view line, std::size_t number, KeySink &sink)
{
    std::string withoutCr; // not kept: a line of any length leaves nothing behind
    line = WithoutCr(WithoutByteOrderMark(line, number), withoutCr);
    const std::string_view trimmed = TrimSpacesAndTabs(line);
    if (trimmed.starts_with('#')) {
        pendingName_.assign(TrimSpacesAndTabs(trimmed.substr(1)));
        return;
    }
    std::string name;
    name.swap(pendingName_); // a comment names only the line right after it

    key_.line = number;
    key_.origin.clear();
    if (IsTableRow(trimmed))
        name.assign(FirstCell(trimmed));
    key_.name = std::move(name);

    const bool tableRow = IsTableRow(trimmed);
    CommandsOf(trimmed, commands_);
    for (std::string_view command : commands_)
        Command(command, tableRow, sink);
}

void Reader::Command(std::string_view command, bool tableRow, KeySink &sink)
{
    key_.key = {};
    key_.text.clear();
    key_.kind = ListedKey::Kind::Refused;
    const std::string_view payload = PayloadOf(command);
    if (payload.empty()) {
        if (const std::optional<std::string_view> raw = OtherCommand(command)) {
            key_.text = OnlyTheJsonForm(*raw);
            sink.Key(key_);
        }
        return; // log text
    }
    if (payload.size() > kMaxPayload) {
        if (NamesAKey(command)) {
            key_.text = "the payload is longer than " + std::to_string(kMaxPayload)
                + " characters, which no infrared key needs";
            sink.Key(key_);
        }
        return;
    }
    const std::optional<json> parsed = ParseObject(payload);
    if (!parsed) {
        if (NamesAKey(command) || (tableRow && ContainsIgnoringCase(payload, "Protocol"))) {
            key_.text = "the payload is not a well-formed JSON object";
            sink.Key(key_);
        }
        return;
    }
    if (!NamesAKey(command) && !IsInfraredPayload(*parsed))
        return; // another of Tasmota's reports, {"POWER":"ON"}
    if (const json *answer = Member(*parsed, "IRSend"); answer && answer->is_string())
        return; // Tasmota's answer to a command, {"IRSend":"Done"}
    PayloadKey read = KeyOfTasmotaPayload(*parsed);
    if (read.key) {
        key_.kind = ListedKey::Kind::Numbers;
        key_.key = *read.key;
    } else {
        key_.text = std::move(read.refused);
    }
    sink.Key(key_);
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

void WriteRow(const NamedKey &key, WriteResult &out)
{
    const std::optional<std::string> written = WrittenName(
        key, OneLineName,
        "a name in a markdown table's cell is one line with no control characters and no blanks "
        "at its ends",
        out.changes);
    if (!written)
        return;
    const std::string &name = *written;
    out.text += "| ";
    // A name the reader would take marks off, or a backslash from, keeps
    // its first character by a backslash.
    if (!name.empty() && (name.front() == '\\' || kMarks.find(name.front()) != std::string::npos))
        out.text += '\\';
    for (char c : name) {
        if (c == '|')
            out.text += '\\';
        out.text += c;
    }
    out.text += " | IRsend {\"Protocol\":\"SONY\",\"Bits\":" + std::to_string(key.key.bits)
        + ",\"Data\":\"" + PrefixedHex(conversion::MsbFirstValue(key.key)) + "\",\"Repeat\":0} |\n";
}

WriteResult Write(std::span<const NamedKey> keys)
{
    WriteResult result;
    result.text = kHeader;
    for (const NamedKey &key : keys)
        WriteRow(key, result);
    return result;
}

} // namespace formats::tasmota
