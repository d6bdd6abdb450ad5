#!/usr/bin/python3
"""Starts Orca, then the program, drives the program from the keyboard and checks what Orca said.

  orca.py PROGRAM WORK_DIR GUIDE_PRICE TRADE_IN_PRICE

Orca's debug log is the record of what it says (one "SPEECH OUTPUT: '...'" line per utterance).
Python block-buffers a plain file, so the log goes to a pseudo-terminal, which Python writes
line by line, and is read as it comes. Every key waits for what Orca says after it, never for a
fixed time. Needs DISPLAY (a window manager running), the session bus whose accessibility bus
has the screen-reader switch on, and LANG set to French."""
import os
import re
import subprocess
import sys
import threading
import time
import tty

program, work, guide_price, trade_in_price = sys.argv[1:5]


class Speech:
    """What Orca says, read from its debug log as it is written."""

    # The utterance in quotes, then the voice (Orca 43: right after the quote, 48: after a blank).
    LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: ?\{[^{}]*\}| [A-Za-z].*)?$")

    def __init__(self, master):
        self.master = master
        self.said = []
        self.log = []
        self.ready = False
        self.changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                with self.changed:
                    self.changed.notify_all()
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            with self.changed:
                for raw in lines:
                    line = raw.decode("utf-8", "replace").rstrip("\r")
                    self.log.append(line)
                    found = self.LINE.search(line)
                    if found:
                        self.said.append(found.group(1))
                    # Orca 43, then 48: its event loop starts.
                    if "ORCA: Starting ATSPI registry" in line or \
                            "ORCA: Starting Atspi main event loop" in line:
                        self.ready = True
                self.changed.notify_all()

    def mark(self):
        with self.changed:
            return len(self.said)

    def wait(self, pattern, since, seconds=60):
        """Waits until Orca says something matching `pattern` (whole utterance) after `since`;
        returns the utterance and the index after it."""
        deadline = time.monotonic() + seconds
        with self.changed:
            while True:
                for index in range(since, len(self.said)):
                    if pattern.fullmatch(self.said[index]):
                        return self.said[index], index + 1
                left = deadline - time.monotonic()
                if left <= 0:
                    return None, since
                self.changed.wait(left)

    def log_mark(self):
        with self.changed:
            return len(self.log)

    def wait_log(self, pattern, since, seconds=60):
        """Waits until Orca's log has a line matching `pattern` after line `since`."""
        compiled = re.compile(pattern)
        deadline = time.monotonic() + seconds
        with self.changed:
            while True:
                if any(compiled.search(line) for line in self.log[since:]):
                    return True
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self.changed.wait(left)

    def settle(self, quiet=0.5, seconds=10):
        """Waits until Orca's log has been still for `quiet` seconds: it has handled what the
        last input caused."""
        deadline = time.monotonic() + seconds
        with self.changed:
            while time.monotonic() < deadline:
                seen = len(self.log)
                self.changed.wait(quiet)
                if len(self.log) == seen:
                    return

    def wait_ready(self, seconds=90):
        deadline = time.monotonic() + seconds
        with self.changed:
            while not self.ready and time.monotonic() < deadline:
                self.changed.wait(deadline - time.monotonic())
            return self.ready


failures = []


def check(what, got, expected):
    """One row of the table: what Orca said for `what`, None when it never said `expected`."""
    good = got is not None
    print(f"{'ok  ' if good else 'FAIL'} {what}: {got!r}" +
          ("" if good else f", expected {expected.pattern!r}"), flush=True)
    if not good:
        failures.append(what)


def orca_major():
    version = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    return int(re.search(r"(\d+)\.\d+", version).group(1))


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def main():
    prefs = os.path.join(work, "orca-prefs")
    os.mkdir(prefs)
    master, slave = os.openpty()
    tty.setraw(slave)
    speech = Speech(master)
    with open(os.path.join(work, "orca.out"), "w") as orca_out:
        orca = subprocess.Popen(["orca", "--user-prefs", prefs, "--debug-file", os.ttyname(slave)],
                                stdout=orca_out, stderr=subprocess.STDOUT)
    app = None
    try:
        if not speech.wait_ready():
            print("FAIL Orca did not say it was ready; its log ends:", *speech.log[-30:], sep="\n")
            return 1
        print(f"Orca ready (pid {orca.pid})", flush=True)
        mark = speech.mark()
        with open(os.path.join(work, "program.out"), "w") as program_out:
            app = subprocess.Popen([program], stdout=program_out, stderr=subprocess.STDOUT)
        try:
            steps(speech, mark)
        except Stop:
            pass
        try:
            code = app.wait(30)
        except subprocess.TimeoutExpired:
            code = None
        print(f"{'ok  ' if code == 0 else 'FAIL'} exit code after \" Fermer\": {code}", flush=True)
        if code != 0:
            failures.append("exit code")
    finally:
        if app is not None and app.poll() is None:
            app.kill()
            app.wait()
        orca.terminate()
        try:
            orca.wait(20)
        except subprocess.TimeoutExpired:
            orca.kill()
            orca.wait()
        os.close(slave)
    if failures:
        print("--- the end of Orca's log ---", *speech.log[-80:], sep="\n")
    print("--- what Orca said ---")
    for text in speech.said:
        print(f"SPEECH OUTPUT: '{text}'")
    print(f"orca.py: {'FAIL: ' + ', '.join(failures) if failures else 'all as expected'}")
    return 1 if failures else 0


