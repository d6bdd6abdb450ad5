#!/usr/bin/env bash
# End to end on two monitors with the primary one on the right: the splash and the main window's
# first showing are centred on the primary monitor; the about window follows the monitor of the
# active window, centred there the first time, later at the same offset, pulled back inside.
# Usage: e2e_monitors.sh PROGRAM   (DISPLAY must name a 2304x800 server with no window manager)
set -euo pipefail

program=$1

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" e2e_monitors
private_runtime

# --- One X screen split in two monitors: 1280x800 on the left, the primary 1024x768 right of it. ---
xrandr --setmonitor left 1280/338x800/211+0+0 screen >/dev/null
xrandr --setmonitor '*right' 1024/270x768/203+1280+0 none >/dev/null
xrandr --listmonitors | grep -q '\*right 1024/270x768/203+1280+0' || fail "monitors: $(xrandr --listmonitors)"
primary_x=1280

"$program" &
app=$!
pids+=("$app")

# --- The splash on the primary monitor. ---
wait_for 30 app_splash_up
expect_place "the splash" "$splash" $((primary_x + splash_place[0])) "${splash_place[1]}"

# --- The main window, first shown centred on the primary monitor. ---
main=""
wait_for 60 main_up
read -r _ _ mw mh < <(geometry_of "$main")
expect_place "the main window" "$main" $((primary_x + (1024 - mw) / 2)) $(((768 - mh) / 2))

show_about() { # clicks " A propos" in the main window, once it is the active window
    xdotool windowfocus --sync "$main"
    click "$main" BitBtn2
    about=""
    wait_for 20 about_up
    sleep 0.3
}
close_about() {
    click "$about" TForm2.BitBtn1 # " Fermer"
    wait_for 20 about_gone
}

# --- The main window on the left monitor: the about window first shows centred there. ---
xdotool windowmove --sync "$main" 100 120
show_about
read -r _ _ aw ah < <(geometry_of "$about")
expect_place "the about window, first shown from the left monitor," "$about" $(((1280 - aw) / 2)) $(((800 - ah) / 2))

# --- Moved near the left monitor's bottom-right corner, closed; shown again from the primary
#     monitor: the same offset there, pulled back inside its right and bottom edges. ---
xdotool windowmove --sync "$about" 1000 620
close_about
xdotool windowmove --sync "$main" $((primary_x + 150)) 50
show_about
expect_place "the about window, shown again from the primary monitor," "$about" $((primary_x + 1024 - aw)) $((768 - ah))

# --- Shown again from the same monitor: it stays where it was. ---
xdotool windowmove --sync "$about" $((primary_x + 20)) 30
close_about
show_about
expect_place "the about window, shown again from the same monitor," "$about" $((primary_x + 20)) 30

# --- " Fermer" on the main window ends the program with exit code 0. ---
xdotool windowfocus --sync "$main"
click "$main" BitBtn3 # " Fermer"
expect_exit_0 "$app" 20
echo "$test_name: PASS"
