#!/usr/bin/env python3
"""Draws the application icon, a red car, with the standard library only.

Writes, the same bytes on every run:
- DaviDiriz.ico: one 32 x 32 image in 16 colours (744 bytes of image data), the program's own
  icon and its windows';
- DaviDiriz-N.png for the desktops' icon themes, N = 16, 22, 24, 32, 48, 64, 128, 256: up to
  32 px each pixel takes the colour covering most of it (DaviDiriz-32.png holds the .ico's
  pixels), larger sizes are smoothed;
- DaviDiriz.svg: the same shapes, scalable;
- DaviDiriz-shell.ico: 16, 20, 24, 32, 40, 48, 64 and 256 px in 32-bit colour with alpha, the
  256 px one as PNG, for the Start menu, "Apps & features" and the installer.
Run from anywhere: ./draw-icon.py [output folder]
"""
import functools
import math
import os
import struct
import sys
import zlib

# The 16 colours of the classic Windows palette; the artwork uses only these.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, TEAL, SILVER, GREY, RED, YELLOW, AQUA, WHITE = 0, 1, 6, 7, 8, 9, 11, 14, 15


def hex_colour(c):
    return "#%02x%02x%02x" % PALETTE[c]


def num(v):
    return f"{v:g}"


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


class Polygon:
    def __init__(self, points, fill, stroke=None, width=0.0):
        self.points, self.fill, self.stroke, self.width = points, fill, stroke, width
        # Most samples fall outside most shapes: the box turns them away cheaply.
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    def colour_at(self, x, y):
        x0, y0, x1, y1 = self.box
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return None
        inside = False
        pts = self.points
        for i, (ax, ay) in enumerate(pts):
            bx, by = pts[i - 1]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        if not inside:
            return None
        if self.stroke is not None:
            edge = min(seg_dist(x, y, *pts[i - 1], *pts[i]) for i in range(len(pts)))
            if edge < self.width:
                return self.stroke
        return self.fill

    def svg(self, name):
        """(definitions, elements) drawing the shape as colour_at does: the stroke band lies inside
        the edge, so the stroke is twice as wide and clipped to the shape; round joins give the
        band's rounded inner corners."""
        points = " ".join(f"{num(x)},{num(y)}" for x, y in self.points)
        shape = f'<polygon points="{points}"'
        elements = [f'{shape} fill="{hex_colour(self.fill)}" fill-rule="evenodd"/>']
        if self.stroke is None:
            return [], elements
        elements.append(f'{shape} fill="none" stroke="{hex_colour(self.stroke)}" '
                        f'stroke-width="{num(2 * self.width)}" stroke-linejoin="round" '
                        f'clip-path="url(#{name})"/>')
        return [f'<clipPath id="{name}">{shape} clip-rule="evenodd"/></clipPath>'], elements


class Ellipse:
    def __init__(self, cx, cy, rx, ry, fill, stroke=None, width=0.0):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.fill, self.stroke, self.width = fill, stroke, width

    def colour_at(self, x, y):
        if abs(x - self.cx) > self.rx or abs(y - self.cy) > self.ry:
            return None
        d = math.hypot((x - self.cx) / self.rx, (y - self.cy) / self.ry)
        if d > 1.0:
            return None
        if self.stroke is not None and (1.0 - d) * min(self.rx, self.ry) < self.width:
            return self.stroke
        return self.fill

    def svg(self, name):
        def ellipse(k, colour):
            return (f'<ellipse cx="{num(self.cx)}" cy="{num(self.cy)}" rx="{num(k * self.rx)}" '
                    f'ry="{num(k * self.ry)}" fill="{hex_colour(colour)}"/>')

        if self.stroke is None:
            return [], [ellipse(1.0, self.fill)]
        # colour_at's band is where d > 1 - width / min(rx, ry): the fill is the ellipse shrunk so.
        inner = max(0.0, 1.0 - self.width / min(self.rx, self.ry))
        return [], [ellipse(1.0, self.stroke), ellipse(inner, self.fill)]


# Side view of a small red saloon facing right, in a 32 x 32 design grid, back to front.
SHAPES = [
    Ellipse(16.0, 28.2, 15.0, 1.6, GREY),
    Polygon([(1.2, 25.5), (1.2, 18.6), (3.0, 16.4), (9.6, 15.2), (13.2, 9.4), (15.2, 8.0),
             (22.8, 8.0), (24.8, 9.4), (27.8, 15.0), (30.0, 15.8), (31.0, 18.6), (31.0, 25.5)],
            RED, MAROON, 1.0),
    Polygon([(14.0, 15.0), (15.8, 10.0), (19.6, 10.0), (19.6, 15.0)], AQUA, TEAL, 0.7),
    Polygon([(21.0, 15.0), (21.0, 10.0), (24.0, 10.0), (26.4, 15.0)], AQUA, TEAL, 0.7),
    Polygon([(16.0, 13.0), (17.0, 11.0), (18.0, 11.0), (17.0, 13.0)], WHITE),
    Polygon([(5.0, 18.0), (28.0, 18.0), (28.0, 19.0), (5.0, 19.0)], MAROON),
    Polygon([(29.4, 19.4), (31.0, 19.4), (31.0, 21.2), (29.4, 21.2)], YELLOW),
    Polygon([(1.2, 19.4), (2.6, 19.4), (2.6, 21.2), (1.2, 21.2)], YELLOW),
    Ellipse(8.4, 25.2, 3.9, 3.9, BLACK),
    Ellipse(8.4, 25.2, 1.7, 1.7, SILVER),
    Ellipse(23.6, 25.2, 3.9, 3.9, BLACK),
    Ellipse(23.6, 25.2, 1.7, 1.7, SILVER),
]


