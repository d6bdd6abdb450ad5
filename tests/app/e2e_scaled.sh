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

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" "e2e_scaled($ratio)"
private_runtime

scaled_screen "$ratio"
echo "Xft.dpi: $(device 96)" | xrdb -nocpp -merge
show_patterned_desktop "$picture"

# --- The splash: its logical size and place, in device pixels. ---
"$program" &
app=$!
pids+=("$app")
wait_for 30 window_up splash app_windows
expect_place "the splash's device pixels" "$splash" "${splash_device[@]}"

# --- Shots of the splash's device pixels until the main window appears. ---
shoot_splash 0.3 main_up shoot_splash_place
check_fade_over_pattern "$picture"

kill "$app" 2>/dev/null || true
echo "$test_name: PASS"
