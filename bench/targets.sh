#!/usr/bin/env bash
# Nine targets against one and a header as large as the settings file, as native launcher processes: builds the
# linux preset (or the build in ORVO_BENCH_BUILD) and prints both tables; a missed goal is reported, not failed.
#   bash bench/targets.sh [--smallest] [LAUNCHER]    --smallest: the smallest sizes with a few runs, only to see it
#                                                   run; LAUNCHER: another build's launcher, to compare
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/build-folder.sh
build="$(configured_build linux "${ORVO_BENCH_BUILD:-build/linux}")"
cmake --build "$build" --target orvo_targets_bench >/dev/null
"$build/bench/orvo_targets_bench" "$@"
