#!/usr/bin/env bash
# The real program read through AT-SPI, as a screen reader reads it: a desktop session bus of
# our own with its accessibility bus, the screen-reader switch on, the program started on it,
# and screenreader.py walking its windows and driving it; " Fermer" must end it with exit code 0.
# Usage: screenreader.sh PROGRAM   (DISPLAY must name an X server with no window manager)
set -euo pipefail

program=$1
# Debian's GObject bindings live with the system's Python, whatever python3 is first on the PATH.
python=/usr/bin/python3

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" screenreader

private_home
private_runtime
start_session_bus
screen_reader_on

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
