#!/usr/bin/env bash
# Takes the README's picture of an HTML signature as a mail client shows it: the native launcher writes one from a
# template with a logo, and headless Chromium renders the written file, as docs/images/html-signature.png.
set -euo pipefail
cd "$(dirname "$0")/.."

# Chromium serves this picture alone, so the test command's bootstrap leaves it out.
bash scripts/bootstrap.sh
if ! command -v chromium >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -q --no-install-recommends chromium; else sudo apt-get install -y -q --no-install-recommends chromium; fi
fi
cmake --preset linux >/dev/null
cmake --build --preset linux --target launcher
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
convert -size 72x72 xc:'#1f3864' -fill white -font DejaVu-Sans-Bold -pointsize 30 -gravity center \
    -annotate 0 'AE' "$work/logo.png"
cat >"$work/frame.html" <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="utf-8"></head>
<body style="margin:12px;background:#fff">
<table style="font-family:'DejaVu Sans',sans-serif;font-size:14px;color:#222"><tr>
<td style="padding-right:14px;border-right:2px solid #1f3864"><img src="logo.png" width="72" height="72" alt=""></td>
<td style="padding-left:14px"><div style="font-weight:bold;color:#1f3864">{{header}}</div>
<div style="margin-top:6px;font-style:italic">{{entry}}</div></td>
</tr></table>
</body></html>
HTML
printf '%s\r\n' '[Files]' 'MailClient=/bin/true' 'SigFile=' 'Sig3File=signature.html' 'Sig3Template=frame.html' \
    '[Header]' 'Ann Example · Example Ltd. · ann@example.org · www.example.com' ';' '[Body]' ';' \
    '„Wer A sagt, muss nicht B sagen.“ – 5 € für jeden Irrtum' ';' >"$work/Orvo.ini"
(cd "$work" && "$OLDPWD/out/linux/launcher")
mkdir -p docs/images
chromium --headless --disable-gpu --no-sandbox --hide-scrollbars --window-size=760,110 \
    --screenshot="$(pwd)/docs/images/html-signature.png" "file://$work/signature.html" 2>/dev/null
echo "docs/images/html-signature.png is taken"
