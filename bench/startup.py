#!/usr/bin/env python3
"""Start-up cost of the program against the toolkit's floor, measured from outside on an X server.

Three programs alternate, round after round, under each desktop's environment as a program sees
it (a bare X server; XDG_CURRENT_DESKTOP=GNOME, where Qt would load GTK's platform theme; KDE,
where it would load KDE's): the program, a bare Qt window, and a replica of the program's two
windows made of stock widgets (on the bare X server only). For each run: the time from exec to
the first window mapped (MapNotify on the root window, read through xev), the processor time the
process had used by then (all its threads: far steadier than the wall time on a loaded machine),
and the resident memory once idle (one second after the main window, for the program the second
window it maps). Prints medians, and the ratios of the program to the bare window on the bare X
server (time) and to the replica (memory).

The processor time comes from the probe (bench/map_probe.cpp, loaded with LD_PRELOAD) when one
is given: read inside the process at its first map request. Otherwise it is read from /proc when
the map is seen, which also counts what the process did meanwhile (the splash starts fading).
Usage: startup.py PROGRAM BARE_WINDOW REPLICA [ROUNDS [PROBE]]  (DISPLAY set).
"""
import os
import queue
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

IDLE_WAIT = 1.0
TIMEOUT = 30.0


def resident_kib(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile", "RssShmem"):
                fields[key] = int(value.split()[0])
    return fields


def cpu_ms(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return total / 1e6


class MapWatcher:
    """Reports the arrival time of every window mapped on the root window, with the processor
    time that the watched process had used when it came."""

    def __init__(self):
        self.pid = None
        self.events = queue.Queue()
        self.xev = subprocess.Popen(["xev", "-root", "-event", "substructure"],
                                    stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                    text=True, bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()
        time.sleep(0.5)  # let xev select its events before the first program starts

    def _read(self):
        for line in self.xev.stdout:
            if line.startswith("MapNotify event"):
                now = time.monotonic()
                try:
                    cpu = cpu_ms(self.pid)
                except OSError:
                    cpu = float("nan")
                self.events.put((now, cpu))

    def drain(self):
        while not self.events.empty():
            self.events.get_nowait()

    def next_map(self, deadline):
        return self.events.get(timeout=max(0.0, deadline - time.monotonic()))

    def close(self):
        self.xev.terminate()
        self.xev.wait()


# What each desktop's session sets; the variables are cleared first, so the caller's never leak in.
DESKTOP_VARIABLES = ("XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                     "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "QT_QPA_PLATFORMTHEME")
DESKTOPS = {
    "bare X": {},
    "GNOME": {"XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_DESKTOP": "gnome",
              "DESKTOP_SESSION": "gnome"},
    "KDE": {"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true", "KDE_SESSION_VERSION": "6",
            "DESKTOP_SESSION": "plasma"},
}


def run_once(watcher, command, maps_before_idle, desktop, probe=None):
    watcher.drain()
    env = {k: v for k, v in os.environ.items() if k not in DESKTOP_VARIABLES}
    env.update(DESKTOPS[desktop])
    report = None
    if probe:
        report = tempfile.NamedTemporaryFile(prefix="map-probe-", delete=False)
        report.close()
        os.unlink(report.name)
        env.update(LD_PRELOAD=probe, DAVI_MAP_PROBE_OUT=report.name)
    start = time.monotonic()
    # Quiet: KDE's theme in the bare window warns that it finds no session bus.
    process = subprocess.Popen([command], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=env)
    watcher.pid = process.pid
    deadline = start + TIMEOUT
    try:
        mapped, cpu = watcher.next_map(deadline)
        first = mapped - start
        if report:
            # Written before the map request left the process, so it is there by now.
            with open(report.name) as probed:
                cpu = float(probed.read())
            os.unlink(report.name)
        for _ in range(maps_before_idle - 1):
            watcher.next_map(deadline)
        time.sleep(IDLE_WAIT)
        memory = resident_kib(process.pid)
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait()
    return first * 1000.0, cpu, memory


def main():
    if len(sys.argv) < 4 or "DISPLAY" not in os.environ:
        sys.exit("usage: startup.py PROGRAM BARE_WINDOW REPLICA [ROUNDS [PROBE]]  (DISPLAY set)")
    program, bare, replica = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 9
    probe = sys.argv[5] if len(sys.argv) > 5 else None
    # A private runtime folder, as a desktop session gives every program.
    runtime = tempfile.TemporaryDirectory()
    os.chmod(runtime.name, 0o700)
    os.environ["XDG_RUNTIME_DIR"] = runtime.name
    # (name, command, windows mapped before it idles, desktop)
    runs = [("replica", replica, 1, "bare X")]
    for desktop in DESKTOPS:
        runs += [("bare", bare, 1, desktop), ("program", program, 2, desktop)]
    results = {(name, desktop): ([], [], []) for name, _, _, desktop in runs}
    watcher = MapWatcher()
    try:
        # One untimed run of each fills the file cache; then they alternate.
        for _, command, maps, desktop in runs:
            run_once(watcher, command, maps, desktop, probe)
        for _ in range(rounds):
            for name, command, maps, desktop in runs:
                ms, cpu, memory = run_once(watcher, command, maps, desktop, probe)
                for column, value in zip(results[(name, desktop)], (ms, cpu, memory)):
                    column.append(value)
    finally:
        watcher.close()

    load = os.getloadavg()[0]
    where = "at the first map request (probe)" if probe else "when the map is seen (/proc)"
    print(f"start-up, {rounds} alternating rounds, load average {load:.1f}; "
          f"processor time {where}; medians")
    medians = {}
    print(f"  {'':20} {'wall ms':>8} {'CPU ms':>7} {'RSS MiB':>8}   (wall min-max; RSS anon, file, shmem)")
    for key, (times, cpus, memories) in results.items():
        rss = statistics.median(m["VmRSS"] for m in memories) / 1024
        parts = ", ".join(f"{statistics.median(m[k] for m in memories) / 1024:.1f}"
                          for k in ("RssAnon", "RssFile", "RssShmem"))
        medians[key] = (statistics.median(times), statistics.median(cpus), rss)
        label = f"{key[0]}, {key[1]}"
        print(f"  {label:20} {medians[key][0]:8.1f} {medians[key][1]:7.1f} {rss:8.1f}   "
              f"({min(times):.0f}-{max(times):.0f}; {parts})")
    floor = medians[("bare", "bare X")]
    stock = medians[("replica", "bare X")]
    print("  the program against the bare window on the bare X server (wall, CPU) and the replica "
          "(RSS, main window shown)")
    for desktop in DESKTOPS:
        ours = medians[("program", desktop)]
        print(f"  {desktop:8} wall {ours[0] / floor[0]:.2f}x, CPU {ours[1] / floor[1]:.2f}x, "
              f"RSS {ours[2] / stock[2]:.2f}x")


if __name__ == "__main__":
    main()
