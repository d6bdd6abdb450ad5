# The project's scripts say what they do through these, each line under the script's name:
#   step NAME COMMAND...  says NAME, runs COMMAND and says how long it took ("== NAME", "== NAME done in N s")
#   say MESSAGE           says MESSAGE with the seconds since the script began ("[N s] MESSAGE")
#   fail MESSAGE          says MESSAGE as the failure, likewise timed, and ends the script
# A failure anywhere else is said once, under the script's name.
step_script=${0##*/}
step_script=${step_script%.sh}
step_script_start=$SECONDS
trap 'echo "== $step_script: FAILED (exit code $?)" >&2' ERR
step() {
    local name=$1 start=$SECONDS
    shift
    echo "== $step_script: $name"
    "$@"
    echo "== $step_script: $name done in $((SECONDS - start)) s"
}
say() { echo "$step_script: [$((SECONDS - step_script_start)) s] $*"; }
fail() {
    echo "$step_script: [$((SECONDS - step_script_start)) s] FAIL: $*" >&2
    exit 1
}
