#!/usr/bin/env bash
# Installs what is missing, builds the game (and only the game: the tests, benchmarks
# and tools wait for test.sh) and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing
configure "$ROOT/build"
cmake --build "$ROOT/build" -j "$(nproc)" --target numerillo
private_runtime_dir
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "numerillo: no display found; to try the game without one: xvfb-run -a -s '-screen 0 1280x1024x24' $ROOT/build/bin/numerillo" >&2
    exit 1
fi
exec "$ROOT/build/bin/numerillo"
