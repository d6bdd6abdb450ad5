#!/usr/bin/env python3
"""Reads raw screenshots (8-bit RGB, as `import -window root -depth 8 rgb:FILE` writes them).

  screen.py states PICTURE.bmp R,G,B X Y WIDTH SHOT...
      for each shot, what the picture's rectangle at (X, Y) shows on a screen WIDTH pixels wide,
      over a desktop of colour R,G,B: desktop, picture, fadeK (exactly frame K of the fade)
      or other
  screen.py red SHOT WIDTH X Y W H MIN_RED MAX_GREEN_BLUE
      how many red pixels the rectangle holds: red above MIN_RED, green and blue below
      MAX_GREEN_BLUE
  screen.py colour SHOT WIDTH X Y
      the colour of one pixel, as R,G,B
  screen.py pattern WIDTH HEIGHT OUT.ppm
      writes the patterned desktop: red counts the column and green the row (each modulo 256),
      blue is a one-pixel checkerboard, so any offset or scale of a copy of it shows
  screen.py scaled PICTURE.bmp RATIO X Y W H SHOT...
      for each shot of the device rectangle (X, Y, W, H) over the patterned desktop, on a screen
      of RATIO device pixels per logical pixel: desktop, picture, fadeK or other. At a whole
      ratio the picture is PICTURE with each pixel repeated; otherwise it is a smooth resampling,
      recognised by staying within its source pixels' values, and the fade frames are checked
      against the held picture seen on the screen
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


def pattern_row(width, y, x0=0):
    row = bytearray(3 * width)
    row[0::3] = bytes((x0 + x) & 255 for x in range(width))
    row[1::3] = bytes([y & 255]) * width
    row[2::3] = bytes(255 if (x0 + x + y) & 1 else 0 for x in range(width))
    return bytes(row)


def pattern(x, y, width, height):
    return b"".join(pattern_row(width, y + r, x) for r in range(height))


def fade_frame(picture, under, k):
    """Frame k of the fade, byte by byte; the two quotients never carry into the next byte."""
    p = picture.translate(bytes(v * k // 100 for v in range(256)))
    d = under.translate(bytes(v * (100 - k) // 100 for v in range(256)))
    return (int.from_bytes(p, "big") + int.from_bytes(d, "big")).to_bytes(len(picture), "big")


def fade_tick(seen, picture, under):
    """The tick k whose frame is exactly `seen`, or None."""
    i = max(range(0, len(picture), 7), key=lambda i: abs(picture[i] - under[i]))
    for k in range(1, 100):
        if blend(picture[i], under[i], k) == seen[i] and fade_frame(picture, under, k) == seen:
            return k
    return None


def repeated(width, height, picture, whole):
    rows = []
    for r in range(height * whole):
        src = picture[3 * width * (r // whole):3 * width * (r // whole + 1)]
        row = bytearray(3 * width * whole)
        for c in range(3):
            row[c::3] = bytes(v for v in src[c::3] for _ in range(whole))
        rows.append(bytes(row))
    return b"".join(rows)


def sources(size, device, ratio):
    """For each device column (or row), the source pixels a resampling may draw on. Qt's smooth
    transform reaches one source pixel further than the two nearest at some ratios (at 1.25, in
    every fifth column), so one more on each side counts."""
    out = []
    for d in range(device):
        centre = (d + 0.5) / ratio - 0.5
        first = min(int(d / ratio), int(centre // 1)) - 1
        last = max(int((d + 1) / ratio - 1e-9), int(centre // 1) + 1) + 1
        out.append(range(max(0, first), min(size - 1, last) + 1))
    return out


def resampled(seen, width, height, picture, ratio, w, h):
    """(whether every byte of `seen` lies within the values of its source pixels, give or take 2;
    how many bytes lie strictly between them, as only a smooth resampling gives)."""
    columns, rows = sources(width, w, ratio), sources(height, h, ratio)
    between = 0
    for dy in range(h):
        for dx in range(w):
            for c in range(3):
                values = [picture[3 * (sy * width + sx) + c] for sy in rows[dy] for sx in columns[dx]]
                v = seen[3 * (dy * w + dx) + c]
                if not min(values) - 2 <= v <= max(values) + 2:
                    return False, between
                between += v not in values
    return True, between


def scaled_states(argv):
    width, height, picture = read_bmp(argv[0])
    ratio = float(argv[1])
    x, y, w, h = (int(v) for v in argv[2:6])
    under = pattern(x, y, w, h)
    shots = []
    for path in argv[6:]:
        with open(path, "rb") as f:
            shots.append(f.read())
    whole = round(ratio)
    held = repeated(width, height, picture, whole) if ratio == whole else None
    states = [None] * len(shots)
    # The held picture comes after the fade: read the shots from the last.
    for n in reversed(range(len(shots))):
        seen = shots[n]
        if len(seen) != 3 * w * h:
            states[n] = "other"
        elif seen == under:
            states[n] = "desktop"
        elif held is not None and seen == held:
            states[n] = "picture"
        elif ratio != whole and held is None:
            inside, between = resampled(seen, width, height, picture, ratio, w, h)
            if inside and between > len(seen) // 100:
                held = seen
                states[n] = "picture"
        if states[n] is None:
            k = fade_tick(seen, held, under) if held is not None else None
            states[n] = f"fade{k}" if k is not None else "other"
    return states


def main():
    command = sys.argv[1]
    if command == "pattern":
        width, height = int(sys.argv[2]), int(sys.argv[3])
        with open(sys.argv[4], "wb") as f:
            f.write(b"P6 %d %d 255\n" % (width, height))
            for y in range(height):
                f.write(pattern_row(width, y))
        return
    if command == "scaled":
        print("\n".join(scaled_states(sys.argv[2:])))
        return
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
        x, y, w, h, min_red, max_other = (int(v) for v in sys.argv[4:10])
        seen = region(shot, screen_width, x, y, w, h)
        print(sum(1 for i in range(0, len(seen) - 2, 3)
                  if seen[i] > min_red and seen[i + 1] < max_other and seen[i + 2] < max_other))
    elif command == "colour":
        print("%d,%d,%d" % tuple(region(shot, screen_width, int(sys.argv[4]), int(sys.argv[5]), 1, 1)))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
