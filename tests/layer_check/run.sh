#!/usr/bin/env bash
# The layer check on a small tree with one fault of each kind: it must fail and name
# exactly those faults (an upward, a sideways and a relative include, quoted or angled,
# an angled include climbing out with "..", a toolkit header in a layer without the
# toolkit, a layer linking one above it, a command id written as a number in a command
# map, a menu, an accelerator, a bar's buttons or a command call), and no clean file or
# line.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$("$here/../../scripts/check-layers.py" "$here")
status=$?
if [ "$status" -ne 1 ]; then
    echo "the check ended with $status, not 1"
    exit 1
fi
diff <(printf '%s\n' "$out") "$here/expected.txt" || { echo "the check named other faults than expected"; exit 1; }
