#!/usr/bin/env bash
# Builds every fuzz target (fuzz/fuzz_*.cpp) with clang, ASan and UBSan in its own
# tree and runs each for a bounded time, seeded from its folder of sample files.
#   fuzz/run.sh [target ...]        FUZZ_SECONDS (default 20) per target
# New inputs go to build-fuzz/corpus/TARGET, crashes to build-fuzz/artifacts/TARGET.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${DAUBERY_FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-20}
testdata=$root/tests/data
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g"

# Packed DIB blocks are bitmap files without their 14-byte file header.
packed_seeds() {
    local out="$build/seeds/packed_dib"
    mkdir -p "$out"
    find "$testdata/bmpsuite" -name '*.bmp' | while read -r f; do
        tail -c +15 "$f" >"$out/$(basename "$(dirname "$f")")-$(basename "$f" .bmp).dib"
    done
    echo "$out"
}

# The seed folder of a target; a target without one starts from nothing.
seeds_of() {
    case "$1" in
    fuzz_load_bmp) echo "$testdata/bmpsuite" ;;
    fuzz_packed_dib) packed_seeds ;;
    fuzz_jpeg) echo "$testdata/jpeg" ;;
    fuzz_png) echo "$testdata/pngsuite" ;;
    fuzz_exif) echo "$here/seeds/exif" ;;
    *) echo "" ;;
    esac
}

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for src in "$here"/fuzz_*.cpp; do
        targets+=("$(basename "$src" .cpp)")
    done
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDAUBERY_FUZZ=ON -DDAUBERY_BUILD_QT=OFF -DDAUBERY_BUILD_TESTS=OFF -DDAUBERY_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target "${targets[@]}" -j8

failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    seeds=$(seeds_of "$target")
    echo "== $target: ${seconds}s from ${seeds:-no seeds}"
    # The first folder receives new inputs; the seed folder is only read.
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" ${seeds:+"$seeds"} 2>"$build/$target.log"; then
        failed+=("$target")
        tail -n 40 "$build/$target.log"
    else
        grep -E 'stat::number_of_executed_units|Done' "$build/$target.log" | tail -n 2 || true
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]}" >&2
    exit 1
fi
echo "all fuzz targets ran clean"
