#include "formats/outputs.h"

#include "formats/broadlink.h"
#include "formats/code_lines.h"
#include "formats/esphome.h"
#include "formats/flipper.h"
#include "formats/home_assistant.h"
#include "formats/ir_ctl.h"
#include "formats/irdb_csv.h"
#include "formats/keymap.h"
#include "formats/lirc.h"
#include "formats/mode2.h"
#include "formats/notations.h"
#include "formats/pronto_lines.h"
#include "formats/sendir.h"
#include "formats/smartir.h"
#include "formats/tasmota.h"
#include "formats/text_fields.h"

#include <array>
#include <functional>

namespace formats {

namespace {

// A format of a key a line, whose lines are what its writer writes of each
// key on its own, after the header a format has.
class LineWriter final : public KeyWriter
{
public:
    using WriteOne = std::function<void(const NamedKey &, WriteResult &)>;
    LineWriter(std::string_view header, WriteOne writeOne)
        : header_(header)
        , writeOne_(std::move(writeOne))
    { }

    void Key(const NamedKey &key, WriteResult &out) override
    {
        Start(out);
        writeOne_(key, out);
    }
    void Finish(WriteResult &out, const Drain &) override { Start(out); }

private:
    void Start(WriteResult &out)
    {
        if (!started_)
            out.text += header_;
        started_ = true;
    }

