#!/usr/bin/env bash
# Fails, naming each file, when a C++ source in the tree drifts from the root .clang-format:
# every tracked file and every new one not yet added (but those .gitignore leaves out).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format)
export format
check() { [ -e "$1" ] || return 0; "$format" --style=file "$1" | cmp -s - "$1" || echo "not formatted: $1 (run: $format -i $1)"; }
export -f check
drift=$(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' | xargs -0 -n 8 -P "$(nproc)" bash -c 'for f; do check "$f"; done' _)
[ -z "$drift" ] || { echo "$drift"; exit 1; }
