#include "formats/text_fields.h"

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
    buffer.assign(line);
    std::erase(buffer, '\r');
    return buffer;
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
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

} // namespace formats
