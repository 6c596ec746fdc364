// Binary digits to the hexadecimal text of one field of the code.
#pragma once

#include "conversion/result.h"
#include "conversion/text.h"

#include <cstddef>
#include <string_view>

namespace conversion {

struct BinToHexFailure
{
    enum class Kind {
        InvalidInput, // a character other than "0" and "1"
        TooLarge, // a value above 2^31 - 1
        TooLong, // more than 2^15 - 1 characters
    };
    Kind kind;
    int number; // 1002, 1003, 1004 in the order of the kinds
    std::string_view source; // always "BinToHex"
    std::string_view description; // "Invalid Input", "Value Too Large", "Input Too Long"
    std::size_t position; // InvalidInput: where the bad character stands, counted from 1
};

inline constexpr std::size_t kBinToHexMaxLength = 32767;

// binNum is read most significant digit first, scanning from the last
// character back to the first; the first bad character met (the rightmost one)
// or the first "1" of weight 2^31 or more fails it. The result is upper-case
// hexadecimal padded on the left to two digits: "" and "0" give "00", "101"
// gives "05", 31 ones give "7FFFFFFF". Any number of leading zeros is accepted.
[[nodiscard]] Result<Text, BinToHexFailure> BinToHex(TextView binNum);

// Upper-case hexadecimal of value, padded on the left with "0" to minDigits.
[[nodiscard]] Text HexDigits(unsigned long value, std::size_t minDigits);

} // namespace conversion
