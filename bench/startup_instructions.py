#!/usr/bin/env python3
"""Start-up in instructions: what the program executes up to its first map request, against a
bare Qt window, under each desktop's environment, counted by callgrind. A count does not move
with the load of a shared machine as times do, so it shows where the program's own extra goes:
the dynamic linking before main, then the program's own functions, largest first.

Each program runs once per desktop under valgrind with the map probe preloaded and told to end
the process at the first map request. A session bus is started around the runs when
dbus-run-session is there, as every desktop has one (without it, D-Bus would start a helper
process of its own for the program that asks for the accessibility bus).
Usage: startup_instructions.py PROGRAM BARE_WINDOW PROBE  (DISPLAY set; valgrind installed).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from startup import DESKTOP_VARIABLES, DESKTOPS

PROJECT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHOWN_FUNCTIONS = 12


def count(command, desktop, probe, folder):
    env = {k: v for k, v in os.environ.items() if k not in DESKTOP_VARIABLES}
    env.update(DESKTOPS[desktop])
    env.update(LD_PRELOAD=probe, DAVI_MAP_PROBE_EXIT="1")
    out = os.path.join(folder, f"{os.path.basename(command)}-{desktop.replace(' ', '-')}.cg")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", command],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=env, check=False)
    with open(out) as profile:
        for line in profile:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1]), out
    raise RuntimeError(f"no instruction count in {out}")


def inclusive(profile):
    """(instructions, source, function) for every function, its callees included, largest first."""
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", profile],
                          capture_output=True, text=True, check=True).stdout
    rows = []
    for line in text.splitlines():
        match = re.match(r"\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(\S.*?):(.*?)(?: \[(.*)\])?$", line)
        if match:
            rows.append((int(match.group(1).replace(",", "")), match.group(2), match.group(3)))
    return rows


def before_main(rows):
    return next((n for n, _, function in rows if function == "dl_main"), 0)


def main():
    if len(sys.argv) != 4 or "DISPLAY" not in os.environ:
        sys.exit("usage: startup_instructions.py PROGRAM BARE_WINDOW PROBE  (DISPLAY set)")
    if not shutil.which("valgrind"):
        sys.exit("startup_instructions.py: valgrind is not installed")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS") and shutil.which("dbus-run-session"):
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    program, bare, probe = sys.argv[1:4]
    runtime = tempfile.TemporaryDirectory()
    os.chmod(runtime.name, 0o700)
    os.environ["XDG_RUNTIME_DIR"] = runtime.name
    with tempfile.TemporaryDirectory() as folder:
        floor, floor_profile = count(bare, "bare X", probe, folder)
        print("start-up in instructions up to the first map request (callgrind)")
        print(f"  bare window, bare X: {floor:,}")
        profiles = {}
        for desktop in DESKTOPS:
            total, profiles[desktop] = count(program, desktop, probe, folder)
            print(f"  program, {desktop:8} {total:>13,}  {total / floor:.3f}x the bare window")
        ours = inclusive(profiles["bare X"])
        linking = before_main(ours) - before_main(inclusive(floor_profile))
        print(f"  on bare X, the dynamic linking before main: {linking:+,} against the bare window")
        print("  the program's own functions, callees included:")
        seen = 0
        for instructions, source, function in ours:
            if source.startswith(PROJECT) and function != "main" and seen < SHOWN_FUNCTIONS:
                print(f"    {instructions:>11,}  {function[:100]}")
                seen += 1


if __name__ == "__main__":
    main()
