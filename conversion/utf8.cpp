#include "utf8.h"

namespace conversion {

std::optional<Utf8Failure> DecodeUtf8(std::string_view utf8, Text &text)
{
    // No more characters than bytes: written in place, then cut to size.
    text.resize(utf8.size());
    char32_t *out = text.data();
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t size = utf8.size();
    const auto fail = [&text](Utf8Failure::Kind kind, std::size_t byte) {
        text.clear();
        return Utf8Failure {kind, byte};
    };
    std::size_t i = 0;
    while (i < size) {
        const unsigned lead = bytes[i];
        if (lead < 0x80) { // the usual case: ASCII
            if (lead == 0)
                return fail(Utf8Failure::Kind::NulByte, i + 1);
            *out++ = char32_t(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            return fail(Utf8Failure::Kind::InvalidByte, i + 1);
        }
        if (size - i < length)
            return fail(Utf8Failure::Kind::InvalidByte, i + 1);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned next = bytes[i + k];
            if ((next & 0xC0) != 0x80)
                return fail(Utf8Failure::Kind::InvalidByte, i + k + 1);
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return fail(Utf8Failure::Kind::InvalidByte, i + 1);
        *out++ = c;
        i += length;
    }
    text.resize(std::size_t(out - text.data()));
    return std::nullopt;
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
