#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: unit tests, whole-program
# scripts, the Qt window offscreen, and a short bounded run of every fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
(cd "$root/build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
if [ -x "$root/fuzz/run.sh" ]; then
  "$root/fuzz/run.sh"
fi
echo "All tests passed."
