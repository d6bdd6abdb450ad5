#!/usr/bin/env python3
"""Where the controls of the forms stand, read from their .ui files.

  controls.py FORM.ui...
      one line a widget, "FORM.NAME X Y WIDTH HEIGHT", in the form's client area (each widget's
      place added to its parents'), and the form itself as "FORM 0 0 WIDTH HEIGHT"
"""
import sys
import xml.etree.ElementTree as ET


def rect(widget):
    """(x, y, width, height) of a widget's geometry property, or None."""
    for prop in widget.findall("property"):
        if prop.get("name") == "geometry":
            r = prop.find("rect")
            return tuple(int(r.find(k).text) for k in ("x", "y", "width", "height"))
    return None


def places(widget, form, x0, y0):
    for child in widget.findall("widget"):
        r = rect(child)
        if r is None:
            continue
        x, y = x0 + r[0], y0 + r[1]
        yield f"{form}.{child.get('name')}", x, y, r[2], r[3]
        yield from places(child, form, x, y)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    for path in sys.argv[1:]:
        form = ET.parse(path).getroot().find("widget")
        name = form.get("name")
        _, _, width, height = rect(form)
        # The form's own place is where the window stands; its children count from its client area.
        print(name, 0, 0, width, height)
        for place in places(form, name, 0, 0):
            print(*place)


if __name__ == "__main__":
    main()
