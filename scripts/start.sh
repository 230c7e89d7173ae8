#!/usr/bin/env bash
# Installs what is needed, builds, and starts Daubery in a real window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run Daubery headless instead, e.g. $root/build/src/daubery --headless --script $root/tests/scripts/start.script"
  exit 0
fi
exec "$root/build/src/daubery" "$@"
