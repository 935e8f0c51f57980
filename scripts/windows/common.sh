# Shared by windows.sh and test.sh: where the Windows libraries are, the cross build of
# the game (and of its Windows tests), the folder the installer packs, and Wine. Sourced.

WIN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WIN_TRIPLE=x86_64-w64-mingw32

# What the Windows build needs beyond the Linux one.
WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev ninja-build tcl dpkg-dev xz-utils bzip2 debian-archive-keyring
    qt6-base-dev-tools qt6-shader-baker qt6-shadertools-dev qt6-l10n-tools
    wine64 wine nsis imagemagick xvfb xauth xdotool fonts-liberation qt6-translations-l10n
)

# The libraries' folder: NUMERILLO_WINDOWS_LIBS when named, else one in the user's cache
# named by a hash of the recipe, so that a changed recipe builds afresh.
windows_libs_dir() {
    if [ -n "${NUMERILLO_WINDOWS_LIBS:-}" ]; then
        echo "$NUMERILLO_WINDOWS_LIBS"
        return
    fi
    local hash
    hash=$(sha256sum "$WIN_ROOT/scripts/windows/libs.sh" | cut -c1-12)
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/numerillo/windows/libs-$hash"
}

windows_libs_ready() {
    [ -f "$(windows_libs_dir)/ready" ]
}

# The tools the cross build runs on this machine (the pictures' and icon's renderers),
# from the Linux build that test.sh makes too.
WIN_HOST_BUILD=$WIN_ROOT/build
build_host_tools() {
    cmake -S "$WIN_ROOT" -B "$WIN_HOST_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$WIN_HOST_BUILD" -j "$(nproc)" --target numerillo_figure numerillo_render_icon
}

# cross_build FOLDER [cmake options...]: the game for Windows, its tests when asked.
cross_build() {
    local dir=$1
    shift
    local libs
    libs=$(windows_libs_dir)
    build_host_tools
    cmake -S "$WIN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$libs/prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DNUMERILLO_HOST_BUILD="$WIN_HOST_BUILD" \
        -DCMAKE_INSTALL_BINDIR=. -DNUMERILLO_BUILD_EXTRAS=OFF "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

# The DLLs a set of Windows binaries needs from the libraries' folder and MinGW, found by
# reading their import tables, until nothing new is needed.
dll_closure() { # libs folder, binaries...
    local libs=$1
    shift
    local search=("$libs/prefix/bin" "/usr/lib/gcc/$WIN_TRIPLE/12-posix" "/usr/$WIN_TRIPLE/lib")
    local todo=("$@") seen=" " f dll d found
    while [ ${#todo[@]} -gt 0 ]; do
        f=${todo[0]}
        todo=("${todo[@]:1}")
        for dll in $($WIN_TRIPLE-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p'); do
            case "$seen" in *" ${dll,,} "*) continue ;; esac
            seen="$seen${dll,,} "
            for d in "${search[@]}"; do
                # Import tables name DLLs in any case (LIBPQ.dll); the files are lower case.
                found=$(find "$d" -maxdepth 1 -iname "$dll" -print -quit)
                if [ -n "$found" ]; then
                    echo "$found"
                    todo+=("$found")
                    break
                fi
            done
        done
    done
}

# stage_windows BUILD STAGE: the program laid out as Windows runs it, in one folder: the
# executable, its DLLs, Qt's plugins and Italian catalogues, the cues and the fonts.
stage_windows() {
    local build=$1 stage=$2 libs p
    libs=$(windows_libs_dir)
    rm -rf "$stage"
    cmake --install "$build" --prefix "$stage" >/dev/null
    local plugins=$libs/prefix/plugins
    mkdir -p "$stage/plugins"/{platforms,sqldrivers,imageformats,styles,multimedia} \
        "$stage/translations" "$stage/fonts"
    cp "$plugins/platforms/qwindows.dll" "$plugins/platforms/qoffscreen.dll" "$stage/plugins/platforms/"
    cp "$plugins/sqldrivers/qsqlite.dll" "$plugins/sqldrivers/qsqlpsql.dll" "$stage/plugins/sqldrivers/"
    cp "$plugins/imageformats/qsvg.dll" "$plugins/imageformats/qico.dll" "$stage/plugins/imageformats/"
    cp "$plugins/styles/"*.dll "$stage/plugins/styles/" 2>/dev/null || true
    cp "$plugins/multimedia/"*.dll "$stage/plugins/multimedia/"
    cp "$libs/prefix/translations/"*_it.qm "$stage/translations/"
    # Liberation Sans and Mono: the faces the layout was made with, on every system.
    for p in LiberationSans-Regular LiberationSans-Bold LiberationSans-Italic LiberationSans-BoldItalic \
        LiberationMono-Regular LiberationMono-Bold; do
        cp "/usr/share/fonts/truetype/liberation/$p.ttf" "$stage/fonts/"
    done
    printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' >"$stage/qt.conf"
    local binaries
    mapfile -t binaries < <(find "$stage" -name '*.exe' -o -name '*.dll')
    dll_closure "$libs" "${binaries[@]}" | sort -u | while read -r p; do cp "$p" "$stage/"; done
}

# A Wine prefix of our own, made once per folder; Windows programs then run with
# `wine_run PROGRAM ARGS...`. Wine drops variables named QT_*: WINEQT_* reach the program
# without the prefix.
wine_prefix() {
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$(dirname "$WINEPREFIX")"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w
    fi
}
