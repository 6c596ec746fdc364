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

// The length of the UTF-8 sequence that byte starts, 1 to 4, or 0 for a
// byte that starts none; whether the bytes after it continue it is the
// decoder's to judge.
[[nodiscard]] constexpr std::size_t Utf8SequenceLength(unsigned char byte)
{
    return byte < 0x80                 ? 1
        : byte >= 0xC2 && byte <= 0xDF ? 2
        : byte >= 0xE0 && byte <= 0xEF ? 3
        : byte >= 0xF0 && byte <= 0xF4 ? 4
                                       : 0;
}

// Whether byte continues a UTF-8 sequence (10xxxxxx) rather than starting
// one: where a character's bytes are walked back to its start.
[[nodiscard]] constexpr bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The well-formed character that starts at utf8[at] into c, and its length
// in bytes; 0 when the bytes there are no well-formed character (NUL is one).
[[nodiscard]] std::size_t Utf8CharacterAt(std::string_view utf8, std::size_t at, char32_t &c);

// The bytes of the character that starts at utf8[at] (at before the end),
// for a message that quotes it: the one byte there where no well-formed
// character starts.
[[nodiscard]] inline std::string_view CharacterBytesAt(std::string_view utf8, std::size_t at)
{
    char32_t c = 0;
    const std::size_t length = Utf8CharacterAt(utf8, at, c);
    return utf8.substr(at, length == 0 ? 1 : length);
}

// Where utf8 cut to at most `most` bytes ends without splitting a
// character: at most, or back at the start of the character whose bytes
// run over it.
[[nodiscard]] constexpr std::size_t CutAtCharacter(std::string_view utf8, std::size_t most)
{
    if (most >= utf8.size())
        return utf8.size();
    while (most > 0 && IsContinuationByte(utf8[most]))
        --most;
    return most;
}

// Each character of utf8 to onChar, which returns false to stop: for a text
// that need not be UTF-8 (a piece of a file quoted, a name written again),
// each byte that is not part of a well-formed character is given as U+FFFD.
template <typename OnChar> void ForEachCharacter(std::string_view utf8, OnChar &&onChar)
{
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        std::size_t length = Utf8CharacterAt(utf8, at, c);
        if (length == 0) {
            c = U'\uFFFD';
            length = 1;
        }
        if (!onChar(c))
            return;
        at += length;
    }
}

// How many of utf8's first bytes are ASCII and not NUL, read eight at a time:
// all of them for nearly every line of a list.
[[nodiscard]] std::size_t PlainAsciiLength(std::string_view utf8);

// Whether every byte of utf8 is ASCII (NUL too): for a fast path that needs
// only the answer for a whole text, read eight bytes at a time with no
// branch but the loop's.
[[nodiscard]] bool IsAscii(std::string_view utf8);

// The length in bytes of the blank (IsBlank) that starts at utf8[at], 0 when
// none does.
[[nodiscard]] std::size_t BlankLengthAt(std::string_view utf8, std::size_t at);

// Where the blanks that start at utf8[at] end: at itself when none does.
[[nodiscard]] inline std::size_t SkipBlanks(std::string_view utf8, std::size_t at)
{
    // Most often there is none: a printable ASCII character is no blank.
    if (at < utf8.size() && utf8[at] != ' ' && IsPrintableAsciiByte(utf8[at]))
        return at;
    while (at < utf8.size()) {
        const std::size_t blank = BlankLengthAt(utf8, at);
        if (blank == 0)
            break;
        at += blank;
    }
    return at;
}

// Where the word that starts at utf8[at] ends: at the next blank, or the end.
[[nodiscard]] inline std::size_t WordEnd(std::string_view utf8, std::size_t at)
{
    while (at < utf8.size() && BlankLengthAt(utf8, at) == 0)
        ++at;
    return at;
}

// The columns utf8 takes in a monospaced font, as a terminal or an editor
// shows it: none for a combining mark or an invisible format character, two
// for a wide one (CJK, Hangul, full-width forms, most emoji), none for a
// control character, one for any other; a byte that is no character is
// shown as U+FFFD, one column. For a
// writer that lines names up in columns. The common marks and wide ranges
// only: the full tables of Unicode are not needed to line up key names.
[[nodiscard]] std::size_t DisplayWidth(std::string_view utf8);

// utf8 without the blanks (IsBlank) at either end.
[[nodiscard]] std::string_view StripBlanks(std::string_view utf8);

// Appends text to utf8 (a lone surrogate, which no valid input gives, is
// written as U+FFFD).
void AppendUtf8(TextView text, std::string &utf8);
[[nodiscard]] std::string ToUtf8(TextView text);

} // namespace conversion
