#!/usr/bin/env bash
# Compiles every unit of the program N times, one compiler at a time, and fails unless each unit's
# objects are the same byte for byte. GCC's garbage collector waits for a heap size that it derives
# from the machine's memory and the process's limits; when it runs changes the numbering inside the
# compiler, and with it which of two equal locations the debugging information gives a variable.
# So the runs after the first compile as a machine with less memory would: under a lower
# resident-set limit, which GCC reads and the kernel does not enforce. A --param on the command line
# would not do: GCC writes its options into the debugging information.
# Usage: check-deterministic-objects.sh BUILD_DIR [N] [TARGET]
#   BUILD_DIR a configured Ninja build folder; N runs per unit (3); TARGET the program (DaviDiriz)
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 3 ]; then
    echo "usage: ${0##*/} BUILD_DIR [N] [TARGET]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
runs=${2:-3}
target=${3:-DaviDiriz}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "${0##*/}: N must be a positive number, not '$runs'" >&2; exit 2; }

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../scripts/steps.sh
source "$src/scripts/steps.sh"

[ -f "$build/build.ninja" ] || fail "$build is not a Ninja build folder (configure it with -G Ninja)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A compiler cache would hand back the first object instead of compiling again.
export CCACHE_DISABLE=1

say "building $target, so that the generated sources exist"
ninja -C "$build" "$target" >"$work/ninja.log" 2>&1 || { tail -n 30 "$work/ninja.log" >&2; fail "building $target failed"; }
mapfile -t commands < <(ninja -C "$build" -t commands "$target" | grep -E -- ' -c [^ ]+$' | grep -v -- ' -E ')
[ "${#commands[@]}" -gt 0 ] || fail "no compile command for $target in $build"

# Resident-set limits in KiB, one per run in turn; the first run has none. GCC waits for a heap of
# at most the limit, at least 4 MiB. 32 MiB and 100 MiB each changed an object of this program.
limits=("" 32768 102400 4096)

# Compiles command $1 under resident-set limit $2 (KiB, none if empty) into $3.
compile() {
    local -a words args=()
    eval "words=($1)"
    case "${words[0]##*/}" in ccache | sccache) words=("${words[@]:1}") ;; esac
    args=("${words[0]}")
    local i
    for ((i = 1; i < ${#words[@]}; i++)); do
        case "${words[i]}" in
            -o) args+=(-o "$3") && i=$((i + 1)) ;;
            -MF) args+=(-MF "$3.d") && i=$((i + 1)) ;;
            *) args+=("${words[i]}") ;;
        esac
    done
    (
        [ -z "$2" ] || ulimit -S -m "$2"
        cd "$build" && exec "${args[@]}"
    ) >"$3.log" 2>&1 || { cat "$3.log" >&2; return 1; }
}

# Each section's name and size.
section_sizes() { readelf -SW "$1" | sed -n 's/^ *\[ *[0-9]*\] //p' | awk '{print $1, $5}'; }

compiler=$(eval "set -- ${commands[0]}" && case "${1##*/}" in ccache | sccache) echo "$2" ;; *) echo "$1" ;; esac)
params=$("$compiler" -Q --help=params 2>/dev/null || true)
[[ $params == *ggc-min-heapsize* ]] || say "$compiler is not GCC: the limits change nothing, the runs only repeat"
say "${#commands[@]} units of $target, $runs runs each"

differs=()
unit=0
for command in "${commands[@]}"; do
    unit=$((unit + 1))
    source=${command##* -c }
    name=${source#"$build"/}
    name=${name#"$src"/}
    for ((run = 1; run <= runs; run++)); do
        limit=${limits[(run - 1) % ${#limits[@]}]}
        how=${limit:+under ulimit -m $limit}
        compile "$command" "$limit" "$work/$run.o" || fail "$name did not compile (run $run ${how:-as built})"
        if [ "$run" -eq 1 ] || cmp -s "$work/1.o" "$work/$run.o"; then
            continue
        fi
        # The sections whose sizes differ, or none when only their contents do.
        sections=$(diff <(section_sizes "$work/1.o") <(section_sizes "$work/$run.o") |
            awk '/^[<>]/ {print $2}' | sort -u | tr '\n' ' ' || true)
        differs+=("$name: run $run (${how:-as built}) differs from run 1; sections of another size: ${sections:-none}")
        echo "check-deterministic-objects: ${differs[-1]}" >&2
        break
    done
    say "$unit/${#commands[@]} $name"
done

if [ "${#differs[@]}" -gt 0 ]; then
    printf '  %s\n' "${differs[@]}" >&2
    fail "${#differs[@]} of ${#commands[@]} units compile to different objects from one run to the next"
fi
say "all ${#commands[@]} units of $target gave the same object in each of $runs runs"
