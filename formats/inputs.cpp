#include "formats/inputs.h"

#include "formats/broadlink.h"
#include "formats/code_lines.h"
#include "formats/esphome.h"
#include "formats/flipper.h"
#include "formats/home_assistant.h"
#include "formats/ir_ctl.h"
#include "formats/irdb_csv.h"
#include "formats/irremote_dump.h"
#include "formats/keymap.h"
#include "formats/lirc.h"
#include "formats/mode2.h"
#include "formats/pronto_lines.h"
#include "formats/sendir.h"
#include "formats/smartir.h"
#include "formats/table.h"
#include "formats/tasmota.h"
#include "formats/text_fields.h"

#include <array>

namespace formats {

namespace {

// Pronto lines first: where two formats bid the same, the list people type.
// Each row: name, title, patterns, bid, file names, reader, the
// name in the list of what is read; then
// whether a key is a line, a line is a name and a Pronto code, and a key's
// origin is its remote.
constexpr auto kInputs = std::to_array<Input>({
    {"pronto", "Pronto lines", "*.txt", pronto_lines::Bid, "", pronto_lines::MakeReader,
     "Pronto lines", true, true, false},
    {"csv", "IR database CSV", "*.csv", irdb_csv::Bid, ".csv", irdb_csv::MakeReader, "irdb CSV",
     false, false, false},
    {"flipper", "Flipper Zero infrared files", "*.ir", flipper::Bid, ".ir", flipper::MakeReader,
     "Flipper Zero .ir files", false, false, false},
    // "lircd.conf" is LIRC's own name for the file; a plain ".conf" may be
    // anything.
    {"lirc", "LIRC remote definitions", "*.conf *.lircd", lirc::Bid, "lircd.conf .lircd",
     lirc::MakeReader, "LIRC lircd.conf files", false, false, true},
    {"sendir", "Global Cach\xC3\xA9 sendir lines", "*.txt", sendir::Bid, "", sendir::MakeReader,
     "Global Cach\xC3\xA9 sendir lines", true, false, false},
    {"broadlink", "Broadlink packets", "*.txt", broadlink::Bid, "", broadlink::MakeReader,
     "Broadlink packets", true, false, false},
    // The store's file has no suffix: broadlink_remote_<mac>_codes. A key's
    // origin is the device the command was learned for, the remote.
    {"home-assistant", "Home Assistant Broadlink codes", "*_codes *.json", home_assistant::Bid, "",
     home_assistant::MakeReader, "Home Assistant's Broadlink codes", false, false, true},
    {"smartir", "SmartIR code files", "*.json", smartir::Bid, "", smartir::MakeReader,
     "SmartIR code files", false, false, false},
    {"irremote", "IRremote dumps from a serial monitor", "*.txt *.log", irremote_dump::Bid, "",
     irremote_dump::MakeReader, "IRremoteESP8266 and Arduino-IRremote dumps", false, false, false},
    {"codes", "code lines of the remotes", "*.txt *.tsv", code_lines::Bid, "",
     code_lines::MakeReader, "the remotes' code lines", true, false, false},
    {"table", "tables of keys", "*.tsv *.txt", table::Bid, "", table::MakeReader,
     "the converter's table", false, false, false},
    {"ir-ctl", "Linux ir-ctl commands and ir-keytable logs", "*.sh *.txt *.log", ir_ctl::Bid, "",
     ir_ctl::MakeReader, "Linux ir-ctl commands and ir-keytable logs", false, false, false},
    {"keymap", "Linux rc keymaps", "*.toml", keymap::Bid, ".toml", keymap::MakeReader, "rc keymaps",
     false, false, true},
    {"mode2", "raw captures of mode2 and ir-ctl --receive", "*.txt *.log", mode2::Bid, "",
     mode2::MakeReader, "raw captures of mode2 and ir-ctl", false, false, false},
    // A comment line may name the key after it, so a key is not its line
    // alone.
    {"tasmota", "Tasmota infrared commands", "*.txt *.log *.md", tasmota::Bid, "",
     tasmota::MakeReader, "Tasmota's IRsend and IrReceived lines", false, false, false},
    {"esphome", "ESPHome configurations and logs", "*.yaml *.yml *.log", esphome::Bid, ".yaml .yml",
     esphome::MakeReader, "ESPHome YAML or logs", false, false, false},
});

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

const Input *InputOfFileName(std::string_view fileName)
{
    for (const Input &input : kInputs) {
        std::string_view ends = input.fileNames;
        while (!ends.empty()) {
            const std::size_t space = ends.find(' ');
            const std::string_view end = ends.substr(0, space);
            ends = space == std::string_view::npos ? std::string_view() : ends.substr(space + 1);
            if (fileName.size() >= end.size()
                && SameIgnoringCase(fileName.substr(fileName.size() - end.size()), end))
                return &input;
        }
    }
    return nullptr;
}

} // namespace formats
