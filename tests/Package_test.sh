#!/usr/bin/env bash
# The Windows package: exactly its five files, the read-me with CR LF line ends, the example settings file as in
# the repository, and each program with its icon, manifest and version information.
set -euo pipefail
package="$(realpath "$1")" windres="$2" settings="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

listing="$(cmake -E tar tf "$package" | sort | tr '\n' ' ')"
[ "$listing" = "Orvo.ini README.txt converter.exe launcher.exe rotator.exe " ] || fail "package holds: $listing"

(cd "$work" && cmake -E tar xf "$package")
cmp -s "$work/Orvo.ini" "$settings" || fail "Orvo.ini differs from examples/Orvo.ini"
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
