// Decoding of a Pronto discrete code for a Sony SIRC signal.
//
// The decoder trusts the usual Pronto layout: four characters per word and one
// separating character, so word k starts at character 5k - 4. It checks
// nothing: any text yields words and bits (layout_check.h says when a text
// does not look like that layout).
#pragma once

#include "conversion/sirc_frame.h"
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

// The words 4 that name a count, with it: the repeated sequence is the
// lead-in plus 12, 15 or 20 bit pairs. Hex letters are read in either case.
struct Word4Count
{
    std::string_view word; // in lower case
    int bits;
};
inline constexpr std::array<Word4Count, 3> kWord4Counts {
    {{"000d", 12}, {"0010", 15}, {"0015", 20}}};

// The count a word 4 of characters of any type names by kWord4Counts; 0 for
// any other word. Every reading of word 4 reads it by this, a list's bytes
// as the window's characters.
template <typename Char>
[[nodiscard]] constexpr int BitCountOfWord4(std::basic_string_view<Char> word4)
{
    const auto lower = [](Char c) { return c >= Char('A') && c <= Char('Z') ? c - 'A' + 'a' : c; };
    for (const Word4Count &count : kWord4Counts) {
        if (word4.size() != count.word.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < word4.size(); ++i)
            same = same && lower(word4[i]) == Char(count.word[i]);
        if (same)
            return count.bits;
    }
    return 0;
}

// "000d", "0010", "0015" (hex letters in either case) give "12", "15", "20".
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
