#!/usr/bin/env python3
"""Writes xBase-like text dense in `*` inside code, for timing prgtally.

Usage: python3 bench/star_text.py OUT [MIB]    (OUT may be -, MIB defaults to 64)

Two lines in three are indented code with one to four multiplications, one in
ten a `*` comment line (indented or not), the rest other code and blank
lines; CR LF line ends. The seed is fixed, so every run writes the same bytes.
"""

import random
import sys

SEED = 16
MIB = 1024 * 1024
NAMES = ["nTotal", "nQty", "nPrice", "nRate", "nTax", "nDisc", "nRec", "nPos"]


def line(pick):
    indent = " " * (4 * pick.randint(0, 3))
    roll = pick.random()
    if roll < 0.66:
        factors = " * ".join(pick.choice(NAMES) for _ in range(pick.randint(2, 5)))
        return "%s%s := %s" % (indent, pick.choice(NAMES), factors)
    if roll < 0.76:
        return "%s* %s is %s * %d" % (indent if pick.random() < 0.7 else "", pick.choice(NAMES),
                                      pick.choice(NAMES), pick.randint(1, 99))
    if roll < 0.86:
        return ""
    return "%sREPLACE %s WITH %s" % (indent, pick.choice(NAMES).upper(), pick.choice(NAMES))


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    size = int(argv[2]) * MIB if len(argv) == 3 else 64 * MIB
    pick = random.Random(SEED)
    out = sys.stdout.buffer if argv[1] == "-" else open(argv[1], "wb")
    written = 0
    while written < size:
        chunk = "".join(line(pick) + "\r\n" for _ in range(4096)).encode("ascii")
        chunk = chunk[: size - written]
        out.write(chunk)
        written += len(chunk)
    out.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
