#include "formats/inputs.h"

#include "formats/broadlink.h"
#include "formats/code_lines.h"
#include "formats/esphome.h"
#include "formats/flipper.h"
#include "formats/format_names.h"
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
constexpr auto kInputs = std::to_array<Input>({
    {.name = format_names::kPronto,
     .title = "Pronto lines",
     .patterns = "*.txt",
     .bid = pronto_lines::Bid,
     .makeReader = pronto_lines::MakeReader,
     .listed = "Pronto lines",
     .keyALine = true,
     .namedProntoLines = true,
     .sample = "pronto.txt",
     .help = "Pronto lines: a name, then the code (after a tab, a colon or blanks)\n"
             "  Power\t0000 0067 0000 000d 0060 0018 0030 0018 ... 0413\n"},
    {.name = format_names::kCsv,
     .title = format_names::kCsvTitle,
     .patterns = "*.csv",
     .bid = irdb_csv::Bid,
     .fileNames = ".csv",
     .makeReader = irdb_csv::MakeReader,
     .listed = "irdb CSV",
     .sample = "irdb.csv",
     .help = "irdb CSV, under the header\n"
             "functionname,protocol,device,subdevice,function\n"
             "  Power,Sony12,1,-1,21\n"},
    {.name = format_names::kFlipper,
     .title = "Flipper Zero infrared files",
     .patterns = "*.ir",
     .bid = flipper::Bid,
     .fileNames = ".ir",
     .makeReader = flipper::MakeReader,
     .listed = "Flipper Zero .ir files",
     .maxDurations = flipper::kMaxTimings,
     .sample = "flipper.ir",
     .help = "a Flipper Zero .ir file (parsed SIRC, SIRC15, SIRC20 keys; raw keys)\n"
             "  Filetype: IR signals file\n"},
    // "lircd.conf" is LIRC's own name for the file; a plain ".conf" may be
    // anything.
    {.name = format_names::kLirc,
     .title = format_names::kLircTitle,
     .patterns = "*.conf *.lircd",
     .bid = lirc::Bid,
     .fileNames = "lircd.conf .lircd",
     .makeReader = lirc::MakeReader,
     .listed = "LIRC lircd.conf files",
     .originIsRemote = true,
     .maxDurations = lirc::kMaxDurations,
     .sample = "sony.lircd.conf",
     .help = "a LIRC lircd.conf (begin remote ... end remote; codes and raw_codes)\n"},
    {.name = format_names::kSendir,
     .title = format_names::kSendirTitle,
     .patterns = "*.txt",
     .bid = sendir::Bid,
     .makeReader = sendir::MakeReader,
     .listed = format_names::kSendirTitle,
     .keyALine = true,
     .maxDurations = sendir::kMaxCounts,
     .sample = "sendir.txt",
     .help = "Global Cache sendir lines, with or without sendir,1:1,1,\n"
             "  sendir,1:1,1,40000,3,1,96,24,48,24,24,24,...\n"},
    {.name = format_names::kBroadlink,
     .title = "Broadlink packets",
     .patterns = "*.txt",
     .bid = broadlink::Bid,
     .makeReader = broadlink::MakeReader,
     .listed = "Broadlink packets",
     .keyALine = true,
     .maxDurations = broadlink::kMaxDurations,
     .sample = "broadlink.txt",
     .help = "Broadlink packets in base64, one a line, a name before each\n"
             "  Power\tJgBUAE8UJxQUFCcUFBQnFBQUFBQnFBQUFBQUFBQAA09PFCcU...\n"},
    // The store's file has no suffix: broadlink_remote_<mac>_codes. A key's
    // origin is the device the command was learned for, the remote.
    {.name = format_names::kHomeAssistant,
     .title = format_names::kHomeAssistantTitle,
     .patterns = "*_codes *.json",
     .bid = home_assistant::Bid,
     .makeReader = home_assistant::MakeReader,
     .listed = "Home Assistant's Broadlink codes",
     .originIsRemote = true,
     .maxDurations = broadlink::kMaxDurations,
     .sample = "broadlink_remote_codes",
     .help = "Home Assistant's stored Broadlink codes (JSON)\n"},
    {.name = format_names::kSmartir,
     .title = "SmartIR code files",
     .patterns = "*.json",
     .bid = smartir::Bid,
     .makeReader = smartir::MakeReader,
     .listed = "SmartIR code files",
     .maxDurations = broadlink::kMaxDurations,
     .sample = "smartir.json",
     .help = "a SmartIR code file (Broadlink, Pronto, ESPHome raw, Tasmota)\n"},
    {.name = "irremote",
     .title = "IRremote dumps from a serial monitor",
     .patterns = "*.txt *.log",
     .bid = irremote_dump::Bid,
     .makeReader = irremote_dump::MakeReader,
     .listed = "IRremoteESP8266 and Arduino-IRremote dumps",
     .maxDurations = irremote_dump::kMaxDurations,
     .sample = "irremote-dump.txt",
     .help = "IRremoteESP8266's IRrecvDumpV2 dumps and Arduino-IRremote's C\n"
             "variables, as a serial monitor shows them, time stamps and all; the\n"
             "rawData through the timing decoder, over the Code line\n"
             "  Code      : 0x240C (15 Bits)\n"},
    {.name = format_names::kCodes,
     .title = "code lines of the remotes",
     .patterns = "*.txt *.tsv",
     .bid = code_lines::Bid,
     .makeReader = code_lines::MakeReader,
     .listed = "the remotes' code lines",
     .keyALine = true,
     .sample = "names-and-codes.txt",
     .help = "the remotes' own code lines, with or without a name and a tab first\n"
             "  01010000001500000003\n"},
    {.name = format_names::kTable,
     .title = "tables of keys",
     .patterns = "*.tsv *.txt",
     .bid = table::Bid,
     .makeReader = table::MakeReader,
     .listed = "the converter's table",
     .sample = "table.tsv",
     .help = "this program's own table, under its header line (name, bits ...)\n"},
    {.name = format_names::kIrCtl,
     .title = "Linux ir-ctl commands and ir-keytable logs",
     .patterns = "*.sh *.txt *.log",
     .bid = ir_ctl::Bid,
     .makeReader = ir_ctl::MakeReader,
     .listed = "Linux ir-ctl commands and ir-keytable logs",
     .sample = "ir-ctl.sh",
     .help = "Linux ir-ctl commands and ir-keytable -t logs (scancode D<<16|S<<8|F)\n"
             "  ir-ctl -S sony12:0x10015\n"},
    {.name = format_names::kKeymap,
     .title = "Linux rc keymaps",
     .patterns = "*.toml",
     .bid = keymap::Bid,
     .fileNames = ".toml",
     .makeReader = keymap::MakeReader,
     .listed = "rc keymaps",
     .originIsRemote = true,
     .sample = "keymap.toml",
     .help = "a Linux rc keymap (TOML: [[protocols]], protocol \"sony\", variant\n"
             "\"sony-12\", [protocols.scancodes] 0x10015 = \"KEY_POWER\")\n"},
    {.name = format_names::kMode2,
     .title = "raw captures of mode2 and ir-ctl --receive",
     .patterns = "*.txt *.log",
     .bid = mode2::Bid,
     .makeReader = mode2::MakeReader,
     .listed = "raw captures of mode2 and ir-ctl",
     .maxDurations = mode2::kMaxDurations,
     .sample = "mode2.txt",
     .help = "raw captures of mode2 (pulse 2400, space 600 ...) and of\n"
             "ir-ctl --receive (+2400 -600 ...); a blank line, a timeout or a\n"
             "comment ends a key\n"},
    // A comment line may name the key after it, so a key is not its line
    // alone.
    {.name = format_names::kTasmota,
     .title = "Tasmota infrared commands",
     .patterns = "*.txt *.log *.md",
     .bid = tasmota::Bid,
     .makeReader = tasmota::MakeReader,
     .listed = "Tasmota's IRsend and IrReceived lines",
     .sample = "tasmota.md",
     .help = "Tasmota IRsend commands and IrReceived reports, one a line, in a\n"
             "console log, an MQTT capture or a markdown table's row\n"
             "  IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}\n"},
    {.name = format_names::kEsphome,
     .title = "ESPHome configurations and logs",
     .patterns = "*.yaml *.yml *.log",
     .bid = esphome::Bid,
     .fileNames = ".yaml .yml",
     .makeReader = esphome::MakeReader,
     .listed = "ESPHome YAML or logs",
     .maxDurations = esphome::kMaxDurations,
     .sample = "esphome.yaml",
     .help = "ESPHome YAML (transmit_sony, transmit_raw and transmit_pronto blocks\n"
             "under their button's, switch's or script's name; sony: matchers) and\n"
             "its log lines: Received Sony: data=0x00000A90, nbits=12\n"},
});

} // namespace

