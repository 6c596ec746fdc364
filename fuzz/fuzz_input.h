// What both fuzzers build their inputs from: the input's bytes taken in
// turn, and numbers written in hex as the formats write them.
#pragma once

#include "conversion/hex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Takes the input's bytes in turn, and zeros past its end.
class ByteSource
{
public:
    ByteSource(const std::uint8_t *data, std::size_t size)
        : data_(data)
        , size_(size)
    { }
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    unsigned Next16()
    {
        const unsigned high = Next();
        return high << 8 | Next();
    }
    // The bytes not taken yet.
    [[nodiscard]] std::string_view Rest() const
    {
        const std::size_t at = std::min(at_, size_);
        return {reinterpret_cast<const char *>(data_ + at), size_ - at};
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// value in exactly digits hex digits, its higher digits dropped.
inline std::string Hex(unsigned value, std::size_t digits, bool lowerCase = false)
{
    std::string hex(digits, '0');
    conversion::WriteHexIn(lowerCase ? conversion::kLowerHexDigits : conversion::kHexDigits, value,
                           digits, hex.data());
    return hex;
}

} // namespace fuzz
