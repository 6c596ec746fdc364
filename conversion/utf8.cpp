#include "conversion/utf8.h"

#include <cstdint>
#include <cstring>

namespace conversion {

namespace {

// The character that starts at bytes[i] into c, and its length; 0 with the
// byte where it goes wrong in bad (counted from 0) when it is not well
// formed. A NUL is a character here.
std::size_t ReadCharacter(const unsigned char *bytes, std::size_t size, std::size_t i, char32_t &c,
                          std::size_t &bad)
{
    const unsigned lead = bytes[i];
    // The leads and second bytes of the well-formed sequences: any other
    // second byte would make an overlong form (after E0, F0), a surrogate
    // (after ED) or a value past U+10FFFF (after F4).
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(lead));
    if (length == 1) {
        c = char32_t(lead);
        return 1;
    }
    bad = i;
    if (length == 0)
        return 0;
    const unsigned secondMin = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned secondMax = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    c = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k == size) // the input ends inside the character
            return 0;
        const unsigned next = bytes[i + k];
        if (next < (k == 1 ? secondMin : 0x80) || next > (k == 1 ? secondMax : 0xBF)) {
            bad = i + k;
            return 0;
        }
        c = (c << 6) | (next & 0x3F);
    }
    return length;
}

// Each character of utf8 to onChar, or the first failure; one reading of
// the well-formed sequences for decoding and for checking alike.
template <typename OnChar>
std::optional<Utf8Failure> ReadUtf8(std::string_view utf8, OnChar &&onChar)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned lead = bytes[i];
        if (lead < 0x80) { // the usual case: ASCII
            if (lead == 0)
                return Utf8Failure {Utf8Failure::Kind::NulByte, i + 1};
            onChar(char32_t(lead));
            ++i;
            continue;
        }
        char32_t c = 0;
        std::size_t bad = 0;
        const std::size_t length = ReadCharacter(bytes, size, i, c, bad);
        if (length == 0)
            return Utf8Failure {Utf8Failure::Kind::InvalidByte, bad + 1};
        onChar(c);
        i += length;
    }
    return std::nullopt;
}

} // namespace

std::optional<Utf8Failure> DecodeUtf8(std::string_view utf8, Text &text)
{
    // No more characters than bytes: written in place, then cut to size.
    text.resize(utf8.size());
    char32_t *out = text.data();
    const auto failure = ReadUtf8(utf8, [&out](char32_t c) { *out++ = c; });
    if (failure) {
        text.clear();
        return failure;
    }
    text.resize(std::size_t(out - text.data()));
    return std::nullopt;
}

std::optional<Utf8Failure> CheckUtf8(std::string_view utf8)
{
    // The plain ASCII start at once; from the first other byte, one at a time.
    const std::size_t at = PlainAsciiLength(utf8);
    auto failure = ReadUtf8(utf8.substr(at), [](char32_t) {});
    if (failure)
        failure->byte += at;
    return failure;
}

std::size_t Utf8CharacterAt(std::string_view utf8, std::size_t at, char32_t &c)
{
    std::size_t bad = 0;
    return ReadCharacter(reinterpret_cast<const unsigned char *>(utf8.data()), utf8.size(), at, c,
                         bad);
}

std::size_t PlainAsciiLength(std::string_view utf8)
{
    // Eight bytes at a time while they are ASCII and not NUL; the rest of the
    // run one at a time.
    constexpr std::uint64_t kLows = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    std::size_t at = 0;
    for (; at + 8 <= utf8.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, utf8.data() + at, sizeof word);
        if ((word & kHighs) != 0 || ((word - kLows) & ~word & kHighs) != 0)
            break;
    }
    while (at < utf8.size() && static_cast<unsigned char>(utf8[at]) - 1u < 0x7Fu)
        ++at;
    return at;
}

bool IsAscii(std::string_view utf8)
{
    std::uint64_t highs = 0;
    std::size_t at = 0;
    for (; at + 8 <= utf8.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, utf8.data() + at, sizeof word);
        highs |= word;
    }
    for (; at < utf8.size(); ++at)
        highs |= static_cast<unsigned char>(utf8[at]);
    return (highs & 0x8080808080808080u) == 0;
}

std::size_t BlankLengthAt(std::string_view utf8, std::size_t at)
{
    if (static_cast<unsigned char>(utf8[at]) < 0x80) // the usual case
        return IsAsciiBlank(utf8[at]) ? 1 : 0;
    char32_t c = 0;
    const std::size_t length = Utf8CharacterAt(utf8, at, c);
    return length > 0 && IsBlank(c) ? length : 0;
}

std::string_view StripBlanks(std::string_view utf8)
{
    utf8.remove_prefix(SkipBlanks(utf8, 0));
    while (!utf8.empty()) {
        // The last character, at most four bytes long.
        std::size_t last = utf8.size() - 1;
        while (last > 0 && utf8.size() - last < 4
               && (static_cast<unsigned char>(utf8[last]) & 0xC0) == 0x80)
            --last;
        if (BlankLengthAt(utf8, last) != utf8.size() - last)
            break;
        utf8.remove_suffix(utf8.size() - last);
    }
    return utf8;
}

void AppendUtf8(TextView text, std::string &utf8)
{
    for (char32_t c : text) {
        if (c < 0x80) {
            utf8.push_back(char(c));
            continue;
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = 0xFFFD;
        if (c < 0x800) {
            utf8.push_back(char(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            utf8.push_back(char(0xE0 | (c >> 12)));
            utf8.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        } else {
            utf8.push_back(char(0xF0 | (c >> 18)));
            utf8.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            utf8.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        }
        utf8.push_back(char(0x80 | (c & 0x3F)));
    }
}

std::string ToUtf8(TextView text)
{
    std::string utf8;
    utf8.reserve(text.size());
    AppendUtf8(text, utf8);
    return utf8;
}

} // namespace conversion
