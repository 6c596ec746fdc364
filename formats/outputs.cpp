#include "outputs.h"

#include "code_lines.h"
#include "flipper.h"
#include "irdb_csv.h"
#include "lirc.h"
#include "pronto_lines.h"
#include "sendir.h"
#include "text_fields.h"

#include <array>

namespace formats {

namespace {

constexpr std::array<Output, 8> kOutputs {{
    {OutputFormat::Codes, "codes", "Code lines for the %1", "txt", true, false},
    {OutputFormat::Table, "table", "The whole table, tab-separated", "tsv", false, true},
    {OutputFormat::Pronto, "pronto", "Pronto codes with their names", "txt", false, false},
    {OutputFormat::Flipper, "flipper", "Flipper Zero infrared file", "ir", false, false},
    {OutputFormat::Lirc, "lirc", "LIRC remote definitions", "lircd.conf", false, false},
    {OutputFormat::Sendir, "sendir", "Global Cach\xC3\xA9 sendir lines", "txt", false, false},
    {OutputFormat::Csv, "csv", "IR database CSV", "csv", false, false},
    {OutputFormat::NamesAndCodes, "names-and-codes",
     "Names and code lines for the %1, tab-separated", "tsv", true, false},
}};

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

WriteResult WriteKeys(const Output &output, std::span<const NamedKey> keys,
                      const WriteOptions &options)
{
    if (output.codeLines && options.model >= code_lines::kModels.size())
        return {{},
                {"Nothing is written: there is no model " + std::to_string(options.model) + "."}};
    switch (output.format) {
    case OutputFormat::Codes:
        return code_lines::Write(keys, {code_lines::Layout::Codes, options.model});
    case OutputFormat::NamesAndCodes:
        return code_lines::Write(keys, {code_lines::Layout::NamesAndCodes, options.model});
    case OutputFormat::Pronto:
        return pronto_lines::Write(keys);
    case OutputFormat::Flipper:
        return flipper::Write(keys);
    case OutputFormat::Lirc:
        return lirc::Write(keys, {options.deviceName});
    case OutputFormat::Sendir:
        return sendir::Write(keys);
    case OutputFormat::Csv:
        return irdb_csv::Write(keys);
    case OutputFormat::Table:
        break;
    }
    return {{},
            {"Nothing is written: the " + std::string(output.name)
             + " is made by the window or the converter, which hold its notes."}};
}

} // namespace formats
