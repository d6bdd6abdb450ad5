#!/usr/bin/env bash
# End to end under Wine: the ZIP's DaviDiriz.exe, run from its unpacked folder with nothing else,
# fades its splash in over a known desktop, holds it, shows the main window centred, shows the
# host engine's prices for typed entries, reports a bad entry in the error box, and ends on
# " Fermer" with exit code 0.
# Usage: e2e-wine.sh ZIP SPLASH.bmp   (DISPLAY: a 1024x768x24 server with no window manager;
# WINEPREFIX: a prefix made by scripts/test-windows)
set -euo pipefail

zip=$1
picture=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
screen="python3 $source_dir/tests/app/screen.py"
desktop_rgb=40,160,90
screen_width=1024
# The main window's client area, from its definition.
client_width=673
client_height=387

test_name=e2e-wine
# shellcheck source=../e2e-common.sh
source "$here/../e2e-common.sh"

shot() { import -window root -depth 8 "rgb:$1"; }
# Prints "X Y WIDTH HEIGHT" of a window.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
# Wine's windows carry no process id of the program that the shell knows: find them by name.
visible_named() { xdotool search --all --onlyvisible --name "$1" 2>/dev/null || true; }

# --- The ZIP's folder alone: no Qt or MinGW runtime from anywhere else. ---
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work/unzipped"
program=$(find "$work/unzipped" -name DaviDiriz.exe)
[ -n "$program" ] || fail "no DaviDiriz.exe in $zip"
unset WINEPATH
# The host's engine gives the prices to expect, so both builds must agree.
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -fPIC -finput-charset=UTF-8 -I"$source_dir/valuation" \
    "$source_dir/tests/app/expected_prices.cpp" "$source_dir/valuation/valuation.cpp" \
    $(pkg-config --cflags --libs Qt6Core) -o "$work/expected-prices"

# --- A known desktop: a full-screen window of one colour that stays open. ---
convert -size 1024x768 "xc:rgb($desktop_rgb)" "$work/desktop.png"
display -geometry +0+0 -borderwidth 0 -title desktop "$work/desktop.png" &
pids+=($!)
desktop_up() {
    shot "$work/desktop.rgb" && [ "$($screen colour "$work/desktop.rgb" $screen_width 512 384)" = "$desktop_rgb" ]
}
wait_for 30 desktop_up
before=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort || true)
new_windows() {
    comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '' 2>/dev/null | sort || true)
}

# --- Start the program; the splash must be its first window, centred, the picture's size. ---
started=$(now_ms)
(cd "$(dirname "$program")" && exec wine "$program") &
app=$!
pids+=("$app")
splash=""
splash_up() {
    splash=$(new_windows)
    [ -n "$splash" ]
}
wait_for 60 splash_up
mapped=$(now_ms)
[ "$(echo "$splash" | wc -l)" -eq 1 ] || fail "more than one window at first: $splash"
read -r sx sy sw sh < <(geometry_of "$splash")
[ "$sx $sy $sw $sh" = "351 306 322 156" ] || fail "splash at $sx,$sy size ${sw}x$sh, not 351,306 322x156"
echo "e2e-wine: splash mapped $((mapped - started)) ms after start, at $sx,$sy, ${sw}x$sh"

# --- Screenshots through the fade and the hold, until the main window appears. ---
main=""
main_up() {
    main=$(visible_named '^Davi Diriz 1\.0$' | head -n 1)
    [ -n "$main" ]
}
n=0
deadline=$(($(now_ms) + 60000))
until main_up; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the main window did not appear"
    kill -0 "$app" 2>/dev/null || fail "the program ended during the splash"
    shot "$work/shot-$n.rgb"
    n=$((n + 1))
    if [ "$n" -gt 40 ]; then sleep 0.2; fi
done
appeared=$(now_ms)
# Wine maps a 1 x 1 window of its own at -1,-1 that nobody can see; any other window counts.
others=""
for w in $(new_windows | grep -vx "$main" || true); do
    read -r _ _ ow oh < <(geometry_of "$w")
    [ "$ow" -le 1 ] && [ "$oh" -le 1 ] && continue
    others="$others $w"
    echo "e2e-wine: other window: $(xwininfo -id "$w" | grep -E 'xwininfo|Absolute|Width|Height' | tr -s ' \n' ' ')"
done
[ -z "$others" ] || fail "another window is visible beside the main window"
echo "e2e-wine: main window appeared $((appeared - started)) ms after start; $n screenshots"

