#!/usr/bin/env bash
# Installs what building and playing needs (nothing of the tests), builds the game (and
# only the game: the tests, benchmarks and tools wait for test.sh) and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${PLAY_PACKAGES[@]}"
configure "$ROOT/build" -DBUILD_TESTING=OFF -DNUMERILLO_BUILD_EXTRAS=OFF
cmake --build "$ROOT/build" -j "$(nproc)" --target numerillo
private_runtime_dir
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "numerillo: nessuno schermo trovato; per provare il gioco senza: xvfb-run -a -s '-screen 0 1280x1024x24' $ROOT/build/bin/numerillo" >&2
    exit 1
fi
exec "$ROOT/build/bin/numerillo"
