#!/bin/sh
# Whole-process canvas work, side by side with vips and ImageMagick in one run:
#   flood fill of a plain and a noise 4096 x 4096 canvas (about 30 % walls),
#   open + save of a 6000 x 4000 BMP (against cp and ImageMagick, with and without fsync),
#   flip horizontal of the 6000 x 4000 picture (against vips on one thread).
# The program runs headless through the script runner. Each case is timed with hyperfine
# (best of RUNS runs after one warm-up: other work on a shared machine only adds time)
# and every output is checked.
# Usage: bench/canvas_compare.sh BUILD_DIR [RUNS]   (needs hyperfine, libvips-tools,
# imagemagick, python3 and cc; BUILD_DIR must hold src/daubery, Release build).
# CONVERT names ImageMagick's convert (default /usr/bin/convert, else the one on PATH).
set -eu

build=${1:?usage: canvas_compare.sh BUILD_DIR [RUNS]}
runs=${2:-10}
daubery=$(realpath "$build/src/daubery")
convert=${CONVERT:-$( [ -x /usr/bin/convert ] && echo /usr/bin/convert || echo convert )}
for tool in "$daubery" vips "$convert" hyperfine python3 cc; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/canvas-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

cat >bmp.py <<'EOF'
# Fixture pictures and checks of the outputs, on 24- and 32-bit BMP files.
import json, random, struct, sys

def write(path, w, h, rows):
    size = w * 3 * h  # every width used here gives rows of a multiple of 4 bytes
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + size, 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, size, 2835, 2835, 0, 0))
        for r in rows:
            f.write(r)

def noise_rows(w, h, seed, walls_percent):
    rng = random.Random(seed)
    cut = walls_percent * 256 // 100
    table = bytes(0 if v < cut else 255 for v in range(256))
    for y in range(h):
        grey = rng.randbytes(w).translate(table)
        row = bytearray(w * 3)
        row[0::3] = row[1::3] = row[2::3] = grey
        if y == h - 1:  # the file's last row is the top one: keep the seed (0, 0) white
            row[0:3] = b"\xff\xff\xff"
        yield bytes(row)

def read(path):
    """Rows top-down, 3 bytes (B, G, R) a pixel."""
    data = open(path, "rb").read()
    off, = struct.unpack_from("<I", data, 10)
    w, h, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits not in (24, 32):
        sys.exit(f"{path}: {bits} bits per pixel")
    step = bits // 8
    stride = (w * step + 3) & ~3
    rows = []
    for y in range(abs(h)):
        raw = data[off + y * stride: off + y * stride + w * step]
        if step == 4:
            row = bytearray(w * 3)
            row[0::3], row[1::3], row[2::3] = raw[0::4], raw[1::4], raw[2::4]
            raw = bytes(row)
        rows.append(raw)
    if h > 0:
        rows.reverse()
    return w, rows

def mask(row, bgr):
    """The pixels of colour bgr as bits, the leftmost pixel the highest bit."""
    m = -1
    for c in range(3):
        t = bytes(ord("1") if v == bgr[c] else ord("0") for v in range(256))
        m &= int(row[c::3].translate(t), 2)
    return m

RED, WHITE, BLACK = (0, 0, 255), (255, 255, 255), (0, 0, 0)

