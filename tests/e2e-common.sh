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

# After `app` is set to the program's process: its windows by title, and its first visible
# window (the splash), kept in `splash`.
window_of_app_named() { xdotool search --all --onlyvisible --pid "$app" --name "$1" 2>/dev/null | head -n 1 || true; }
splash=""
app_splash_up() {
    splash=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1 || true)
    [ -n "$splash" ]
}
