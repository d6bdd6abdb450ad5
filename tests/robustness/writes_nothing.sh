#!/usr/bin/env bash
# The real program under strace: it starts, computes one valuation from typed entries, ends on
# " Fermer" with exit code 0, and in between writes nothing and talks to no one but the X display
# and the desktop bus. Run twice: beside a desktop session bus, and with no bus at all.
# Usage: writes_nothing.sh PROGRAM   (DISPLAY must name a 1024x768x24 server with no window manager)
set -euo pipefail

program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
display_number=${DISPLAY#*:}
display_number=${display_number%%.*}

test_name=writes_nothing
# shellcheck source=../e2e-common.sh
source "$here/../e2e-common.sh"

# Counts the red pixels of a W x H area at X,Y of a window's client area.
red_in() { # red_in WINDOW X Y W H
    local width
    width=$(xwininfo -id "$1" | awk '/^ *Width:/ {print $2}')
    import -window "$1" -depth 8 "rgb:$work/window.rgb" 2>/dev/null || { echo 0; return; }
    python3 - "$work/window.rgb" "$width" "$2" "$3" "$4" "$5" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
width, x0, y0, w, h = map(int, sys.argv[2:])
count = 0
for y in range(y0, y0 + h):
    for x in range(x0, x0 + w):
        i = (y * width + x) * 3
        r, g, b = data[i:i + 3] if i + 3 <= len(data) else (0, 0, 0)
        count += r > 180 and g < 80 and b < 80
print(count)
EOF
}

# run_once NAME [SESSION-BUS-SOCKET]: one life of the program under strace, then the trace's verdict.
run_once() {
    local name=$1 bus=${2:-}
    local dir=$work/$name
    mkdir -p "$dir/home"
    echo "writes_nothing: --- $name ---"
    # A first-run user: an empty home, a private runtime folder, no other XDG folders.
    (
        export HOME=$dir/home
        unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
        # LeakSanitizer cannot run under ptrace; the other tests check leaks.
        export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
        exec strace -f -qq -yy -s 256 -o "$dir/trace" -e trace=%file,%network,%desc,%process \
            "$program" >"$dir/output" 2>&1
    ) &
    local traced=$!
    pids+=("$traced")

    local main=""
    main_up() {
        main=$(xdotool search --onlyvisible --name '^Davi Diriz 1\.0$' 2>/dev/null | head -n 1 || true)
        [ -n "$main" ]
    }
    alive() { kill -0 "$traced" 2>/dev/null || fail "the program ended early: $(cat "$dir/output")"; }
    wait_for 120 eval 'alive && main_up'
    echo "writes_nothing: main window $main"

    xdotool windowfocus --sync "$main"
    click() { xdotool mousemove --sync --window "$main" "$1" "$2" click 1; }
    click 220 58 # Edit1, the mileage: 152,40 in GroupBox1 at 8,8, 121 x 21
    xdotool type --delay 30 "85000"
    click 148 82 # Edit2, the guide value: 80,64 in GroupBox1
    xdotool type --delay 30 "9500"
    click 512 191 # BitBtn1, "  Effectuer le calcul": 400,176, 225 x 30
    # Edit3 and Edit4 (144,24 and 144,64 in "Tarif" at 368,222, 129 x 27) show the prices in red.
    prices_shown() {
        [ "$(red_in "$main" 512 246 129 27)" -gt 5 ] && [ "$(red_in "$main" 512 286 129 27)" -gt 5 ]
    }
    wait_for 30 prices_shown
    echo "writes_nothing: both prices shown"

    click 592 359 # BitBtn3, " Fermer": 536,344, 113 x 30
    expect_exit_0 "$traced" 60 "$dir/output"

    local verdict=(python3 "$here/check_trace.py" "$dir/trace" --display "$display_number")
    [ -z "$bus" ] || verdict+=(--bus "$bus")
    "${verdict[@]}" || fail "the $name run wrote or talked to someone (trace above)"
    [ -z "$(find "$dir/home" -mindepth 1 -print -quit)" ] || fail "the home folder is no longer empty"
}

# --- As on a desktop: a session bus of our own, which Qt's accessibility bridge asks about. ---
runtime=$work/runtime
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
dbus-daemon --session --address="unix:path=$runtime/bus" --nofork --print-address=3 \
    3>"$work/bus-address" 2>/dev/null &
pids+=($!)
wait_for 30 test -s "$work/bus-address"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS
run_once "desktop-bus" "$runtime/bus"

# --- No session bus at all, not even at $XDG_RUNTIME_DIR/bus: libdbus may try to autolaunch one,
# which must not write either. ---
unset DBUS_SESSION_BUS_ADDRESS
mkdir -m 700 "$work/runtime-without-bus"
export XDG_RUNTIME_DIR=$work/runtime-without-bus
run_once "no-bus"
echo "writes_nothing: PASS"
