#include "conversion/layout_check.h"

#include "conversion/hex.h"
#include "conversion/pronto.h"
#include "conversion/sirc_frame.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

namespace conversion {

namespace {

constexpr std::size_t kHeaderWords = 4;

// The bursts that are a 0 by their timing, within the tolerance of a 0's 1T
// on (420-780 us), in the counts of SIRC's own carrier word (0067): the main
// window reads only 0018 and 0019 as 0, so it reads any other of them as a 1
// where a receiver sees a 0.
constexpr double kSircCountUs = kSircCarrierWord * kProntoCountUsPerCarrierWord;
constexpr double kZeroOnCounts = sirc::kZeroOnUnits * sirc::kNominalUnitUs / kSircCountUs;
constexpr unsigned kLongestShortBurst = unsigned(kZeroOnCounts * (1 + sirc::kTolerance));
constexpr unsigned kShortestBurst = [] {
    const double least = kZeroOnCounts * (1 - sirc::kTolerance);
    return unsigned(least) + (double(unsigned(least)) < least ? 1 : 0);
}();
static_assert(kShortestBurst == 0x11 && kLongestShortBurst == 0x1F,
              "a change of tolerance moves the bursts warned of: the warning's tests with it");

// SIRC's lead-in, and how far from it a learned one may lie and still be
// taken for it.
constexpr double kSircLeadInOn = sirc::kLeadInOnUnits * sirc::kNominalUnitUs;
constexpr double kSircLeadInOff = sirc::kLeadInOffUnits * sirc::kNominalUnitUs;
constexpr double kLeadInTolerance = sirc::kLeadInLikeFactor;
// The least a code needs to be worth tidying: the header and the lead-in.
constexpr std::size_t kTidyLeastWords = kHeaderWords + 2;

// A byte-order mark counts as a blank here as well: a text copied from a
// file that starts with one holds it before word 1, and the warning then says
// there is something before the word rather than that a digit is wrong. It
// is no blank elsewhere: the timing reading takes it as part of word 1.
bool IsBlankOrByteOrderMark(char32_t c)
{
    return IsBlank(c) || c == U'\uFEFF';
}

// The value of a word of four hex digits, or why it is not one.
struct WordReading
{
    std::optional<unsigned> value;
    LayoutWarning::Cause cause = LayoutWarning::Cause::None;
};

// The words of a text as the main window cuts them, for the checks below:
// a text's words split already, or those of a text of ASCII bytes read in
// place, each character a byte, for a list's fast path.
struct SplitWords
{
    const ProntoWords &words;
    TextView operator[](std::size_t i) const { return words[i].view(); }
    // Word k is whole when it has its four characters: the words are cut
    // by position, so every word before a whole one is whole too.
    std::size_t wholeWords() const
    {
        std::size_t whole = 0;
        while (whole < kProntoWordCount && words[whole].size() == 4)
            ++whole;
        return whole;
    }
};
struct AsciiWords
{
    std::string_view text;
    // As SplitProntoWords cuts them: up to four characters from 5k - 4.
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t start = 5 * i;
        return start < text.size()
            ? std::string_view(text.data() + start, std::min<std::size_t>(4, text.size() - start))
            : std::string_view();
    }
    std::size_t wholeWords() const { return std::min((text.size() + 1) / 5, kProntoWordCount); }
};

Text TextOf(TextView word)
{
    return Text(word);
}
Text TextOf(std::string_view asciiWord)
{
    return FromAscii(asciiWord);
}

template <typename Word> bool IsLearnedFormat(Word word)
{
    return word.size() == 4 && word[0] == '0' && word[1] == '0' && word[2] == '0' && word[3] == '0';
}

// The value of a word of four ASCII hex digits, the usual word, read without
// a branch apiece; -1 for any other word.
template <typename Word> int FourHexDigits(Word word)
{
    if (word.size() != 4)
        return -1;
    const unsigned a = static_cast<std::make_unsigned_t<typename Word::value_type>>(word[0]),
                   b = static_cast<std::make_unsigned_t<typename Word::value_type>>(word[1]),
                   c = static_cast<std::make_unsigned_t<typename Word::value_type>>(word[2]),
                   d = static_cast<std::make_unsigned_t<typename Word::value_type>>(word[3]);
    // A byte is below 256, which the digit table covers; a character of a
    // text may be past it.
    if constexpr (!std::is_same_v<typename Word::value_type, char>) {
        if ((a | b | c | d) >= 128)
            return -1;
    }
    return FourHexDigitsValue(a, b, c, d);
}

// Whether a word is four hex digits, without its value.
template <typename Word> bool IsFourHexDigits(Word word)
{
    if (word.size() != 4)
        return false;
    if constexpr (std::is_same_v<typename Word::value_type, char>) {
        const auto at = [&word](std::size_t i) {
            return kHexDigitValues[static_cast<unsigned char>(word[i])];
        };
        return (at(0) | at(1) | at(2) | at(3)) >= 0;
    } else {
        return FourHexDigits(word) >= 0;
    }
}

int FourHexDigits(const ProntoWord &word)
{
    return FourHexDigits(word.view());
}

template <typename Word> WordReading ReadWord(Word word)
{
    if (const int value = FourHexDigits(word); value >= 0)
        return {unsigned(value)};
    unsigned value = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c
            = char32_t(static_cast<std::make_unsigned_t<typename Word::value_type>>(word[i]));
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            if (!IsBlankOrByteOrderMark(c))
                return {std::nullopt, LayoutWarning::Cause::NotHexDigit};
            return {std::nullopt,
                    i == 0 ? LayoutWarning::Cause::ExtraBlankBefore
                           : LayoutWarning::Cause::TooFewDigits};
        }
        value = value * 16 + unsigned(digit);
    }
    return {value};
}

