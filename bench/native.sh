#!/usr/bin/env bash
# Builds one benchmark program of the linux preset (or of the build in ORVO_BENCH_BUILD), with the launcher it
# measures, and runs it with the rest of the arguments.
#   bash bench/native.sh TARGET [ARGUMENT...]
set -euo pipefail
cd "$(dirname "$0")/.."

target="$1"
shift
source bench/build-folder.sh
build="$(configured_build linux "${ORVO_BENCH_BUILD:-build/linux}")"
cmake --build "$build" --target "$target" >/dev/null
"$build/bench/$target" "$@"
