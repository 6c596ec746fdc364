#include "formats/esphome.h"

#include "conversion/sirc_frame.h"
#include "conversion/sirc_value.h"
#include "formats/name_set.h"
#include "formats/one_line_name.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"
#include "timing/sirc_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace formats::esphome {

namespace {

// Names are followed no deeper than this many nested keys: ESPHome's
// configurations nest a few levels, and a file of ever deeper lines holds
// no more than this.
constexpr std::size_t kMostNames = 64;
// Nor is a field longer than this kept (a raw code aside, whose durations
// are counted instead): a Pronto text of a key is some 500 characters.
constexpr std::size_t kMostText = 16384;
// Nor are more substitutions kept than a configuration defines, nor any
// longer than a name.
constexpr std::size_t kMostSubstitutions = 256;
constexpr std::size_t kMostSubstituted = 1024;

// The line without a comment: from a '#' at its start or after a blank,
// outside quotes, to its end.
std::string_view WithoutComment(std::string_view line)
{
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == '\\' && quote == '"')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#' && (i == 0 || IsSpaceOrTab(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// A scalar as YAML writes it: in double quotes with backslash escapes, in
// single quotes with '' for a quote, or plain.
std::string Unquoted(std::string_view value)
{
    value = TrimSpacesAndTabs(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string text;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            if (value[i] == '\\' && i + 2 < value.size()) {
                ++i;
                text += value[i] == 't' ? '\t' : value[i];
            } else {
                text += value[i];
            }
        }
        return text;
    }
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        std::string text;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            text += value[i];
            if (value[i] == '\'' && value[i + 1] == '\'')
                ++i;
        }
        return text;
    }
    return std::string(value);
}

// A key and its value: "data: 0xA90" gives "data" and "0xA90"; a line
// that is no key gives nothing.
struct KeyValue
{
    std::string_view key, value;
};

std::optional<KeyValue> KeyValueOf(std::string_view content)
{
    std::size_t colon = 0;
    for (;; ++colon) {
        colon = content.find(':', colon);
        if (colon == std::string_view::npos)
            return std::nullopt;
        if (colon + 1 == content.size() || IsSpaceOrTab(content[colon + 1]))
            break;
    }
    const std::string_view key = TrimSpacesAndTabs(content.substr(0, colon));
    if (key.empty() || key.front() == '"' || key.front() == '\'' || key.front() == '{'
        || key.front() == '[')
        return std::nullopt;
    return KeyValue {key, TrimSpacesAndTabs(content.substr(colon + 1))};
}

// Which of a switch's two actions a key holds: "on", "off", or none.
std::string_view SwitchAction(std::string_view key)
{
    if (key == "turn_on_action" || key == "on_turn_on")
        return "on";
    if (key == "turn_off_action" || key == "on_turn_off")
        return "off";
    return {};
}

// The block an action or matcher key opens: a remote transmitter's
// transmit_ action (another component's action, logger.log, is none).
Reader::Block::Kind KindOfKey(std::string_view key, std::string &action)
{
    const std::size_t dot = key.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? key : key.substr(dot + 1);
    action.assign(last);
    if (last.starts_with("transmit_")) {
        if (last == "transmit_sony")
            return Reader::Block::Kind::Sony;
        if (last == "transmit_raw")
            return Reader::Block::Kind::Raw;
        if (last == "transmit_pronto")
            return Reader::Block::Kind::Pronto;
        return Reader::Block::Kind::Other;
    }
    return key == "sony" ? Reader::Block::Kind::Sony : Reader::Block::Kind::None;
}

