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
