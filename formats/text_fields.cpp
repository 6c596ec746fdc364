/*
 * Cuts and reads single lines for the format readers, and formats numbers for the writers. The
 * trimming and word functions return views into the caller's text and copy nothing, so that text
 * must outlive them; the one exception fills a buffer the caller owns. The number readers accept a
 * text whole or not at all.
 */
#include "formats/text_fields.h"

#include "conversion/hex.h"

#include <algorithm>
#include <charconv>

namespace formats {

namespace {

constexpr char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

std::string_view TrimSpacesAndTabs(std::string_view text)
{
    while (!text.empty() && IsSpaceOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpaceOrTab(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimSpacesTabsAndCr(std::string_view text)
{
    text = TrimSpacesAndTabs(text);
    // Blanks are trimmed again after each CR, since more may stand before it: "b \r\t\r" loses the
    // last CR, then the tab, the next CR and the space. A CR inside the text ends the loop and
    // stays.
    while (!text.empty() && text.back() == '\r')
        text = TrimSpacesAndTabs(text.substr(0, text.size() - 1));
    return text;
}

std::string_view WithoutByteOrderMark(std::string_view line, std::size_t number)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (number == 1 && line.starts_with(kBom))
        line.remove_prefix(kBom.size());
    return line;
}

std::string_view WithoutCr(std::string_view line, std::string &buffer)
{
    if (line.find('\r') == std::string_view::npos)
        return line;
    // The returned view now points into buffer, so it holds only until buffer is next changed or
    // destroyed.
    buffer.assign(line);
    std::erase(buffer, '\r');
    return buffer;
}

bool IsBlankOrCommentFirst(std::string_view line)
{
    const std::size_t first = line.find_first_not_of('\r');
    // first is npos only for a line that is empty or all CRs; the blank test is then true and
    // line[first] is never evaluated.
    return line.find_first_not_of(" \t\r") == std::string_view::npos || line[first] == '#';
}

std::string_view NextWord(std::string_view &text)
{
    text = TrimSpacesAndTabs(text);
    std::size_t end = 0;
    while (end < text.size() && !IsSpaceOrTab(text[end]))
        ++end;
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

std::optional<std::uint32_t> WholeNumber(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first non-digit, so "1.0" is caught only by comparing end.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

bool ContainsIgnoringCase(std::string_view text, std::string_view word)
{
    // Adding to i, rather than subtracting the sizes, keeps a word longer than text from wrapping
    // round below zero.
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
        if (SameIgnoringCase(text.substr(i, word.size()), word))
            return true;
    return false;
}

std::optional<std::uint64_t> PrefixedNumber(std::string_view text)
{
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && Lower(text[1]) == 'x') {
        base = 16;
        text.remove_prefix(2);
    }
    // Sixteen hexadecimal digits just fill 64 bits, so value cannot overflow below; leading zeros
    // count towards the limit.
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = base == 16 ? conversion::HexDigitValue(char32_t(c))
            : c >= '0' && c <= '9'   ? c - '0'
                                     : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * base + unsigned(digit);
    }
    return value;
}

std::string PrefixedHex(std::uint64_t value)
{
    std::string text = "0x";
    conversion::AppendHex(value, 1, text);
    return text;
}

void AppendDecimal(std::uint64_t value, std::string &out)
{
    // The largest 64-bit value has 20 digits, so to_chars always has room.
    char digits[20];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

} // namespace formats
