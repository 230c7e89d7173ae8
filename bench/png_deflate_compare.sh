#!/bin/sh
# Whole processes side by side on the same cores (taskset for each, best of RUNS): the
# PNG save of the 6000 x 4000 synthetic photo (the BMP open included) on 1, 2 and 4
# cores, against vips on one thread (VIPS_CONCURRENCY=1 vips pngsave --filter all) and
# ImageMagick (convert, adaptive filters, zlib level 6); the limit is libdeflate-gzip at
# the save's level on the same filtered rows, divided by the cores. Then the sizes.
# Usage: bench/png_deflate_compare.sh BUILD_DIR [RUNS]   (needs vips, convert,
# libdeflate-gzip, taskset and bc; BUILD_DIR must hold bench/bench-codecs_files, Release)
set -eu

build=${1:?usage: png_deflate_compare.sh BUILD_DIR [RUNS]}
runs=${2:-3}
codecs="$build/bench/bench-codecs_files"
for tool in "$codecs" vips convert libdeflate-gzip taskset bc; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/png-deflate-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

. "$(dirname "$0")/best_of.sh"

"$codecs" --make "$work/pic.ppm"
"$codecs" --make-bmp "$work/pic.bmp"
vips copy "$work/pic.ppm" "$work/pic.v"
"$codecs" --open-save "$work/pic.bmp" "$work/ours.png"
"$codecs" --filtered "$work/ours.png" "$work/rows.bin"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for cores in 0 0-1 0-3; do
    n=$(taskset -c "$cores" nproc)
    ours=$(best taskset -c "$cores" "$codecs" --open-save "$work/pic.bmp" "$work/ours.png")
    vips=$(best taskset -c "$cores" env VIPS_CONCURRENCY=1 vips pngsave "$work/pic.v" "$work/vips.png" --filter all)
    magick=$(best taskset -c "$cores" convert "$work/pic.ppm" -define png:compression-level=6 \
        -define png:compression-filter=5 "$work/magick.png")
    limit=$(best taskset -c 0 sh -c "libdeflate-gzip -5 -c '$work/rows.bin' >/dev/null")
    limit=$(printf '%.3f' "$(echo "$limit / $n" | bc -l)")
    echo "PNG save, $n cores: daubery ${ours} s, vips ${vips} s (vips / daubery $(ratio "$vips" "$ours"))," \
        "ImageMagick ${magick} s ($(ratio "$magick" "$ours")), libdeflate-gzip -5 / $n ${limit} s" \
        "(daubery / limit $(ratio "$ours" "$limit"))"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "PNG size: daubery $(stat -c %s "$work/ours.png"), vips $(stat -c %s "$work/vips.png")," \
    "ImageMagick $(stat -c %s "$work/magick.png") bytes"
