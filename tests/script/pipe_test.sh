#!/usr/bin/env bash
# The runner reads its script from a pipe line by line and answers each line as it
# arrives: a state line comes back while the writer still holds the pipe open, and the
# lines written after it still run (here a session end that saves the new picture).
set -euo pipefail
exe=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/daubery-pipe-XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
mkdir "$HOME"
mkfifo "$work/in"
"$exe" --headless --script - <"$work/in" >"$work/out" 2>"$work/err" &
runner=$!
exec 3>"$work/in"
printf 'start\nview tap 20 20\nstate\n' >&3
for _ in $(seq 100); do
    grep -q '"modified": true' "$work/out" && break
    sleep 0.1
done
if ! grep -q '"modified": true' "$work/out"; then
    echo "no state line came back while the pipe was open" >&2
    kill "$runner"
    exit 1
fi
printf 'session-end\n' >&3
exec 3>&-
wait "$runner" || { echo "the runner failed: $(cat "$work/err")" >&2; exit 1; }
test -s "$HOME/Documents/Untitled.BMP" || { echo "the session end saved nothing" >&2; exit 1; }
