#!/usr/bin/env python3
"""The built program as a user meets it, on a real X server.

Starts the program itself (not a test harness around the window), pastes
Pronto codes into it through the clipboard, clicks Convert with the mouse,
reads the three code boxes back through the clipboard, and checks after
every conversion that the program uses next to no CPU while it waits: a
window that keeps laying itself out looks still but is frozen to its user.
Then copies a code with one click, and converts a list in the batch window
by keyboard alone (Ctrl+B, paste, Ctrl+Return, Ctrl+Shift+C).

    program_test.py PROGRAM        (DISPLAY must name an X server)

Needs xdotool and xclip (Debian packages of those names).
"""

import os
import subprocess
import sys
import tempfile
import time

# Places in the window's client area (x, y): a point inside each control.
TEXT1 = (300, 100)
COMMAND1 = (544, 196)
CODE_BOXES = {"Text57": (84, 449), "Text58": (84, 473), "Text63": (84, 497)}
SUFFIXES = ("00000003", "00000083", "00000081")

# While waiting, the program may wake to blink a cursor, nothing more.
IDLE_SECONDS = 1.0
IDLE_CPU_LIMIT = 0.05
TIMEOUT = 15.0


def sirc_pronto(bits, function, device, extended=0, word4=None):
    """A Pronto text as a Sony remote sends the key: lead-in, then a pair per bit, LSB first."""
    words = ["0000", "0067", "0000", word4 or {12: "000d", 15: "0010", 20: "0015"}[bits],
             "0060", "0018"]
    value = function | device << 7 | (extended << 12 if bits == 20 else 0)
    for bit in range(bits):
        words.append("0030" if value >> bit & 1 else "0018")
        words.append("03f6" if bit == bits - 1 else "0018")
    return " ".join(words)


def expected_codes(bits, function, device, extended=0):
    bits_code = {12: "01", 15: "02", 20: "03"}[bits]
    low, high = device & 31, (device >> 5 if bits == 15 else extended if bits == 20 else 0)
    head = f"{bits_code}{low:02X}{high:02X}0000{function:02X}"
    return [head + suffix for suffix in SUFFIXES]


class Failure(Exception):
    pass


def fresh_home(home):
    """The environment of a first run: a home and configuration with nothing saved in them."""
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                XDG_CACHE_HOME=os.path.join(home, ".cache"),
                XDG_STATE_HOME=os.path.join(home, ".local", "state"))


