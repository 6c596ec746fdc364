#include "conversion/pronto.h"

namespace conversion {

namespace {

constexpr std::size_t kFunctionBits = 7;
constexpr std::size_t kCmdLoLastBit = 12;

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
    for (; k <= kProntoWordCount && 5 * k - 1 <= prontoText.size(); ++k)
        words[k - 1].assign(TextView(prontoText.data() + 5 * k - 5, ProntoWord::kCapacity));
    for (; k <= kProntoWordCount; ++k) {
        const std::size_t start = 5 * k - 5; // position 5k - 4, counted from 0
        words[k - 1].assign(start < prontoText.size()
                                ? prontoText.substr(start, ProntoWord::kCapacity)
                                : TextView());
    }
}

std::optional<Text> BitCountFromWord4(TextView word4)
{
    switch (BitCountOfWord4(word4)) {
    case 12:
        return Text(U"12");
    case 15:
        return Text(U"15");
    case 20:
        return Text(U"20");
    default:
        return std::nullopt;
    }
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
    groups.function = BitRange(bits, 1, kFunctionBits);

    std::size_t last = 0;
    if (count == U"12")
        last = 12;
    else if (count == U"15")
        last = 15;
    else if (count == U"20")
        last = 20;
    if (last == 0)
        return groups;

    groups.full = BitRange(bits, 1, last);
    groups.cmdLo = BitRange(bits, kFunctionBits + 1, kCmdLoLastBit);
    if (last > kCmdLoLastBit)
        groups.cmdHi = BitRange(bits, kCmdLoLastBit + 1, last);
    return groups;
}

} // namespace conversion
