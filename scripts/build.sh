#!/usr/bin/env bash
# Configures and builds everything in ./build (Release, Ninja, ccache when present).
# DAUBERY_BUILD_DIR names another tree, DAUBERY_CMAKE_ARGS adds options (split on spaces).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DAUBERY_BUILD_DIR:-$root/build}
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${DAUBERY_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$(nproc)"
