#!/usr/bin/env bash
# Builds the template benchmark (the linux preset, or the build in ORVO_BENCH_BUILD) and prints what filling a
# template costs at 100 KB, 400 KB and the largest size a template may have; a missed goal is reported, not failed.
#   bash bench/template.sh [--smallest]    --smallest: 100 KB only, to see it run
set -euo pipefail
cd "$(dirname "$0")/.."

build="${ORVO_BENCH_BUILD:-build/linux}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    if [ "$build" = build/linux ]; then
        cmake --preset linux >/dev/null
    else
        cmake --preset linux -B "$build" -DORVO_OUT_DIR="$build/out" >/dev/null
    fi
fi
cmake --build "$build" --target orvo_template_bench >/dev/null
"$build/bench/orvo_template_bench" "$@"
