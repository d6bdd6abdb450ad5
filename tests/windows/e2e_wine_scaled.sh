#!/usr/bin/env bash
# The ZIP's program under Wine on a scaled screen (Wine's LogPixels at 96 × RATIO, on a fresh
# prefix): the splash is the picture at that scale, in its device pixels centred on the screen,
# every frame read back exact; the main and about windows are the scaled client areas in Wine's
# frames, centred as a whole; the main window's captions are evenly set (letterspacing.py); the
# error box fits the screen. Screenshots go to SHOTS, if given.
# Usage: e2e_wine_scaled.sh ZIP SPLASH.bmp RATIO [SHOTS]   (DISPLAY: a server of 1024x768 logical
# pixels at RATIO with no window manager; DAVI_WINE_TEMPLATE: the prefix scripts/test-windows copies)
set -euo pipefail

zip=$1
picture=$2
ratio=$3
shots_dir=${4:-}

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" "e2e_wine_scaled($ratio)"
find_window=window_named
scaled_screen "$ratio"
[ -z "$shots_dir" ] || mkdir -p "$shots_dir"
snapshot() { [ -z "$shots_dir" ] || import -window root "$shots_dir/$1.png"; }

# --- A prefix of its own at the scale: Wine reads LogPixels when its server starts. ---
export WINEPREFIX=$work/prefix
cp -a "${DAVI_WINE_TEMPLATE:?the prefix made by scripts/test-windows}" "$WINEPREFIX"
unset WINEPATH
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
dpi=$(device 96)
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$dpi" >"$work/dpi.reg"
wine regedit /S "Z:${work//\//\\}\\dpi.reg"
wineserver -w

python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work/unzipped"
program=$(find "$work/unzipped" -name DaviDiriz.exe)
show_patterned_desktop "$picture"
before=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort || true)
new_windows() {
    comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '' 2>/dev/null | sort || true)
}

# --- The splash: the picture's device pixels, centred, every frame exact. ---
(cd "$(dirname "$program")" && exec wine "$program") &
app=$!
pids+=("$app")
wait_for 60 window_up splash new_windows
expect_place "the splash's device pixels" "$splash" "${splash_device[@]}"
shot_taken() { [ "${#shots[@]}" -ne 12 ] || snapshot splash; }
main=""
shoot_splash 0.3 main_up shoot_splash_place
check_fade_over_pattern "$picture"

# centred NAME WINDOW CLIENT_WIDTH CLIENT_HEIGHT: the window's client area is the logical one at
# the scale, and Wine's frame around it is centred on the screen.
centred() {
    local x y w h cw ch
    read -r x y w h < <(geometry_of "$2")
    read -r cw ch < <(device "$3" "$4")
    # Wine draws the frame inside the X window: equal borders, a caption above.
    border=$(((w - cw) / 2))
    caption=$((h - ch - 2 * border))
    echo "$test_name: $1 at $x,$y, ${w}x$h (client ${cw}x$ch, border $border, caption $caption)"
    [ "$border" -ge 0 ] && [ $((w - cw)) -eq $((2 * border)) ] && [ "$caption" -gt 0 ] ||
        fail "$1 is ${w}x$h, not a frame around a client area of ${cw}x$ch"
    # Windows are placed in logical pixels and Wine's frames are not whole logical pixels: when
    # scaled, the frame's centre is met within a device pixel.
    local dx=$((x - (screen_width - w) / 2)) dy=$((y - (screen_height - h) / 2))
    [ "${dx#-}" -le "$slack" ] && [ "${dy#-}" -le "$slack" ] ||
        fail "$1's frame is not centred: $x,$y for ${w}x$h on ${screen_width}x$screen_height"
}
slack=$(python3 -c "import sys; print(0 if float(sys.argv[1]) == 1 else 1)" "$ratio")
read -r _ _ main_width main_height <<<"${controls[TForm1]}"
centred "the main window" "$main" "$main_width" "$main_height"
client_x=$border
client_y=$((border + caption))

# --- The captions' letters evenly set, as on Linux at the same scale. ---
import -window root "$work/main.png"
[ -z "$shots_dir" ] || cp "$work/main.png" "$shots_dir/main.png"
read -r window_x window_y _ _ < <(geometry_of "$main")
python3 "$(dirname "${BASH_SOURCE[0]}")/letterspacing.py" "$work/main.png" \
    $((window_x + client_x)) $((window_y + client_y)) "$ratio" ||
    fail "the main window's captions are unevenly set at $ratio"

# click_scaled WINDOW CONTROL: a click at the control's middle, in device pixels.
click_scaled() {
    local x y
    read -r x y < <(device $(centre_of "$2"))
    xdotool mousemove --sync --window "$1" $((client_x + x)) $((client_y + y)) click 1
}

# --- The about window, centred as a whole, then closed. ---
click_scaled "$main" BitBtn2 # "A propos"
about=""
wait_for 20 about_up
read -r _ _ about_width about_height <<<"${controls[TForm2]}"
centred "the about window" "$about" "$about_width" "$about_height"
snapshot about
client_x=$border
client_y=$((border + caption))
click_scaled "$about" TForm2.BitBtn1 # " Fermer"
wait_for 20 about_gone

# --- A bad entry: the error box fits the screen. ---
centred "the main window" "$main" "$main_width" "$main_height" >/dev/null
client_x=$border
client_y=$((border + caption))
click_scaled "$main" Edit1
xdotool type --delay 30 85a00
click_scaled "$main" BitBtn1
box=""
wait_for 20 box_up
read -r bx by bw bh < <(geometry_of "$box")
echo "$test_name: error box at $bx,$by, ${bw}x$bh"
[ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le "$screen_width" ] && [ $((by + bh)) -le "$screen_height" ] ||
    fail "the error box (${bw}x$bh at $bx,$by) does not fit the ${screen_width}x$screen_height screen"
snapshot error
xdotool key Return
wait_for 20 box_gone
click_scaled "$main" BitBtn3 # " Fermer"
expect_exit_0 "$app" 20
echo "$test_name: PASS"