bool Near(double time, double sirc)
{
    return time >= sirc / kLeadInTolerance && time <= sirc * kLeadInTolerance;
}

} // namespace

std::size_t WordsNeeded(TextView count)
{
    // Word 4's pairs after the header, two words each.
    const sirc::Variant *variant = VariantOfCountText(count);
    return kHeaderWords + (variant ? 2 * std::size_t(variant->pairCount) : 0);
}

namespace {

template <typename Word> std::optional<LayoutWarning> CheckWordOf(std::size_t k, Word word)
{
    const WordReading reading = ReadWord(word);
    if (reading.value)
        return std::nullopt;
    return LayoutWarning {
        LayoutWarning::Kind::NotFourHexDigits, k, 0, 0, TextOf(word), reading.cause};
}

} // namespace

std::optional<LayoutWarning> CheckWord(std::size_t k, TextView word)
{
    return CheckWordOf(k, word);
}

namespace {

template <typename Words> std::optional<LayoutWarning> CheckSircLeadInOf(const Words &words)
{
    std::array<int, 6> values {};
    for (std::size_t k = 1; k <= values.size(); ++k) {
        values[k - 1] = FourHexDigits(words[k - 1]);
        if (values[k - 1] < 0)
            return std::nullopt;
    }
    LayoutWarning warning;
    warning.kind = LayoutWarning::Kind::NotSirc;
    if (!IsLearnedFormat(words[0])) {
        warning.word = 1;
        warning.found = TextOf(words[0]);
        return warning;
    }
    // With no carrier there are no times to judge by.
    const int carrier = values[1];
    if (carrier == 0)
        return std::nullopt;
    const double period = carrier * kProntoCountUsPerCarrierWord;
    const auto isSircLeadIn = [period](int onWord, int offWord) {
        return Near(onWord * period, kSircLeadInOn) && Near(offWord * period, kSircLeadInOff);
    };
    if (isSircLeadIn(values[4], values[5]))
        return std::nullopt;
    // The once part's first pair is a start-up burst: the repeated frame,
    // where the text shows it, tells.
    if (const std::size_t oncePairs = std::size_t(values[2]); oncePairs > 0) {
        const std::size_t frame = 5 + 2 * oncePairs;
        if (frame + 1 <= kProntoWordCount) {
            const int frameOn = FourHexDigits(words[frame - 1]);
            const int frameOff = FourHexDigits(words[frame]);
            if (frameOn >= 0 && frameOff >= 0 && isSircLeadIn(frameOn, frameOff))
                return std::nullopt;
        }
    }
    const double on = values[4] * period;
    const double off = values[5] * period;
    warning.word = 5;
    warning.leadInOn = static_cast<unsigned long>(on + 0.5);
    warning.leadInOff = static_cast<unsigned long>(off + 0.5);
    return warning;
}

// The bit count a header word names, as BitCountFromWord4 reads it ("000d"
// or "000D", "0010", "0015"); 0 for any other word.
template <typename Word> int BitCountNamedBy(Word word)
{
    const sirc::Variant *variant = VariantOfWord4(word);
    return variant ? variant->bits : 0;
}

// The bit count a count gives, as BitsCodeFromCount reads it (a whole
// number, blanks around it allowed): 12, 15 or 20, otherwise 0.
int BitCountGivenBy(TextView count)
{
    int value = 0;
    for (char32_t c : TrimBlanks(count)) {
        if (c < U'0' || c > U'9')
            return 0;
        value = std::min(value * 10 + int(c - U'0'), 1000);
    }
    return sirc::VariantOf(value) ? value : 0;
}

template <typename Words>
std::optional<LayoutWarning> CheckSircFrameOf(const Words &words, TextView count,
                                              bool lengths = true)
{
    const auto suggested = TrimBlanks(count).empty() ? BitCountSuggestedByWord3(TextOf(words[2]))
                                                     : std::optional<Text>();
    const std::size_t needed = WordsNeeded(suggested ? TextView(*suggested) : count);
    const std::size_t wholeWords = words.wholeWords();

    if (!IsLearnedFormat(words[0])) {
        if (auto wrong = CheckWordOf(1, words[0]))
            return wrong;
        if (FourHexDigits(words[0]) >= 0) {
            LayoutWarning notSirc;
            notSirc.kind = LayoutWarning::Kind::NotSirc;
            notSirc.word = 1;
            notSirc.found = TextOf(words[0]);
            return notSirc;
        }
    }
    // Header words out of shape may leave the frame in place; a frame word
    // out of shape is one the bits cannot be read from, and the first wrong
    // word of the text is why.
    const std::size_t frameEnd = std::min(std::max(needed, kHeaderWords + 2), wholeWords);
    // Nearly every text's frame words are: looked over without a branch a
    // word, and only a text with a wrong one searched for it.
    bool allHex = true;
    for (std::size_t k = kHeaderWords + 1; k <= frameEnd; ++k)
        allHex &= IsFourHexDigits(words[k - 1]);
    for (std::size_t k = kHeaderWords + 1; !allHex && k <= frameEnd; ++k) {
        if (FourHexDigits(words[k - 1]) >= 0)
            continue;
        for (std::size_t first = 1; first <= k; ++first) {
            if (auto wrong = CheckWordOf(first, words[first - 1]))
                return wrong;
        }
    }
    if (auto notSirc = CheckSircLeadInOf(words))
        return notSirc;
    if (needed > kHeaderWords && wholeWords < needed - 1) {
        // Only the lead-out may be cut: every bit before it is there.
        LayoutWarning cut;
        cut.kind = LayoutWarning::Kind::CutShort;
        while (cut.word < kProntoWordCount && !words[cut.word].empty())
            ++cut.word;
        cut.wordsNeeded = needed;
        cut.bit = 1;
        while (OnTimeWordOfBit(cut.bit) <= wholeWords)
            ++cut.bit;
        if (cut.word > 0)
            cut.found = TextOf(words[cut.word - 1]);
        return cut;
    }

    // A count serves only a frame whose header names no other length: read
    // at another, the frame from word 5 gives the bits of another key.
    const int given = lengths ? BitCountGivenBy(count) : 0;
    if (given == 0)
        return std::nullopt;
    const int word4Count = BitCountNamedBy(words[3]);
    const int word3Count = BitCountNamedBy(words[2]);
    const std::size_t word = word4Count != 0 && word4Count != given ? 4
        : word3Count != 0 && word3Count != given                    ? 3
                                                                    : 0;
    if (word == 0)
        return std::nullopt;
    // A text that lacks the frame of the length its word names is refused
    // for that, so that giving that count leads to a code.
    const int named = word == 4 ? word4Count : word3Count;
    const char32_t namedCount[] = {char32_t(U'0' + named / 10), char32_t(U'0' + named % 10)};
    if (auto lacking = CheckSircFrameOf(words, TextView(namedCount, 2), false))
        return lacking;
    LayoutWarning contradicted;
    contradicted.kind = LayoutWarning::Kind::CountContradicted;
    contradicted.word = word;
    contradicted.found = TextOf(words[word - 1]);
    contradicted.count = Text(count);
    if (word == 3 && word4Count == given)
        contradicted.word4 = TextOf(words[3]);
    return contradicted;
}

} // namespace

