/*
 * Trimming narrows a view of the caller's characters; Reverse and FromAscii build new texts.
 */
#include "conversion/text.h"

namespace conversion {

TextView TrimBlanks(TextView text)
{
    while (!text.empty() && IsBlankAroundTypedNumber(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankAroundTypedNumber(text.back()))
        text.remove_suffix(1);
    return text;
}

Text Reverse(TextView text)
{
    return Text(text.rbegin(), text.rend());
}

Text FromAscii(std::string_view ascii)
{
    // Each byte becomes one character, so UTF-8 sequences are not decoded.
    return Text(ascii.begin(), ascii.end());
}

} // namespace conversion
