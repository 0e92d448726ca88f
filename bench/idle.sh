#!/usr/bin/env bash
# Measures the Windows rotator under Wine: its idle cost beside a program that only waits for messages, and its
# memory across rotations driven through the tray icon. Builds the win32 preset (or the build in ORVO_BENCH_BUILD),
# then prints the figures and whether each goal is met; a missed goal is reported, not failed.
#   bash bench/idle.sh [seconds]      the idle window, 600 seconds unless given
#   bash bench/idle.sh --smallest     a window of one second and two batches of ten clicks, only to see it run
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --smallest ]; then
    window=1
    rotations=20
    batch=10
else
    window="${1:-600}"
    rotations=10000
    batch=1000
fi
# Time 30: after the first signature the next tick is 30 minutes away, so a shorter window lies between ticks.
tick_seconds=1800
# Start-up traffic (the tray icon, the first tick) settles before the window opens.
settle_seconds=2
# RSS comes in pages; after the first batch has warmed the heap up, a few pages may still come and go.
growth_goal_kib=64

if ! [[ "$window" =~ ^[0-9]+$ ]] || [ "$window" -lt 1 ]; then
    echo "usage: bash bench/idle.sh [seconds | --smallest]" >&2
    exit 2
fi
if [ "$window" -ge $((tick_seconds - settle_seconds - 5)) ]; then
    echo "idle: a window of $window s reaches the next tick; it then measures a rotation too" >&2
fi

build="${ORVO_BENCH_BUILD:-build/win32}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
if [ ! -f "$build/CMakeCache.txt" ]; then
    if [ "$build" = "$PWD/build/win32" ]; then
        cmake --preset win32 >/dev/null
    else
        cmake --preset win32 -B "$build" -DORVO_OUT_DIR="$build/out" >/dev/null
    fi
fi
cmake --build "$build" --target rotator idle_baseline rotation_driver >/dev/null
out="$(sed -n 's/^ORVO_OUT_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")"
rotator="$out/rotator.exe"
baseline="$build/bench/idle/idle_baseline.exe"
driver="$build/bench/idle/rotation_driver.exe"

export ORVO_WINEPREFIX="$build/wineprefix"
source scripts/wine-env.sh
work="$(mktemp -d "${TMPDIR:-/tmp}/orvo-idle.XXXXXX")"
cleanup() {
    orvo_stop_display
    rm -rf "$work"
}
trap cleanup EXIT
orvo_start_display
orvo_make_wineprefix

sig="$work/Signature.txt"
sig_windows="Z:${sig//\//\\}"
{
    printf '[Files]\r\nSigFile=%s\r\nTime=30\r\nAuto=1\r\nSigs=12\r\nRev=0\r\n\r\n' "$sig_windows"
    printf '[Header]\r\n-- \r\nAnn Example, Example Street 1, Exampletown\r\n;\r\n\r\n[Body]\r\n;\r\n'
    for entry in $(seq 12); do
        printf 'Entry %d of the idle measurement,\r\nwith a second line.\r\n;\r\n' "$entry"
    done
} >"$work/Orvo.ini"

# The Linux process that runs program in this prefix; other prefixes may run programs of the same name.
wine_pid() {
    local pid
    for pid in $(pgrep -f "^[^ ]*$1" || true); do
        if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}

