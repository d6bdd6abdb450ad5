#!/usr/bin/env bash
# End to end over a patterned desktop, on an X display scaled by Xft.dpi as desktop scaling sets it
# (or not scaled): the splash keeps its logical size and place, copies exactly the device pixels it
# covers, and every frame read back from the screen follows the fade rule per device pixel.
# Usage: e2e_scaled.sh PROGRAM SPLASH.bmp RATIO   (DISPLAY: a server of 1024x768 logical pixels at
# RATIO, no window manager)
set -euo pipefail

program=$1
picture=$2
ratio=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
screen="python3 $here/screen.py"

test_name="e2e_scaled($ratio)"
# shellcheck source=../e2e-common.sh
source "$here/../e2e-common.sh"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
# Qt rounds to the nearest device pixel; the splash's logical place on 1024x768 is 351,306.
device() { python3 -c "import sys; r = float(sys.argv[1]); print(*(int(float(v) * r + 0.5) for v in sys.argv[2:]))" "$ratio" "$@"; }
read -r want_width want_height < <(device 1024 768)
[ "$screen_width $screen_height" = "$want_width $want_height" ] ||
    fail "the server is ${screen_width}x$screen_height, not 1024x768 logical pixels at $ratio"
read -r sx sy sw sh < <(device 351 306 322 156)

dpi=$(device 96)
echo "Xft.dpi: $dpi" | xrdb -nocpp -merge

visible_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# --- The patterned desktop: a full-screen window that stays open. ---
$screen pattern "$screen_width" "$screen_height" "$work/desktop.ppm"
display -geometry +0+0 -borderwidth 0 "$work/desktop.ppm" &
pids+=($!)
desktop_up() {
    import -window root -crop "${sw}x$sh+$sx+$sy" -depth 8 "rgb:$work/desktop.rgb" &&
        [ "$($screen scaled "$picture" "$ratio" "$sx" "$sy" "$sw" "$sh" "$work/desktop.rgb")" = desktop ]
}
wait_for 60 desktop_up

# --- The splash: its logical size and place, in device pixels. ---
"$program" &
app=$!
pids+=("$app")
splash=""
splash_up() {
    splash=$(visible_windows_of "$app")
    [ -n "$splash" ]
}
wait_for 30 splash_up
read -r x y w h < <(geometry_of "$splash")
[ "$x $y $w $h" = "$sx $sy $sw $sh" ] ||
    fail "splash covers ${w}x$h at $x,$y device pixels, not ${sw}x$sh at $sx,$sy"
echo "$test_name: splash covers ${w}x$h device pixels at $x,$y"

# --- Shots of the splash's device pixels until the main window appears. ---
main_up() { [ -n "$(xdotool search --all --onlyvisible --pid "$app" --name '^Davi Diriz 1\.0$' 2>/dev/null || true)" ]; }
shots=()
deadline=$(($(now_ms) + 60000))
until main_up; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the main window did not appear"
    kill -0 "$app" 2>/dev/null || fail "the program ended during the splash"
    shot="$work/shot-${#shots[@]}.rgb"
    import -window root -crop "${sw}x$sh+$sx+$sy" -depth 8 "rgb:$shot"
    shots+=("$shot")
    if [ "${#shots[@]}" -gt 40 ]; then sleep 0.3; fi
done

check_splash_states "${#shots[@]}" < <($screen scaled "$picture" "$ratio" "$sx" "$sy" "$sw" "$sh" "${shots[@]}")

kill "$app" 2>/dev/null || true
echo "$test_name: PASS"
