#!/usr/bin/env python3
"""Reads full-screen shots (8-bit RGB, as `import -window root -depth 8 rgb:FILE` writes them) of
the splash fading in under a compositor, which blends the translucent splash over what is behind
it at the moment of each frame.

  composited.py PICTURE.bmp SCREEN_WIDTH SCREEN_HEIGHT BEFORE [--change X,Y,W,H,R,G,B] SHOT...
      BEFORE is a shot of the desktop before the splash appeared; the splash is where the
      picture shows whole in the last shot that has it. What lies behind it is BEFORE, except in
      shots where the rectangle X,Y,W,H (whose top-left pixel lies outside the splash) shows the
      colour R,G,B at that pixel: there the whole rectangle has that colour now.
Prints one line per shot: desktop, picture, "fade K" (the picture at K % over what is behind, every
channel within 2 of the exact blend and nearer to it than to the same fade over white or black),
with " over the change" once the rectangle has changed, or other; then "at X Y", where the
picture was found, or "not found".
"""
import sys
from pathlib import Path

# The screenshot reader shared by the end-to-end tests.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from screen import read_bmp  # noqa: E402

TOLERANCE = 2


def crop(shot, screen_width, x, y, w, h):
    return b"".join(shot[3 * ((y + r) * screen_width + x):3 * ((y + r) * screen_width + x + w)]
                    for r in range(h))


def find(shot, screen_width, screen_height, picture, w, h):
    """(x, y) of the top-left corner where `picture` shows whole in `shot`, or None."""
    first = picture[:3 * w]
    stride = 3 * screen_width
    for y in range(screen_height - h + 1):
        row = shot[y * stride:(y + 1) * stride]
        start = row.find(first)
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                if crop(shot, screen_width, x, y, w, h) == picture:
                    return x, y
            start = row.find(first, start + 1)
    return None


def worst(seen, picture, under, k):
    """The largest difference between `seen` and the picture at k % over `under`."""
    a = k / 100
    return max(abs(s - (p * a + d * (1 - a))) for s, p, d in zip(seen, picture, under))


def fade_step(seen, picture, under):
    """The fade step K (1 to 99) whose exact blend `seen` is within the tolerance of, or None."""
    estimates = sorted(100 * (s - d) / (p - d) for s, p, d in zip(seen, picture, under)
                       if abs(p - d) > 100)
    if not estimates:
        return None
    middle = round(estimates[len(estimates) // 2])
    for k in sorted(range(max(1, middle - 2), min(99, middle + 2) + 1), key=lambda k: abs(k - middle)):
        if worst(seen, picture, under, k) <= TOLERANCE:
            return k
    return None


def distance(seen, picture, under, k):
    a = k / 100
    return sum(abs(s - (p * a + d * (1 - a))) for s, p, d in zip(seen, picture, under))


def main():
    args = sys.argv[1:]
    width, height, picture = read_bmp(args[0])
    screen_width, screen_height = int(args[1]), int(args[2])
    with open(args[3], "rb") as f:
        before = f.read()
    change = None
    rest = args[4:]
    if rest and rest[0] == "--change":
        values = [int(v) for v in rest[1].split(",")]
        change = (values[:4], bytes(values[4:]))
        rest = rest[2:]
    shots = []
    for path in rest:
        with open(path, "rb") as f:
            shots.append(f.read())

    found = None
    for shot in reversed(shots):
        found = find(shot, screen_width, screen_height, picture, width, height)
        if found:
            break
    if found is None:
        print("not found")
        return
    x, y = found
    for n, shot in enumerate(shots):
        behind = bytearray(crop(before, screen_width, x, y, width, height))
        changed = False
        if change is not None:
            (cx, cy, cw, ch), colour = change
            changed = crop(shot, screen_width, cx, cy, 1, 1) == colour
        if changed:
            for r in range(max(cy, y), min(cy + ch, y + height)):
                left, right = max(cx, x), min(cx + cw, x + width)
                if left < right:
                    start = 3 * ((r - y) * width + left - x)
                    behind[start:start + 3 * (right - left)] = colour * (right - left)
        mark = " over the change" if changed else ""
        seen = crop(shot, screen_width, x, y, width, height)
        if seen == picture:
            print("picture")
        elif all(abs(s - b) <= TOLERANCE for s, b in zip(seen, behind)):
            print(f"desktop{mark}")
        else:
            k = fade_step(seen, picture, behind)
            if k is None:
                print("other")
                continue
            near = distance(seen, picture, behind, k)
            white = distance(seen, picture, b"\xff" * len(behind), k)
            black = distance(seen, picture, bytes(len(behind)), k)
            print(f"fade {k}{mark}" if near < white and near < black else "other")
    print(f"at {x} {y}")


if __name__ == "__main__":
    main()
