#!/usr/bin/env python3
"""Whether the main window's captions are set evenly in a screenshot of it on a scaled screen:
within a word, no two letters stand further apart than a fifth of the type size.

  letterspacing.py SCREENSHOT CLIENT_X CLIENT_Y RATIO

CLIENT_X, CLIENT_Y: where the window's client area is in the screenshot; RATIO: the screen's
scale. Prints each caption's widest gaps and exits non-zero if one is uneven.

Why a fifth: Liberation Sans, which stands in for "MS Sans Serif", leaves at most 2 pixels
between letters of a word at 1.25 and 1.5 (an eighth of the type size), on Linux as through
DirectWrite. Qt's GDI engine, which draws glyphs at whole pixel sizes where the layout counts
fractional ones, left 3 to 4 at 1.25 ("Kilométrage du v éhicule").
"""
import math
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE / "tests" / "support"))
import controls  # noqa: E402  (beside the tests' other helpers)

# The captions measured, each up to the control or frame on its right (the logical x where it
# stops), and the gaps that are no word break (a check box's box is apart from its text).
SAMPLES = (
    ("Label1", 160, 0),     # "Date de mise en circulation :", up to its date field
    ("Label2", 160, 0),     # "Kilométrage du véhicule :"
    ("Label4", 88, 0),      # "Cote Diriz :"
    ("CheckBox1", 168, 1),  # "Régulateur de vitesse"
    ("CheckBox3", 168, 1),  # "Eclairage Xénon"
    ("CheckBox4", 359, 1),  # "Toit ouvrant électrique", up to its group's frame
)
WIDEST_GAP = 0.2  # of the type size
INK = 128  # grey level below which a pixel is part of a letter


def main_window():
    """(places, texts, type size) of the main window's definition."""
    form = ET.parse(SOURCE / "ui" / "Unit1.ui").getroot().find("widget")
    places = {name: place for name, *place in controls.places(form, "", 0, 0)}
    places = {name[1:]: place for name, place in places.items()}
    texts = {}
    for widget in form.iter("widget"):
        for prop in widget.findall("property"):
            if prop.get("name") == "text":
                texts[widget.get("name")] = prop.find("string").text
    size = next(int(p.find("number").text) for p in form.findall("property")
                if p.get("name") == "fontPixelSize")
    return places, texts, size


def grey(path):
    """(width, bytes) of the screenshot, one grey level a pixel."""
    pgm = subprocess.run(["convert", path, "-colorspace", "gray", "-depth", "8", "pgm:-"],
                         capture_output=True, check=True).stdout
    # "P5", width, height and the largest level, each followed by one blank, then the pixels.
    header = re.match(rb"P5\s+(\d+)\s+\d+\s+\d+\s", pgm)
    if header is None:
        raise ValueError(f"{path}: not read as a grey image")
    return int(header.group(1)), pgm[header.end():]


def gaps(columns):
    """The runs of blank columns between the first and the last inked one."""
    inked = [i for i, ink in enumerate(columns) if ink]
    found, run = [], 0
    for ink in columns[inked[0]:inked[-1] + 1] if inked else []:
        if not ink:
            run += 1
        elif run:
            found.append(run)
            run = 0
    return found


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    shot, client_x, client_y, ratio = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
    places, texts, size = main_window()
    width, pixels = grey(shot)
    widest = WIDEST_GAP * size * ratio
    faults = 0
    for name, right, apart in SAMPLES:
        x, y, _, height = places[name]
        left, right = client_x + math.floor(x * ratio), client_x + math.floor(right * ratio) - 1
        top, bottom = client_y + math.floor(y * ratio), client_y + math.ceil((y + height) * ratio)
        columns = [any(pixels[row * width + column] < INK for row in range(top, bottom))
                   for column in range(left, right)]
        found = sorted(gaps(columns), reverse=True)
        # The widest gaps are the word breaks.
        breaks = texts[name].count(" ") + apart
        if len(found) <= breaks:
            print(f"letterspacing: {name} ({texts[name]}): no letters found at {left},{top}")
            faults += 1
            continue
        inside = found[breaks]
        even = inside <= widest
        faults += not even
        print(f"letterspacing: {name} ({texts[name]}): word breaks {found[:breaks]}, widest gap "
              f"within a word {inside} px{'' if even else f', more than {widest:.1f}: uneven'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
