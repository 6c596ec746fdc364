#include "timing/window_reading.h"

// Both the core and the timing decoder word their sentences in a messages.h.
#include "conversion/hex.h"
#include "conversion/messages.h"
#include "conversion/pc_code.h"
#include "conversion/sirc_frame.h"
#include "conversion/utf8.h"
#include "timing/messages.h"
#include "timing/pronto_signal.h"

#include <algorithm>
#include <cstdint>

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

} // namespace timing
