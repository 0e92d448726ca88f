#!/usr/bin/env python3
"""Turns a text picture (one character a pixel, 16 standard Windows colours) into a 32 x 32, 4-bit .ico file."""
import struct
import sys

PALETTE = {  # the 16 standard Windows colours as (red, green, blue)
    'k': (0, 0, 0), 'm': (128, 0, 0), 'e': (0, 128, 0), 'o': (128, 128, 0),
    'n': (0, 0, 128), 'p': (128, 0, 128), 't': (0, 128, 128), 'g': (192, 192, 192),
    'd': (128, 128, 128), 'r': (255, 0, 0), 'l': (0, 255, 0), 'y': (255, 255, 0),
    'b': (0, 0, 255), 'f': (255, 0, 255), 'c': (0, 255, 255), 'w': (255, 255, 255),
}
ORDER = list(PALETTE)
SIZE = 32


def read_picture(path):
    rows = [line.rstrip('\n') for line in open(path, encoding='ascii') if not line.startswith(';')]
    if len(rows) != SIZE or any(len(row) != SIZE for row in rows):
        sys.exit(f"{path}: the picture must be {SIZE} rows of {SIZE} characters")
    for row in rows:
        for pixel in row:
            if pixel != '.' and pixel not in PALETTE:
                sys.exit(f"{path}: unknown colour character {pixel!r}")
    return rows


def icon_bytes(rows):
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE.values())
    colours = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bitmaps are stored bottom-up
        indices = [ORDER.index(p) if p != '.' else 0 for p in row]
        colours += bytes((indices[i] << 4) | indices[i + 1] for i in range(0, SIZE, 2))
        bits = ''.join('1' if p == '.' else '0' for p in row)
        mask += int(bits, 2).to_bytes(SIZE // 8, 'big')
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 4, 0, len(colours) + len(mask), 0, 0, 16, 0)
    image = header + palette + bytes(colours) + bytes(mask)
    directory = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', SIZE, SIZE, 16, 0, 1, 4, len(image), 22)
    return directory + image


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit("usage: make-icon.py PICTURE.txt OUTPUT.ico")
    with open(sys.argv[2], 'wb') as out:
        out.write(icon_bytes(read_picture(sys.argv[1])))
