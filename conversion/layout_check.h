// Doubts about a Pronto text's layout, for the user to see beside a result.
//
// The decoder reads word k at character 5k - 4 and takes only 0018 and 0019 as
// short bursts; that stays as it is. Texts copied from the web often arrive in
// other shapes (wrapped with indentation, cut short, with a learned burst of
// 0017, with a once part before the frame, or not a SIRC code at all), and
// then decode into a plausible but wrong code. These checks say so. They never
// change what the decoder gives.
#pragma once

#include "conversion/pronto.h"
#include "conversion/text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace conversion {

struct LayoutWarning
{
    enum class Kind {
        NotFourHexDigits, // a word the code needs is not four hex digits
        CutShort, // the text ends before the last word the code needs
        ShortBurstReadAsOne, // an ON time of 0011-001F other than 0018, 0019
        NotSirc, // word 1 is not 0000, or the lead-in is far from SIRC's
        ReadFromOncePart, // word 3 names a once part: the bits came from it
        // Word 3 (or word 4) names a frame length other than the count the
        // text is read with: the bits of another length's frame.
        CountContradicted,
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
    // empty text), the ON-time word of the bit, word 1 or 5 for a text that is
    // not SIRC, word 3 for a once part, the word whose length the count
    // contradicts.
    std::size_t word = 0;
    // ShortBurstReadAsOne: the bit. CutShort: the first bit whose ON time lies
    // in an empty or cut word, 0 when every bit is there.
    std::size_t bit = 0;
    // CutShort: how many words the code needs.
    std::size_t wordsNeeded = 0;
    Text found; // the word's text
    Cause cause = Cause::None;
    // ReadFromOncePart: the first word of the repeated frame, which may lie
    // past the words the decoder reads.
    std::size_t frameStart = 0;
    // NotSirc from the lead-in: its ON and OFF times, in microseconds.
    unsigned long leadInOn = 0;
    unsigned long leadInOff = 0;
    // CountContradicted: the count the text was read with, as given, and
    // word 4 when that count is word 4's own (empty when it was given for a
    // word 4 that names none).
    Text count {};
    Text word4 {};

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
// that the groups were made with): a text that is not SIRC, the first wrong
// word, the once part, then a cut, then each short burst, in that order.
// Empty for a text in the expected layout.
[[nodiscard]] std::vector<LayoutWarning> CheckProntoLayout(TextView prontoText, TextView count);
// The same for a text already split into its words.
[[nodiscard]] std::vector<LayoutWarning>
CheckProntoLayout(TextView prontoText, const ProntoWords &words, TextView count);

// A NotSirc warning when the text plainly is not a Sony SIRC code: word 1 is
// not 0000 (SIRC is a modulated code, learned as 0000), or the lead-in pair
// (words 5 and 6) at the carrier of word 2 is far from SIRC's 2.4 ms on and
// 0.6 ms off. Nothing when one of words 1 to 6 is not four hex digits: the
// layout warnings speak for such a text, which may be a SIRC code misplaced.
// A once part may open with a start-up burst of its own: when word 3 names
// one, a SIRC lead-in at the start of the repeated frame, within the words
// read, serves as well.
[[nodiscard]] std::optional<LayoutWarning> CheckSircLeadIn(const ProntoWords &words);

// Why the words, read with this count, hold no SIRC frame to take a code
// from, as the warning that says so: word 1 is not 0000 (NotSirc, or
// NotFourHexDigits for a word 1 that is no hex word), the lead-in is not
// SIRC's (NotSirc), a word from the lead-in to the frame's last is not four
// hex digits (NotFourHexDigits, naming the first wrong word of the text,
// which misplaces the rest), or a bit lies past the end of the text
// (CutShort, with its first missing bit), or word 3 or word 4 names one of
// the three lengths and the count is another of them (CountContradicted:
// the frame from word 5 would be read at a length its own header denies;
// a text that lacks the frame its word names is refused for that, as the
// check at that length finds it, so that the advice to give that count
// leads to a code). Nothing for a text that holds the frame, a lead-out cut
// short included. A count that is not 12, 15 or 20
// checks the header and the lead-in only, except a blank one for a text
// whose word 3 suggests a count (BitCountSuggestedByWord3): that count is
// checked, so that the advice to give it leads to a code or to this.
[[nodiscard]] std::optional<LayoutWarning> CheckSircFrame(const ProntoWords &words, TextView count);
// Whether CheckSircFrame finds the frame in a text of ASCII characters (each
// byte a character), its words cut from the bytes in place: for a list's
// fast path, which reads many keys and needs no warning.
[[nodiscard]] bool HoldsSircFrame(std::string_view asciiText, TextView count);

// A ReadFromOncePart warning when word 3 names a once part and word 4 a
// count: the decoder reads from word 5, inside the once part, while the frame
// that the remote repeats starts at word 5 + 2 x word 3.
[[nodiscard]] std::optional<LayoutWarning> CheckOncePart(TextView word3, TextView word4);

// The wrong header word that the refusal of a text with no bit count names
// (NoCountReason), when it names one: there is a word 4, and one of words 1
// to 4 is not four hex digits.
[[nodiscard]] std::optional<LayoutWarning>
WrongHeaderWord(const std::array<TextView, 4> &headerWords);

// True for a warning that says words are misplaced, so that every later word
// is misread: a name before the code, a double blank, a word cut short.
[[nodiscard]] bool SaysWordsAreMisplaced(const LayoutWarning &warning);

// The code a text holds, as the decoder reads it best: its four-digit hex
// words, after any name in front of them, each set off by one space. Nothing
// when the text holds no such run of words (at least a header and a lead-in),
// when the run is broken by a word of other length, or when the text is
// already written that way.
[[nodiscard]] std::optional<Text> TidyProntoText(TextView prontoText);

// Word 3 is the length of the once part. When word 4 gives no count but word 3
// has one of the three lengths, the code sends its frame once: that count
// read from word 5 on, where the frame starts, decodes it.
[[nodiscard]] std::optional<Text> BitCountSuggestedByWord3(TextView word3);

} // namespace conversion
