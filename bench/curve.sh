#!/usr/bin/env bash
# The size curve of the launcher: builds the linux and win32 presets (or the builds in ORVO_BENCH_BUILD and
# ORVO_BENCH_WIN32_BUILD) and prints two tables, natively against fortune and a plain read, and under Wine against
# a program that only calls ShellExecuteW; each ends with its goals, met or missed. A missed goal does not fail it.
#   bash bench/curve.sh [--smallest] [native|wine]    one of the two tables; --smallest: the smallest size alone,
#                                                     with a few runs, only to see that the curve runs
set -euo pipefail
cd "$(dirname "$0")/.."

size=()
if [ "${1:-}" = --smallest ]; then
    size=(--smallest)
    shift
fi
which="${1:-both}"
build="${ORVO_BENCH_BUILD:-build/linux}"
win32="${ORVO_BENCH_WIN32_BUILD:-build/win32}"
[ -f "$build/CMakeCache.txt" ] || cmake --preset linux -B "$build" -DORVO_OUT_DIR="$PWD/$build/out" >/dev/null
cmake --build "$build" --target orvo_curve launcher >/dev/null
launcher="$(find "$build" "out/linux" -maxdepth 2 -type f -name launcher -perm -u+x 2>/dev/null | head -n 1)"

if [ "$which" != wine ]; then
    if ! /usr/games/fortune >/dev/null 2>&1; then
        echo "curve: /usr/games/fortune gives no fortune; it needs Debian's fortune-mod and fortunes-min" >&2
        exit 1
    fi
    "$build/bench/orvo_curve" "${size[@]}" native "$(realpath "$launcher")"
fi

if [ "$which" != native ]; then
    [ -f "$win32/CMakeCache.txt" ] || cmake --preset win32 -B "$win32" -DORVO_OUT_DIR="$PWD/$win32/out" >/dev/null
    cmake --build "$win32" --target launcher shell_execute_only quick_mail_client >/dev/null
    export ORVO_WINEPREFIX="$PWD/$win32/wineprefix"
    source scripts/wine-env.sh
    trap orvo_stop_display EXIT
    orvo_start_display
    orvo_make_wineprefix
    orvo_start_wine
    # The build's own program, not a copy staged for a package, which is only as new as the last package.
    exe="$(sed -n 's/^ORVO_OUT_DIR:PATH=//p' "$win32/CMakeCache.txt")/launcher.exe"
    mail_client="Z:$(realpath "$win32/bench/quick_mail_client.exe")"
    "$build/bench/orvo_curve" "${size[@]}" wine "$(command -v wine)" "$(realpath "$exe")" \
        "$(realpath "$win32/bench/shell_execute_only.exe")" "${mail_client//\//\\}" "$PWD/examples/Orvo.ini"
fi
