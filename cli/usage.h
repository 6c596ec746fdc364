// What marvolt-convert --help and --version say.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// The program's name, as its messages begin.
inline constexpr std::string_view kProgram = "marvolt-convert";

[[nodiscard]] std::string_view Usage();
[[nodiscard]] std::string Version();

} // namespace cli
