// A key's name as a writer puts it in one field of a line.
#pragma once

#include <string>
#include <string_view>

namespace formats {

// utf8 made a name that one line of a list holds and that its reader gives
// back unchanged: each control character (tab, line break, NUL ...) a space,
// a CR LF one space, each byte that is not part of a UTF-8 character U+FFFD
// (a reader refuses a line that is not UTF-8), and no spaces at its ends
// (readers drop them).
[[nodiscard]] std::string OneLineName(std::string_view utf8);

} // namespace formats
