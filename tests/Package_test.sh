#!/usr/bin/env bash
# The Windows package: exactly its five files, the read-me with CR LF line ends and the build's version, the
# example settings file as in the repository, and each program with its icon, manifest and version information.
set -euo pipefail
package="$(realpath "$1")" windres="$2" settings="$3" version="$4"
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
first="$(head -n 1 "$work/README.txt" | tr -d '\r')"
[[ "$first" == "Orvo95 $version "* ]] || fail "README.txt does not begin with the build's version $version: $first"
[ "$(basename "$package")" = "Orvo95-$version-win32.zip" ] || fail "the package is not named by the version"
numbers="$(tr '.' ',' <<<"$version.0.0" | cut -d, -f1-4 | sed 's/,/, /g')"

for program in rotator launcher converter; do
    resources="$("$windres" -i "$work/$program.exe" -O rc 2>/dev/null)"
    for expected in 'VALUE "ProductName", "Orvo95"' 'VALUE "FileVersion", "'"$version"'"' 'VALUE "ProductVersion", "'"$version"'"' \
        "FILEVERSION $numbers" "PRODUCTVERSION $numbers" \
        'VALUE "CompanyName", "Orvo Software"' "VALUE \"OriginalFilename\", \"$program.exe\"" \
        'Name: "MAINICON"' 'Type: 24'; do
        grep -qF "$expected" <<<"$resources" || fail "$program.exe lacks: $expected"
    done
done

echo "package checks: $failures failed"
[ "$failures" -eq 0 ]