wait_for() {
    local _
    for _ in $(seq 300); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# User and system time of all the process's threads, in milliseconds.
cpu_ms() {
    local fields
    read -r -a fields <<<"$(sed 's/^.*) //' "/proc/$1/stat")"
    echo $(((fields[11] + fields[12]) * 1000 / $(getconf CLK_TCK)))
}

# Each thread's wake-ups so far, "tid count": voluntary and involuntary context switches.
thread_wakeups() {
    local task
    for task in /proc/"$1"/task/*; do
        echo "${task##*/} $(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$task/status" 2>/dev/null)"
    done
}

# Prints "cpu_ms wakeups per-thread-deltas" for the window between two readings of thread_wakeups.
window_figures() {
    local before="$1" after="$2" cpu="$3"
    awk -v cpu="$cpu" 'NR == FNR { start[$1] = $2; next }
        { d = $2 - start[$1]; total += d; threads = threads sprintf(" %s:%+d", $1, d) }
        END { print cpu, total + 0, threads }' <(echo "$before") <(echo "$after")
}

echo "Rotator idle and memory under Wine ($(wine --version)), prefix $WINEPREFIX"

wine "$baseline" >"$work/baseline.log" 2>&1 &
(cd "$work" && exec wine "$rotator") >"$work/rotator.log" 2>&1 &
if ! wait_for test -s "$sig"; then
    echo "idle: the rotator wrote no signature within 30 s" >&2
    cat "$work/rotator.log" >&2
    exit 1
fi
if ! wait_for wine_pid idle_baseline.exe >/dev/null; then
    echo "idle: the baseline program did not start" >&2
    exit 1
fi
base_pid="$(wine_pid idle_baseline.exe)"
rot_pid="$(wine_pid rotator.exe)" || {
    echo "idle: the rotator's process is gone" >&2
    exit 1
}
sleep "$settle_seconds"

echo
echo "Idle: Auto on, Time 30, first signature written; both programs watched for $window s"
rot_cpu0="$(cpu_ms "$rot_pid")"
rot_wake0="$(thread_wakeups "$rot_pid")"
base_cpu0="$(cpu_ms "$base_pid")"
base_wake0="$(thread_wakeups "$base_pid")"
sleep "$window"
if [ ! -d "/proc/$rot_pid" ] || [ ! -d "/proc/$base_pid" ]; then
    echo "idle: a program ended during the window" >&2
    exit 1
fi
read -r rot_cpu rot_wake rot_threads <<<"$(window_figures "$rot_wake0" "$(thread_wakeups "$rot_pid")" \
    $(($(cpu_ms "$rot_pid") - rot_cpu0)))"
read -r base_cpu base_wake base_threads <<<"$(window_figures "$base_wake0" "$(thread_wakeups "$base_pid")" \
    $(($(cpu_ms "$base_pid") - base_cpu0)))"
printf '  %-42s %8s %10s   %s\n' "" "CPU ms" "wake-ups" "per thread (tid:wake-ups)"
printf '  %-42s %8d %10d  %s\n' "rotator.exe" "$rot_cpu" "$rot_wake" "$rot_threads"
printf '  %-42s %8d %10d  %s\n' "Wine baseline (hidden window, GetMessage)" "$base_cpu" "$base_wake" "$base_threads"
extra=$((rot_wake - base_wake))
verdict="met"
[ "$extra" -le 0 ] || verdict="MISSED"
printf '  difference: %+d ms CPU, %+d wake-ups   goal: no wake-up beyond the baseline: %s\n' \
    $((rot_cpu - base_cpu)) "$extra" "$verdict"

echo
echo "Memory: $rotations clicks on the tray icon in batches of $batch, one rotation each"
icon_window="$(wine "$driver" window "$sig_windows" | tr -d '\r')"
printf '  %10s %10s %8s %14s\n' "rotations" "VmRSS KiB" "fds" "ms/rotation"
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$rot_pid/status"; }
fds() { find "/proc/$rot_pid/fd" -mindepth 1 -maxdepth 1 | wc -l; }
series=("$(rss)")
printf '  %10d %10d %8d\n' 0 "${series[0]}" "$(fds)"
for ((done = batch; done <= rotations; done += batch)); do
    rm -f "$sig"
    took="$(wine "$driver" click "$icon_window" "$batch" | tr -d '\r')"
    if [ ! -s "$sig" ] || [ ! -d "/proc/$rot_pid" ]; then
        echo "idle: the rotator stopped rotating after $done clicks" >&2
        exit 1
    fi
    series+=("$(rss)")
    printf '  %10d %10d %8d %14.3f\n' "$done" "${series[-1]}" "$(fds)" \
        "$(awk -v ms="$took" -v n="$batch" 'BEGIN { print ms / n }')"
done
growth=$((series[-1] - series[1]))
verdict="met"
[ "$growth" -le "$growth_goal_kib" ] || verdict="MISSED"
printf '  growth after the first %d: %+d KiB   goal: flat (at most %d KiB): %s\n' "$batch" "$growth" \
    "$growth_goal_kib" "$verdict"
