#!/usr/bin/env bash
# The real program under strace: it starts, computes one valuation from typed entries, ends on
# " Fermer" with exit code 0, and in between writes nothing and talks to no one but the X display
# and the desktop bus. Run twice: beside a desktop session bus, and with no bus at all.
# Usage: writes_nothing.sh PROGRAM   (DISPLAY must name a 1024x768x24 server with no window manager)
set -euo pipefail

program=$1
display_number=${DISPLAY#*:}
display_number=${display_number%%.*}

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" writes_nothing
# The program runs under strace: its main window is found by title alone.
find_window=window_named

# Counts the red pixels of a control in the main window.
red_in() { # red_in CONTROL
    local width x y w h
    read -r x y w h <<<"${controls[$1]:?no control $1}"
    width=$(xwininfo -id "$main" | awk '/^ *Width:/ {print $2}')
    import -window "$main" -depth 8 "rgb:$work/window.rgb" 2>/dev/null || { echo 0; return; }
    $screen red "$work/window.rgb" "$width" "$x" "$y" "$w" "$h" 180 80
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
    alive() { kill -0 "$traced" 2>/dev/null || fail "the program ended early: $(cat "$dir/output")"; }
    wait_for 120 eval 'alive && main_up'
    echo "writes_nothing: main window $main"

    xdotool windowfocus --sync "$main"
    enter_and_calculate 85000 9500
    wait_for 30 prices_shown
    echo "writes_nothing: both prices shown"

    click "$main" BitBtn3 # " Fermer"
    expect_exit_0 "$traced" 60 "$dir/output"

    local verdict=(python3 "$here/check_trace.py" "$dir/trace" --display "$display_number")
    [ -z "$bus" ] || verdict+=(--bus "$bus")
    "${verdict[@]}" || fail "the $name run wrote or talked to someone (trace above)"
    [ -z "$(find "$dir/home" -mindepth 1 -print -quit)" ] || fail "the home folder is no longer empty"
}

# --- As on a desktop: a session bus of our own, which Qt's accessibility bridge asks about. ---
private_runtime
start_session_bus
run_once "desktop-bus" "$XDG_RUNTIME_DIR/bus"

# --- No session bus at all, not even at $XDG_RUNTIME_DIR/bus: libdbus may try to autolaunch one,
# which must not write either. ---
unset DBUS_SESSION_BUS_ADDRESS
mkdir -m 700 "$work/runtime-without-bus"
export XDG_RUNTIME_DIR=$work/runtime-without-bus
run_once "no-bus"
echo "writes_nothing: PASS"
