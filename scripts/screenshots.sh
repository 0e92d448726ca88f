#!/usr/bin/env bash
# Takes the README's pictures of the rotator from the running program under Xvfb and Wine: its about window, its tray
# menu and its signature viewer, as docs/images/about.png, menu.png and viewer.png. ORVO_WIN32_BUILD names another
# build folder than the preset's.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${ORVO_WIN32_BUILD:-build/win32}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    if [ -n "${ORVO_WIN32_BUILD:-}" ]; then
        cmake --preset win32 -B "$build" -DORVO_OUT_DIR="$build/out" >/dev/null
    else
        cmake --preset win32 >/dev/null
    fi
fi
cmake --build "$build" --target rotator ScreenshotTour
build="$(cd "$build" && pwd)"
programs="$(sed -n 's/^ORVO_OUT_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")"

export ORVO_WINEPREFIX="${ORVO_WINEPREFIX:-$build/wineprefix}"
source scripts/wine-env.sh
work="$(mktemp -d)"
trap 'orvo_stop_display; rm -rf "$work"' EXIT
orvo_start_display
orvo_make_wineprefix

# The example settings, with both signature files in the rotator's own folder.
sed -e "s|^SigFile=.*\r\$|SigFile=sig.txt\r|" -e "s|^Sig2File=.*\r\$|Sig2File=sig2.txt\r|" examples/Orvo.ini >"$work/Orvo.ini"
mkdir -p docs/images
wine "$build/tests/ScreenshotTour.exe" "$programs/rotator.exe" "$work" "$(pwd)/docs/images"
echo "docs/images/about.png, docs/images/menu.png and docs/images/viewer.png are taken"
