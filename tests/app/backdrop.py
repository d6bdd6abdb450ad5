#!/usr/bin/env python3
"""What lies behind the splash in the compositor tests, drawn by an X11 client (python3-xlib).

  backdrop.py desktop WIDTH HEIGHT
      a desktop window (_NET_WM_WINDOW_TYPE_DESKTOP) at 0,0 showing the patterned desktop of
      screen.py, as a desktop shell draws its background under a Wayland compositor's XWayland
  backdrop.py colour X Y WIDTH HEIGHT R,G,B
      a plain window of one colour at X,Y; each line "R,G,B" read from standard input changes
      the colour at once
Each prints "mapped" once its window is mapped, then runs until killed (the colour window also
until its input ends).
  backdrop.py composited
      succeeds when a compositing manager owns the screen's _NET_WM_CM_S<screen> selection
"""
import sys

from Xlib import X, Xatom, display


def pattern_rows(width, first, count):
    """Rows of the patterned desktop as 32-bit pixels (blue, green, red, unused)."""
    red = (bytes(range(256)) * (width // 256 + 1))[:width]
    checker = [(b"\x00\xff" * (width // 2 + 1))[parity:parity + width] for parity in (0, 1)]
    data = bytearray(4 * width * count)
    for r in range(count):
        y = first + r
        row = memoryview(data)[4 * width * r:4 * width * (r + 1)]
        row[0::4] = checker[y & 1]
        row[1::4] = bytes([y & 255]) * width
        row[2::4] = red
    return bytes(data)


def wait_mapped(d, window):
    while True:
        event = d.next_event()
        if event.type == X.MapNotify and event.window == window:
            print("mapped", flush=True)
            return


def main():
    d = display.Display()
    screen = d.screen()
    kind = sys.argv[1]
    if kind == "composited":
        owner = d.get_selection_owner(d.intern_atom(f"_NET_WM_CM_S{d.get_default_screen()}"))
        sys.exit(0 if owner != X.NONE else 1)
    if kind == "desktop":
        width, height = int(sys.argv[2]), int(sys.argv[3])
        x = y = 0
        # The server paints the pattern itself from the background pixmap: no expose to answer.
        pixmap = screen.root.create_pixmap(width, height, screen.root_depth)
        gc = pixmap.create_gc()
        rows = 16  # each request stays well below the server's request size
        for first in range(0, height, rows):
            count = min(rows, height - first)
            pixmap.put_image(gc, 0, first, width, count, X.ZPixmap, screen.root_depth, 0,
                             pattern_rows(width, first, count))
        attributes = {"background_pixmap": pixmap}
    elif kind == "colour":
        x, y, width, height = (int(v) for v in sys.argv[2:6])
        colour = sys.argv[6]
        attributes = {}
    else:
        raise SystemExit(__doc__)

    def pixel(text):
        r, g, b = (int(v) for v in text.split(","))
        return (r << 16) | (g << 8) | b

    if kind == "colour":
        attributes["background_pixel"] = pixel(colour)
    window = screen.root.create_window(x, y, width, height, 0, screen.root_depth, X.InputOutput,
                                       X.CopyFromParent, event_mask=X.StructureNotifyMask,
                                       **attributes)
    window.set_wm_normal_hints(flags=3 | 4 | 8, x=x, y=y, width=width, height=height)  # US/PPosition, USSize
    if kind == "desktop":
        window.change_property(d.intern_atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                               [d.intern_atom("_NET_WM_WINDOW_TYPE_DESKTOP")])
    window.set_wm_name(f"backdrop {kind}")
    window.map()
    d.flush()
    wait_mapped(d, window)
    if kind == "desktop":
        while True:
            d.next_event()
    for line in sys.stdin:
        if line.strip():
            window.change_attributes(background_pixel=pixel(line.strip()))
            window.clear_area()
            d.sync()
            print("changed", flush=True)


if __name__ == "__main__":
    main()
