#!/usr/bin/env bash
# Benchmarks, under one Xvfb server: start-up to the first painted frame of the game and of
# a bare Qt window of the same size (median of RUNS runs, ratio, peak memory), then the
# drag benchmark. Usage: bench/run.sh [build folder] [runs]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
BUILD="${1:-$ROOT/build}"
RUNS="${2:-15}"
BIN="$BUILD/bin"
for p in numerillo numerillo_bare_window numerillo_drag_bench; do
    [ -x "$BIN/$p" ] || { echo "bench: $BIN/$p is missing: build first (scripts/test.sh or cmake --build)" >&2; exit 1; }
done
private_runtime_dir

if [ -z "${NUMERILLO_BENCH_INSIDE:-}" ]; then
    exec env NUMERILLO_BENCH_INSIDE=1 xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$BUILD" "$RUNS"
fi
unset QT_QPA_PLATFORM

first_frame() { # program -> milliseconds
    NUMERILLO_FIRST_FRAME_T0=$(date +%s%N) "$1" 2>/dev/null | sed -n 's/^first frame \([0-9.]*\) ms$/\1/p'
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
peak_mb() { # program -> MB of peak resident memory
    NUMERILLO_FIRST_FRAME_T0=$(date +%s%N) /usr/bin/time -v "$1" 2>&1 >/dev/null |
        awk -F: '/Maximum resident set size/ {printf "%.1f", $2 / 1024}'
}

# One warm-up run each, so that both start from the same disk cache.
first_frame "$BIN/numerillo" >/dev/null
first_frame "$BIN/numerillo_bare_window" >/dev/null
game=(); bare=()
for _ in $(seq "$RUNS"); do
    game+=("$(first_frame "$BIN/numerillo")")
    bare+=("$(first_frame "$BIN/numerillo_bare_window")")
done
g=$(printf '%s\n' "${game[@]}" | median)
b=$(printf '%s\n' "${bare[@]}" | median)
echo "start-up to first painted frame, median of $RUNS runs under Xvfb:"
printf '  numerillo      %7.1f ms   peak memory %s MB\n' "$g" "$(peak_mb "$BIN/numerillo")"
printf '  bare Qt window %7.1f ms   peak memory %s MB\n' "$b" "$(peak_mb "$BIN/numerillo_bare_window")"
awk -v g="$g" -v b="$b" 'BEGIN {printf "  ratio          %7.2f   (target: at most 1.5)\n", g / b}'
echo
echo "drag benchmark (target: under 2 ms per move, at most 4 tile areas repainted):"
"$BIN/numerillo_drag_bench" 2>/dev/null | sed 's/^/  /'
