#include "cli/usage.h"

#ifndef MARVOLT_VERSION
#define MARVOLT_VERSION "unknown"
#endif

namespace cli {

namespace {

constexpr std::string_view kUsage
    = "Usage: marvolt-convert [OPTION]... [FILE]...\n"
      "Convert the Sony SIRC keys of a device to the code lines of Sony's\n"
      "PC-programmable remotes (NX7000, AX4000, AX1400), or to another format.\n"
      "\n"
      "With no FILE, or when FILE is -, read standard input. The format of each file\n"
      "is told from its first lines:\n"
      "  pronto   Pronto lines: a name, then the code (after a tab, a colon or blanks)\n"
      "             Power\t0000 0067 0000 000d 0060 0018 0030 0018 ... 0413\n"
      "  csv      irdb CSV, under the header functionname,protocol,device,subdevice,function\n"
      "             Power,Sony12,1,-1,21\n"
      "  flipper  a Flipper Zero .ir file (parsed SIRC, SIRC15, SIRC20 keys; raw keys)\n"
      "             Filetype: IR signals file\n"
      "  lirc     a LIRC lircd.conf (begin remote ... end remote; codes and raw_codes)\n"
      "  sendir   Global Cache sendir lines, with or without sendir,1:1,1,\n"
      "             sendir,1:1,1,40000,3,1,96,24,48,24,24,24,...\n"
      "  broadlink  Broadlink packets in base64, one a line, a name before each\n"
      "             Power\tJgBUAE8UJxQUFCcUFBQnFBQUFBQnFBQUFBQUFBQAA09PFCcU...\n"
      "  home-assistant  Home Assistant's stored Broadlink codes (JSON)\n"
      "  smartir  a SmartIR code file (Broadlink, Pronto, ESPHome raw, Tasmota)\n"
      "  irremote IRremoteESP8266's IRrecvDumpV2 dumps and Arduino-IRremote's C\n"
      "           variables, as a serial monitor shows them, time stamps and all; the\n"
      "           rawData through the timing decoder, over the Code line\n"
      "             Code      : 0x240C (15 Bits)\n"
      "  codes    the remotes' own code lines, with or without a name and a tab first\n"
      "             01010000001500000003\n"
      "  table    this program's own table, under its header line (name, bits ...)\n"
      "  ir-ctl   Linux ir-ctl commands and ir-keytable -t logs (scancode D<<16|S<<8|F)\n"
      "             ir-ctl -S sony12:0x10015\n"
      "  keymap   a Linux rc keymap (TOML: [[protocols]], protocol \"sony\", variant\n"
      "             \"sony-12\", [protocols.scancodes] 0x10015 = \"KEY_POWER\")\n"
      "  mode2    raw captures of mode2 (pulse 2400, space 600 ...) and ir-ctl --receive\n"
      "             (+2400 -600 ...); a blank line, a timeout or a comment ends a key\n"
      "  tasmota  Tasmota IRsend commands and IrReceived reports, one a line, in a\n"
      "           console log, an MQTT capture or a markdown table's row\n"
      "             IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}\n"
      "  esphome  ESPHome YAML (transmit_sony, transmit_raw and transmit_pronto blocks\n"
      "           under their button's, switch's or script's name; sony: matchers) and\n"
      "           its log lines: Received Sony: data=0x00000A90, nbits=12\n"
      "Pronto codes are read by the timing of their bursts, as a remote's receiver\n"
      "reads them; where --literal, which reads each word at its place as the main\n"
      "window does, would read another key, the note says so.\n"
      "\n"
      "The default output is tab-separated, one line per key, under the header\n"
      "  name bits device subdevice function NX7000 AX4000 AX1400 note\n"
      "with an origin column after the name when keys come from several files, or\n"
      "name their remote (a lircd.conf, an rc keymap) or model (code lines).\n"
      "\n"
      "  -f, --from=FORMAT  read every file as FORMAT (pronto, csv, flipper, lirc,\n"
      "                     sendir, broadlink, home-assistant, smartir, irremote,\n"
      "                     codes, table, ir-ctl, keymap, mode2, tasmota, esphome)\n"
      "                     rather than tell it from its first lines\n"
      "  -t, --to=FORMAT    write FORMAT: table (the default), codes, names-and-codes\n"
      "                     (name, tab, code line), pronto, flipper, lirc, sendir, csv,\n"
      "                     sendir-plain (the iTach's own commands: no names, CR ends),\n"
      "                     ir-ctl, keymap (a table a remote and bit count), mode2,\n"
      "                     broadlink, home-assistant, smartir (a media player's file),\n"
      "                     tasmota (a markdown table: name, IRsend command),\n"
      "                     esphome (a button: list sending each key),\n"
      "                     notations (each key in every notation, tab-separated),\n"
      "                     svg (a picture of each key's signal, NAME.svg in the\n"
      "                     current folder; the files' names on standard output)\n"
      "  -m, --model=MODEL  the model of the code lines (NX7000, AX4000 or AX1400, in\n"
      "                     any case) for --to codes and names-and-codes; alone, the\n"
      "                     same as --to codes: the lines for the remote's text file\n"
      "  -l, --literal      read Pronto codes as the main window does: word by place,\n"
      "                     only 0018 and 0019 as a 0 burst\n"
      "  -b, --bits=COUNT   with --literal, the bit count (12, 15 or 20) of Pronto\n"
      "                     texts whose word 4 names none\n"
      "  -h, --help         display this help and exit\n"
      "      --version      output version information and exit\n"
      "\n"
      "A key that cannot be converted is left out and reported on standard error as\n"
      "FILE:LINE: reason; a key to check as FILE:LINE: warning: text. A name that an\n"
      "output format cannot hold is changed and the change reported once. A file that\n"
      "is plainly not text (a NUL byte, or most of its first lines not UTF-8), or in\n"
      "no format this program reads, is reported once, as FILE: why; the rest is\n"
      "skipped. A file that cannot be read, or an output that cannot be written, is\n"
      "reported as marvolt-convert: FILE: reason; the other files are still converted.\n"
      "\n"
      "Exit status: 0 when every key converted, 1 when some could not be or a file was\n"
      "not text or not a list, 2 for a usage or input/output error.\n";

} // namespace

std::string_view Usage()
{
    return kUsage;
}

std::string Version()
{
    return std::string(kProgram) + " " + MARVOLT_VERSION + "\n"
        + "Copyright (c) The Marvolt developers. MIT licence.\n";
}

} // namespace cli
