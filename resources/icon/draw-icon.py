#!/usr/bin/env python3
"""Draws the application icon, a red car, with the standard library only.

Writes DaviDiriz.ico (one 32 x 32 image in 16 colours, 744 bytes of image data),
DaviDiriz-32.png (the same pixels) and DaviDiriz-48.png (the same shapes, smoothed).
Run from anywhere: ./draw-icon.py [output folder]
"""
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


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


class Polygon:
    def __init__(self, points, fill, stroke=None, width=0.0):
        self.points, self.fill, self.stroke, self.width = points, fill, stroke, width

    def colour_at(self, x, y):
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


class Ellipse:
    def __init__(self, cx, cy, rx, ry, fill, stroke=None, width=0.0):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.fill, self.stroke, self.width = fill, stroke, width

    def colour_at(self, x, y):
        d = math.hypot((x - self.cx) / self.rx, (y - self.cy) / self.ry)
        if d > 1.0:
            return None
        if self.stroke is not None and (1.0 - d) * min(self.rx, self.ry) < self.width:
            return self.stroke
        return self.fill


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
    icon = render_indexed(32)
    with open(os.path.join(out, "DaviDiriz.ico"), "wb") as f:
        f.write(ico_bytes(icon))
    as_rgba = [[(0, 0, 0, 0) if c is None else PALETTE[c] + (255,) for c in row] for row in icon]
    with open(os.path.join(out, "DaviDiriz-32.png"), "wb") as f:
        f.write(png_bytes(as_rgba))
    with open(os.path.join(out, "DaviDiriz-48.png"), "wb") as f:
        f.write(png_bytes(render_smooth(48)))


if __name__ == "__main__":
    main()
