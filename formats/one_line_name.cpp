#include "formats/one_line_name.h"

#include "conversion/utf8.h"
#include "formats/text_fields.h"

namespace formats {

std::string OneLineName(std::string_view utf8)
{
    std::string name;
    name.reserve(utf8.size());
    conversion::Text character;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F) {
            // A CR LF line end is one line break, and one space.
            i += utf8.substr(i, 2) == "\r\n" ? 2 : 1;
            name += ' ';
            continue;
        }
        const std::size_t length = Utf8SequenceLength(byte);
        // The core's decoder judges the sequence: overlong forms and
        // surrogates are as invalid here as in a reader.
        if (length == 0 || i + length > utf8.size()
            || conversion::DecodeUtf8(utf8.substr(i, length), character)) {
            name += "\uFFFD";
            ++i;
            continue;
        }
        name += utf8.substr(i, length);
        i += length;
    }
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

} // namespace formats