std::optional<LayoutWarning> CheckSircLeadIn(const ProntoWords &words)
{
    return CheckSircLeadInOf(SplitWords {words});
}

std::optional<LayoutWarning> CheckSircFrame(const ProntoWords &words, TextView count)
{
    return CheckSircFrameOf(SplitWords {words}, count);
}

bool HoldsSircFrame(std::string_view asciiText, TextView count)
{
    return !CheckSircFrameOf(AsciiWords {asciiText}, count);
}

std::optional<LayoutWarning> CheckOncePart(TextView word3, TextView word4)
{
    const int oncePairs = FourHexDigits(word3);
    if (oncePairs <= 0 || !BitCountFromWord4(word4))
        return std::nullopt;
    LayoutWarning warning;
    warning.kind = LayoutWarning::Kind::ReadFromOncePart;
    warning.word = 3;
    warning.frameStart = 5 + 2 * std::size_t(oncePairs);
    warning.found = Text(word3);
    return warning;
}

std::optional<LayoutWarning> WrongHeaderWord(const std::array<TextView, 4> &headerWords)
{
    if (headerWords[3].empty())
        return std::nullopt;
    for (std::size_t k = 1; k <= headerWords.size(); ++k) {
        if (auto wrong = CheckWord(k, headerWords[k - 1]))
            return wrong;
    }
    return std::nullopt;
}

