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

# shellcheck source=../e2e-common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e-common.sh" "e2e_scaled($ratio)"
private_runtime

read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
# Qt rounds to the nearest device pixel; the splash's logical place on 1024x768 is 351,306.
device() { python3 -c "import sys; r = float(sys.argv[1]); print(*(int(float(v) * r + 0.5) for v in sys.argv[2:]))" "$ratio" "$@"; }
read -r want_width want_height < <(device 1024 768)
[ "$screen_width $screen_height" = "$want_width $want_height" ] ||
    fail "the server is ${screen_width}x$screen_height, not 1024x768 logical pixels at $ratio"
read -r sx sy sw sh < <(device "${splash_place[@]}")

dpi=$(device 96)
echo "Xft.dpi: $dpi" | xrdb -nocpp -merge

# Shots of the splash's device pixels.
shoot_splash_place() { import -window root -crop "${sw}x$sh+$sx+$sy" -depth 8 "rgb:$1"; }

# --- The patterned desktop: a full-screen window that stays open. ---
$screen pattern "$screen_width" "$screen_height" "$work/desktop.ppm"
display -geometry +0+0 -borderwidth 0 "$work/desktop.ppm" &
pids+=($!)
desktop_up() {
    shoot_splash_place "$work/desktop.rgb" &&
        [ "$($screen scaled "$picture" "$ratio" "$sx" "$sy" "$sw" "$sh" "$work/desktop.rgb")" = desktop ]
}
wait_for 60 desktop_up

# --- The splash: its logical size and place, in device pixels. ---
"$program" &
app=$!
pids+=("$app")
wait_for 30 window_up splash app_windows
expect_place "the splash's device pixels" "$splash" "$sx" "$sy" "$sw" "$sh"

# --- Shots of the splash's device pixels until the main window appears. ---
shoot_splash 0.3 main_up shoot_splash_place
check_splash_states "${#shots[@]}" < <($screen scaled "$picture" "$ratio" "$sx" "$sy" "$sw" "$sh" "${shots[@]}")

kill "$app" 2>/dev/null || true
echo "$test_name: PASS"
