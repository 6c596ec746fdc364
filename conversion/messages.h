// The words of every refusal and warning, for every front end to show as
// they stand: the window beside its codes, the command-line converter on
// standard error, the batch window in its table.
#pragma once

#include "layout_check.h"
#include "pc_code.h"
#include "text.h"

#include <array>
#include <string_view>

namespace conversion {

// A text as a message quotes it: short, in curly quotes, with line breaks,
// tabs and NUL shown rather than acted on.
[[nodiscard]] Text Quote(TextView text);

// What to check in a result whose text is not laid out as the decoder reads
// it; count is the bit count the groups were made with.
[[nodiscard]] Text DescribeLayoutWarning(const LayoutWarning &warning, TextView count);

// Which numbers of a key typed in decimal its variant's frame cannot carry.
[[nodiscard]] Text DescribeOutsideFrame(const OutsideFrame &outside);

// Why a Pronto text gives no bit count, from its first four words: no word
// 4, a wrong header word before it, or a count that word 3 suggests.
[[nodiscard]] Text NoCountReason(const std::array<TextView, 4> &headerWords);

// The Bits box (the count given for a text whose word 4 names none).
[[nodiscard]] Text CountNotANumber(TextView count);
[[nodiscard]] Text NotABitCount(TextView count);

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

// The text with %1, %2 ... replaced by the arguments.
[[nodiscard]] Text Format(TextView pattern, std::initializer_list<TextView> arguments);
[[nodiscard]] Text Decimal(std::size_t number);

} // namespace conversion
