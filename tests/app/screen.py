#!/usr/bin/env python3
"""Reads raw screenshots (8-bit RGB, as `import -window root -depth 8 rgb:FILE` writes them).

  screen.py states PICTURE.bmp R,G,B X Y WIDTH SHOT...
      for each shot, what the picture's rectangle at (X, Y) shows on a screen WIDTH pixels wide,
      over a desktop of colour R,G,B: desktop, picture, fadeK (exactly frame K of the fade)
      or other
  screen.py red SHOT WIDTH X Y W H
      how many clearly red pixels the rectangle holds
  screen.py colour SHOT WIDTH X Y
      the colour of one pixel, as R,G,B
"""
import struct
import sys


def read_bmp(path):
    """(width, height, RGB bytes with the top row first) of an uncompressed 24-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        raise SystemExit(f"{path}: {bits} bits per pixel, expected 24")
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for r in range(abs(height)):
        start = offset + (abs(height) - 1 - r if height > 0 else r) * stride
        bgr = data[start:start + 3 * width]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    return width, abs(height), b"".join(rows)


def region(shot, screen_width, x, y, width, height):
    return b"".join(shot[3 * ((y + r) * screen_width + x):3 * ((y + r) * screen_width + x + width)]
                    for r in range(height))


def blend(p, d, k):
    """Channel value of fade frame k: picture p over desktop d, each part truncated apart."""
    return p * k // 100 + d * (100 - k) // 100


def state(seen, picture, desktop):
    if seen == picture:
        return "picture"
    under = bytes(desktop[i % 3] for i in range(len(picture)))
    if seen == under:
        return "desktop"
    # A fade frame is exactly one tick's blend of the picture over the desktop, everywhere.
    # The byte where picture and desktop differ most narrows the ticks to try.
    i = max(range(len(picture)), key=lambda i: abs(picture[i] - under[i]))
    for k in range(1, 100):
        if blend(picture[i], under[i], k) == seen[i]:
            tables = [[blend(p, desktop[c], k) for p in range(256)] for c in range(3)]
            if all(tables[j % 3][p] == s for j, (p, s) in enumerate(zip(picture, seen))):
                return f"fade{k}"
    return "other"


def main():
    command = sys.argv[1]
    if command == "states":
        width, height, picture = read_bmp(sys.argv[2])
        desktop = tuple(int(v) for v in sys.argv[3].split(","))
        x, y, screen_width = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
        for path in sys.argv[7:]:
            with open(path, "rb") as f:
                seen = region(f.read(), screen_width, x, y, width, height)
            print(state(seen, picture, desktop))
        return
    with open(sys.argv[2], "rb") as f:
        shot = f.read()
    screen_width = int(sys.argv[3])
    if command == "red":
        x, y, w, h = (int(v) for v in sys.argv[4:8])
        seen = region(shot, screen_width, x, y, w, h)
        print(sum(1 for i in range(0, len(seen), 3)
                  if seen[i] > 170 and seen[i + 1] < 90 and seen[i + 2] < 90))
    elif command == "colour":
        print("%d,%d,%d" % tuple(region(shot, screen_width, int(sys.argv[4]), int(sys.argv[5]), 1, 1)))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