// The rows come in the order in which ties are settled. The span views a constant array that lives
// as long as the program, so it may be kept.
std::span<const Input> Inputs()
{
    return kInputs;
}

// Matches the first column, such as "home-assistant", and not the title; letter case is ignored,
// so "LIRC" finds the "lirc" row. Callers, the tests among them, find a format by this name, so
// renaming a row means changing them too.
const Input *InputNamed(std::string_view name)
{
    // Taken by reference, so that the address returned is that of the row in the table and not of
    // a copy that ends with the loop. Two lookups of one row therefore give equal pointers.
    for (const Input &input : kInputs)
        if (SameIgnoringCase(input.name, name))
            return &input;
    return nullptr;
}

// Asks every row, with no early stop even at 100. A format ahead of another that takes similar
// text has to bid low on the other's files: home_assistant::Bid gives 0 on meeting a SmartIR mark,
// since its 90 for a packet would win a tie with the smartir row further down.
const Input *TellFormat(std::span<const std::string_view> firstLines)
{
    const Input *best = nullptr;
    // Zero is the bid to beat, so a row that bids 0 is never chosen, and when all of them do the
    // result is null.
    int bestBid = 0;
    for (const Input &input : kInputs) {
        const int bid = input.bid(firstLines);
        // Strictly greater, so that of two rows bidding 90 the earlier stays. With >= the later
        // would win and the table's order would count the other way round.
        if (bid > bestBid) {
            best = &input;
            bestBid = bid;
        }
    }
    return best;
}

