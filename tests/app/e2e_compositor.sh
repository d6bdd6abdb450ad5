#!/usr/bin/env bash
# End to end under a compositor that draws the screen, over a patterned desktop: the splash fades
# in over what is really behind it (read back from the screen) and holds the picture, centred;
# the main and about windows are centred by their outer frames; " Fermer" ends with exit code 0.
#   mutter, kwin   GNOME's and Plasma's compositors nested in the Xvfb, as their Wayland sessions
#                  start a program: WAYLAND_DISPLAY, DISPLAY (their XWayland) and
#                  XDG_SESSION_TYPE=wayland set, QT_QPA_PLATFORM unset
#   wayland-only   mutter without XWayland: no X display at all; the compositor places the windows
#   picom          picom on the Xvfb itself; a window behind the splash changes colour mid-fade
# Usage: e2e_compositor.sh PROGRAM SPLASH.bmp mutter|kwin|wayland-only|picom
#        (DISPLAY: a private 1024x768 Xvfb with no window manager)
set -euo pipefail

program=$1
picture=$2
desktop=$3
# Debian's python3-xlib lives with the system's Python, whatever python3 is first on the PATH.
python=/usr/bin/python3

# shellcheck source=../support/e2e_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_common.sh" "e2e_compositor($desktop)"
private_runtime
# The compositors read their settings from the home folder: the packaged defaults only.
private_home
unset XDG_CONFIG_HOME QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE
host=$DISPLAY

start_session_bus
export NO_AT_BRIDGE=1

# --- The compositor, and the environment its session gives the programs it starts. ---
session_env=$work/session.env
# The session's own program stays while the test runs, so the compositor keeps going; it is
# stopped with the rest at the end.
session=(sh -c 'echo $$ >"$0.pid" && env >"$0.tmp" && mv "$0.tmp" "$0" && exec sleep 86400'
    "$session_env")
case $desktop in
    mutter | wayland-only)
        options=()
        [ "$desktop" = wayland-only ] && options=(--no-x11)
        MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 mutter --nested --wayland \
            --wayland-display=wayland-davi "${options[@]}" -- "${session[@]}" \
            >"$work/compositor.log" 2>&1 &
        pids+=($!)
        ;;
    kwin)
        # Debian's binary carries a file capability that some machines refuse; a copy has none.
        cp /usr/bin/kwin_wayland "$work/kwin_wayland"
        "$work/kwin_wayland" --x11-display "$host" --width 1024 --height 768 --xwayland \
            --no-lockscreen --no-global-shortcuts --no-kactivities --socket wayland-davi \
            "$(printf '%q ' "${session[@]}")" >"$work/compositor.log" 2>&1 &
        pids+=($!)
        ;;
    picom)
        printf 'DISPLAY=%s\n' "$host" >"$session_env"
        ;;
    *) fail "unknown desktop $desktop" ;;
esac
wait_for 60 test -s "$session_env"
[ -s "$session_env.pid" ] && pids+=("$(cat "$session_env.pid")")
session_var() { sed -n "s/^$1=//p" "$session_env"; }
if [ -n "$(session_var DISPLAY)" ] && [ "$desktop" != wayland-only ]; then
    export DISPLAY XAUTHORITY
    DISPLAY=$(session_var DISPLAY)
    XAUTHORITY=$(session_var XAUTHORITY)
    [ -n "$XAUTHORITY" ] || unset XAUTHORITY
else
    unset DISPLAY XAUTHORITY
fi
app_env=()
if [ "$desktop" != picom ]; then
    app_env=(WAYLAND_DISPLAY="$(session_var WAYLAND_DISPLAY)" XDG_SESSION_TYPE=wayland)
    [ "$(session_var WAYLAND_DISPLAY)" = wayland-davi ] || fail "no Wayland display in the session"
fi
if [ "$desktop" = wayland-only ]; then
    # Natively on Wayland, EGL unloads Mesa's driver at exit, leaving one allocation of the
    # driver's own whose stack LeakSanitizer can then no longer name, nor any suppression reach.
    # The sanitized run still checks this program for memory errors; the other tests, the same
    # code for leaks.
    app_env+=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
fi

# Shots of the host server: mutter's and KWin's output nested in it, or picom's own.
shoot() { DISPLAY=$host import -window root -depth 8 "rgb:$1"; }

