// Hexadecimal digits, read and written: the one definition that the code's
// fields, the Pronto words and every file format's numbers share.
#pragma once

#include <array>
#include <string_view>

namespace conversion {

// The digits as every code and file here writes them: in upper case.
inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The value of a hexadecimal digit of either case; -1 for any other
// character. A char is read as itself, so a byte of a UTF-8 sequence is no
// digit.
[[nodiscard]] constexpr int HexDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'A' && c <= U'F')
        return int(c - U'A' + 10);
    if (c >= U'a' && c <= U'f')
        return int(c - U'a' + 10);
    return -1;
}

[[nodiscard]] constexpr bool IsHexDigit(char32_t c)
{
    return HexDigitValue(c) >= 0;
}

// The two upper-case digits of value's low byte: 26 gives "1A".
[[nodiscard]] constexpr std::array<char, 2> HexByte(unsigned value)
{
    return {kHexDigits[(value >> 4) & 0xF], kHexDigits[value & 0xF]};
}

} // namespace conversion
