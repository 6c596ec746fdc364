// Decoding of a Pronto discrete code for a Sony SIRC signal.
//
// The decoder trusts the usual Pronto layout: four characters per word and one
// separating character, so word k starts at character 5k - 4. It checks
// nothing: any text yields words and bits (layout_check.h says when a text
// does not look like that layout).
#pragma once

#include "conversion/hex.h"
#include "conversion/sirc_frame.h"
#include "conversion/sirc_key.h"
#include "conversion/text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace conversion {

// Four header words, the lead-in pair and 20 bit pairs.
inline constexpr std::size_t kProntoWordCount = 46;
inline constexpr std::size_t kSircBitCount = sirc::kMaxBits;
// One count of a learned code's times lasts word 2 (the carrier's period)
// times this many microseconds.
inline constexpr double kProntoCountUsPerCarrierWord = 0.241246;
// SIRC's carrier word as Sony's learned codes write it: 0067, the word whose
// carrier (40.24 kHz) is the nearest above the frame's 40 kHz.
inline constexpr unsigned kSircCarrierWord
    = unsigned(1e6 / (sirc::kCarrierHz * kProntoCountUsPerCarrierWord));
static_assert(kSircCarrierWord == 0x0067);
// Characters from this position on (counted from 1) are never read.
inline constexpr std::size_t kProntoTextReadLength = 5 * kProntoWordCount - 1;

// One word of a Pronto text: at most four characters.
using ProntoWord = FixedText<4>;

// Word k (1 to 46) is at index k - 1.
using ProntoWords = std::array<ProntoWord, kProntoWordCount>;

// Bit k (1 to 20) is at index k - 1, U'0' or U'1'. Bit 1 is the first bit sent
// after the lead-in: the least significant bit of the function number.
using SircBits = std::array<char32_t, kSircBitCount>;

// Word number (1-based) of the ON-time of bit k (1-based): words 7, 9, ..., 45.
[[nodiscard]] constexpr std::size_t OnTimeWordOfBit(std::size_t bit)
{
    return 2 * bit + 5;
}

// Word k is the run of up to four characters from position 5k - 4; the
// character at 5k is skipped whatever it is. No trimming, no case change.
[[nodiscard]] ProntoWords SplitProntoWords(TextView prontoText);
// The same into words, for a caller that keeps them.
void SplitProntoWords(TextView prontoText, ProntoWords &words);

// The variant word 4 names by its count of pairs, the lead-in's and one a
// bit (conversion/sirc_frame.h): "000D" or "000d", "0010", "0015"; none for
// any other word. Of any character type, so that a reading of a text's
// bytes takes word 4 as the window does.
template <typename Word>
[[nodiscard]] constexpr const sirc::Variant *VariantOfWord4(const Word &word4)
{
    if (word4.size() != 4)
        return nullptr;
    unsigned pairs = 0;
    for (const auto c : word4) {
        const int digit = HexDigitValue(char32_t(c));
        if (digit < 0)
            return nullptr;
        pairs = pairs * 16 + unsigned(digit);
    }
    return sirc::VariantOfPairCount(pairs);
}

// The variant a count names as exact text ("12", "15", "20"); none for any
// other text, blanks included.
[[nodiscard]] const sirc::Variant *VariantOfCountText(TextView count);

// The count a word 4 of characters of any type names (VariantOfWord4); 0
// for any other word. Every reading of word 4 reads it by this, a list's
// bytes as the window's characters.
template <typename Char>
[[nodiscard]] constexpr int BitCountOfWord4(std::basic_string_view<Char> word4)
{
    const sirc::Variant *variant = VariantOfWord4(word4);
    return variant ? variant->bits : 0;
}

// "000d", "0010", "0015" (hex letters in either case) give "12", "15", "20":
// the repeated sequence is the lead-in plus 12, 15 or 20 bit pairs.
[[nodiscard]] std::optional<Text> BitCountFromWord4(TextView word4);

// The ON-time words read as a 0 bit: short bursts of 24 or 25 carrier
// periods. Every other word, the empty one included, is a 1.
inline constexpr std::array<std::string_view, 2> kShortBurstWords {"0018", "0019"};

// Whether an ON-time word of characters of any type is one of
// kShortBurstWords. Compared without a branch: the bits of a key are as good
// as random, and this runs 20 times a conversion.
template <typename Char>
[[nodiscard]] constexpr bool IsShortBurst(std::basic_string_view<Char> onTime)
{
    if (onTime.size() != 4)
        return false;
    unsigned burst = 0;
    for (const std::string_view word : kShortBurstWords)
        burst |= unsigned(onTime[0] == Char(word[0])) & unsigned(onTime[1] == Char(word[1]))
            & unsigned(onTime[2] == Char(word[2])) & unsigned(onTime[3] == Char(word[3]));
    return burst != 0;
}

// A short ON burst is a 0, every other word a 1.
[[nodiscard]] char32_t BitFromOnTime(TextView onTime);

// All 20 bits from the ON-time words, whatever the bit count.
[[nodiscard]] SircBits ReadSircBits(const ProntoWords &words);
// The bits a key's frame sends, as ReadSircBits reads them from its words:
// every bit past its count, and every bit of a key whose numbers its frame
// cannot carry (FitsItsFrame), a 0.
[[nodiscard]] SircBits SircBitsOfKey(const SircKey &key);

// The SIRC groups, each a text of bits in increasing bit number.
using BitGroup = FixedText<kSircBitCount>;
struct BitGroups
{
    std::optional<BitGroup> full; // bits 1 to 12, 15 or 20
    BitGroup function; // bits 1-7: the 7-bit command, always present
    std::optional<BitGroup> cmdHi; // bits 13-15 (15-bit) or 13-20 (20-bit extended field)
    std::optional<BitGroup> cmdLo; // bits 8-12: the 5-bit device field
};

// The count is compared as exact text with "12", "15" and "20"; for any other
// count only Function is present.
[[nodiscard]] BitGroups GroupSircBits(const SircBits &bits, TextView count);

} // namespace conversion
