#!/usr/bin/env bash
# Fails when a program carries a run path: it uses the system's libraries, and a run path (an
# empty one most of all, which means the current folder) sends the loader elsewhere first.
# Usage: check-no-run-path.sh PROGRAM...
set -euo pipefail
status=0
for program in "$@"; do
    if paths=$(readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)'); then
        echo "check-no-run-path: $program carries a run path:$paths" >&2
        status=1
    fi
done
exit "$status"
