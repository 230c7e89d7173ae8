#!/usr/bin/env bash
# Builds every fuzz target (fuzz/fuzz_*.cpp) and the random-script soak with clang,
# ASan and UBSan in their own tree, runs each target for a bounded time from its kept
# corpus (fuzz/corpus/TARGET) and the sample files, then runs the soak.
#   fuzz/run.sh [target ...]     FUZZ_SECONDS per target (default 20),
#                                SOAK_SECONDS (default 60, 0 skips), SOAK_SEED (default 1)
#   FUZZ_MERGE=1 fuzz/run.sh     afterwards folds what the run found into fuzz/corpus,
#                                minimised (libFuzzer -merge=1); commit the result
# New inputs go to build-fuzz/corpus/TARGET, crashes to build-fuzz/artifacts/TARGET,
# a failing soak script and its reduced form to build-fuzz/soak/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${DAUBERY_FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-20}
soak_seconds=${SOAK_SECONDS:-60}
soak_seed=${SOAK_SEED:-1}
testdata=$root/tests/data
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

# Packed DIB blocks are bitmap files without their 14-byte file header.
packed_seeds() {
    local out="$build/seeds/packed_dib"
    mkdir -p "$out"
    find "$testdata/bmpsuite" -name '*.bmp' | while read -r f; do
        tail -c +15 "$f" >"$out/$(basename "$(dirname "$f")")-$(basename "$f" .bmp).dib"
    done
    echo "$out"
}

# The sample folder a target also starts from, beside its kept corpus.
samples_of() {
    case "$1" in
    fuzz_load_bmp) echo "$testdata/bmpsuite" ;;
    fuzz_packed_dib) packed_seeds ;;
    fuzz_jpeg) echo "$testdata/jpeg" ;;
    fuzz_png) echo "$testdata/pngsuite" ;;
    fuzz_ico) echo "$testdata/ico" ;;
    fuzz_webp) echo "$testdata/webp" ;;
    fuzz_heif) echo "$testdata/heif" ;;
    fuzz_exif) echo "$here/seeds/exif" ;;
    fuzz_clipboard_foreign) echo "$testdata/pngsuite" ;;
    fuzz_recovery_copy) echo "$here/seeds/recovery" ;;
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
    -DDAUBERY_FUZZ=ON -DDAUBERY_BUILD_QT=ON -DDAUBERY_BUILD_TESTS=OFF -DDAUBERY_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target "${targets[@]}" daubery_soak -j"${FUZZ_JOBS:-6}"

failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    kept="$here/corpus/$target"
    artifacts="$build/artifacts/$target/"
    mkdir -p "$corpus" "$kept" "$artifacts"
    samples=$(samples_of "$target")
    echo "== $target: ${seconds}s from $kept${samples:+ and $samples}"
    # The first folder receives new inputs; the others are only read.
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$kept" ${samples:+"$samples"} \
        2>"$build/$target.log"; then
        failed+=("$target")
        tail -n 40 "$build/$target.log"
    else
        grep -E 'stat::number_of_executed_units|Done' "$build/$target.log" | tail -n 2 || true
    fi
    if [ "${FUZZ_MERGE:-0}" = 1 ]; then
        "$build/fuzz/$target" -merge=1 -timeout=10 -rss_limit_mb=2048 "$kept" "$corpus" ${samples:+"$samples"} \
            2>>"$build/$target.log" || true
    fi
done

if [ "$soak_seconds" != 0 ]; then
    mkdir -p "$build/soak"
    echo "== soak: ${soak_seconds}s, seed $soak_seed"
    if ! "$build/fuzz/daubery_soak" --seconds "$soak_seconds" --seed "$soak_seed" --out "$build/soak"; then
        failed+=(soak)
    fi
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]}" >&2
    exit 1
fi
echo "all fuzz targets and the soak ran clean"
