#include "formats/one_line_name.h"

#include "conversion/utf8.h"
#include "formats/text_fields.h"

#include <algorithm>

namespace formats {

std::string OneLineName(std::string_view utf8)
{
    if (std::all_of(utf8.begin(), utf8.end(), conversion::IsPrintableAsciiByte)) {
        const std::size_t first = utf8.find_first_not_of(' ');
        if (first == std::string_view::npos)
            return {};
        return std::string(utf8.substr(first, utf8.find_last_not_of(' ') - first + 1));
    }
    std::string name;
    name.reserve(utf8.size());
    bool afterCr = false;
    conversion::ForEachCharacter(utf8, [&name, &afterCr](char32_t c) {
        // A CR LF line end is one line break, and one space.
        const bool lineFeedAfterCr = afterCr && c == U'\n';
        afterCr = c == U'\r';
        if (lineFeedAfterCr)
            return true;
        if (conversion::IsAsciiControl(c))
            name += ' ';
        else
            conversion::AppendUtf8(std::u32string_view(&c, 1), name);
        return true;
    });
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

} // namespace formats
