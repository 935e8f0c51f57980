#!/usr/bin/env bash
# The Windows part of the test command: when the Windows libraries are at hand (in the
# cache, or unpacked there from ../shared/windows), makes the
# installer, builds the Windows tests and runs them under Wine (`ctest -L windows`); when
# they are not, says so in one line and leaves the rest of the run alone.
# usage: scripts/windows/test.sh LINUX_BUILD
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
source "$ROOT/scripts/windows/common.sh"
linux_build=$1

if ! windows_libs_ready && ! take_shared_libs; then
    echo "numerillo: Windows tests skipped: no Windows libraries in $(windows_libs_dir) nor in $WIN_SHARED; scripts/windows.sh builds them (an hour or more)"
    exit 0
fi
"$ROOT/scripts/windows.sh"
libs=$(windows_libs_dir)
cross_build "$ROOT/build-windows/tests" -DBUILD_TESTING=ON -DNUMERILLO_LINUX_BUILD="$linux_build" \
    -DNUMERILLO_WINDOWS_LIBS_PREFIX="$libs/prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$ROOT/tests/windows/wine-prova.sh"
wine_prefix "$ROOT/build-windows/wine"
# Wine's server and the prefix's services, started here with none of CTest's pipes: started
# by a test, they would hold its output open after it ended. Stopped at the end.
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
(cd "$ROOT/build-windows/tests" && ctest -L windows --output-on-failure -j 2 --timeout 900)
