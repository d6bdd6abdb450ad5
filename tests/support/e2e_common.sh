# Shared harness of the end-to-end scripts: a work folder, background processes stopped at exit,
# waits, the program's windows and their frames, clicks on its controls, screenshots and the
# splash's fade. Sourced with the test's name: source e2e_common.sh NAME.

test_name=$1
# The folders of the script that sources this file and of the source tree.
here=$(cd "$(dirname "${BASH_SOURCE[1]:-$0}")" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
screen="python3 $source_dir/tests/support/screen.py"
work=$(mktemp -d)
pids=()
# The processes PIDs started, with their children and grandchildren (a compositor starts its own
# X server and helpers), listed before any is stopped so that none escapes to init unseen.
process_tree() {
    local pid
    for pid in "$@"; do
        echo "$pid"
        # shellcheck disable=SC2046
        process_tree $(ps -o pid= --ppid "$pid" 2>/dev/null)
    done
}
cleanup() {
    local tree=() pid deadline
    [ ${#pids[@]} -eq 0 ] || mapfile -t tree < <(process_tree "${pids[@]}")
    for pid in "${tree[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    # A stopped compositor still writes its settings on the way out: remove the work folder only
    # once every process has ended, or it may find a file appear in a folder it is emptying.
    deadline=$(($(date +%s) + 10))
    for pid in "${tree[@]}"; do
        while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work"; }
}
trap cleanup EXIT

fail() {
    echo "$test_name: FAIL: $*" >&2
    exit 1
}
now_ms() { date +%s%3N; }

# wait_for SECONDS COMMAND...: runs COMMAND until it succeeds, or fails the test at the deadline.
wait_for() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "timed out waiting for: $*"
        sleep 0.02
    done
}

# private_runtime, private_home: XDG_RUNTIME_DIR and an empty HOME of the test's own.
private_runtime() {
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
private_home() {
    export HOME=$work/home
    mkdir "$HOME"
}

# start_session_bus: a private session bus at $XDG_RUNTIME_DIR/bus, stopped at exit, its address
# exported in DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
    dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --nofork --print-address=3 \
        3>"$work/bus-address" >"$work/bus.log" 2>&1 &
    pids+=($!)
    wait_for 30 test -s "$work/bus-address"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
    export DBUS_SESSION_BUS_ADDRESS
}

# screen_reader_on: as on a desktop where a screen reader runs, the session's accessibility bus is
# up and says so before the program starts, which is when Qt asks.
screen_reader_on() {
    bus_call() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@" >/dev/null; }
    wait_for 30 bus_call org.a11y.Bus.GetAddress
    bus_call org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
        string:ScreenReaderEnabled variant:boolean:true
}

# start_window_manager COMMAND...: starts it (its output in wm.log), stopped at exit, and waits
# until it announces itself on the root window.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_window_manager() {
    "$@" >"$work/wm.log" 2>&1 &
    pids+=($!)
    wait_for 30 wm_up
}

# --- Windows, where they stand and their frames. ---
# geometry_of WINDOW: "X Y WIDTH HEIGHT" of a window's client area on the screen.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
# expect_place NAME WINDOW X Y [WIDTH HEIGHT]: fails unless the window's client area is there.
expect_place() {
    local x y w h
    read -r x y w h < <(geometry_of "$2")
    if [ $# -gt 4 ]; then
        [ "$x $y $w $h" = "$3 $4 $5 $6" ] || fail "$1 at $x,$y, ${w}x$h, not $3,$4 $5x$6"
    else
        [ "$x $y" = "$3 $4" ] || fail "$1 (${w}x$h) is at $x,$y, not $3,$4"
    fi
    echo "$test_name: $1 at $x,$y, ${w}x$h"
}
# frame_extents WINDOW: "LEFT RIGHT TOP BOTTOM" of the frame a window manager gives it, if it tells.
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,; }
has_frame() { [ -n "$(frame_extents "$1")" ]; }
# frame_geometry WINDOW: "X Y WIDTH HEIGHT" of a window's outer frame.
frame_geometry() {
    local x y w h l r t b
    read -r x y w h < <(geometry_of "$1")
    read -r l r t b < <(frame_extents "$1")
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
is_centred() { # WINDOW, by its outer frame on the 1024x768 screen
    local x y w h
    read -r x y w h < <(frame_geometry "$1")
    [ "$x $y" = "$(((1024 - w) / 2)) $(((768 - h) / 2))" ]
}
check_centred() { # NAME WINDOW [known]: with "known", an off-centre frame is reported, not failed
    local x y w h
    read -r x y w h < <(frame_geometry "$2")
    if ! is_centred "$2"; then
        local what="$1: frame ${w}x$h at $x,$y, not centred at $(((1024 - w) / 2)),$(((768 - h) / 2))"
        [ "${3:-}" = known ] || fail "$what"
        echo "$test_name: KNOWN: $what"
        return
    fi
    echo "$test_name: $1: frame ${w}x$h centred at $x,$y"
}

# --- The program's windows, once `app` is its process. ---
# window_up VARIABLE COMMAND...: whether COMMAND prints a window (or more), then kept in VARIABLE.
window_up() {
    local _found
    _found=$("${@:2}")
    [ -n "$_found" ] || return 1
    printf -v "$1" %s "$_found"
}
app_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null || true; }
window_named() { xdotool search --all --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }
window_of_app_named() { xdotool search --all --onlyvisible --pid "$app" --name "$1" 2>/dev/null | head -n 1 || true; }
# Its windows by title, kept in main, about and box: the program's own (window_of_app_named), or
# any process's where the program runs under another one (find_window=window_named).
find_window=window_of_app_named
main_up() { window_up main "$find_window" '^Davi Diriz 1\.0$'; }
about_up() { window_up about "$find_window" '^A propos$'; }
about_gone() { ! about_up; }
box_up() { window_up box "$find_window" '^Davidiriz$'; }
box_gone() { ! box_up; }
# Its first visible window, the splash, kept in splash.
splash=""
first_app_window() { app_windows | head -n 1; }
app_splash_up() { window_up splash first_app_window; }

# expect_exit_0 PID SECONDS [OUTPUT_FILE]: waits up to SECONDS for the program PID, a child of
# this shell, to end after " Fermer", and fails unless its exit code is 0 (quoting OUTPUT_FILE).
process_ended() { ! kill -0 "$1" 2>/dev/null; }
expect_exit_0() {
    local status=0
    wait_for "$2" process_ended "$1"
    wait "$1" || status=$?
    if [ "$status" -ne 0 ]; then
        fail "exit code $status after \" Fermer\"${3:+: $(cat "$3")}"
    fi
}

# --- The controls, where the forms' .ui files put them: "X Y WIDTH HEIGHT" in their window's
# client area by FORM.NAME, a main-window control by its name alone (Edit1, TForm2.BitBtn1). ---
declare -A controls=()
read_controls() {
    local name place
    while read -r name place; do
        controls[$name]=$place
        [[ $name != TForm1.* ]] || controls[${name#TForm1.}]=$place
    done < <(python3 "$source_dir/tests/support/controls.py" "$source_dir/ui/Unit1.ui" "$source_dir/ui/Unit2.ui")
}
read_controls
[ -n "${controls[BitBtn3]:-}" ] || fail "no controls read from $source_dir/ui"
# centre_of CONTROL: "X Y" of its middle.
centre_of() {
    local x y w h
    read -r x y w h <<<"${controls[$1]:?no control $1}"
    echo $((x + w / 2)) $((y + h / 2))
}
# click WINDOW CONTROL: a click at the control's middle. client_x, client_y: where the client area
# starts in the X window, 0 but under Wine, which draws the frame inside it.
client_x=0 client_y=0
click() {
    local x y
    read -r x y < <(centre_of "$2")
    xdotool mousemove --sync --window "$1" $((client_x + x)) $((client_y + y)) click 1
}
# enter_and_calculate MILEAGE GUIDE: typed into Edit1 and Edit2 of the main window, then
# BitBtn1, "  Effectuer le calcul".
enter_and_calculate() {
    click "$main" Edit1
    xdotool type --delay 30 "$1"
    click "$main" Edit2
    xdotool type --delay 30 "$2"
    click "$main" BitBtn1
}
keys() { xdotool key --clearmodifiers "$@"; }
# copied_by KEYS...: presses them and prints what they put on the clipboard; a marker put there
# first tells the copy from what an earlier one left.
copied_by() {
    local marker=e2e-nothing-copied-yet
    printf '%s' "$marker" | xclip -i -selection clipboard
    holds_marker() { [ "$(xclip -o -selection clipboard 2>/dev/null | head -c 64)" = "$marker" ]; }
    wait_for 20 holds_marker
    keys "$@"
    changed() { ! holds_marker; }
    wait_for 20 changed
    xclip -o -selection clipboard
}
# text_of CONTROL: the text of a control of the main window, through the clipboard.
text_of() {
    click "$main" "$1"
    copied_by ctrl+a ctrl+c
}
# With red_in CONTROL (how many clearly red pixels the screen shows in a control of the main
# window): the result fields Edit3 and Edit4, empty at start, show the two prices in red.
expect_no_prices() {
    [ "$(red_in Edit3)" -eq 0 ] || fail "the first price field is not empty at start"
    [ "$(red_in Edit4)" -eq 0 ] || fail "the second price field is not empty at start"
}
prices_shown() { [ "$(red_in Edit3)" -gt 5 ] && [ "$(red_in Edit4)" -gt 5 ]; }

# --- Screenshots of a 1024x768 screen, a known desktop of one colour, and the splash over it. ---
desktop_rgb=40,160,90
screen_width=1024
# The splash: the picture (322 x 156) centred on the screen.
splash_place=(351 306 322 156)
shot() { import -window root -depth 8 "rgb:$1"; }
# red_in CONTROL of the main window, whose client area is at main_x, main_y on the screen.
red_in() {
    local x y w h
    read -r x y w h <<<"${controls[$1]:?no control $1}"
    shot "$work/main.rgb"
    $screen red "$work/main.rgb" $screen_width $((main_x + client_x + x)) $((main_y + client_y + y)) "$w" "$h" 170 90
}
# show_plain_desktop: a full-screen window of one colour that stays open.
show_plain_desktop() {
    convert -size 1024x768 "xc:rgb($desktop_rgb)" "$work/desktop.png"
    display -geometry +0+0 -borderwidth 0 -title desktop "$work/desktop.png" &
    pids+=($!)
    desktop_up() {
        shot "$work/desktop.rgb" && [ "$($screen colour "$work/desktop.rgb" $screen_width 512 384)" = "$desktop_rgb" ]
    }
    wait_for 30 desktop_up
}
# expect_splash_first SECONDS COMMAND...: waits for the program's first window, which COMMAND
# prints: it must be alone and at the splash's place. Kept in splash, the time it came in mapped.
expect_splash_first() {
    wait_for "$1" window_up splash "${@:2}"
    mapped=$(now_ms)
    [ "$(echo "$splash" | wc -l)" -eq 1 ] || fail "more than one window at first: $splash"
    expect_place "the splash" "$splash" "${splash_place[@]}"
}

# shoot_splash PAUSE OVER SHOOT [OUTPUT_FILE]: until OVER succeeds (main_up: the main window is up),
# SHOOT FILE takes one shot after another into the array shots, with the time each was taken (ms)
# in shot_times, and shot_taken FILE sees each where the script defines it. The program must keep
# running (else OUTPUT_FILE is quoted), and the main window come within 60 s.
shoot_splash() {
    local pause=$1 over=$2 shoot=$3 output=${4:-} deadline file
    deadline=$(($(now_ms) + 60000))
    shots=()
    shot_times=()
    while :; do
        kill -0 "$app" 2>/dev/null || fail "the program ended during the splash${output:+: $(cat "$output")}"
        if "$over"; then break; fi
        [ "$(now_ms)" -lt "$deadline" ] || fail "the main window did not appear"
        file="$work/shot-${#shots[@]}.rgb"
        "$shoot" "$file"
        shots+=("$file")
        shot_times+=("$(now_ms)")
        if declare -F shot_taken >/dev/null; then shot_taken "$file"; fi
        # Once the picture is whole, one shot every PAUSE seconds is enough for the three-second hold.
        if [ "${#shots[@]}" -gt 40 ]; then sleep "$pause"; fi
    done
}

# check_splash_states COUNT < STATES: one line for each of the COUNT screenshots, in order, as
# tests/support/screen.py prints them. Each shows the desktop, a fade frame mixing desktop and picture, or the whole picture,
# but the last, which may catch the main window coming up; at least one fade frame and one shot
# of the held picture were caught.
check_splash_states() {
    local states i fades=0 holds=0
    mapfile -t states
    echo "$test_name: splash states seen: ${states[*]}"
    [ "${#states[@]}" -eq "$1" ] || fail "${#states[@]} splash states read for $1 screenshots"
    for ((i = 0; i < ${#states[@]}; i++)); do
        case ${states[i]} in
            fade*) fades=$((fades + 1)) ;;
            picture) holds=$((holds + 1)) ;;
            desktop) ;;
            *) [ "$i" -eq $((${#states[@]} - 1)) ] ||
                fail "screenshot $i shows neither desktop, fade frame nor picture" ;;
        esac
    done
    [ "$fades" -gt 0 ] || fail "no screenshot caught a fade frame mixing desktop and picture"
    [ "$holds" -gt 0 ] || fail "no screenshot showed the whole picture during the hold"
}
# check_fade_over_plain_desktop PICTURE: the shots of the whole screen, over the plain desktop.
check_fade_over_plain_desktop() {
    check_splash_states "${#shots[@]}" < <($screen states "$1" "$desktop_rgb" "${splash_place[@]:0:2}" \
        $screen_width "${shots[@]}")
}

# --- A screen of 1024x768 logical pixels at a device-pixel ratio, and the patterned desktop. ---
# device VALUE...: each logical value in device pixels, rounded to the nearest as Qt does.
device() {
    python3 -c "import sys; r = float(sys.argv[1]); print(*(int(float(v) * r + 0.5) for v in sys.argv[2:]))" "$ratio" "$@"
}
# scaled_screen RATIO: the server must be 1024x768 logical pixels at RATIO; sets ratio,
# screen_width, screen_height and splash_device, the splash's device rectangle.
scaled_screen() {
    ratio=$1
    read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
    [ "$screen_width $screen_height" = "$(device 1024 768)" ] ||
        fail "the server is ${screen_width}x$screen_height, not 1024x768 logical pixels at $ratio"
    read -r -a splash_device < <(device "${splash_place[@]}")
}
# shoot_splash_place FILE: a shot of the splash's device pixels.
shoot_splash_place() {
    import -window root -crop "${splash_device[2]}x${splash_device[3]}+${splash_device[0]}+${splash_device[1]}" \
        -depth 8 "rgb:$1"
}
# show_patterned_desktop PICTURE: a full-screen window of the pattern that stays open.
show_patterned_desktop() {
    $screen pattern "$screen_width" "$screen_height" "$work/desktop.ppm"
    display -geometry +0+0 -borderwidth 0 -title desktop "$work/desktop.ppm" &
    pids+=($!)
    desktop_up() {
        shoot_splash_place "$work/desktop.rgb" &&
            [ "$($screen scaled "$1" "$ratio" "${splash_device[@]}" "$work/desktop.rgb")" = desktop ]
    }
    wait_for 60 desktop_up "$1"
}
# check_fade_over_pattern PICTURE: the shots of the splash's device pixels, over the pattern.
check_fade_over_pattern() {
    check_splash_states "${#shots[@]}" < <($screen scaled "$1" "$ratio" "${splash_device[@]}" "${shots[@]}")
}
