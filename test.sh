#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build (warnings as errors),
# the same suite again under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer,
# and a short libFuzzer run of the engine.  --quick runs the normal build only.
# --windows runs the Windows stage instead: cross-build, ZIP and tests under Wine (scripts/test-windows).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

quick=0
for arg in "$@"; do
    case "$arg" in
        --quick) quick=1 ;;
        --windows) exec scripts/test-windows ;;
        *) echo "usage: ./test.sh [--quick|--windows]" >&2; exit 2 ;;
    esac
done

scripts/install-deps

# Widget tests need no display; the end-to-end tests start their own Xvfb.
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DDAVI_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"
[ "$quick" -eq 1 ] && exit 0

echo "== build and test under sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDAVI_WERROR=ON -DDAVI_SANITIZE=ON
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/tests/robustness/asan.supp \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzz the engine (short run)"
cmake -S . -B build-fuzz -G Ninja -DDAVI_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz --target fuzz-smoke
