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
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

test_name="e2e_wm($wm)"
# shellcheck source=../e2e-common.sh
source "$here/../e2e-common.sh"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The window managers read their settings from the home folder: the packaged defaults only.
export HOME=$work/home
mkdir "$HOME"
unset XDG_CONFIG_HOME

# --- The window manager, until it announces itself on the root window. ---
case $wm in
    openbox)
        openbox --sm-disable >"$work/wm.log" 2>&1 &
        pids+=($!)
        ;;
    xfwm4 | kwin)
        # Both keep their settings behind a session bus (xfconf, KWin's own): a private one.
        dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --nofork --print-address=3 \
            3>"$work/bus-address" >"$work/bus.log" 2>&1 &
        pids+=($!)
        wait_for 30 test -s "$work/bus-address"
        if [ "$wm" = xfwm4 ]; then
            DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address") NO_AT_BRIDGE=1 \
                xfwm4 --compositor=off >"$work/wm.log" 2>&1 &
        else
            # KWin as on Plasma's X11 session, its compositing off as with the others.
            DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address") KWIN_COMPOSE=N \
                kwin_x11 >"$work/wm.log" 2>&1 &
        fi
        pids+=($!)
        ;;
    *) fail "unknown window manager $wm" ;;
esac
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 30 wm_up

client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
# Prints "LEFT RIGHT TOP BOTTOM" of the frame the window manager gives a window.
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,; }
# Prints "X Y WIDTH HEIGHT" of a window's outer frame.
frame_geometry() {
    local x y w h l r t b
    read -r x y w h < <(client_geometry "$1")
    read -r l r t b < <(frame_extents "$1")
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
is_centred() { # WINDOW
    local x y w h
    read -r x y w h < <(frame_geometry "$1")
    [ "$x $y" = "$(((1024 - w) / 2)) $(((768 - h) / 2))" ]
}
check_centred() { # NAME WINDOW
    local x y w h
    read -r x y w h < <(frame_geometry "$2")
    is_centred "$2" ||
        fail "$1: frame ${w}x$h at $x,$y, not centred at $(((1024 - w) / 2)),$(((768 - h) / 2))"
    echo "$test_name: $1: frame ${w}x$h centred at $x,$y"
}

"$program" &
app=$!
pids+=("$app")

# --- The splash: no frame, centred on the screen. ---
wait_for 30 app_splash_up
read -r x y w h < <(client_geometry "$splash")
[ "$x $y $w $h" = "351 306 322 156" ] || fail "splash at $x,$y, ${w}x$h, not 351,306 322x156"
# KWin publishes no extents for a window it does not decorate; the window it is put in tells.
splash_frame=$(frame_extents "$splash")
[ "$splash_frame" = "0 0 0 0" ] || { [ -z "$splash_frame" ] && [ "$wm" = kwin ]; } ||
    fail "the splash got a frame: $splash_frame"
parent=$(xwininfo -children -id "$splash" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
if [ "$((parent))" -ne "$(($(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')))" ]; then
    read -r _ _ pw ph < <(client_geometry "$parent")
    [ "$pw $ph" = "322 156" ] || fail "the splash was put in a frame of ${pw}x$ph"
fi

# --- The main window: centred by its frame. ---
main=""
main_up() {
    main=$(window_of_app_named '^Davi Diriz 1\.0$')
    [ -n "$main" ] && [ -n "$(frame_extents "$main")" ]
}
wait_for 60 main_up
read -r l r t b < <(frame_extents "$main")
[ "$t" -gt 0 ] || fail "$wm gave the main window no title bar"
if [ "$wm" = kwin ]; then
    # Centred again once the frame is known, within moments, and left there.
    wait_for 5 is_centred "$main"
    sleep 1
fi
check_centred "main window" "$main"

# --- The about window: centred by its frame from the moment it appears, transient, normal. ---
xdotool mousemove --sync --window "$main" 440 358 click 1 # BitBtn2, " A propos": 384,344, 113 x 30
about=""
about_up() {
    about=$(window_of_app_named '^A propos$')
    [ -n "$about" ] && [ -n "$(frame_extents "$about")" ]
}
wait_for 20 about_up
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
xdotool mousemove --sync --window "$main" 592 359 click 1 # BitBtn3, " Fermer": 536,344, 113 x 30
expect_exit_0 "$app" 20
echo "$test_name: PASS"
