#!/usr/bin/env python3
"""Draws the maker's logo shown by the splash window: Splash.bmp, 322 x 156, 24-bit, bottom-up.

Needs ImageMagick's `convert` and the DejaVu fonts (both in scripts/packages.txt).
Run from anywhere: ./draw-splash.py [output.bmp]
"""
import os
import subprocess
import sys

WIDTH, HEIGHT = 322, 156
HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = "/usr/share/fonts/truetype/dejavu"
BOLD = os.path.join(FONTS, "DejaVuSans-Bold.ttf")
BOOK = os.path.join(FONTS, "DejaVuSans.ttf")
LIGHT = os.path.join(FONTS, "DejaVuSans-ExtraLight.ttf")

# A side view of a small hatchback in a 100 x 40 box, scaled and placed by draw_car().
CAR_BODY = ("M 4,31 L 4,24 Q 5,19 14,18 L 30,16 L 41,7 Q 45,4 52,4 L 70,4 "
            "Q 76,4 80,9 L 86,16 Q 96,17 97,23 L 97,31 Z")
CAR_GLASS = ["M 34,16 L 43,8.5 Q 46,7 51,7 L 56,7 L 56,16 Z",
             "M 59,16 L 59,7 L 69,7 Q 74,7 77,11 L 81,16 Z"]


def car(x0, y0, scale):
    """ImageMagick draw primitives for the car with its top-left corner at (x0, y0)."""
    prefix = f"translate {x0},{y0} scale {scale},{scale}"
    parts = [
        # soft shadow under the car
        f"{prefix} fill rgba(0,0,0,0.35) stroke none ellipse 50,35 48,3.2 0,360",
        f"{prefix} fill #d7191f stroke #7d0a0e stroke-width 1 path '{CAR_BODY}'",
        # highlight along the body line
        f"{prefix} fill none stroke rgba(255,255,255,0.55) stroke-width 1.2 "
        "path 'M 9,22 Q 20,19.5 32,19 L 92,19'",
    ]
    parts += [f"{prefix} fill #bfe3ff stroke #7d0a0e stroke-width 0.8 path '{glass}'"
              for glass in CAR_GLASS]
    for cx in (24, 78):
        parts += [
            f"{prefix} fill #1b1b1f stroke #0b0b0d stroke-width 1 circle {cx},31 {cx + 8},31",
            f"{prefix} fill #c9ced6 stroke none circle {cx},31 {cx + 3.6},31",
            f"{prefix} fill #6b7280 stroke none circle {cx},31 {cx + 1.3},31",
        ]
    parts += [
        f"{prefix} fill #ffe27a stroke none roundrectangle 92,20 97,23 1,1",  # headlight
        f"{prefix} fill #ff6a3d stroke none rectangle 4,20 6.5,24",           # tail light
        f"{prefix} fill none stroke #7d0a0e stroke-width 0.7 path 'M 57.5,17 L 57.5,29'",
    ]
    return parts


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "Splash.bmp")
    args = ["convert", "-size", f"{WIDTH}x{HEIGHT}",
            # night-blue gradient with a lighter glow behind the emblem
            "gradient:#1d4f91-#0a1a36",
            "(", "-size", f"{WIDTH}x{HEIGHT}", "xc:none", "-fill", "rgba(120,180,255,0.40)",
            "-draw", "circle 70,72 70,-8", "-blur", "0x30", ")", "-composite",
            "-stroke", "none"]
    draws = [
        # emblem: a white ring badge holding the car
        "fill rgba(255,255,255,0.10) stroke rgba(255,255,255,0.85) stroke-width 2.5 "
        "circle 70,72 70,124",
        "fill none stroke rgba(255,255,255,0.30) stroke-width 1 circle 70,72 70,117",
        # road line under the car inside the badge
        "fill none stroke rgba(255,255,255,0.55) stroke-width 1.5 line 30,96 110,96",
    ] + car(27, 57, 0.86) + [
        # accent rule between the name and the product
        "fill #d7191f stroke none rectangle 136,84 306,86",
        # thin frame
        f"fill none stroke rgba(255,255,255,0.35) stroke-width 1 rectangle 3.5,3.5 {WIDTH - 4.5},{HEIGHT - 4.5}",
    ]
    for d in draws:
        args += ["-draw", d]
    args += [
        "-stroke", "none",
        "-fill", "#ffffff", "-font", BOLD, "-pointsize", "33",
        "-annotate", "+136+58", "Rodize",
        "-fill", "#9cc8ff", "-font", BOOK, "-pointsize", "16", "-kerning", "4.2",
        "-annotate", "+137+79", "SOFTWARE",
        "-kerning", "0",
        "-fill", "#ffffff", "-font", BOLD, "-pointsize", "15",
        "-annotate", "+136+110", "Davi Diriz 1.0",
        "-fill", "#b8c7de", "-font", BOOK, "-pointsize", "9",
        "-annotate", "+137+126", "Estimation de véhicules d'occasion",
        "-alpha", "off", "-type", "TrueColor", "-depth", "8",
        "-define", "bmp:format=bmp3", "-compress", "None",
        f"BMP3:{out}",
    ]
    subprocess.run(args, check=True)


if __name__ == "__main__":
    main()
