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
    Text text = U"0000 0067 0000 ";
    text += key.bitCount == 12 ? (upperCase ? U"000D" : U"000d")
                               : (key.bitCount == 15 ? U"0010" : U"0015");
    text += U" 0060 0018";
    const std::uint32_t value
        = FrameBits(KeyFromFrame(key.bitCount, key.device, key.extended, key.function));
    for (int bit = 0; bit < key.bitCount; ++bit) {
        text += (value >> bit) & 1 ? U" 0030" : U" 0018";
        text += bit + 1 == key.bitCount ? (upperCase ? U" 03F6" : U" 03f6") : U" 0018";
    }
    return text;
}

} // namespace conversion::testing