# --- The patterned desktop (an X11 desktop window), and under picom a window that changes. ---
if [ "$desktop" != wayland-only ]; then
    "$python" "$here/backdrop.py" desktop 1024 768 >"$work/desktop.out" 2>&1 &
    pids+=($!)
    wait_for 60 grep -q mapped "$work/desktop.out"
fi
change=()
if [ "$desktop" = picom ]; then
    mkfifo "$work/colour.fifo"
    "$python" "$here/backdrop.py" colour 200 250 624 268 200,30,30 <"$work/colour.fifo" \
        >"$work/colour.out" 2>&1 &
    pids+=($!)
    exec 7>"$work/colour.fifo"
    wait_for 30 grep -q mapped "$work/colour.out"
    picom --config /dev/null --backend xrender >"$work/compositor.log" 2>&1 &
    pids+=($!)
    wait_for 30 "$python" "$here/backdrop.py" composited
    change=(--change 200,250,624,268,40,60,220)
fi
$screen pattern 1024 768 "$work/pattern.ppm"
still_since=""
pattern_shown() {
    shoot "$work/before.rgb"
    if [ "$desktop" = wayland-only ]; then
        # Nothing tells when the compositor has drawn its own background (mutter 48 draws one
        # some frames after it takes clients, mutter 43 leaves black): the screen holding still
        # for a second is the desktop.
        if [ -z "$still_since" ] || ! cmp -s "$work/before.rgb" "$work/still.rgb"; then
            cp "$work/before.rgb" "$work/still.rgb"
            still_since=$(now_ms)
            return 1
        fi
        [ $(($(now_ms) - still_since)) -ge 1000 ]
        return
    fi
    # The desktop is exactly the pattern around where the splash will be (its top rows, where
    # no cursor is drawn).
    cmp -s <(tail -c +17 "$work/pattern.ppm" | head -c $((3 * 1024 * 200)) | tail -c $((3 * 1024 * 40))) \
        <(head -c $((3 * 1024 * 200)) "$work/before.rgb" | tail -c $((3 * 1024 * 40)))
}
wait_for 30 pattern_shown