def filled(path):
    """Every pixel red."""
    _, rows = read(path)
    return all(r == rows[0] for r in rows) and rows[0] == bytes(RED) * (len(rows[0]) // 3)

def fill_sound(src, out):
    """The fill of (0, 0) changed only white pixels, to red, and no white pixel is
    left beside a red one: the white region of the seed is filled to its walls."""
    w, a = read(src)
    _, b = read(out)
    full = (1 << w) - 1
    red = [mask(r, RED) for r in b]
    if not red[0] >> (w - 1) & 1:
        return False
    for y in range(len(a)):
        wa, ba = mask(a[y], WHITE), mask(a[y], BLACK)
        wb, bb = mask(b[y], WHITE), mask(b[y], BLACK)
        r = red[y]
        if r & ~wa or wb != wa & ~r or bb != ba or (r | wb | bb) != full:
            return False
        beside = (r << 1 | r >> 1 | (red[y - 1] if y else 0) | (red[y + 1] if y + 1 < len(b) else 0))
        if wb & beside & full:
            return False
    return True

def same(a, b):
    return read(a)[1] == read(b)[1]

def mirrored(row):
    back = row[::-1]  # pixels in reverse order, each one's bytes reversed too
    out = bytearray(len(row))
    out[0::3], out[1::3], out[2::3] = back[2::3], back[1::3], back[0::3]
    return bytes(out)

def flipped(src, out):
    _, a = read(src)
    _, b = read(out)
    return len(a) == len(b) and all(x == mirrored(y) for x, y in zip(b, a))

def best(path):
    return json.load(open(path))["results"][0]["min"]

cmd = sys.argv[1]
if cmd == "make":
    write("plain.bmp", 4096, 4096, (b"\xff" * 4096 * 3 for _ in range(4096)))
    write("noise.bmp", 4096, 4096, noise_rows(4096, 4096, 2, 30))
    write("big.bmp", 6000, 4000, noise_rows(6000, 4000, 3, 50))
elif cmd == "best":
    print(f"{best(sys.argv[2]):.3f}")
else:
    ok = {"filled": filled, "fill-sound": fill_sound, "same": same, "flipped": flipped}[cmd](*sys.argv[2:])
    print("yes" if ok else "NO")
EOF

# Without fsync, to see what AtomicFile's sync of the saved file costs.
printf 'int fsync(int fd) { (void)fd; return 0; }\n' >nosync.c
cc -shared -fPIC -O2 -o nosync.so nosync.c

python3 bmp.py make
for p in plain noise big; do vips copy "$p.bmp" "$p.v"; done

# Scripts for the program: open FILE at start, optionally fill at (0, 0) in red or flip,
# write the picture, quit without saving.
script() {
    name=$1 file=$2 out=$3
    shift 3
    {
        printf 'window 480 640\nstart %s/%s\n' "$work" "$file"
        for line in "$@"; do printf '%s\n' "$line"; done
        printf 'picture %s/%s\n' "$work" "$out"
        [ $# -gt 0 ] && printf 'answer message no\n'
        printf 'quit\n'
    } >"$name.script"
}
# Fill tool, red from the colour bar's second row, tap the canvas's top-left pixel.
fill='command ID_TOOL_FILL
tap 40 48
view tap 0 0'
script open-plain plain.bmp ours-open-plain.bmp
script open-noise noise.bmp ours-open-noise.bmp
script fill-plain plain.bmp ours-fill-plain.bmp "$fill"
script fill-noise noise.bmp ours-fill-noise.bmp "$fill"
script open-big big.bmp ours-open-big.bmp
script flip-big big.bmp ours-flip-big.bmp 'command ID_IMAGE_FLIP_H'
script up-big big.bmp ours-up-big.bmp 'answer dialog 1036=200 1037=200 ok' 'command ID_IMAGE_STRETCH'
script down-big big.bmp ours-down-big.bmp 'answer dialog 1036=50 1037=50 ok' 'command ID_IMAGE_STRETCH'

# time_case NAME OUT COMMAND [hyperfine options]: best wall time in seconds. OUT, the
# file the command writes, is removed before every run: replacing a file costs more
# than writing a new one (freeing the old one's blocks, some 30 ms for 72 MB on a file
# system mounted with discard), and that is no work of the program's. Options given
# replace that preparation.
time_case() {
    name=$1 out=$2 command=$3
    shift 3
    [ $# -gt 0 ] || set -- --prepare "rm -f $out"
    if ! hyperfine --style none --warmup 1 --runs "$runs" --export-json "$name.json" "$@" "$command" \
        >/dev/null 2>"$name.log"; then
        cat "$name.log" >&2
        exit 1
    fi
    python3 bmp.py best "$name.json"
}
ours() { echo "'$daubery' --headless --script $1.script"; }
# The same without fsync: its wait on the disk varies by some 15 ms from run to run.
ours_nosync() { echo "env LD_PRELOAD=$work/nosync.so $(ours "$1")"; }
one='env VIPS_CONCURRENCY=1 vips'

# The program's fill alone is the difference of two runs without fsync, with and
# without the fill: the sync belongs to the save, which the difference takes out anyway.
ours_whole_plain=$(time_case ours-whole-plain ours-fill-plain.bmp "$(ours fill-plain)")
ours_open_plain=$(time_case ours-open-plain ours-open-plain.bmp "$(ours_nosync open-plain)")
ours_fill_plain=$(time_case ours-fill-plain ours-fill-plain.bmp "$(ours_nosync fill-plain)")
ours_whole_noise=$(time_case ours-whole-noise ours-fill-noise.bmp "$(ours fill-noise)")
ours_open_noise=$(time_case ours-open-noise ours-open-noise.bmp "$(ours_nosync open-noise)")
ours_fill_noise=$(time_case ours-fill-noise ours-fill-noise.bmp "$(ours_nosync fill-noise)")
# vips draws in place on its own format: a fresh copy before every run; a one-pixel
# rectangle is the same process with next to no drawing.
vips_open_plain=$(time_case vips-open-plain work.v "$one draw_rect work.v '255 0 0' 0 0 1 1" \
    --prepare 'cp plain.v work.v')
vips_fill_plain=$(time_case vips-fill-plain work.v "$one draw_flood work.v '255 0 0' 0 0 --equal" \
    --prepare 'cp plain.v work.v')
vips copy work.v vips-fill-plain.bmp
vips_open_noise=$(time_case vips-open-noise work.v "$one draw_rect work.v '255 0 0' 0 0 1 1" \
    --prepare 'cp noise.v work.v')
vips_fill_noise=$(time_case vips-fill-noise work.v "$one draw_flood work.v '255 0 0' 0 0 --equal" \
    --prepare 'cp noise.v work.v')
vips copy work.v vips-fill-noise.bmp
im_open_plain=$(time_case im-open-plain im-open-plain.bmp "$convert plain.bmp im-open-plain.bmp")
im_fill_plain=$(time_case im-fill-plain im-fill-plain.bmp \
    "$convert plain.bmp -fill red -floodfill +0+0 white im-fill-plain.bmp")
if im_noise_error=$("$convert" noise.bmp -fill red -floodfill +0+0 white im-fill-noise.bmp 2>&1); then
    im_noise_error=
fi

ours_open_big=$(time_case ours-open-big ours-open-big.bmp "$(ours open-big)")
ours_open_big_nosync=$(time_case ours-open-big-nosync ours-open-big.bmp "$(ours_nosync open-big)")
cp_big=$(time_case cp-big cp-big.bmp "cp big.bmp cp-big.bmp")
im_open_big=$(time_case im-open-big im-open-big.bmp "$convert big.bmp im-open-big.bmp")

ours_flip=$(time_case ours-flip ours-flip-big.bmp "$(ours flip-big)")
ours_flip_nosync=$(time_case ours-flip-nosync ours-flip-big.bmp "$(ours_nosync flip-big)")
vips_flip_bmp=$(time_case vips-flip-bmp vips-flip.bmp "$one flip big.bmp vips-flip.bmp horizontal")
vips_flip_v=$(time_case vips-flip-v vips-flip.v "$one flip big.v vips-flip.v horizontal")
ours_up=$(time_case ours-up ours-up-big.bmp "$(ours up-big)")
ours_up_nosync=$(time_case ours-up-nosync ours-up-big.bmp "$(ours_nosync up-big)")
ours_down=$(time_case ours-down ours-down-big.bmp "$(ours down-big)")
ours_down_nosync=$(time_case ours-down-nosync ours-down-big.bmp "$(ours_nosync down-big)")
vips_up_bmp=$(time_case vips-up-bmp vips-up.bmp "$one resize big.bmp vips-up.bmp 2 --kernel nearest")
vips_up_v=$(time_case vips-up-v vips-up.v "$one resize big.v vips-up.v 2 --kernel nearest")
vips_down_bmp=$(time_case vips-down-bmp vips-down.bmp "$one resize big.bmp vips-down.bmp 0.5 --kernel nearest")
vips_down_v=$(time_case vips-down-v vips-down.v "$one resize big.v vips-down.v 0.5 --kernel nearest")

calc() { python3 -c "print(f'{$1:.${2:-2}f}')"; }
check() { python3 bmp.py "$@"; }

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, $(uname -r)," \
    "$(df -T "$work" | awk 'NR == 2 { print $2 }') at $work"
echo "peers: $(vips --version), $("$convert" -version | sed -n 's/^Version: //p' | cut -d' ' -f1-3)," \
    "$(hyperfine --version); best of $runs runs"
echo
echo "Flood fill from (0, 0), 4096 x 4096 (seconds; 'fill' is the process with the fill"
echo "less the same process without it, the program's both without fsync)"
echo "| canvas | tool | whole | with the fill | without the fill | fill |"
echo "|---|---|---|---|---|---|"
row() { echo "| $1 | $2 | $3 | $4 | $5 | $(calc "$4 - $5" 3) |"; }
row plain ours "$ours_whole_plain" "$ours_fill_plain" "$ours_open_plain"
row plain vips "$vips_fill_plain" "$vips_fill_plain" "$vips_open_plain"
row plain ImageMagick "$im_fill_plain" "$im_fill_plain" "$im_open_plain"
row noise ours "$ours_whole_noise" "$ours_fill_noise" "$ours_open_noise"
row noise vips "$vips_fill_noise" "$vips_fill_noise" "$vips_open_noise"
[ -n "$im_noise_error" ] && echo "| noise | ImageMagick | fails: $(echo "$im_noise_error" | head -1) | | | |"
echo "plain: vips / ours, whole $(calc "$vips_fill_plain / $ours_whole_plain");" \
    "fill alone $(calc "($vips_fill_plain - $vips_open_plain) / ($ours_fill_plain - $ours_open_plain)")" \
    "(aim at least 3)"
echo "noise: vips / ours, whole $(calc "$vips_fill_noise / $ours_whole_noise");" \
    "fill alone $(calc "($vips_fill_noise - $vips_open_noise) / ($ours_fill_noise - $ours_open_noise)")" \
    "(aim at least 1)"
echo "plain: ImageMagick / ours, whole $(calc "$im_fill_plain / $ours_whole_plain");" \
    "fill alone $(calc "($im_fill_plain - $im_open_plain) / ($ours_fill_plain - $ours_open_plain)")"
echo "outputs: ours plain all red $(check filled ours-fill-plain.bmp), vips $(check filled vips-fill-plain.bmp)," \
    "ImageMagick $(check filled im-fill-plain.bmp);" \
    "ours noise filled to its walls $(check fill-sound noise.bmp ours-fill-noise.bmp)," \
    "same as vips $(check same ours-fill-noise.bmp vips-fill-noise.bmp)"
echo
echo "BMP open + save, 6000 x 4000 x 24 bits (72 MB): ours $ours_open_big s" \
    "(without fsync $ours_open_big_nosync s, so the sync costs $(calc "$ours_open_big - $ours_open_big_nosync" 3) s);" \
    "cp $cp_big s; ImageMagick $im_open_big s"
echo "  ours / cp $(calc "$ours_open_big / $cp_big") (without fsync $(calc "$ours_open_big_nosync / $cp_big"))" \
    "(aim at most 3); ImageMagick / ours $(calc "$im_open_big / $ours_open_big") (aim at least 3);" \
    "saved pixels same as opened $(check same big.bmp ours-open-big.bmp)"
echo
echo "Flip horizontal, 6000 x 4000, whole process: ours (BMP in and out) $ours_flip s" \
    "(without fsync $ours_flip_nosync s);" \
    "vips one thread BMP $vips_flip_bmp s, .v $vips_flip_v s"
echo "  vips / ours: BMP $(calc "$vips_flip_bmp / $ours_flip"), .v $(calc "$vips_flip_v / $ours_flip")" \
    "(without fsync $(calc "$vips_flip_v / $ours_flip_nosync")) (aim at least 1);" \
    "ours flipped $(check flipped big.bmp ours-flip-big.bmp)"
echo "Stretch with nearest pixels, whole process: 200 % ours $ours_up s (without fsync $ours_up_nosync s)," \
    "vips one thread BMP $vips_up_bmp s, .v $vips_up_v s;" \
    "50 % ours $ours_down s (without fsync $ours_down_nosync s), vips BMP $vips_down_bmp s, .v $vips_down_v s"
echo "  vips / ours: 200 % BMP $(calc "$vips_up_bmp / $ours_up"), .v $(calc "$vips_up_v / $ours_up")" \
    "(without fsync $(calc "$vips_up_v / $ours_up_nosync"));" \
    "50 % BMP $(calc "$vips_down_bmp / $ours_down"), .v $(calc "$vips_down_v / $ours_down")" \
    "(without fsync $(calc "$vips_down_v / $ours_down_nosync")) (aim at least 1)"
