#!/usr/bin/env python3
"""Turns a text picture (one character a pixel, 16 standard Windows colours) into a 32 x 32, 4-bit .ico file,
or with --png SIZE into a SIZE x SIZE PNG with transparency (pixels repeated, never blurred), for Linux menus."""
import struct
import sys
import zlib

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


def png_bytes(rows, size):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    raw = bytearray()
    for y in range(size):
        raw.append(0)  # no filter
        row = rows[y * SIZE // size]
        for x in range(size):
            pixel = row[x * SIZE // size]
            raw += bytes((0, 0, 0, 0)) if pixel == '.' else bytes(PALETTE[pixel] + (255,))
    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + \
        chunk(b'IEND', b'')


if __name__ == '__main__':
    if len(sys.argv) == 5 and sys.argv[1] == '--png' and sys.argv[2].isdigit() and int(sys.argv[2]) > 0:
        data = png_bytes(read_picture(sys.argv[3]), int(sys.argv[2]))
        output = sys.argv[4]
    elif len(sys.argv) == 3:
        data = icon_bytes(read_picture(sys.argv[1]))
        output = sys.argv[2]
    else:
        sys.exit("usage: make-icon.py PICTURE.txt OUTPUT.ico\n       make-icon.py --png SIZE PICTURE.txt OUTPUT.png")
    with open(output, 'wb') as out:
        out.write(data)
