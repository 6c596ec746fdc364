#include "formats/outputs.h"

#include "formats/broadlink.h"
#include "formats/code_lines.h"
#include "formats/esphome.h"
#include "formats/flipper.h"
#include "formats/format_names.h"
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
    // Start is called here as well so that a list of no keys still gets its header; after a first
    // key it adds nothing.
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
    // The function is held by value because the closure outlives this call, kept in a LineWriter.
    // The span is a view of the caller's key and lasts only for the one call to write.
    return [write](const NamedKey &key, WriteResult &out) {
        WriteResult one = write(std::span<const NamedKey>(&key, 1));
        out.text += one.text;
        // Changes are added to those of earlier keys, never put in their place, so out gathers the
        // notes of the whole list.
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

// The layout is a template argument because makeWriter is a plain function pointer, which can't
// carry a captured value: each layout needs a function of its own.
template <code_lines::Layout kLayout>
std::unique_ptr<KeyWriter> CodeLines(const WriteOptions &options)
{
    // Copied into the closure, since the writer may be used after the caller's options are gone.
    const code_lines::WriteOptions lines {kLayout, options.model};
    return std::make_unique<LineWriter>("", EachOnItsOwn([lines](std::span<const NamedKey> keys) {
                                            return code_lines::Write(keys, lines);
                                        }));
}

std::unique_ptr<KeyWriter> CsvRows(const WriteOptions &)
{
    // Start writes the header just as it is given, so the line end that parts it from the first
    // row is added here.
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

// Fits a format's own maker, which takes no options, to the signature makeWriter has; the options
// are dropped.
template <auto Make> std::unique_ptr<KeyWriter> Whole(const WriteOptions &)
{
    return Make();
}

// Where a format is read too, its name (and its title where the two are
// the same) is the input's.
constexpr auto kOutputs = std::to_array<Output>({
    {.name = format_names::kCodes,
     .title = "Code lines for the %1",
     .suffix = "txt",
     .codeLines = code_lines::Layout::Codes,
     .makeWriter = CodeLines<code_lines::Layout::Codes>},
    {.name = format_names::kTable,
     .title = "The whole table, tab-separated",
     .suffix = "tsv",
     .writtenBy = WrittenBy::Table,
     .help = "the default",
     .everyModel = true},
    {.name = format_names::kPronto,
     .title = "Pronto codes with their names",
     .suffix = "txt",
     .makeWriter = EachLine<pronto_lines::Write>},
    {.name = format_names::kFlipper,
     .title = "Flipper Zero infrared file",
     .suffix = "ir",
     .makeWriter = Whole<flipper::MakeWriter>},
    {.name = format_names::kLirc,
     .title = format_names::kLircTitle,
     .suffix = "lircd.conf",
     .makeWriter = Lirc},
    {.name = format_names::kSendir,
     .title = format_names::kSendirTitle,
     .suffix = "txt",
     .makeWriter = EachLine<sendir::Write>},
    {.name = format_names::kCsv,
     .title = format_names::kCsvTitle,
     .suffix = "csv",
     .makeWriter = CsvRows},
    {.name = "names-and-codes",
     .title = "Names and code lines for the %1, tab-separated",
     .suffix = "tsv",
     .codeLines = code_lines::Layout::NamesAndCodes,
     .makeWriter = CodeLines<code_lines::Layout::NamesAndCodes>,
     .help = "name, tab, code line"},
    {.name = "sendir-plain",
     .title = "Global Cach\xC3\xA9 iTach sendir commands",
     .suffix = "txt",
     .makeWriter = EachLine<sendir::WriteCommands>,
     .help = "the iTach's own commands: no names, CR ends"},
    {.name = format_names::kIrCtl,
     .title = "Linux ir-ctl commands",
     .suffix = "sh",
     .makeWriter = EachLine<ir_ctl::Write>},
    {.name = format_names::kKeymap,
     .title = "Linux rc keymap",
     .suffix = "toml",
     .makeWriter = Keymap,
     .help = "a table a remote and bit count"},
    {.name = format_names::kMode2,
     .title = "Raw capture as mode2 prints it",
     .suffix = "txt",
     .makeWriter = EachLine<mode2::Write>},
    {.name = format_names::kBroadlink,
     .title = "Broadlink packets in base64",
     .suffix = "txt",
     .makeWriter = EachLine<broadlink::Write>},
    {.name = format_names::kHomeAssistant,
     .title = format_names::kHomeAssistantTitle,
     .suffix = "json",
     .makeWriter = Whole<home_assistant::MakeWriter>},
    {.name = format_names::kSmartir,
     .title = "SmartIR media player code file",
     .suffix = "json",
     .makeWriter = Whole<smartir::MakeWriter>,
     .help = "a media player's file"},
    {.name = format_names::kTasmota,
     .title = "Tasmota IRsend commands in a markdown table",
     .suffix = "md",
     .makeWriter = TasmotaRows,
     .help = "a markdown table: name, IRsend command"},
    {.name = format_names::kEsphome,
     .title = "ESPHome buttons that send each key",
     .suffix = "yaml",
     .makeWriter = Whole<esphome::MakeWriter>,
     .help = "a button: list sending each key"},
    {.name = "notations",
     .title = "Every notation of each key, tab-separated",
     .suffix = "notations.tsv",
     .makeWriter = NotationRows,
     .help = "each key in every notation, tab-separated",
     .everyModel = true},
    {.name = "svg",
     .title = "A picture of each key's signal, an SVG file each",
     .suffix = "svg",
     .writtenBy = WrittenBy::FilePerKey,
     .help = "a picture of each key's signal, NAME.svg in the current folder; the files' names on "
             "standard output"},
});

} // namespace

std::span<const Output> Outputs()
{
    return kOutputs;
}

const Output *OutputNamed(std::string_view name)
{
    // The first match wins, so two names that differ only in case would leave the later row out of
    // reach. The loop takes references because the address returned must be that of the table's
    // row, not of a copy.
    for (const Output &output : kOutputs)
        if (SameIgnoringCase(output.name, name))
            return &output;
    return nullptr;
}

std::unique_ptr<KeyWriter> MakeWriter(const Output &output, const WriteOptions &options)
{
    // The model counts only for a row that holds code lines: an index past the end is ignored for
    // "lirc" but gives nullptr for "codes".
    if (!output.makeWriter || (output.codeLines && options.model >= code_lines::kModels.size()))
        return nullptr;
    return output.makeWriter(options);
}

WriteResult WriteKeys(const Output &output, std::span<const NamedKey> keys,
                      const WriteOptions &options)
{
    // Asked before MakeWriter, whose nullptr doesn't tell a bad model from a row without a writer.
    // Each case so gets its own message, and a nullptr below is put down to the row.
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
