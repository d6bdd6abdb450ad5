#!/usr/bin/env bash
# The real program read through AT-SPI, as a screen reader reads it: a desktop session bus of
# our own with its accessibility bus, the screen-reader switch on, the program started on it,
# and screenreader.py walking its windows and driving it; " Fermer" must end it with exit code 0.
# Usage: screenreader.sh PROGRAM   (DISPLAY must name an X server with no window manager)
set -euo pipefail

program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Debian's GObject bindings live with the system's Python, whatever python3 is first on the PATH.
python=/usr/bin/python3

test_name=screenreader
# shellcheck source=../e2e-common.sh
source "$here/../e2e-common.sh"

export HOME=$work/home
mkdir "$HOME"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --nofork --print-address=3 \
    3>"$work/bus-address" 2>"$work/bus.log" &
pids+=($!)
wait_for 30 test -s "$work/bus-address"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS

# As on a desktop where a screen reader runs: the accessibility bus is up and says so before
# the program starts, which is when Qt asks.
bus_call() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@" >/dev/null; }
wait_for 30 bus_call org.a11y.Bus.GetAddress
bus_call org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
    string:ScreenReaderEnabled variant:boolean:true

unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
"$program" >"$work/output" 2>&1 &
app=$!
pids+=("$app")

status=0
"$python" "$here/screenreader.py" "$app" || status=$?
if [ "$status" -ne 0 ]; then
    cat "$work/output" >&2
    fail "the screen reader's view or actions did not match (above)"
fi

expect_exit_0 "$app" 20 "$work/output"
echo "screenreader: PASS"
