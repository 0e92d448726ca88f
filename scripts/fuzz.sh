#!/usr/bin/env bash
# Fuzzes the line reader, the [Files] reader, the signature writer, the converter, the settings file model and the
# viewer's readers of written signatures, all at once, for the given number of seconds each (default 300). The
# inputs the fuzzers find are kept in the build tree for the next run; an input that breaks something is saved there
# too, and the script then fails.
# ORVO_ASAN_BUILD names another build of the linux-asan preset to use instead of build/linux-asan.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-300}"
targets=(LineReader_fuzz ProfileReader_fuzz SignatureWriter_fuzz Converter_fuzz SettingsFile_fuzz ShownText_fuzz)

build="${ORVO_ASAN_BUILD:-build/linux-asan}"
if [ -z "${ORVO_ASAN_BUILD:-}" ]; then
    cmake --preset linux-asan >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
build="$(cd "$build" && pwd)"
work="$build/fuzz"
seeds="$(pwd)/tests/fuzz/corpus"

pids=()
for target in "${targets[@]}"; do
    mkdir -p "$work/corpus/$target" "$work/findings"
    # New inputs go to the first folder, the build tree's; the seeds in the repository are only read.
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$work/findings/$target-" "$work/corpus/$target" "$seeds/$target" \
        >"$work/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target="${targets[$i]}"
    if wait "${pids[$i]}"; then
        runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || true)"
        echo "fuzz: $target clean after ${runs:-?} runs in ${seconds} s"
    else
        failed=1
        echo "fuzz: $target FAILED; the log is $work/$target.log, the input is in $work/findings/" >&2
        grep -E 'invariant broken|ERROR:|SUMMARY:' "$work/$target.log" | head -5 >&2 || true
    fi
done
exit "$failed"
