#include "conversion/pronto.h"

#include <algorithm>

namespace conversion {

namespace {

// Bits counted from 1: the function's are 1 to 7 (conversion/sirc_frame.h),
// the code line's device's the next 5, to this one.
constexpr std::size_t kCmdLoLastBit = sirc::kFunctionWidth + sirc::kCodeDeviceWidth;

// first and last count from 1 and are both included: 8 to 12 starts at index 7 and takes 5 bits.
BitGroup BitRange(const SircBits &bits, std::size_t first, std::size_t last)
{
    return BitGroup(TextView(bits.data() + first - 1, last - first + 1));
}

} // namespace

ProntoWords SplitProntoWords(TextView prontoText)
{
    ProntoWords words;
    SplitProntoWords(prontoText, words);
    return words;
}

void SplitProntoWords(TextView prontoText, ProntoWords &words)
{
    // The words of a whole code, copied four characters at a time.
    std::size_t k = 1;
    // Takes the words that lie wholly within the text; the next loop handles a partial word and
    // the missing ones. Of 17 characters, words 1 to 3 are copied here and word 4 gets the last
    // two.
    for (; k <= kProntoWordCount && 5 * k - 1 <= prontoText.size(); ++k)
        words[k - 1].assign(TextView(prontoText.data() + 5 * k - 5, ProntoWord::kCapacity));
    for (; k <= kProntoWordCount; ++k) {
        const std::size_t start = 5 * k - 5; // position 5k - 4, counted from 0
        words[k - 1].assign(start < prontoText.size()
                                ? prontoText.substr(start, ProntoWord::kCapacity)
                                : TextView());
    }
}

const sirc::Variant *VariantOfCountText(TextView count)
{
    // Every count has two digits, none a leading zero.
    static_assert(std::all_of(sirc::kVariants.begin(), sirc::kVariants.end(),
                              [](const sirc::Variant &v) { return v.bits >= 10 && v.bits <= 99; }));
    if (count.size() != 2 || count[0] < U'1' || count[0] > U'9' || count[1] < U'0'
        || count[1] > U'9')
        return nullptr;
    return sirc::VariantOf(int(count[0] - U'0') * 10 + int(count[1] - U'0'));
}

std::optional<Text> BitCountFromWord4(TextView word4)
{
    const sirc::Variant *variant = VariantOfWord4(word4);
    if (!variant)
        return std::nullopt;
    return Text {char32_t(U'0' + variant->bits / 10), char32_t(U'0' + variant->bits % 10)};
}

char32_t BitFromOnTime(TextView onTime)
{
    return IsShortBurst(onTime) ? U'0' : U'1';
}

SircBits ReadSircBits(const ProntoWords &words)
{
    SircBits bits;
    for (std::size_t k = 1; k <= kSircBitCount; ++k)
        bits[k - 1] = IsShortBurst(TextView(words[OnTimeWordOfBit(k) - 1])) ? U'0' : U'1';
    return bits;
}

SircBits SircBitsOfKey(const SircKey &key)
{
    const std::uint32_t frame = FitsItsFrame(key) ? FrameBits(key) : 0;
    SircBits bits;
    for (std::size_t k = 1; k <= kSircBitCount; ++k)
        bits[k - 1] = frame >> (k - 1) & 1 ? U'1' : U'0';
    return bits;
}

BitGroups GroupSircBits(const SircBits &bits, TextView count)
{
    BitGroups groups;
    groups.function = BitRange(bits, 1, sirc::kFunctionWidth);

    const sirc::Variant *variant = VariantOfCountText(count);
    if (!variant)
        return groups;
    const std::size_t last = std::size_t(variant->bits);

    groups.full = BitRange(bits, 1, last);
    groups.cmdLo = BitRange(bits, sirc::kFunctionWidth + 1, kCmdLoLastBit);
    if (last > kCmdLoLastBit)
        groups.cmdHi = BitRange(bits, kCmdLoLastBit + 1, last);
    return groups;
}

} // namespace conversion