// The numbers of a piece of a raw code, "[+2400, -600," or "- -600",
// added to the block; the end of a [...] list closes it.
void AddCode(std::string_view text, Reader::Block &block)
{
    std::size_t i = 0;
    while (i < text.size() && block.fault.empty()) {
        const char c = text[i];
        if (c == ']') {
            block.codeFlow = false;
            block.inCode = false;
            if (!TrimSpacesAndTabs(text.substr(i + 1)).empty())
                block.fault = "text follows the code's closing ']'";
            return;
        }
        if (c == '[' || c == ',' || IsSpaceOrTab(c)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ',' && text[end] != ']'
               && !IsSpaceOrTab(text[end]))
            ++end;
        std::string_view word = text.substr(i, end - i);
        i = end;
        const bool off = word.front() == '-';
        if (word.front() == '-' || word.front() == '+')
            word.remove_prefix(1);
        const std::optional<std::uint32_t> us = WholeNumber(word);
        if (!us || *us == 0) {
            block.fault = "the code's " + Quoted(text.substr(start, end - start))
                + " is not a duration in \u00B5s";
            return;
        }
        const double signedUs = off ? -double(*us) : double(*us);
        if (block.durations.empty() && off)
            continue; // an off before the first on sends nothing
        if (!block.durations.empty() && (block.last < 0) == off) {
            block.durations.back() += *us; // two of one sign are one
        } else {
            if (block.durations.size() == kMaxDurations) {
                block.fault = "the code holds more than " + std::to_string(kMaxDurations)
                    + " durations, which no SIRC key needs";
                return;
            }
            block.durations.push_back(*us);
        }
        block.last = signedUs;
    }
}

// A carrier as ESPHome writes it: "40kHz", "38000Hz", "38.5 kHz", or Hz.
std::optional<double> CarrierOf(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
        ++end;
    if (end == 0 || end > 12)
        return std::nullopt;
    double value = 0;
    try {
        value = std::stod(std::string(text.substr(0, end)));
    } catch (...) {
        return std::nullopt;
    }
    const std::string_view unit = TrimSpacesAndTabs(text.substr(end));
    if (SameIgnoringCase(unit, "kHz"))
        value *= 1000;
    else if (!unit.empty() && !SameIgnoringCase(unit, "Hz"))
        return std::nullopt;
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// One field of a block, as a line or a {...} gives it.
void Field(std::string_view key, std::string_view value, Reader::Block &block)
{
    if (!block.fault.empty())
        return;
    using Kind = Reader::Block::Kind;
    if (value.size() > kMostText && key != "code") {
        block.fault = std::string(key) + " is longer than " + std::to_string(kMostText)
            + " characters, which no key needs";
        return;
    }
    if (key == "data" && block.kind != Kind::Raw) {
        block.hasData = true;
        block.data = Unquoted(value);
    } else if (key == "nbits" && block.kind == Kind::Sony) {
        block.hasNbits = true;
        block.nbits = Unquoted(value).substr(0, 64);
    } else if (key == "carrier_frequency" && block.kind == Kind::Raw) {
        block.carrier = Unquoted(value).substr(0, 64);
    } else if (key == "code" && block.kind == Kind::Raw) {
        block.hasCode = true;
        block.inCode = true;
        block.durations.clear();
        if (value.starts_with('[')) {
            block.codeFlow = true;
            AddCode(value, block);
        } else if (!value.empty()) {
            block.fault = "the code " + Quoted(value) + " is not a list of durations";
        }
    }
}

// The fields of a block written on its key's line, {data: 0xA90, nbits: 12}.
void FlowFields(std::string_view value, Reader::Block &block)
{
    if (value.size() < 2 || value.front() != '{' || value.back() != '}') {
        block.fault = "its value " + Quoted(value) + " is not a block of fields";
        return;
    }
    value = value.substr(1, value.size() - 2);
    while (!value.empty()) {
        // A comma inside [...] is part of a code.
        std::size_t comma = 0;
        int depth = 0;
        for (; comma < value.size(); ++comma) {
            if (value[comma] == '[')
                ++depth;
            else if (value[comma] == ']')
                --depth;
            else if (value[comma] == ',' && depth <= 0)
                break;
        }
        const std::string_view field = TrimSpacesAndTabs(value.substr(0, comma));
        value = comma < value.size() ? value.substr(comma + 1) : std::string_view();
        if (field.empty())
            continue;
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos) {
            block.fault = "field " + Quoted(field) + " has no value";
            return;
        }
        Field(TrimSpacesAndTabs(field.substr(0, colon)), TrimSpacesAndTabs(field.substr(colon + 1)),
              block);
    }
    if (block.codeFlow && block.fault.empty())
        block.fault = "the code's list is not closed";
}

