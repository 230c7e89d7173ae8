#!/bin/sh
# Whole-process open and save of a 6000 x 4000 picture, side by side with the
# reference tools on the same libraries. The program runs headless through the script
# runner: it starts with the file, then File Save As writes the copy.
#   JPEG: daubery open + save at quality 100   vs   djpeg, then cjpeg -quality 100
#   PNG:  daubery open + save                  vs   vips pngload + pngsave, one thread
# Usage: bench/codecs_compare.sh BUILD_DIR [RUNS]   (needs libjpeg-turbo-progs,
# libvips-tools and bc; BUILD_DIR must hold src/daubery and bench/bench-codecs_files,
# Release build).
set -eu

build=${1:?usage: codecs_compare.sh BUILD_DIR [RUNS]}
runs=${2:-3}
bench="$build/bench/bench-codecs_files"
daubery="$build/src/daubery"
for tool in "$bench" "$daubery" djpeg cjpeg vips bc; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/codecs-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# Best wall time in seconds of `runs` runs of the command.
best() {
    best_time=
    i=0
    while [ "$i" -lt "$runs" ]; do
        start=$(date +%s.%N)
        "$@"
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best_time" ] || [ "$(echo "$t < $best_time" | bc -l)" = 1 ]; then best_time=$t; fi
        i=$((i + 1))
    done
    printf '%.3f' "$best_time"
}

# Opens IN at start and saves it as OUT with File Save As (command ID_FILE_SAVE_AS).
open_save() {
    printf 'start %s\nanswer file %s\ncommand ID_FILE_SAVE_AS\nquit\n' "$1" "$2" >"$work/run.script"
    "$daubery" --headless --script "$work/run.script" >/dev/null
}

"$bench" --make "$work/pic.ppm"
cjpeg -quality 100 "$work/pic.ppm" >"$work/in.jpg"
"$bench" --open-save "$work/in.jpg" "$work/in.png"

jpeg_ours=$(best open_save "$work/in.jpg" "$work/ours.jpg")
djpeg_time=$(best sh -c "djpeg '$work/in.jpg' >'$work/ref.ppm'")
cjpeg_time=$(best sh -c "cjpeg -quality 100 '$work/ref.ppm' >'$work/ref.jpg'")
png_ours=$(best open_save "$work/in.png" "$work/ours.png")
vips_time=$(best env VIPS_CONCURRENCY=1 vips pngsave "$work/in.png" "$work/vips.png" --filter all)

ratio() { printf '%.2f' "$(echo "$1 / ($2)" | bc -l)"; }
echo "JPEG open + save: daubery ${jpeg_ours} s; djpeg ${djpeg_time} s + cjpeg ${cjpeg_time} s;" \
    "ratio $(ratio "$jpeg_ours" "$djpeg_time + $cjpeg_time")"
if cmp -s "$work/ours.jpg" "$work/ref.jpg"; then echo "  files identical"; else echo "  files differ"; fi
echo "PNG open + save:  daubery ${png_ours} s; vips (one thread) ${vips_time} s;" \
    "ratio $(ratio "$png_ours" "$vips_time")"
echo "JPEG open memory: $("$bench" --open-peak "$work/in.jpg")"
cjpeg -quality 100 -progressive "$work/pic.ppm" >"$work/prog.jpg"
echo "progressive JPEG open memory: $("$bench" --open-peak "$work/prog.jpg")"
