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

namespace {

struct Range
{
    char32_t first, last;
};

// Characters that take no column of their own: the combining marks of the
// scripts key names are written in, C1 controls, and the invisible format
// characters (zero-width space and joiners, marks of direction, variation
// selectors, the byte-order mark).
constexpr Range kNoColumn[] = {
    {0x0080, 0x009F}, {0x0300, 0x036F}, {0x0483, 0x0489},   {0x0591, 0x05BD},   {0x05BF, 0x05BF},
    {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7},   {0x0610, 0x061A},   {0x064B, 0x065F},
    {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},   {0x0900, 0x0902},   {0x093C, 0x093C},
    {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E},
    {0x1160, 0x11FF}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0x302A, 0x302D},   {0x3099, 0x309A},   {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0x1F3FB, 0x1F3FF}, {0xE0000, 0xE0FFF},
};

// Characters two columns wide: East Asian wide and full-width ones, and the
// blocks of emoji shown as pictures.
constexpr Range kTwoColumns[] = {
    {0x1100, 0x115F},   {0x2E80, 0x3029},   {0x302E, 0x303E},   {0x3041, 0x3098},
    {0x309B, 0x4DBF},   {0x4E00, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x16FE0, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F200, 0x1F2FF},
    {0x1F300, 0x1F3FA}, {0x1F400, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF},
    {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <std::size_t kSize> constexpr bool InOrder(const Range (&ranges)[kSize])
{
    for (std::size_t i = 0; i < kSize; ++i)
        if (ranges[i].first > ranges[i].last || (i > 0 && ranges[i - 1].last >= ranges[i].first))
            return false;
    return true;
}
static_assert(InOrder(kNoColumn) && InOrder(kTwoColumns), "searched by halves");

template <std::size_t kSize> bool InRanges(char32_t c, const Range (&ranges)[kSize])
{
    // The ranges are in order: the first whose end is not below c.
    std::size_t low = 0, high = kSize;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (ranges[middle].last < c)
            low = middle + 1;
        else
            high = middle;
    }
    return low < kSize && ranges[low].first <= c;
}

} // namespace

std::size_t DisplayWidth(std::string_view utf8)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        // Most names are ASCII, read byte by byte; a control character
        // moves the cursor, or shows nothing.
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x80) {
            columns += IsAsciiControl(byte) ? 0 : 1;
            ++at;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = Utf8CharacterAt(utf8, at, c);
        if (length == 0) { // shown as U+FFFD
            ++columns;
            ++at;
            continue;
        }
        columns += InRanges(c, kNoColumn) ? 0 : InRanges(c, kTwoColumns) ? 2 : 1;
        at += length;
    }
    return columns;
}

std::string_view StripBlanks(std::string_view utf8)
{
    utf8.remove_prefix(SkipBlanks(utf8, 0));
    while (!utf8.empty()) {
        // The last character, at most four bytes long.
        std::size_t last = utf8.size() - 1;
        while (last > 0 && utf8.size() - last < 4 && IsContinuationByte(utf8[last]))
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