// The receiver's log line's key, "Received Sony: data=0x00000A90,
// nbits=12"; nothing for a line that holds none.
std::optional<std::string_view> LoggedSony(std::string_view line)
{
    constexpr std::string_view kReceived = "Received Sony:";
    const std::size_t at = line.find(kReceived);
    if (at == std::string_view::npos)
        return std::nullopt;
    return TrimSpacesAndTabs(line.substr(at + kReceived.size()));
}

// A line of ESPHome's log: "[19:21:02][I][remote.sony:049]: ..." (the time
// stamp is left out by a serial log), or the esphome tool's own "INFO ...".
bool IsLogLine(std::string_view line)
{
    if (line.starts_with("INFO ESPHome ") || line.starts_with("INFO Starting log output"))
        return true;
    if (line.size() > 10 && line[0] == '[' && line[3] == ':' && line[9] == ']')
        line.remove_prefix(10);
    return line.size() > 4 && line[0] == '[' && line[2] == ']' && line[3] == '['
        && std::string_view("EWIDVC").find(line[1]) != std::string_view::npos;
}

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    int bid = 0;
    for (std::string_view line : firstLines) {
        // A log may run long before its first key.
        if (IsLogLine(line))
            bid = 50;
        const std::string_view content = WithoutComment(line);
        for (std::string_view word : {"transmit_sony:", "transmit_raw:", "transmit_pronto:",
                                      "remote_transmitter:", "remote_receiver"})
            if (content.find(word) != std::string_view::npos)
                return 95;
        if (content.starts_with("esphome:") || line.find("Received Sony: data=") != line.npos)
            return 95;
    }
    return bid;
}

bool Reader::PassesOver(std::string_view line, std::size_t number) const
{
    return TrimSpacesTabsAndCr(WithoutComment(WithoutByteOrderMark(line, number))).empty();
}

void Reader::Unreadable(std::string_view line, std::size_t number, std::string reason,
                        KeySink &sink)
{
    // A line of an open block spoils its key; any other is refused at its
    // own line.
    const std::size_t column = line.find_first_not_of(' ');
    if (block_.kind != Block::Kind::None && column != std::string_view::npos
        && column > block_.keyColumn) {
        if (block_.fault.empty())
            block_.fault = "line " + std::to_string(number) + " of it: " + reason;
        return;
    }
    Close(sink);
    FormatReader::Unreadable(line, number, std::move(reason), sink);
}

std::string Reader::CurrentName() const
{
    auto named = std::find_if(names_.rbegin(), names_.rend(),
                              [](const Named &item) { return !item.name.empty(); });
    if (named == names_.rend())
        named = std::find_if(names_.rbegin(), names_.rend(),
                             [](const Named &item) { return !item.id.empty(); });
    if (named == names_.rend())
        return {};
    std::string name = named->name.empty() ? named->id : named->name;
    // The action of the item's switch, from its own keys or deeper ones.
    for (auto it = names_.rbegin(); it != named + 1; ++it) {
        if (!it->action.empty()) {
            name += ' ';
            name += it->action;
            break;
        }
    }
    return name;
}

