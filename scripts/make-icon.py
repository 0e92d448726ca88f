#!/usr/bin/env python3
"""Draws the program icon from its one scalable description (shapes on a 32 x 32 canvas in the 16 standard Windows
colours) into one .ico file with a 32-bit colour image at every size Windows asks for: 16, 20, 24, 32, 40, 48, 64,
128 and 256 pixels, each drawn at its own size (the 256-pixel one as a PNG, as Windows takes it there).

With --png SIZE it writes one SIZE x SIZE PNG with transparency for Linux menus and trays, drawn the same way.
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
CANVAS = 32  # the side of the canvas the shapes are given on
SIZES = (16, 20, 24, 32, 40, 48, 64, 128, 256)
PNG_FROM = 256  # the images this large go in as PNG
ARGUMENTS = {'rect': 4, 'circle': 3, 'line': 5}


def rect_covers(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def circle_covers(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def line_covers(width, x1, y1, x2, y2):
    """The points within half the width of the segment."""
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy

    def covers(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        return (x - x1 - t * dx) ** 2 + (y - y1 - t * dy) ** 2 <= width * width / 4
    return covers


COVERS = {'rect': rect_covers, 'circle': circle_covers, 'line': line_covers}


def read_shapes(path):
    """The shapes of the file in drawing order, each as (colour, test of a canvas point); ";" starts a comment."""
    shapes = []
    for number, line in enumerate(open(path, encoding='ascii'), 1):
        words = line.split(';', 1)[0].split()
        if not words:
            continue
        kind, colour, values = words[0], words[1] if len(words) > 1 else '', words[2:]
        if kind not in ARGUMENTS or colour not in PALETTE or len(values) != ARGUMENTS[kind]:
            sys.exit(f"{path}:{number}: not a shape: {line.strip()!r}")
        shapes.append((PALETTE[colour], COVERS[kind](*map(float, values))))
    if not shapes:
        sys.exit(f"{path}: no shapes")
    return shapes


def drawn(shapes, size):
    """size x size pixels (red, green, blue, alpha), top row first: each pixel the mean of samples spread over it,
    each sample the colour of the last shape that covers it, so that edges are smoothed at every size."""
    samples = max(2, 96 // size)
    scale = CANVAS / size
    pixels = []
    for row in range(size):
        line = []
        for column in range(size):
            red = green = blue = hits = 0
            for sy in range(samples):
                y = (row + (sy + 0.5) / samples) * scale
                for sx in range(samples):
                    x = (column + (sx + 0.5) / samples) * scale
                    colour = None
                    for shape_colour, covers in shapes:
                        if covers(x, y):
                            colour = shape_colour
                    if colour:
                        red, green, blue, hits = red + colour[0], green + colour[1], blue + colour[2], hits + 1
            if hits == 0:
                line.append((0, 0, 0, 0))
            else:
                line.append((round(red / hits), round(green / hits), round(blue / hits),
                             round(255 * hits / (samples * samples))))
        pixels.append(line)
    return pixels


def bitmap_image(pixels):
    """A 32-bit image as icons hold it: the header, blue-green-red-alpha rows bottom-up, then the AND mask (set
    where the pixel is mostly transparent, for the programs that draw icons without their alpha)."""
    size = len(pixels)
    colours = bytearray()
    mask = bytearray()
    mask_stride = (size + 31) // 32 * 4
    for row in reversed(pixels):
        for r, g, b, a in row:
            colours += bytes((b, g, r, a))
        bits = ''.join('1' if a < 128 else '0' for _, _, _, a in row).ljust(mask_stride * 8, '0')
        mask += int(bits, 2).to_bytes(mask_stride, 'big')
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(colours) + len(mask), 0, 0, 0, 0)
    return header + bytes(colours) + bytes(mask)


def png_image(pixels):
    size = len(pixels)
    raw = b''.join(b'\0' + b''.join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) +
            chunk(b'IEND', b''))


def icon_bytes(shapes):
    images = [(size, (png_image if size >= PNG_FROM else bitmap_image)(drawn(shapes, size))) for size in SIZES]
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
        data = png_image(drawn(read_shapes(sys.argv[3]), int(sys.argv[2])))
        output = sys.argv[4]
    elif len(sys.argv) == 3:
        data = icon_bytes(read_shapes(sys.argv[1]))
        output = sys.argv[2]
    else:
        sys.exit("usage: make-icon.py SHAPES.txt OUTPUT.ico\n       make-icon.py --png SIZE SHAPES.txt OUTPUT.png")
    with open(output, 'wb') as out:
        out.write(data)
