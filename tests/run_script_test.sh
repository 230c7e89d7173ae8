#!/usr/bin/env bash
# Runs one script through the headless program and checks that its last state line
# holds every key of the script's .expect.json with that value. An id may be written by
# its name (a value "ID_TOOL_LINE", a key "IDC_ATTR_WIDTH"), as the program's headers
# name it.
set -euo pipefail
src=$(cd "$(dirname "$0")/../src" && pwd)
exe=$1
script=$2
expect=${script%.script}.expect.json
# A state folder of its own: no recovery copy of another run is offered, none is left.
state=$(mktemp -d "${TMPDIR:-/tmp}/daubery-state-XXXXXX")
trap 'rm -rf "$state"' EXIT
out=$(XDG_STATE_HOME=$state "$exe" --headless --script "$script")
last=$(printf '%s\n' "$out" | grep '^{' | tail -n 1)
python3 - "$expect" "$last" "$src/ids/daubery_ids.h" "$src/platform/framework/window_system.h" <<'PY'
import json, re, sys
ids = {}
for header in sys.argv[3:]:
    for name, value in re.findall(r"constexpr (?:unsigned|int) (ID\w*) = (0x[0-9A-Fa-f]+|\d+);", open(header).read()):
        ids[name] = int(value, 0)

def named(v):
    if isinstance(v, str):
        return ids.get(v, v)
    if isinstance(v, dict):
        return {str(ids[k]) if k in ids else k: named(x) for k, x in v.items()}
    if isinstance(v, list):
        return [named(x) for x in v]
    return v

expect = named(json.load(open(sys.argv[1])))
try:
    state = json.loads(sys.argv[2])
except ValueError:
    sys.exit("no state line was printed")
bad = [k for k in expect if state.get(k, object()) != expect[k]]
for k in bad:
    print(f"{k}: expected {json.dumps(expect[k])}, got {json.dumps(state.get(k))}")
sys.exit(1 if bad else 0)
PY