// Goes by the end of the name alone, so a whole path works as well as a bare name, and the file's
// content is not looked at. The patterns column plays no part: the rows for *.txt, for one, list
// no endings and are never found this way.
const Input *InputOfFileName(std::string_view fileName)
{
    for (const Input &input : kInputs) {
        std::string_view ends = input.fileNames;
        // A row with no endings skips the loop, which matters because an empty ending would fit
        // any name. For the same reason the column needs a single blank between endings and none
        // in front.
        while (!ends.empty()) {
            const std::size_t space = ends.find(' ');
            // For "lircd.conf .lircd" the first pass finds the blank at 10, takes "lircd.conf" and
            // leaves ".lircd". The second finds no blank, and substr up to npos takes all that is
            // left.
            const std::string_view end = ends.substr(0, space);
            // The last ending is handled apart because npos + 1 wraps to 0: substr would give the
            // same text again and the loop would not end.
            ends = space == std::string_view::npos ? std::string_view() : ends.substr(space + 1);
            // The length is checked first because the difference is unsigned: a name of 2
            // characters against ".csv" would give 2 - 4, a huge position, at which substr throws.
            if (fileName.size() >= end.size()
                && SameIgnoringCase(fileName.substr(fileName.size() - end.size()), end))
                return &input;
        }
    }
    // Names such as "tv.conf" or "tv.txt" end here, so a caller has to expect null; TellFormat can
    // still judge such a file by its lines.
    return nullptr;
}

} // namespace formats
