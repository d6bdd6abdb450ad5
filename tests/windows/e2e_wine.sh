#!/usr/bin/env bash
# End to end under Wine: the ZIP's DaviDiriz.exe, run from its unpacked folder with nothing else
# (or an installed DaviDiriz.exe, run where it is) on a French Windows, fades its splash in over a
# known desktop, holds it, shows the main window centred, shows the host engine's prices for typed
# entries, has Qt's own texts in French (an edit field's context menu), reports a bad entry in the
# error box, and ends on " Fermer" with exit code 0.
# Usage: e2e_wine.sh ZIP|DaviDiriz.exe SPLASH.bmp   (DISPLAY: a 1024x768x24 server with no window
# manager; WINEPREFIX: a prefix made by scripts/test-windows)
set -euo pipefail

package=$1
picture=$2

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" e2e_wine
# The main window's client area, from its definition.
read -r _ _ client_width client_height <<<"${controls[TForm1]}"
# Wine's windows carry no process id of the program that the shell knows: find them by name.
find_window=window_named

# --- The program's folder alone: no Qt or MinGW runtime from anywhere else. ---
if [[ $package == *.exe ]]; then
    program=$package
else
    python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$package" "$work/unzipped"
    program=$(find "$work/unzipped" -name DaviDiriz.exe)
    [ -n "$program" ] || fail "no DaviDiriz.exe in $package"
fi
unset WINEPATH
# The host's engine gives the prices to expect, so both builds must agree.
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -fPIC -finput-charset=UTF-8 -I"$source_dir/valuation" \
    "$source_dir/tests/support/expected_prices.cpp" "$source_dir/valuation/valuation.cpp" \
    $(pkg-config --cflags --libs Qt6Core) -o "$work/expected-prices"

# --- A known desktop: a full-screen window of one colour that stays open. ---
show_plain_desktop
before=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort || true)
new_windows() {
    comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '' 2>/dev/null | sort || true)
}

# --- Start the program; the splash must be its first window, centred, the picture's size. ---
started=$(now_ms)
# Wine gives the program the user locale that LANG and LC_ALL name.
(cd "$(dirname "$program")" && LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 exec wine "$program") &
app=$!
pids+=("$app")
expect_splash_first 60 new_windows
echo "e2e_wine: splash mapped $((mapped - started)) ms after start"

# --- Screenshots through the fade and the hold, until the main window appears. ---
main=""
shoot_splash 0.2 main_up shot
appeared=$(now_ms)
# Wine maps a 1 x 1 window of its own at -1,-1 that nobody can see; any other window counts.
others=""
for w in $(new_windows | grep -vx "$main" || true); do
    read -r _ _ ow oh < <(geometry_of "$w")
    [ "$ow" -le 1 ] && [ "$oh" -le 1 ] && continue
    others="$others $w"
    echo "e2e_wine: other window: $(xwininfo -id "$w" | grep -E 'xwininfo|Absolute|Width|Height' | tr -s ' \n' ' ')"
