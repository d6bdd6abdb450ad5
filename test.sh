#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs every test: the normal
# build (warnings as errors), a multi-config build, the Debian package (built, checked by lintian,
# installed, started and purged in a throwaway root), the same suite again under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, and a short libFuzzer run of the engine.
# --quick runs the formatting check and the normal build only.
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

echo "== formatting"
# Every tracked C++ file, as clang-format writes it with the root .clang-format.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# Widget tests run offscreen (CTest sets that); the end-to-end tests start their own Xvfb.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DDAVI_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"
[ "$quick" -eq 1 ] && exit 0

echo "== multi-config build (Ninja Multi-Config, Debug) and its unit tests"
cmake -S . -B build-multi -G "Ninja Multi-Config" -DDAVI_WERROR=ON
cmake --build build-multi --config Debug
ctest --test-dir build-multi -C Debug --output-on-failure -j "$jobs" -R '^tst_' -E 'monkey|xvfb|desktop'

echo "== Debian package: dpkg-buildpackage with its tests, lintian, blhc, hardening-check, install into a throwaway root, start, purge, piuparts, autopkgtest"
scripts/with-xvfb tests/package/check-debian.sh build-deb

echo "== build and test under sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDAVI_WERROR=ON -DDAVI_SANITIZE=ON
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/tests/support/asan.supp \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzz the engine (short run)"
cmake -S . -B build-fuzz -G Ninja -DDAVI_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz --target fuzz-smoke
