#!/usr/bin/env bash
# Runs one script through the headless program and checks that its last state line
# holds every key of the script's .expect.json with that value.
set -euo pipefail
exe=$1
script=$2
expect=${script%.script}.expect.json
# A state folder of its own: no recovery copy of another run is offered, none is left.
state=$(mktemp -d "${TMPDIR:-/tmp}/daubery-state-XXXXXX")
trap 'rm -rf "$state"' EXIT
out=$(XDG_STATE_HOME=$state "$exe" --headless --script "$script")
last=$(printf '%s\n' "$out" | grep '^{' | tail -n 1)
python3 - "$expect" "$last" <<'PY'
import json, sys
expect = json.load(open(sys.argv[1]))
try:
    state = json.loads(sys.argv[2])
except ValueError:
    sys.exit("no state line was printed")
bad = [k for k in expect if state.get(k, object()) != expect[k]]
for k in bad:
    print(f"{k}: expected {json.dumps(expect[k])}, got {json.dumps(state.get(k))}")
sys.exit(1 if bad else 0)
PY
