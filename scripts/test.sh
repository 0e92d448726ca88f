#!/usr/bin/env bash
# Builds everything for Linux and for 32-bit Windows and runs every test, the Windows ones under Wine and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh

echo "== Format"
bash scripts/check-format.sh

source scripts/fault-mounts.sh
trap orvo_unmount_faults EXIT
orvo_mount_faults

# Every core unless ORVO_JOBS says how many (a machine shared with other builds).
jobs="${ORVO_JOBS:-$(nproc)}"
echo "== Linux build and tests"
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
ctest --preset linux

echo "== Linux build with AddressSanitizer and UndefinedBehaviorSanitizer, tests and a short fuzz run"
cmake --preset linux-asan >/dev/null
cmake --build --preset linux-asan -j "$jobs"
ctest --preset linux-asan
bash scripts/fuzz.sh 20

echo "== Windows build, tests under Wine"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
# Built, not run: a Debug build links what the optimiser of the Release build may have inlined away.
cmake --preset win32-debug >/dev/null
cmake --build --preset win32-debug -j "$jobs"
source scripts/wine-env.sh
trap 'orvo_stop_display; orvo_unmount_faults' EXIT
orvo_start_display
orvo_make_wineprefix
orvo_start_wine
# Under a full machine Wine now and then reads a box before it is drawn or keeps a finished test program from
# ending; a test that fails is run once more, and one that fails twice fails the run.
ctest --preset win32 --repeat until-pass:2
