#!/bin/sh
# Whole-picture commands on 100 Mpixel (10000 x 10000, 24 bits, 300 MB), whole processes
# side by side on 1, 2 and 4 cores pinned with taskset, files on a RAM file system: the
# headless program through the script runner (BMP in, BMP out), vips on its own format
# (.v in and out, its default threads), ImageMagick's convert (BMP in and out, its
# default threads, a policy that lets it hold the picture in memory) and the limit, cp
# of the BMP. Each program's open + save without the command is timed too, so the
# command alone is the difference. Runs are interleaved (every case of every program,
# then again) and each figure is the best and the median of RUNS. Outputs checked:
# the program's turn and flip are vips's pixel for pixel.
# Usage: bench/picture_cores_compare.sh BUILD_DIR [RUNS] [FIRST_CPU]   (needs vips,
# /usr/bin/convert, taskset, python3; BUILD_DIR a Release build with bench-canvas_cores)
set -eu

build=${1:?usage: picture_cores_compare.sh BUILD_DIR [RUNS] [FIRST_CPU]}
runs=${2:-3}
first=${3:-8}
daubery=$(realpath "$build/src/daubery")
maker=$(realpath "$build/bench/bench-canvas_cores")
magick=/usr/bin/convert
for tool in "$daubery" "$maker" vips "$magick" taskset python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d "${SHM:-/dev/shm}/picture-cores-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

"$maker" --make-bmp pic.bmp
# vips reads BMP through ImageMagick, which misreads parts of a file this large: its
# copy is made from the rows themselves.
python3 - <<'PY'
import struct
data = open("pic.bmp", "rb").read()
off, = struct.unpack_from("<I", data, 10)
w, h = struct.unpack_from("<ii", data, 18)
stride = (w * 3 + 3) & ~3
with open("pic.raw", "wb") as out:
    for y in range(h):
        start = off + (h - 1 - y) * stride
        row = bytearray(data[start:start + w * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]
        out.write(row)
PY
vips rawload pic.raw pic.v 10000 10000 3
rm pic.raw
# Debian's policy caps ImageMagick at 256 MiB of memory and 128 Mpixel; the picture
# needs 800 MB at 16 bits a channel.
mkdir im
sed -e 's/"memory" value="[^"]*"/"memory" value="8GiB"/' -e 's/"map" value="[^"]*"/"map" value="8GiB"/' \
    -e 's/"area" value="[^"]*"/"area" value="4GP"/' -e 's/"disk" value="[^"]*"/"disk" value="8GiB"/' \
    -e 's/"width" value="[^"]*"/"width" value="64KP"/' -e 's/"height" value="[^"]*"/"height" value="64KP"/' \
    /etc/ImageMagick-6/policy.xml >im/policy.xml
export MAGICK_CONFIGURE_PATH="$work/im"

# name | script lines before the save | vips command | convert operator
cases='none|||
flip-h|command ID_IMAGE_FLIP_H|flip pic.v out.v horizontal|-flop
flip-v|command ID_IMAGE_FLIP_V|flip pic.v out.v vertical|-flip
turn-90|command ID_IMAGE_ROTATE_RIGHT|rot pic.v out.v d90|-rotate 90
turn-180|command ID_IMAGE_ROTATE_180|rot pic.v out.v d180|-rotate 180
invert|command ID_IMAGE_INVERT|invert pic.v out.v|-negate
grey|command ID_IMAGE_GREYSCALE|colourspace pic.v out.v b-w|-colorspace gray
resize-50|answer dialog 1067=5000 1068=5000 ok;command ID_IMAGE_RESIZE|resize pic.v out.v 0.5|-resize 50%
stretch-50|answer dialog 1036=50 1037=50 ok;command ID_IMAGE_STRETCH|resize pic.v out.v 0.5 --kernel nearest|-sample 50%'

echo "$cases" | while IFS='|' read -r name lines _ _; do
    {
        echo "window 480 640"
        echo "start $work/pic.bmp"
        [ -n "$lines" ] && echo "$lines" | tr ';' '\n'
        echo "picture $work/out.bmp"
        echo "answer message no"
        echo "quit"
    } >"$name.script"
done

# timed FILE COMMAND...: appends the wall time in seconds of one run to FILE.
timed() {
    file=$1
    shift
    rm -f out.bmp out.v
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 ))" >>"$file"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in 1 2 4; do
    cpus="$first-$((first + n - 1))"
    i=0
    while [ "$i" -lt "$runs" ]; do
        timed "limit.$n" taskset -c "$cpus" cp pic.bmp out.bmp
        echo "$cases" | while IFS='|' read -r name _ vipsargs op; do
            timed "ours.$name.$n" taskset -c "$cpus" "$daubery" --headless --script "$name.script"
            if [ "$name" = none ]; then
                timed "vips.$name.$n" taskset -c "$cpus" vips copy pic.v out.v
                timed "magick.$name.$n" taskset -c "$cpus" "$magick" pic.bmp out.bmp
            else
                # shellcheck disable=SC2086 # the arguments are meant to split
                timed "vips.$name.$n" taskset -c "$cpus" vips $vipsargs
                # shellcheck disable=SC2086
                timed "magick.$name.$n" taskset -c "$cpus" "$magick" pic.bmp $op out.bmp
            fi
        done
        i=$((i + 1))
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The program's turn and flip against vips's.
check() {
    "$daubery" --headless --script "$1.script" >/dev/null
    # shellcheck disable=SC2086 # the arguments are meant to split
    vips $2 >/dev/null
    vips rawsave out.v out.raw
    python3 - <<'PY'
import struct
data, raw = open("out.bmp", "rb").read(), open("out.raw", "rb").read()
off, = struct.unpack_from("<I", data, 10)
w, h, _, bits = struct.unpack_from("<iiHH", data, 18)
stride = (w * 3 + 3) & ~3
ok = bits == 24 and len(raw) == w * h * 3
for y in range(h) if ok else ():
    start = off + (h - 1 - y) * stride
    row = bytearray(data[start:start + w * 3])
    row[0::3], row[2::3] = row[2::3], row[0::3]
    if row != raw[y * w * 3:(y + 1) * w * 3]:
        ok = False
        break
print("yes" if ok else "NO")
PY
}
echo "turn-90 is vips's: $(check turn-90 'rot pic.v out.v d90'); flip-h is vips's: $(check flip-h 'flip pic.v out.v horizontal')"

