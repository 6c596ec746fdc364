#include "inputs.h"

#include "code_lines.h"
#include "flipper.h"
#include "irdb_csv.h"
#include "lirc.h"
#include "pronto_lines.h"
#include "sendir.h"
#include "table.h"
#include "text_fields.h"

#include <array>

namespace formats {

namespace {

// Pronto lines first: where two formats bid the same, the list people type.
constexpr std::array<Input, 7> kInputs {{
    {InputFormat::Pronto, "pronto", "Pronto lines", "*.txt", pronto_lines::Bid,
     pronto_lines::MakeReader},
    {InputFormat::Csv, "csv", "IR database CSV", "*.csv", irdb_csv::Bid, irdb_csv::MakeReader},
    {InputFormat::Flipper, "flipper", "Flipper Zero infrared files", "*.ir", flipper::Bid,
     flipper::MakeReader},
    {InputFormat::Lirc, "lirc", "LIRC remote definitions", "*.conf *.lircd", lirc::Bid,
     lirc::MakeReader},
    {InputFormat::Sendir, "sendir", "Global Cach\xC3\xA9 sendir lines", "*.txt", sendir::Bid,
     sendir::MakeReader},
    {InputFormat::Codes, "codes", "Code lines of the remotes", "*.txt *.tsv", code_lines::Bid,
     code_lines::MakeReader},
    {InputFormat::Table, "table", "Tables of keys", "*.tsv *.txt", table::Bid, table::MakeReader},
}};

} // namespace

std::span<const Input> Inputs()
{
    return kInputs;
}

const Input *InputNamed(std::string_view name)
{
    for (const Input &input : kInputs)
        if (SameIgnoringCase(input.name, name))
            return &input;
    return nullptr;
}

const Input *TellFormat(std::span<const std::string_view> firstLines)
{
    const Input *best = nullptr;
    int bestBid = 0;
    for (const Input &input : kInputs) {
        const int bid = input.bid(firstLines);
        if (bid > bestBid) {
            best = &input;
            bestBid = bid;
        }
    }
    return best;
}

} // namespace formats
