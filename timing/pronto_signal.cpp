#include "timing/pronto_signal.h"

#include "conversion/hex.h"
#include "conversion/utf8.h"
#include "timing/messages.h"

#include <array>
#include <cstdint>

namespace timing {

namespace {

[[nodiscard]] inline unsigned Byte(std::string_view text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]);
}

using conversion::SkipBlanks;
using conversion::WordEnd;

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
        value = conversion::FourHexDigitsValue(Byte(text, at), Byte(text, at + 1),
                                               Byte(text, at + 2), Byte(text, at + 3));
        return value >= 0;
    };
    // Eight usual words, 40 bytes: the same test as usualWord's eight
    // times, with one branch for them all. A block that fails (another
    // blank, a word not hex) is read again word by word below, which writes
    // over what this wrote.
    auto eightUsualWords = [&] {
        const char *from = text.data() + at;
        int digits = 0; // negative when a word is not hex
        unsigned blanks = 0; // not 0 when a word is not followed by a space
        double *to = out + stored;
        for (std::size_t w = 0; w < 8; ++w, from += 5) {
            const int value = conversion::FourHexDigitsOrNegative(
                static_cast<unsigned char>(from[0]), static_cast<unsigned char>(from[1]),
                static_cast<unsigned char>(from[2]), static_cast<unsigned char>(from[3]));
            digits |= value;
            blanks |= static_cast<unsigned char>(from[4]) ^ unsigned(' ');
            to[w] = value * countUs;
        }
        return digits >= 0 && blanks == 0;
    };
    while (true) {
        int value;
        while (room - stored >= 8 && n - at >= 40 && eightUsualWords()) {
            stored += 8;
            words += 8;
            at += 40;
        }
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
            value = ProntoWordAt(text, at);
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

int ProntoWordAt(std::string_view text, std::size_t at)
{
    if (at > text.size() || text.size() - at < 4)
        return -1;
    const int value = conversion::FourHexDigitsValue(Byte(text, at), Byte(text, at + 1),
                                                     Byte(text, at + 2), Byte(text, at + 3));
    if (value < 0 || (text.size() - at > 4 && conversion::BlankLengthAt(text, at + 4) == 0))
        return -1;
    return value;
}

} // namespace timing
