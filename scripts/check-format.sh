#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (the repo's .clang-format).
# To mend: clang-format -i <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

files=$(git ls-files '*.cpp' '*.h')
if [ -z "$files" ]; then
    echo "No C++ file found: run from a clone of the repository." >&2
    exit 1
fi
echo "$files" | xargs clang-format --dry-run --Werror
echo "formatting: $(echo "$files" | wc -l) files as clang-format makes them"