void Reader::Line(std::string_view line, std::size_t number, KeySink &sink)
{
    std::string withoutCr; // not kept: a line of any length leaves nothing behind
    line = WithoutCr(WithoutByteOrderMark(line, number), withoutCr);

    if (const std::optional<std::string_view> logged = LoggedSony(line)) {
        Close(sink);
        key_ = {};
        key_.line = number;
        block_.kind = Block::Kind::Sony;
        block_.line = number;
        block_.action = "Received Sony";
        constexpr std::string_view kData = "data=", kBits = ", nbits=";
        const std::size_t bits = logged->find(kBits);
        if (!logged->starts_with(kData) || bits == std::string_view::npos) {
            block_.fault = "the log line " + Quoted(*logged) + " is not data=…, nbits=…";
        } else {
            block_.hasData = block_.hasNbits = true;
            block_.data = logged->substr(kData.size(), bits - kData.size());
            // The digits only: a log in colour ends its line with an escape.
            const std::string_view count = logged->substr(bits + kBits.size());
            block_.nbits = count.substr(0,
                                        std::min(count.find_first_not_of("0123456789"),
                                                 std::min<std::size_t>(count.size(), 64)));
        }
        Close(sink);
        return;
    }

    const std::string_view content = WithoutComment(line);
    const std::size_t first = content.find_first_not_of(' ');
    if (first == std::string_view::npos || TrimSpacesAndTabs(content).empty())
        return;
    if (content[first] == '\t' && !block_.codeFlow) {
        // YAML indents by spaces only, and ESPHome refuses a tab: where
        // the line stands cannot be told, so a key it holds or belongs to
        // is refused.
        const std::string tab = " indented by a tab, which YAML does not allow";
        if (block_.kind != Block::Kind::None) {
            if (block_.fault.empty())
                block_.fault = "line " + std::to_string(number) + " is" + tab;
            return;
        }
        std::string action;
        std::string_view rest = TrimSpacesAndTabs(content);
        while (rest.starts_with('-'))
            rest = TrimSpacesAndTabs(rest.substr(1));
        const std::optional<KeyValue> keyValue = KeyValueOf(rest);
        if (keyValue && KindOfKey(keyValue->key, action) != Block::Kind::None) {
            key_ = {};
            key_.line = number;
            key_.kind = ListedKey::Kind::Refused;
            key_.name = CurrentName();
            key_.text = Quoted(action) + " is" + tab;
            sink.Key(key_);
        }
        return;
    }

    // The list dashes before the line's key: "- - key" starts two items.
    std::size_t column = first;
    std::string_view rest = content.substr(first);
    while (rest == "-" || rest.starts_with("- ") || rest.starts_with("-\t")) {
        rest.remove_prefix(1);
        const std::size_t blanks = rest.find_first_not_of(" \t");
        column += 1 + (blanks == std::string_view::npos ? rest.size() : blanks);
        rest = blanks == std::string_view::npos ? std::string_view() : rest.substr(blanks);
    }
    rest = TrimSpacesAndTabs(rest);

    if (block_.kind != Block::Kind::None) {
        if (block_.codeFlow && block_.fault.empty()) {
            // A [...] code goes on over lines until its ']', wherever they
            // stand.
            AddCode(rest, block_);
            return;
        }
        if (first <= block_.keyColumn) {
            Close(sink);
        } else {
            if (block_.inCode && first > block_.codeColumn && column > first) {
                AddCode(rest, block_); // "- 2400" under code:
                return;
            }
            block_.inCode = false;
            if (const std::optional<KeyValue> field = KeyValueOf(rest)) {
                if (block_.fieldColumn == 0)
                    block_.fieldColumn = column;
                if (column == block_.fieldColumn && first == column) {
                    if (field->key == "code")
                        block_.codeColumn = column;
                    Field(field->key, field->value, block_);
                }
            }
            return;
        }
    }

    // Names that stand no longer: those of deeper keys, and where an item
    // starts, those of the item before it at its own column.
    while (!names_.empty()
           && (names_.back().column > first || (column > first && names_.back().column >= column)))
        names_.pop_back();

    const std::optional<KeyValue> keyValue = KeyValueOf(rest);
    if (!keyValue)
        return;
    if (first == 0) {
        inSubstitutions_ = keyValue->key == "substitutions";
    } else if (inSubstitutions_) {
        // A longer value (a lambda) is no code and no name; left as
        // it stands, a key using it is refused.
        if (substitutions_.size() < kMostSubstitutions
            && keyValue->key.size() + keyValue->value.size() <= kMostSubstituted)
            substitutions_.emplace_back(keyValue->key, Unquoted(keyValue->value));
        return;
    }
    const std::string_view switchAction = SwitchAction(keyValue->key);
    // An item's id names it where it has no name; so does the name of a
    // Home Assistant action its api: offers (service:, action: since
    // ESPHome 2024.8).
    const bool naming = keyValue->key == "name" || keyValue->key == "id"
        || keyValue->key == "service" || keyValue->key == "action";
    if (naming || !switchAction.empty()) {
        if (names_.empty() || names_.back().column != column) {
            if (names_.size() == kMostNames)
                return;
            names_.push_back({column, {}, {}, {}});
        }
        if (!naming) {
            names_.back().action = switchAction;
            return;
        }
        (keyValue->key == "name" ? names_.back().name : names_.back().id)
            = OneLineName(Substituted(Unquoted(keyValue->value.substr(0, kMostText))));
        return;
    }
    // Any other key of the item ends the action its keys sat under.
    if (!names_.empty() && names_.back().column == column)
        names_.back().action = {};
    std::string action;
    const Block::Kind kind = KindOfKey(keyValue->key, action);
    if (kind == Block::Kind::None) {
        // Actions written in flow style, on_press: [{...transmit_sony: ...}],
        // are not followed into: said, rather than lost.
        const std::string_view value = keyValue->value;
        if ((value.starts_with('[') || value.starts_with('{'))
            && (value.find(".transmit_") != std::string_view::npos
                || value.find("sony:") != std::string_view::npos)) {
            key_ = {};
            key_.line = number;
            key_.name = CurrentName();
            key_.kind = ListedKey::Kind::Refused;
            key_.text = Quoted(keyValue->key)
                + " holds its actions on its own line, [{\u2026}], which is not read: give each "
                  "action a line of its own";
            sink.Key(key_);
        }
        return;
    }
    block_ = {};
    block_.kind = kind;
    block_.keyColumn = column;
    block_.line = number;
    block_.action = std::move(action);
    block_.name = CurrentName();
    if (!keyValue->value.empty()) {
        FlowFields(keyValue->value, block_);
        Close(sink);
    }
}

