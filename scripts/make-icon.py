#!/usr/bin/env python3
"""Turns the text pictures of the program icon (one character a pixel, the 16 standard Windows colours, one
picture drawn for each size) into one .ico file with 32-bit colour images at 16, 20, 24, 32, 48 and 256 pixels.

The 256-pixel image, which Windows shows only in large views, is the 32-pixel drawing enlarged eight times.
With --png SIZE it writes one SIZE x SIZE PNG with transparency for Linux menus and trays: the picture drawn for
that size where there is one, otherwise the nearest larger drawing (or the largest) with its pixels repeated or
dropped, never blurred.
"""
import struct
import sys
import zlib

PALETTE = {  # the 16 standard Windows colours as (red, green, blue)
    'k': (0, 0, 0), 'm': (128, 0, 0), 'e': (0, 128, 0), 'o': (128, 128, 0),
    'n': (0, 0, 128), 'p': (128, 0, 128), 't': (0, 128, 128), 'g': (192, 192, 192),
    'd': (128, 128, 128), 'r': (255, 0, 0), 'l': (0, 255, 0), 'y': (255, 255, 0),
    'b': (0, 0, 255), 'f': (255, 0, 255), 'c': (0, 255, 255), 'w': (255, 255, 255),
}
SIZE = 32  # the drawing the 256-pixel image is enlarged from
DRAWN_SIZES = (16, 20, 24, 32, 48)
LARGE_SIZE = 256


def read_pictures(path):
    """Every picture of the file by its size: square blocks of rows, each block after a comment line (";")."""
    pictures, rows = {}, []

    def close_block():
        if not rows:
            return
        size = len(rows)
        if any(len(row) != size for row in rows):
            sys.exit(f"{path}: a picture of {size} rows must have {size} characters in each")
        if size in pictures:
            sys.exit(f"{path}: two pictures of {size} x {size}")
        pictures[size] = list(rows)
        rows.clear()

    for line in open(path, encoding='ascii'):
        line = line.rstrip('\n')
        if line.startswith(';'):
            close_block()
            continue
        for pixel in line:
            if pixel != '.' and pixel not in PALETTE:
                sys.exit(f"{path}: unknown colour character {pixel!r}")
        rows.append(line)
    close_block()
    missing = [size for size in DRAWN_SIZES if size not in pictures]
    if missing:
        sys.exit(f"{path}: no picture of {', '.join(map(str, missing))} pixels")
    return pictures


def enlarged(rows, factor):
    return [''.join(p * factor for p in row) for row in rows for _ in range(factor)]


def rgba(pixel):
    return (0, 0, 0, 0) if pixel == '.' else PALETTE[pixel] + (255,)


def bitmap_image(rows):
    """A 32-bit image as icons hold it: the header, blue-green-red-alpha rows bottom-up, then the AND mask."""
    size = len(rows)
    colours = bytearray()
    mask = bytearray()
    mask_stride = (size + 31) // 32 * 4
    for row in reversed(rows):
        for pixel in row:
            r, g, b, a = rgba(pixel)
            colours += bytes((b, g, r, a))
        bits = ''.join('1' if p == '.' else '0' for p in row).ljust(mask_stride * 8, '0')
        mask += int(bits, 2).to_bytes(mask_stride, 'big')
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(colours) + len(mask), 0, 0, 0, 0)
    return header + bytes(colours) + bytes(mask)


def scaled(pictures, size):
    """The picture for size: its own drawing, or the nearest larger one (or the largest) resampled."""
    if size in pictures:
        return pictures[size]
    larger = [drawn for drawn in sorted(pictures) if drawn >= size]
    rows = pictures[larger[0] if larger else max(pictures)]
    drawn = len(rows)
    return [''.join(rows[y * drawn // size][x * drawn // size] for x in range(size)) for y in range(size)]


def png_image(rows):
    """A PNG of the picture, the form icons use for their 256-pixel image."""
    size = len(rows)
    raw = b''.join(b'\0' + b''.join(bytes(rgba(p)) for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) +
            chunk(b'IEND', b''))


def icon_bytes(pictures):
    images = [(size, bitmap_image(pictures[size])) for size in DRAWN_SIZES]
    images.append((LARGE_SIZE, png_image(enlarged(pictures[SIZE], LARGE_SIZE // SIZE))))
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, data = b'', b''
    for size, image in images:
        side = size % 256  # 0 stands for 256
        entries += struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    return directory + entries + data


if __name__ == '__main__':
    if len(sys.argv) == 5 and sys.argv[1] == '--png' and sys.argv[2].isdigit() and int(sys.argv[2]) > 0:
        data = png_image(scaled(read_pictures(sys.argv[3]), int(sys.argv[2])))
        output = sys.argv[4]
    elif len(sys.argv) == 3:
        data = icon_bytes(read_pictures(sys.argv[1]))
        output = sys.argv[2]
    else:
        sys.exit("usage: make-icon.py PICTURES.txt OUTPUT.ico\n       make-icon.py --png SIZE PICTURES.txt OUTPUT.png")
    with open(output, 'wb') as out:
        out.write(data)
