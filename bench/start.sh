#!/usr/bin/env bash
# Builds the native launcher and orvo_start (the linux preset, or the build in ORVO_BENCH_BUILD) and prints the
# launcher's start floor: --print on the example against /bin/true in interleaved runs, with the goal of 1.2 times.
#   bash bench/start.sh [--smallest] [LAUNCHER...]    --smallest: a few runs, to see that it runs
set -euo pipefail
cd "$(dirname "$0")/.."

build="${ORVO_BENCH_BUILD:-build/linux}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset linux -B "$build" -DORVO_OUT_DIR="$PWD/$build/out" >/dev/null
cmake --build "$build" --target orvo_start >/dev/null
"$build/bench/orvo_start" "$@"
