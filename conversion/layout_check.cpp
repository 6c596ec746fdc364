#include "layout_check.h"

#include "pronto.h"

#include <algorithm>
#include <array>
#include <utility>

namespace conversion {

namespace {

constexpr std::size_t kHeaderWords = 4;
constexpr unsigned kShortestBurst = 0x11;
constexpr unsigned kLongestShortBurst = 0x1F;

bool IsBlank(char32_t c)
{
    switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
    case U'\v':
    case U'\f':
    case U'\u00A0':
    case U'\u1680':
    case U'\u2028':
    case U'\u2029':
    case U'\u202F':
    case U'\u205F':
    case U'\u3000':
    case U'\uFEFF':
        return true;
    default:
        return c >= U'\u2000' && c <= U'\u200A';
    }
}

// The value of each ASCII character as a hex digit, -1 for any other.
constexpr auto kHexValue = [] {
    std::array<signed char, 128> values {};
    for (int c = 0; c < 128; ++c) {
        values[c] = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'       ? c - 'a' + 10
            : c >= 'A' && c <= 'F'       ? c - 'A' + 10
                                         : -1;
    }
    return values;
}();

std::optional<unsigned> HexDigit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<unsigned>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<unsigned>(c - U'a' + 10);
    if (c >= U'A' && c <= U'F')
        return static_cast<unsigned>(c - U'A' + 10);
    return std::nullopt;
}

// The value of a word of four hex digits, or why it is not one.
struct WordReading
{
    std::optional<unsigned> value;
    LayoutWarning::Cause cause = LayoutWarning::Cause::None;
};

// The value of a word of four ASCII hex digits, the usual word, read without
// a branch apiece; -1 for any other word.
inline int FourHexDigits(TextView word)
{
    if (word.size() != 4 || (word[0] | word[1] | word[2] | word[3]) >= 128)
        return -1;
    const int digits
        = kHexValue[word[0]] | kHexValue[word[1]] | kHexValue[word[2]] | kHexValue[word[3]];
    if (digits < 0)
        return -1;
    return kHexValue[word[0]] << 12 | kHexValue[word[1]] << 8 | kHexValue[word[2]] << 4
        | kHexValue[word[3]];
}

WordReading ReadWord(TextView word)
{
    if (const int value = FourHexDigits(word); value >= 0)
        return {unsigned(value)};
    unsigned value = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto digit = HexDigit(word[i]);
        if (!digit) {
            if (!IsBlank(word[i]))
                return {std::nullopt, LayoutWarning::Cause::NotHexDigit};
            return {std::nullopt,
                    i == 0 ? LayoutWarning::Cause::ExtraBlankBefore
                           : LayoutWarning::Cause::TooFewDigits};
        }
        value = value * 16 + *digit;
    }
    return {value};
}

} // namespace

std::size_t WordsNeeded(TextView count)
{
    const auto withBits = [](std::size_t bits) { return kHeaderWords + 2 + 2 * bits; };
    if (count == U"12")
        return withBits(12);
    if (count == U"15")
        return withBits(15);
    if (count == U"20")
        return withBits(20);
    return kHeaderWords;
}

std::optional<LayoutWarning> CheckWord(std::size_t k, TextView word)
{
    const WordReading reading = ReadWord(word);
    if (reading.value)
        return std::nullopt;
    return LayoutWarning {
        LayoutWarning::Kind::NotFourHexDigits, k, 0, 0, Text(word), reading.cause};
}

std::vector<LayoutWarning> CheckProntoLayout(TextView prontoText, TextView count)
{
    return CheckProntoLayout(prontoText, SplitProntoWords(prontoText), count);
}

std::vector<LayoutWarning> CheckProntoLayout(TextView prontoText, const ProntoWords &words,
                                             TextView count)
{
    std::vector<LayoutWarning> warnings;
    const std::size_t needed = WordsNeeded(count);
    const std::size_t bitCount = needed > kHeaderWords ? (needed - kHeaderWords - 2) / 2 : 0;
    // Word k is whole when its last character, at 5k - 1, is in the text.
    const std::size_t wholeWords = std::min((prontoText.size() + 1) / 5, kProntoWordCount);

    for (std::size_t k = 1; k <= std::min(needed, wholeWords); ++k) {
        if (FourHexDigits(words[k - 1]) >= 0)
            continue;
        if (auto wrong = CheckWord(k, words[k - 1])) {
            warnings.push_back(std::move(*wrong));
            break;
        }
    }

    if (wholeWords < needed) {
        LayoutWarning cut;
        cut.kind = LayoutWarning::Kind::CutShort;
        cut.word = std::min((prontoText.size() + 4) / 5, kProntoWordCount);
        cut.wordsNeeded = needed;
        for (std::size_t bit = 1; bit <= bitCount; ++bit) {
            if (OnTimeWordOfBit(bit) > wholeWords) {
                cut.bit = bit;
                break;
            }
        }
        if (cut.word > 0)
            cut.found = Text(words[cut.word - 1].view());
        warnings.push_back(cut);
    }

    for (std::size_t bit = 1; bit <= bitCount; ++bit) {
        const std::size_t word = OnTimeWordOfBit(bit);
        if (word > wholeWords)
            break;
        const int value = FourHexDigits(words[word - 1]);
        if (value >= int(kShortestBurst) && value <= int(kLongestShortBurst)
            && BitFromOnTime(words[word - 1]) == U'1')
            warnings.push_back({LayoutWarning::Kind::ShortBurstReadAsOne, word, bit, 0,
                                Text(words[word - 1].view()), LayoutWarning::Cause::None});
    }
    return warnings;
}

std::optional<Text> BitCountSuggestedByWord3(TextView word3)
{
    return BitCountFromWord4(word3);
}

} // namespace conversion
