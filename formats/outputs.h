// What a device's keys can be written as: the one table of outputs behind
// marvolt-convert's --to and the batch window's Save, so that both offer
// the same formats under the same names.
#pragma once

#include "formats/listed_key.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace formats {

enum class OutputFormat {
    Codes, // one model's code lines
    Table, // the tab-separated table of every key (formats/table.h)
    Pronto, // Pronto lines, name and tab first
    Flipper, // a Flipper Zero IR signals file
    Lirc, // a lircd.conf, one remote a bit count
    Sendir, // Global Caché sendir lines
    Csv, // the irdb CSV columns
    NamesAndCodes, // name, tab, one model's code line
    SendirCommands, // sendir commands without names, each ended by a CR, for the iTach itself
    IrCtl, // Linux ir-ctl commands, one a key
    Keymap, // a Linux rc keymap (TOML), a table a bit count
    Mode2, // mode2's pulse and space lines, three frames a key
    Broadlink, // Broadlink packets in base64, name and tab first
    HomeAssistant, // Home Assistant's stored Broadlink codes
    SmartIr, // a SmartIR media player code file for a Broadlink controller
    Tasmota, // Tasmota's IRsend commands, in a markdown table of names
    Esphome, // an ESPHome button: list, a template button a key
    Notations, // every notation of each key, tab-separated (formats/notations.h)
    Svg, // a picture of each key's signal, a file each (formats/signal_svg.h)
};

struct WriteOptions
{
    std::size_t model = 0; // in code_lines::kModels, for an output that holds code lines
    std::string deviceName; // the LIRC remotes' name; empty for lirc's default
};

struct Output
{
    OutputFormat format;
    std::string_view name; // as --to takes it: "codes", "names-and-codes" ...
    // For a file dialog's list of file types, without the pattern: "Code
    // lines for the %1", where %1 stands for the model's name in an output
    // that holds code lines.
    std::string_view title;
    // The file suffix a saved file is given, without its dot: "txt",
    // "lircd.conf".
    std::string_view suffix;
    bool codeLines; // holds one model's code lines: written for the model chosen
    // Written by the front ends themselves, never by WriteKeys: the table
    // holds refused keys and the notes on each key, which only a front end
    // has.
    bool writtenByFrontEnd;
    // A file for each key rather than one for the list: only the converter
    // writes it, into the folder it runs in.
    bool filePerKey;
    // The format's writer, for keys given one at a time; nullptr for an
    // output a front end writes itself.
    std::unique_ptr<KeyWriter> (*makeWriter)(const WriteOptions &options);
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
