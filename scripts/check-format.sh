#!/usr/bin/env bash
# Checks every C++ file of the repository against its .clang-format and names those that differ; fixing them is
# `clang-format-14 -i FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."

# The files git tracks; outside a git checkout every C++ file but those of the build trees.
sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -- '*.cpp' '*.h'
    else
        find . \( -path ./build -o -path ./out \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
    fi
}

drifting=()
while IFS= read -r -d '' file; do
    if ! clang-format-14 --dry-run --Werror "$file" >/dev/null 2>&1; then
        drifting+=("$file")
    fi
done < <(sources)

if [ ${#drifting[@]} -gt 0 ]; then
    echo "format: ${#drifting[@]} files differ from .clang-format (clang-format-14 -i FILE fixes them):" >&2
    printf '  %s\n' "${drifting[@]}" >&2
    exit 1
fi
echo "format: every C++ file follows .clang-format"
