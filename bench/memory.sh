#!/usr/bin/env bash
# Builds the native launcher and orvo_memory (the linux preset, or the build in ORVO_BENCH_BUILD) and prints the
# peak memory and time of the check, the weighted draw and the text path by the settings file's size, with the
# goal of each: flat within 4 MB of its peak on the example. A missed goal does not fail it.
#   bash bench/memory.sh [--smallest] [--without-empty-lines] [LAUNCHER...]
#   --smallest: small files alone, to see that it runs; LAUNCHER...: launchers to compare, in interleaved runs
set -euo pipefail
cd "$(dirname "$0")/.."

build="${ORVO_BENCH_BUILD:-build/linux}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset linux -B "$build" -DORVO_OUT_DIR="$PWD/$build/out" >/dev/null
cmake --build "$build" --target orvo_memory >/dev/null
"$build/bench/orvo_memory" "$@"
