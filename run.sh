#!/usr/bin/env bash
# Installs what is missing, builds in build/ and starts Davi Diriz.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

scripts/install-deps
cmake -S . -B build -G Ninja
cmake --build build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: Davi Diriz is a desktop program and needs a display; none is set (DISPLAY is empty)." >&2
    echo "run.sh: on a machine without one, run it under a virtual X server: xvfb-run ./run.sh" >&2
    exit 1
fi
exec build/app/DaviDiriz