    std::string header_;
    WriteOne writeOne_;
    bool started_ = false;
};

// A list of one key, as Write writes it, added to out.
template <typename Write> LineWriter::WriteOne EachOnItsOwn(Write write)
{
    return [write](const NamedKey &key, WriteResult &out) {
        WriteResult one = write(std::span<const NamedKey>(&key, 1));
        out.text += one.text;
        for (std::string &change : one.changes)
            out.changes.push_back(std::move(change));
    };
}

// Each output's writer. A format of a key a line writes each key as its
// writer writes a list of that key alone.
template <auto Write> std::unique_ptr<KeyWriter> EachLine(const WriteOptions &)
{
    return std::make_unique<LineWriter>("", EachOnItsOwn(Write));
}

template <code_lines::Layout kLayout>
std::unique_ptr<KeyWriter> CodeLines(const WriteOptions &options)
{
    const code_lines::WriteOptions lines {kLayout, options.model};
    return std::make_unique<LineWriter>("", EachOnItsOwn([lines](std::span<const NamedKey> keys) {
                                            return code_lines::Write(keys, lines);
                                        }));
}

std::unique_ptr<KeyWriter> CsvRows(const WriteOptions &)
{
    return std::make_unique<LineWriter>(std::string(irdb_csv::kHeader) + "\n", irdb_csv::WriteRow);
}

std::unique_ptr<KeyWriter> TasmotaRows(const WriteOptions &)
{
    return std::make_unique<LineWriter>(std::string(tasmota::kHeader), tasmota::WriteRow);
}

std::unique_ptr<KeyWriter> NotationRows(const WriteOptions &)
{
    return std::make_unique<LineWriter>(notations::Header(), notations::WriteRow);
}

std::unique_ptr<KeyWriter> Keymap(const WriteOptions &options)
{
    return keymap::MakeWriter(options.deviceName);
}

std::unique_ptr<KeyWriter> Lirc(const WriteOptions &options)
{
    return lirc::MakeWriter({options.deviceName});
}

template <auto Make> std::unique_ptr<KeyWriter> Whole(const WriteOptions &)
{
    return Make();
}

constexpr auto kOutputs = std::to_array<Output>({
    {"codes", "Code lines for the %1", "txt", code_lines::Layout::Codes, WrittenBy::Writer,
     CodeLines<code_lines::Layout::Codes>, ""},
    {"table", "The whole table, tab-separated", "tsv", std::nullopt, WrittenBy::Table, nullptr,
     "the default", true},
    {"pronto", "Pronto codes with their names", "txt", std::nullopt, WrittenBy::Writer,
     EachLine<pronto_lines::Write>, ""},
    {"flipper", "Flipper Zero infrared file", "ir", std::nullopt, WrittenBy::Writer,
     Whole<flipper::MakeWriter>, ""},
    {"lirc", "LIRC remote definitions", "lircd.conf", std::nullopt, WrittenBy::Writer, Lirc, ""},
    {"sendir", "Global Cach\xC3\xA9 sendir lines", "txt", std::nullopt, WrittenBy::Writer,
     EachLine<sendir::Write>, ""},
    {"csv", "IR database CSV", "csv", std::nullopt, WrittenBy::Writer, CsvRows, ""},
    {"names-and-codes", "Names and code lines for the %1, tab-separated", "tsv",
     code_lines::Layout::NamesAndCodes, WrittenBy::Writer,
     CodeLines<code_lines::Layout::NamesAndCodes>, "name, tab, code line"},
    {"sendir-plain", "Global Cach\xC3\xA9 iTach sendir commands", "txt", std::nullopt,
     WrittenBy::Writer, EachLine<sendir::WriteCommands>,
     "the iTach's own commands: no names, CR ends"},
    {"ir-ctl", "Linux ir-ctl commands", "sh", std::nullopt, WrittenBy::Writer,
     EachLine<ir_ctl::Write>, ""},
    {"keymap", "Linux rc keymap", "toml", std::nullopt, WrittenBy::Writer, Keymap,
     "a table a remote and bit count"},
    {"mode2", "Raw capture as mode2 prints it", "txt", std::nullopt, WrittenBy::Writer,
     EachLine<mode2::Write>, ""},
    {"broadlink", "Broadlink packets in base64", "txt", std::nullopt, WrittenBy::Writer,
     EachLine<broadlink::Write>, ""},
    {"home-assistant", "Home Assistant Broadlink codes", "json", std::nullopt, WrittenBy::Writer,
     Whole<home_assistant::MakeWriter>, ""},
    {"smartir", "SmartIR media player code file", "json", std::nullopt, WrittenBy::Writer,
     Whole<smartir::MakeWriter>, "a media player's file"},
    {"tasmota", "Tasmota IRsend commands in a markdown table", "md", std::nullopt,
     WrittenBy::Writer, TasmotaRows, "a markdown table: name, IRsend command"},
    {"esphome", "ESPHome buttons that send each key", "yaml", std::nullopt, WrittenBy::Writer,
     Whole<esphome::MakeWriter>, "a button: list sending each key"},
    {"notations", "Every notation of each key, tab-separated", "notations.tsv", std::nullopt,
     WrittenBy::Writer, NotationRows, "each key in every notation, tab-separated", true},
    {"svg", "A picture of each key's signal, an SVG file each", "svg", std::nullopt,
     WrittenBy::FilePerKey, nullptr,
     "a picture of each key's signal, NAME.svg in the current folder; the files' names on standard "
     "output"},
});

} // namespace

std::span<const Output> Outputs()
{
    return kOutputs;
}

const Output *OutputNamed(std::string_view name)
{
    for (const Output &output : kOutputs)
        if (SameIgnoringCase(output.name, name))
            return &output;
    return nullptr;
}

std::unique_ptr<KeyWriter> MakeWriter(const Output &output, const WriteOptions &options)
{
    if (!output.makeWriter || (output.codeLines && options.model >= code_lines::kModels.size()))
        return nullptr;
    return output.makeWriter(options);
}

WriteResult WriteKeys(const Output &output, std::span<const NamedKey> keys,
                      const WriteOptions &options)
{
    if (output.codeLines && options.model >= code_lines::kModels.size())
        return {{},
                {"Nothing is written: there is no model " + std::to_string(options.model) + "."}};
    const std::unique_ptr<KeyWriter> writer = MakeWriter(output, options);
    if (!writer)
        return {{},
                {"Nothing is written: the " + std::string(output.name)
                 + " is made by the window or the converter, which hold its notes."}};
    return WriteAll(*writer, keys);
}

} // namespace formats
