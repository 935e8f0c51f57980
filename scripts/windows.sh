#!/usr/bin/env bash
# Installs what is missing, builds the Windows libraries once (from Debian's source
# packages, into a cache folder outside the tree, or takes the folder NUMERILLO_WINDOWS_LIBS
# names), cross-builds the game for 64-bit Windows and makes
# dist/Numerillo-<version>-setup.exe with NSIS.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$ROOT/scripts/windows/common.sh"

PACKAGES+=("${WINDOWS_PACKAGES[@]}")
install_missing

libs=$(windows_libs_dir)
if ! windows_libs_ready; then
    if [ -n "${NUMERILLO_WINDOWS_LIBS:-}" ]; then
        echo "numerillo: $libs holds no finished Windows libraries (no 'ready' file in it)" >&2
        exit 1
    fi
    echo "numerillo: building the Windows libraries once into $libs (an hour or more)"
    "$ROOT/scripts/windows/libs.sh" "$libs"
fi

version=$(sed -n 's/^project(Numerillo VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
cross_build "$ROOT/build-windows/app" -DBUILD_TESTING=OFF
stage="$ROOT/build-windows/stage"
stage_windows "$ROOT/build-windows/app" "$stage"

# The licence page: the game's licence, then where each library's source comes from.
licenza="$ROOT/build-windows/licenza.txt"
{
    cat "$ROOT/LICENSE"
    echo
    cat "$ROOT/scripts/windows/licenze-librerie.txt"
    echo
    sed 's/^/  - /' "$libs/prefix/share/numerillo/sorgenti.txt"
} >"$licenza"

# The uninstaller removes these files and folders, and nothing else.
installati="$ROOT/build-windows/installati.nsh"
(
    cd "$stage"
    find . -type f | sed 's|^\./||; s|/|\\|g; s|^|Delete "$INSTDIR\\|; s|$|"|'
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|^|RMDir "$INSTDIR\\|; s|$|"|'
) >"$installati"

mkdir -p "$ROOT/dist"
makensis -V2 -INPUTCHARSET UTF8 -DVERSIONE="$version" -DSTAGE="$stage" -DLICENZA="$licenza" -DFILE_INSTALLATI="$installati" \
    -DICONA="$ROOT/build-windows/app/data/numerillo.ico" \
    -DUSCITA="$ROOT/dist/Numerillo-$version-setup.exe" "$ROOT/scripts/windows/numerillo.nsi"
echo "numerillo: dist/Numerillo-$version-setup.exe ($(du -h "$ROOT/dist/Numerillo-$version-setup.exe" | cut -f1))"
