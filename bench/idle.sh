#!/usr/bin/env bash
# Measures the rotators' idle cost: the Linux rotator natively, with each kind of tray a session may have, with
# none, and beside other programs at work in the signature's folder, and the Windows rotator under Wine beside a program that only waits for messages, and then its memory
# across rotations driven through the tray icon. Builds the linux and win32 presets (or the builds in
# ORVO_BENCH_LINUX_BUILD and ORVO_BENCH_BUILD), then prints the figures and whether each goal is met; a missed
# goal is reported, not failed.
#   bash bench/idle.sh [seconds] [--linux | --wine]   the idle window, 600 seconds unless given; one side alone
#   bash bench/idle.sh --smallest                     a window of one second and two batches of ten clicks, only to
#                                                     see it run
set -euo pipefail
cd "$(dirname "$0")/.."

window=600
rotations=10000
batch=1000
sides=(linux wine)
smallest=0
for argument in "$@"; do
    case "$argument" in
    --smallest)
        window=1
        smallest=1
        rotations=20
        batch=10
        ;;
    --linux) sides=(linux) ;;
    --wine) sides=(wine) ;;
    *)
        if ! [[ "$argument" =~ ^[0-9]+$ ]] || [ "$argument" -lt 1 ]; then
            echo "usage: bash bench/idle.sh [seconds | --smallest] [--linux | --wine]" >&2
            exit 2
        fi
        window="$argument"
        ;;
    esac
done
# Time 30: after the first signature the next tick is 30 minutes away, so a shorter window lies between ticks.
tick_seconds=1800
# Start-up traffic (the tray icon, the first tick, the end of the Linux rotator's wait for a tray) settles before
# the window opens.
settle_seconds=2
tray_wait_seconds=1
# RSS comes in pages; after the first batch has warmed the heap up, a few pages may still come and go.
growth_goal_kib=64

if [ "$window" -ge $((tick_seconds - settle_seconds - 5)) ]; then
    echo "idle: a window of $window s reaches the next tick; it then measures a rotation too" >&2
fi

# The smallest size only shows that the benchmark runs: its figures back no verdict.
verdict_or_none() {
    if [ "$smallest" -eq 1 ]; then
        echo "no verdict at the smallest size"
    else
        echo "$1"
    fi
}

source bench/build-folder.sh

# Builds targets in the preset's build folder, or in the one given; prints the folder the programs go to.
built_programs() {
    local preset="$1" build="$2"
    shift 2
    build="$(configured_build "$preset" "$build")"
    cmake --build "$build" --target "$@" >/dev/null
    sed -n 's/^ORVO_OUT_DIR:[A-Z]*=//p' "$build/CMakeCache.txt"
}

source scripts/wine-env.sh
work="$(mktemp -d "${TMPDIR:-/tmp}/orvo-idle.XXXXXX")"
# The Linux side alone leaves the build's Wine prefix be: its end stops the prefix's server, which would end a Wine
# side measuring there meanwhile.
[[ " ${sides[*]} " == *" wine "* ]] || export WINEPREFIX="$work/no-wine"
# Processes of a Linux case, ended by their ids when the case is over.
case_pids=()
end_case() {
    local pid
    for pid in "${case_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    case_pids=()
}
cleanup() {
    end_case
    orvo_stop_display
    rm -rf "$work"
}
trap cleanup EXIT
orvo_start_display

