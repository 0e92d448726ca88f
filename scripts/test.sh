#!/usr/bin/env bash
# Builds everything for Linux and for 32-bit Windows and runs every test, the Windows ones under Wine and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh

jobs="$(nproc)"
echo "== Linux build and tests"
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
ctest --preset linux

echo "== Windows build, tests under Wine"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
source scripts/wine-env.sh
trap orvo_stop_display EXIT
orvo_start_display
orvo_make_wineprefix
ctest --preset win32
