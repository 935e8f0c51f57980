#!/usr/bin/env bash
# The Windows build's figures, under Wine on an Xvfb display of its own: start-up to the
# first painted frame of the installed game and of a bare Qt window of the same size with
# a line of text, interleaved runs, both with Qt's Windows platform (target: the game at
# most 1.3 times the bare window, fastest against fastest); the installer's size and the
# installed size; the time the libraries took to build.
# usage: bench/windows.sh [runs, at least 8]   (after scripts/windows.sh and the Windows tests' build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
source "$ROOT/scripts/windows/common.sh"
RUNS=${1:-10}
stage=$ROOT/build-windows/stage
bare=$ROOT/build-windows/tests/bin/numerillo_bare_window.exe
setup=$(ls "$ROOT"/dist/Numerillo-*-setup.exe 2>/dev/null | tail -1)
for f in "$stage/numerillo.exe" "$bare" "$setup"; do
    [ -f "$f" ] || { echo "bench: $f is missing: run scripts/windows.sh and scripts/test.sh first" >&2; exit 1; }
done
if [ -z "${NUMERILLO_BENCH_INSIDE:-}" ]; then
    exec env NUMERILLO_BENCH_INSIDE=1 xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$RUNS"
fi
wine_prefix "$ROOT/build-windows/wine-bench"
# The bare window beside the game, with the game's DLLs and plugins.
cp "$bare" "$stage/"
trap 'rm -f "$stage/numerillo_bare_window.exe"' EXIT

first_frame() { # program -> wall-clock ms to its first frame
    (cd "$stage" && NUMERILLO_FIRST_FRAME_T0=$(date +%s%N) wine "./$1" 2>/dev/null) |
        sed -n 's/^first frame \([0-9.]*\) ms.*/\1/p'
}
spread() {
    sort -n | awk '{a[NR]=$1} END {m = (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2; print a[1], m, a[NR]}'
}
first_frame numerillo.exe >/dev/null
first_frame numerillo_bare_window.exe >/dev/null
game=() bare=()
for _ in $(seq "$RUNS"); do
    game+=("$(first_frame numerillo.exe)")
    bare+=("$(first_frame numerillo_bare_window.exe)")
done
read -r gf gm gs < <(printf '%s\n' "${game[@]}" | spread)
read -r bf bm bs < <(printf '%s\n' "${bare[@]}" | spread)
echo "start-up to the first painted frame under Wine $(wine --version 2>/dev/null), $RUNS interleaved runs (fastest / median / slowest, ms):"
printf '  numerillo.exe          %7.1f %7.1f %7.1f\n' "$gf" "$gm" "$gs"
printf '  bare window, text      %7.1f %7.1f %7.1f\n' "$bf" "$bm" "$bs"
awk -v gf="$gf" -v bf="$bf" -v gm="$gm" -v bm="$bm" \
    'BEGIN {printf "  ratio                  %7.2f (fastest)  %.2f (median)\n", gf / bf, gm / bm}'
echo "installer: $(basename "$setup") $(du -m "$setup" | cut -f1) MB ($(stat -c %s "$setup") bytes)"
rm -f "$stage/numerillo_bare_window.exe"
echo "installed: $(du -sm "$stage" | cut -f1) MB in $(find "$stage" -type f | wc -l) files"
libs=$(windows_libs_dir)
if [ -f "$libs/times.txt" ]; then
    echo "libraries' build, seconds a step: $(paste -sd ' ' "$libs/times.txt")"
fi