shots=()
for ((i = 0; i < n; i++)); do shots+=("$work/shot-$i.rgb"); done
check_splash_states "$n" < <($screen states "$picture" "$desktop_rgb" 351 306 $screen_width "${shots[@]}")
# The hold is three 1000 ms ticks after a one-second fade; Wine must not stretch it.
[ $((appeared - mapped)) -lt 6000 ] || fail "the splash stayed $((appeared - mapped)) ms"

# --- The main window: Wine draws its frame, centred as a whole on the screen. ---
read -r mx my mw mh < <(geometry_of "$main")
border=$(((mw - client_width) / 2))
caption=$((mh - client_height - 2 * border))
echo "e2e-wine: main window at $mx,$my, ${mw}x$mh (border $border, caption $caption)"
[ "$border" -ge 0 ] && [ "$caption" -gt 0 ] || fail "the main window is ${mw}x$mh, smaller than its client area"
[ "$mx" -eq $(((1024 - mw) / 2)) ] && [ "$my" -eq $(((768 - mh) / 2)) ] ||
    fail "the main window's frame is not centred: $mx,$my for ${mw}x$mh"
# Client-area coordinates to the X window's.
cx() { echo $((border + $1)); }
cy() { echo $((border + caption + $1)); }
red_in() { # red_in X Y W H, in the client area
    shot "$work/main.rgb"
    $screen red "$work/main.rgb" $screen_width $((mx + $(cx "$1"))) $((my + $(cy "$2"))) "$3" "$4"
}
[ "$(red_in 512 246 129 27)" -eq 0 ] || fail "the first price field is not empty at start"
[ "$(red_in 512 286 129 27)" -eq 0 ] || fail "the second price field is not empty at start"

click() { xdotool mousemove --sync --window "$main" "$(cx "$1")" "$(cy "$2")" click 1; }
# Replaces the text of the field under (X, Y) by TEXT.
type_into() {
    click "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 30 "$3"
}
# Reads a field's text through Wine's clipboard, which Wine hands to X.
read_field() {
    echo -n "none" | xclip -selection clipboard
    click "$1" "$2"
    xdotool key ctrl+a ctrl+c
    local text=none deadline=$(($(now_ms) + 5000))
    while [ "$text" = none ] && [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.1
        text=$(xclip -o -selection clipboard 2>/dev/null || echo none)
    done
    echo "$text"
}

type_into 220 58 85000 # Edit1, the mileage
type_into 148 82 9500  # Edit2, the guide value
click 512 191          # BitBtn1, "  Effectuer le calcul"
prices_shown() { [ "$(red_in 512 246 129 27)" -gt 5 ] && [ "$(red_in 512 286 129 27)" -gt 5 ]; }
wait_for 20 prices_shown
shot_png=${E2E_WINE_SCREENSHOT:-}
[ -z "$shot_png" ] || import -window root "$shot_png"
expected=$("$work/expected-prices" 2006 3 25 85000 9500) # the picker's stored date
seen="$(read_field 576 259) $(read_field 576 299)"
[ "$seen" = "$expected" ] || fail "the prices shown are '$seen', the engine gives '$expected'"
echo "e2e-wine: both prices shown in red: $seen"

# --- A bad entry: the error box, captioned with the application title, then OK. ---
type_into 220 58 85a00
click 512 191
box=""
box_up() {
    box=$(visible_named '^Davidiriz$' | head -n 1)
    [ -n "$box" ]
}
wait_for 20 box_up
read -r bx by bw bh < <(geometry_of "$box")
echo "e2e-wine: error box \"Davidiriz\" at $bx,$by, ${bw}x$bh"
[ -z "${E2E_WINE_ERROR_SHOT:-}" ] || import -window root "$E2E_WINE_ERROR_SHOT"
# On Windows a message box copies its caption and text on Ctrl+C.
echo -n "none" | xclip -selection clipboard
xdotool key ctrl+c
copied() { xclip -o -selection clipboard 2>/dev/null | grep -q "n'est pas"; }
wait_for 10 copied
message=$(xclip -o -selection clipboard | tr -d '\r')
echo "$message" | grep -qx "'85a00' n'est pas une valeur entière correcte\." ||
    fail "the error box says: $message"
xdotool key Return
box_gone() { [ -z "$(visible_named '^Davidiriz$')" ]; }
wait_for 20 box_gone
kill -0 "$app" 2>/dev/null || fail "the program ended after the error box"

# --- " Fermer" ends the program with exit code 0. ---
click 592 359 # BitBtn3, " Fermer"
expect_exit_0 "$app" 20
echo "e2e-wine: PASS"