# What Orca 48 adds to a radio item's name (the dot escaped).
CHOSEN = r" sélectionné bouton radio\."


def steps(speech, mark):
    said = Said(speech, mark)
    # Start-up: the splash by the product's name, then the main window and its first field.
    said.expect("splash", r"Davi Diriz 1\.0 boîte de dialogue\.?")
    said.expect("main window", r"Davi Diriz 1\.0 cadre\.?")
    # Orca 43 says the value before the role, 48 after it.
    said.expect("date field, focused first",
                r"Date de mise en circulation : (25/03/2006 bouton de réglage|"
                r"bouton de réglage 25/03/2006)\.?")

    said.typed("10/03/2007")
    said.after_key("Tab")
    said.expect("mileage field, label and role", r"Kilométrage du véhicule : texte\.?")
    # Orca 48 leaves out a description that reads much like the name (0.79 alike, over its 0.7).
    if orca_major() < 48:
        said.expect("mileage field, hint and unit", r"Kilométrage réel du véhicule, en Km\.?")
    said.typed("95000")
    said.after_key("Tab")
    said.expect("guide value field, label and role", r"Cote Diriz : texte\.?")
    said.expect("guide value field, unit", r"en €\.?")
    said.typed("9800")

    # Back to the typed fields: their text is read whole.
    said.after_key("shift+Tab")
    said.expect("mileage field again", r"Kilométrage du véhicule : texte\.?")
    said.expect("mileage read back whole", r"95000( sélectionné)?\.?")
    said.after_key("shift+Tab")
    said.expect("date read back whole",
                r"Date de mise en circulation : (10/03/2007 bouton de réglage|"
                r"bouton de réglage 10/03/2007)\.?")

    # Forward through the choices to the calculate button.
    said.after_key("Tab", "Tab", "Tab")
    said.expect("radio group, name", r"Motorisation\.?")
    # Orca 43 says the item, then its state and role; 48 says them at once.
    item = said.expect("radio group, item", r"Diesel(\.|{})".format(CHOSEN))
    if "sélectionné" not in item:
        said.expect("radio group, item's state and role", r"sélectionné bouton radio\.?")
    said.tab_through([
        ("check box and its state", r"Régulateur de vitesse case à cocher non cochée\.?"),
        ("next check box", r"Cuir case à cocher non cochée\.?"),
        ("next check box", r"Eclairage Xénon case à cocher non cochée\.?"),
        ("next check box", r"Toit ouvrant électrique case à cocher non cochée\.?"),
        ("last check box", r"ESP case à cocher non cochée\.?"),
        ("air-conditioning group's item", r"Mécanique(\.?|" + CHOSEN + ")"),
        ("navigation group's item", r"Aucun(\.?|" + CHOSEN + ")"),
        ("range group's item", r"Ludospace \(MO,VU,T1\)(\.?|" + CHOSEN + ")"),
        ("guide price field, empty", r"Prix diriz texte\.?"),
        ("trade-in price field, empty", r"Prix reprise garage texte\.?"),
        ("calculate button", r"Effectuer le calcul bouton\.?"),
    ])

    # The example calculation, then back to both prices: each read whole.
    log_at = speech.log_mark()
    said.after_key("space")
    # The prices change while the button has the focus. Orca must have taken those changes in
    # before the focus moves: a change it handles after the move makes it take the new focus as
    # already known, and it reads the price without the field's label.
    if not speech.wait_log(r"Dequeued.*text-changed:insert.*Prix reprise garage", log_at):
        check("Orca takes in the new prices", None, re.compile("the prices' text-changed events"))
        raise Stop()
    said.after_key("shift+Tab")
    said.expect("trade-in price field", r"Prix reprise garage texte\.?")
    said.expect("trade-in price read whole", re.escape(trade_in_price) + r"( sélectionné)?\.?")
    said.expect("trade-in price's unit", r"en €\.?")
    said.after_key("shift+Tab")
    said.expect("guide price field", r"Prix diriz texte\.?")
    said.expect("guide price read whole", re.escape(guide_price) + r"( sélectionné)?\.?")
    said.expect("guide price's unit", r"en €\.?")

    said.tab_through([
        ("trade-in price field again", r"Prix reprise garage texte\.?"),
        ("calculate button again", r"Effectuer le calcul bouton\.?"),
        ("about button", r"A propos bouton\.?"),
        ("close button", r"Fermer bouton\.?"),
    ])
    keys("space")


class Said:
    """Walks what Orca says in order: each expectation is met after the one before."""

    def __init__(self, speech, mark):
        self.speech = speech
        self.at = mark

    def after_key(self, *names):
        # What Orca said before the key is past.
        self.at = self.speech.mark()
        keys(*names)

    def typed(self, text):
        # Orca 48 reads a field back from the text changes it has handled, which lag behind
        # fast typing; a user moves on once it has caught up.
        type_text(text)
        self.speech.settle()

    def expect(self, what, pattern):
        compiled = re.compile(pattern)
        got, after = self.speech.wait(compiled, self.at)
        check(what, got, compiled)
        if got is None:
            raise Stop()
        self.at = after
        return got

    def tab_through(self, expected):
        # One Tab for each (what, pattern): what Orca says of the control it reaches.
        for what, pattern in expected:
            self.after_key("Tab")
            self.expect(what, pattern)


class Stop(Exception):
    """An expected utterance never came: what follows cannot be checked."""


if __name__ == "__main__":
    sys.exit(main())
