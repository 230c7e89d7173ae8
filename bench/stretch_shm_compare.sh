#!/bin/sh
# Stretch 200 % of the 6000 x 4000 synthetic photo, whole process, files on a RAM file
# system (so neither side waits on a disk), side by side: the headless program through
# the script runner (BMP in, BMP out) against VIPS_CONCURRENCY=1 vips resize 2 --kernel
# nearest (its own format in and out). Best wall time of RUNS, and the peak resident
# memory of each (/usr/bin/time); the two outputs are checked pixel for pixel.
# Usage: bench/stretch_shm_compare.sh BUILD_DIR [RUNS] [CORES]   (needs vips,
# /usr/bin/time and python3; CORES, default 0, is given to taskset -c for both sides)
set -eu

build=${1:?usage: stretch_shm_compare.sh BUILD_DIR [RUNS] [CORES]}
runs=${2:-5}
cores=${3:-0}
daubery=$(realpath "$build/src/daubery")
codecs=$(realpath "$build/bench/bench-codecs_files")
for tool in "$daubery" "$codecs" vips taskset /usr/bin/time python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d "${SHM:-/dev/shm}/stretch-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

"$codecs" --make-bmp pic.bmp
vips copy pic.bmp pic.v
printf 'window 480 640\nstart %s/pic.bmp\nanswer dialog 1036=200 1037=200 ok\ncommand ID_IMAGE_STRETCH\npicture %s/ours.bmp\nanswer message no\nquit\n' \
    "$work" "$work" >up.script

# best NAME OUT COMMAND...: best wall time and the largest peak of RUNS runs, OUT
# removed before each run.
best() {
    name=$1 out=$2
    shift 2
    : >"$name.times"
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -f "$out"
        /usr/bin/time -f '%e %M' -a -o "$name.times" taskset -c "$cores" "$@" >/dev/null
        i=$((i + 1))
    done
    sort -n "$name.times" | awk 'NR == 1 { t = $1 } { if ($2 > m) m = $2 } END { printf "%.2f s, peak %.0f MB", t, m / 1024 }'
}

ours=$(best ours ours.bmp "$daubery" --headless --script up.script)
theirs=$(best vips vips.v env VIPS_CONCURRENCY=1 vips resize pic.v vips.v 2 --kernel nearest)
# Checked on raw rows: vips's own BMP reader (through ImageMagick) misreads parts of
# a file this large.
vips rawsave vips.v vips.raw
cat >same.py <<'PY'
import struct, sys
data, raw = open("ours.bmp", "rb").read(), open("vips.raw", "rb").read()
off, = struct.unpack_from("<I", data, 10)
w, h, _, bits = struct.unpack_from("<iiHH", data, 18)
stride = (w * 3 + 3) & ~3
ok = bits == 24 and h > 0 and len(raw) == w * h * 3
for y in range(h) if ok else ():
    start = off + (h - 1 - y) * stride
    row = bytearray(data[start:start + w * 3])
    row[0::3], row[2::3] = row[2::3], row[0::3]  # BGR to RGB
    ok = row == raw[y * w * 3:(y + 1) * w * 3]
    if not ok:
        break
print("yes" if ok else "NO")
PY
echo "Stretch 200 % on $(df --output=fstype . | tail -1), cores $cores:" \
    "daubery $ours; vips one thread $theirs; outputs the same: $(python3 same.py)"
