#!/usr/bin/env bash
# Every table of the README's benchmarks from one command, each headed by the commit and the date it was measured
# on: the engine alone and the line scan, the start floor, the memory by path and size, the size curve natively and
# under Wine, and the rotator's idle cost. Each benchmark builds what it needs and says what it lacks.
#   bash bench/tables.sh [--smallest]    --smallest: each at its smallest size, only to see that all run
set -euo pipefail
cd "$(dirname "$0")/.."

size=()
[ "${1:-}" = --smallest ] && size=(--smallest)
status=0
for benchmark in run start memory curve targets idle; do
    echo "## bench/$benchmark.sh (commit $(git rev-parse --short HEAD 2>/dev/null || echo '(no git)'), $(date -u '+%Y-%m-%d %H:%M UTC'))"
    bash "bench/$benchmark.sh" "${size[@]}" || { status=1; echo "bench/$benchmark.sh failed" >&2; }
    echo
done
exit "$status"
