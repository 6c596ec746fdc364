// A picture of a key's signal (timing/signal_picture.h) as an SVG document,
// written with the standard library alone, for reports and documentation:
// what marvolt-convert --to svg writes, one file a key. It shows what the
// window's picture shows, each bar with its description as its title, which
// a browser gives on hovering it.
#pragma once

#include "timing/signal_picture.h"

#include <string>
#include <string_view>

namespace formats::signal_svg {

inline constexpr std::string_view kSuffix = ".svg";

// The whole document, UTF-8, titled with the key's name.
[[nodiscard]] std::string Svg(const timing::SignalPicture &picture, std::string_view title);

// A key's name as a file's, without the suffix: each character no file
// system takes (/ \ : * ? " < > |, a control character) an underscore, no
// blanks or dots at its ends, at most 100 bytes, cut between characters;
// "Key" for a name that leaves nothing, and an underscore before a name
// Windows takes for a device (CON, nul.x, COM1 ...). So no name leaves the
// folder it is written in.
[[nodiscard]] std::string FileStem(std::string_view name);

} // namespace formats::signal_svg