std::string Reader::Substituted(std::string_view text) const
{
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        // ${name} or $name, name of letters, digits and '_'.
        if (text[i] == '$' && i + 1 < text.size()) {
            const bool braced = text[i + 1] == '{';
            const std::size_t start = i + 1 + braced;
            std::size_t end = start;
            while (end < text.size()
                   && ((text[end] >= 'a' && text[end] <= 'z')
                       || (text[end] >= 'A' && text[end] <= 'Z')
                       || (text[end] >= '0' && text[end] <= '9') || text[end] == '_'))
                ++end;
            const bool closed = !braced || (end < text.size() && text[end] == '}');
            const std::string_view name = text.substr(start, end - start);
            const auto found = std::find_if(
                substitutions_.begin(), substitutions_.end(),
                [name](const auto &substitution) { return substitution.first == name; });
            if (!name.empty() && closed && found != substitutions_.end()) {
                result += found->second;
                i = end + braced;
                continue;
            }
        }
        result += text[i++];
    }
    return result.substr(0, kMostText);
}

void Reader::Close(KeySink &sink)
{
    if (block_.kind == Block::Kind::None)
        return;
    Block block = std::move(block_);
    block_ = {};
    block.data = Substituted(block.data);
    block.nbits = Substituted(block.nbits);
    block.carrier = Substituted(block.carrier);
    key_ = {};
    key_.line = block.line;
    key_.name = std::move(block.name);
    key_.kind = ListedKey::Kind::Refused;
    const std::string what = Quoted(block.action);

    if (block.kind == Block::Kind::Other) {
        key_.text = what + " sends no Sony SIRC key";
    } else if (!block.fault.empty()) {
        key_.text = what + ": " + block.fault;
    } else if (block.codeFlow) {
        key_.text = what + ": the code's list is not closed";
    } else if (block.kind == Block::Kind::Raw) {
        const std::optional<double> hz
            = block.carrier.empty() ? std::optional<double>(0) : CarrierOf(block.carrier);
        if (!block.hasCode || block.durations.empty()) {
            key_.text = what + " has no code";
        } else if (!hz) {
            key_.text
                = what + ": carrier_frequency " + Quoted(block.carrier) + " is not a frequency";
        } else {
            key_.kind = ListedKey::Kind::Durations;
            key_.signal.carrierHz = *hz;
            key_.signal.once = std::move(block.durations);
        }
    } else if (!block.hasData) {
        key_.text = what + " has no data";
    } else if (block.kind == Block::Kind::Pronto) {
        key_.kind = ListedKey::Kind::Pronto;
        key_.text = std::move(block.data);
    } else {
        const std::optional<std::uint64_t> value = PrefixedNumber(block.data);
        const std::optional<std::uint64_t> bits
            = block.hasNbits ? PrefixedNumber(block.nbits) : std::optional<std::uint64_t>(12);
        if (!value) {
            key_.text = what + ": data " + Quoted(block.data) + " is not a number";
        } else if (!bits || *bits > unsigned(conversion::sirc::kMaxBits)
                   || !conversion::sirc::VariantOf(int(*bits))) {
            key_.text = what + ": nbits " + Quoted(block.nbits) + " is not 12, 15 or 20"
                + (bits == 0u ? " (a dump of nbits=0 is an RF remote's)" : "");
        } else if (*value >> *bits != 0) {
            key_.text = what + ": data " + PrefixedHex(*value) + " is wider than its "
                + std::to_string(*bits) + " bits"
                + (block.hasNbits ? "" : ", which nbits is when absent");
        } else {
            key_.kind = ListedKey::Kind::Numbers;
            key_.key = *conversion::KeyOfMsbFirstValue(int(*bits), *value);
        }
    }
    sink.Key(key_);
}

