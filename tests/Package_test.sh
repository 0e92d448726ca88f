#!/usr/bin/env bash
# The Windows package: the programs, the example under a name that cannot replace the user's Orvo.ini, the read-me
# with CR LF line ends, the documentation as HTML with working links, and each program with its icon, manifest and
# version information.
set -euo pipefail
package="$(realpath "$1")" windres="$2" settings="$3"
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
    for link in $(grep -o '\(href\|src\)="[^"#:]*' "$work/docs/$page" | sed 's/^[a-z]*="//'); do
        [ -e "$work/docs/$folder/$link" ] || fail "$page links to $link, which the package lacks"
    done
done
if grep -qv $'\r$' "$work/README.txt"; then
    fail "README.txt has a line without CR LF"
fi

for program in rotator launcher converter; do
    resources="$("$windres" -i "$work/$program.exe" -O rc 2>/dev/null)"
    for expected in 'VALUE "ProductName", "Orvo95"' 'VALUE "FileVersion", "2.1"' \
        'VALUE "CompanyName", "Orvo Software"' "VALUE \"OriginalFilename\", \"$program.exe\"" \
        'Name: "MAINICON"' 'Type: 24'; do
        grep -qF "$expected" <<<"$resources" || fail "$program.exe lacks: $expected"
    done
done

echo "package checks: $failures failed"
[ "$failures" -eq 0 ]
