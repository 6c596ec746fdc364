// Pronto texts of Sony SIRC keys, made from their numbers (a SircKey, as
// the code line holds them), for tests and benchmarks. The layout is that
// of a code learned from a real Sony remote: header, a repeated sequence of the lead-in pair (0060
// 0018) and one pair per bit, least significant bit first, a 0030 burst for a 1 and 0018 for a 0,
// with the lead-out 03f6 as the last OFF time.
#pragma once

#include "conversion/hex.h"
#include "conversion/sirc_frame.h"
#include "conversion/sirc_key.h"
#include "conversion/text.h"

#include <cstddef>
#include <cstdint>

namespace conversion::testing {

inline Text SircPronto(const SircKey &key, bool upperCase = false)
{
    // The learned count of SIRC's unit at word 2's 0067, and the lead-out.
    constexpr unsigned kUnitCount = 0x18;
    constexpr unsigned kLeadOut = 0x3F6;
    const auto word = [upperCase](double count) {
        Text text = U" ";
        AppendHexIn(upperCase ? kHexDigits : kLowerHexDigits, unsigned(count), 4, text);
        return text;
    };
    Text text = U"0000 0067 0000";
    text += word(key.bits == 12 ? 0xD : key.bits == 15 ? 0x10 : 0x15);
    text += word(sirc::kLeadInOnUnits * kUnitCount);
    text += word(sirc::kLeadInOffUnits * kUnitCount);
    const std::uint32_t value = FrameBits(key);
    for (int bit = 0; bit < key.bits; ++bit) {
        text += word(((value >> bit) & 1 ? sirc::kOneOnUnits : sirc::kZeroOnUnits) * kUnitCount);
        text += word(bit + 1 == key.bits ? kLeadOut : sirc::kBitOffUnits * kUnitCount);
    }
    return text;
}

} // namespace conversion::testing
