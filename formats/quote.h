// A piece of a file as a message quotes it, for the readers' reasons.
#pragma once

#include "conversion/messages.h"
#include "conversion/utf8.h"
#include "formats/text_fields.h"

#include <string>
#include <string_view>

namespace formats {

// utf8 short, in curly quotes, as every message of the core quotes a text
// (conversion::Quote: tabs, line breaks and other control characters shown
// by their pictures, cut after 24 characters). A file need not be UTF-8: each
// byte that is not part of a well-formed character is shown as U+FFFD, so
// that the message is UTF-8 whatever it quotes and is never cut inside a
// character.
[[nodiscard]] inline std::string Quoted(std::string_view utf8)
{
    return conversion::Quote(utf8);
}

} // namespace formats
