#include "formats/lirc.h"

#include "conversion/hex.h"
#include "conversion/sirc_frame.h"
#include "conversion/text.h"
#include "conversion/utf8.h"
#include "formats/name_set.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include "timing/messages.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>

namespace formats::lirc {

namespace {

// Flags of codes that are not pulse widths at all.
constexpr std::array<std::string_view, 8> kOtherEncodings {"RC5",     "SHIFT_ENC", "RC6",    "RCMM",
                                                           "GRUNDIG", "BO",        "SERIAL", "XMP"};

std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return upper;
}

// The most words of a line that are kept: a code's name and its values, or
// a line of durations, up to kMaxDurations of them and one more for the
// reader to see there are too many. A line of any length then holds no
// more than this.
constexpr std::size_t kMaxWords = kMaxDurations + 2;

// The words of a line, up to a word that starts a comment and at most most
// of them; true when words were left after those.
bool SplitWords(std::string_view line, std::vector<std::string_view> &words,
                std::size_t most = kMaxWords)
{
    words.clear();
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && conversion::IsAsciiBlank(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !conversion::IsAsciiBlank(line[at]))
            ++at;
        if (at == start)
            break;
        const std::string_view word = line.substr(start, at - start);
        if (word.front() == '#')
            break;
        if (words.size() == most)
            return true;
        words.push_back(word);
    }
    return false;
}

