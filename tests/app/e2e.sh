#!/usr/bin/env bash
# End to end under an X server: the real program fades its splash in over a known desktop, holds
# it, shows the main window, computes two prices from typed entries and ends on " Fermer".
# Usage: e2e.sh PROGRAM SPLASH.bmp   (DISPLAY must name a 1024x768x24 server with no window manager)
set -euo pipefail

program=$1
picture=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
screen="python3 $here/screen.py"
desktop_rgb=40,160,90
screen_width=1024

test_name=e2e
# shellcheck source=../e2e-common.sh
source "$here/../e2e-common.sh"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

shot() { import -window root -depth 8 "rgb:$1"; }

visible_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }

# Prints "X Y WIDTH HEIGHT" of a window.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# --- A known desktop: a full-screen window of one colour that stays open. ---
convert -size 1024x768 "xc:rgb($desktop_rgb)" "$work/desktop.png"
display -geometry +0+0 -borderwidth 0 "$work/desktop.png" &
pids+=($!)
desktop_up() {
    shot "$work/desktop.rgb" && [ "$($screen colour "$work/desktop.rgb" $screen_width 512 384)" = "$desktop_rgb" ]
}
wait_for 30 desktop_up

# --- Start the program; the splash must be its first window, centred, the picture's size. ---
started=$(now_ms)
"$program" &
app=$!
pids+=("$app")
splash=""
splash_up() {
    splash=$(visible_windows_of "$app")
    [ -n "$splash" ]
}
wait_for 30 splash_up
mapped=$(now_ms)
[ "$(echo "$splash" | wc -l)" -eq 1 ] || fail "more than one window at first: $splash"
read -r sx sy sw sh < <(geometry_of "$splash")
[ "$sx $sy $sw $sh" = "351 306 322 156" ] || fail "splash at $sx,$sy size ${sw}x$sh, not 351,306 322x156"
echo "e2e: splash mapped $((mapped - started)) ms after start, at $sx,$sy, ${sw}x$sh"

# --- Screenshots through the fade and the hold, until the main window appears. ---
main=""
main_up() {
    main=$(xdotool search --all --onlyvisible --pid "$app" --name '^Davi Diriz 1\.0$' 2>/dev/null | head -n 1 || true)
    [ -n "$main" ]
}
n=0
deadline=$(($(now_ms) + 60000))
until main_up; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the main window did not appear"
    kill -0 "$app" 2>/dev/null || fail "the program ended during the splash"
    shot "$work/shot-$n.rgb"
    n=$((n + 1))
    # Once the picture is whole, one shot every 200 ms is enough for the three-second hold.
    if [ "$n" -gt 40 ]; then sleep 0.2; fi
done
appeared=$(now_ms)
[ -z "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -vx "$main" || true)" ] ||
    fail "the splash is still visible beside the main window"
echo "e2e: main window $main appeared $((appeared - started)) ms after start; $n screenshots"

shots=()
for ((i = 0; i < n; i++)); do shots+=("$work/shot-$i.rgb"); done
check_splash_states "$n" < <($screen states "$picture" "$desktop_rgb" 351 306 $screen_width "${shots[@]}")

# --- The main window: type a mileage and a guide value, calculate, read the two prices. ---
read -r mx my mw mh < <(geometry_of "$main")
echo "e2e: main window at $mx,$my, ${mw}x$mh"
red_in() { # red_in X Y W H, relative to the main window's client area
    shot "$work/main.rgb"
    $screen red "$work/main.rgb" $screen_width $((mx + $1)) $((my + $2)) "$3" "$4"
}
# The result fields Edit3 and Edit4 (in "Tarif" at 368,222: 144,24 and 144,64, 129 x 27).
[ "$(red_in 512 246 129 27)" -eq 0 ] || fail "the first price field is not empty at start"
[ "$(red_in 512 286 129 27)" -eq 0 ] || fail "the second price field is not empty at start"

xdotool windowfocus --sync "$main"
click() { xdotool mousemove --sync --window "$main" "$1" "$2" click 1; }
click 220 58 # Edit1, the mileage: 152,40 in the box at 8,8, 121 x 21
xdotool type --delay 30 "85000"
click 148 82 # Edit2, the guide value: 80,64 in the box at 8,8
xdotool type --delay 30 "9500"
click 512 191 # BitBtn1, "  Effectuer le calcul": 400,176, 225 x 30
prices_shown() { [ "$(red_in 512 246 129 27)" -gt 5 ] && [ "$(red_in 512 286 129 27)" -gt 5 ]; }
wait_for 20 prices_shown
echo "e2e: both prices shown in red"

# --- " Fermer" ends the program with exit code 0. ---
click 592 359 # BitBtn3, " Fermer": 536,344, 113 x 30
expect_exit_0 "$app" 20
echo "e2e: PASS"
