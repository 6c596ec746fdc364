#include "formats/sendir.h"

#include "conversion/utf8.h"

#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include "timing/messages.h"
#include "timing/sirc_encoder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace formats::sendir {

namespace {

// The ranges the iTach takes.
constexpr unsigned kMinHz = 15000;
constexpr unsigned kMaxHz = 500000;
constexpr unsigned kMaxRepeat = 50;
constexpr std::size_t kLetters = 15; // A to O
// No count a unit takes is near this; a longer number is refused before it
// can overflow.
constexpr std::uint64_t kMaxCount = 999999999;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSendirWord(std::string_view word)
{
    return SameIgnoringCase(word, "sendir");
}

// The comma-separated fields of a command, one at a time.
class Fields
{
public:
    explicit Fields(std::string_view text)
        : rest_(text)
    { }
    // The next field, trimmed; nullopt when there is none.
    std::optional<std::string_view> Next()
    {
        if (done_)
            return std::nullopt;
        const std::size_t comma = rest_.find(',');
        const std::string_view field = TrimSpacesAndTabs(rest_.substr(0, comma));
        if (comma == std::string_view::npos)
            done_ = true;
        else
            rest_.remove_prefix(comma + 1);
        return field;
    }
    // What is left after the fields taken, the counts.
    [[nodiscard]] std::string_view Rest() const { return done_ ? std::string_view() : rest_; }
    [[nodiscard]] bool Done() const { return done_; }

private:
    std::string_view rest_;
    bool done_ = false;
};

// The key's name and its command: the name before a tab, if any.
struct NamedCommand
{
    std::string_view name;
    std::string_view command;
};

NamedCommand SplitName(std::string_view line)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return {{}, TrimSpacesAndTabs(line)};
    return {TrimSpacesAndTabs(line.substr(0, tab)), TrimSpacesAndTabs(line.substr(tab + 1))};
}

// 2 for a command that starts "sendir,", 1 for the short form, 0 otherwise.
int Shape(std::string_view command)
{
    Fields fields(command);
    const std::optional<std::string_view> first = fields.Next();
    if (first && IsSendirWord(*first))
        return fields.Done() ? 0 : 2;
    const std::optional<std::uint32_t> hz = first ? WholeNumber(*first) : std::nullopt;
    if (!hz || *hz < kMinHz || *hz > kMaxHz)
        return 0;
    for (int field = 0; field < 2; ++field) {
        const std::optional<std::string_view> next = fields.Next();
        if (!next || !WholeNumber(*next))
            return 0;
    }
    return fields.Done() ? 0 : 1;
}

// What a command holds besides its counts.
struct Command
{
    unsigned hz = 0;
    unsigned offset = 0;
};