// A whole number of at most 64 bits, read as LIRC reads one (strtoull of
// base 0): 0x hexadecimal, octal when it starts with 0, otherwise decimal.
std::optional<std::uint64_t> Number(std::string_view word)
{
    unsigned base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    } else if (word.size() > 1 && word[0] == '0') {
        base = 8;
    }
    if (word.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : word) {
        const int hexDigit = conversion::HexDigitValue(c);
        const unsigned digit = unsigned(hexDigit);
        if (hexDigit < 0 || digit >= base || value > (UINT64_MAX - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

std::string RemoteLabel(const Remote &remote)
{
    return remote.name.empty() ? "the remote of line " + std::to_string(remote.line)
                               : "the remote " + Quoted(remote.name);
}

std::string Joined(std::span<const std::string_view> words)
{
    std::string joined;
    for (std::string_view word : words) {
        if (!joined.empty())
            joined += ' ';
        joined += word;
    }
    return joined;
}

} // namespace

// Real files carry more than their remotes before the first one: comments,
// an "include" of another file, a stray line of text (lirc-remotes' Sony
// RM-Y168 starts with one). The first "begin remote" among the lines tells.
int Bid(std::span<const std::string_view> firstLines)
{
    std::vector<std::string_view> words;
    bool namesLirc = false;
    for (std::size_t i = 0; i < firstLines.size(); ++i) {
        const std::string_view line = WithoutByteOrderMark(firstLines[i], i + 1);
        SplitWords(line, words, 2);
        if (words.empty()) {
            const std::string lower = Upper(line);
            namesLirc = namesLirc || lower.find("LIRC") != std::string::npos;
            continue;
        }
        if (words.size() >= 2 && SameIgnoringCase(words[0], "begin")
            && SameIgnoringCase(words[1], "remote"))
            return 100;
    }
    return namesLirc ? 50 : 0;
}

void Reader::Refuse(std::size_t number, std::string name, std::string reason, KeySink &sink)
{
    refused_.kind = ListedKey::Kind::Refused;
    refused_.name = std::move(name);
    refused_.line = number;
    refused_.origin = section_ == Section::Outside ? std::string() : remote_.name;
    refused_.text = std::move(reason);
    sink.Key(refused_);
}

void Reader::BeginRemote(std::size_t number, KeySink &sink)
{
    if (section_ != Section::Outside) {
        FinishRawCode(sink);
        Refuse(remote_.line, remote_.name,
               RemoteLabel(remote_) + " has no \u201Cend remote\u201D before the next "
                   + "\u201Cbegin remote\u201D, on line " + std::to_string(number),
               sink);
    }
    remote_ = Remote {};
    remote_.line = number;
    anyRemote_ = true;
    frame_.reset();
    reported_ = false;
    section_ = Section::Remote;
}

void Reader::EndRemote(KeySink &sink)
{
    FinishRawCode(sink);
    section_ = Section::Outside;
}

void Reader::BeginCodes(KeySink &sink)
{
    section_ = Section::Codes;
    frame_.reset();
    if (reported_)
        return;
    if (!remote_.fault.empty()) {
        reported_ = true;
        Refuse(remote_.line, remote_.name, RemoteLabel(remote_) + " is not read: " + remote_.fault,
               sink);
        return;
    }
    auto frame = FrameOf(remote_);
    if (frame) {
        frame_ = frame.value();
        return;
    }
    reported_ = true;
    Refuse(remote_.line, remote_.name, RemoteLabel(remote_) + " is not SIRC: " + frame.failure(),
           sink);
}

namespace {

// The parameters that say which key a code is, each with how it is read
// into the remote. Every other parameter (eps, aeps, toggle_bit,
// min_repeat ...) says nothing about which key a code is.
struct ParameterRow
{
    enum class Kind {
        Name, // the words after the keyword
        Bits, // a number, which the remote must give
        Number, // a number, 0 unless given
        Pair, // two numbers, on and off
        Flags, // names parted by bars
    };
    std::string_view keyword;
    Kind kind;
    std::uint64_t Remote::*number = nullptr;
    std::optional<Pair> Remote::*pair = nullptr;
};
using Kind = ParameterRow::Kind;
constexpr std::array<ParameterRow, 16> kParameters {{
    {"name", Kind::Name},
    {"bits", Kind::Bits},
    {"pre_data_bits", Kind::Number, &Remote::preDataBits},
    {"pre_data", Kind::Number, &Remote::preData},
    {"post_data_bits", Kind::Number, &Remote::postDataBits},
    {"post_data", Kind::Number, &Remote::postData},
    {"ptrail", Kind::Number, &Remote::ptrail},
    {"plead", Kind::Number, &Remote::plead},
    {"gap", Kind::Number, &Remote::gap},
    {"frequency", Kind::Number, &Remote::frequency},
    {"header", Kind::Pair, nullptr, &Remote::header},
    {"one", Kind::Pair, nullptr, &Remote::one},
    {"zero", Kind::Pair, nullptr, &Remote::zero},
    {"pre", Kind::Pair, nullptr, &Remote::pre},
    {"post", Kind::Pair, nullptr, &Remote::post},
    {"flags", Kind::Flags},
}};

// "SPACE_ENC|CONST_LENGTH", read with blanks around the bars too.
void ReadFlags(std::span<const std::string_view> values, Remote &remote)
{
    std::string flags;
    for (std::string_view value : values)
        flags += value;
    std::string_view rest = flags;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        const std::string flag = Upper(rest.substr(0, bar));
        if (flag == "REVERSE")
            remote.reverse = true;
        else if (remote.otherEncoding.empty()
                 && std::find(kOtherEncodings.begin(), kOtherEncodings.end(), flag)
                     != kOtherEncodings.end())
            remote.otherEncoding = flag;
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
}

} // namespace

void Reader::Parameter(std::span<const std::string_view> words, std::size_t number)
{
    const std::string_view keyword = words[0];
    const auto row = std::find_if(kParameters.begin(), kParameters.end(),
                                  [keyword](const ParameterRow &parameter) {
                                      return SameIgnoringCase(keyword, parameter.keyword);
                                  });
    if (row == kParameters.end())
        return;
    const auto values = words.subspan(1);
    const auto fault = [&](std::string what) {
        if (remote_.fault.empty())
            remote_.fault = "on line " + std::to_string(number) + ", " + std::move(what);
    };
    const auto number1 = [&](std::uint64_t &into) {
        std::optional<std::uint64_t> value;
        if (!values.empty())
            value = Number(values[0]);
        if (value)
            into = *value;
        else
            fault("its " + std::string(keyword) + " "
                  + (values.empty() ? std::string("has no value")
                                    : Quoted(values[0]) + " is not a number"));
    };
    const auto pair = [&](std::optional<Pair> &into) {
        std::optional<std::uint64_t> on, off;
        if (values.size() >= 2) {
            on = Number(values[0]);
            off = Number(values[1]);
        }
        if (on && off)
            into = Pair {*on, *off};
        else
            fault("its " + std::string(keyword) + " " + Quoted(Joined(values))
                  + " is not two numbers, on and off");
    };

    switch (row->kind) {
    case Kind::Name:
        remote_.name = Joined(values);
        break;
    case Kind::Bits: {
        std::uint64_t bits = 0;
        number1(bits);
        remote_.bits = bits;
        break;
    }
    case Kind::Number:
        number1(remote_.*row->number);
        break;
    case Kind::Pair:
        pair(remote_.*row->pair);
        break;
    case Kind::Flags:
        ReadFlags(values, remote_);
        break;
    }
}

void Reader::Code(std::span<const std::string_view> words, std::size_t number, KeySink &sink)
{
    const std::string name(words[0]);
    if (!frame_)
        return; // the remote is refused once, at its "begin remote"
    const auto values = words.subspan(1);
    if (values.empty())
        return Refuse(number, name, "the key " + Quoted(name) + " has no code", sink);

    std::vector<std::uint64_t> codes;
    codes.reserve(values.size());
    for (std::string_view value : values) {
        const auto code = Number(value);
        if (!code)
            return Refuse(number, name,
                          "the code " + Quoted(value) + " of " + Quoted(name) + " is not a number",
                          sink);
        codes.push_back(*code);
    }
    // Several values are sent one after the other: the same one again and
    // again is still one key.
    const bool oneKey
        = std::all_of(codes.begin(), codes.end(), [&](std::uint64_t c) { return c == codes[0]; });
    const std::size_t count = oneKey ? 1 : codes.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string keyName = oneKey
            ? name
            : name + " (" + std::to_string(i + 1) + " of " + std::to_string(count) + ")";
        if (codes[i] > Mask(*remote_.bits)) {
            Refuse(number, keyName,
                   "the code " + Hex(codes[i]) + " of " + Quoted(name) + " has more than the "
                       + std::to_string(*remote_.bits) + " bits of its remote",
                   sink);
            continue;
        }
        key_.kind = ListedKey::Kind::Numbers;
        key_.name = keyName;
        key_.line = number;
        key_.origin = remote_.name;
        key_.key = KeyOf(remote_, *frame_, codes[i]);
        key_.signal = {};
        key_.text.clear();
        sink.Key(key_);
    }
}

void Reader::RawLine(std::span<const std::string_view> words)
{
    for (std::string_view word : words) {
        if (!rawFault_.empty())
            return;
        const auto duration = Number(word);
        if (!duration || *duration == 0)
            rawFault_ = "the duration " + Quoted(word) + " of " + Quoted(key_.name)
                + " is not a number of µs";
        else if (key_.signal.once.size() == kMaxDurations)
            rawFault_ = "the key " + Quoted(key_.name) + " has more than "
                + std::to_string(kMaxDurations) + " durations, which no SIRC key needs";
        else
            key_.signal.once.push_back(double(*duration));
    }
}

void Reader::FinishRawCode(KeySink &sink)
{
    if (!rawOpen_)
        return;
    rawOpen_ = false;
    if (!rawFault_.empty())
        return Refuse(key_.line, key_.name, std::move(rawFault_), sink);
    if (key_.signal.once.empty())
        return Refuse(key_.line, key_.name, "the key " + Quoted(key_.name) + " has no durations",
                      sink);
    // LIRC ends a raw code on a pulse and waits the remote's gap after it.
    if (key_.signal.once.size() % 2 == 1 && remote_.gap != 0)
        key_.signal.once.push_back(double(remote_.gap));
    sink.Key(key_);
}

// What SplitWords finds no word in.
bool Reader::PassesOver(std::string_view line, std::size_t number) const
{
    line = WithoutByteOrderMark(line, number);
    std::size_t at = 0;
    while (at < line.size() && conversion::IsAsciiBlank(line[at]))
        ++at;
    return at == line.size() || line[at] == '#';
}

void Reader::Line(std::string_view line, std::size_t number, KeySink &sink)
{
    const bool cut = SplitWords(WithoutByteOrderMark(line, number), words_);
    if (words_.empty())
        return;
    const std::string_view first = words_[0];
    const std::string_view second = words_.size() > 1 ? words_[1] : std::string_view();
    const bool begin = SameIgnoringCase(first, "begin"), end = SameIgnoringCase(first, "end");
    const auto misplaced
        = [&] { Refuse(number, {}, Quoted(Joined(words_)) + " does not belong here", sink); };

    if (begin && SameIgnoringCase(second, "remote"))
        return BeginRemote(number, sink);

    switch (section_) {
    case Section::Outside:
        // No key and no part of one: the keys are read all the same. LIRC
        // itself reads the files that have such a line.
        if (SameIgnoringCase(first, "include"))
            return sink.Warning(number,
                                Quoted(Joined(words_))
                                    + " names another file, which is not read with this one: "
                                      "read that file too");
        if (firstOutside_ == 0)
            firstOutside_ = number;
        return sink.Warning(number,
                            Quoted(Joined(words_))
                                + " stands outside every \u201Cbegin remote\u201D \u2026 "
                                  "\u201Cend remote\u201D block, and is passed over");
    case Section::Remote:
        if (begin && SameIgnoringCase(second, "codes"))
            return BeginCodes(sink);
        if (begin && SameIgnoringCase(second, "raw_codes")) {
            section_ = Section::RawCodes;
            return;
        }
        if (end && SameIgnoringCase(second, "remote"))
            return EndRemote(sink);
        if (begin || end)
            return misplaced();
        return Parameter(words_, number);
    case Section::Codes:
    case Section::RawCodes: {
        const bool raw = section_ == Section::RawCodes;
        if (end && SameIgnoringCase(second, raw ? "raw_codes" : "codes")) {
            FinishRawCode(sink);
            section_ = Section::Remote;
            return;
        }
        if (end && SameIgnoringCase(second, "remote")) {
            FinishRawCode(sink);
            Refuse(number, {},
                   std::string(raw ? "the raw codes" : "the codes") + " of "
                       + (remote_.name.empty() ? "the remote" : Quoted(remote_.name))
                       + " have no \u201Cend " + (raw ? "raw_codes" : "codes")
                       + "\u201D before \u201Cend remote\u201D",
                   sink);
            return EndRemote(sink);
        }
        if (begin || end)
            return misplaced();
        if (!raw && cut && frame_)
            return Refuse(number, std::string(first),
                          "the key " + Quoted(first) + " has more than "
                              + std::to_string(kMaxWords - 1) + " codes, which no key sends",
                          sink);
        if (!raw)
            return Code(words_, number, sink);
        if (SameIgnoringCase(first, "name")) {
            FinishRawCode(sink);
            rawOpen_ = true;
            rawFault_.clear();
            key_.kind = ListedKey::Kind::Durations;
            key_.name = Joined(std::span(words_).subspan(1));
            key_.line = number;
            key_.origin = remote_.name;
            key_.key = {};
            key_.signal = {};
            key_.signal.carrierHz = double(remote_.frequency);
            key_.text.clear();
            if (key_.name.empty())
                rawFault_ = "the raw code has no name after \u201Cname\u201D";
            return;
        }
        if (!rawOpen_)
            return Refuse(number, {}, "durations with no \u201Cname\u201D line before them", sink);
        return RawLine(words_);
    }
    }
}

void Reader::Finish(KeySink &sink)
{
    FinishRawCode(sink);
    if (section_ != Section::Outside)
        Refuse(remote_.line, remote_.name,
               RemoteLabel(remote_) + " has no \u201Cend remote\u201D: the file ends inside it",
               sink);
    else if (!anyRemote_ && firstOutside_ != 0)
        // Text, but not a remote: what was passed over is all there is.
        Refuse(firstOutside_, {},
               "the file has no \u201Cbegin remote\u201D block: it holds no remote to read", sink);
    section_ = Section::Outside;
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

namespace {

// Why a name is written otherwise, in every note of the writer.
constexpr std::string_view kLircNameIs = "a LIRC name is one word of printable characters";

// name as LIRC reads a name: one word, not a comment, not a keyword of the
// codes block.
std::string LircName(std::string_view name)
{
    std::string written;
    written.reserve(name.size());
    for (char c : name)
        written += c == ' ' || conversion::IsAsciiControlByte(c) ? '_' : c;
    if (written.empty())
        written = "KEY";
    if (written.front() == '#')
        written.insert(0, "_");
    if (SameIgnoringCase(written, "begin") || SameIgnoringCase(written, "end"))
        written += '_';
    return written;
}

// text, then blanks that fill it to width columns, at least one. Columns,
// not bytes: a name past ASCII (Café) takes fewer columns than it has bytes.
void AppendPadded(std::string &out, std::string_view text, std::size_t width)
{
    const std::size_t columns = conversion::DisplayWidth(text);
    out += text;
    out.append(columns < width ? width - columns : 1, ' ');
}

// text after blanks that fill it to width.
void AppendRightAligned(std::string &out, std::string_view text, std::size_t width)
{
    out.append(text.size() < width ? width - text.size() : 0, ' ');
    out += text;
}

// A parameter line of a remote, its values right-aligned in columns:
// "  header       2400   600", "  gap          45000".
void AppendParameter(std::string &out, std::string_view keyword, std::string_view value,
                     std::string_view second = {})
{
    out += "  ";
    AppendPadded(out, keyword, 13);
    AppendRightAligned(out, value, 4);
    if (!second.empty())
        AppendRightAligned(out, second, 6);
    out += '\n';
}

// A parameter that is a pair of times: "  one          1200   600".
void AppendParameter(std::string &out, std::string_view keyword, const Pair &pair)
{
    AppendParameter(out, keyword, std::to_string(pair.on), std::to_string(pair.off));
}

} // namespace

namespace {

class Writer final : public KeyWriter
{
public:
    explicit Writer(const WriteOptions &options)
        : deviceName_(options.deviceName)
    { }

    void Key(const NamedKey &key, WriteResult &out) override
    {
        (void)out;
        std::uint32_t remote = 0;
        if (!key.remote.empty()) {
            const auto [id, added] = remoteOf_.Add(key.remote);
            if (added) {
                remoteOf_.SetNumber(id, int(remotes_.size()));
                remotes_.push_back({id});
            }
            remote = std::uint32_t(remoteOf_.Number(id, 0));
        } else {
            if (!remoteless_) {
                remoteless_ = remotes_.size();
                remotes_.push_back({});
            }
            remote = std::uint32_t(*remoteless_);
        }
        if (FitsItsFrame(key.key))
            remotes_[remote].counts |= CountBit(key.key.bits);
        if (runs_.empty() || runs_.back().remote != remote)
            runs_.push_back({std::uint32_t(keys_.size()), remote});
        names_of_.push_back(names_.Add(key.name));
        keys_.push_back(key.key);
        places_.push_back(key.place);
    }

    void Finish(WriteResult &out, const Drain &drain) override
    {
        const std::string device
            = deviceName_.empty() ? std::string(kDefaultDeviceName) : LircName(deviceName_);
        if (!deviceName_.empty() && device != deviceName_)
            out.changes.push_back(NameWritten(deviceName_, device, kLircNameIs, "device name"));
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            const conversion::SircKey key = keys_[i];
            if (!FitsItsFrame(key)) {
                SayOfKeyGiven(places_[i],
                              LeftOut({std::string(names_.Name(names_of_[i])), key, {}}), out);
                if (drain)
                    drain(out);
            }
        }

        // The keys of each remote of the list, in the order the list names
        // them, one block a bit count (a LIRC remote has one), in the order
        // 12, 15, 20; each block's keys in the order given.
        // The runs of each remote together, put in order by counting.
        std::vector<std::uint32_t> start(remotes_.size() + 1, 0), order(runs_.size());
        for (const Run &run : runs_)
            ++start[run.remote + 1];
        for (std::size_t remote = 1; remote < start.size(); ++remote)
            start[remote] += start[remote - 1];
        {
            std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
            for (std::uint32_t run = 0; run < runs_.size(); ++run)
                order[next[runs_[run].remote]++] = run;
        }
        for (std::uint32_t remote = 0; remote < remotes_.size(); ++remote)
            for (const int bits : conversion::sirc::kBitCounts)
                if (remotes_[remote].counts & CountBit(bits))
                    WriteBlock(
                        remote, bits,
                        std::span(order).subspan(start[remote], start[remote + 1] - start[remote]),
                        device, out, drain);
    }

private:
    struct Remote
    {
        std::optional<NameSet::Id> name; // as the list names it; none for keys of none
        unsigned counts = 0; // the bit counts of its keys, by CountBit
    };
    // Keys one after another of one remote, from begin to the next run's.
    struct Run
    {
        std::uint32_t begin;
        std::uint32_t remote; // in remotes_
    };

    // A bit a variant, by its place in the table (conversion/sirc_frame.h).
    static unsigned CountBit(int bits)
    {
        const conversion::sirc::Variant *variant = conversion::sirc::VariantOf(bits);
        return 1u << (variant ? IndexOf(*variant) : conversion::sirc::kVariants.size() - 1);
    }

    // The remote's name in the file, and the change to say when it is not
    // the list's.
    std::string RemoteName(const Remote &remote, int bits, const std::string &device,
                           WriteResult &out)
    {
        if (!remote.name)
            return device + "_" + std::to_string(bits);
        const std::string_view given = remoteOf_.Name(*remote.name);
        std::string name = LircName(given);
        if (name != given && bits == LowestCount(remote.counts))
            out.changes.push_back(NameWritten(given, name, kLircNameIs, "remote"));
        // A remote of the list with keys of two bit counts is two remotes.
        if (remote.counts != CountBit(bits))
            name += "_" + std::to_string(bits);
        return name;
    }

    static int LowestCount(unsigned counts)
    {
        for (const int bits : conversion::sirc::kBitCounts)
            if (counts & CountBit(bits))
                return bits;
        return conversion::sirc::kBitCounts.back();
    }

    void WriteBlock(std::uint32_t index, int bits, std::span<const std::uint32_t> runs,
                    const std::string &device, WriteResult &out, const Drain &drain)
    {
        const std::string remote = RemoteName(remotes_[index], bits, device, out);
        std::string &text = out.text;
        if (anyBlock_)
            text += '\n';
        anyBlock_ = true;
        text += "begin remote\n\n";
        text += "  name  " + remote + "\n";
        AppendParameter(text, "bits", std::to_string(bits));
        text += "  flags SPACE_ENC|CONST_LENGTH\n";
        // The tolerances a LIRC remote reads its timings with: SIRC's.
        AppendParameter(text, "eps", std::to_string(kSircEps));
        AppendParameter(text, "aeps", std::to_string(kSircAeps));
        text += '\n';
        AppendParameter(text, "header", kSircHeader);
        AppendParameter(text, "one", kSircOne);
        AppendParameter(text, "zero", kSircZero);
        // With CONST_LENGTH the gap is the whole frame's period; and as a
        // device acts on a key only after two or three frames, each press
        // sends three.
        AppendParameter(text, "gap", std::to_string(kSircGap));
        AppendParameter(text, "min_repeat", "2");
        AppendParameter(text, "frequency", std::to_string(kSircFrequency));
        text += '\n';
        text += "  begin codes\n";

        // lircd looks a key's name up in any case: the names taken, and for
        // each name given more than once, the number its next copy tries
        // first (every one below it is taken, and stays so).
        NameSet taken(NameCase::AsciiFolded, &names_);
        for (const std::uint32_t run : runs)
            for (std::size_t i = runs_[run].begin;
                 i < (run + 1 < runs_.size() ? runs_[run + 1].begin : keys_.size()); ++i) {
                const conversion::SircKey key = keys_[i];
                if (key.bits != bits || !FitsItsFrame(key))
                    continue;
                const std::string_view given = names_.Name(names_of_[i]);
                WriteCode(given, names_of_[i], key, places_[i], remote, taken, out);
                if (drain)
                    drain(out);
            }
        out.text += "  end codes\n\nend remote\n";
    }

    void WriteCode(std::string_view given, NameStore::Id id, const conversion::SircKey &key,
                   std::uint64_t place, const std::string &remote, NameSet &taken, WriteResult &out)
    {
        std::string name = LircName(given);
        const bool madeValid = name != given;
        const std::string valid = name;
        // A name written as given is the one the writer holds already.
        const auto [first, added] = name == given ? taken.AddStored(id) : taken.Add(name);
        if (!added) {
            int n = taken.Number(first, 2);
            for (;; ++n) {
                name = valid + "_" + std::to_string(n);
                if (!taken.Contains(name))
                    break;
            }
            taken.SetNumber(first, n);
            (void)taken.Add(name);
        }
        if (madeValid || name != valid)
            SayOfKeyGiven(
                place,
                NameWritten(given, name,
                            (madeValid ? std::string(kLircNameIs)
                                     + ", not \u201Cbegin\u201D or \u201Cend\u201D"
                                       : std::string())
                                + (madeValid && name != valid ? ", and " : "")
                                + (name != valid ? "the names of a LIRC remote are unique" : ""),
                            "key", " of " + remote),
                out);

        std::string code = "0x";
        conversion::AppendHex(CodeOf(key), std::size_t(key.bits + 3) / 4, code);
        out.text += "    ";
        AppendPadded(out.text, name, 24);
        out.text += code;
        out.text += '\n';
    }

    std::string deviceName_;
    // The keys' names, held to the end.
    NameStore names_;
    std::deque<NameStore::Id> names_of_; // each key's, in names_
    KeptKeys keys_;
    std::deque<std::uint64_t> places_; // each key's, as given
    std::vector<Run> runs_;
    std::vector<Remote> remotes_;
    NameSet remoteOf_; // the remotes' names, the number of each its place in remotes_
    std::optional<std::size_t> remoteless_; // in remotes_, once a key of no remote comes
    bool anyBlock_ = false;
};

} // namespace

std::unique_ptr<KeyWriter> MakeWriter(const WriteOptions &options)
{
    return std::make_unique<Writer>(options);
}

WriteResult Write(std::span<const NamedKey> keys, const WriteOptions &options)
{
    Writer writer(options);
    return WriteAll(writer, keys);
}

} // namespace formats::lirc
