#!/usr/bin/env bash
# The Qt window under Wayland: a headless Weston in a private runtime folder, and the
# Qt tests that need no keyboard seat (the headless compositor offers none). Skipped,
# saying why, when Weston is missing or does not start.
# Usage: wayland_test.sh TEST_QT
set -uo pipefail
test_qt=$1
if ! command -v weston >/dev/null; then
  echo "weston is not installed (scripts/install-deps.sh installs it): skipped"
  exit 77
fi
runtime=$(mktemp -d "${TMPDIR:-/tmp}/daubery-wayland-XXXXXX")
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 \
  >"$runtime/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null; wait $weston_pid 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 50); do
  [ -S "$runtime/wayland-test" ] && break
  kill -0 $weston_pid 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$runtime/wayland-test" ]; then
  echo "the headless compositor did not start here: skipped"
  cat "$runtime/weston.log"
  exit 77
fi
filter='QtProgramTest.AStroke*:QtDesktopTest.TheWheel*:QtDesktopTest.Menus*:QtDesktopTest.APicture*'
filter+=':QtDesktopTest.ASecond*:QtDesktopTest.TheWindowShows*:QtDesktopTest.TheTitle*:QtTouchPenTest.*:QtTouchTest.*'
WAYLAND_DISPLAY=$runtime/wayland-test QT_QPA_PLATFORM=wayland "$test_qt" --gtest_filter="$filter"
