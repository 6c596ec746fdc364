#include "timing/window_reading.h"

// Both the core and the timing decoder word their sentences in a messages.h.
#include "conversion/hex.h"
#include "conversion/messages.h"
#include "conversion/pc_code.h"
#include "conversion/pronto.h"
#include "conversion/sirc_frame.h"
#include "conversion/utf8.h"
#include "timing/messages.h"
#include "timing/pronto_signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace timing {

namespace {

bool SameCode(std::string_view a, std::string_view b)
{
    const auto upper = [](char c) {
        const int digit = conversion::HexDigitValue(c);
        return digit >= 0 ? conversion::kHexDigits[std::size_t(digit)] : c;
    };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [&upper](char x, char y) { return upper(x) == upper(y); });
}

std::string NxCode(const conversion::SircKey &key)
{
    return conversion::CodeLine(key, conversion::kRemoteModels[0].suffix);
}

// Each character of the part the main window reads is one byte.
bool IsAscii(std::string_view text)
{
    // A NUL is ASCII too, but a text that holds one gives no differences
    // either way: the general reading does not decode it.
    return conversion::IsAscii(text.substr(0, conversion::kProntoTextReadLength));
}

// Four characters as one number, for comparing a word at once.
std::uint32_t Word(const char *at)
{
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

std::optional<unsigned> HexValue(std::string_view word)
{
    if (word.size() != 4)
        return std::nullopt;
    return conversion::ReadHex(word, 4);
}

} // namespace

std::string DescribeOncePart(std::string_view prontoText, const conversion::LayoutWarning &oncePart,
                             std::string_view windowNx7000Code)
{
    const ProntoDecoding timing = DecodePronto(prontoText);
    // Without a key to take instead, the steps to read the repeated frame stay.
    if (!timing.decoded.key)
        return messages::OncePartAndTimingReading(
            conversion::ToUtf8(conversion::DescribeLayoutWarning(oncePart, {})),
            messages::NoKeyByTiming(timing.decoded.reason));
    const std::string windowReading = conversion::ToUtf8(conversion::OncePartReadFrom(oncePart));
    const conversion::SircKey &key = *timing.decoded.key;
    const std::string code = NxCode(key);
    if (SameCode(code, windowNx7000Code))
        return messages::OncePartAndTimingReading(windowReading, messages::SameKeyByTiming(key));
    return messages::OncePartAndTimingReading(windowReading, messages::OtherKeyByTiming(key, code));
}

std::optional<conversion::SircKey> OtherKeyByTiming(std::string_view prontoText,
                                                    std::string_view windowNx7000Code)
{
    const ProntoDecoding timing = DecodePronto(prontoText);
    if (!timing.decoded.key || SameCode(NxCode(*timing.decoded.key), windowNx7000Code))
        return std::nullopt;
    return timing.decoded.key;
}

std::string DescribeShortBursts(std::string_view prontoText,
                                std::span<const conversion::LayoutWarning> bursts,
                                std::string_view windowNx7000Code)
{
    using conversion::LayoutWarning;
    const std::string windowReading = conversion::ToUtf8(conversion::ShortBurstsReadAsOne(bursts));
    std::size_t count = 0;
    bool allZeros = true;
    const ProntoDecoding timing = DecodePronto(prontoText);
    for (const LayoutWarning &burst : bursts) {
        if (burst.kind != LayoutWarning::Kind::ShortBurstReadAsOne)
            continue;
        ++count;
        if (timing.decoded.key)
            allZeros = allZeros && burst.bit <= std::size_t(timing.decoded.key->bits)
                && (conversion::FrameBits(*timing.decoded.key) >> (burst.bit - 1) & 1) == 0;
    }

    if (!timing.decoded.key)
        return messages::WindowAndTimingReadings(windowReading,
                                                 messages::NoKeyByTiming(timing.decoded.reason));
    const conversion::SircKey &key = *timing.decoded.key;
    const std::string code = NxCode(key);
    if (SameCode(code, windowNx7000Code))
        return messages::WindowAndTimingReadings(windowReading,
                                                 messages::BurstsAreOnesByTiming(count, key));
    if (allZeros)
        return messages::WindowAndTimingReadings(
            windowReading, messages::BurstsAreZerosByTiming(count, key, code));
    return messages::WindowAndTimingReadings(windowReading, messages::OtherKeyByTiming(key, code));
}

