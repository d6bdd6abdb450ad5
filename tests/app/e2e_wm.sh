#!/usr/bin/env bash
# End to end under a window manager (openbox, xfwm4 or KWin): the splash is placed frameless, the
# main and about windows are centred by their outer frame, and the about window is transient for the
# main window: a normal window with its title-bar buttons that stays above the main window when the
# main window is clicked. openbox and xfwm4 tell the frame before mapping: both windows are centred
# from their first mapping. KWin tells it only after: the main window is centred again once, and the
# about window, framed like it, appears centred.
# Usage: e2e_wm.sh PROGRAM openbox|xfwm4|kwin   (DISPLAY: a 1024x768 server with no window manager yet)
set -euo pipefail

program=$1
wm=$2

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" "e2e_wm($wm)"
private_runtime
# The window managers read their settings from the home folder: the packaged defaults only.
private_home
unset XDG_CONFIG_HOME

# --- The window manager, until it announces itself on the root window. ---
case $wm in
    openbox) start_window_manager openbox --sm-disable ;;
    xfwm4 | kwin)
        # Both keep their settings behind a session bus (xfconf, KWin's own): a private one, which
        # only the window manager is told of.
        start_session_bus
        if [ "$wm" = xfwm4 ]; then
            start_window_manager env NO_AT_BRIDGE=1 xfwm4 --compositor=off
        else
            # KWin as on Plasma's X11 session, its compositing off as with the others.
            start_window_manager env KWIN_COMPOSE=N kwin_x11
        fi
        unset DBUS_SESSION_BUS_ADDRESS
        ;;
    *) fail "unknown window manager $wm" ;;
esac

"$program" &
app=$!
pids+=("$app")

# --- The splash: no frame, centred on the screen. ---
wait_for 30 app_splash_up
expect_place "the splash" "$splash" "${splash_place[@]}"
# KWin publishes no extents for a window it does not decorate; the window it is put in tells.
splash_frame=$(frame_extents "$splash")
[ "$splash_frame" = "0 0 0 0" ] || { [ -z "$splash_frame" ] && [ "$wm" = kwin ]; } ||
    fail "the splash got a frame: $splash_frame"
parent=$(xwininfo -children -id "$splash" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
if [ "$((parent))" -ne "$(($(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')))" ]; then
    read -r _ _ pw ph < <(geometry_of "$parent")
    [ "$pw $ph" = "322 156" ] || fail "the splash was put in a frame of ${pw}x$ph"
fi

# --- The main window: centred by its frame. ---
main=""
main_framed() { main_up && has_frame "$main"; }
wait_for 60 main_framed
read -r l r t b < <(frame_extents "$main")
[ "$t" -gt 0 ] || fail "$wm gave the main window no title bar"
if [ "$wm" = kwin ]; then
    # Centred again once the frame is known, within moments, and left there.
    wait_for 5 is_centred "$main"
    sleep 1
fi
check_centred "main window" "$main"

# --- The about window: centred by its frame from the moment it appears, transient, normal. ---
click "$main" BitBtn2 # " A propos"
about=""
about_framed() { about_up && has_frame "$about"; }
wait_for 20 about_framed
check_centred "about window (as it appeared)" "$about"
sleep 1
check_centred "about window (a second later)" "$about"
transient=$(xprop -id "$about" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
[ "$((transient))" -eq "$((main))" ] || fail "the about window is not transient for the main window: '$transient'"
xprop -id "$about" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_NORMAL$' ||
    fail "the about window is not a normal window: $(xprop -id "$about" _NET_WM_WINDOW_TYPE)"
[ "$(frame_extents "$about")" = "$(frame_extents "$main")" ] ||
    fail "the about window's frame ($(frame_extents "$about")) differs from the main window's"
actions=$(xprop -id "$about" _NET_WM_ALLOWED_ACTIONS)
for action in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT CLOSE MOVE RESIZE; do
    grep -q "_NET_WM_ACTION_$action\b" <<<"$actions" || fail "the about window cannot $action: $actions"
done
echo "$test_name: about window $about transient for $main, normal, with a normal frame"

# --- A click in the main window activates it, and the about window stays above it. ---
xdotool mousemove --sync --window "$main" 20 330 click 1 # the face beside "Options valorisantes"
main_active() { [ "$(($(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p' | cut -d, -f1)))" -eq "$((main))" ]; }
wait_for 10 main_active
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ,)
read -ra order <<<"$stacking"
top=${order[${#order[@]} - 1]}
[ "$((top))" -eq "$((about))" ] || fail "after a click in the main window the stack is $stacking: the about window is not on top"
echo "$test_name: after a click in the main window the about window stays above it"

# --- " Fermer" on the main window ends the program with exit code 0. ---
click "$main" BitBtn3 # " Fermer"
expect_exit_0 "$app" 20
echo "$test_name: PASS"
