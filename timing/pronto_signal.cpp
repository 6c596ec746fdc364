#include "timing/pronto_signal.h"

#include "conversion/hex.h"
#include "conversion/utf8.h"
#include "timing/messages.h"

#include <array>
#include <cstdint>

namespace timing {

namespace {

using conversion::kHexDigitValues;

[[nodiscard]] inline unsigned Byte(std::string_view text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]);
}

// The length of the blank at text[at], 0 when there is none: ASCII white
// space, and the Unicode spaces a code copied from a web page or a word
// processor holds (no-break, en, em, thin, ideographic ...).
[[nodiscard]] std::size_t BlankAt(std::string_view text, std::size_t at)
{
    return conversion::BlankLengthAt(text, at);
}

[[nodiscard]] std::size_t SkipBlanks(std::string_view text, std::size_t at)
{
    // Most often there is none: a printable ASCII character is no blank.
    if (at < text.size() && Byte(text, at) > ' ' && Byte(text, at) < 0x7F)
        return at;
    while (at < text.size()) {
        const std::size_t blank = BlankAt(text, at);
        if (blank == 0)
            break;
        at += blank;
    }
    return at;
}

[[nodiscard]] std::size_t WordEnd(std::string_view text, std::size_t at)
{
    while (at < text.size() && BlankAt(text, at) == 0)
        ++at;
    return at;
}

// The four hex digits at text[at] as a number, when they are a whole word;
// -1 otherwise.
[[nodiscard]] int HexWordAt(std::string_view text, std::size_t at)
{
    if (text.size() - at < 4)
        return -1;
    const int a = kHexDigitValues[Byte(text, at)], b = kHexDigitValues[Byte(text, at + 1)],
              c = kHexDigitValues[Byte(text, at + 2)], d = kHexDigitValues[Byte(text, at + 3)];
    if ((a | b | c | d) < 0 || (text.size() - at > 4 && BlankAt(text, at + 4) == 0))
        return -1;
    return (a << 12) | (b << 8) | (c << 4) | d;
}

bool Refuse(ProntoSignal &into, std::string reason)
{
    into.reason = std::move(reason);
    return false;
}

} // namespace

bool ReadPronto(std::string_view text, ProntoSignal &into)
{
    into.carrierWord = 0;
    into.words = 0;
    into.promisedWords = 0;
    into.onceLength = 0;
    into.length = 0;
    into.wellFormed = false;
    into.cutShort = false;
    into.reason.clear();

    const std::size_t n = text.size();
    std::size_t words = 0; // counted here, not in into, so that it stays in a register
    std::array<unsigned, 4> header {};
    double countUs = 0;
    double *out = nullptr;
    std::size_t stored = 0, room = 0;
    std::size_t at = 0;
    auto notHex = [&] {
        into.words = words;
        into.length = stored;
        const std::size_t end = WordEnd(text, at);
        return Refuse(into, messages::WordNotHex(words, text.substr(at, end - at)));
    };
    // Four digits and one space, as nearly every code is written: one
    // table look-up a digit and no other test.
    auto usualWord = [&](int &value) {
        if (n - at <= 4 || text[at + 4] != ' ')
            return false;
        const int a = kHexDigitValues[Byte(text, at)], b = kHexDigitValues[Byte(text, at + 1)],
                  c = kHexDigitValues[Byte(text, at + 2)], d = kHexDigitValues[Byte(text, at + 3)];
        value = (a << 12) | (b << 8) | (c << 4) | d;
        return (a | b | c | d) >= 0;
    };
    while (true) {
        int value;
        while (stored < room && usualWord(value)) {
            out[stored++] = double(value) * countUs;
            ++words;
            at += 5;
        }
        // Any other word, and the blanks before it.
        at = SkipBlanks(text, at);
        if (at >= n)
            break;
        std::size_t next = at + 5;
        if (!usualWord(value)) {
            value = HexWordAt(text, at);
            next = at + 4;
        }
        ++words;
        if (value < 0)
            return notHex();
        if (stored < room) {
            out[stored++] = value * countUs;
        } else if (words <= 4) {
            header[words - 1] = unsigned(value);
            if (words == 1 && value != 0) {
                into.words = words;
                return Refuse(into, messages::NotLearned(text.substr(at, 4)));
            }
            if (words == 2 && value == 0) {
                into.words = words;
                return Refuse(into, messages::NoCarrier());
            }
            if (words == 4) {
                if (header[2] == 0 && header[3] == 0) {
                    into.words = words;
                    return Refuse(into, messages::NoPairs());
                }
                into.carrierWord = header[1];
                countUs = header[1] * kProntoCountUsPerCarrierWord;
                into.onceLength = 2 * std::size_t(header[2]);
                into.promisedWords = 4 + 2 * (std::size_t(header[2]) + header[3]);
                // Sized for the most the text can hold, which a header
                // cannot make larger.
                room = std::min(into.promisedWords - 4, (n - at) / 2 + 1);
                if (into.storage.size() < room)
                    into.storage.resize(room);
                out = into.storage.data();
            }
        }
        at = std::min(next, n);
    }
    into.words = words;
    into.length = stored;
    if (words == 0)
        return Refuse(into, messages::EmptyText());
    if (words < 4)
        return Refuse(into, messages::ShortHeader(words));
    if (words != into.promisedWords) {
        into.cutShort = words < into.promisedWords;
        if (into.onceLength > stored)
            into.onceLength = stored;
        return Refuse(into, messages::WordCount(words, into.promisedWords));
    }
    into.wellFormed = true;
    return true;
}

