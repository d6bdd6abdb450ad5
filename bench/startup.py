#!/usr/bin/env python3
"""Start-up cost of the program against a bare Qt window, measured from outside on an X server.

For each round, alternating the two: the time from exec to the first window mapped (MapNotify on
the root window, read through xev), the processor time the process had used by then (all its
threads: far steadier than the wall time on a loaded machine), and the resident memory once
idle (the program: one second after its main window, the second window it maps; the bare
window: one second after it maps). Prints medians and the ratios.

The processor time comes from the probe (bench/map_probe.cpp, loaded with LD_PRELOAD) when one
is given: read inside the process at its first map request. Otherwise it is read from /proc when
the map is seen, which also counts what the process did meanwhile (the splash starts fading).
Usage: startup.py PROGRAM BARE_WINDOW [ROUNDS [PROBE]]  (DISPLAY set).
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


def run_once(watcher, command, maps_before_idle, probe=None):
    watcher.drain()
    env = dict(os.environ)
    report = None
    if probe:
        report = tempfile.NamedTemporaryFile(prefix="map-probe-", delete=False)
        report.close()
        os.unlink(report.name)
        env.update(LD_PRELOAD=probe, DAVI_MAP_PROBE_OUT=report.name)
    start = time.monotonic()
    process = subprocess.Popen([command], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               env=env)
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
    if len(sys.argv) < 3 or "DISPLAY" not in os.environ:
        sys.exit("usage: startup.py PROGRAM BARE_WINDOW [ROUNDS]  (with DISPLAY set)")
    program, bare = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    probe = sys.argv[4] if len(sys.argv) > 4 else None
    # A private runtime folder, as a desktop session gives every program.
    runtime = tempfile.TemporaryDirectory()
    os.chmod(runtime.name, 0o700)
    os.environ["XDG_RUNTIME_DIR"] = runtime.name
    watcher = MapWatcher()
    results = {"program": ([], [], []), "bare": ([], [], [])}
    try:
        # One untimed run of each fills the file cache; then the two alternate.
        run_once(watcher, bare, 1, probe)
        run_once(watcher, program, 2, probe)
        for _ in range(rounds):
            for name, command, maps in (("bare", bare, 1), ("program", program, 2)):
                ms, cpu, memory = run_once(watcher, command, maps, probe)
                results[name][0].append(ms)
                results[name][1].append(cpu)
                results[name][2].append(memory)
    finally:
        watcher.close()

    load = os.getloadavg()[0]
    where = "at the first map request (probe)" if probe else "when the map is seen (/proc)"
    print(f"start-up, {rounds} alternating rounds, load average {load:.1f}; "
          f"processor time {where}")
    medians = {}
    for name in ("bare", "program"):
        times, cpus, memories = results[name]
        rss = statistics.median(m["VmRSS"] for m in memories) / 1024
        parts = ", ".join(f"{key} {statistics.median(m[key] for m in memories) / 1024:.1f}"
                          for key in ("RssAnon", "RssFile", "RssShmem"))
        medians[name] = (statistics.median(times), statistics.median(cpus), rss)
        print(f"  {name:8} exec to first window mapped {medians[name][0]:6.1f} ms "
              f"(min {min(times):.1f}, max {max(times):.1f}), processor time by then "
              f"{medians[name][1]:5.1f} ms; resident once idle {rss:5.1f} MiB ({parts})")
    program, bare = medians["program"], medians["bare"]
    print(f"  ratio    time {program[0] / bare[0]:.2f}x, processor time {program[1] / bare[1]:.2f}x, "
          f"memory {program[2] / bare[2]:.2f}x")

if __name__ == "__main__":
    main()
