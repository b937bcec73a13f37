#!/usr/bin/env python3
"""Writes the documents' font pack: the magic "KVFONTS1", then for each face
(body, display, displayBold, mono, monoBold) the file's length, the length of
its zlib stream (both 32-bit little-endian) and the stream. The faces are
constants, so they are compressed here once, at build time.

Usage: make_font_pack.py OUTPUT BODY DISPLAY DISPLAY_BOLD MONO MONO_BOLD
"""
import struct
import sys
import zlib


def main() -> None:
    output, faces = sys.argv[1], sys.argv[2:]
    if len(faces) != 5:
        sys.exit("make_font_pack.py: give the output and five faces")
    pack = bytearray(b"KVFONTS1")
    for path in faces:
        with open(path, "rb") as f:
            data = f.read()
        stream = zlib.compress(data, 9)
        pack += struct.pack("<II", len(data), len(stream)) + stream
    with open(output, "wb") as f:
        f.write(pack)


if __name__ == "__main__":
    main()
