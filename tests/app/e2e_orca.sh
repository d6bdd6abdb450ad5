#!/usr/bin/env bash
# The real program as a blind user meets it: Orca itself, speaking French, on a desktop of our
# own (openbox gives the windows the keyboard focus), with a private session bus and its
# accessibility bus, the screen-reader switch on before the program starts. orca.py drives the
# program from the keyboard only and checks what Orca said; " Fermer" must end it with code 0.
# Usage: e2e_orca.sh PROGRAM EXPECTED_PRICES   (DISPLAY: an X server with no window manager yet)
set -euo pipefail

program=$1
expected_prices=$2
# Orca and the GObject bindings belong to the system's Python, whatever python3 is first on the PATH.
python=/usr/bin/python3

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" e2e_orca

# Without an Orca of its own the test cannot run: a skip (exit 77), which CTest reports as one.
skip() {
    echo "$test_name: SKIP: $1" >&2
    exit 77
}
command -v orca >/dev/null || skip "orca is not installed (scripts/install-deps installs it)"
# Orca refuses to start while another Orca of the same user runs, and its --replace would kill
# that one: on a shared machine, wait for the user's other Orca to end, and never stop it. The
# wait leaves the test its own time within CTest's limit (TIMEOUT in CMakeLists.txt).
other_orca_gone() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }
if ! other_orca_gone; then
    echo "$test_name: another Orca of this user runs; waiting up to two minutes for it to end"
    deadline=$(($(now_ms) + 120000))
    until other_orca_gone; do
        [ "$(now_ms)" -lt "$deadline" ] || skip "another Orca of this user still runs"
        sleep 1
    done
fi

private_home
private_runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
# What Orca says and the program's dates, in French.
export LANG=fr_FR.UTF-8 LANGUAGE=fr LC_ALL=fr_FR.UTF-8

start_window_manager openbox --sm-disable

start_session_bus
screen_reader_on
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY NO_AT_BRIDGE

read -r guide trade_in < <("$expected_prices" 2007 3 10 95000 9800)
status=0
"$python" "$here/orca.py" "$program" "$work" "$guide" "$trade_in" || status=$?
[ "$status" -eq 0 ] || fail "what Orca said did not match (above)"
echo "$test_name: PASS"
