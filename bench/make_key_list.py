#!/usr/bin/env python3
"""Writes a list of named Pronto lines for timing marvolt-convert: make_key_list.py FILE [COUNT].

The keys are random 12-, 15- and 20-bit Sony codes in the layout a Sony remote sends, so
every line converts; a fixed seed makes the same file each time.
"""
import random
import sys


def pronto(bits, function, device, extended):
    words = ["0000", "0067", "0000", {12: "000d", 15: "0010", 20: "0015"}[bits], "0060", "0018"]
    value = function | device << 7 | (extended << 12 if bits == 20 else 0)
    for bit in range(bits):
        words += ["0030" if value >> bit & 1 else "0018", "03f6" if bit == bits - 1 else "0018"]
    return " ".join(words)


def main():
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    rng = random.Random(1)
    with open(sys.argv[1], "w") as out:
        for i in range(count):
            bits = rng.choice([12, 15, 20])
            device = rng.randrange(256 if bits == 15 else 32)
            out.write(f"key{i}\t{pronto(bits, rng.randrange(128), device, rng.randrange(256))}\n")


if __name__ == "__main__":
    main()
