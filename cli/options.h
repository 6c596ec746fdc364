// marvolt-convert's command line: its options, read as GNU tools read
// theirs, and what the list reader takes of them.
#pragma once

#include "conversion/text.h"
#include "formats/inputs.h"
#include "formats/outputs.h"
#include "lists/key_list.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cli {

struct Options
{
    std::optional<std::size_t> model; // index into kRemoteModels
    std::optional<conversion::Text> bits;
    const formats::Input *from = nullptr;
    const formats::Output *to = nullptr;
    bool literal = false;
    std::vector<std::string> files;
};

// The options of the command line, or, for a usage error or --help or
// --version, what it says, and the program ends.
[[nodiscard]] Options ParseOptions(int argc, char **argv);

// The options as the list reader takes them, in the converter's words.
[[nodiscard]] lists::ReadOptions ReaderOptions(const Options &options);

} // namespace cli
