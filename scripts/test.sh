#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: unit tests, whole-program
# scripts, the Qt window offscreen, a short bounded run of every fuzz target and a
# minute of random whole-program scripts on a sanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
# Each test case runs on its own; the timeout is for those without one of their own.
(cd "$root/build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
# Every fuzz target for a short while, then a minute of random scripts (fuzz/README.md
# has the longer runs).
if [ -x "$root/fuzz/run.sh" ]; then
  FUZZ_SECONDS=${FUZZ_SECONDS:-10} SOAK_SECONDS=${SOAK_SECONDS:-60} "$root/fuzz/run.sh"
fi
echo "All tests passed."
