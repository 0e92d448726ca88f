#!/usr/bin/env bash
# The Windows package: the programs, the example under a name that cannot replace the user's Orvo.ini, the read-me
# with CR LF line ends and the build's version, the documentation as HTML with working links, and each program with
# its icon, manifest and version information.
set -euo pipefail
package="$(realpath "$1")" windres="$2" settings="$3" version="$4" icon="$5" objdump="$6" year="$7"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

listing="$(cmake -E tar tf "$package" | grep -v '^docs/' | sort | tr '\n' ' ')"
[ "$listing" = "Orvo.example.ini README.txt converter.exe launcher.exe rotator.exe " ] || fail "package holds: $listing"
if cmake -E tar tf "$package" | grep -qi '\(^\|/\)orvo\.ini$'; then
    fail "the package carries a file named Orvo.ini"
fi

(cd "$work" && cmake -E tar xf "$package")
cmp -s "$work/Orvo.example.ini" "$settings" || fail "Orvo.example.ini differs from examples/Orvo.ini"
grep -q "Orvo.example.ini" "$work/README.txt" || fail "README.txt does not say how to start from Orvo.example.ini"

# Every page of the documentation, and every page or picture a page links to, is in the package.
for page in index getting-started-windows settings-file troubleshooting mail-clients/outlook mail-clients/thunderbird; do
    [ -f "$work/docs/$page.html" ] || fail "docs/$page.html is missing"
done
for page in $(cd "$work/docs" && find . -name '*.html'); do
    folder="$(dirname "$page")"
    # Links with a scheme (the web pages the docs cite) lie outside the package.
    for link in $(grep -o '\(href\|src\)="[^"#]*' "$work/docs/$page" | sed 's/^[a-z]*="//' | grep -v '^[a-z][a-z0-9+.-]*:'); do
        [ -e "$work/docs/$folder/$link" ] || fail "$page links to $link, which the package lacks"
    done
done
if grep -qv $'\r$' "$work/README.txt"; then
    fail "README.txt has a line without CR LF"
fi
first="$(head -n 1 "$work/README.txt" | tr -d '\r')"
[[ "$first" == "Orvo95 $version "* ]] || fail "README.txt does not begin with the build's version $version: $first"
[ "$(basename "$package")" = "Orvo95-$version-win32.zip" ] || fail "the package is not named by the version"
numbers="$(tr '.' ',' <<<"$version.0.0" | cut -d, -f1-4 | sed 's/,/, /g')"

for program in rotator launcher converter; do
    resources="$("$windres" -i "$work/$program.exe" -O rc 2>/dev/null)"
    for expected in 'VALUE "ProductName", "Orvo95"' 'VALUE "FileVersion", "'"$version"'"' 'VALUE "ProductVersion", "'"$version"'"' \
        "FILEVERSION $numbers" "PRODUCTVERSION $numbers" \
        'VALUE "CompanyName", "Orvo Software"' "VALUE \"OriginalFilename\", \"$program.exe\"" \
        'Name: "MAINICON"' 'Type: 24' "VALUE \"LegalCopyright\", \"(c) $year Orvo Software\""; do
        grep -qF "$expected" <<<"$resources" || fail "$program.exe lacks: $expected"
    done
    if "$objdump" -h "$work/$program.exe" | grep -q '\.debug'; then
        fail "$program.exe carries debug sections"
    fi
    grep -qF 'Microsoft.Windows.Common-Controls' "$work/$program.exe" || fail "$program.exe asks for no Common Controls 6"
    grep -qF 'PerMonitorV2' "$work/$program.exe" || fail "$program.exe is not aware of each screen's dpi"
done

# The program icon: an image for each size Windows asks for, each in 32-bit colour.
sizes="$(python3 - "$icon" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], 'rb').read()
count = struct.unpack_from('<H', data, 4)[0]
for i in range(count):
    width, height, colours, _, planes, bits, size, offset = struct.unpack_from('<BBBBHHII', data, 6 + 16 * i)
    image = data[offset:offset + size]
    if image.startswith(b'\x89PNG'):
        bits = image[24] * 4  # 8 bits each of red, green, blue and alpha
    else:
        bits = struct.unpack_from('<H', image, 14)[0]
    print(f"{width or 256}:{bits}", end=' ')
PYTHON
)"
[ "$sizes" = "16:32 20:32 24:32 32:32 40:32 48:32 64:32 128:32 256:32 " ] || fail "the icon holds (size:bits) $sizes"

echo "package checks: $failures failed"
[ "$failures" -eq 0 ]
