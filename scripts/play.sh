#!/usr/bin/env bash
# Installs what is missing, builds and starts the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing
build "$ROOT/build"
private_runtime_dir
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "numerillo: no display found; to try the game without one: xvfb-run -a -s '-screen 0 1280x1024x24' $ROOT/build/bin/numerillo" >&2
    exit 1
fi
exec "$ROOT/build/bin/numerillo"
