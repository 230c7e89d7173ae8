# Sourced by the side-by-side scripts; `runs` must be set.

# Best wall time in seconds of `runs` runs of the command, its output dropped.
best() {
    best_time=
    i=0
    while [ "$i" -lt "$runs" ]; do
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best_time" ] || [ "$(echo "$t < $best_time" | bc -l)" = 1 ]; then best_time=$t; fi
        i=$((i + 1))
    done
    printf '%.3f' "$best_time"
}

ratio() { printf '%.2f' "$(echo "$1 / ($2)" | bc -l)"; }
