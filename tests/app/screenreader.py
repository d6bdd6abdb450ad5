#!/usr/bin/python3
"""Reads the running program through AT-SPI as a screen reader does, and drives it.

  screenreader.py PID

Checks that the process is one application on the bus, Qt's; the windows' roles and names,
every entry's name, labels, description and focus, the radio groups, the check boxes and the
buttons; then fills the form with AT-SPI focus moves and
typed keys, meets the error box, computes a valuation and reads both prices; opens and closes
the about window; and ends with a press on " Fermer". Needs DISPLAY (xdotool types the keys)
and the session bus whose accessibility bus the program has joined."""
import re
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The action names' getter is deprecated in favour of one that Python cannot reach by that name.
warnings.filterwarnings("ignore", category=DeprecationWarning)

S = Atspi.StateType
failures = []


def check(what, got, expected):
    """Compares one cell of a table; a regular expression (re.Pattern) matches the whole text."""
    good = expected.fullmatch(got or "") is not None if isinstance(expected, re.Pattern) \
        else got == expected
    print(f"{'ok  ' if good else 'FAIL'} {what}: {got!r}" + ("" if good else f", expected {expected!r}"))
    if not good:
        failures.append(what)


def wait_for(what, probe, seconds=20):
    """Polls `probe` until it returns something true, or fails the test."""
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > deadline:
            check(f"waiting for {what}", "timed out", "found")
            finish()
        time.sleep(0.05)


def finish():
    print(f"screenreader: {'FAIL: ' + ', '.join(failures) if failures else 'PASS'}")
    sys.exit(1 if failures else 0)


# --- Reading the tree ---

def fresh(node):
    node.clear_cache()
    return node


def children(node):
    fresh(node)
    found = []
    for index in range(node.get_child_count()):
        try:
            found.append(node.get_child_at_index(index))
        except GLib.Error:
            pass  # a window that closed between the count and the fetch
    return [child for child in found if child is not None]


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def role_of(node):
    """The node's role as libatspi 2.46 names it. 2.56 (Debian 13) names the push-button role
    (43, unchanged) "button", and Qt 6.8 says so too."""
    if node.get_role() == Atspi.Role.PUSH_BUTTON:
        return "push button"
    return node.get_role_name()


def find(root, role, name):
    """The one descendant of `root` with this role and name, or None."""
    found = [n for n in descendants(root) if role_of(n) == role and n.get_name() == name]
    return found[0] if len(found) == 1 else None


def states(node):
    return fresh(node).get_state_set()


def labelled_by(node):
    """Names of the targets of the labelled-by relations, in the order given."""
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return names


def text_of(node):
    return Atspi.Text.get_text(fresh(node), 0, -1)


def actions(node):
    return [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]


def act(node, name):
    index = actions(node).index(name)
    Atspi.Action.do_action(node, index)


def window(app, name, role=None):
    """The visible top-level window of `app` with this name (and role), or None."""
    for child in children(app):
        try:
            if child.get_name() == name and states(child).contains(S.SHOWING) and \
                    role in (None, role_of(child)):
                return child
        except GLib.Error:
            continue  # closed while being read
    return None


def keys(*args):
    subprocess.run(["xdotool", *args], check=True)


def focus(node, label):
    """Moves the keyboard focus to `node` through AT-SPI, as a screen reader's focus command."""
    Atspi.Component.grab_focus(node)
    wait_for(f"the focus on {label}", lambda: states(node).contains(S.FOCUSED))


# --- The program ---

