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

# Ready-made pieces beside the project: ../shared/windows holds, on every developer's
# machine and in CI, the library set libs.sh builds (libs-<hash>.tar.xz with its .sha256)
# and Qt Svg's upstream source. Read-only; nothing is ever written there.
WIN_SHARED=${NUMERILLO_WINDOWS_SHARED:-$(dirname "$WIN_ROOT")/shared/windows}

# The recipe's hash: libs.sh decides every byte of the set, so a changed libs.sh builds
# afresh and a ready set made from another recipe is never taken.
windows_libs_hash() {
    sha256sum "$WIN_ROOT/scripts/windows/libs.sh" | cut -c1-12
}

# The libraries' folder: NUMERILLO_WINDOWS_LIBS when named, else one in the user's cache
# named by the recipe's hash.
windows_libs_dir() {
    if [ -n "${NUMERILLO_WINDOWS_LIBS:-}" ]; then
        echo "$NUMERILLO_WINDOWS_LIBS"
        return
    fi
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/numerillo/windows/libs-$(windows_libs_hash)"
}

windows_libs_ready() {
    [ -f "$(windows_libs_dir)/ready" ]
}

# Unpacks the shared set into the cache folder when it is this recipe's and its checksum
# holds; returns false, having changed nothing, otherwise. The set is unpacked beside the
# cache folder and renamed into place only once whole, so no half-unpacked set is ever
# taken for a ready one.
take_shared_libs() {
    [ -z "${NUMERILLO_WINDOWS_LIBS:-}" ] || return 1
    local dir tarball expected actual tmp
    dir=$(windows_libs_dir)
    tarball=$WIN_SHARED/libs-$(windows_libs_hash).tar.xz
    [ -f "$tarball" ] && [ -f "$tarball.sha256" ] || return 1
    expected=$(cut -d' ' -f1 "$tarball.sha256")
    actual=$(sha256sum "$tarball" | cut -d' ' -f1)
    if [ "$expected" != "$actual" ]; then
        echo "numerillo: $tarball does not match its checksum: ignored" >&2
        return 1
    fi
    mkdir -p "$(dirname "$dir")"
    tmp=$(mktemp -d "$dir.unpacking-XXXXXX")
    if ! tar -xJf "$tarball" -C "$tmp" || [ ! -f "$tmp/ready" ]; then
        rm -rf "$tmp"
        echo "numerillo: $tarball could not be unpacked whole: ignored" >&2
        return 1
    fi
    # A build of this recipe that stopped half-way is superseded by the finished set.
    rm -rf "$dir"
    mv "$tmp" "$dir"
    echo "numerillo: Windows libraries unpacked from $tarball into $dir"
}

# Qt Svg 6.4.2's source for libs.sh, found before anything is built: Debian's archive
# first (libs.sh's sources step fetched it when the archive serves it), else the shared
# folder, else Qt's official download; every upstream tarball is checked against the
# recipe's SHA-256. Sets NUMERILLO_QTSVG_SOURCE, or says what to download and fails.
QTSVG_URL=${NUMERILLO_QTSVG_URL:-https://download.qt.io/archive/qt/6.4/6.4.2/submodules/qtsvg-everywhere-src-6.4.2.tar.xz}
find_qtsvg_source() {
    local sources=$1 name sha candidate
    name=qtsvg-everywhere-src-6.4.2.tar.xz
    sha=$(sed -n 's/^QTSVG_SHA256=//p' "$WIN_ROOT/scripts/windows/libs.sh")
    ls "$sources"/qt6-svg_6.4.2.orig.tar.* >/dev/null 2>&1 && return 0
    for candidate in "${NUMERILLO_QTSVG_SOURCE:-}" "$sources/$name" "$WIN_SHARED/$name"; do
        if [ -n "$candidate" ] && [ -f "$candidate" ] &&
            echo "$sha  $candidate" | sha256sum -c --quiet - >/dev/null 2>&1; then
            export NUMERILLO_QTSVG_SOURCE=$candidate
            return 0
        fi
    done
    local part=$sources/$name.part
    rm -f "$part"
    if command -v curl >/dev/null 2>&1; then
        curl -fsSL --retry 2 -o "$part" "$QTSVG_URL" || true
    elif command -v wget >/dev/null 2>&1; then
        wget -q -O "$part" "$QTSVG_URL" || true
    fi
    if [ -s "$part" ] && echo "$sha  $part" | sha256sum -c --quiet - >/dev/null 2>&1; then
        mv "$part" "$sources/$name"
        export NUMERILLO_QTSVG_SOURCE=$sources/$name
        echo "numerillo: Qt Svg's source downloaded from $QTSVG_URL" >&2
        return 0
    fi
    rm -f "$part"
    echo "numerillo: Qt Svg 6.4.2's source is missing: download $QTSVG_URL (sha256 $sha)" \
        "into $sources/ and run this again" >&2
    return 1
}

# ensure_windows_libs: a ready set in the cache (or in NUMERILLO_WINDOWS_LIBS), taken
# from the shared folder when it holds this recipe's, else built by libs.sh from
# Debian's sources (an hour or more on two cores).
ensure_windows_libs() {
    windows_libs_ready && return 0
    local libs
    libs=$(windows_libs_dir)
    if [ -n "${NUMERILLO_WINDOWS_LIBS:-}" ]; then
        echo "numerillo: $libs holds no finished Windows libraries (no 'ready' file in it)" >&2
        return 1
    fi
    take_shared_libs && return 0
    echo "numerillo: building the Windows libraries once into $libs (an hour or more)"
    local sources=${NUMERILLO_WINDOWS_SOURCES:-$(dirname "$libs")/sources}
    # The sources first, in a scratch folder of their own, so that a missing one stops the
    # run before anything is built and no stamp of a partial run is left in the set.
    local scratch
    mkdir -p "$sources" "$(dirname "$libs")"
    scratch=$(mktemp -d "$libs.sources-XXXXXX")
    NUMERILLO_WINDOWS_SOURCES=$sources STEPS=sources "$WIN_ROOT/scripts/windows/libs.sh" "$scratch" ||
        { rm -rf "$scratch"; return 1; }
    rm -rf "$scratch"
    find_qtsvg_source "$sources" || return 1
    "$WIN_ROOT/scripts/windows/libs.sh" "$libs"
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
