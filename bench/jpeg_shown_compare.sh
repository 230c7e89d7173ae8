#!/bin/sh
# Whole process from launch to the opened JPEG first drawn in the Qt window
# (offscreen), on 1, 2 and 4 cores pinned with taskset, runs of the two builds
# interleaved. The program prints the moment it first draws the opened picture (or its
# preview) when DAUBERY_SHOWN_PROBE is set; the time counted is from just before the
# launch to that moment.
# Usage: bench/jpeg_shown_compare.sh BUILD_DIR [BEFORE_BUILD_DIR] [RUNS] [QUALITY]
#   (BUILD_DIR/src/daubery, BUILD_DIR/bench/bench-codecs_files, vips and bc; the build
#   before must print the same probe line.)
set -eu

build=${1:?usage: jpeg_shown_compare.sh BUILD_DIR [BEFORE_BUILD_DIR] [RUNS] [QUALITY]}
before=${2:-}
runs=${3:-5}
quality=${4:-90}
for tool in "$build/src/daubery" "$build/bench/bench-codecs_files" vips bc taskset; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/jpeg-shown-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

"$build/bench/bench-codecs_files" --make "$work/pic.ppm"
vips jpegsave "$work/pic.ppm" "$work/in.jpg" --Q "$quality"
# The floor: the same launch with a picture that costs nothing to decode.
vips resize "$work/in.jpg" "$work/small.jpg" 0.01

# Seconds from launch to the first drawing of the picture: DAUBERY CORES [FILE]
shown() {
    run="$work/run-$$-$(date +%s%N)"
    mkdir -p "$run/home" "$run/runtime"
    chmod 700 "$run/runtime"
    start=$(date +%s.%N)
    HOME="$run/home" XDG_RUNTIME_DIR="$run/runtime" XDG_CONFIG_HOME="$run/home/.config" \
        QT_QPA_PLATFORM=offscreen DAUBERY_SHOWN_PROBE=1 \
        taskset -c "$2" "$1" "${3:-$work/in.jpg}" 2>"$run/err" >/dev/null &
    pid=$!
    polls=0
    while ! grep -q '^daubery-shown' "$run/err" 2>/dev/null && [ "$polls" -lt 3000 ]; do
        sleep 0.005
        polls=$((polls + 1))
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    at=$(sed -n 's/^daubery-shown \([0-9.]*\).*/\1/p' "$run/err" | head -n 1)
    [ -n "$at" ] || { echo "no probe line from $1" >&2; exit 1; }
    printf '%.3f\n' "$(echo "$at - $start" | bc -l)"
}

# Best and median of a list of numbers, one a line.
best_median() {
    sort -n | awk '{ v[NR] = $1 } END { printf "best %.3f s, median %.3f s", v[1], v[int((NR + 1) / 2)] }'
}

for cores in 0 0-1 0-3; do
    : >"$work/after" && : >"$work/before" && : >"$work/floor"
    i=0
    while [ "$i" -lt "$runs" ]; do
        shown "$build/src/daubery" "$cores" >>"$work/after"
        shown "$build/src/daubery" "$cores" "$work/small.jpg" >>"$work/floor"
        [ -z "$before" ] || shown "$before/src/daubery" "$cores" >>"$work/before"
        i=$((i + 1))
    done
    line="cores $cores: after $(best_median <"$work/after")"
    [ -z "$before" ] || line="$line; before $(best_median <"$work/before")"
    line="$line; floor (60 x 40 JPEG) $(best_median <"$work/floor")"
    echo "$line"
done
echo "file: 6000 x 4000, quality $quality, $(stat -c %s "$work/in.jpg") bytes; load $(cut -d' ' -f1-3 /proc/loadavg)"