class Program:
    def __init__(self, path):
        # Whatever the user's own settings (a remembered model), the test sees the program as
        # it starts the first time.
        self.home = tempfile.TemporaryDirectory()
        self.proc = subprocess.Popen([path], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     env=fresh_home(self.home.name))
        self.marks = 0
        deadline = time.monotonic() + TIMEOUT
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Marvolt$"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.window = found[0]
                break
            self.check_alive()
            if time.monotonic() > deadline:
                raise Failure("the program showed no window")
            time.sleep(0.05)

    def check_alive(self):
        if self.proc.poll() is not None:
            raise Failure(f"the program ended ({self.proc.returncode}): "
                          + self.proc.stderr.read().decode(errors="replace"))

    def xdotool(self, *args):
        self.check_alive()
        subprocess.run(["xdotool", *args], check=True)

    def click(self, point):
        self.xdotool("mousemove", "--window", self.window, str(point[0]), str(point[1]),
                     "click", "1")

    def keys(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    @staticmethod
    def set_clipboard(text):
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                       check=True)

    @staticmethod
    def clipboard():
        return subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                              timeout=TIMEOUT).stdout.decode(errors="replace")

    def paste(self, point, text):
        self.set_clipboard(text)
        self.click(point)
        self.keys("ctrl+a", "ctrl+v")

    def read(self, point):
        """The box's text: a mark typed at its end, the whole copied, the mark taken off.

        The copy comes back only once the program has handled every key before it, so
        the read also waits for everything done before."""
        self.marks += 1
        mark = f"mark{self.marks}x"
        self.click(point)
        self.keys("End")
        self.xdotool("type", mark)
        self.keys("ctrl+a", "ctrl+c")
        deadline = time.monotonic() + TIMEOUT
        while not (copied := self.clipboard()).endswith(mark):
            self.check_alive()
            if time.monotonic() > deadline:
                raise Failure("the program did not answer a copy: it is not responding")
            time.sleep(0.02)
        self.keys("End", *["BackSpace"] * len(mark))
        return copied[: -len(mark)]

    def cpu_seconds(self):
        with open(f"/proc/{self.proc.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def check_idle(self, after):
        self.read(CODE_BOXES["Text57"])  # everything before has been handled
        start = self.cpu_seconds()
        time.sleep(IDLE_SECONDS)
        used = self.cpu_seconds() - start
        if used > IDLE_CPU_LIMIT:
            raise Failure(f"after {after} the program used {used:.2f} s of CPU in "
                          f"{IDLE_SECONDS:.0f} s of waiting: it never went idle")

    def convert(self, pronto):
        self.paste(TEXT1, pronto)
        self.click(COMMAND1)
        return [self.read(point) for point in CODE_BOXES.values()]

    def wait_for_clipboard(self, expected, what):
        deadline = time.monotonic() + TIMEOUT
        while (copied := self.clipboard()) != expected:
            self.check_alive()
            if time.monotonic() > deadline:
                raise Failure(f"{what}: the clipboard holds {copied!r}, not {expected!r}")
            time.sleep(0.02)

    def find_window(self, name):
        deadline = time.monotonic() + TIMEOUT
        while not (found := subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", name],
                capture_output=True, text=True).stdout.split()):
            self.check_alive()
            if time.monotonic() > deadline:
                raise Failure(f"no window named {name} showed")
            time.sleep(0.05)
        return found[0]

    def close(self):
        self.proc.terminate()
        self.proc.wait(TIMEOUT)
        self.home.cleanup()


def main():
    program = Program(sys.argv[1])
    failures = 0
    try:
        # A refusal, then the worked example: where the window once froze.
        steps = [("word 4 0011 (refused)", sirc_pronto(12, 21, 1, word4="0011"), ["", "", ""])]
        keys = [(12, 21, 1), (20, 100, 26, 73), (12, 100, 1), (15, 58, 164), (20, 127, 31, 255),
                (15, 0, 0), (12, 127, 31), (20, 1, 2, 3), (15, 21, 255)]
        steps += [(f"{key[0]}-bit {key[1:]}", sirc_pronto(*key), expected_codes(*key))
                  for key in keys]
        for name, pronto, expected in steps:
            codes = program.convert(pronto)
            if codes != expected:
                print(f"FAIL {name}: codes {codes}, expected {expected}")
                failures += 1
            program.check_idle(name)
            print(f"ok   {name}: {codes[0] or 'refused'}, idle")

        # One click copies a code whole.
        program.set_clipboard("before")
        program.click(CODE_BOXES["Text58"])
        program.wait_for_clipboard(expected_codes(*keys[-1])[1], "a click on the AX4000 code")
        print("ok   one click copies the AX4000 code")

        # A list, by keyboard alone, in the batch window.
        listed = keys[:4]
        program.keys("ctrl+b")
        program.find_window("^Marvolt: a list of keys$")
        program.set_clipboard("".join(f"key {i}\t{sirc_pronto(*key)}\n"
                                      for i, key in enumerate(listed))
                              + "broken\t0000 0067\n")
        program.keys("ctrl+v", "ctrl+Return", "ctrl+shift+c")
        program.wait_for_clipboard("".join(expected_codes(*key)[0] + "\n" for key in listed),
                                   "the batch window's code lines")
        start = program.cpu_seconds()
        time.sleep(IDLE_SECONDS)
        if (used := program.cpu_seconds() - start) > IDLE_CPU_LIMIT:
            raise Failure(f"after the list the program used {used:.2f} s of CPU while waiting")
        print("ok   a list in the batch window: its NX7000 code lines copied, idle")
    except Failure as failure:
        print(f"FAIL {failure}")
        failures += 1
    finally:
        program.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