void DecodePronto(std::string_view text, ProntoDecoding &into)
{
    if (ReadPronto(text, into.signal)) {
        DecodeSirc(into.signal.once(), into.signal.repeat(), into.decoded);
        return;
    }
    Decoded &decoded = into.decoded;
    if (into.signal.cutShort) {
        // Where the cut falls in the frame says more than the count alone.
        DecodeSirc(into.signal.once(), into.signal.repeat(), decoded, true);
        const int bit = decoded.cutInsideBit;
        decoded.key.reset();
        decoded.note.clear();
        decoded.refusal = Refusal::NotWellFormed;
        if (bit >= 0) {
            decoded.reason
                = messages::CutShort(bit == 0 ? messages::EndsInsideLeadIn(messages::kText)
                                              : messages::EndsInsideBit(messages::kText, bit),
                                     into.signal.words, into.signal.promisedWords);
        } else {
            decoded.reason = into.signal.reason;
        }
        return;
    }
    decoded.Clear();
    decoded.refusal = Refusal::NotWellFormed;
    decoded.reason = into.signal.reason;
}

ProntoDecoding DecodePronto(std::string_view text)
{
    ProntoDecoding decoding;
    DecodePronto(text, decoding);
    return decoding;
}

std::size_t FindProntoStart(std::string_view line)
{
    // Words are parted by blanks; a count of them from a place to the end
    // is the line's count less those before it.
    std::size_t totalWords = 0;
    for (std::size_t at = SkipBlanks(line, 0); at < line.size(); at = SkipBlanks(line, at)) {
        ++totalWords;
        at = WordEnd(line, at);
    }
    std::size_t wordsBefore = 0; // blank-parted words that start before the one at hand
    std::size_t previousEnd = 0; // where the word before it ended
    bool first = true;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = SkipBlanks(line, at);
        if (start >= line.size())
            break;
        const bool afterBlank = start > at || first;
        const bool afterTab = !first && afterBlank
            && line.substr(previousEnd, start - previousEnd).find('\t') != std::string_view::npos;
        at = start;
        // A Pronto header: four words of four hex digits, the code's type,
        // carrier, once pairs and repeat pairs.
        std::array<int, 4> header {-1, -1, -1, -1};
        for (std::size_t word = 0, next = at; word < 4 && next < line.size(); ++word) {
            header[word] = HexWordAt(line, next);
            if (header[word] < 0)
                break;
            const std::size_t after = SkipBlanks(line, next + 4);
            if (after == next + 4 && word < 3)
                break;
            next = after;
        }
        const bool isHeader = header[3] >= 0;
        const std::size_t wordsLeft = totalWords - wordsBefore + (afterBlank ? 0 : 1);
        // A learned code: 0000 and a carrier word, so that a name ending in
        // 0000 does not take the code's first word.
        if (header[0] == 0 && header[1] > 0)
            return at;
        // A code of any other type, whole: its header promises the words
        // the line has from there on. A name of hex words ("Face") promises
        // other counts.
        if (isHeader && wordsLeft == 4 + 2 * std::size_t(header[2] + header[3]))
            return at;
        // Or one set off from its name by a tab, whole or not.
        if (afterTab && header[0] >= 0 && header[1] >= 0)
            return at;
        // The next word: after a blank, or after a colon that ends a name.
        if (afterBlank)
            ++wordsBefore;
        first = false;
        while (at < line.size() && BlankAt(line, at) == 0 && line[at] != ':')
            ++at;
        previousEnd = at;
        if (at < line.size() && line[at] == ':')
            ++at;
    }
    return std::string_view::npos;
}

std::optional<ListLine> SplitListLine(std::string_view line)
{
    const std::size_t start = FindProntoStart(line);
    if (start == std::string_view::npos)
        return std::nullopt;
    std::string_view name = line.substr(0, start);
    // Blanks, then one colon, then blanks again: "Power: ", "Power\t".
    auto trimEnd = [&name] {
        while (!name.empty()) {
            std::size_t blank = 0;
            for (std::size_t length = 1; length <= 3 && length <= name.size() && blank == 0;
                 ++length)
                blank = BlankAt(name, name.size() - length) == length ? length : 0;
            if (blank == 0)
                break;
            name.remove_suffix(blank);
        }
    };
    trimEnd();
    if (!name.empty() && name.back() == ':')
        name.remove_suffix(1);
    trimEnd();
    name = name.substr(std::min(SkipBlanks(name, 0), name.size()));
    std::string_view code = line.substr(start);
    while (!code.empty() && BlankAt(code, code.size() - 1) == 1)
        code.remove_suffix(1);
    return ListLine {name, code};
}

} // namespace timing
