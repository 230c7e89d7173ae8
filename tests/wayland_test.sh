#!/usr/bin/env bash
# The Qt window under Wayland: a headless Weston in a private runtime folder, and the
# Qt tests that need no keyboard seat (the headless compositor offers none). Skipped,
# saying why, when Weston is missing or does not start.
# Then the program itself: it comes up and stays, a second start with an activation
# token hands over to it and ends, and a session end closes it cleanly.
# Usage: wayland_test.sh TEST_QT [DAUBERY]
set -uo pipefail
test_qt=$1
daubery=${2:-}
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
filter+=':QtPictureFormatsStartTest.*:QtPictureFormatsWindowTest.APictureOfEachFormatHandedOver*:QtDesktopTest.ASecond*:QtDesktopTest.TheWindowShows*:QtDesktopTest.TheTitle*:QtStartTest.APictureNamed*:QtTouchPenTest.*:QtTouchTest.*'
WAYLAND_DISPLAY=$runtime/wayland-test QT_QPA_PLATFORM=wayland "$test_qt" --gtest_filter="$filter" || exit 1
[ -n "$daubery" ] || exit 0

mkdir "$runtime/home"
run() {
  exec env HOME="$runtime/home" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@"
}
run "$daubery" >"$runtime/first.out" 2>&1 &
first=$!
sleep 2
if ! kill -0 $first 2>/dev/null; then
  echo "the program did not stay up under Wayland:"
  cat "$runtime/first.out"
  exit 1
fi
(run XDG_ACTIVATION_TOKEN=test-token timeout 10 "$daubery") >"$runtime/second.out" 2>&1
second=$?
kill -TERM $first
wait $first
status=$?
cat "$runtime/first.out" "$runtime/second.out"
if [ $second -ne 0 ] || [ $status -ne 0 ]; then
  echo "second start exited $second, the session end left the first with $status"
  exit 1
fi
if grep -qi "wayland\|failed\|could not" "$runtime/first.out" "$runtime/second.out"; then
  echo "the program complained under Wayland"
  exit 1
fi
echo "the program ran under Wayland"