python3 - "$runs" <<'PY'
import statistics, sys
def read(name):
    try:
        return [int(l) / 1e6 for l in open(name)]
    except FileNotFoundError:
        return None
names = ["flip-h", "flip-v", "turn-90", "turn-180", "invert", "grey", "resize-50", "stretch-50"]
print("seconds, best / median of %s; alone = median less the same program's open + save" % sys.argv[1])
print("| case | cores | daubery | alone | vips | alone | ImageMagick | alone | vips / daubery | ImageMagick / daubery |")
print("|---|---|---|---|---|---|---|---|---|---|")
for n in (1, 2, 4):
    limit = read("limit.%d" % n)
    base = {p: statistics.median(read("%s.none.%d" % (p, n))) for p in ("ours", "vips", "magick")}
    row = ["open + save", str(n)]
    for p in ("ours", "vips", "magick"):
        t = read("%s.none.%d" % (p, n))
        row += ["%.3f / %.3f" % (min(t), statistics.median(t)), "—"]
    print("| " + " | ".join(row) + " | cp %.3f / %.3f | |" % (min(limit), statistics.median(limit)))
    for name in names:
        row = [name, str(n)]
        med = {}
        for p in ("ours", "vips", "magick"):
            t = read("%s.%s.%d" % (p, name, n))
            med[p] = statistics.median(t)
            row += ["%.3f / %.3f" % (min(t), med[p]), "%.3f" % (med[p] - base[p])]
        row += ["%.1f" % (med["vips"] / med["ours"]), "%.1f" % (med["magick"] / med["ours"])]
        print("| " + " | ".join(row) + " |")
PY
