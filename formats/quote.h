// A piece of a file as a message quotes it, for the readers' reasons.
#pragma once

#include "conversion/messages.h"
#include "conversion/utf8.h"
#include "formats/text_fields.h"

#include <algorithm>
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

// A protocol's name as a message gives it: as it is where it is a plain
// name ("NECext"), quoted otherwise.
[[nodiscard]] inline std::string ProtocolName(std::string_view name)
{
    const bool plain = name.size() <= 24 && std::ranges::all_of(name, [](char c) {
                           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                               || (c >= '0' && c <= '9') || c == '_' || c == '-';
                       });
    return plain ? std::string(name) : Quoted(name);
}

// What a list of a key a line says of a key commented out by a '#' against
// its name ("#Mute", a tab, a code), which none of its names can start with:
// the line is a comment, said so rather than passed over in silence.
[[nodiscard]] inline std::string CommentedOutKey(std::string_view name)
{
    return "the line starts with '#', so it is a comment, though a key follows: no name here "
           "starts with '#', and "
        + Quoted(name) + " is not read (take the '#' away to read it)";
}

// Why a key of another protocol is refused: "NECext, not a Sony SIRC key".
[[nodiscard]] inline std::string NotASonyKey(std::string_view protocol)
{
    return ProtocolName(protocol) + ", not a Sony SIRC key";
}

} // namespace formats
