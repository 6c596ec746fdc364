// Pronto texts of Sony SIRC keys, made from their numbers, for tests and
// benchmarks. The layout is that of a code learned from a real Sony remote:
// header, a repeated sequence of the lead-in pair (0060 0018) and one pair per
// bit, least significant bit first, a 0030 burst for a 1 and 0018 for a 0,
// with the lead-out 03f6 as the last OFF time.
#pragma once

#include "conversion/sirc_frame.h"
#include "conversion/text.h"

#include <cstddef>
#include <cstdint>

namespace conversion::testing {

struct SircKey
{
    int bitCount; // 12, 15 or 20
    unsigned function; // 7 bits
    unsigned device; // 5 bits (8 bits for a 15-bit code)
    unsigned extended = 0; // 8 bits, 20-bit codes only
};

inline Text SircPronto(const SircKey &key, bool upperCase = false)
{
    // The learned count of SIRC's unit at word 2's 0067, and the lead-out.
    constexpr unsigned kUnitCount = 0x18;
    constexpr unsigned kLeadOut = 0x3F6;
    const auto word = [upperCase](double count) {
        const char32_t *digits = upperCase ? U"0123456789ABCDEF" : U"0123456789abcdef";
        const unsigned value = unsigned(count);
        Text text = U" ";
        for (int shift = 12; shift >= 0; shift -= 4)
            text += digits[(value >> shift) & 0xF];
        return text;
    };
    Text text = U"0000 0067 0000";
    text += word(key.bitCount == 12 ? 0xD : key.bitCount == 15 ? 0x10 : 0x15);
    text += word(sirc::kLeadInOnUnits * kUnitCount);
    text += word(sirc::kLeadInOffUnits * kUnitCount);
    const std::uint32_t value
        = FrameBits(KeyFromFrame(key.bitCount, key.device, key.extended, key.function));
    for (int bit = 0; bit < key.bitCount; ++bit) {
        text += word(((value >> bit) & 1 ? sirc::kOneOnUnits : sirc::kZeroOnUnits) * kUnitCount);
        text += word(bit + 1 == key.bitCount ? kLeadOut : sirc::kBitOffUnits * kUnitCount);
    }
    return text;
}

} // namespace conversion::testing
