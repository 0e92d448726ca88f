#!/usr/bin/env bash
# Builds everything for Linux and for 32-bit Windows and runs every test, the Windows ones under Wine and Xvfb, then
# each benchmark once at its smallest size. The parts (the Linux build and tests, the sanitizer build with its tests
# and fuzz run, the Windows build and its tests under Wine, the Windows Debug build) share nothing but the source
# tree, so on a machine with cores to spare they run side by side; each writes its own log in build/logs, shown whole when the
# part fails and from ctest's closing lines on when it passes. ORVO_JOBS caps the cores used (a machine shared
# with other builds); ORVO_PARTS=serial runs the parts one after another.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh

echo "== Format"
bash scripts/check-format.sh

source scripts/fault-mounts.sh
source scripts/wine-env.sh
trap 'orvo_stop_display; orvo_unmount_faults' EXIT
orvo_mount_faults

cores="${ORVO_JOBS:-$(nproc)}"
logs="build/logs"
mkdir -p "$logs"
# Below four cores three builds at once only take turns; above, each part's build gets the whole machine and
# Ninja's load limit keeps the sum near the core count.
together=yes
if [ "${ORVO_PARTS:-}" = serial ] || [ "$cores" -lt 4 ]; then
    together=no
fi

build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$cores" -- -l "$cores"
}

part_linux() {
    echo "== Linux build and tests"
    build linux
    ctest --preset linux
    # The Debian package installed, started from its menu entry and removed again, in a Debian system of its own.
    local version
    version="$(sed -n 's/^project(Orvo95 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
    /usr/bin/python3 tests/DebianPackage_test.py "out/orvo95_${version}_$(dpkg --print-architecture).deb"
    # Ended from outside or killed, that test leaves no throw-away layer behind.
    /usr/bin/python3 tests/DebianPackageEnd_test.py "out/orvo95_${version}_$(dpkg --print-architecture).deb"
}

part_asan() {
    echo "== Linux build with AddressSanitizer and UndefinedBehaviorSanitizer, tests and a short fuzz run"
    build linux-asan
    ctest --preset linux-asan
    ORVO_ASAN_BUILD=build/linux-asan bash scripts/fuzz.sh 20
}

part_win32() {
    echo "== Windows build, tests under Wine"
    build win32
    trap orvo_stop_display EXIT
    orvo_start_display
    orvo_make_wineprefix
    orvo_start_wine
    # Under a full machine Wine now and then reads a box before it is drawn: a test that fails is run once more,
    # named here, and one that fails twice fails the run.
    if ctest --preset win32; then
        return 0
    fi
    local failed="build/win32/Testing/Temporary/LastTestsFailed.log"
    echo "== Wine: run once more, after failing once:"
    sed 's/^[0-9]*:/  /' "$failed"
    cp "$failed" "$logs/win32-retried.txt"
    ctest --preset win32 --rerun-failed
}

# Built, not run: a Debug build links what the optimiser of the Release build may have inlined away.
part_win32_debug() {
    echo "== Windows Debug build"
    build win32-debug
}

# Every benchmark once at its smallest size, so that none can break unseen; their figures mean nothing here.
part_bench() {
    echo "== Benchmarks, once each at the smallest size"
    bash bench/run.sh --smallest
    bash bench/targets.sh --smallest
    bash bench/start.sh --smallest
    bash bench/memory.sh --smallest
    bash bench/curve.sh --smallest
    bash bench/idle.sh --smallest
}

# Prints a finished part's log: all of it when the part failed or ran no ctest, else from ctest's closing lines on.
show() {
    local part="$1" status="$2" log="$logs/$1.log"
    if [ "$status" -ne 0 ]; then
        echo "== $part FAILED (exit status $status); its log, $log:"
        cat "$log"
    elif grep -q 'tests passed, ' "$log"; then
        echo "== $part passed; its whole log is $log"
        sed -n '/tests passed, /,$p' "$log"
    else
        echo "== $part passed"
        cat "$log"
    fi
}

rm -f "$logs"/*.log "$logs/win32-retried.txt"
parts=(linux asan win32 win32_debug)
failed=()
if [ "$together" = yes ]; then
    echo "== ${parts[*]} side by side on $cores cores; logs in $logs"
    declare -A pids
    for part in "${parts[@]}"; do
        "part_$part" >"$logs/$part.log" 2>&1 &
        pids[$part]=$!
    done
    for part in "${parts[@]}"; do
        status=0
        wait "${pids[$part]}" || status=$?
        show "$part" "$status"
        [ "$status" -eq 0 ] || failed+=("$part")
    done
else
    for part in "${parts[@]}"; do
        status=0
        ("part_$part") >"$logs/$part.log" 2>&1 || status=$?
        show "$part" "$status"
        [ "$status" -eq 0 ] || failed+=("$part")
    done
fi

status=0
(part_bench) >"$logs/bench.log" 2>&1 || status=$?
show bench "$status"
[ "$status" -eq 0 ] || failed+=(bench)

if [ -s "$logs/win32-retried.txt" ]; then
    echo "== Wine tests that failed once and were run again:"
    sed 's/^[0-9]*:/  /' "$logs/win32-retried.txt"
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "== FAILED: ${failed[*]}"
    exit 1
fi
echo "== Everything passed"
