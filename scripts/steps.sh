# Timed steps of the Windows build scripts, sourced by them: step NAME COMMAND... says NAME, runs
# COMMAND and says how long it took, and a failure is said once, under the script's name.
step_script=${0##*/}
trap 'echo "== $step_script: FAILED (exit code $?)" >&2' ERR
step() {
    local name=$1 start=$SECONDS
    shift
    echo "== $step_script: $name"
    "$@"
    echo "== $step_script: $name done in $((SECONDS - start)) s"
}
