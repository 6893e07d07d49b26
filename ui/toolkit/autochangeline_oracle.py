#!/usr/bin/python3
"""Reference wrapping of a text by weighted UTF-16 units: units 0x4E01 to 0x9FFE weigh 2, others
1.25; a break ("\\r\\n") follows the unit at which the running weight reaches the limit, and never
splits a surrogate pair (a break due at its first half follows its second). Reads lines
"limit<TAB>hex of UTF-8 text" from the file given and prints the hex of each wrapped text."""
import sys


def wrap(text, limit):
    raw = text.encode("utf-16-le")
    units = [raw[i] | (raw[i + 1] << 8) for i in range(0, len(raw), 2)]
    out = []
    total = 0.0
    i = 0
    while i < len(units):
        u = units[i]
        total += 2.0 if 0x4E01 <= u <= 0x9FFE else 1.25
        reached = total >= limit
        out.append(u)
        if 0xD800 <= u <= 0xDBFF and i + 1 < len(units) and 0xDC00 <= units[i + 1] <= 0xDFFF:
            i += 1
            total += 1.25
            reached = reached or total >= limit
            out.append(units[i])
        if reached:
            out += [13, 10]
            total = 0.0
        i += 1
    data = b"".join(bytes((v & 0xFF, v >> 8)) for v in out)
    return data.decode("utf-16-le")


with open(sys.argv[1], encoding="ascii") as cases:
    for line in cases:
        limit, text = line.rstrip("\n").split("\t")
        print(wrap(bytes.fromhex(text).decode("utf-8"), int(limit)).encode("utf-8").hex())