// The counts after the offset, with the pairs that letters name expanded;
// why they cannot be read, or nothing when they were.
std::optional<std::string> ReadCounts(std::string_view text, std::vector<unsigned> &counts,
                                      std::vector<std::pair<unsigned, unsigned>> &pairs)
{
    counts.clear();
    pairs.clear();
    // Where the reading stands: at the start, after a comma or a letter,
    // inside a number, or past a number's end, where only a comma or a
    // letter may follow.
    enum class After { Start, Comma, Number, Spaced, Letter };
    After after = After::Start;
    std::uint64_t number = 0;
    std::size_t numberStart = 0, numberEnd = 0;

    const auto tooMany = [] {
        return "the command holds more than " + std::to_string(kMaxCounts)
            + " counts, which no SIRC key needs";
    };
    const auto endNumber = [&](std::size_t end) -> std::optional<std::string> {
        numberEnd = end;
        if (number > kMaxCount)
            return "count " + Quoted(text.substr(numberStart, end - numberStart)) + " is too large";
        if (counts.size() == kMaxCounts)
            return tooMany();
        counts.push_back(unsigned(number));
        if (counts.size() % 2 == 0 && pairs.size() < kLetters) {
            const std::pair pair {counts[counts.size() - 2], counts.back()};
            if (std::ranges::find(pairs, pair) == pairs.end())
                pairs.push_back(pair);
        }
        return std::nullopt;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (after == After::Spaced)
                return "a comma is missing after count "
                    + Quoted(text.substr(numberStart, numberEnd - numberStart));
            if (after != After::Number) {
                number = 0;
                numberStart = i;
            }
            number = std::min(number * 10 + unsigned(c - '0'), kMaxCount + 1);
            after = After::Number;
            continue;
        }
        if (after == After::Number) { // a number ends at anything but a digit
            if (auto fault = endNumber(i))
                return fault;
            after = After::Spaced;
        }
        if (IsSpaceOrTab(c))
            continue;
        if (c == ',') {
            if (after == After::Start || after == After::Comma)
                return std::string("a count is missing between two commas");
            after = After::Comma;
        } else if (c >= 'A' && c <= 'O') {
            if (counts.size() % 2)
                return "letter " + std::string(1, c) + " stands where an off count belongs";
            const std::size_t index = std::size_t(c - 'A');
            if (index >= pairs.size())
                return "letter " + std::string(1, c) + " names no pair: "
                    + (pairs.empty() ? std::string("no pair comes before it")
                                     : "only " + std::to_string(pairs.size())
                               + (pairs.size() == 1 ? " pair comes" : " pairs come")
                               + " before it");
            if (counts.size() + 2 > kMaxCounts)
                return tooMany();
            counts.push_back(pairs[index].first);
            counts.push_back(pairs[index].second);
            after = After::Letter;
        } else {
            return Quoted(conversion::CharacterBytesAt(text, i))
                + " is neither a count nor a letter A to O";
        }
    }
    if (after == After::Number) {
        if (auto fault = endNumber(text.size()))
            return fault;
    }
    if (after == After::Comma)
        return std::string("the counts end in a comma");
    if (counts.empty())
        return std::string("the command holds no on/off counts");
    if (counts.size() % 2)
        return std::string("the counts end on an on time, with no off time after it");
    return std::nullopt;
}

// The fields of a command and its counts; why they cannot be read, or
// nothing when they were.
std::optional<std::string> ReadCommand(std::string_view text, Command &command,
                                       std::vector<unsigned> &counts,
                                       std::vector<std::pair<unsigned, unsigned>> &pairs)
{
    Fields fields(text);
    std::optional<std::string_view> field = fields.Next();
    if (field && IsSendirWord(*field)) {
        const std::optional<std::string_view> port = fields.Next();
        if (!port)
            return std::string("the command ends after sendir");
        const std::size_t colon = port->find(':');
        if (colon == std::string_view::npos || !WholeNumber(port->substr(0, colon))
            || !WholeNumber(port->substr(colon + 1)))
            return "module:port " + Quoted(*port) + " is not two numbers with a colon";
        const std::optional<std::string_view> id = fields.Next();
        if (!id)
            return std::string("the command ends before its ID");
        if (!WholeNumber(*id))
            return "ID " + Quoted(*id) + " is not a whole number";
        field = fields.Next();
    }
    if (!field || field->empty())
        return std::string("the command has no frequency");
    const std::optional<std::uint32_t> hz = WholeNumber(*field);
    if (!hz)
        return "frequency " + Quoted(*field) + " is not a number of Hz";
    if (*hz < kMinHz || *hz > kMaxHz)
        return "frequency " + std::to_string(*hz) + " Hz is outside " + std::to_string(kMinHz)
            + " to " + std::to_string(kMaxHz) + " Hz";

    field = fields.Next();
    if (!field)
        return std::string("the command ends before its repeat");
    const std::optional<std::uint32_t> repeat = WholeNumber(*field);
    if (!repeat)
        return "repeat " + Quoted(*field) + " is not a whole number";
    if (*repeat < 1 || *repeat > kMaxRepeat)
        return "repeat " + std::to_string(*repeat) + " is outside 1 to "
            + std::to_string(kMaxRepeat);

    field = fields.Next();
    if (!field)
        return std::string("the command ends before its offset");
    const std::optional<std::uint32_t> offset = WholeNumber(*field);
    if (!offset)
        return "offset " + Quoted(*field) + " is not a whole number";
    if (*offset % 2 == 0)
        return "offset " + std::to_string(*offset)
            + " is not odd: a repeat starts again at an on time";

    if (auto fault = ReadCounts(fields.Rest(), counts, pairs))
        return fault;
    if (*offset > counts.size())
        return "offset " + std::to_string(*offset) + " is past the last of the "
            + timing::messages::Counted(counts.size(), "count", "counts");
    command.hz = *hz;
    command.offset = *offset;
    return std::nullopt;
}

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    int lines = 0, prefixed = 0, bare = 0;
    for (std::string_view line : firstLines) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with('#') || TrimSpacesAndTabs(line).empty())
            continue;
        ++lines;
        switch (Shape(SplitName(line).command)) {
        case 2:
            ++prefixed;
            break;
        case 1:
            ++bare;
            break;
        default:
            break;
        }
    }
    if (prefixed + bare == 0)
        return 0;
    if (prefixed + bare == lines)
        return bare == 0 ? 100 : 80;
    return prefixed > 0 ? 50 : 30;
}