def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)

    def the_app():
        for app in children(desktop):
            if app.get_process_id() == pid and app.get_toolkit_name() == "Qt":
                return app
        return None

    app = wait_for("the program on the accessibility bus", the_app, 60)
    # The splash bears the same name, as a dialog.
    main_window = wait_for("the main window", lambda: window(app, "Davi Diriz 1.0", "frame"), 60)

    # One application of the process on the bus, Qt's: no second, empty one from another toolkit
    # (GTK's, when a GTK platform theme is loaded), which a screen reader would list beside it.
    ours = [a for a in children(desktop) if a.get_process_id() == pid]
    check("applications of the process on the bus",
          [(a.get_toolkit_name(), a.get_child_count() > 0) for a in ours], [("Qt", True)])

    # Windows: role and name.
    check("main window role", role_of(main_window), "frame")
    check("main window name", main_window.get_name(), "Davi Diriz 1.0")

    # Entries: name, labelled-by (the visible label first), description, focusable, editable.
    entries = [
        # role, name, visible label, description
        ("spin button", "Date de mise en circulation", "Date de mise en circulation :",
         "Date de première circulation"),
        ("text", "Kilométrage du véhicule", "Kilométrage du véhicule :",
         "Kilométrage réel du véhicule, en Km"),
        ("text", "Cote Diriz", "Cote Diriz :", "en €"),
        ("text", "Prix diriz", "Prix diriz", "en €"),
        ("text", "Prix reprise garage", "Prix reprise garage", "en €"),
    ]
    field = {}
    for role, name, label, description in entries:
        node = find(main_window, role, name)
        check(f"entry {name!r} found once", node is not None, True)
        if node is None:
            continue
        field[name] = node
        check(f"entry {name!r} labelled by", labelled_by(node)[:1], [label])
        check(f"entry {name!r} description", node.get_description(), description)
        check(f"entry {name!r} focusable", states(node).contains(S.FOCUSABLE), True)
        if role == "text":
            check(f"entry {name!r} editable", states(node).contains(S.EDITABLE), True)
    check("price fields empty at start",
          [text_of(field[n]) for n in ("Prix diriz", "Prix reprise garage") if n in field], ["", ""])

    # Radio groups: named groupings whose buttons are named by their items.
    groups = [
        ("Motorisation", ["Essence", "GPL d'origine", "Diesel"], "Diesel"),
        ("Gamme du véhicule", ["Bas de gamme (B1,B2)", "Ludospace (MO,VU,T1)",
                               "Moyenne inf. et tt terain loisir (M1,T2)",
                               "Moyenne Sup.(CO,CA,M2)", "Haut de gamme (H1,H2,TT)"],
         "Ludospace (MO,VU,T1)"),
        ("Climatisation", ["Aucunne", "Mécanique", "Automatique"], "Mécanique"),
        ("Navigation", ["Aucun", "GPS", "GPS Cartographie"], "Aucun"),
    ]
    radio = {}
    for name, items, selected in groups:
        group = find(main_window, "panel", name)
        check(f"radio group {name!r} found once", group is not None, True)
        if group is None:
            continue
        buttons = [c for c in children(group) if role_of(c) == "radio button"]
        check(f"radio group {name!r} items", [b.get_name() for b in buttons], items)
        check(f"radio group {name!r} checked",
              [b.get_name() for b in buttons if states(b).contains(S.CHECKED)], [selected])
        for button in buttons:
            radio[(name, button.get_name())] = button
            check(f"radio {button.get_name()!r} labelled by", labelled_by(button), [name])

    boxes = ["Régulateur de vitesse", "Cuir", "Eclairage Xénon", "Toit ouvrant électrique", "ESP"]
    options = find(main_window, "panel", "Options valorisantes")
    check("options group found once", options is not None, True)
    found_boxes = [c for c in children(options) if role_of(c) == "check box"] if options else []
    check("check boxes", [b.get_name() for b in found_boxes], boxes)
    for box in found_boxes:
        check(f"check box {box.get_name()!r} unticked", states(box).contains(S.CHECKED), False)
        check(f"check box {box.get_name()!r} description", box.get_description(), "Options")

    # Buttons: named by their trimmed captions, pressable; their pictures have no node of their own.
    button = {}
    for name in ("Effectuer le calcul", "A propos", "Fermer"):
        node = find(main_window, "push button", name)
        check(f"button {name!r} found once", node is not None, True)
        if node is None:
            continue
        button[name] = node
        check(f"button {name!r} actions", actions(node)[:1], ["Press"])
        check(f"button {name!r} focusable", states(node).contains(S.FOCUSABLE), True)
        check(f"button {name!r} has no child", node.get_child_count(), 0)
    if failures:
        finish()

    # --- Fill the form: AT-SPI moves the focus, the keyboard types. ---
    xid = subprocess.run(["xdotool", "search", "--pid", str(pid), "--onlyvisible", "--name",
                          "^Davi Diriz 1\\.0$"], capture_output=True, text=True).stdout.split()[0]

    def activate_main():
        # With no window manager, nobody gives the keyboard back to the window after a box.
        keys("windowfocus", "--sync", xid)
        wait_for("the main window active", lambda: states(main_window).contains(S.ACTIVE))

    activate_main()

    mileage, guide = field["Kilométrage du véhicule"], field["Cote Diriz"]
    focus(mileage, "the mileage")
    keys("type", "--delay", "30", "85000")
    wait_for("the mileage typed", lambda: text_of(mileage) == "85000")
    keys("key", "Tab")
    wait_for("Tab to the guide value", lambda: states(guide).contains(S.FOCUSED))
    keys("type", "--delay", "30", "abc")
    wait_for("the guide value typed", lambda: text_of(guide) == "abc")

    # A text that is no number: the error box, read and closed through AT-SPI.
    act(button["Effectuer le calcul"], "Press")
    box = wait_for("the error box", lambda: window(app, "Davidiriz"))
    check("error box role", role_of(box), "alert")
    check("error box name", box.get_name(), "Davidiriz")
    message = [n.get_name() for n in descendants(box) if role_of(n) == "label"]
    check("error box message", "'abc' n'est pas une valeur entière correcte." in message, True)
    ok = find(box, "push button", "OK")
    check("error box OK button found once", ok is not None, True)
    if ok is None:
        finish()
    act(ok, "Press")
    wait_for("the error box gone", lambda: window(app, "Davidiriz") is None)
    activate_main()

    focus(guide, "the guide value")
    keys("key", "ctrl+a")
    keys("type", "--delay", "30", "9500")
    wait_for("the guide value retyped", lambda: text_of(guide) == "9500")

    # Options: a check box ticked through AT-SPI, a radio button chosen with the arrow keys.
    esp = [b for b in found_boxes if b.get_name() == "ESP"][0]
    act(esp, "Toggle")
    wait_for("ESP ticked", lambda: states(esp).contains(S.CHECKED))
    focus(radio[("Navigation", "Aucun")], "Aucun")
    keys("key", "Down")
    wait_for("GPS chosen", lambda: states(radio[("Navigation", "GPS")]).contains(S.CHECKED))
    check("Aucun no longer checked", states(radio[("Navigation", "Aucun")]).contains(S.CHECKED),
          False)

    # The calculation from the keyboard: focus on the button, Space.
    focus(button["Effectuer le calcul"], "the calculate button")
    keys("key", "space")
    prices = [field["Prix diriz"], field["Prix reprise garage"]]
    wait_for("both prices", lambda: all(text_of(p) for p in prices))
    for node, name in zip(prices, ("Prix diriz", "Prix reprise garage")):
        check(f"{name!r} after the calculation", text_of(node), re.compile(r"-?[0-9]+"))
        check(f"{name!r} name after the calculation", fresh(node).get_name(), name)
        check(f"{name!r} description after the calculation", node.get_description(), "en €")

    # The hints are still the descriptions, with the mileage's unit.
    date = field["Date de mise en circulation"]
    check("date description after the calculation", fresh(date).get_description(),
          re.compile(r"Age du véhicule -?[0-9]+ ans ou -?[0-9]+ mois"))
    check("mileage description after the calculation", fresh(mileage).get_description(),
          re.compile(r"Le kilométrage normal est de [0-9]+ km, en Km"))
    options_hint = re.compile(r"Valeur Ajoutées par les options : [0-9]+ euros")
    check("options description after the calculation", fresh(options).get_description(),
          options_hint)
    for node in found_boxes + [radio[("Climatisation", "Mécanique")]]:
        check(f"{node.get_name()!r} description after the calculation",
              fresh(node).get_description(), fresh(options).get_description())

    # Moving to a price reads it: the focused field's text is the price.
    focus(prices[0], "the guide price")
    check("focused price read", text_of(prices[0]), re.compile(r"-?[0-9]+"))

    # --- The about window: a dialog named by its title, closed by its own " Fermer". ---
    act(button["A propos"], "Press")
    about = wait_for("the about window", lambda: window(app, "A propos"))
    check("about window role", role_of(about), "dialog")
    check("about window name", about.get_name(), "A propos")
    check("about window labels",
          [n.get_name() for n in descendants(about) if role_of(n) == "label"],
          ["Davi Diriz 1.0", "Rodize Software"])
    close_about = find(about, "push button", "Fermer")
    check("about window button found once", close_about is not None, True)
    if close_about is not None:
        act(close_about, "Press")
        wait_for("the about window hidden", lambda: window(app, "A propos") is None)

    # --- " Fermer" ends the program; the caller checks the exit code. ---
    act(button["Fermer"], "Press")
    finish()


if __name__ == "__main__":
    main()
