#!/usr/bin/env python3
"""Prints Python's idea of the upper, lower and swapped case of every
code page 866 byte: one line per mode (U, L, E), 256 hexadecimal bytes.
A byte whose converted character is not a single code page 866 character
stays as it is."""
import sys


def convert(byte, how):
    text = bytes([byte]).decode("cp866")
    changed = how(text)
    try:
        out = changed.encode("cp866")
    except UnicodeEncodeError:
        return byte
    return out[0] if len(out) == 1 else byte


for mode, how in (("U", str.upper), ("L", str.lower), ("E", str.swapcase)):
    sys.stdout.write(mode + " " + " ".join("%02X" % convert(b, how) for b in range(256)) + "\n")