bool Reader::PassesOver(std::string_view line, std::size_t number) const
{
    return IsBlankOrCommentFirst(WithoutByteOrderMark(line, number));
}

void Reader::Line(std::string_view line, std::size_t number, KeySink &sink)
{
    if (PassesOver(line, number))
        return;
    std::string withoutCr; // not kept: a line of any length leaves nothing behind
    line = WithoutCr(WithoutByteOrderMark(line, number), withoutCr);

    const NamedCommand named = SplitName(line);
    key_.name.assign(named.name);
    key_.line = number;
    key_.origin.clear();
    key_.key = {};
    key_.text.clear();
    key_.signal.once.clear();
    key_.signal.repeat.clear();

    Command command;
    std::optional<std::string> fault = named.command.empty()
        ? std::optional<std::string>("no sendir command after the name")
        : ReadCommand(named.command, command, counts_, pairs_);
    if (fault) {
        key_.kind = ListedKey::Kind::Refused;
        key_.signal.carrierHz = 0;
        key_.text = std::move(*fault);
    } else {
        key_.kind = ListedKey::Kind::Durations;
        key_.signal.carrierHz = command.hz;
        for (std::size_t i = 0; i < counts_.size(); ++i) {
            const double us = counts_[i] * 1e6 / command.hz;
            (i + 1 < command.offset ? key_.signal.once : key_.signal.repeat).push_back(us);
        }
    }
    sink.Key(key_);
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

namespace {

// The frame's on/off counts in carrier periods at kWrittenHz (a 600 µs unit
// is 24): the lead-in, then function, device and subdevice, each least
// significant bit first, the last off time filling the 45 ms a frame takes
// (10 ms at least).
void AppendFrame(const conversion::SircKey &key, std::string &out)
{
    const timing::SircFrameTimes frame = timing::EncodeSircCycles(key, 1e6 / kWrittenHz);
    for (std::size_t i = 0; i < frame.size; ++i) {
        if (i > 0)
            out += ',';
        AppendDecimal(unsigned(frame.times[i]), out);
    }
}

// The name as a line of the list holds it: no control characters (each
// becomes a space), no blanks at its ends, and after a space where it
// starts with '#'.
std::string ListedName(std::string_view utf8)
{
    std::string name;
    for (char c : utf8)
        name += conversion::IsAsciiControlByte(c) ? ' ' : c;
    name = std::string(TrimSpacesAndTabs(name));
    if (name.starts_with('#'))
        name.insert(name.begin(), ' ');
    return name;
}

} // namespace

WriteResult Write(std::span<const NamedKey> keys)
{
    WriteResult result;
    for (const NamedKey &key : keys) {
        const std::optional<std::string> written = WrittenName(
            key, ListedName,
            "a name in a list of sendir lines is one line with no tabs or blanks at its ends, and "
            "a space goes before a '#' that starts it, so that it is not a comment",
            result.changes);
        if (!written)
            continue;
        const std::string &name = *written;
        if (!name.empty())
            result.text += name + '\t';
        result.text += "sendir,1:1,1," + std::to_string(kWrittenHz) + ','
            + std::to_string(kWrittenRepeat) + ",1,";
        AppendFrame(key.key, result.text);
        result.text += '\n';
    }
    return result;
}

WriteResult WriteCommands(std::span<const NamedKey> keys)
{
    WriteResult result;
    for (const NamedKey &key : keys) {
        if (!FitsItsFrame(key.key)) {
            result.changes.push_back(LeftOut(key));
            continue;
        }
        result.text += "sendir,1:1,1," + std::to_string(kWrittenHz) + ','
            + std::to_string(kWrittenRepeat) + ",1,";
        AppendFrame(key.key, result.text);
        result.text += '\r';
    }
    return result;
}

} // namespace formats::sendir