# --- The program, started as the session starts programs; shots until the main window is up. ---
env "${app_env[@]}" "$program" >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
main=""
start=$(now_ms)
splash_over() {
    # Without X, nothing tells when the main window is up: the splash is over by then.
    [ -n "${DISPLAY:-}" ] || { [ $(($(now_ms) - start)) -ge 9000 ]; return; }
    main_up
}
changed_at=""
shot_taken() {
    if [ -n "${DISPLAY:-}" ] && [ ! -s "$work/splash.props" ] && app_splash_up; then
        xprop -id "$splash" _NET_WM_WINDOW_TYPE _NET_WM_STATE _MOTIF_WM_HINTS _NET_FRAME_EXTENTS \
            >"$work/splash.props" 2>&1 || true
    fi
    if [ ${#change[@]} -gt 0 ] && [ -z "$changed_at" ] && ! cmp -s "$1" "$work/before.rgb"; then
        # The splash is up: the window behind it changes colour at once, as a loaded machine may
        # take only two or three shots in the whole second of the fade.
        echo 40,60,220 >&7
        changed_at=${#shots[@]}
    fi
}
shoot_splash 0.3 splash_over shoot "$work/program.log"

mapfile -t states < <("$python" "$here/composited.py" "$picture" 1024 768 "$work/before.rgb" \
    "${change[@]}" "${shots[@]}")
place=${states[${#states[@]} - 1]}
unset 'states[${#states[@]}-1]'
echo "$test_name: ${#shots[@]} shots: ${states[*]}"
echo "$test_name: picture $place"
[ "$place" != "not found" ] || fail "no shot shows the whole picture"
read -r _ x y <<<"$place"
if [ "$desktop" != wayland-only ]; then
    [ "$x $y" = "${splash_place[*]:0:2}" ] || fail "the splash is at $x,$y, not centred at 351,306"
fi
# Before the first held picture: the desktop or fade frames, the fade never going back; after the
# last one, the main window may cover the place.
fades=0 holds=0 last=0 seen_held=0 appeared=""
for i in "${!states[@]}"; do
    state=${states[i]}
    case $state in
        picture) holds=$((holds + 1)); seen_held=1 ;;
        desktop*) [ "$seen_held" -eq 0 ] || [ "$holds" -gt 0 ] || fail "desktop after the fade" ;;
        fade*)
            [ "$seen_held" -eq 0 ] || fail "a fade frame after the held picture"
            read -r _ k _ <<<"$state"
            [ "$k" -ge "$last" ] || fail "the fade went back from $last to $k"
            last=$k fades=$((fades + 1))
            ;;
        *)
            # mutter zooms a new Wayland window in over its first quarter of a second (more shots
            # the faster they come); a fade from white or black would last much longer.
            if [ "$desktop" = wayland-only ] && [ "$fades" -eq 0 ] && [ "$seen_held" -eq 0 ]; then
                appeared=${appeared:-${shot_times[i]}}
                [ $((shot_times[i] - appeared)) -le 500 ] && continue
            fi
            [ "$seen_held" -eq 1 ] || fail "a shot during the fade shows neither desktop, fade nor picture"
            ;;
    esac
done
[ "$fades" -gt 0 ] || fail "no shot caught a fade frame over the desktop"
[ "$holds" -gt 0 ] || fail "no shot caught the held picture"
if [ ${#change[@]} -gt 0 ]; then
    printf '%s\n' "${states[@]}" | grep -q "^fade .* over the change$" ||
        fail "no fade frame caught over the window's new colour"
fi
echo "$test_name: $fades fade frames over what was behind, $holds of the held picture"

# --- On X11 the splash says what it is: a splash (which window managers leave undecorated),
# without a frame, out of task bars. ---
if [ -n "${DISPLAY:-}" ]; then
    [ -s "$work/splash.props" ] || fail "the splash's X11 window was never seen"
    props=$(cat "$work/splash.props")
    grep -q '^_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_SPLASH\b' <<<"$props" ||
        fail "the splash is not a splash window: $props"
    if grep -q '^_NET_FRAME_EXTENTS(CARDINAL) = ' <<<"$props"; then
        grep -q '^_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0$' <<<"$props" ||
            fail "the splash got a frame: $props"
    fi
    grep -q '_NET_WM_STATE_SKIP_TASKBAR' <<<"$props" || fail "the splash has a task-bar entry: $props"
    echo "$test_name: the splash is a splash window, without a frame:" $props
fi

# Input as the user gives it: the host server's pointer and keys reach the nested compositor.
host_click() { # CONTROL of the main window
    local mx my x y
    read -r mx my _ < <(geometry_of "$main")
    read -r x y < <(centre_of "$1")
    DISPLAY=$host xdotool mousemove --sync $((mx + x)) $((my + y)) click 1
}
if [ -z "${DISPLAY:-}" ]; then
    # Only Wayland: the compositor places the windows where it likes; Alt+F4 closes the main
    # window, which has the focus, as " Fermer" does.
    sleep 1
    DISPLAY=$host xdotool mousemove --sync 1000 740 key alt+F4
    expect_exit_0 "$app" 20 "$work/program.log"
    echo "$test_name: PASS"
    exit 0
fi

# --- The main and about windows: centred by their outer frames. ---
if [ "$desktop" = picom ]; then
    echo "$test_name: no window manager gives frames here"
else
    wait_for 20 has_frame "$main"
    sleep 0.5 # a window manager that tells the frame late re-centres the window once
    check_centred "main window" "$main"
fi
host_click BitBtn2 # " A propos"
about=""
about_framed() { about_up && { [ "$desktop" = picom ] || has_frame "$about"; }; }
wait_for 20 about_framed
if [ "$desktop" = mutter ] && [ "$(mutter --version | sed -n 's/^mutter \([0-9]*\).*/\1/p')" -ge 48 ]; then
    # Known on Debian 13: mutter 48 places this transient window itself, some runs leaving its
    # frame one title bar above the centre; not yet settled.
    sleep 0.5
    check_centred "about window" "$about" known
elif [ "$desktop" != picom ]; then
    sleep 0.5
    check_centred "about window" "$about"
fi

# --- " Fermer" on the main window ends the program with exit code 0. ---
host_click BitBtn3 # " Fermer"
expect_exit_0 "$app" 20 "$work/program.log"
echo "$test_name: PASS"
