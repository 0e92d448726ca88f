#!/usr/bin/env python3
"""The program icon as Windows reads it: the .ico file's directory and each image read here, independently of the
script that drew them. Every size Windows asks for is there once, each image is as large as its directory entry
says, and none is a smaller image (or a drawing of fewer pixels) enlarged.

Argument: the .ico file.
"""
import struct
import sys
import zlib

WANTED = (16, 20, 24, 32, 40, 48, 64, 128, 256)
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print('FAILED:', what)


def unfiltered(data, width, height, channels):
    """PNG rows with each of the five filters undone."""
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = data[at], bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return rows


def png_pixels(image):
    at, idat, width = 8, b'', None
    while at < len(image):
        length, kind = struct.unpack('>I4s', image[at:at + 8])
        body = image[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if (depth, colour) != (8, 6):
                sys.exit(f'a PNG image of depth {depth} and colour type {colour}; only 8-bit RGBA is read here')
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    rows = unfiltered(zlib.decompress(idat), width, height, 4)
    return width, height, [[tuple(row[x * 4:x * 4 + 4]) for x in range(width)] for row in rows]


def bitmap_pixels(image):
    size, width, double_height, _, bits = struct.unpack('<IiiHH', image[:16])
    if bits != 32:
        sys.exit(f'a {bits}-bit image; only 32-bit ones are read here')
    height = double_height // 2
    rows = []
    for y in range(height):
        at = size + y * width * 4
        rows.append([(image[at + 4 * x + 2], image[at + 4 * x + 1], image[at + 4 * x], image[at + 4 * x + 3])
                     for x in range(width)])
    return width, height, rows[::-1]


def enlarged(pixels, size):
    small = len(pixels)
    return [[pixels[y * small // size][x * small // size] for x in range(size)] for y in range(size)]


def made_of_blocks(pixels, factor):
    size = len(pixels)
    return all(pixels[y][x] == pixels[y - y % factor][x - x % factor] for y in range(size) for x in range(size))


data = open(sys.argv[1], 'rb').read()
reserved, kind, count = struct.unpack('<HHH', data[:6])
check((reserved, kind) == (0, 1), f'an icon file starts with 0 and 1, not {reserved} and {kind}')
images = {}
for number in range(count):
    width, height, _, _, _, bits, length, offset = struct.unpack('<BBBBHHII', data[6 + 16 * number:22 + 16 * number])
    width, height = width or 256, height or 256
    image = data[offset:offset + length]
    read = png_pixels(image) if image.startswith(b'\x89PNG') else bitmap_pixels(image)
    check(read[:2] == (width, height), f'the entry of {width} x {height} holds an image of {read[0]} x {read[1]}')
    check(width not in images, f'two images of {width} pixels')
    images[width] = read[2]
check(sorted(images) == sorted(WANTED), f'the sizes are {sorted(images)}, not {list(WANTED)}')
for size, pixels in sorted(images.items()):
    check(any(a > 0 for row in pixels for *_, a in row), f'the {size}-pixel image shows nothing')
    for smaller in (s for s in sorted(images) if s < size):
        check(pixels != enlarged(images[smaller], size), f'the {size}-pixel image is the {smaller}-pixel one enlarged')
    for factor in (f for f in range(2, size // 8 + 1) if size % f == 0):
        check(not made_of_blocks(pixels, factor), f'the {size}-pixel image is a drawing of {size // factor} enlarged')

print(f'icon checks: {len(failures)} failed')
sys.exit(1 if failures else 0)
