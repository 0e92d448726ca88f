#!/usr/bin/env bash
# Builds the native launcher and the engine benchmarks (the linux preset, or the build in ORVO_BENCH_BUILD),
# then prints the figures and whether each goal is met; a missed goal is reported, not failed.
#   bash bench/run.sh [--smallest]    --smallest: each measurement at its smallest size, only to see it run
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/build-folder.sh
build="$(configured_build linux "${ORVO_BENCH_BUILD:-build/linux}")"
cmake --build "$build" --target orvo_bench orvo_template_bench >/dev/null

if ! /usr/games/fortune >/dev/null 2>&1; then
    echo "bench: /usr/games/fortune gives no fortune; it needs Debian's fortune-mod and fortunes-min" >&2
fi
"$build/bench/orvo_bench" "$@"
# Filling a template at 100 KB, 400 KB and the largest size a template may have.
"$build/bench/orvo_template_bench" "$@"
