#!/usr/bin/env bash
# A pipe named like a picture handed over by a second start: the running program refuses
# it without opening it, so it still answers the next start and still ends on SIGTERM
# (opening a pipe would hold it in open() for ever). Runs the real program offscreen.
# Usage: pipe_handover_test.sh DAUBERY
set -uo pipefail
daubery=$1
runtime=$(mktemp -d "${TMPDIR:-/tmp}/daubery-pipe-XXXXXX")
chmod 700 "$runtime"
mkdir "$runtime/home"
first=
cleanup() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT
mkfifo "$runtime/pipe.png"
run() {
  env HOME="$runtime/home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$@"
}
# Not through run: a function in the background is a shell of its own, and $! would be
# that shell, which the kills below would end while the program went on.
env HOME="$runtime/home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$daubery" >"$runtime/first.out" 2>&1 &
first=$!
# Up once it listens for other starts: a socket in the runtime folder.
for _ in $(seq 100); do
  [ -n "$(find "$runtime" -maxdepth 1 -type s)" ] && break
  sleep 0.1
done
sleep 0.5
if ! kill -0 "$first" 2>/dev/null; then
  echo "the program did not stay up:"
  cat "$runtime/first.out"
  exit 1
fi
for file in "$runtime/pipe.png" "$runtime/after.bmp"; do
  run timeout 10 "$daubery" "$file" >"$runtime/second.out" 2>&1
  status=$?
  if [ $status -ne 0 ] || grep -q "does not answer" "$runtime/second.out"; then
    echo "handing over $(basename "$file"): exit $status"
    cat "$runtime/second.out"
    exit 1
  fi
done
# Nothing holds the pipe open for reading: a writer that will not wait finds no reader.
if ! python3 -c 'import errno, os, sys
try:
    os.open(sys.argv[1], os.O_WRONLY | os.O_NONBLOCK)
except OSError as e:
    sys.exit(0 if e.errno == errno.ENXIO else 1)
sys.exit(1)' "$runtime/pipe.png"; then
  echo "the program opened the pipe"
  exit 1
fi
kill -TERM "$first"
for _ in $(seq 100); do
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$first" 2>/dev/null; then
  echo "the program did not end on SIGTERM"
  exit 1
fi
first=
echo "a pipe handed over was refused; the program still answered and ended"
