#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: unit tests, whole-program
# scripts, the Qt window offscreen, all of it again built by clang, a short bounded run
# of every fuzz target and a minute of random whole-program scripts on a sanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Any compiler warning fails the build.
DAUBERY_CMAKE_ARGS=-DDAUBERY_WARNINGS_AS_ERRORS=ON "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
# Each test case runs on its own; the timeout is for those without one of their own.
(cd "$root/build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
# The same tree built by clang, also without a warning, and its tests but the checks of
# the sources and the install, which do not depend on the compiler.
if command -v clang++ >/dev/null; then
  DAUBERY_BUILD_DIR=$root/build-clang CC=clang CXX=clang++ \
    DAUBERY_CMAKE_ARGS=-DDAUBERY_WARNINGS_AS_ERRORS=ON "$root/scripts/build.sh"
  (cd "$root/build-clang" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 -LE checks)
fi
# Every fuzz target for a short while, then a minute of random scripts (fuzz/README.md
# has the longer runs).
if [ -x "$root/fuzz/run.sh" ]; then
  FUZZ_SECONDS=${FUZZ_SECONDS:-10} SOAK_SECONDS=${SOAK_SECONDS:-60} "$root/fuzz/run.sh"
fi
echo "All tests passed."
