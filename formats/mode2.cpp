#include "formats/mode2.h"

#include "formats/one_line_name.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include "timing/sirc_encoder.h"

#include <cmath>

#include <optional>
#include <vector>

namespace formats::mode2 {

namespace {

std::string_view Cleaned(std::string_view line, std::size_t number, std::string &buffer)
{
    return TrimSpacesAndTabs(WithoutCr(WithoutByteOrderMark(line, number), buffer));
}

// What mode2 says of its driver and device before the capture.
bool IsDeviceLine(std::string_view line)
{
    for (std::string_view start :
         {"Using driver", "Trying device", "Using device", "Running as", "Reading from"})
        if (line.starts_with(start))
            return true;
    return false;
}

// "timeout 125000", "carrier 38000", "carrier 38000Hz": the word and its
// number, where the line is one.
struct Said
{
    std::string_view word;
    std::optional<std::uint32_t> number;
};

std::optional<Said> TimeoutOrCarrier(std::string_view line)
{
    std::string_view rest = line;
    const std::string_view word = NextWord(rest);
    if (word != "timeout" && word != "carrier")
        return std::nullopt;
    std::string_view value = NextWord(rest);
    if (word == "carrier" && value.ends_with("Hz"))
        value.remove_suffix(2);
    if (!NextWord(rest).empty())
        return std::nullopt;
    return Said {word, WholeNumber(value)};
}

// A word of ir-ctl's: "+2400", "-600", or a bare number, which takes the
// kind after the last.
bool IsSignedDuration(std::string_view word)
{
    if (word.starts_with('+') || word.starts_with('-'))
        word.remove_prefix(1);
    return WholeNumber(word).has_value();
}

// 1 for a line the reader takes as a capture's, 2 for mode2's own talk, 0
// for any other.
int Shape(std::string_view line)
{
    if (IsDeviceLine(line))
        return 2;
    if (line.starts_with('#')) {
        const auto said = TimeoutOrCarrier(TrimSpacesAndTabs(line.substr(1)));
        return said && said->number ? 1 : 0;
    }
    std::string_view rest = line.substr(0, line.find('#'));
    // mode2 and ir-ctl set their words apart with spaces; a tab sets a
    // name apart, as in a Pronto line named "-9".
    if (rest.find('\t') != std::string_view::npos && !rest.starts_with("pulse")
        && !rest.starts_with("space"))
        return 0;
    const std::string_view first = NextWord(rest);
    if (first == "pulse" || first == "space") {
        const std::string_view value = NextWord(rest);
        return WholeNumber(value) && NextWord(rest).empty() ? 1 : 0;
    }
    if (const auto said = TimeoutOrCarrier(TrimSpacesAndTabs(line.substr(0, line.find('#')))))
        return said->number ? 1 : 0;
    if (!first.starts_with('+') && !first.starts_with('-'))
        return 0;
    for (std::string_view word = first; !word.empty(); word = NextWord(rest))
        if (!IsSignedDuration(word))
            return 0;
    return 1;
}

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    int lines = 0, ours = 0, talk = 0;
    for (std::size_t i = 0; i < firstLines.size(); ++i) {
        std::string buffer;
        const std::string_view line = Cleaned(firstLines[i], i + 1, buffer);
        if (line.empty())
            continue;
        const int shape = Shape(line);
        if (line.starts_with('#') && shape == 0)
            continue; // a comment, a key's name
        ++lines;
        ours += shape == 1;
        talk += shape == 2;
    }
    // mode2's own lines alone are a session in which no key was pressed
    // yet: a capture of no key, not a file of no format.
    if (ours + talk == lines && lines > 0)
        return 100;
    if (ours == 0)
        return 0;
    return ours >= 4 ? 60 : 0;
}

bool Reader::PassesOver(std::string_view line, std::size_t number) const
{
    std::string buffer;
    line = Cleaned(line, number, buffer);
    return line.empty() || line.starts_with('#');
}

void Reader::End(KeySink &sink)
{
    if (started_) {
        if (!refusal_.empty()) {
            key_.kind = ListedKey::Kind::Refused;
            key_.text = std::move(refusal_);
            key_.signal.once.clear();
        } else
            key_.signal.carrierHz = carrierHz_;
        sink.Key(key_);
    }
    started_ = false;
    refusal_.clear();
    name_.clear();
}

void Reader::Finish(KeySink &sink)
{
    End(sink);
}

void Reader::Add(Kind kind, double us, std::size_t number, KeySink &sink)
{
    std::vector<double> &durations = key_.signal.once;
    if (!started_) {
        if (kind == Kind::Space)
            return; // what came before the first pulse (mode2's first space)
        key_.name = name_;
        key_.line = number;
        key_.origin.clear();
        key_.kind = ListedKey::Kind::Durations;
        key_.key = {};
        key_.text.clear();
        key_.signal.once.clear();
        key_.signal.repeat.clear();
        started_ = true;
    }
    if (kind == Kind::Space && us >= kKeyGapUs)
        return End(sink); // the pause after a press
    if (!refusal_.empty())
        return;
    // A pulse after a pulse, or a space after a space, is one longer one,
    // as a driver may split a long time.
    if (durations.size() % 2 == (kind == Kind::Pulse ? 1u : 0u)) {
        durations.back() += us;
        return;
    }
    if (durations.size() == kMaxDurations) {
        refusal_ = "the capture holds more than " + std::to_string(kMaxDurations)
            + " durations, which no SIRC key needs";
        return;
    }
    durations.push_back(us);
}

void Reader::Take(std::string_view word, std::optional<std::uint32_t> number, KeySink &sink)
{
    if (word == "timeout")
        return End(sink);
    if (number)
        carrierHz_ = *number;
}

void Reader::Line(std::string_view line, std::size_t number, KeySink &sink)
{
    std::string buffer; // not kept: a line of any length leaves nothing behind
    line = Cleaned(line, number, buffer);
    if (line.empty())
        return End(sink);
    if (line.starts_with('#')) {
        const std::string_view comment = TrimSpacesAndTabs(line.substr(1));
        if (const auto said = TimeoutOrCarrier(comment); said && said->number)
            return Take(said->word, said->number, sink);
        End(sink);
        name_.assign(comment);
        return;
    }
    // A comment after the durations that start a key names it.
    const std::size_t hash = line.find('#');
    const std::string_view comment = hash == std::string_view::npos
        ? std::string_view()
        : TrimSpacesAndTabs(line.substr(hash + 1));
    ReadContent(TrimSpacesAndTabs(line.substr(0, hash)), number, sink);
    if (!comment.empty() && started_ && key_.line == number && key_.name.empty())
        key_.name.assign(comment);
}

void Reader::ReadContent(std::string_view line, std::size_t number, KeySink &sink)
{
    if (IsDeviceLine(line))
        return;
    if (const auto said = TimeoutOrCarrier(line)) {
        if (said->number)
            return Take(said->word, said->number, sink);
        if (started_ && refusal_.empty())
            refusal_
                = Quoted(line) + " holds no number of " + (said->word == "timeout" ? "µs" : "Hz");
        return;
    }
    std::string_view rest = line;
    const std::string_view first = NextWord(rest);
    if (first == "pulse" || first == "space") {
        const Kind kind = first == "pulse" ? Kind::Pulse : Kind::Space;
        const std::string_view value = NextWord(rest);
        const std::optional<std::uint32_t> us = WholeNumber(value);
        if (us && NextWord(rest).empty())
            return Add(kind, *us, number, sink);
        Add(kind, 0, number, sink); // the key it belongs to is refused
        if (started_ && refusal_.empty())
            refusal_ = Quoted(line) + " is not " + std::string(first) + " and a number of µs";
        return;
    }
    if (first.starts_with('+') || first.starts_with('-')) {
        for (std::string_view word = first; !word.empty(); word = NextWord(rest)) {
            const bool space = word.starts_with('-');
            const bool pulse = word.starts_with('+');
            const std::optional<std::uint32_t> us
                = WholeNumber(space || pulse ? word.substr(1) : word);
            Kind kind = space ? Kind::Space : Kind::Pulse;
            if (!space && !pulse) // a bare number, the other kind than the last
                kind = started_ && key_.signal.once.size() % 2 ? Kind::Space : Kind::Pulse;
            if (!us) {
                Add(kind, 0, number, sink);
                if (started_ && refusal_.empty())
                    refusal_ = Quoted(word) + " is not a signed number of µs";
                return;
            }
            Add(kind, *us, number, sink);
        }
        return;
    }
    sink.Warning(number,
                 Quoted(line) + " is no pulse, space or timeout of a capture, and is passed over");
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

namespace {

// The key's durations in whole µs, sent three times: the encoder's frame at
// Sony's unit, each frame's last off time filling its period (10 ms at
// least); the last frame
// ends on its last on time, as a capture does.
std::vector<unsigned> ThreeFrames(const conversion::SircKey &key)
{
    const timing::SircFrameTimes frame = timing::EncodeSircUs(key);
    std::vector<unsigned> durations;
    durations.reserve(3 * frame.size);
    for (const double us : frame)
        durations.push_back(unsigned(std::lround(us)));
    for (std::size_t i = 0; i < 2 * frame.size; ++i)
        durations.push_back(durations[i]);
    durations.pop_back();
    return durations;
}

} // namespace

WriteResult Write(std::span<const NamedKey> keys)
{
    WriteResult result;
    for (const NamedKey &key : keys) {
        const std::optional<std::string> written = WrittenName(
            key, OneLineName,
            "a name in the comment after a capture's first pulse is one line of UTF-8, with no "
            "control characters or blanks at its ends",
            result.changes);
        if (!written)
            continue;
        const std::string &name = *written;
        const std::vector<unsigned> durations = ThreeFrames(key.key);
        for (std::size_t i = 0; i < durations.size(); ++i) {
            result.text += i % 2 ? "space " : "pulse ";
            AppendDecimal(durations[i], result.text);
            if (i == 0 && !name.empty()) {
                result.text += " # ";
                result.text += name;
            }
            result.text += '\n';
        }
        result.text += '\n'; // the key's end, where the next has no name
    }
    return result;
}

} // namespace formats::mode2
