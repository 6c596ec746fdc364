// A piece of a file as a message quotes it, for the readers' reasons.
#pragma once

#include "messages.h"
#include "utf8.h"

#include <string>
#include <string_view>

namespace formats {

// utf8 short, in curly quotes, with tabs and line breaks shown, as every
// message of the core quotes a text.
[[nodiscard]] inline std::string Quoted(std::string_view utf8)
{
    conversion::Text text;
    if (conversion::DecodeUtf8(utf8, text))
        return "\u201C" + std::string(utf8.substr(0, 24)) + "\u201D";
    return conversion::ToUtf8(conversion::Quote(text));
}

} // namespace formats
