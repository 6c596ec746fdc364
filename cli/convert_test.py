#!/usr/bin/env python3
"""marvolt-convert as a user runs it: whole files in, whole outputs out.

    convert_test.py COMMAND [ARG...]

COMMAND runs the converter: the built program, or "wine marvolt-convert.exe" for the Windows
build. Standard library only.
"""

import base64
import json
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

COMMAND = []  # set from the command line
WINE = False  # the Windows build, under wine: no /dev/full, no line break in a file name
HEADER = "name\tbits\tdevice\tsubdevice\tfunction\tNX7000\tAX4000\tAX1400\tnote\n"
NO_COUNT = "Word 4 (0011) gives no bit count: give --literal --bits 12, 15 or 20."
# What the reading by timing says of the same text: its header promises more pairs than it has.
WORDS_38 = "the text has 30 words, its header promises 38"
COUNT_US = 0.241246  # one Pronto count is word 2 x this many microseconds


def pronto(bits, function, device, extended=0, word4=None):
    """A key as a Sony remote sends it: lead-in, then a pair per bit, least significant first."""
    words = ["0000", "0067", "0000", word4 or {12: "000d", 15: "0010", 20: "0015"}[bits],
             "0060", "0018"]
    value = function | device << 7 | (extended << 12 if bits == 20 else 0)
    for bit in range(bits):
        words += ["0030" if value >> bit & 1 else "0018", "03f6" if bit == bits - 1 else "0018"]
    return " ".join(words)


