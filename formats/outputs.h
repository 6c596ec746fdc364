// What a device's keys can be written as: the one table of outputs behind
// marvolt-convert's --to and the batch window's Save, so that both offer
// the same formats under the same names.
#pragma once

#include "formats/code_lines.h"
#include "formats/listed_key.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace formats {

// Who writes an output. A new format is written by its writer; the other
// two are the front ends' own.
enum class WrittenBy {
    Writer, // the format's writer (makeWriter), the keys given one at a time
    // The front end: the table holds refused keys and the notes on each key,
    // which only a front end has.
    Table,
    // The converter, a file for each key, into the folder it runs in.
    FilePerKey,
};

struct WriteOptions
{
    std::size_t model = 0; // in code_lines::kModels, for an output that holds code lines
    std::string deviceName; // the LIRC remotes' name; empty for lirc's default
};

struct Output
{
    std::string_view name; // as --to takes it: "codes", "names-and-codes" ...
    // For a file dialog's list of file types, without the pattern: "Code
    // lines for the %1", where %1 stands for the model's name in an output
    // that holds code lines.
    std::string_view title;
    // The file suffix a saved file is given, without its dot: "txt",
    // "lircd.conf".
    std::string_view suffix;
    // Where it holds one model's code lines (written for the model chosen),
    // how they are laid out.
    std::optional<code_lines::Layout> codeLines = std::nullopt;
    WrittenBy writtenBy = WrittenBy::Writer;
    // The format's writer, for keys given one at a time; nullptr for an
    // output a front end writes itself.
    std::unique_ptr<KeyWriter> (*makeWriter)(const WriteOptions &options) = nullptr;
    // What the converter's --help says of the output after its name, in
    // brackets where it says anything: "name, tab, code line".
    std::string_view help = {};
    // Whether it holds the code lines of every model side by side (the
    // table's columns, the notations' lines), which no choice of a model
    // narrows.
    bool everyModel = false;
};

// Every output, in the order a front end offers them.
[[nodiscard]] std::span<const Output> Outputs();

// The output of that name, in any case; nullptr for none.
[[nodiscard]] const Output *OutputNamed(std::string_view name);

// The keys written as the output, by its format's writer. Not for an output
// written by the front end (the table), nor, for an output of code lines,
// with options.model not below code_lines::kModels.size(): either gets no
// text, and a change saying that nothing was written.
[[nodiscard]] WriteResult WriteKeys(const Output &output, std::span<const NamedKey> keys,
                                    const WriteOptions &options);

// The output's writer, for keys given one at a time: what WriteKeys gives,
// written as the keys come where the format allows (every output but the
// Flipper's and LIRC's, which must see every name first). nullptr where
// WriteKeys gives no text.
[[nodiscard]] std::unique_ptr<KeyWriter> MakeWriter(const Output &output,
                                                    const WriteOptions &options);

} // namespace formats
