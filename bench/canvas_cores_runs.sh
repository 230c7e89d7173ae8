#!/bin/sh
# bench-canvas_cores run RUNS times in turn (each run every case once, so the cases'
# runs are interleaved with each other), pinned to CPUS; prints the best and the
# median of each case's real time over the runs, and the load average around them.
# Usage: bench/canvas_cores_runs.sh BUILD_DIR [RUNS] [CPUS]   (needs taskset, python3)
set -eu

build=${1:?usage: canvas_cores_runs.sh BUILD_DIR [RUNS] [CPUS]}
runs=${2:-5}
cpus=${3:-8-11}
bench=$(realpath "$build/bench/bench-canvas_cores")
work=$(mktemp -d "${TMPDIR:-/tmp}/canvas-cores-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
i=0
while [ "$i" -lt "$runs" ]; do
    taskset -c "$cpus" "$bench" --benchmark_format=json --benchmark_min_time=0.2 >"$work/run$i.json" 2>/dev/null
    i=$((i + 1))
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work" <<'PY'
import glob, json, statistics, sys
times, later = {}, {}
for name in sorted(glob.glob(sys.argv[1] + "/run*.json")):
    for b in json.load(open(name))["benchmarks"]:
        times.setdefault(b["name"], []).append(b["real_time"])
        if "later_ms" in b:
            later.setdefault(b["name"], []).append(b["later_ms"])
print("| case | best ms | median ms | later, median ms |")
print("|---|---|---|---|")
for name, t in times.items():
    again = "%.1f" % statistics.median(later[name]) if name in later else ""
    print("| %s | %.1f | %.1f | %s |" % (name, min(t), statistics.median(t), again))
PY