def learned(bits, function, device, extended=0, carrier=0x67, unit=600, once=(), burst=None):
    """A key as a learning remote captures it: each time rounded to counts of its carrier,
    with once pairs before the repeated frame; burst maps a bit (from 1) to its on time's word."""
    count = carrier * COUNT_US
    value = function | device << 7 | (extended << 12 if bits == 20 else 0)
    times = [4 * unit, unit]
    for bit in range(bits):
        times += [(2 if value >> bit & 1 else 1) * unit, unit]
    times[-1] = 45000 - sum(times[:-1])
    words = [max(1, round(t / count)) for t in times]
    for bit, word in (burst or {}).items():
        words[2 * bit] = word
    once = list(once)
    return " ".join(f"{w:04x}" for w in [0, carrier, len(once) // 2, len(words) // 2] + once + words)


def broadlink(bits, function, device, extended=0, frames=3, first=0x26):
    """A key as a Broadlink unit learns it, in base64: frames in units of 2^-15 s (x 269 / 8192
    per us), the last off left out for the long off 00 0d 05, zeros after the length."""
    value = function | device << 7 | (extended << 12 if bits == 20 else 0)
    times = []
    for _ in range(frames):
        frame = [2450, 560]
        for bit in range(bits):
            frame += [1210 if value >> bit & 1 else 610, 560]
        frame[-1] = 45000 - sum(frame[:-1])
        times += frame
    body = bytearray()
    for time in times[:-1]:
        units = round(time * 269 / 8192)
        body += bytes([units]) if units < 256 else bytes([0, units >> 8, units & 255])
    body += bytes([0, 0x0D, 0x05])
    packet = bytes([first, 0, len(body) & 255, len(body) >> 8]) + body
    return base64.b64encode(packet + bytes(-len(packet) % 16)).decode()


def sendir(bits, function, device, extended=0, frequency=40000, prefix="sendir,1:1,1,"):
    """A key as a sendir line: three frames, counts of the carrier's periods."""
    value = function | device << 7 | (extended << 12 if bits == 20 else 0)
    counts = [96, 24]
    for bit in range(bits):
        counts += [48 if value >> bit & 1 else 24, 24]
    counts[-1] = 1800 - sum(counts[:-1])
    return prefix + f"{frequency},3,1," + ",".join(map(str, counts))


def capture(bits, function, device, extended=0, frames=3, signed=False, jitter=0):
    """A key as mode2 prints it (or ir-ctl --receive, signed, on one line): its frames in µs,
    the last ending on its last pulse, each pulse jitter µs long and each space as short."""
    value = function | device << 7 | (extended << 12 if bits == 20 else 0)
    frame = [2400, 600]
    for bit in range(bits):
        frame += [1200 if value >> bit & 1 else 600, 600]
    frame[-1] = 45000 - sum(frame[:-1])
    times = (frame * frames)[:-1]
    times = [t + jitter if i % 2 == 0 else t - jitter for i, t in enumerate(times)]
    if signed:
        return " ".join(("-" if i % 2 else "+") + str(t) for i, t in enumerate(times)) + "\n"
    return "".join(("space " if i % 2 else "pulse ") + f"{t}\n" for i, t in enumerate(times))


def msb_first(bits, function, device, extended=0):
    """The key's frame bits as IRremoteESP8266 holds them: the first sent as the top bit."""
    sent = function | device << 7 | (extended << 12 if bits == 20 else 0)
    return int(f"{sent:0{bits}b}"[::-1], 2)


def captured(bits, function, device, extended=0, frames=3, seed=0):
    """A receiver's capture of the frames in us: marks a little long, spaces a little short, and
    no gap after the last frame, where the capture ends on its last mark."""
    rng = random.Random(seed)
    sent = function | device << 7 | (extended << 12 if bits == 20 else 0)
    times = []
    for frame in range(frames):
        one = [2400, 600]
        for bit in range(bits):
            one += [1200 if sent >> bit & 1 else 600, 600]
        one = [t + (rng.randint(10, 60) if i % 2 == 0 else -rng.randint(10, 60))
               for i, t in enumerate(one)]
        one[-1] = 45000 - sum(one[:-1])
        times += one
    return times[:-1]


def dump(bits, function, device, extended=0, frames=3, stamp="", code=None, raw=None, seed=0,
         protocol="SONY"):
    """IRrecvDumpV2's dump of a key, each line after stamp (a serial monitor's time stamp)."""
    value = msb_first(bits, function, device, extended) if code is None else code
    raw = captured(bits, function, device, extended, frames, seed) if raw is None else raw
    pairs = ",  ".join(", ".join(map(str, raw[i:i + 2])) for i in range(0, len(raw), 2))
    lines = ["Timestamp : 000012.345", "Library   : v2.8.6", "", f"Protocol  : {protocol}",
             f"Code      : 0x{value:X} ({bits} Bits)",
             f"uint16_t rawData[{len(raw)}] = {{{pairs}}};  // {protocol} {value:X}",
             f"uint64_t data = 0x{value:X};", "", ""]
    return "".join(stamp + line + "\n" for line in lines)


def row(name, bits, device, sub, function, head, note=""):
    return "\t".join([name, str(bits), str(device), str(sub), str(function),
                      head + "00000003", head + "00000083", head + "00000081", note]) + "\n"


class Converter(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, data):
        with open(os.path.join(self.dir.name, name), "wb") as file:
            file.write(data if isinstance(data, bytes) else data.encode())

    def run_converter(self, *args, stdin=b"", stdout=subprocess.PIPE, timeout=120):
        env = dict(os.environ, WINEDEBUG="-all")
        done = subprocess.run(COMMAND + list(args), input=stdin if isinstance(stdin, bytes) else None,
                              stdin=None if isinstance(stdin, bytes) else stdin, stdout=stdout,
                              stderr=subprocess.PIPE, cwd=self.dir.name, timeout=timeout, env=env)
        return (done.returncode, (done.stdout or b"").decode("utf-8", "replace"),
                done.stderr.decode("utf-8", "replace"))

    def not_on_windows(self, what):
        if WINE:
            print(f"\nskipped under wine: {what} cannot exist on Windows", file=sys.stderr)
            self.skipTest(f"{what} cannot exist on Windows")

    def test_whole_files(self):
        power = row("Power", 12, 1, 0, 21, "010100000015")
        cases = [
            ("Pronto lines with and without names, a comment, CR LF, a byte-order mark",
             ("\ufeff# Sony TV\r\nPower\t" + pronto(12, 21, 1) + "\r\n\r\n"
              + pronto(15, 58, 164) + "\r\nGuide\t" + pronto(20, 100, 26, 73) + "\r\n").encode(),
             [], 0,
             HEADER + power + row("4", 15, 4, 5, 58, "02040500003A")
             + row("Guide", 20, 26, 73, 100, "031A49000064"), ""),
            ("CSV of each variant, quoted fields, no line end at the end",
             b"functionname,protocol,device,subdevice,function\n"
             b"Power,Sony12,1,-1,21\n\"Input, next\",Sony15,164,-1,58\nGuide,Sony20,26,73,100",
             [], 0,
             HEADER + power + row("Input, next", 15, 4, 5, 58, "02040500003A")
             + row("Guide", 20, 26, 73, 100, "031A49000064"), ""),
            ("mixed bad lines: each reported, the rest converted",
             ("Power\t" + pronto(12, 21, 1) + "\nOdd\t" + pronto(12, 21, 1, word4="0011")
              + "\n").encode() + b"\xff\nPower\t" + pronto(12, 21, 1).encode() + b"\n",
             [], 1, HEADER + power + power,
             "keys.txt:2: " + WORDS_38 + "\nkeys.txt:3: warning: the line is not UTF-8 text (byte 1 "
             "cannot stand there): \u201c\u00ff\u201d is read as Latin-1; save the list as UTF-8\n"
             "keys.txt:3: word 1 is \u201c\u00ff\u201d, not four hexadecimal digits\n"),
            ("CSV: a CR left on the last row, which has no line end",
             b"functionname,protocol,device,subdevice,function\r\nGuide,Sony20,26,73,100\r", [], 0,
             HEADER + row("Guide", 20, 26, 73, 100, "031A49000064"), ""),
            ("names holding tabs, line breaks and other control characters: one cell each",
             ("functionname,protocol,device,subdevice,function\n\"Vol\tup\",Sony12,1,-1,21\n"
              "\"Line\u2028sep\u0085end\",Sony12,1,-1,21\n\"\x1b[31mRed\x0b\x0c\",Sony12,1,-1,21\n")
             .encode(), [], 0,
             HEADER + row("Vol up", 12, 1, 0, 21, "010100000015")
             + row("Line sep end", 12, 1, 0, 21, "010100000015")
             + row(" [31mRed  ", 12, 1, 0, 21, "010100000015"), ""),
            ("a lone CR ends a line, as in a file saved with CR line ends",
             ("Power\rOn\t" + pronto(12, 21, 1) + "\n").encode(), [], 1,
             HEADER + row("On", 12, 1, 0, 21, "010100000015"),
             "keys.txt:1: word 1 is \u201cPower\u201d, not four hexadecimal digits\n"),
            # A comment is a comment whatever its bytes, and the keys keep their order.
            ("code lines, a Latin-1 comment on line 2",
             b"Power\t01010000001500000003\n# T\xe9l\xe9commande\n"
             + b"".join(b"K%d\t0101000000%02X00000003\n" % (f, f) for f in range(16, 22)),
             ["--model", "NX7000"], 0,
             "01010000001500000003\n" + "".join(f"0101000000{f:02X}00000003\n"
                                                for f in range(16, 22)), ""),
            ("CSV, a name in Latin-1 on line 3: its key kept, the name read as Latin-1 and said",
             b"functionname,protocol,device,subdevice,function\nPower,Sony12,1,-1,21\n"
             b"T\xe9l\xe9,Sony12,1,-1,9\n"
             + b"".join(b"K%d,Sony12,1,-1,%d\n" % (f, f) for f in range(16, 22)),
             [], 0,
             HEADER + power + row("T\u00e9l\u00e9", 12, 1, 0, 9, "010100000009")
             + "".join(row(f"K{f}", 12, 1, 0, f, f"0101000000{f:02X}") for f in range(16, 22)),
             "keys.txt:3: warning: the line is not UTF-8 text (byte 3 cannot stand there): "
             "\u201cT\u00e9l\u00e9\u201d is read as Latin-1; save the list as UTF-8\n"),
            ("a lircd.conf opening with a Latin-1 comment, a stray line and an include",
             b"# T\xe9l\xe9commande de J\xf6rg\nSony RM-Y168\ninclude \"common.conf\"\n"
             b"begin remote\n  name TV\n  bits 12\n  flags SPACE_ENC\n  header 2400 600\n"
             b"  one 1200 600\n  zero 600 600\n  begin codes\n    Power 0xA90\n  end codes\n"
             b"end remote\n", [], 0,
             HEADER.replace("name\t", "name\torigin\t", 1) + power.replace("\t", "\tTV\t", 1),
             "keys.txt:2: warning: \u201cSony RM-Y168\u201d stands outside every \u201cbegin "
             "remote\u201d \u2026 \u201cend remote\u201d block, and is passed over\n"
             "keys.txt:3: warning: \u201cinclude \"common.conf\"\u201d names another file, which "
             "is not read with this one: read that file too\n"),
            ("CSV keys named # and #Input: the irdb CSV has no comments",
             b"functionname,protocol,device,subdevice,function\n#,Sony12,1,-1,21\n"
             b"#Input,Sony15,164,-1,58\nSub,Sony20,26,-1,100\n", [], 1,
             HEADER + row("#", 12, 1, 0, 21, "010100000015")
             + row("#Input", 15, 4, 5, 58, "02040500003A"),
             "keys.txt:4: the subdevice -1 is out of range for Sony20: it is 0 to 255\n"),
            ("--to notations: a Pronto code and an IR database row, every notation of each",
             ("Guide\t" + pronto(20, 100, 26, 73) + "\n").encode(), ["--to", "notations"], 0,
             "name\tSony D/S/F\tMarvolt\t8-bit device\t13-bit address\tFlipper protocol\t"
             "Flipper address\tFlipper command\tMSB-first value\tLIRC code\tLinux scancode\t"
             "NX7000 Code\tAX4000 Code\tAX1400 Code\n"
             "Guide\tSony20 26/73/100\tSony 20, device 26.73, function 100\t\t0x93A\tSIRC20\t"
             "3A 09 00 00\t64 00 00 00\t0x26B92, 20 bits\t0x26B92\tsony20:0x1A4964\t"
             "031A4900006400000003\t031A4900006400000083\t031A4900006400000081\n", ""),
            ("--to sendir says that a name starting with # is written after a space",
             b"functionname,protocol,device,subdevice,function\n#,Sony12,1,-1,21\n",
             ["--to", "sendir"], 0,
             " #\tsendir,1:1,1,40000,3,1,96,24,48,24,24,24,48,24,24,24,48,24,24,24,24,24,48,24,24,"
             "24,24,24,24,24,24,1032\n",
             "keys.txt:2: The name \u201c#\u201d is written \u201c #\u201d: a name in a list "
             "of sendir lines is one line with no tabs or blanks at its ends, and a space goes "
             "before a '#' that starts it, so that it is not a comment.\n"),
            # The lines say no format; the file's name does.
            ("CSV rows without their header, in a file named .csv",
             b"Power,Sony12,1,-1,21\n", [], 0, HEADER + power, "", "tv.csv"),
        ]
        power_twice = (pronto(12, 21, 1) + "\n" + pronto(20, 100, 26, 73) + "\n").encode()
        unknown = (pronto(15, 58, 164, word4="0011") + "\n").encode()
        # Options as GNU tools take them: bundled, abbreviated, after the files.
        for options in (["--model", "AX1400"], ["--model=ax1400"], ["-m", "Ax1400"], ["-mAX1400"],
                        ["--mod=AX1400"], ["--m", "ax1400"], ["-lm", "ax1400"], ["-lmAX1400"]):
            cases.append((f"{' '.join(options)}: the lines for the remote's file", power_twice,
                          options, 0, "01010000001500000081\n031A4900006400000081\n", ""))
        for options in (["--literal", "--bits=15"], ["--literal", "--bits", "15"],
                        ["--literal", "-b", "15"], ["--literal", "-b15"], ["-lb15"], ["-lb", "15"],
                        ["--lit", "--bi=15"], ["-l", "--b", "15"]):
            cases.append((f"{' '.join(options)} for texts whose word 4 names none",
                          unknown, options + ["--model=NX7000"], 0,
                          "02040500003A00000003\n", ""))
        # No count makes a code of a text that holds no SIRC frame.
        cases.append(("--literal --bits 20: words and a cut code are refused",
                      ("Garbage\tthis is not a code\nCut\t0000 0015 0000 0015\n").encode(),
                      ["--literal", "--bits", "20", "--model=NX7000"], 1, "",
                      "keys.txt:1: Word 1 is \u201cthis\u201d, not four hexadecimal digits: it "
                      "holds a character that is not a hexadecimal digit, and the words after it "
                      "may be misread. Check the text.\nkeys.txt:2: The text "
                      "ends in word 4, but a 20-bit code has 46 words: bits 1 to 20 are missing. "
                      "Put the whole code on its line.\n"))
        # A frame sent once, which word 3 names: --bits of another length gives no code, and says
        # which count does; that count converts it.
        once_twenty = ("Guide\t" + pronto(20, 100, 26, 73).replace("0000 0015", "0015 0000", 1)
                       + "\n").encode()
        for bits in ("12", "15"):
            cases.append((f"--literal --bits {bits}: a 20-bit frame sent once is refused",
                          once_twenty, ["--literal", "--bits", bits, "--model=NX7000"], 1, "",
                          "keys.txt:1: Word 3 (0015) says the code sends a 20-bit frame once, from "
                          f"word 5. --bits is \u201c{bits}\u201d, at which that frame gives another "
                          "key's code: give --literal --bits 20.\n"))
        cases.append(("--literal --bits 20: a 20-bit frame sent once", once_twenty,
                      ["--literal", "--bits", "20", "--model=NX7000"], 0,
                      "031A4900006400000003\n", ""))
        # A once part that opens with a start-up burst: the once part is named, and the key of
        # the frame the remote repeats is given.
        repeated = pronto(15, 61, 23 | 4 << 5).split()[4:]
        start_up = ["0000", "0067", "000B", "0010", "0015", "0018"] + repeated[:20] + repeated
        cases.append(("--literal: a start-up burst in the once part", (" ".join(start_up)
                      + "\n").encode(), ["--literal", "--model=NX7000"], 0,
                      "021E0600007B00000003\n",
                      "keys.txt:1: warning: Word 3 (000B) says the code sends 11 pairs once: the "
                      "bits were read from that once part, not from the frame it repeats from word "
                      "27. The text read by its timing is Sony 15, device 23.4, function 61, NX7000 "
                      "code 02170400003D00000003.\n"))
        # Both readings take the name off the line alike, the README's own lines among them.
        named = ("Volume up: " + pronto(12, 21, 1) + "\n  Lead in  " + pronto(12, 21, 1)
                 + "\nTwo tabs\t\t" + pronto(12, 21, 1) + "\nBlank " + pronto(12, 21, 1) + "\n")
        for options in ([], ["--literal"]):
            cases.append((f"{' '.join(options) or 'by timing'}: names set off by a colon, blanks, "
                          "two tabs", named.encode(), options, 0,
                          HEADER + "".join(row(name, 12, 1, 0, 21, "010100000015")
                                           for name in ("Volume up", "Lead in", "Two tabs",
                                                        "Blank")), ""))
        cases.append(("by timing, a text whose word 4 names too many pairs", unknown,
                      ["--model=NX7000"], 1, "",
                      "keys.txt:1: the text has 36 words, its header promises 38\n"))
        for name, content, options, status, stdout, stderr, *file in cases:
            with self.subTest(name):
                file = file[0] if file else "keys.txt"
                self.write(file, content)
                self.assertEqual(self.run_converter(*options, file), (status, stdout, stderr))

    def test_each_format_is_told_and_converts(self):
        power, input_, guide = ("010100000015", "02040500003A", "031A49000064")
        flipper = ("Filetype: IR signals file\nVersion: 1\n#\nname: Power\ntype: parsed\n"
                   "protocol: SIRC\naddress: 01 00 00 00\ncommand: 15 00 00 00\n#\n"
                   "name: Input\ntype: parsed\nprotocol: SIRC15\naddress: A4 00 00 00\n"
                   "command: 3A 00 00 00\n#\nname: Guide\ntype: parsed\nprotocol: SIRC20\n"
                   "address: 3A 09 00 00\ncommand: 64 00 00 00\n#\nname: Fan\ntype: parsed\n"
                   "protocol: NECext\naddress: 01 00 00 00\ncommand: 02 00 00 00\n")
        lirc = ("# Sony TV\nbegin remote\n  name Sony_TV\n  bits 12\n  flags SPACE_ENC\n"
                "  header 2400 600\n  one 1200 600\n  zero 600 600\n  gap 45000\n"
                "  frequency 40000\n  begin codes\n    Power 0xA90\n  end codes\nend remote\n"
                "begin remote\n  name Sony_DVD\n  bits 20\n  flags SPACE_ENC\n"
                "  header 2400 600\n  one 1200 600\n  zero 600 600\n  gap 45000\n"
                "  begin codes\n    Guide 0xA8B92\n  end codes\nend remote\n")
        cases = [
            ("pronto, names set off by a tab, a colon or blanks, words in any case",
             "Power\t" + pronto(12, 21, 1) + "\nInput: " + pronto(15, 58, 164).upper() + "\n"
             + "Guide  " + pronto(20, 100, 26, 73) + "\n", [power, input_, guide], ""),
            ("csv", "functionname,protocol,device,subdevice,function\nPower,Sony12,1,-1,21\n"
             "Input,Sony15,164,-1,58\nGuide,Sony20,26,73,100\n", [power, input_, guide], ""),
            ("flipper, another protocol reported", flipper, [power, input_, guide],
             "keys.txt:22: NECext, not a Sony SIRC key\n"),
            ("lirc, two remotes", lirc, [power, "031A49000015"], ""),
            ("sendir, with and without its prefix", sendir(12, 21, 1) + "\n"
             + sendir(15, 58, 164, prefix="") + "\n" + sendir(20, 100, 26, 73) + "\n",
             [power, input_, guide], ""),
            ("broadlink, names before a tab or a colon, b64:, CR LF, a radio packet refused",
             "# learned\r\nPower\t" + broadlink(12, 21, 1, frames=8) + "\r\nInput: b64:"
             + broadlink(15, 58, 164) + "\r\nGuide " + broadlink(20, 100, 26, 73) + "\r\nFan\t"
             + broadlink(12, 1, 1, first=0xB2) + "\r\n", [power, input_, guide],
             "keys.txt:5: the packet is one of the unit's radio packets (its first byte is 0xB2), "
             "not an infrared one\n"),
            ("broadlink, a Home Assistant script and python-broadlink's hex, text passed over",
             "script:\n  sequence:\n    - service: remote.send_command\n      data:\n"
             "        command:\n          - b64:" + broadlink(12, 21, 1) + "\n          - b64:"
             + broadlink(15, 58, 164) + "\nPacket found!\n"
             + base64.b64decode(broadlink(20, 100, 26, 73)).hex() + "\n",
             [power, input_, guide], ""),
            ("home assistant's stored codes, a sequence a key a code",
             json.dumps({"version": 1, "minor_version": 1,
                         "key": "broadlink_remote_34ea34b43b5a_codes",
                         "data": {"tv": {"power": broadlink(12, 21, 1),
                                         "input": ["b64:" + broadlink(15, 58, 164),
                                                   broadlink(20, 100, 26, 73)]}}}, indent=4),
             [power, input_, guide], ""),
            ("smartir, Broadlink packets in hex and nested commands",
             json.dumps({"manufacturer": "Sony", "supportedController": "Broadlink",
                         "commandsEncoding": "Hex",
                         "commands": {"off": base64.b64decode(broadlink(12, 21, 1)).hex(),
                                      "sources": {"HDMI": base64.b64decode(
                                          broadlink(15, 58, 164)).hex()}}}, indent=2),
             [power, input_], ""),
            ("smartir, an MQTT controller's Tasmota payloads",
             json.dumps({"supportedController": "MQTT", "commandsEncoding": "Raw",
                         "commands": {"on": json.dumps({"Protocol": "SONY", "Bits": 12,
                                                        "Data": "0xA90"}),
                                      "guide": {"Vendor": "SONY_38K", "Bits": 20,
                                                "Data": "0xB2B92"}}}, indent=2),
             [power, "031A4900004D"], ""),
            ("tasmota, a console log with a time stamp, another protocol reported",
             "00:00:12 CMD: IRsend {\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}\n"
             "12:34:56.789 MQT: tele/tv/RESULT = {\"IrReceived\":{\"Protocol\":\"NEC\","
             "\"Bits\":32,\"Data\":\"0x20DF10EF\"}}\n"
             "| Input | {\"Vendor\":\"SONY\",\"Bits\":15,\"Data\":11813} |\n"
             "IRsend {\"Protocol\":\"SONY\",\"Data\":\"0x26B92\"}\n", [power, input_, guide],
             "keys.txt:2: NEC, not a Sony SIRC key\n"),
            ("esphome, buttons, a script's raw code and a receiver's log line",
             "button:\n  - platform: template\n    name: Power\n    on_press:\n"
             "      - remote_transmitter.transmit_sony:\n          data: 0xA90\n"
             "script:\n  - id: input\n    then:\n      - remote_transmitter.transmit_nec:\n"
             "          address: 0x4\n          command: 0x8\n"
             "      - remote_transmitter.transmit_raw:\n          code: [" + ", ".join(
                 f"{d}" if i % 2 == 0 else f"-{d}" for i, d in enumerate(
                     [2400, 600] + [x for b in [0, 1, 0, 1, 1, 1, 0] + [0, 0, 1, 0, 0, 1, 0, 1]
                                    for x in (1200 if b else 600, 600)])) + "]\n"
             "[05:01:10][I][remote.sony:049]: Received Sony: data=0x00026B92, nbits=20\n",
             [power, input_, guide], "keys.txt:10: \u201ctransmit_nec\u201d sends no Sony SIRC key\n"),
            ("tasmota, a console log whose start-up runs past the lines that tell a format",
             "".join(f"00:00:{i:02}.051 WIF: Attempting connection {i}\n" for i in range(30))
             + "00:01:12.004 MQT: tele/tv/RESULT = {\"Time\":\"2023-11-02T19:20:31\","
             "\"IrReceived\":{\"Protocol\":\"SONY\",\"Bits\":12,\"Data\":\"0xA90\"}}\n",
             [power], ""),
            ("esphome, a log whose start-up runs past the lines that tell a format",
             "".join(f"[19:20:{i:02}][D][sensor:094]: 'Temperature': Sending state 21.5\n"
                     for i in range(30))
             + "[19:21:09][I][remote.sony:049]: Received Sony: data=0x00026B92, nbits=20\n",
             [guide], ""),
            ("codes, with and without names", "Power\t" + power + "00000003\n" + input_
             + "00000083\n" + guide + "00000081\n", [power, input_, guide], ""),
            ("table, the converter's own read back", HEADER + row("Power", 12, 1, 0, 21, power)
             + row("Input", 15, 4, 5, 58, input_, "a note") + row("Guide", 20, 26, 73, 100, guide),
             [power, input_, guide], ""),
            ("ir-ctl commands, with a prompt, a device and names",
             "#!/bin/sh\n# Power\nir-ctl -d /dev/lirc0 -S sony12:0x10015\n"
             "$ sudo ir-ctl --scancode=sony15:0xa4003a  # Input\n"
             "ir-ctl -S sony20:0x1a4964 -S nec:0x40bf\n", [power, input_, guide],
             "keys.txt:5: nec, not a Sony SIRC key\n"),
            ("ir-keytable -t, its time stamps in front, a press of several frames one key",
             "Testing events. Please, press CTRL-C to abort.\n"
             + "".join(f"4086.{i}: lirc protocol(sony12): scancode = 0x10015\n"
                       f"4086.{i}: event type EV_MSC(0x04): scancode = 0x10015\n"
                       for i in range(3))
             + "4087.1: lirc protocol(sony15): scancode = 0xa4003a\n"
             "4088.1: lirc protocol(sony20): scancode = 0x1a4964\n"
             "4089.1: event type EV_MSC(0x04): scancode = 0x10015\n", [power, input_, guide],
             "keys.txt:10: scancode \u201c0x10015\u201d names no protocol, which would say "
             "whether it is Sony's and its bit count: a newer ir-keytable logs \u201clirc "
             "protocol(sony12): scancode = \u2026\u201d before it\n"),
            ("an rc keymap of two remotes, CR LF, another protocol's table refused once",
             "[[protocols]]\r\nname = \"tv\"\r\nprotocol = \"sony\"\r\nvariant = \"sony-12\"\r\n"
             "[protocols.scancodes]\r\n0x10015 = \"KEY_POWER\"\r\n"
             "[[protocols]]\r\nname = \"pc\"\r\nprotocol = \"rc6\"\r\n"
             "[protocols.scancodes]\r\n0x800f040c = \"KEY_POWER\"\r\n0x800f040d = \"KEY_OK\"\r\n"
             "[[protocols]]\r\nname = \"dvd\"\r\nprotocol = \"sony\"\r\n"
             "[protocols.scancodes]\r\n0xa4003a = \"KEY_VIDEO\"\r\n0x1a4964 = \"KEY_EPG\"\r\n"
             "0x10015 = \"KEY_POWER\"\r\n", [power, input_, guide],
             "keys.txt:7: rc6, not a Sony SIRC key: its 2 keys are not read\n"
             "keys.txt:19: scancode \u201c0x10015\u201d is a key of 12, 15 or 20 bits alike, and "
             "its table's protocol \u201csony\u201d has no variant (sony-12, sony-15 or sony-20) "
             "to say which\n"),
            ("mode2 with its device lines, jitter, timeouts and a pause; an NEC capture refused",
             "Using driver default on device /dev/lirc0\nUsing device: /dev/lirc0\n"
             "space 16777215\n" + capture(12, 21, 1, jitter=40) + "timeout 125000\n"
             + capture(15, 58, 164, frames=5, jitter=-30) + "space 800000\n"
             + capture(20, 100, 26, 73, frames=1) + "timeout 125000\n"
             "pulse 9000\nspace 4500\npulse 560\ntimeout 125000\n", [power, input_, guide],
             None),
            ("ir-ctl --receive's signed durations",
             capture(12, 21, 1, signed=True) + "# timeout 125000\n"
             + capture(15, 58, 164, signed=True, jitter=50) + "# timeout 125000\n"
             + capture(20, 100, 26, 73, signed=True), [power, input_, guide], ""),
            ("irremote, IRrecvDumpV2's dumps with a serial monitor's time stamps",
             dump(12, 21, 1, stamp="10:00:00.000 -> ") + dump(15, 58, 164, seed=1)
             + dump(20, 100, 26, 73, stamp="10:00:01.000 > ", seed=2), [power, input_, guide], ""),
            ("pronto learned at 38 kHz, 0 bursts of 0017", "Guide\t"
             + learned(20, 100, 26, 73, carrier=0x6D) + "\n", [guide], None),
            ("pronto with a start-up burst in its once part", "Power\t"
             + learned(12, 21, 1, once=[0x10, 0x200]) + "\n", [power], None),
        ]
        for name, content, heads, err in cases:
            with self.subTest(name):
                self.write("keys.txt", content)
                status, out, got = self.run_converter("--model", "NX7000", "keys.txt")
                self.assertEqual(out, "".join(h + "00000003\n" for h in heads))
                if name.startswith("mode2"):
                    self.assertEqual(status, 1)
                    self.assertRegex(got, r"\Akeys.txt:\d+: the lead-in is 9.0 ms on, 4.5 ms "
                                          r"off: not a Sony SIRC code\n\Z")
                elif err is not None:
                    self.assertEqual((status, got), (1 if err else 0, err))
                else:  # converted, with a note on the main window's other reading
                    self.assertEqual(status, 0)
                    self.assertRegex(got, r"\Akeys.txt:1: warning: --literal reads ")

    def test_irremote_dumps_from_a_serial_monitor(self):
        stamp = "21:07:44.913 -> "
        capture = (stamp + "\n" + stamp + "ets Jan  8 2013,rst cause:2, boot mode:(3,6)\n" + stamp
                   + "IRrecvDumpV2 is now running and waiting for IR input on Pin 14\n"
                   + "Power\n" + dump(12, 21, 1, stamp=stamp, seed=1)
                   + "// Input\n" + dump(15, 18, 48, stamp=stamp, seed=2)
                   + dump(20, 21, 26, 226, frames=2, stamp=stamp, seed=3)
                   # The Code line of another key over the capture: the raw data decides.
                   + "Mute\n" + dump(12, 20, 1, stamp=stamp, code=0xA90, seed=4)
                   # A rawData cut off in its only frame: the Code line is read.
                   + "Cut\n" + dump(15, 18, 48, stamp=stamp,
                                    raw=captured(15, 18, 48, frames=1)[:20]).replace("};", "", 1)
                   + "NEC\n" + dump(12, 21, 1, stamp=stamp, protocol="NEC")).replace("\n", "\r\n")
        self.write("capture.txt", capture)
        decides = ("the raw data decides over the Code line's 0xA90 (12 bits), which is Sony 12, "
                   "device 1, function 21")
        status, out, err = self.run_converter("capture.txt")
        self.assertEqual(status, 1)
        rows = out.splitlines(keepends=True)
        self.assertEqual(rows[:5], [
            HEADER, row("Power", 12, 1, 0, 21, "010100000015"),
            row("Input", 15, 16, 1, 18, "021001000012"),
            row("24", 20, 26, 226, 21, "031AE2000015"),
            row("Mute", 12, 1, 0, 20, "010100000014", decides)])
        self.assertRegex(rows[5], r"\ACut\t15\t16\t1\t18\t.*\tthe raw data is cut short and gives "
                                  r"no key \(the text ends inside bit \d+ of the frame\): read by "
                                  r"the Code line\n\Z")
        self.assertEqual(len(rows), 6)
        lines = err.splitlines()
        self.assertEqual(lines[0], "capture.txt:34: warning: " + decides)
        self.assertRegex(lines[1], r"\Acapture.txt:44: warning: the raw data is cut short")
        self.assertEqual(lines[2:], ["capture.txt:54: NEC, not a Sony SIRC key"])

        # Told by its content whatever the file's name, or named with --from.
        self.write("dumps.log", "Protocol  : SONY\nCode      : 0x240C (15 Bits)\n"
                                "Code      : 0xA8B47 (20 Bits)\n")
        for args in (["dumps.log"], ["--from", "irremote", "dumps.log"]):
            self.assertEqual(self.run_converter("--model", "NX7000", *args),
                             (0, "021001000012" "00000003\n031AE2000015" "00000003\n", ""))
        # A value without its bit count, and the dump with no key in it.
        self.write("bad.txt", "Protocol  : SONY\nCode      : 0xA90\n\nTimestamp : 000001.000\n"
                              "Library   : v2.8.6\n")
        self.assertEqual(self.run_converter("--from", "irremote", "bad.txt"), (1, HEADER, (
            "bad.txt:1: Code 0xA90 gives no bit count, and it may be 12, 15 or 20 bits\n"
            "bad.txt:4: the dump holds no Code line and no raw data\n")))

    def test_the_main_window_reading_otherwise_is_noted(self):
        # Bit 4 of function 18 is a 0 burst of 0017: 0 by its time, 1 for the main window.
        text = learned(15, 18, 48, burst={4: 0x17})
        self.write("keys.txt", "Key\t" + text + "\n")
        note = "--literal reads bit 4 (0017) as 1: Sony 15, device 16.1, function 26"
        self.assertEqual(self.run_converter("keys.txt"), (
            0, HEADER + row("Key", 15, 16, 1, 18, "021001000012", note),
            "keys.txt:1: warning: " + note + "\n"))
        # --literal reads it as the main window does.
        status, out, err = self.run_converter("--literal", "--model", "NX7000", "keys.txt")
        self.assertEqual(out, "0210010000" + "1A" + "00000003\n")
        # A 38 kHz code gives its key; the main window reads every 0017 as 1.
        self.write("keys.txt", "Key\t" + learned(20, 4, 48 & 31, 1, carrier=0x6D) + "\n")
        status, out, err = self.run_converter("keys.txt")
        self.assertEqual(out.splitlines()[1].split("\t")[:5], ["Key", "20", "16", "1", "4"])
        self.assertIn("as 1: Sony 20, device 31.255, function 127", err)

    def test_truncated_garbled_and_other_protocols_are_refused(self):
        nec = ("0000 006d 0000 0022 0156 00ab " + " ".join(["0015 0015", "0015 0040"] * 16)
               + " 0015 05ed")
        cases = [
            ("cut in the lead-in", pronto(12, 21, 1)[:24],
             "the text ends inside the lead-in of the frame"),
            ("cut in a bit", pronto(20, 100, 26, 73)[:134], "the text ends inside bit 11"),
            ("a word not hex", pronto(12, 21, 1).replace("0030", "00g0", 1), "word 7"),
            ("NEC", nec, "not a Sony SIRC code"),
            ("not a learned code", "0100 0067 0001 0002", "0100"),
        ]
        for name, text, says in cases:
            with self.subTest(name):
                self.write("keys.txt", "Power\t" + pronto(12, 21, 1) + "\nBad\t" + text + "\n")
                status, out, err = self.run_converter("--model", "NX7000", "keys.txt")
                self.assertEqual((status, out), (1, "010100000015" + "00000003\n"))
                self.assertRegex(err, r"\Akeys.txt:2: [^\n]*" + re.escape(says) + r"[^\n]*\n\Z")

    def test_from_forces_a_format_and_an_unknown_file_is_named_once(self):
        self.write("rows.txt", "Power,Sony12,1,-1,21\nInput,Sony15,164,-1,58\n")
        status, out, err = self.run_converter("--model", "NX7000", "rows.txt")
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err, "rows.txt: not a list of keys this program reads: it reads Pronto "
                              "lines, irdb CSV, Flipper Zero .ir files, LIRC lircd.conf files, "
                              "Global Cach\u00e9 sendir lines, Broadlink packets, Home Assistant's "
                              "Broadlink codes, SmartIR code files, IRremoteESP8266 and "
                              "Arduino-IRremote dumps, the remotes' code lines, the converter's "
                              "table, Linux ir-ctl commands and ir-keytable logs, rc keymaps, raw "
                              "captures of mode2 and ir-ctl, Tasmota's IRsend and IrReceived lines "
                              "and ESPHome YAML or logs "
                              "(--from names the format of a file it does not tell)\n")
        self.assertEqual(self.run_converter("--from", "csv", "--model", "NX7000", "rows.txt"),
                         (0, "01010000001500000003\n02040500003A00000003\n", ""))
        # A file of comments and blank lines, or of nothing, holds no key: said, so that an
        # empty output is not taken for a list converted.
        no_key = "holds no key: it is empty, or every line of it is blank or a comment\n"
        self.write("comments.txt", "# nothing yet\n\n")
        self.write("empty.txt", "")
        self.assertEqual(self.run_converter("comments.txt"), (1, HEADER, "comments.txt: " + no_key))
        self.assertEqual(self.run_converter("--to", "lirc", "empty.txt", "-"),
                         (1, "", "empty.txt: " + no_key + "-: " + no_key))
        self.assertEqual(self.run_converter("--from", "lirc", "-", stdin=b"# no remote\n"),
                         (1, HEADER, "-: " + no_key))
        for args, says in [(["--from", "xml"], "unknown format 'xml' for --from"),
                           (["--to", "xml"], "unknown format 'xml' for --to"),
                           (["--to", "codes"], "give --model"),
                           (["--to", "flipper", "-m", "NX7000"], "--model does not apply"),
                           (["--bits", "12"], "--bits is for the literal reading")]:
            with self.subTest(args):
                status, out, err = self.run_converter(*args, "rows.txt")
                self.assertEqual((status, len(err.splitlines())), (2, 1), err)
                self.assertIn(says, err)

    def test_each_output_reads_back_as_the_same_code_lines(self):
        keys = [(12, 0, 0, 0), (12, 127, 31, 0), (15, 58, 164, 0), (15, 127, 255, 0),
                (20, 100, 26, 73), (20, 0, 31, 255), (20, 127, 0, 0)]
        source = "".join(f"Key_{i}\t{pronto(*k)}\n" for i, k in enumerate(keys))
        self.write("keys.txt", source)
        expected = self.run_converter("--model", "NX7000", "keys.txt")
        self.assertEqual(expected[0], 0)
        for to in ["pronto", "flipper", "lirc", "sendir", "sendir-plain", "csv", "names-and-codes",
                   "codes", "ir-ctl", "keymap", "mode2", "broadlink", "home-assistant", "smartir",
                   "tasmota", "esphome", "table"]:
            with self.subTest(to):
                args = ["--to", to] + (["--model", "NX7000"] if "codes" in to else [])
                status, written, err = self.run_converter(*args, "keys.txt")
                self.assertEqual((status, err), (0, ""))
                if to == "table":
                    self.assertEqual(written.count("\n"), len(keys) + 1)
                    continue
                self.write("written", written)
                self.assertEqual(self.run_converter("--model", "NX7000", "written"), expected)
        # A name the format cannot hold is changed, and the change said once.
        self.write("keys.txt", "Caf\u00e9\t" + pronto(12, 21, 1) + "\n")
        status, written, err = self.run_converter("--to", "flipper", "keys.txt")
        self.assertEqual((status, len(err.splitlines())), (0, 1), err)
        self.assertIn("name: Caf", written)

    def test_a_json_output_holds_no_more_than_is_read_back(self):
        # Some 15,000 keys with long names fill the 16 MiB a JSON file is read back with.
        count = 17_000
        self.write("keys.txt", "".join(f"{i}{'.' * 1000}\t{pronto(12, i % 128, 1)}\n"
                                       for i in range(count)))
        for to, files in [("home-assistant", "a Home Assistant file"),
                          ("smartir", "a SmartIR code file")]:
            with self.subTest(to):
                status, written, err = self.run_converter("--to", to, "keys.txt")
                self.assertEqual(status, 1)
                self.assertLessEqual(len(written.encode()), 16 << 20)
                left_out = re.fullmatch(r"marvolt-convert: The key \u201c\d+\.+\u2026\u201d and the (\d+) "
                                        r"more are left out: they would take the file past 16 MiB, "
                                        r"the most that is read back of " + files
                                        + r"; convert the list in parts\.\n", err)
                self.assertTrue(left_out, err[:300])
                self.write("written.json", written)
                status, codes, err = self.run_converter("-m", "NX7000", "written.json")
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(len(codes.splitlines()) + int(left_out.group(1)) + 1, count)

    def test_remotes_and_origins_are_kept(self):
        def remote(name, bits, codes):
            return (f"begin remote\n  name {name}\n  bits {bits}\n  flags SPACE_ENC\n"
                    "  header 2400 600\n  one 1200 600\n  zero 600 600\n  gap 45000\n"
                    "  begin codes\n" + "".join(f"    {key} {code}\n" for key, code in codes)
                    + "  end codes\nend remote\n")
        self.write("devices.lircd.conf", "# Sony devices\n"
                   + remote("AMP", 12, [("Power", "0xA90"), ("Mute", "0x290")])
                   + remote("TV", 12, [("Power", "0xA90")]) + remote("VCR", 15, [("Power", "0x540C")]))
        self.write("tv.txt", "Power\t" + pronto(12, 21, 1) + "\n")
        self.write("dvd.txt", "Guide\t" + pronto(20, 100, 26, 73) + "\n")
        self.write("nameless.lircd.conf", remote("TV", 12, [("Power", "0xA90")])
                   + remote("AMP", 12, [("Mute", "0x290")]).replace("  name AMP\n", ""))
        power, mute = row("Power", 12, 1, 0, 21, "010100000015"), row("Mute", 12, 1, 0, 20,
                                                                      "010100000014")
        origin_header = HEADER.replace("name\t", "name\torigin\t", 1)
        cases = [
            ("a lircd.conf's remotes stay its remotes", ["--to", "lirc", "devices.lircd.conf"],
             r"^  name  (\S+)|^    (\S+) ", ["AMP", "Power", "Mute", "TV", "Power", "VCR", "Power"]),
            ("the table says each key's remote",
             ["devices.lircd.conf"], None,
             origin_header + power.replace("\t", "\tAMP\t", 1) + mute.replace("\t", "\tAMP\t", 1)
             + power.replace("\t", "\tTV\t", 1)
             + row("Power", 15, 16, 1, 21, "021001000015").replace("\t", "\tVCR\t", 1)),
            ("and each key's file, when there are several", ["tv.txt", "dvd.txt"], None,
             origin_header + power.replace("\t", "\ttv.txt\t", 1)
             + row("Guide", 20, 26, 73, 100, "031A49000064").replace("\t", "\tdvd.txt\t", 1)),
            ("no origin column for keys of one file that names none", ["tv.txt"], None,
             HEADER + power),
            ("sendir commands for the iTach itself: no names, a CR after each",
             ["--to", "sendir-plain", "tv.txt", "dvd.txt"], None,
             sendir(12, 21, 1) + "\r"
             + sendir(20, 100, 26, 73) + "\r"),
            ("a remote with no name gives its keys none, in a file alone", ["nameless.lircd.conf"],
             None, origin_header + power.replace("\t", "\tTV\t", 1) + mute.replace("\t", "\t\t", 1)),
        ]
        for name, args, pattern, expected in cases:
            with self.subTest(name):
                done = subprocess.run(COMMAND + args, cwd=self.dir.name, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, timeout=120,
                                      env=dict(os.environ, WINEDEBUG="-all"))
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                out = done.stdout.decode()
                if pattern:
                    out = ["".join(m) for m in re.findall(pattern, out, re.M)]
                self.assertEqual(out, expected)

    def test_names_given_many_times_are_made_unique_at_once(self):
        # A device whose every key is called Power, as lists learned in a hurry are: each
        # copy takes the next free number, however many there are, in about the time a
        # streamed output takes.
        count = 16_000
        self.write("keys.txt", ("Power\t" + pronto(12, 21, 1) + "\n") * count
                   + "Power_3\t" + pronto(12, 21, 1) + "\n")
        cases = [
            ("lirc", r"^    (Power\S*) ", ["Power"] + [f"Power_{n}" for n in range(2, count + 1)]
             + ["Power_3_2"]),
            # The Flipper's writer knows every name before it numbers one.
            ("flipper", r"^name: (.*)$", ["Power"] + [f"Power {n}" for n in range(2, count + 1)]
             + ["Power_3"]),
        ]
        for to, pattern, names in cases:
            with self.subTest(to):
                started = time.monotonic()
                status, out, err = self.run_converter("--to", to, "keys.txt")
                elapsed = time.monotonic() - started
                self.assertEqual(status, 0)
                self.assertEqual(re.findall(pattern, out, re.M), names)
                # A build with sanitizers runs several times slower.
                self.assertLess(elapsed, 15 if "ASAN_OPTIONS" in os.environ else 5,
                                "renaming takes more than linear time")

    def test_each_name_changed_is_said_at_its_key(self):
        # As FILE:LINE: what changed, whether the writer changes it as the key comes or at the
        # end, once it has seen every name.
        csv = ("functionname,protocol,device,subdevice,function\n\"Vol\tup\",Sony12,1,-1,18\n"
               "Power,Sony12,1,-1,21\nPower,Sony12,1,-1,21\nbegin,Sony12,1,-1,47\n")
        self.write("tv.csv", csv)
        self.write("dvd.csv", csv.splitlines(True)[0] + "Power,Sony20,26,73,21\n"
                   + "Power,Sony20,26,73,21\n")
        cases = [
            ("sendir, as each key comes", ["--to", "sendir", "tv.csv"],
             ["tv.csv:2: The name \u201cVol"]),
            ("notations", ["--to", "notations", "tv.csv"], ["tv.csv:2: The name \u201cVol"]),
            ("flipper, as each key comes and once a name comes again",
             ["--to", "flipper", "tv.csv", "dvd.csv"],
             ["tv.csv:2: \u201cVol", "tv.csv:4: \u201cPower\u201d written as \u201cPower 2\u201d",
              "dvd.csv:2: \u201cPower\u201d written as \u201cPower 3\u201d",
              "dvd.csv:3: \u201cPower\u201d written as \u201cPower 4\u201d"]),
            ("lirc, at the end, each at its own key", ["--to", "lirc", "tv.csv", "dvd.csv"],
             ["tv.csv:2: The key \u201cVol",
              "tv.csv:4: The key \u201cPower\u201d of Sony_12 is written \u201cPower_2\u201d: the "
              "names of a LIRC remote are unique.",
              "tv.csv:5: The key \u201cbegin\u201d of Sony_12 is written \u201cbegin_\u201d: ",
              "dvd.csv:3: The key \u201cPower\u201d of Sony_20 is written \u201cPower_2\u201d: the "
              "names of a LIRC remote are unique."]),
        ]
        for name, args, said in cases:
            with self.subTest(name):
                status, _, err = self.run_converter(*args)
                self.assertEqual(status, 0, err)
                lines = err.splitlines()
                self.assertEqual(len(lines), len(said), err)
                for line, start in zip(lines, said):
                    self.assertTrue(line.startswith(start), f"{line!r} does not start {start!r}")

    def test_advice_names_what_the_converter_takes(self):
        # Every refusal, warning and note in the converter's words: its advice is what it takes
        # (--bits only with --literal), it is run again rather than converting again, and the
        # reading by word position is --literal, with no window in sight.
        once = pronto(12, 21, 1).replace("0000 000d", "000d 0000", 1)
        lines = [
            ("no count", pronto(12, 21, 1, word4="0011"), "give --literal --bits 12, 15 or 20."),
            ("no word 4", "0000 0067", "or give --literal --bits 12, 15 or 20."),
            ("count in word 3", once, "give --literal --bits 12 to read it from word 5"),
            ("cut", pronto(20, 100, 26, 73)[:134], "Put the whole code on its line."),
            ("extra blank", pronto(12, 21, 1).replace(" ", "  ", 2), "Remove the extra blanks."),
            ("short burst", learned(15, 18, 48, burst={4: 0x17}), "--literal reads bit 4 (0017)"),
            ("once part", learned(12, 21, 1, once=[0x60, 0x18, 0x30, 0x200]),
             "The text read by its timing is Sony 12, device 1, function 21"),
        ]
        self.write("keys.txt", "".join(f"{name}\t{text}\n" for name, text, _ in lines))
        said = self.run_converter("keys.txt")[2] + self.run_converter("--literal", "keys.txt")[2]
        for name, _, advice in lines:
            with self.subTest(name):
                self.assertIn(advice, said)
        for words in ("convert again", "main window", "Bits box", "paste"):
            self.assertNotIn(words, said)
        for args in (["--bits", "16"], ["--bits", "x"]):
            status, _, err = self.run_converter("--literal", *args, "keys.txt")
            self.assertEqual(status, 2)
            self.assertRegex(err, r"give --literal --bits 12, 15 or 20\.\n\Z")

    def test_svg_writes_a_picture_of_each_key_in_a_file_of_its_own(self):
        import xml.etree.ElementTree as ElementTree
        # A learned code whose bit 1 is a short burst the main window reads as a 1 is drawn as
        # its timing reads, with that bit marked; names made file names, and unique.
        learned = pronto(12, 21, 1).replace("0030", "0017", 1)
        self.write("keys.txt", "Power\t" + pronto(12, 21, 1) + "\nPower\t" + learned
                   + "\nVol/up\t" + pronto(20, 100, 26, 73) + "\n")
        status, out, err = self.run_converter("--to", "svg", "keys.txt")
        self.assertEqual(status, 0, err)
        self.assertEqual(out, "Power.svg\nPower 2.svg\nVol_up.svg\n")
        svg = "{http://www.w3.org/2000/svg}"
        for name, title, bars, differing in [("Power.svg", "Power", 13, 0),
                                             ("Power 2.svg", "Power", 13, 1),
                                             ("Vol_up.svg", "Vol/up", 21, 0)]:
            with self.subTest(name):
                root = ElementTree.parse(os.path.join(self.dir.name, name)).getroot()
                self.assertEqual(root.tag, svg + "svg")
                self.assertEqual(root.find(svg + "title").text, title)
                rects = root.findall(svg + "rect")
                self.assertEqual(sum(r.get("class") == "bar" for r in rects), bars)
                self.assertEqual(sum(r.get("class") == "differs" for r in rects), differing)
        # A key of numbers is the frame the remote sends.
        self.write("codes.txt", "Mute\t01010000001400000003\n")
        self.assertEqual(self.run_converter("--to", "svg", "codes.txt")[:2], (0, "Mute.svg\n"))
        root = ElementTree.parse(os.path.join(self.dir.name, "Mute.svg")).getroot()
        self.assertIn("The frame the remote sends", root.find(svg + "desc").text)

    def test_svg_leaves_every_file_of_its_folder_as_it_is(self):
        # A file of a key's name is the user's: left as it is, said, and the picture written to a
        # free name; a link planted under a key's name is not followed; names from the input,
        # paths and Windows' device names among them, never leave the folder.
        self.write("Power.svg", "mine\n")
        linked = not WINE  # wine makes no symbolic links
        if linked:
            os.symlink("target.txt", os.path.join(self.dir.name, "Mute.svg"))
        names = ["Power", "Power", "Mute", "../x", "/etc/y", "CON"]
        self.write("keys.txt", "".join(f"{name}\t{pronto(12, 21, 1)}\n" for name in names))
        status, out, err = self.run_converter("--to", "svg", "keys.txt")
        self.assertEqual(status, 0, err)
        mute = "Mute 2.svg" if linked else "Mute.svg"
        written = ["Power 2.svg", "Power 3.svg", mute, "_x.svg", "_etc_y.svg", "_CON.svg"]
        self.assertEqual(out, "".join(f"{name}\n" for name in written))
        taken = "is there already, and is left as it is: the picture of"
        self.assertEqual(err, f"marvolt-convert: Power.svg {taken} \u201cPower\u201d is Power 2.svg\n"
                         + (f"marvolt-convert: Mute.svg {taken} \u201cMute\u201d is Mute 2.svg\n"
                            if linked else ""))
        with open(os.path.join(self.dir.name, "Power.svg")) as file:
            self.assertEqual(file.read(), "mine\n")
        self.assertEqual(sorted(os.listdir(self.dir.name)),
                         sorted(written + ["Power.svg", "keys.txt"] + (["Mute.svg"] if linked else [])))
        # Run again, every name is taken: each picture goes to the next free one.
        status, out, err = self.run_converter("--to", "svg", "keys.txt")
        self.assertEqual(status, 0, err)
        self.assertEqual(out.splitlines()[:3], ["Power 4.svg", "Power 5.svg", "Mute 3.svg" if linked
                                                else "Mute 2.svg"])
        self.assertEqual(len(err.splitlines()), 6)

    def test_every_output_streams(self):
        if WINE or "ASAN_OPTIONS" in os.environ:
            # Wine's own memory, or the sanitizer's shadow of it, would be limited too.
            self.skipTest("the program's memory alone is limited only when run natively")
        import resource
        count = 300_000
        self.write("keys.txt", "".join(f"key{i}\t{pronto(12, i % 128, i % 32)}\n"
                                       for i in range(count)))
        # Outputs of a key a line hold no key once it is written: the program runs in the
        # address space it needs for a few keys. The Flipper's (names made unique) and LIRC's
        # (keys put in their remotes) hold a name and the numbers of each key, no text. The JSON
        # files stop at the 16 MiB that is read back of one, some 110,000 keys: the rest are
        # left out, and said.
        for to, bytes_a_key in [("pronto", 0), ("sendir", 0), ("csv", 0), ("broadlink", 0),
                                ("names-and-codes", 0), ("notations", 0), ("ir-ctl", 0),
                                ("mode2", 0), ("home-assistant", 200), ("smartir", 200),
                                ("flipper", 200), ("lirc", 200), ("keymap", 200)]:
            with self.subTest(to):
                limit = (24 << 20) + bytes_a_key * count
                args = ["--to", to] + (["--model", "NX7000"] if "codes" in to else [])
                done = subprocess.run(
                    COMMAND + args + ["keys.txt"], cwd=self.dir.name, timeout=300,
                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                    preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
                # A keymap holds each of the 4,096 scancodes once, and the keys that repeat
                # one are left out; the JSON outputs stop at what is read back: a partial
                # result.
                left_out = to in ("keymap", "home-assistant", "smartir")
                self.assertEqual(done.returncode, 1 if left_out else 0,
                                 f"not done in {limit >> 20} MB: {done.stderr[-200:]!r}")
                if left_out:
                    self.assertIn(b"left out", done.stderr)

    def test_refusals_and_warnings_on_standard_error(self):
        cut = pronto(20, 100, 26, 73)[:134]
        self.write("keys.txt", "Odd\t" + pronto(12, 21, 1, word4="0011") + "\nCut\t" + cut
                   + "\n")
        # By timing, a text cut short gives no code.
        self.assertEqual(self.run_converter("keys.txt"), (1, HEADER, (
            "keys.txt:1: " + WORDS_38 + "\nkeys.txt:2: the text ends inside bit 11 of the frame "
            "(the text has 27 words, its header promises 46)\n")))
        # The main window's reading gives none either: its bits would be read from empty words.
        status, out, err = self.run_converter("--literal", "keys.txt")
        self.assertEqual((status, out), (1, HEADER))
        self.assertEqual(err, "keys.txt:1: " + NO_COUNT + "\nkeys.txt:2: The text ends in word 27, "
                         "but a 20-bit code has 46 words: bits 12 to 20 are missing. Put the whole "
                         "code on its line.\n")
        # A lead-out cut leaves every bit: the key is converted, with the warning in its note.
        self.write("keys.txt", "Tail\t" + pronto(12, 21, 1)[:-1] + "\n")
        status, out, err = self.run_converter("--literal", "keys.txt")
        self.assertEqual(status, 0)
        self.assertTrue(err.startswith("keys.txt:1: warning: The text ends in word 30"), err)
        self.assertEqual(out.splitlines()[1].split("\t")[:2], ["Tail", "12"])
        self.assertTrue(out.splitlines()[1].endswith(err.rstrip("\n").split("warning: ", 1)[1]))

    def test_a_keymap_that_ir_keytable_loads_whole(self):
        # Each key by the Linux key code its name gives, the name after it; a name that gives
        # none is written KEY_UNKNOWN and said. A keymap holds a scancode once: a second key
        # of one is left out and said, and the output is short of it, which exits 1.
        self.write("keys.txt", "".join(f"{name}\t{pronto(12, function, 1)}\n" for name, function
                                       in [("Power", 21), ("Vol+", 18), ("1", 0), ("Input", 37),
                                           ("Netflix", 30), ("Power again", 21)]))
        status, out, err = self.run_converter("--to", "keymap", "keys.txt")
        self.assertEqual(status, 1)
        self.assertTrue(out.endswith(
            "[protocols.scancodes]\n0x10015 = \"KEY_POWER\" # Power\n"
            "0x10012 = \"KEY_VOLUMEUP\" # Vol+\n0x10000 = \"KEY_1\" # 1\n"
            "0x10025 = \"KEY_VIDEO_NEXT\" # Input\n0x1001e = \"KEY_UNKNOWN\" # Netflix\n"), out)
        self.assertEqual(err, "keys.txt:5: The key \u201cNetflix\u201d has no Linux key code: "
                         "it is written KEY_UNKNOWN (no key, until a key code is put in its place), "
                         "its name in the comment after it.\n"
                         "keys.txt:6: The key \u201cPower again\u201d is left out: its "
                         "scancode 0x10015 is in its table already, which holds each once.\n")
        # Read back, each key has its name again.
        self.write("tv.toml", out)
        status, table, err = self.run_converter("tv.toml")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual([line.split("\t")[0] for line in table.splitlines()[1:]],
                         ["Power", "Vol+", "1", "Input", "Netflix"])
        # Every key written: 0.
        self.write("keys.txt", "Power\t" + pronto(12, 21, 1) + "\n")
        self.assertEqual(self.run_converter("--to", "keymap", "keys.txt")[:1], (0,))

    def test_standard_input_and_several_files(self):
        self.write("a.txt", "A\t" + pronto(12, 1, 1) + "\n")
        self.write("b.csv", "functionname,protocol,device,subdevice,function\nB,Sony12,1,-1,2\n")
        status, out, err = self.run_converter(
            "--model", "NX7000", "a.txt", "-", "b.csv",
            stdin=("C\t" + pronto(12, 3, 1) + "\nD\t" + pronto(12, 4, 1, word4="0011")
                   + "\n").encode())
        self.assertEqual(status, 1)
        self.assertEqual(out, "01010000000100000003\n01010000000300000003\n"
                              "01010000000200000003\n")
        self.assertEqual(err, "-:2: " + WORDS_38 + "\n")

    def test_usage_and_input_errors(self):
        for args, says in [
                (["--bits", "13"], "--bits is \u201c13\u201d, which is not a bit count: give --literal "
                                   "--bits 12, 15 or 20."),
                (["-b", "x"], "--bits is \u201cx\u201d, which is not a number"),
                (["--model", "NX1"], "NX7000"), (["--model="], "unknown model ''"),
                (["--frobnicate"], "unknown option --frobnicate"), (["-x"], "unknown option -x"),
                (["--model"], "option --model needs a value"),
                (["--bits"], "option --bits needs a value"), (["-b"], "option -b needs a value"),
                (["-lb"], "option -b needs a value"), (["--mo"], "option --model needs a value"),
                (["--literal=yes"], "option --literal takes no value"),
                (["-lx"], "unknown option -x"),
                (["--to", "table", "-m", "NX7000"],
                 "--to table holds the code lines of every model: --model does not apply"),
                (["--to", "notations", "-m", "NX7000"],
                 "--to notations holds the code lines of every model: --model does not apply"),
                (["--to", "flipper", "-m", "NX7000"],
                 "--to flipper holds no code lines: --model does not apply"),
                (["missing.txt"], "marvolt-convert: missing.txt: "),
                (["--frobnicate=1"], "unknown option --frobnicate")]:
            with self.subTest(args):
                status, out, err = self.run_converter(*args)
                self.assertEqual(status, 2)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn(says, err)
        # After --, everything is a file.
        self.write("-k.txt", "K\t" + pronto(12, 21, 1) + "\n")
        self.write("--bits", "B\t" + pronto(12, 21, 1) + "\n")
        self.assertEqual(self.run_converter("-m", "NX7000", "--", "-k.txt", "--bits"),
                         (0, "01010000001500000003\n" * 2, ""))
        for args in (["--help"], ["--version"]):
            status, out, err = self.run_converter(*args)
            self.assertEqual((status, err), (0, ""))
            self.assertIn("marvolt-convert", out)
        # An option letter past ASCII is named whole, as typed, alone or after others; wine
        # hands a program its arguments in a code page of its own.
        for arg in ([] if WINE else ["-\u00e9", "-l\u00e9", "-\u00e9l"]):
            self.assertEqual(self.run_converter(arg),
                             (2, "", "marvolt-convert: unknown option -\u00e9 (try 'marvolt-convert "
                                     "--help')\n"), arg)

    def test_hostile_input_loses_no_other_key(self):
        good = "Good\t" + pronto(12, 21, 1) + "\n"
        rng = random.Random(20261222)
        binary = bytes(rng.randrange(256) for _ in range(200_000))
        before = (good * 4).encode() + b"\xc3\x28 bad\n" + b"long\t" + b"0" * 10_000_000 + b"\n" \
            + good.encode() + b"nul"
        self.write("hostile.txt", before + b"\x00here\n" + good.encode() + binary + b"\n")
        status, out, err = self.run_converter("--model", "NX7000", "hostile.txt")
        self.assertEqual(status, 1)
        self.assertEqual(out, "01010000001500000003\n" * 5)
        self.assertEqual(err.splitlines(), [
            "hostile.txt:5: warning: the line is not UTF-8 text (byte 2 cannot stand there): "
            "\u201c\u00c3(\u201d is read as Latin-1; save the list as UTF-8",
            "hostile.txt:5: word 1 is \u201c\u00c3(\u201d, not four hexadecimal digits",
            "hostile.txt:6: the line is longer than 65536 bytes, which no key needs: it is not read",
            f"hostile.txt: not a text file (a NUL byte at byte {len(before) + 1}); the rest is "
            "skipped"])

    def test_files_plainly_not_text_are_said_once(self):
        self.write("keys.txt", "Power\t" + pronto(12, 21, 1) + "\n")
        self.write("program", b"\x7fELF\x02\x01\x01\n\x00\x00" + bytes(range(256)) * 400)
        self.write("image.png", b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR" + b"\xff\n" * 5000)
        self.write("latin1.txt", "".join(f"T\xe9l\xe9 {i}\t{pronto(12, i, 1)}\n"
                                         for i in range(5000)).encode("latin-1"))
        self.write("utf16.txt", ("Power\t" + pronto(12, 21, 1) + "\r\n").encode("utf-16"))
        status, out, err = self.run_converter("-m", "NX7000", "program", "keys.txt", "image.png",
                                              "latin1.txt", "utf16.txt", "keys.txt")
        self.assertEqual((status, out), (1, "01010000001500000003\n" * 2))
        self.assertEqual(err, "program: not a text file (a NUL byte at byte 9); the rest is skipped\n"
                              "image.png: not a text file (a NUL byte at byte 9); the rest is "
                              "skipped\n"
                              "latin1.txt: not a text file (5 of its first 5 lines are not UTF-8); "
                              "the rest is skipped\n"
                              "utf16.txt: a UTF-16 text, and lists are read as UTF-8: save it as "
                              "UTF-8 (in a text editor, or with iconv -f UTF-16 -t UTF-8) and read "
                              "it again\n")

    def test_a_stream_of_nuls_is_said_at_once(self):
        self.not_on_windows("/dev/zero")
        # Endless, and with no line end: said at its first piece, and read no further.
        with open("/dev/zero", "rb") as zeros:
            self.assertEqual(self.run_converter("-m", "NX7000", "-", stdin=zeros, timeout=20),
                             (1, "", "-: not a text file (a NUL byte at byte 1); the rest is "
                                     "skipped\n"))

    def test_input_and_output_errors(self):
        # Each is one line, marvolt-convert: FILE: reason, status 2; the other files go on.
        os.mkdir(os.path.join(self.dir.name, "folder"))
        self.write("a.txt", "A\t" + pronto(12, 1, 1) + "\n")
        status, out, err = self.run_converter("-m", "NX7000", "a.txt", "folder", "missing.txt",
                                              "a.txt")
        self.assertEqual((status, out), (2, "01010000000100000003\n" * 2))
        self.assertRegex(err, r"\Amarvolt-convert: folder: [^\n]+\nmarvolt-convert: missing.txt: "
                              r"[^\n]+\n\Z")
        # The table's header comes with the first file read, even one of no key (which is
        # said, and exits 1); with none read, there is no table.
        self.write("empty.txt", "")
        for files, out in [(["missing.txt"], ""), (["missing.txt", "missing.txt"], ""),
                           (["missing.txt", "empty.txt"], HEADER.replace("name\t", "name\torigin\t")),
                           (["empty.txt"], HEADER)]:
            with self.subTest(files):
                status, written, _ = self.run_converter(*files)
                self.assertEqual((status, written), (2 if "missing.txt" in files else 1, out))

    def test_errors_that_only_a_posix_system_has(self):
        self.not_on_windows("/dev/full, /proc/self/mem and a folder as standard input")
        self.write("a.txt", "A\t" + pronto(12, 1, 1) + "\n")
        # A read error (here at the first read), and a folder as standard input.
        folder = os.open(self.dir.name, os.O_RDONLY)
        self.addCleanup(os.close, folder)
        status, out, err = self.run_converter("-m", "NX7000", "/proc/self/mem", "-", "a.txt",
                                              stdin=folder)
        self.assertEqual((status, out), (2, "01010000000100000003\n"))
        self.assertEqual(err, "marvolt-convert: /proc/self/mem: Input/output error\n"
                              "marvolt-convert: -: Is a directory\n")
        # A write that fails, as on a full disk.
        for args in (["a.txt"], ["--help"]):
            with open("/dev/full", "wb") as full:
                self.assertEqual(self.run_converter(*args, stdout=full),
                                 (2, "", "marvolt-convert: standard output: No space left on "
                                         "device\n"), args)

    def test_names_of_files_with_line_breaks(self):
        self.not_on_windows("a file name with a line break or a tab")
        self.write("tv\nlist.txt", "Odd\t" + pronto(12, 21, 1, word4="0011") + "\n")
        status, out, err = self.run_converter("tv\nlist.txt", "gone\t.txt")
        self.assertEqual(status, 2)
        self.assertEqual(err, "tv?list.txt:1: " + WORDS_38 + "\n"
                              "marvolt-convert: gone?.txt: No such file or directory\n")

    def test_a_closed_pipe_ends_it_quietly(self):
        self.write("big.txt", ("Power\t" + pronto(12, 21, 1) + "\n") * 50_000)
        # As under a shell that ignores SIGPIPE: the program takes it back.
        # Standard error goes to a file: a pipe that nobody reads while the
        # first line is awaited would stall a program that says much there.
        with tempfile.TemporaryFile() as errors:
            proc = subprocess.Popen(COMMAND + ["big.txt"], stdout=subprocess.PIPE,
                                    stderr=errors, cwd=self.dir.name, restore_signals=False,
                                    env=dict(os.environ, WINEDEBUG="-all"))
            self.assertEqual(proc.stdout.readline().decode(), HEADER)
            proc.stdout.close()
            status = proc.wait(120)
            errors.seek(0)
            err = errors.read().decode("utf-8", "replace")
        self.assertEqual(err, "")
        self.assertEqual(status, 2 if WINE else -signal.SIGPIPE)

    def test_help_fits_in_80_columns_each_line_under_its_own(self):
        status, out, err = self.run_converter("--help")
        self.assertEqual((status, err), (0, ""))
        lines = out.splitlines()
        for line in lines:
            self.assertLessEqual(len(line.expandtabs()), 80, line)
        # The formats read: a name, its words from column 11 (two blanks after a longer name),
        # each further line of them under the first, an example two blanks further.
        first = lines.index("is told from its first lines:") + 1
        last = next(i for i in range(first, len(lines)) if not lines[i].startswith("  "))
        names = 0
        for line in lines[first:last]:
            named = re.match(r"  ([a-z0-9-]+) +\S", line)
            if named:
                names += 1
                name = named.group(1)
                self.assertEqual(named.end() - 1, 11 if len(name) <= 8 else len(name) + 4, line)
            else:
                self.assertRegex(line, r"^ {11}(  )?\S")
        self.assertEqual(names, 16)
        # --from's and --to's lists: under the option, each line as full as the next allows.
        # An output's name and its words in brackets go on a line together where they fit
        # on one; inside brackets that do not, and in --from's list, a word is the unit.
        for option in ("  -f, --from=FORMAT  ", "  -t, --to=FORMAT    "):
            start = next(i for i, line in enumerate(lines) if line.startswith(option))
            end = next(i for i in range(start + 1, len(lines)) if not lines[i].startswith(" " * 21))
            with self.subTest(option):
                self.assertGreater(end - start, 2)
                self.assertRegex(lines[start], r"^.{21}\S")
                depth = 0
                for above, line in zip(lines[start:end - 1], lines[start + 1:end]):
                    self.assertRegex(line, r"^ {21}\S")
                    depth += above.count("(") - above.count(")")
                    words = line.strip()
                    part = re.match(r"[^,(]*(\([^)]*\))?[^,]*,?", words).group(0)
                    if depth > 0:
                        part = words.split(" ")[0]
                    elif part.count("(") > part.count(")"):
                        continue  # longer than a line: a line of its own to start
                    self.assertGreater(len(above) + 1 + len(part), 80, (above, part))

    def test_a_key_on_standard_input_goes_out_before_the_next_comes(self):
        # Typed at a terminal, or through a pipe that stays open: each key is written before
        # the program waits for the next.
        proc = subprocess.Popen(COMMAND + ["-m", "NX7000"], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                cwd=self.dir.name, env=dict(os.environ, WINEDEBUG="-all"))
        got = []
        reader = threading.Thread(target=lambda: got.append(proc.stdout.readline()))
        reader.start()
        proc.stdin.write(("Power\t" + pronto(12, 21, 1) + "\n").encode())
        proc.stdin.flush()
        reader.join(30)
        before_the_end = list(got)
        proc.stdin.close()
        self.assertEqual(proc.wait(120), 0)
        reader.join()
        proc.stdout.close()
        self.assertEqual(before_the_end, [b"01010000001500000003\n"])

if __name__ == "__main__":
    COMMAND = [os.path.abspath(arg) if os.path.exists(arg) else arg for arg in sys.argv[1:]]
    WINE = os.path.basename(COMMAND[0]) in ("wine", "wine64")
    unittest.main(argv=sys.argv[:1])
