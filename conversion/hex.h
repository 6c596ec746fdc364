// Hexadecimal digits, read and written: the one definition that the code's
// fields, the Pronto words and every file format's numbers share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace conversion {

// The digits as every code and file here writes them: in upper case, but
// for the words of a Pronto text, which are written in lower case.
inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";
inline constexpr std::string_view kLowerHexDigits = "0123456789abcdef";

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

// The value of each byte as a hexadecimal digit, -1 for any other: for the
// readers that take a whole word of digits without a branch apiece.
inline constexpr std::array<signed char, 256> kHexDigitValues = [] {
    std::array<signed char, 256> values {};
    for (std::size_t c = 0; c < values.size(); ++c)
        values[c] = static_cast<signed char>(HexDigitValue(char32_t(c)));
    return values;
}();

// The value of four hexadecimal digits given as bytes (each below 256), the
// first the most significant, without a test: negative when any is no digit
// (its -1 sets every bit above it), so that a reader of many words (a
// Pronto text's) tests them all at once.
[[nodiscard]] constexpr int FourHexDigitsOrNegative(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return kHexDigitValues[a] * 4096 | kHexDigitValues[b] * 256 | kHexDigitValues[c] * 16
        | kHexDigitValues[d];
}

// The same, -1 when any is no digit. A word of a Pronto text is four
// digits: read without a branch apiece.
[[nodiscard]] constexpr int FourHexDigitsValue(unsigned a, unsigned b, unsigned c, unsigned d)
{
    const int value = FourHexDigitsOrNegative(a, b, c, d);
    return value < 0 ? -1 : value;
}

// The value of one to maxDigits hexadecimal digits of either case, of any
// character type; nothing for an empty, longer or other text.
template <typename View>
[[nodiscard]] constexpr std::optional<std::uint32_t> ReadHex(const View &digits,
                                                             std::size_t maxDigits)
{
    if (digits.empty() || digits.size() > maxDigits || maxDigits > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (auto c : digits) {
        const int digit = HexDigitValue(char32_t(c));
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

// The digits of value in the case of digits (kHexDigits or
// kLowerHexDigits), at least minDigits of them (zeros on the left),
// appended to out: a UTF-8 text or one of the core's.
template <typename String>
void AppendHexIn(std::string_view digits, std::uint64_t value, std::size_t minDigits, String &out)
{
    // Written from the right into a buffer and appended at once: a Pronto
    // list writes some 40 words a key.
    constexpr std::size_t kMost = 16;
    std::array<char, kMost> written {};
    std::size_t count = 0;
    do {
        written[kMost - ++count] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    if (minDigits > kMost)
        out.append(minDigits - kMost, typename String::value_type('0'));
    for (; count < minDigits && count < kMost; ++count)
        written[kMost - 1 - count] = '0';
    if constexpr (std::is_same_v<typename String::value_type, char>)
        out.append(written.data() + (kMost - count), count);
    else
        out.append(written.end() - std::ptrdiff_t(count), written.end());
}

// The count lowest digits of value, in the case of digits, written at out
// with the most significant first: for a writer that lays out words of a
// fixed width in a text it has sized.
constexpr void WriteHexIn(std::string_view digits, std::uint64_t value, std::size_t count,
                          char *out)
{
    for (std::size_t i = count; i-- > 0; value >>= 4)
        out[i] = digits[value & 0xF];
}

// The upper-case digits of value, at least minDigits of them.
template <typename String> void AppendHex(std::uint64_t value, std::size_t minDigits, String &out)
{
    AppendHexIn(kHexDigits, value, minDigits, out);
}

// The two upper-case digits of value's low byte: 26 gives "1A".
[[nodiscard]] constexpr std::array<char, 2> HexByte(unsigned value)
{
    return {kHexDigits[(value >> 4) & 0xF], kHexDigits[value & 0xF]};
}

} // namespace conversion
