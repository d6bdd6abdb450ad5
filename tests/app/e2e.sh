#!/usr/bin/env bash
# End to end under an X server: the real program fades its splash in over a known desktop, holds
# it, shows the main window, computes from typed entries the two prices the engine gives, shows
# and hides the about window and ends on " Fermer". The Debian package's autopkgtest runs it on the
# installed program.
# Usage: e2e.sh PROGRAM SPLASH.bmp EXPECTED-PRICES   (DISPLAY must name a 1024x768x24 server with no
# window manager)
set -euo pipefail

program=$1
picture=$2
expected_prices=$3

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" e2e
private_runtime
show_plain_desktop

# --- Start the program; the splash must be its first window, centred, the picture's size. ---
started=$(now_ms)
"$program" &
app=$!
pids+=("$app")
expect_splash_first 30 app_windows
echo "e2e: splash mapped $((mapped - started)) ms after start"

# --- Screenshots through the fade and the hold, until the main window appears. ---
shoot_splash 0.2 main_up shot
appeared=$(now_ms)
[ -z "$(app_windows | grep -vx "$main" || true)" ] ||
    fail "the splash is still visible beside the main window"
echo "e2e: main window $main appeared $((appeared - started)) ms after start; ${#shots[@]} screenshots"
check_fade_over_plain_desktop "$picture"

# --- The main window: type a mileage and a guide value, calculate, read the two prices. ---
read -r main_x main_y mw mh < <(geometry_of "$main")
echo "e2e: main window at $main_x,$main_y, ${mw}x$mh"
expect_no_prices
xdotool windowfocus --sync "$main"
enter_and_calculate 85000 9500
wait_for 20 prices_shown
echo "e2e: both prices shown in red"
# The entries with the date the main window starts with (25 March 2006, in ui/Unit1.ui).
want=$("$expected_prices" 2006 3 25 85000 9500)
got="$(text_of Edit3) $(text_of Edit4)"
[ "$got" = "$want" ] || fail "prices '$got', the engine gives '$want'"
echo "e2e: prices $got, as the engine gives them"

# --- " A propos" shows the about window; its " Fermer" hides it, the program goes on. ---
click "$main" BitBtn2
about=""
wait_for 20 about_up
click "$about" TForm2.BitBtn1
wait_for 20 about_gone
kill -0 "$app" 2>/dev/null || fail "the program ended when the about window closed"
echo "e2e: the about window shown and hidden"

# --- " Fermer" ends the program with exit code 0. ---
click "$main" BitBtn3
expect_exit_0 "$app" 20
echo "e2e: PASS"
