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
source bench/build-folder.sh
build="$(configured_build linux "${ORVO_BENCH_BUILD:-build/linux}")"
cmake --build "$build" --target orvo_curve launcher >/dev/null
# Where a build puts its programs: the cache's ORVO_OUT_DIR.
out_dir() { sed -n 's/^ORVO_OUT_DIR:[A-Z]*=//p' "$1/CMakeCache.txt"; }
program() {
    [ -x "$1" ] || { echo "curve: the build left no $1" >&2; exit 1; }
    realpath "$1"
}

if [ "$which" != wine ]; then
    if [ ! -x /usr/bin/strfile ] || ! /usr/games/fortune >/dev/null 2>&1; then
        echo "curve: it needs fortune and strfile from Debian's fortune-mod and fortunes-min" \
            "(bash scripts/bootstrap.sh installs them)" >&2
        exit 1
    fi
    launcher="$(program "$(out_dir "$build")/launcher")"
    "$build/bench/orvo_curve" "${size[@]}" native "$launcher"
fi

if [ "$which" != native ]; then
    win32="$(configured_build win32 "${ORVO_BENCH_WIN32_BUILD:-build/win32}")"
    cmake --build "$win32" --target launcher shell_execute_only quick_mail_client >/dev/null
    export ORVO_WINEPREFIX="$win32/wineprefix"
    source scripts/wine-env.sh
    trap orvo_stop_display EXIT
    orvo_start_display
    orvo_make_wineprefix
    orvo_start_wine
    # The build's own program, not a copy staged for a package, which is only as new as the last package.
    exe="$(program "$(out_dir "$win32")/launcher.exe")"
    baseline="$(program "$win32/bench/shell_execute_only.exe")"
    mail_client="Z:$(program "$win32/bench/quick_mail_client.exe")"
    "$build/bench/orvo_curve" "${size[@]}" wine "$(command -v wine)" "$exe" "$baseline" "${mail_client//\//\\}" \
        "$PWD/examples/Orvo.ini"
fi
