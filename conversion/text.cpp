#include "conversion/text.h"

namespace conversion {

namespace {

bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u00A0';
}

} // namespace

TextView TrimBlanks(TextView text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

Text Reverse(TextView text)
{
    return Text(text.rbegin(), text.rend());
}

Text FromAscii(std::string_view ascii)
{
    return Text(ascii.begin(), ascii.end());
}

} // namespace conversion
