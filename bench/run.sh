#!/usr/bin/env bash
# Benchmarks, under one Xvfb server: start-up to the first painted frame of the game and of
# a bare Qt window of the same size showing a line of text (fonts load for any window with
# text), on one core and on every core, with runs of the two programs interleaved so that
# both see the same load; then peak memory and the drag benchmark. Each line gives the
# fastest, median and slowest run: the goal is judged fastest against fastest, with the
# median beside it, so that one noisy run neither passes nor fails it.
# Then the game's cost of recording a drop; with NUMERILLO_BENCH_ARCHIVIO=1, also the time
# and file size of a realistic store of about 3 million drops.
# Usage: bench/run.sh [build folder] [runs, at least 8]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
BUILD="${1:-$ROOT/build}"
RUNS="${2:-15}"
BIN="$BUILD/bin"
for p in numerillo numerillo_bare_window numerillo_drag_bench numerillo_registra_bench; do
    [ -x "$BIN/$p" ] || { echo "bench: $BIN/$p is missing: build first (scripts/test.sh or cmake --build)" >&2; exit 1; }
done
[ "$RUNS" -ge 8 ] || { echo "bench: at least 8 runs are needed for a fair spread" >&2; exit 1; }
private_runtime_dir

if [ -z "${NUMERILLO_BENCH_INSIDE:-}" ]; then
    exec env NUMERILLO_BENCH_INSIDE=1 xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$BUILD" "$RUNS"
fi
unset QT_QPA_PLATFORM

first_frame() { # cpus program -> "wall-clock-ms processor-ms" up to the first frame
    NUMERILLO_FIRST_FRAME_T0=$(date +%s%N) taskset -c "$1" "$2" 2>/dev/null |
        sed -n 's/^first frame \([0-9.]*\) ms$/\1/p; s/^first frame cpu \([0-9.]*\) ms$/\1/p' |
        paste -sd ' '
}
spread() { # times, one a line -> "fastest median slowest"
    sort -n | awk '{a[NR]=$1} END {m = (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2; print a[1], m, a[NR]}'
}
peak_mb() { # program -> MB of peak resident memory
    NUMERILLO_FIRST_FRAME_T0=$(date +%s%N) /usr/bin/time -v "$1" 2>&1 >/dev/null |
        awk -F: '/Maximum resident set size/ {printf "%.1f", $2 / 1024}'
}

every_core="0-$(($(nproc) - 1))"
echo "start-up to first painted frame under Xvfb, $RUNS interleaved runs each"
echo "(fastest / median / slowest in ms; target: game at most 1.3 times the bare window, fastest against fastest):"
for cpus in 0 "$every_core"; do
    [ "$cpus" = 0 ] && label="one core" || label="cores $cpus"
    # One warm-up run each, so that both start from the same disk cache.
    first_frame "$cpus" "$BIN/numerillo" >/dev/null
    first_frame "$cpus" "$BIN/numerillo_bare_window" >/dev/null
    game=(); bare=()
    for _ in $(seq "$RUNS"); do
        game+=("$(first_frame "$cpus" "$BIN/numerillo")")
        bare+=("$(first_frame "$cpus" "$BIN/numerillo_bare_window")")
    done
    echo "  $label:"
    for field in 1 2; do
        [ "$field" = 1 ] && what="wall clock" || what="processor "
        read -r gf gm gs < <(printf '%s\n' "${game[@]}" | cut -d' ' -f"$field" | spread)
        read -r bf bm bs < <(printf '%s\n' "${bare[@]}" | cut -d' ' -f"$field" | spread)
        printf '    %s  numerillo          %7.1f %7.1f %7.1f\n' "$what" "$gf" "$gm" "$gs"
        printf '    %s  bare window, text  %7.1f %7.1f %7.1f\n' "$what" "$bf" "$bm" "$bs"
        awk -v gf="$gf" -v bf="$bf" -v gm="$gm" -v bm="$bm" -v w="$what" \
            'BEGIN {printf "    %s  ratio              %7.2f (fastest)  %.2f (median)\n", w, gf / bf, gm / bm}'
    done
done
echo "peak memory: numerillo $(peak_mb "$BIN/numerillo") MB, bare window $(peak_mb "$BIN/numerillo_bare_window") MB"
echo
echo "drag benchmark (target: under 2 ms per move, at most 4 tile areas repainted):"
"$BIN/numerillo_drag_bench" 2>/dev/null | sed 's/^/  /'
echo
echo "recording a drop, on the GUI thread, while the writer commits (targets in each line):"
"$BIN/numerillo_registra_bench" 2>/dev/null | sed 's/^/  /'
if [ -n "${NUMERILLO_BENCH_ARCHIVIO:-}" ]; then
    archivio="$(mktemp -d)"
    echo
    echo "a realistic store, 30 children over 5 school years:"
    "$BIN/numerillo_genera_archivio" "$archivio/progressi.sqlite" 2>/dev/null | sed 's/^/  /'
    rm -rf "$archivio"
fi
