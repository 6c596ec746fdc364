// UTF-8, the encoding of files, pipes and terminals, to and from the core's
// texts of Unicode characters.
#pragma once

#include "conversion/text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

struct Utf8Failure
{
    enum class Kind {
        InvalidByte, // a byte that cannot start or continue a character here
        NulByte, // U+0000: a binary file rather than a text
    };
    Kind kind;
    // Where it stands in the input, counted from 1: the first byte that
    // cannot stand where it is, or the lead of a character the input ends
    // inside.
    std::size_t byte;
};

// Replaces text with the characters of utf8. Overlong forms, surrogates and
// values past U+10FFFF are invalid. The text keeps its capacity, so a caller
// that decodes line after line into one text allocates only for the longest.
[[nodiscard]] std::optional<Utf8Failure> DecodeUtf8(std::string_view utf8, Text &text);

// The failure DecodeUtf8 would give, without decoding: for a caller that
// only needs to know the bytes are text.
[[nodiscard]] std::optional<Utf8Failure> CheckUtf8(std::string_view utf8);

// Appends text to utf8 (a lone surrogate, which no valid input gives, is
// written as U+FFFD).
void AppendUtf8(TextView text, std::string &utf8);
[[nodiscard]] std::string ToUtf8(TextView text);

} // namespace conversion
