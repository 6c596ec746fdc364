// The small pieces of text handling the readers share: blanks, the byte
// order mark, line ends left in a line, whole numbers and keywords.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formats {

// A space or a tab: the blanks between the fields of a line.
[[nodiscard]] constexpr bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// text without spaces and tabs at its ends.
[[nodiscard]] std::string_view TrimSpacesAndTabs(std::string_view text);

// text without spaces and tabs at its ends, nor the CR of a line end that a
// caller left in, for the readers that take a line as it is given.
[[nodiscard]] std::string_view TrimSpacesTabsAndCr(std::string_view text);

// The line without the UTF-8 byte order mark that an editor may put before
// the first line of a file; a later line keeps it, as it is then text.
[[nodiscard]] std::string_view WithoutByteOrderMark(std::string_view line, std::size_t number);

// The line without any CR in it (a file saved on Windows, or one whose line
// ends were mixed up); the copy, when one is needed, is kept in buffer.
[[nodiscard]] std::string_view WithoutCr(std::string_view line, std::string &buffer);

// Whether a line that WithoutCr would mend is blank (spaces, tabs and CRs
// only) or a comment, '#' as its first character once its CRs are
// dropped: the rule of the formats whose reader takes '#' as a comment
// only there (a Flipper file, sendir lines).
[[nodiscard]] bool IsBlankOrCommentFirst(std::string_view line);

// The next word of text, split at spaces and tabs, taken from text with the
// blanks before it; empty at the end.
[[nodiscard]] std::string_view NextWord(std::string_view &text);

// A decimal number of digits only, no sign and no blanks, that fits 32
// bits; nothing for any other text.
[[nodiscard]] std::optional<std::uint32_t> WholeNumber(std::string_view text);

// ASCII letters of either case taken as the same; every other byte only
// as itself.
[[nodiscard]] bool SameIgnoringCase(std::string_view a, std::string_view b);

// Whether word stands anywhere in text, as SameIgnoringCase compares.
[[nodiscard]] bool ContainsIgnoringCase(std::string_view text, std::string_view word);

// A whole number as firmware configurations and logs write one:
// hexadecimal after 0x or 0X, otherwise decimal; no sign, no blanks, at
// most 16 digits. Nothing for any other text.
[[nodiscard]] std::optional<std::uint64_t> PrefixedNumber(std::string_view text);

// value as those files write a code: "0x", then upper-case hexadecimal
// digits without padding ("0xA90").
[[nodiscard]] std::string PrefixedHex(std::uint64_t value);

// value in decimal digits, appended to out: for the writers that write a
// number or forty a key, with no text of its own made for each.
void AppendDecimal(std::uint64_t value, std::string &out);

} // namespace formats