std::optional<conversion::SircKey> MainWindowKeyOfAscii(std::string_view text)
{
    // As SplitProntoWords cuts the words: four characters from 5k - 4; a
    // word cut by the end of the text is no count and no short burst.
    const char *const data = text.data();
    const std::size_t size = text.size();
    const auto whole = [size](std::size_t k) { return 5 * k - 1 <= size; };
    if (!whole(4))
        return std::nullopt;
    const conversion::sirc::Variant *variant
        = conversion::VariantOfWord4(std::string_view(data + 15, 4));
    if (!variant)
        return std::nullopt;
    const int bits = variant->bits;
    // The bits of a key are as good as random: compared without a branch,
    // each word at once.
    static_assert(conversion::kShortBurstWords.size() == 2);
    const std::uint32_t burst18 = Word(conversion::kShortBurstWords[0].data());
    const std::uint32_t burst19 = Word(conversion::kShortBurstWords[1].data());
    unsigned value = 0;
    for (int bit = 1; bit <= bits; ++bit) {
        const std::size_t k = conversion::OnTimeWordOfBit(std::size_t(bit));
        unsigned one = 1;
        if (whole(k)) {
            const std::uint32_t on = Word(data + 5 * k - 5);
            one = unsigned(on != burst18) & unsigned(on != burst19);
        }
        value |= one << (bit - 1);
    }
    // A text that holds no SIRC frame gets no code there, whatever word 4
    // names; its words are cut from the bytes as the main window cuts them.
    const char32_t count[] = {char32_t('0' + bits / 10), char32_t('0' + bits % 10)};
    if (!conversion::HoldsSircFrame(text, conversion::TextView(count, 2)))
        return std::nullopt;
    return conversion::KeyOfFrameBits(bits, value);
}

const std::string &MainWindowReading::Differences(std::string_view text,
                                                  const ProntoDecoding &decoding,
                                                  const conversion::SircKey &key,
                                                  const conversion::FrontEndWords &words,
                                                  std::string_view wordByPlace)
{
    note_.clear();
    if (IsAscii(text)) {
        if (const auto read = MainWindowKeyOfAscii(text); read && *read == key)
            return note_;
    }
    if (conversion::DecodeUtf8(text, text_))
        return note_;
    conversion::ConvertPronto(text_, std::nullopt, conversion_, words);
    if (!conversion_.converted()) {
        note_ = messages::MainWindowRefuses(conversion::ToUtf8(conversion_.refusal), wordByPlace);
        return note_;
    }
    const conversion::SircKey read
        = conversion::KeyOfCodeParts(conversion_.parts).value_or(conversion::SircKey {});
    if (read == key)
        return note_;

    // The frame the key was read from: the repeat part's, where it has one.
    const SircFrame *frame = nullptr;
    for (const SircFrame &candidate : decoding.decoded.frames) {
        if (candidate.key == key && (!frame || (candidate.repeatPart && !frame->repeatPart)))
            frame = &candidate;
    }
    if (!frame) {
        note_ = messages::MainWindowReads(read, wordByPlace);
        return note_;
    }
    if (read.bits != frame->bits) {
        note_ = messages::MainWindowReadsCount(
            read.bits, conversion::ToUtf8(conversion::TextView(conversion_.words[3])), frame->bits,
            read, wordByPlace);
        return note_;
    }
    const std::size_t frameWord = ProntoWordOfDuration(frame->start);
    if (frameWord != 5) {
        note_ = messages::MainWindowReadsFromWord5(frameWord, read, wordByPlace);
        return note_;
    }
    // The same frame at the same place: the bits the two read otherwise,
    // each from the word the main window reads, which must be the word the
    // decoder timed for the sentence to say so.
    const double countUs = decoding.signal.carrierWord * kProntoCountUsPerCarrierWord;
    const auto durations = decoding.signal.durationsUs();
    const unsigned readValue = conversion::FrameBits(read), keyValue = conversion::FrameBits(key);
    std::vector<messages::BitReadOtherwise> bits;
    words_.clear();
    words_.reserve(std::size_t(read.bits));
    bool wordsInPlace = true;
    for (int bit = 1; bit <= read.bits; ++bit) {
        const unsigned mask = 1u << (bit - 1);
        if ((readValue & mask) == (keyValue & mask))
            continue;
        const std::size_t word = conversion::OnTimeWordOfBit(std::size_t(bit));
        words_.push_back(conversion::ToUtf8(conversion::TextView(conversion_.words[word - 1])));
        const std::size_t index = frame->start + 2 * std::size_t(bit);
        const auto value = HexValue(words_.back());
        if (!value || index >= durations.size() || countUs <= 0
            || std::lround(durations[index] / countUs) != long(*value))
            wordsInPlace = false;
    }
    std::size_t at = 0;
    for (int bit = 1; bit <= read.bits; ++bit) {
        const unsigned mask = 1u << (bit - 1);
        if ((readValue & mask) != (keyValue & mask))
            bits.push_back({bit, words_[at++], (readValue & mask) != 0});
    }
    if (!wordsInPlace)
        note_ = messages::MainWindowReadsByPlace(read, wordByPlace);
    else if (!bits.empty())
        note_ = messages::MainWindowReadsBits(bits, read, wordByPlace);
    else
        note_ = messages::MainWindowReads(read, wordByPlace);
    return note_;
}

} // namespace timing
