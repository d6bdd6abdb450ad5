#!/usr/bin/env bash
# End to end where no display can be reached (a text console, ssh without X forwarding, a display
# that has gone): one line on standard error naming what was tried, exit code 1, no abort. A
# platform the user chose that needs no display (offscreen) is obeyed.
# Usage: e2e_nodisplay.sh PROGRAM
set -euo pipefail

program=$1

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" e2e_nodisplay
private_runtime
name=$(basename "$program")

# An X display number no server uses.
dead=90
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do
    dead=$((dead + 1))
done

# refused CASE EXPECTED_LINE [VARIABLE=VALUE...]: the program, started with only the given
# display variables, writes EXPECTED_LINE alone on standard error and ends with exit code 1.
refused() {
    local case=$1 expected="$name : $2" status=0
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" \
        timeout 30 "$program" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq 1 ] || fail "$case: exit code $status, not 1; standard error: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$case: wrote on standard output: $(cat "$work/out")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$case: not one line on standard error: $(cat "$work/err")"
    [ "$(cat "$work/err")" = "$expected" ] ||
        fail "$case: standard error says '$(cat "$work/err")', not '$expected'"
    echo "$test_name: $case: exit code 1, $(cat "$work/err")"
}

refused "nothing set" \
    "il faut un affichage graphique, mais ni DISPLAY ni WAYLAND_DISPLAY n'est défini."
refused "X display gone" \
    "il faut un affichage graphique, mais DISPLAY=:$dead ne répond pas et WAYLAND_DISPLAY n'est pas défini." \
    DISPLAY=":$dead"
refused "Wayland display gone" \
    "il faut un affichage graphique, mais DISPLAY n'est pas défini et WAYLAND_DISPLAY=wayland-gone ne répond pas." \
    WAYLAND_DISPLAY=wayland-gone
refused "both gone" \
    "il faut un affichage graphique, mais DISPLAY=:$dead ne répond pas et WAYLAND_DISPLAY=wayland-gone ne répond pas." \
    DISPLAY=":$dead" WAYLAND_DISPLAY=wayland-gone
refused "xcb chosen, no X display" \
    "il faut un affichage graphique pour QT_QPA_PLATFORM=xcb, mais DISPLAY n'est pas défini." \
    QT_QPA_PLATFORM=xcb

# --- offscreen chosen: obeyed, the program runs (through its splash) until stopped. ---
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$program" >"$work/out" 2>"$work/err" </dev/null &
app=$!
pids+=("$app")
sleep 3
kill -0 "$app" 2>/dev/null || fail "offscreen chosen: the program ended: $(cat "$work/err")"
! grep -q "affichage graphique" "$work/err" || fail "offscreen chosen: refused: $(cat "$work/err")"
echo "$test_name: offscreen chosen: still running after 3 s"
echo "$test_name: PASS"
