#!/usr/bin/env bash
# Takes the README's pictures of the Linux rotator from the running program under Xvfb with an XEmbed tray: its
# menu and its signature viewer, as docs/images/linux-menu.png and linux-viewer.png.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset linux >/dev/null
cmake --build --preset linux --target rotator
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The example settings, with both signature files in the rotator's own folder.
sed -e "s|^SigFile=.*\r\$|SigFile=sig.txt\r|" -e "s|^Sig2File=.*\r\$|Sig2File=sig2.txt\r|" examples/Orvo.ini >"$work/Orvo.ini"
mkdir -p docs/images
ORVO_ROTATOR="$(pwd)/out/linux/rotator" /usr/bin/python3 tests/qtrotator/screenshots.py "$work/Orvo.ini" \
    "$(pwd)/docs/images"
echo "docs/images/linux-menu.png and docs/images/linux-viewer.png are taken"
