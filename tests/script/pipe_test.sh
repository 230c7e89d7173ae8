#!/usr/bin/env bash
# The runner reads its script from a pipe line by line and answers each line as it
# arrives: a state line comes back while the writer still holds the pipe open, and what
# comes after it still runs. The session then ends by a `session-end` line, by SIGTERM
# and by SIGHUP (also while the runner waits for a line); each saves the changed new
# picture without a question.
set -euo pipefail
exe=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/daubery-pipe-XXXXXX")
runner=
trap '[ -n "$runner" ] && kill "$runner" 2>/dev/null; rm -rf "$work"' EXIT
# The runner may have ended before the last line reaches it: a write to the closed
# pipe must fail quietly instead of killing this script.
trap '' PIPE

for ending in line TERM HUP; do
    export HOME=$work/$ending
    mkdir "$HOME"
    rm -f "$work/in"
    mkfifo "$work/in"
    "$exe" --headless --script - <"$work/in" >"$work/out" 2>"$work/err" &
    runner=$!
    exec 3>"$work/in"
    printf 'start\nview tap 20 20\nstate\n' >&3
    for _ in $(seq 300); do
        grep -q '"modified": true' "$work/out" && break
        sleep 0.1
    done
    if ! grep -q '"modified": true' "$work/out"; then
        echo "$ending: no state line came back while the pipe was open" >&2
        exit 1
    fi
    if [ "$ending" = line ]; then
        printf 'session-end\n' >&3
    else
        kill -"$ending" "$runner"
    fi
    for _ in $(seq 300); do
        [ -s "$HOME/Documents/Untitled.BMP" ] && break
        sleep 0.1
    done
    printf 'state\n' >&3 2>/dev/null || true
    exec 3>&-
    wait "$runner" || { echo "$ending: the runner failed: $(cat "$work/err")" >&2; exit 1; }
    runner=
    test -s "$HOME/Documents/Untitled.BMP" || { echo "$ending: the session end saved nothing" >&2; exit 1; }
    grep -q '"running": false' "$work/out" || { echo "$ending: the program did not end" >&2; exit 1; }
done