def colour_at(x, y):
    """Palette index of the topmost shape at design point (x, y), or None where nothing is."""
    found = None
    for shape in SHAPES:
        c = shape.colour_at(x, y)
        if c is not None:
            found = c
    return found


# Sizes for the desktops' icon themes, and those Windows' shell takes from an .ico at 100 to
# 200 % scaling.
THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SHELL_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
# Up to 32 px the windows, hubs and lights are a pixel or two: one palette colour per pixel keeps
# them crisp where smoothing blurs them into the body.
CRISP_UP_TO = 32


def render_indexed(size):
    """One palette index (or None for transparent) per pixel: the colour covering most of it."""
    scale, n = 32.0 / size, 4
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            votes = {}
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) * scale, (py + (sy + 0.5) / n) * scale)
                    votes[c] = votes.get(c, 0) + 1
            row.append(max(votes, key=lambda c: (votes[c], c is not None)))
        rows.append(row)
    return rows


def render_smooth(size):
    """RGBA pixels with the shapes' edges smoothed by 6 x 6 samples per pixel."""
    scale, n = 32.0 / size, 6
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc, covered = [0, 0, 0], 0
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) * scale, (py + (sy + 0.5) / n) * scale)
                    if c is not None:
                        covered += 1
                        for i in range(3):
                            acc[i] += PALETTE[c][i]
            if covered:
                row.append(tuple(round(a / covered) for a in acc) + (round(255 * covered / n / n),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


@functools.lru_cache(maxsize=None)
def render(size):
    """RGBA pixels at one size, crisp or smoothed."""
    if size > CRISP_UP_TO:
        return render_smooth(size)
    return [[(0, 0, 0, 0) if c is None else PALETTE[c] + (255,) for c in row]
            for row in render_indexed(size)]


def svg_text():
    defs, elements = [], []
    for i, shape in enumerate(SHAPES):
        more_defs, more_elements = shape.svg(f"inside{i}")
        defs += more_defs
        elements += more_elements
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Davi Diriz's icon, a red car, drawn by draw-icon.py in its 32-unit grid. -->",
        '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 32 32">',
        "  <title>Davi Diriz</title>",
        "  <defs>", *("    " + d for d in defs), "  </defs>",
        *("  " + e for e in elements),
        "</svg>", ""])


def ico_bytes(pixels):
    """An .ico holding one 32 x 32, 4-bit image: header, palette, colour bits, AND mask."""
    size = 32
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, 16 * size + 4 * size,
                         0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor, mask = bytearray(), bytearray()
    for row in reversed(pixels):  # bitmap rows are stored bottom-up
        for x in range(0, size, 2):
            hi, lo = (row[x] or 0), (row[x + 1] or 0)
            xor.append(hi << 4 | lo)
        bits = 0
        for x in range(size):
            bits = bits << 1 | (row[x] is None)
        mask += bits.to_bytes(4, "big")
    image = header + palette + bytes(xor) + bytes(mask)
    assert len(image) == 744, len(image)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + image


def bitmap_bytes(rgba_rows):
    """A 32-bit icon image: header, BGRA rows bottom-up with straight alpha, then the AND mask
    (set where transparent) for whatever still reads only the mask."""
    size = len(rgba_rows)
    mask_row = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         4 * size * size + mask_row * size, 0, 0, 0, 0)
    colour, mask = bytearray(), bytearray()
    for row in reversed(rgba_rows):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
        bits = 0
        for px in row:
            bits = bits << 1 | (px[3] == 0)
        mask += (bits << (8 * mask_row - size)).to_bytes(mask_row, "big")
    return header + bytes(colour) + bytes(mask)


def shell_ico_bytes():
    """An .ico with one 32-bit image per shell size; the 256 px one is a PNG, as Windows Vista
    and later read it (as a bitmap it would take 270 KB)."""
    images = [png_bytes(render(s)) if s >= 256 else bitmap_bytes(render(s)) for s in SHELL_SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SHELL_SIZES, images):
        # A width or height of 0 stands for 256.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                                 offset)
        offset += len(image)
    return directory + b"".join(images)


def png_bytes(rgba_rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    height, width = len(rgba_rows), len(rgba_rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))

    def write(name, data):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

    write("DaviDiriz.ico", ico_bytes(render_indexed(32)))
    for size in THEME_SIZES:
        write(f"DaviDiriz-{size}.png", png_bytes(render(size)))
    write("DaviDiriz.svg", svg_text().encode())
    write("DaviDiriz-shell.ico", shell_ico_bytes())


if __name__ == "__main__":
    main()
