#!/bin/sh
# Side by side on the same cores (taskset for both): the PNG save of the 6000 x 4000
# synthetic photo against vips on one thread (VIPS_CONCURRENCY=1 vips pngsave --filter
# all) on 1, 4 and every core; the PNG open (time against vips avg, which decodes the
# whole file, and the peak memory); the durable save of a 288 MB BMP against cp of the
# same file followed by sync FILE.
# Usage: bench/png_cores_compare.sh BUILD_DIR [RUNS]   (needs vips, taskset and bc;
# BUILD_DIR must hold bench/bench-codecs_files and bench/bench-document_undo, Release)
set -eu

build=${1:?usage: png_cores_compare.sh BUILD_DIR [RUNS]}
runs=${2:-3}
codecs="$build/bench/bench-codecs_files"
undo="$build/bench/bench-document_undo"
for tool in "$codecs" "$undo" vips taskset bc; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/png-cores-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

. "$(dirname "$0")/best_of.sh"

"$codecs" --make "$work/pic.ppm"
"$codecs" --make-bmp "$work/pic.bmp"
vips copy "$work/pic.ppm" "$work/pic.v"

last=$(($(nproc) - 1))
for cores in 0 0-3 "0-$last"; do
    ours=$(best taskset -c "$cores" "$codecs" --open-save "$work/pic.bmp" "$work/ours.png")
    theirs=$(best taskset -c "$cores" env VIPS_CONCURRENCY=1 vips pngsave "$work/pic.v" "$work/vips.png" --filter all)
    echo "PNG save, cores $cores: daubery ${ours} s (BMP open included), vips ${theirs} s;" \
        "vips / daubery $(ratio "$theirs" "$ours")"
done
ours_size=$(stat -c %s "$work/ours.png")
vips_size=$(stat -c %s "$work/vips.png")
echo "PNG size: daubery $ours_size bytes, vips $vips_size bytes; daubery / vips $(ratio "$ours_size" "$vips_size")"

open_ours=$(best "$codecs" --open "$work/ours.png")
open_vips=$(best env VIPS_CONCURRENCY=1 vips avg "$work/ours.png")
echo "PNG open: daubery ${open_ours} s, vips avg ${open_vips} s; daubery / vips $(ratio "$open_ours" "$open_vips")"
echo "PNG open memory: $("$codecs" --open-peak "$work/ours.png")"

# The save times itself (the picture is made first, outside the time); best of `runs`
# like cp, each save replacing the file the one before wrote, as a user's save does.
save=
i=0
while [ "$i" -lt "$runs" ]; do
    t=$("$undo" --save-bmp "$work/big.bmp")
    if [ -z "$save" ] || [ "$(echo "$t < $save" | bc -l)" = 1 ]; then save=$t; fi
    i=$((i + 1))
done
copy=$(best sh -c "cp '$work/big.bmp' '$work/copy.bmp' && sync '$work/copy.bmp'")
echo "Durable save of a 288 MB BMP: daubery $save s, cp + sync ${copy} s; daubery / cp $(ratio "$save" "$copy")"
