/*
 * Sets one bit of a 32-bit value for each "1", from the right, and writes the value in
 * hexadecimal. Each refusal is built by Failure, which joins a kind to its number and words.
 */
#include "conversion/bin_to_hex.h"

#include "conversion/hex.h"

#include <cstdint>

namespace conversion {

namespace {

constexpr std::size_t kMaxWeight = 31; // 2^31 would not fit a signed 32-bit value

BinToHexFailure Failure(BinToHexFailure::Kind kind, std::size_t position = 0)
{
    switch (kind) {
    case BinToHexFailure::Kind::InvalidInput:
        return {kind, 1002, "BinToHex", "Invalid Input", position};
    case BinToHexFailure::Kind::TooLarge:
        return {kind, 1003, "BinToHex", "Value Too Large", position};
    case BinToHexFailure::Kind::TooLong:
        break;
    }
    return {BinToHexFailure::Kind::TooLong, 1004, "BinToHex", "Input Too Long", position};
}

} // namespace

Text HexDigits(unsigned long value, std::size_t minDigits)
{
    Text digits;
    AppendHex(value, minDigits, digits);
    return digits;
}

Result<Text, BinToHexFailure> BinToHex(TextView binNum)
{
    // Tested before the scan, so an overlong text is TooLong whatever characters it holds.
    if (binNum.size() > kBinToHexMaxLength)
        return Failure(BinToHexFailure::Kind::TooLong);

    std::uint32_t value = 0;
    const std::size_t n = binNum.size();
    // i counts from 1, so it is also the position to report. For "101", i = 3 has weight 0 and i =
    // 1 weight 2: 1 | 4 = 5.
    for (std::size_t i = n; i >= 1; --i) {
        const char32_t c = binNum[i - 1];
        if (c != U'0' && c != U'1')
            return Failure(BinToHexFailure::Kind::InvalidInput, i);
        if (c == U'1') {
            const std::size_t weight = n - i;
            if (weight >= kMaxWeight)
                return Failure(BinToHexFailure::Kind::TooLarge);
            value |= std::uint32_t {1} << weight;
        }
    }
    return HexDigits(value, 2);
}

} // namespace conversion
