#!/usr/bin/env bash
# Installs what is missing, makes the Windows libraries ready once in a cache folder
# outside the tree (unpacked from ../shared/windows when it holds this recipe's set, else
# built from Debian's source packages; or takes the folder NUMERILLO_WINDOWS_LIBS names),
# cross-builds the game for 64-bit Windows and makes
# dist/Numerillo-<version>-setup.exe with NSIS.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$ROOT/scripts/windows/common.sh"

PACKAGES+=("${WINDOWS_PACKAGES[@]}")
install_missing

ensure_windows_libs
libs=$(windows_libs_dir)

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