sig="$work/Signature.txt"
# The settings of both rotators in folder $1; the Windows one reads its signature file's name ($2) in its own form;
# $3: more keys of [Files].
write_settings() {
    {
        printf '[Files]\r\nSigFile=%s\r\nTime=30\r\nAuto=1\r\nSigs=12\r\nRev=0\r\n%s\r\n' "$2" "${3:-}"
        printf '[Header]\r\n-- \r\nAnn Example, Example Street 1, Exampletown\r\n;\r\n\r\n[Body]\r\n;\r\n'
        for entry in $(seq 12); do
            printf 'Entry %d of the idle measurement,\r\nwith a second line.\r\n;\r\n' "$entry"
        done
    } >"$1/Orvo.ini"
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

# Each thread's wake-ups so far, "tid:name count": voluntary and involuntary context switches.
thread_wakeups() {
    local task
    for task in /proc/"$1"/task/*; do
        echo "${task##*/}:$(tr ' ' _ <"$task/comm" 2>/dev/null) $(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' \
            "$task/status" 2>/dev/null)"
    done
}

# Prints "cpu_ms wakeups per-thread-deltas" for the window between two readings of thread_wakeups.
window_figures() {
    local before="$1" after="$2" cpu="$3"
    awk -v cpu="$cpu" 'NR == FNR { start[$1] = $2; next }
        { d = $2 - start[$1]; total += d; threads = threads sprintf(" %s:%+d", $1, d) }
        END { print cpu, total + 0, threads }' <(echo "$before") <(echo "$after")
}

# The Linux rotator, started afresh for each case on its own session bus (or none) with the case's tray.
linux_side() {
    local out rotator
    out="$(built_programs linux "${ORVO_BENCH_LINUX_BUILD:-build/linux}" rotator)"
    rotator="$out/rotator"
    echo "Linux rotator idle (Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6)), display $DISPLAY"
    echo "Auto on, Time 30, --tray-wait $tray_wait_seconds, first signature written; watched for $window s"
    printf '  %-40s %8s %10s   %s\n' "" "CPU ms" "wake-ups" "per thread (tid:name:wake-ups)"
    local missed=0 kind folder rotator_pid cpu0 wake0 cpu wakes threads
    local -a kinds=("XEmbed tray (trayer)" "StatusNotifier tray (stand-in watcher)" "no tray" "no session bus"
        "busy folder")
    for kind in "${kinds[@]}"; do
        folder="$(mktemp -d "$work/linux.XXXXXX")"
        # The read trigger on as well, so that its watch on the signature's folder is measured too.
        write_settings "$folder" "$folder/Signature.txt" $'RotateAfterRead=1\r\n'
        # A file made in the folder may be one that replaced the signature's: the busy folder's log is there before.
        [ "$kind" != "busy folder" ] || : >"$folder/other.log"
        local -a env=(env -u WAYLAND_DISPLAY -u SESSION_MANAGER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$folder"
            XDG_CONFIG_HOME="$folder/config")
        if [ "$kind" = "no session bus" ]; then
            # An address nobody listens on: with none at all Qt would start a bus through the display.
            env+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-bus")
        else
            local -a bus
            mapfile -t bus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
            case_pids+=("${bus[1]}")
            env+=(DBUS_SESSION_BUS_ADDRESS="${bus[0]}")
        fi
        case "$kind" in
        XEmbed*)
            "${env[@]}" trayer --edge top --align left --widthtype pixel --width 200 --heighttype pixel --height 32 \
                --SetDockType false >/dev/null 2>&1 &
            case_pids+=($!)
            wait_for xdotool search --class trayer >/dev/null || {
                echo "idle: trayer did not come up" >&2
                return 1
            }
            ;;
        StatusNotifier*)
            "${env[@]}" /usr/bin/python3 tests/qtrotator/stand_in_watcher.py >"$folder/watcher.log" &
            case_pids+=($!)
            wait_for grep -qx ready "$folder/watcher.log" || {
                echo "idle: the stand-in watcher did not get ready" >&2
                return 1
            }
            ;;
        esac
        (cd "$folder" && exec "${env[@]}" "$rotator" --tray-wait "$tray_wait_seconds") </dev/null >/dev/null \
            2>"$folder/rotator.err" &
        rotator_pid=$!
        case_pids+=("$rotator_pid")
        if ! wait_for test -s "$folder/Signature.txt"; then
            echo "idle: the Linux rotator wrote no signature within 30 s ($kind)" >&2
            cat "$folder/rotator.err" >&2
            return 1
        fi
        sleep "$settle_seconds"
        # An icon that never came would leave nothing to measure.
        case "$kind" in
        XEmbed*) xdotool search --classname '^rotator$' >/dev/null ;;
        StatusNotifier*) grep -q '^registered ' "$folder/watcher.log" ;;
        *) grep -q 'no tray has come up' "$folder/rotator.err" ;;
        esac || {
            echo "idle: the Linux rotator's icon is not where it should be ($kind)" >&2
            return 1
        }
        if [ "$kind" = "busy folder" ]; then
            # Other programs at work beside the signature: a log appended to, the settings file read.
            (while sleep 0.2; do
                echo "a line of another program" >>"$folder/other.log"
                cat "$folder/Orvo.ini" >/dev/null
            done) &
            case_pids+=($!)
        fi
        cpu0="$(cpu_ms "$rotator_pid")"
        wake0="$(thread_wakeups "$rotator_pid")"
        sleep "$window"
        if [ ! -d "/proc/$rotator_pid" ]; then
            echo "idle: the Linux rotator ended during the window ($kind)" >&2
            return 1
        fi
        read -r cpu wakes threads <<<"$(window_figures "$wake0" "$(thread_wakeups "$rotator_pid")" \
            $(($(cpu_ms "$rotator_pid") - cpu0)))"
        printf '  %-40s %8d %10d  %s\n' "$kind" "$cpu" "$wakes" "$threads"
        missed=$((missed + (wakes > 0)))
        end_case
    done
    local verdict=met
    [ "$missed" -eq 0 ] || verdict="MISSED in $missed of ${#kinds[@]}"
    verdict="$(verdict_or_none "$verdict")"
    echo "  goal: no wake-up between rotations, in every case: $verdict"
}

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

