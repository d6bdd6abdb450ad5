#!/usr/bin/env python3
"""Checks the icons that resources/icon holds: the program's own .ico, the shell's .ico and the
icon themes' PNGs, their sizes and formats, and that each size shows the same pixels everywhere.
Usage: check_icons.py ICON_DIR"""

import struct
import sys
import zlib
from pathlib import Path

from checks import Faults, icon_directory

# Each .ico as the readers expect it: (size, bits per pixel, stored as), in the file's order.
ICONS = {
    # MAINICON and the windows' icon, as windres embeds it and Qt reads it.
    "DaviDiriz.ico": [(32, 4, "bitmap")],
    # The Start menu, "Apps & features" and the installer pick the size nearest to their need;
    # Windows Vista and later read 256 px only as PNG.
    "DaviDiriz-shell.ico": [(16, 32, "bitmap"), (20, 32, "bitmap"), (24, 32, "bitmap"),
                            (32, 32, "bitmap"), (40, 32, "bitmap"), (48, 32, "bitmap"),
                            (64, 32, "bitmap"), (256, 32, "png")],
}
THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"

faults = Faults("check_icons")
check = faults.check


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_png(data, what):
    """(width, height, rows of RGBA tuples) of an 8-bit RGBA PNG, or None."""
    if not check(data[:8] == PNG_SIGNATURE, f"{what} is no PNG"):
        return None
    pos, header, compressed = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack_from(">I", data, pos + 8 + length)
        if not check(zlib.crc32(kind + body) == crc, f"{what}: bad CRC in {kind.decode()}"):
            return None
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        pos += 12 + length
    if not check(header is not None, f"{what} has no IHDR"):
        return None
    width, height, depth, colour, _, _, interlace = header
    if not check((depth, colour, interlace) == (8, 6, 0),
                 f"{what} is not 8-bit RGBA without interlace "
                 f"(depth {depth}, colour type {colour})"):
        return None
    raw = zlib.decompress(compressed)
    stride = 4 * width
    if not check(len(raw) == height * (stride + 1), f"{what}: {len(raw)} bytes of pixels"):
        return None
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            upper_left = previous[i - 4] if i >= 4 else 0
            line[i] = (line[i] + (0, left, previous[i], (left + previous[i]) // 2,
                                  paeth(left, previous[i], upper_left))[kind]) & 0xFF
        rows.append([tuple(line[x:x + 4]) for x in range(0, stride, 4)])
        previous = line
    return width, height, rows


def read_bitmap(data, size, bits, what):
    """Rows of RGBA tuples of an icon bitmap (header, palette, colours bottom-up, AND mask)."""
    header_size, width, height, planes, bit_count, compression = struct.unpack_from("<IiiHHI", data)
    if not check((header_size, width, height, planes, bit_count, compression)
                 == (40, size, 2 * size, 1, bits, 0),
                 f"{what}: bitmap header {header_size}, {width}x{height}, {planes} planes, "
                 f"{bit_count} bpp, compression {compression}"):
        return None
    colours = 1 << bits if bits <= 8 else 0
    stride = (size * bits + 31) // 32 * 4
    mask_stride = (size + 31) // 32 * 4
    palette_at, pixels_at = 40, 40 + 4 * colours
    mask_at = pixels_at + stride * size
    if not check(len(data) == mask_at + mask_stride * size,
                 f"{what}: {len(data)} bytes, not {mask_at + mask_stride * size}"):
        return None
    palette = [tuple(data[palette_at + 4 * i:palette_at + 4 * i + 3][::-1]) for i in range(colours)]
    rows, disagree = [], 0
    for y in range(size):
        line = pixels_at + (size - 1 - y) * stride
        mask = mask_at + (size - 1 - y) * mask_stride
        row = []
        for x in range(size):
            transparent = data[mask + x // 8] >> (7 - x % 8) & 1
            if bits == 32:
                b, g, r, a = data[line + 4 * x:line + 4 * x + 4]
                # Whatever ignores alpha draws the mask: it must hide just the transparent pixels.
                disagree += transparent != (a == 0)
                row.append((r, g, b, a))
            else:
                index = data[line + x * bits // 8] >> (8 - bits - x * bits % 8) & ((1 << bits) - 1)
                row.append((0, 0, 0, 0) if transparent else palette[index] + (255,))
        rows.append(row)
    check(not disagree, f"{what}: the mask and alpha disagree on {disagree} pixels")
    return rows


def check_background(rows, what):
    """The car stands on a transparent ground: a clear corner, an opaque body."""
    size = len(rows)
    check(rows[0][0][3] == 0, f"{what}: the top-left corner is not transparent")
    check(rows[size * 2 // 3][size // 2][3] == 255, f"{what}: the body is not opaque")


def main():
    folder = Path(sys.argv[1])
    theme = {}
    for size in THEME_SIZES:
        what = f"DaviDiriz-{size}.png"
        if not check((folder / what).is_file(), f"no {what}"):
            continue
        png = read_png((folder / what).read_bytes(), what)
        if png and check(png[:2] == (size, size), f"{what} is {png[0]}x{png[1]}"):
            theme[size] = png[2]
            check_background(png[2], what)

    for name, expected in ICONS.items():
        if not check((folder / name).is_file(), f"no {name}"):
            continue
        data = (folder / name).read_bytes()
        entries = icon_directory(data)
        if not check(entries is not None, f"{name}: no icon directory"):
            continue
        found, end = [], 6 + 16 * len(entries)
        for width, height, colour_count, zero, planes, bits, length, offset in entries:
            size = width or 256
            image = data[offset:offset + length]
            stored = "png" if image[:8] == PNG_SIGNATURE else "bitmap"
            found.append((size, bits, stored))
            what = f"{name}, {size} px"
            check((height or 256, colour_count, zero, planes)
                  == (size, 1 << bits if bits < 8 else 0, 0, 1),
                  f"{what}: entry says {width}x{height}, {colour_count} colours, {planes} planes")
            # Images follow the directory one after another, and nothing else does.
            check(offset == end and len(image) == length, f"{what}: image at {offset}, not {end}")
            end = offset + length
            if stored == "png":
                png = read_png(image, what)
                rows = None
                if png and check(png[:2] == (size, size), f"{what}: the PNG is {png[0]}x{png[1]}"):
                    rows = png[2]
            else:
                rows = read_bitmap(image, size, bits, what)
            if rows is None:
                continue
            check_background(rows, what)
            if size in theme:
                check(rows == theme[size], f"{what} differs from DaviDiriz-{size}.png")
        check(end == len(data), f"{name}: {len(data) - end} bytes after the last image")
        check(found == expected, f"{name} holds {found}, not {expected}")

    return faults.report("both .ico files hold the sizes and formats wanted, as their PNGs")


if __name__ == "__main__":
    sys.exit(main())