bool SaysWordsAreMisplaced(const LayoutWarning &warning)
{
    return warning.kind == LayoutWarning::Kind::NotFourHexDigits;
}

std::optional<Text> TidyProntoText(TextView prontoText)
{
    std::vector<TextView> tokens;
    for (std::size_t at = 0; at < prontoText.size();) {
        while (at < prontoText.size() && IsBlankOrByteOrderMark(prontoText[at]))
            ++at;
        const std::size_t start = at;
        while (at < prontoText.size() && !IsBlankOrByteOrderMark(prontoText[at]))
            ++at;
        if (at > start)
            tokens.push_back(prontoText.substr(start, at - start));
    }
    const auto isWord = [](TextView token) { return FourHexDigits(token) >= 0; };
    // A run of hex digits of another length is a word cut or run together
    // with the next: the code's own words, which tidying would lose.
    const auto isBrokenWord = [](TextView token) {
        return std::all_of(token.begin(), token.end(), [](char32_t c) { return IsHexDigit(c); });
    };

    // The first run of words long enough to be a code.
    std::size_t first = 0;
    std::size_t end = 0;
    for (std::size_t i = 0; i < tokens.size(); i = std::max(end, i + 1)) {
        end = i;
        while (end < tokens.size() && isWord(tokens[end]))
            ++end;
        if (end - i >= kTidyLeastWords) {
            first = i;
            break;
        }
    }
    if (end - first < kTidyLeastWords || (end < tokens.size() && isBrokenWord(tokens[end])))
        return std::nullopt;

    // A name may itself look like a word ("Fade", "Beef"): the code starts
    // at the first word whose header has a carrier and names no more pairs
    // than follow it. A code cut short has no such word; it then starts where
    // the run does, unless the run follows a broken word of its own.
    std::size_t start = first;
    for (; start + kHeaderWords <= end; ++start) {
        const auto value
            = [&](std::size_t k) { return std::size_t(FourHexDigits(tokens[start + k - 1])); };
        if (value(2) != 0 && kHeaderWords + 2 * (value(3) + value(4)) <= end - start
            && value(3) + value(4) > 0)
            break;
    }
    if (start + kHeaderWords > end) {
        if (first > 0 && isBrokenWord(tokens[first - 1]))
            return std::nullopt;
        start = first;
    }

    Text tidy;
    tidy.reserve(5 * (end - start));
    for (std::size_t i = start; i < end; ++i) {
        if (i > start)
            tidy += U' ';
        tidy += tokens[i];
    }
    if (tidy == prontoText)
        return std::nullopt;
    return tidy;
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

    if (auto notSirc = CheckSircLeadIn(words))
        warnings.push_back(std::move(*notSirc));

    for (std::size_t k = 1; k <= std::min(needed, wholeWords); ++k) {
        if (FourHexDigits(words[k - 1]) >= 0)
            continue;
        if (auto wrong = CheckWord(k, words[k - 1])) {
            warnings.push_back(std::move(*wrong));
            break;
        }
    }

    if (auto once = CheckOncePart(words[2], words[3]))
        warnings.push_back(std::move(*once));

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