# The Windows rotator under Wine, beside a program that only waits for messages, then its memory.
wine_side() {
    local build out
    build="${ORVO_BENCH_BUILD:-build/win32}"
    out="$(built_programs win32 "$build" rotator idle_baseline rotation_driver)"
    build="$(cd "$build" && pwd)"
    local rotator="$out/rotator.exe"
    local baseline="$build/bench/idle/idle_baseline.exe"
    local driver="$build/bench/idle/rotation_driver.exe"
    export ORVO_WINEPREFIX="$build/wineprefix" WINEPREFIX="$build/wineprefix"
    orvo_make_wineprefix
    local sig="$work/Signature.txt"
    local sig_windows="Z:${sig//\//\\}"
    write_settings "$work" "$sig_windows"

    echo "Rotator idle and memory under Wine ($(wine --version)), prefix $WINEPREFIX"
    wine "$baseline" >"$work/baseline.log" 2>&1 &
    (cd "$work" && exec wine "$rotator") >"$work/rotator.log" 2>&1 &
    if ! wait_for test -s "$sig"; then
        echo "idle: the rotator wrote no signature within 30 s" >&2
        cat "$work/rotator.log" >&2
        return 1
    fi
    if ! wait_for wine_pid idle_baseline.exe >/dev/null; then
        echo "idle: the baseline program did not start" >&2
        return 1
    fi
    local base_pid rot_pid
    base_pid="$(wine_pid idle_baseline.exe)"
    rot_pid="$(wine_pid rotator.exe)" || {
        echo "idle: the rotator's process is gone" >&2
        return 1
    }
    sleep "$settle_seconds"

    echo
    echo "Idle: Auto on, Time 30, first signature written; both programs watched for $window s"
    local rot_cpu0 rot_wake0 base_cpu0 base_wake0
    rot_cpu0="$(cpu_ms "$rot_pid")"
    rot_wake0="$(thread_wakeups "$rot_pid")"
    base_cpu0="$(cpu_ms "$base_pid")"
    base_wake0="$(thread_wakeups "$base_pid")"
    sleep "$window"
    if [ ! -d "/proc/$rot_pid" ] || [ ! -d "/proc/$base_pid" ]; then
        echo "idle: a program ended during the window (rotator $([ -d "/proc/$rot_pid" ] && echo running || echo ended)," \
            "baseline $([ -d "/proc/$base_pid" ] && echo running || echo ended))" >&2
        tail -5 "$work/rotator.log" "$work/baseline.log" >&2
        return 1
    fi
    local rot_cpu rot_wake rot_threads base_cpu base_wake base_threads
    read -r rot_cpu rot_wake rot_threads <<<"$(window_figures "$rot_wake0" "$(thread_wakeups "$rot_pid")" \
        $(($(cpu_ms "$rot_pid") - rot_cpu0)))"
    read -r base_cpu base_wake base_threads <<<"$(window_figures "$base_wake0" "$(thread_wakeups "$base_pid")" \
        $(($(cpu_ms "$base_pid") - base_cpu0)))"
    printf '  %-42s %8s %10s   %s\n' "" "CPU ms" "wake-ups" "per thread (tid:name:wake-ups)"
    printf '  %-42s %8d %10d  %s\n' "rotator.exe" "$rot_cpu" "$rot_wake" "$rot_threads"
    printf '  %-42s %8d %10d  %s\n' "Wine baseline (hidden window, GetMessage)" "$base_cpu" "$base_wake" \
        "$base_threads"
    local extra=$((rot_wake - base_wake)) verdict=met
    [ "$extra" -le 0 ] || verdict="MISSED"
    verdict="$(verdict_or_none "$verdict")"
    printf '  difference: %+d ms CPU, %+d wake-ups   goal: no wake-up beyond the baseline: %s\n' \
        $((rot_cpu - base_cpu)) "$extra" "$verdict"

    echo
    echo "Memory: $rotations clicks on the tray icon in batches of $batch, one rotation each"
    local icon_window
    icon_window="$(wine "$driver" window "$sig_windows" | tr -d '\r')"
    printf '  %10s %10s %8s %14s\n' "rotations" "VmRSS KiB" "fds" "ms/rotation"
    rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$rot_pid/status"; }
    fds() { find "/proc/$rot_pid/fd" -mindepth 1 -maxdepth 1 | wc -l; }
    local -a series=("$(rss)")
    printf '  %10d %10d %8d\n' 0 "${series[0]}" "$(fds)"
    local clicked took
    for ((clicked = batch; clicked <= rotations; clicked += batch)); do
        rm -f "$sig"
        took="$(wine "$driver" click "$icon_window" "$batch" | tr -d '\r')"
        if [ ! -s "$sig" ] || [ ! -d "/proc/$rot_pid" ]; then
            echo "idle: the rotator stopped rotating after $clicked clicks" >&2
            return 1
        fi
        series+=("$(rss)")
        printf '  %10d %10d %8d %14.3f\n' "$clicked" "${series[-1]}" "$(fds)" \
            "$(awk -v ms="$took" -v n="$batch" 'BEGIN { print ms / n }')"
    done
    local growth=$((series[-1] - series[1]))
    verdict="met"
    [ "$growth" -le "$growth_goal_kib" ] || verdict="MISSED"
    verdict="$(verdict_or_none "$verdict")"
    printf '  growth after the first %d: %+d KiB   goal: flat (at most %d KiB): %s\n' "$batch" "$growth" \
        "$growth_goal_kib" "$verdict"
}

for side in "${sides[@]}"; do
    "${side}_side"
    echo
done
