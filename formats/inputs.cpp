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
     "Pronto lines", true, true, false,
     "Pronto lines: a name, then the code (after a tab, a colon or blanks)\n"
     "  Power\t0000 0067 0000 000d 0060 0018 0030 0018 ... 0413\n"},
    {"csv", "IR database CSV", "*.csv", irdb_csv::Bid, ".csv", irdb_csv::MakeReader, "irdb CSV",
     false, false, false,
     "irdb CSV, under the header\n"
     "functionname,protocol,device,subdevice,function\n"
     "  Power,Sony12,1,-1,21\n"},
    {"flipper", "Flipper Zero infrared files", "*.ir", flipper::Bid, ".ir", flipper::MakeReader,
     "Flipper Zero .ir files", false, false, false,
     "a Flipper Zero .ir file (parsed SIRC, SIRC15, SIRC20 keys; raw keys)\n"
     "  Filetype: IR signals file\n"},
    // "lircd.conf" is LIRC's own name for the file; a plain ".conf" may be
    // anything.
    {"lirc", "LIRC remote definitions", "*.conf *.lircd", lirc::Bid, "lircd.conf .lircd",
     lirc::MakeReader, "LIRC lircd.conf files", false, false, true,
     "a LIRC lircd.conf (begin remote ... end remote; codes and raw_codes)\n"},
    {"sendir", "Global Cach\xC3\xA9 sendir lines", "*.txt", sendir::Bid, "", sendir::MakeReader,
     "Global Cach\xC3\xA9 sendir lines", true, false, false,
     "Global Cache sendir lines, with or without sendir,1:1,1,\n"
     "  sendir,1:1,1,40000,3,1,96,24,48,24,24,24,...\n"},
    {"broadlink", "Broadlink packets", "*.txt", broadlink::Bid, "", broadlink::MakeReader,
     "Broadlink packets", true, false, false,
     "Broadlink packets in base64, one a line, a name before each\n"
     "  Power\tJgBUAE8UJxQUFCcUFBQnFBQUFBQnFBQUFBQUFBQAA09PFCcU...\n"},
    // The store's file has no suffix: broadlink_remote_<mac>_codes. A key's
    // origin is the device the command was learned for, the remote.
    {"home-assistant", "Home Assistant Broadlink codes", "*_codes *.json", home_assistant::Bid, "",
     home_assistant::MakeReader, "Home Assistant's Broadlink codes", false, false, true,
     "Home Assistant's stored Broadlink codes (JSON)\n"},
    {"smartir", "SmartIR code files", "*.json", smartir::Bid, "", smartir::MakeReader,
     "SmartIR code files", false, false, false,
     "a SmartIR code file (Broadlink, Pronto, ESPHome raw, Tasmota)\n"},
    {"irremote", "IRremote dumps from a serial monitor", "*.txt *.log", irremote_dump::Bid, "",
     irremote_dump::MakeReader, "IRremoteESP8266 and Arduino-IRremote dumps", false, false, false,
     "IRremoteESP8266's IRrecvDumpV2 dumps and Arduino-IRremote's C\n"
     "variables, as a serial monitor shows them, time stamps and all; the\n"
     "rawData through the timing decoder, over the Code line\n"
     "  Code      : 0x240C (15 Bits)\n"},
    {"codes", "code lines of the remotes", "*.txt *.tsv", code_lines::Bid, "",
     code_lines::MakeReader, "the remotes' code lines", true, false, false,
     "the remotes' own code lines, with or without a name and a tab first\n"
     "  01010000001500000003\n"},
    {"table", "tables of keys", "*.tsv *.txt", table::Bid, "", table::MakeReader,
     "the converter's table", false, false, false,
     "this program's own table, under its header line (name, bits ...)\n"},
    {"ir-ctl", "Linux ir-ctl commands and ir-keytable logs", "*.sh *.txt *.log", ir_ctl::Bid, "",
     ir_ctl::MakeReader, "Linux ir-ctl commands and ir-keytable logs", false, false, false,
     "Linux ir-ctl commands and ir-keytable -t logs (scancode D<<16|S<<8|F)\n"
     "  ir-ctl -S sony12:0x10015\n"},
    {"keymap", "Linux rc keymaps", "*.toml", keymap::Bid, ".toml", keymap::MakeReader, "rc keymaps",
     false, false, true,
     "a Linux rc keymap (TOML: [[protocols]], protocol \"sony\", variant\n"
     "\"sony-12\", [protocols.scancodes] 0x10015 = \"KEY_POWER\")\n"},
    {"mode2", "raw captures of mode2 and ir-ctl --receive", "*.txt *.log", mode2::Bid, "",
     mode2::MakeReader, "raw captures of mode2 and ir-ctl", false, false, false,
     "raw captures of mode2 (pulse 2400, space 600 ...) and of\n"
     "ir-ctl --receive (+2400 -600 ...); a blank line, a timeout or a\n"
     "comment ends a key\n"},
    // A comment line may name the key after it, so a key is not its line
    // alone.
    {"tasmota", "Tasmota infrared commands", "*.txt *.log *.md", tasmota::Bid, "",
     tasmota::MakeReader, "Tasmota's IRsend and IrReceived lines", false, false, false,
     "Tasmota IRsend commands and IrReceived reports, one a line, in a\n"
     "console log, an MQTT capture or a markdown table's row\n"
     "  IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}\n"},
    {"esphome", "ESPHome configurations and logs", "*.yaml *.yml *.log", esphome::Bid, ".yaml .yml",
     esphome::MakeReader, "ESPHome YAML or logs", false, false, false,
     "ESPHome YAML (transmit_sony, transmit_raw and transmit_pronto blocks\n"
     "under their button's, switch's or script's name; sony: matchers) and\n"
     "its log lines: Received Sony: data=0x00000A90, nbits=12\n"},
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
