// Doubts about a Pronto text's layout, for the user to see beside a result.
//
// The decoder reads word k at character 5k - 4 and takes only 0018 and 0019 as
// short bursts; that stays as it is. Texts copied from the web often arrive in
// other shapes (wrapped with indentation, cut short, with a learned burst of
// 0017), and then decode into a plausible but wrong code. These checks say so.
// They never change what the decoder gives.
#pragma once

#include "pronto.h"
#include "text.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace conversion {

struct LayoutWarning
{
    enum class Kind {
        NotFourHexDigits, // a word the code needs is not four hex digits
        CutShort, // the text ends before the last word the code needs
        ShortBurstReadAsOne, // an ON time of 0011-001F other than 0018, 0019
    };
    // Why a word is not four hex digits, from its first wrong character.
    enum class Cause {
        None,
        ExtraBlankBefore, // it starts with a blank or line break
        TooFewDigits, // digits, then a blank: it is shorter than four digits
        NotHexDigit, // it holds some other character
    };

    Kind kind = Kind::NotFourHexDigits;
    // The word concerned: the wrong word, the word the text ends in (0 for an
    // empty text), or the ON-time word of the bit.
    std::size_t word = 0;
    // ShortBurstReadAsOne: the bit. CutShort: the first bit whose ON time lies
    // in an empty or cut word, 0 when every bit is there.
    std::size_t bit = 0;
    // CutShort: how many words the code needs.
    std::size_t wordsNeeded = 0;
    Text found; // the word's text
    Cause cause = Cause::None;

    friend bool operator==(const LayoutWarning &, const LayoutWarning &) = default;
};

// The words a code of this count has: 4 header words, the lead-in pair and
// a pair per bit (30, 36, 46); only the 4 header words when the count is not
// "12", "15" or "20".
[[nodiscard]] std::size_t WordsNeeded(TextView count);

// A NotFourHexDigits warning for word k when the word holds a character that
// is not a hex digit. A word with fewer than four characters, all of them hex
// digits, is a cut word rather than a wrong one and gives nothing here.
[[nodiscard]] std::optional<LayoutWarning> CheckWord(std::size_t k, TextView word);

// Every warning for the text, decoded with this count (the text of the count
// that the groups were made with): the first wrong word, then a cut, then
// each short burst, in that order. Empty for a text in the expected layout.
[[nodiscard]] std::vector<LayoutWarning> CheckProntoLayout(TextView prontoText, TextView count);
// The same for a text already split into its words.
[[nodiscard]] std::vector<LayoutWarning>
CheckProntoLayout(TextView prontoText, const ProntoWords &words, TextView count);

// Word 3 is the length of the once part. When word 4 gives no count but word 3
// has one of the three lengths, the code sends its frame once: that count
// read from word 5 on, where the frame starts, decodes it.
[[nodiscard]] std::optional<Text> BitCountSuggestedByWord3(TextView word3);

} // namespace conversion
