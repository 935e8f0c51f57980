#!/usr/bin/env bash
# Builds the WAV check's fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for the given number of seconds, starting
# from the shipped cues and the small files in tests/fuzz/seeds. Fails on any crash;
# the input that crashed is left in build-fuzz/artifacts.
#
# usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing
seconds=${1:-60}
dir="$ROOT/build-fuzz"

cmake -S "$ROOT/tests/fuzz" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$dir" -j "$(nproc)"

# New inputs go to a corpus of the build's own; the committed seeds are only read.
mkdir -p "$dir/corpus" "$dir/artifacts"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Only headers matter: longer inputs (the cues) are cut to their first 4 KiB.
"$dir/fuzz_wavcheck" -max_total_time="$seconds" -max_len=4096 -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "$ROOT/tests/fuzz/seeds" "$ROOT/assets/Suoni"
echo "numerillo: fuzzing the WAV check found nothing in ${seconds} s"
