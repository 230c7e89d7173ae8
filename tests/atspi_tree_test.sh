#!/usr/bin/env bash
# The program as a screen reader sees it: a private session bus with the desktop's
# accessibility bus on it, the program in a virtual X screen with Qt's bridge on, and
# tests/atspi_tree.py reading and pressing its controls through pyatspi. Skipped, saying
# why, where pyatspi, the buses or the X server are missing or do not start; everything
# runs under a time limit.
# Usage: atspi_tree_test.sh DAUBERY
set -uo pipefail
daubery=$1
here=$(cd "$(dirname "$0")" && pwd)
skip() {
  echo "$1: skipped"
  exit 77
}
python=""
for p in /usr/bin/python3 python3; do
  if command -v "$p" >/dev/null && "$p" -c "import pyatspi" 2>/dev/null; then
    python=$p
    break
  fi
done
[ -n "$python" ] || skip "pyatspi is not installed (scripts/install-deps.sh installs python3-pyatspi)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing"
launcher=""
for l in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$l" ] && launcher=$l && break
done
[ -n "$launcher" ] || skip "at-spi-bus-launcher is missing"
command -v Xvfb >/dev/null || skip "Xvfb is missing"

work=$(mktemp -d "${TMPDIR:-/tmp}/daubery-atspi-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

# Inside the private session bus: the X screen, the accessibility bus, the program and
# the reader, each stopped on the way out.
cat >"$work/inside.sh" <<'EOF'
set -uo pipefail
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start"; cat "$WORK/xvfb.log"; exit 77; }
export DISPLAY=":$(cat "$WORK/display")"
"$LAUNCHER" --launch-immediately >"$WORK/bus.log" 2>&1 &
pids+=($!)
up=""
for _ in $(seq 50); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
    up=1
    break
  fi
  sleep 0.1
done
[ -n "$up" ] || { echo "the accessibility bus did not start"; cat "$WORK/bus.log"; exit 77; }
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$DAUBERY" >"$WORK/program.log" 2>&1 &
pids+=($!)
"$PYTHON" "$HERE/atspi_tree.py" 60
status=$?
[ $status -eq 0 ] || { echo "program output:"; cat "$WORK/program.log"; }
exit $status
EOF
WORK=$work DAUBERY=$daubery LAUNCHER=$launcher PYTHON=$python HERE=$here HOME=$work/home \
  XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_STATE_HOME=$work/home/.local/state timeout -k 5 120 dbus-run-session -- bash "$work/inside.sh"
status=$?
[ $status -eq 124 ] && echo "the reader's check did not end within two minutes"
exit $status
