#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (no display needed), then builds
# and runs them all once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# then fuzzes the WAV check for a minute.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing
private_runtime_dir
export QT_QPA_PLATFORM=offscreen

run_tests() {
    # A session bus of its own, so that no dbus-daemon is left behind.
    (cd "$1" && dbus-run-session -- ctest --output-on-failure -j 2 --timeout 900)
}

# Each part's time, so that a run's length can be read from its log.
part_started=$SECONDS
part_done() {
    echo "numerillo: $1 in $((SECONDS - part_started)) s"
    part_started=$SECONDS
}

build "$ROOT/build"
run_tests "$ROOT/build"
part_done "Linux build and tests"
# Windows, under Wine, where its libraries are ready or can be taken from ../shared.
"$ROOT/scripts/windows/test.sh" "$ROOT/build"
part_done "Windows build, installer and tests"

build "$ROOT/build-sanitize" -DNUMERILLO_SANITIZE=ON
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_tests "$ROOT/build-sanitize"
part_done "sanitizer build and tests"

# The WAV check against a minute of made-up files; any crash fails the run.
"$ROOT/scripts/fuzz.sh" 60
part_done "fuzzing"
echo "numerillo: all tests passed"