done
[ -z "$others" ] || fail "another window is visible beside the main window"
echo "e2e_wine: main window appeared $((appeared - started)) ms after start; ${#shots[@]} screenshots"
mapfile -t states < <($screen states "$picture" "$desktop_rgb" "${splash_place[@]:0:2}" $screen_width "${shots[@]}")
check_splash_states "${#shots[@]}" < <(printf '%s\n' "${states[@]}")
# The hold is three 1000 ms ticks after a one-second fade; Wine must not stretch it. It ends when
# the desktop shows again; the main window is created after that, slowly on a busy machine.
gone=$appeared
for ((i = ${#states[@]} - 1; i > 0; i--)); do
    [ "${states[i]}" = desktop ] && [ "${states[i - 1]}" != desktop ] && gone=${shot_times[i]}
done
[ $((gone - mapped)) -lt 6000 ] || fail "the splash stayed $((gone - mapped)) ms"
echo "e2e_wine: the splash stayed at most $((gone - mapped)) ms"

# --- The main window: Wine draws its frame, centred as a whole on the screen. ---
read -r main_x main_y mw mh < <(geometry_of "$main")
border=$(((mw - client_width) / 2))
caption=$((mh - client_height - 2 * border))
echo "e2e_wine: main window at $main_x,$main_y, ${mw}x$mh (border $border, caption $caption)"
[ "$border" -ge 0 ] && [ "$caption" -gt 0 ] || fail "the main window is ${mw}x$mh, smaller than its client area"
[ "$main_x" -eq $(((1024 - mw) / 2)) ] && [ "$main_y" -eq $(((768 - mh) / 2)) ] ||
    fail "the main window's frame is not centred: $main_x,$main_y for ${mw}x$mh"
# Where the client area starts in the X window: inside the frame Wine draws.
client_x=$border
client_y=$((border + caption))
expect_no_prices

# Replaces the text of a field by TEXT.
type_into() { # CONTROL TEXT
    click "$main" "$1"
    xdotool key ctrl+a
    xdotool type --delay 30 "$2"
}
# Reads a field's text through Wine's clipboard, which Wine hands to X.
read_field() {
    echo -n "none" | xclip -selection clipboard
    click "$main" "$1"
    xdotool key ctrl+a ctrl+c
    local text=none deadline=$(($(now_ms) + 5000))
    while [ "$text" = none ] && [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.1
        text=$(xclip -o -selection clipboard 2>/dev/null || echo none)
    done
    echo "$text"
}

type_into Edit1 85000 # the mileage
type_into Edit2 9500  # the guide value
click "$main" BitBtn1 # "  Effectuer le calcul"
wait_for 20 prices_shown
shot_png=${E2E_WINE_SCREENSHOT:-}
[ -z "$shot_png" ] || import -window root "$shot_png"
expected=$("$work/expected-prices" 2006 3 25 85000 9500) # the picker's stored date
seen="$(read_field Edit3) $(read_field Edit4)"
[ "$seen" = "$expected" ] || fail "the prices shown are '$seen', the engine gives '$expected'"
echo "e2e_wine: both prices shown in red: $seen"

# --- Qt's own texts in French, from the translations beside the program: the mileage field's
# context menu pastes on the l of "Co&ller", a letter none of the English items has. ---
# A menu of seven items, taller than the hint that hovering the field may show.
menu_up() {
    local w mh
    for w in $(new_windows | grep -vx "$main" || true); do
        read -r _ _ _ mh < <(geometry_of "$w")
        [ "$mh" -le 60 ] || return 0
    done
    return 1
}
echo -n 71000 | xclip -selection clipboard
click "$main" Edit1
xdotool key ctrl+a
read -r x y < <(centre_of Edit1)
xdotool mousemove --sync --window "$main" $((client_x + x)) $((client_y + y)) click 3
wait_for 20 menu_up
[ -z "${E2E_WINE_MENU_SHOT:-}" ] || import -window root "$E2E_WINE_MENU_SHOT"
xdotool key l
deadline=$(($(now_ms) + 5000))
while menu_up && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.1; done
if menu_up; then
    fail "the context menu has no French \"Co&ller\": Qt's texts are not translated"
fi
pasted=$(read_field Edit1)
[ "$pasted" = 71000 ] || fail "the context menu's \"Co&ller\" left '$pasted' in the field"
echo "e2e_wine: the context menu is French: its \"Co&ller\" pasted $pasted"

# --- A bad entry: the error box, captioned with the application title, then OK. ---
type_into Edit1 85a00
click "$main" BitBtn1
box=""
wait_for 20 box_up
read -r bx by bw bh < <(geometry_of "$box")
echo "e2e_wine: error box \"Davidiriz\" at $bx,$by, ${bw}x$bh"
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
wait_for 20 box_gone
kill -0 "$app" 2>/dev/null || fail "the program ended after the error box"

# --- " Fermer" ends the program with exit code 0. ---
click "$main" BitBtn3 # " Fermer"
expect_exit_0 "$app" 20
echo "e2e_wine: PASS"
