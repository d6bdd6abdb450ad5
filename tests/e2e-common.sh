# Shared harness of the end-to-end scripts: a work folder, background processes stopped at exit,
# failure and polling helpers. Set test_name, then source this file.

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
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

# After `app` is set to the program's process: its windows by title, and its first visible
# window (the splash), kept in `splash`.
window_of_app_named() { xdotool search --all --onlyvisible --pid "$app" --name "$1" 2>/dev/null | head -n 1 || true; }
splash=""
app_splash_up() {
    splash=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1 || true)
    [ -n "$splash" ]
}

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

# check_splash_states COUNT < STATES: one line for each of the COUNT screenshots, in order, as
# tests/app/screen.py prints them. Each shows the desktop, a fade frame mixing desktop and picture, or the whole picture,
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