void Reader::Finish(KeySink &sink)
{
    Close(sink);
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

namespace {

class Writer final : public KeyWriter
{
public:
    void Key(const NamedKey &key, WriteResult &out) override
    {
        Start(out);
        if (!FitsItsFrame(key.key)) {
            out.changes.push_back(LeftOut(key));
            return;
        }
        std::string name = OneLineName(key.name);
        std::string why;
        if (name != key.name)
            why = "an ESPHome name is one line with no control characters and no blanks at its "
                  "ends";
        // A name given twice is numbered: "Power 2". Every number below
        // the one a name's last copy took is taken, and stays so.
        if (!name.empty()) {
            const auto [first, isNew] = taken_.Add(name);
            if (!isNew) {
                std::string numbered;
                int next = taken_.Number(first, 2);
                for (;; ++next) {
                    numbered = name + " " + std::to_string(next);
                    if (!taken_.Contains(numbered))
                        break;
                }
                taken_.SetNumber(first, next);
                name = std::move(numbered);
                (void)taken_.Add(name);
                why += why.empty() ? "" : ", and ";
                why += "each of a device's buttons has a name of its own";
            }
        }
        if (!why.empty())
            out.changes.push_back(NameWritten(key.name, name, why));
        std::string &text = out.text;
        text += "  - platform: template\n    name: \"";
        for (char c : name) {
            if (c == '"' || c == '\\')
                text += '\\';
            text += c;
        }
        text += "\"\n    on_press:\n      - remote_transmitter.transmit_sony:\n          data: ";
        text += PrefixedHex(conversion::MsbFirstValue(key.key));
        text += "\n          nbits: ";
        text += std::to_string(key.key.bits);
        // ESPHome sends the frame once, ending on its last bit's off time,
        // unless told to repeat it; Sony's devices want three frames, each
        // starting a period after the last: the wait is the rest of the
        // encoder's last off time.
        const timing::SircFrameTimes frame = timing::EncodeSircUs(key.key);
        const double waitUs = frame.times[frame.size - 1]
            - timing::sirc::kBitOffUnits * timing::sirc::kNominalUnitUs;
        text += "\n          repeat:\n            times: ";
        text += std::to_string(kSentFrames);
        text += "\n            wait_time: ";
        AppendDecimal(std::uint64_t(std::lround(waitUs)), text);
        text += "us\n";
    }
    void Finish(WriteResult &out, const Drain &) override { Start(out); }

private:
    void Start(WriteResult &out)
    {
        if (!started_)
            out.text += kHeader;
        started_ = true;
    }

    bool started_ = false;
    // Each name written, and the number its next copy tries first. ESPHome
    // tells a device's buttons apart by their names, letters of either case
    // alike (its entity ids are made of them in lower case).
    NameSet taken_ {NameCase::AsciiFolded};
};

} // namespace

std::unique_ptr<KeyWriter> MakeWriter()
{
    return std::make_unique<Writer>();
}

WriteResult Write(std::span<const NamedKey> keys)
{
    Writer writer;
    return WriteAll(writer, keys);
}

} // namespace formats::esphome
