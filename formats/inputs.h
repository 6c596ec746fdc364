// What a device's keys can be read from: the one table of formats behind
// marvolt-convert's --from and the batch window's Open, so that both read
// the same formats under the same names, and a file's format is told from
// its first lines the same way in both.
#pragma once

#include "listed_key.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace formats {

enum class InputFormat {
    Pronto, // Pronto lines, a name before each code
    Csv, // the irdb CSV columns
    Flipper, // a Flipper Zero .ir file
    Lirc, // a lircd.conf
    Sendir, // Global Caché sendir lines
    Codes, // the remotes' own code lines, with or without names
    Table, // the converter's own table, read back
};

struct Input
{
    InputFormat format;
    std::string_view name; // as --from takes it: "pronto", "csv", "flipper" ...
    std::string_view title; // for a file dialog's list of file types: "Pronto lines"
    // The file patterns a file dialog offers, separated by spaces:
    // "*.ir", "*.conf lircd.conf".
    std::string_view patterns;
    // How sure the first lines of a file are of being in this format, from
    // 0 (not at all) to 100 (its own header).
    int (*bid)(std::span<const std::string_view> firstLines);
    std::unique_ptr<FormatReader> (*makeReader)();
};

// Every input, in the order a front end offers them.
[[nodiscard]] std::span<const Input> Inputs();

// The input of that name, in any case; nullptr for none.
[[nodiscard]] const Input *InputNamed(std::string_view name);

// The first lines of a file (blank lines and comments included) judged
// for its format; a file may need at most this many.
inline constexpr std::size_t kLinesToTell = 16;
// A bid this high settles the format at once, without the lines after it.
inline constexpr int kSureBid = 90;

// The format the first lines are in: the highest bid, the first in Inputs()
// where two bid the same; nullptr when no format bids above 0.
[[nodiscard]] const Input *TellFormat(std::span<const std::string_view> firstLines);

} // namespace formats
