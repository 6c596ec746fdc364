#!/usr/bin/env python3
"""marvolt-convert as a user runs it: whole files in, whole outputs out.

    convert_test.py COMMAND [ARG...]

COMMAND runs the converter: the built program, or "wine marvolt-convert.exe" for the Windows
build. Standard library only.
"""

import os
import random
import subprocess
import sys
import tempfile
import unittest

COMMAND = []  # set from the command line
HEADER = "name\tbits\tdevice\tsubdevice\tfunction\tNX7000\tAX4000\tAX1400\tnote\n"
NO_COUNT = "Word 4 (0011) gives no bit count: type 12, 15 or 20 into the Bits box and convert again."


def pronto(bits, function, device, extended=0, word4=None):
    """A key as a Sony remote sends it: lead-in, then a pair per bit, least significant first."""
    words = ["0000", "0067", "0000", word4 or {12: "000d", 15: "0010", 20: "0015"}[bits],
             "0060", "0018"]
    value = function | device << 7 | (extended << 12 if bits == 20 else 0)
    for bit in range(bits):
        words += ["0030" if value >> bit & 1 else "0018", "03f6" if bit == bits - 1 else "0018"]
    return " ".join(words)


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

    def run_converter(self, *args, stdin=b"", timeout=120):
        env = dict(os.environ, WINEDEBUG="-all")
        done = subprocess.run(COMMAND + list(args), input=stdin, capture_output=True,
                              cwd=self.dir.name, timeout=timeout, env=env)
        return (done.returncode, done.stdout.decode("utf-8", "replace"),
                done.stderr.decode("utf-8", "replace"))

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
             "keys.txt:2: " + NO_COUNT + "\nkeys.txt:3: The line is not UTF-8 text (byte 1 cannot "
             "stand there): save the list as UTF-8.\n"),
            ("--model: the lines for the remote's file",
             (pronto(12, 21, 1) + "\n" + pronto(20, 100, 26, 73) + "\n").encode(),
             ["--model", "AX1400"], 0, "01010000001500000081\n031A4900006400000081\n", ""),
            ("--bits for texts whose word 4 names none",
             (pronto(15, 58, 164, word4="0011") + "\n").encode(), ["--bits=15", "--model=NX7000"],
             0, "02040500003A00000003\n", ""),
        ]
        for name, content, options, status, stdout, stderr in cases:
            with self.subTest(name):
                self.write("keys.txt", content)
                self.assertEqual(self.run_converter(*options, "keys.txt"),
                                 (status, stdout, stderr))

    def test_refusals_and_warnings_on_standard_error(self):
        cut = pronto(20, 100, 26, 73)[:134]
        self.write("keys.txt", "Odd\t" + pronto(12, 21, 1, word4="0011") + "\nCut\t" + cut
                   + "\n")
        status, out, err = self.run_converter("keys.txt")
        self.assertEqual(status, 1)
        lines = err.splitlines()
        self.assertEqual(lines[0], "keys.txt:1: " + NO_COUNT)
        self.assertTrue(lines[1].startswith("keys.txt:2: warning: The text ends in word 27"),
                        lines[1])
        # The warned key is converted, with the warning in its note.
        self.assertEqual(out.splitlines()[1].split("\t")[:2], ["Cut", "20"])
        self.assertTrue(out.splitlines()[1].endswith(lines[1].split("warning: ", 1)[1]))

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
        self.assertEqual(err, "-:2: " + NO_COUNT + "\n")

    def test_usage_and_input_errors(self):
        for args, says in [(["--bits", "13"], "12, 15 or 20"), (["--model", "NX1"], "NX7000"),
                           (["--frobnicate"], "unknown option"), (["--model"], "needs a value"),
                           (["missing.txt"], "missing.txt")]:
            with self.subTest(args):
                status, out, err = self.run_converter(*args)
                self.assertEqual(status, 2)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn(says, err)
        for args in (["--help"], ["--version"]):
            status, out, err = self.run_converter(*args)
            self.assertEqual((status, err), (0, ""))
            self.assertIn("marvolt-convert", out)

    def test_hostile_input_loses_no_other_key(self):
        good = "Good\t" + pronto(12, 21, 1) + "\n"
        rng = random.Random(20261222)
        binary = bytes(rng.randrange(256) for _ in range(200_000))
        self.write("hostile.txt", good.encode() + b"nul\x00here\n" + b"\xc3\x28 bad\n"
                   + b"long\t" + b"0" * 10_000_000 + b"\n" + good.encode() + binary + b"\n"
                   + good.encode())
        status, out, err = self.run_converter("--model", "NX7000", "hostile.txt")
        self.assertEqual(status, 1)
        self.assertEqual(out, "01010000001500000003\n" * 3)
        self.assertIn("hostile.txt:2: The line holds a NUL byte", err)
        self.assertIn("hostile.txt:3: The line is not UTF-8 text", err)
        self.assertIn("hostile.txt:4: The line is longer than 65536 bytes", err)
        self.assertNotIn("warning", err.split("hostile.txt:5")[0])


if __name__ == "__main__":
    COMMAND = [os.path.abspath(arg) if os.path.exists(arg) else arg for arg in sys.argv[1:]]
    unittest.main(argv=sys.argv[:1])
