// The words of every refusal and warning, for every front end to show as
// they stand: the window beside its codes, the command-line converter on
// standard error, the batch window in its table.
#pragma once

#include "conversion/layout_check.h"
#include "conversion/pc_code.h"
#include "conversion/text.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace conversion {

// The words of the front end that shows a message, for the few messages that
// tell the user where to give what a text lacks: the control that takes a
// bit count, and how a code is given again. Each front end passes its own;
// every other word is the core's, the same everywhere. By default the Bits
// box's words, the box beside the code that the core's conversion counts by.
struct FrontEndWords
{
    // What the count control holds, %1 the count quoted.
    std::string_view countHolds = "The Bits box holds %1";
    // A count given to it, %1 the count.
    std::string_view countGive = "type %1 into the Bits box";
    // The same, once countHolds has named the control.
    std::string_view countGiveHere = "type %1 into it";
    // Codes are pasted and converted again; false where a code is a line of
    // a file, which is put right and read by running the program again.
    bool pasted = true;
};

// The tools every layer's messages are worded with, in UTF-8.
//
// The pattern with %1, %2 ... replaced by the arguments.
[[nodiscard]] std::string Format(std::string_view pattern,
                                 std::initializer_list<std::string_view> arguments);

// How many characters of a text a message quotes.
inline constexpr std::size_t kQuotedCharacters = 24;

// A text as a message quotes it: short, in curly quotes, with line breaks,
// tabs and NUL shown rather than acted on, and other control characters by
// their pictures, cut after shownCharacters characters with an ellipsis.
[[nodiscard]] Text Quote(TextView text, std::size_t shownCharacters = kQuotedCharacters);
// The same of UTF-8 that need not be well formed: each byte that is not part
// of a well-formed character is shown as U+FFFD, so that the message is UTF-8
// whatever it quotes and is never cut inside a character.
[[nodiscard]] std::string Quote(std::string_view utf8,
                                std::size_t shownCharacters = kQuotedCharacters);

// What a text that holds no SIRC frame is, in every message that says so.
inline constexpr std::string_view kNotSircCode = "not a Sony SIRC code";

// What to check in a result whose text is not laid out as the decoder reads
// it, or why a text that holds no SIRC frame is refused (CheckSircFrame).
// count is the bit count the groups were made with; the words a warning
// says are needed tell the bit count, so no wording depends on it now.
[[nodiscard]] Text DescribeLayoutWarning(const LayoutWarning &warning, TextView count,
                                         const FrontEndWords &words = {});

// The first sentence of a ReadFromOncePart warning: where the bits were
// read from and where the repeated frame starts, without the steps to read
// that frame, for a front end that gives its key beside it.
[[nodiscard]] Text OncePartReadFrom(const LayoutWarning &oncePart);

// The bits of a text whose short bursts the main window reads as 1 (its
// ShortBurstReadAsOne warnings, in order; other warnings are passed over),
// as a clause for what the text's timing says to follow: "Bits 4 and 9
// (0017, 001A) are short bursts the window reads as 1". Runs of three bits
// or more are a range ("bits 1 to 6"), and each burst word is named once.
[[nodiscard]] Text ShortBurstsReadAsOne(std::span<const LayoutWarning> bursts);

// A code line of a remote pasted where a Pronto code goes, described as
// such ("an NX7000 code line: Sony 12, device 1, function 21"), with the
// key's name when a name and a tab came before it, and with the step that
// converts its numbers.
[[nodiscard]] Text CodeLineNotPronto(TextView description, TextView name = {});

// Several codes, a line each, pasted where one code goes; listWindow names
// the window that takes a list, as the front end shows it.
[[nodiscard]] Text ListWhereOneCodeGoes(std::size_t codes, TextView listWindow);

// Which numbers of a key typed in decimal its variant's frame cannot carry.
[[nodiscard]] Text DescribeOutsideFrame(const OutsideFrame &outside);

// Why a Pronto text gives no bit count, from its first four words: no word
// 4, a wrong header word before it, or a count that word 3 suggests.
[[nodiscard]] Text NoCountReason(const std::array<TextView, 4> &headerWords,
                                 const FrontEndWords &words = {});

// The count given for a text whose word 4 names none (the Bits box, the
// Bits choice, --bits).
[[nodiscard]] Text CountNotANumber(TextView count, const FrontEndWords &words = {});
[[nodiscard]] Text NotABitCount(TextView count, const FrontEndWords &words = {});

// A file that is plainly not text, said once for the whole file: it holds a
// NUL byte (at byte nulByte of the file, counted from 1), or most of its
// first lines are not UTF-8 (badLines of the first lines).
struct NotTextFile
{
    enum class Kind { NulByte, NotUtf8, Utf16 };
    Kind kind;
    std::size_t nulByte = 0;
    std::size_t badLines = 0, lines = 0;
};
[[nodiscard]] Text DescribeNotTextFile(const NotTextFile &file);

// A bits box that the conversion did not write holds what the user typed.
[[nodiscard]] Text BitsNotBinary(TextView boxName, TextView typed);
[[nodiscard]] Text BitsTooManyForAField(TextView boxName, TextView hex);
[[nodiscard]] Text BitsTooMany(TextView boxName);

// The decimal entries and the protocol variant.
inline constexpr std::array<std::u32string_view, 3> kDecimalEntryNames {
    U"Device", U"The number after the dot", U"Function"};
[[nodiscard]] Text DecimalEntryRefused(TextView entryName, DecimalEntryFailure failure);
[[nodiscard]] Text NotAVariant(TextView choice);
[[nodiscard]] Text NoVariantChosen();
// A key typed in decimal with no variant chosen, converted with the bit
// count of the last code converted (bits 12, 15 or 20), as the window keeps
// it: which count that is, and where it came from.
[[nodiscard]] Text VariantKeptFromLastCode(int bits);

// A hint for a list's Pronto text that starts with a name, as when a key's
// name is set off by a space rather than a tab: its first word is not
// hexadecimal, or is a short hex word ("A") before the code's 0000. Empty for
// any other text.
[[nodiscard]] Text NameSetOffByTabHint(TextView prontoText);

[[nodiscard]] Text Decimal(std::size_t number);

} // namespace conversion
