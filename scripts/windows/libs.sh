#!/usr/bin/env bash
# Builds the libraries the Windows game links, for 64-bit Windows (MinGW-w64, GCC 12 with
# POSIX threads), from Debian 12's own source packages, into one folder:
#
#   scripts/windows/libs.sh FOLDER
#
# FOLDER/prefix ends up with Qt 6.4.2 (qtbase as DLLs, Qt Svg, Qt Multimedia with its
# Media Foundation backend, the PostgreSQL and SQLite drivers, the Italian translations),
# SQLite, OpenSSL, libpq and the MinGW runtime DLLs. Each finished step leaves a stamp,
# so a run that stopped goes on from where it was. windows.sh names FOLDER by a hash of
# this file, so a changed recipe builds afresh.
set -euo pipefail

W="$(mkdir -p "$1" && cd "$1" && pwd)"
PREFIX=$W/prefix
BUILD=$W/build
LOGS=$W/logs
STAMPS=$W/stamps
SOURCES=${NUMERILLO_WINDOWS_SOURCES:-$(dirname "$W")/sources}
JOBS=${JOBS:-$(nproc)}
NICE="nice -n 5"
QTVER=6.4.2
TRIPLE=x86_64-w64-mingw32
MINGW_GCC_DIR=/usr/lib/gcc/$TRIPLE/12-posix
MINGW_SYSROOT=/usr/$TRIPLE
# Qt Svg 6.4.2's upstream source (tag v6.4.2 as `git archive`), used only when Debian's
# archive does not serve its own qt6-svg tarball; checked before it is unpacked.
QTSVG_SHA256=52e2c37abec731e77f8df7b10ea6cabe8c6823079a4d8fb22b0bbad65a9aaf98
mkdir -p "$PREFIX" "$BUILD" "$LOGS" "$STAMPS" "$SOURCES"

log() { echo "numerillo-windows: [$(date +%H:%M:%S)] $*"; }

run_step() {
    local name=$1
    [ -e "$STAMPS/$name" ] && return 0
    log "$name..."
    local t0=$SECONDS rc=0
    # In the background, so that errexit holds inside the step (it is off under `||`).
    ("step_$name") >"$LOGS/$name.log" 2>&1 &
    wait $! || rc=$?
    local dt=$((SECONDS - t0))
    if [ $rc -ne 0 ]; then
        log "$name failed after ${dt} s; the end of $LOGS/$name.log:"
        tail -n 30 "$LOGS/$name.log" >&2
        exit $rc
    fi
    echo "$name $dt" >>"$W/times.txt"
    touch "$STAMPS/$name"
    log "$name done in ${dt} s"
}

# ------------------------------------------------------------------ sources
# A private apt configuration with deb-src lines: the machine's own sources stay as they are.
apt_src() {
    local dir=$SOURCES/apt
    mkdir -p "$dir/lists/partial"
    if [ ! -f "$dir/debian.sources" ]; then
        cat >"$dir/debian.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    fi
    apt-get -q -o APT::Sandbox::User=root -o Dir::Etc::SourceList=/dev/null \
        -o Dir::Etc::SourceParts="$dir" -o Dir::State::Lists="$dir/lists" "$@"
}

# fetch_source PACKAGE [BINARY]: PACKAGE's source into $SOURCES, at the version of BINARY
# this machine runs when the archive still serves it (the Linux build's own), else the
# newest the lists name, else bookworm's own: the security suite lists releases whose
# files it may not hold yet. A half-fetched try leaves nothing behind.
fetch_source() {
    local p=$1 bin=${2:-} v want=()
    ls "$SOURCES/${p}_"*.dsc >/dev/null 2>&1 && return 0
    if [ -n "$bin" ] && v=$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null) && [ -n "$v" ]; then
        want+=("$p=$v")
    fi
    want+=("$p" "$p/bookworm")
    for v in "${want[@]}"; do
        if apt_src source --download-only "$v"; then
            return 0
        fi
        rm -f "$SOURCES/${p}_"*
    done
    return 1
}

step_sources() {
    apt_src update
    cd "$SOURCES"
    fetch_source qt6-base libqt6core6
    fetch_source qt6-shadertools libqt6shadertools6
    fetch_source qt6-multimedia libqt6multimedia6
    fetch_source sqlite3 libsqlite3-0
    fetch_source openssl libssl3
    fetch_source postgresql-15 libpq5
    # Debian lists qt6-svg 6.4.2 but its pool may answer 404 for the tarball.
    fetch_source qt6-svg || true
    ls -l "$SOURCES"
}

qtsvg_tarball() {
    local debian
    debian=$(ls "$SOURCES"/qt6-svg_${QTVER}.orig.tar.xz 2>/dev/null || true)
    if [ -n "$debian" ]; then
        echo "$debian"
        return
    fi
    local upstream=${NUMERILLO_QTSVG_SOURCE:-$SOURCES/qtsvg-everywhere-src-$QTVER.tar.xz}
    if [ ! -f "$upstream" ]; then
        echo "Debian's archive did not serve qt6-svg_${QTVER}.orig.tar.xz; name Qt Svg ${QTVER}'s" \
            "source tarball with NUMERILLO_QTSVG_SOURCE=FILE (sha256 $QTSVG_SHA256)" >&2
        return 1
    fi
    echo "$QTSVG_SHA256  $upstream" | sha256sum -c --quiet - >&2
    echo "$upstream"
}

# ------------------------------------------------------------------ toolchain
write_toolchain() {
    mkdir -p "$PREFIX/lib/cmake/Qt6"
    cat >"$PREFIX/lib/cmake/Qt6/mingw-w64-x86_64-posix.toolchain.cmake" <<TC
# MinGW-w64 from Debian 12 (GCC 12, POSIX threads): the compilers this Qt was built with.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER   $TRIPLE-gcc-posix)
set(CMAKE_CXX_COMPILER $TRIPLE-g++-posix)
set(CMAKE_RC_COMPILER  $TRIPLE-windres)
set(CMAKE_AR           /usr/bin/$TRIPLE-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       /usr/bin/$TRIPLE-gcc-ranlib-posix CACHE FILEPATH "")
list(APPEND CMAKE_FIND_ROOT_PATH $MINGW_SYSROOT \${CMAKE_CURRENT_LIST_DIR}/../../..)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TC
}

# ------------------------------------------------------------------ SQLite
step_sqlite() {
    local d=$BUILD/sqlite
    rm -rf "$d" && mkdir -p "$d" && cd "$d"
    tar xJf "$SOURCES"/sqlite3_*.orig.tar.xz --exclude='*/test/*'
    cd sqlite3-*/
    # The amalgamation is made with the host's compiler and tclsh, then cross-compiled.
    ./configure --disable-tcl >/dev/null
    $NICE make -j"$JOBS" sqlite3.c
    # The same compile-time options as Debian's libsqlite3 where the game can notice them.
    $NICE $TRIPLE-gcc-posix -O2 -shared -o sqlite3.dll sqlite3.c \
        -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA=1 -DSQLITE_ENABLE_FTS5=1 \
        -DSQLITE_ENABLE_RTREE=1 -DSQLITE_ENABLE_UNLOCK_NOTIFY=1 -DSQLITE_SECURE_DELETE=1 \
        -DSQLITE_ENABLE_DBSTAT_VTAB=1 -DSQLITE_MAX_VARIABLE_NUMBER=250000 \
        -Wl,--out-implib,libsqlite3.dll.a -static-libgcc
    $TRIPLE-strip --strip-unneeded sqlite3.dll
    mkdir -p "$PREFIX/bin" "$PREFIX/lib" "$PREFIX/include"
    install -m644 sqlite3.dll "$PREFIX/bin/"
    install -m644 libsqlite3.dll.a "$PREFIX/lib/"
    install -m644 sqlite3.h sqlite3ext.h "$PREFIX/include/"
}

# ------------------------------------------------------------------ OpenSSL (libpq's TLS)
step_openssl() {
    local d=$BUILD/openssl
    rm -rf "$d" && mkdir -p "$d" && cd "$d"
    tar xzf "$SOURCES"/openssl_*.orig.tar.gz
    cd openssl-*/
    CC=gcc-posix ./Configure mingw64 --cross-compile-prefix=$TRIPLE- --prefix="$PREFIX" \
        --libdir=lib shared no-tests no-module no-legacy no-engine
    $NICE make -j"$JOBS" build_libs
    make install_dev install_runtime_libs
    ls "$PREFIX"/bin/lib{crypto,ssl}-3-x64.dll
}

# ------------------------------------------------------------------ libpq (PostgreSQL 15)
step_libpq() {
    local d=$BUILD/postgresql
    rm -rf "$d" && mkdir -p "$d" && cd "$d"
    tar xjf "$SOURCES"/postgresql-15_*.orig.tar.bz2
    cd postgresql-*/
    ./configure --host=$TRIPLE CC=$TRIPLE-gcc-posix --prefix="$PREFIX" \
        --with-openssl --without-readline --without-zlib --without-icu \
        --with-includes="$PREFIX/include" --with-libraries="$PREFIX/lib"
    $NICE make -j"$JOBS" -C src/include
    $NICE make -j"$JOBS" -C src/common
    $NICE make -j"$JOBS" -C src/port
    $NICE make -j"$JOBS" -C src/interfaces/libpq
    make -C src/include install
    make -C src/interfaces/libpq install
    ls "$PREFIX"/bin/libpq.dll "$PREFIX"/lib/libpq.*
}

# ------------------------------------------------------------------ Qt
step_qtbase() {
    write_toolchain
    cd "$BUILD"
    rm -rf qtbase-everywhere-src-$QTVER qtbase-build
    tar xJf "$SOURCES"/qt6-base_${QTVER}+dfsg.orig.tar.xz
    mkdir qtbase-build && cd qtbase-build
    # Debian's tarball leaves out src/3rdparty/{sqlite,wintab,iaccessible2}: SQLite is the
    # DLL built above; no wintab.h means no pen-tablet events (mouse and touch stay); the
    # screen readers' way in is Qt's UI Automation support, which needs neither.
    # INPUT_opengl=no: FEATURE_opengl=OFF alone leaves dynamic GL on, which the Windows
    # platform plugin then needs. The game draws with QPainter only.
    $NICE cmake ../qtbase-everywhere-src-$QTVER -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PREFIX/lib/cmake/Qt6/mingw-w64-x86_64-posix.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_system_sqlite=ON -DFEATURE_sql_sqlite=ON \
        -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF \
        -DFEATURE_sql_oci=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_db2=OFF \
        -DFEATURE_tabletevent=OFF \
        -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
        -DFEATURE_pkg_config=OFF -DINPUT_openssl=no -DFEATURE_icu=OFF
    $NICE cmake --build . --parallel "$JOBS"
    cmake --install .
    # qt.toolchain.cmake chain-loads the toolchain by absolute path: point it beside
    # itself, so that the folder can be moved or handed to another machine.
    sed -i 's|^set(__qt_initially_configured_toolchain_file ".*")|set(__qt_initially_configured_toolchain_file "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-posix.toolchain.cmake")|' \
        "$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake"
    grep -q 'CMAKE_CURRENT_LIST_DIR}/mingw-w64' "$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake"
}

# A Qt module configured against the installed qtbase through its own toolchain file.
build_qt_module() { # source folder, tarball, extra CMake arguments...
    local srcdir=$1 tarball=$2
    shift 2
    cd "$BUILD"
    rm -rf "$srcdir" "$srcdir-build"
    tar xJf "$tarball"
    mkdir "$srcdir-build" && cd "$srcdir-build"
    $NICE cmake "../$srcdir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF "$@"
    $NICE cmake --build . --parallel "$JOBS"
    cmake --install .
}

step_qtsvg() {
    local tb
    tb=$(qtsvg_tarball)
    build_qt_module qtsvg-everywhere-src-$QTVER "$tb"
}

# The PostgreSQL driver, built on its own against the installed qtbase and libpq.
step_qtpsql() {
    cd "$BUILD"
    rm -rf sqldrivers-src sqldrivers-build
    mkdir sqldrivers-src
    tar xJf "$SOURCES"/qt6-base_${QTVER}+dfsg.orig.tar.xz -C sqldrivers-src --strip-components=1 \
        qtbase-everywhere-src-$QTVER/src/plugins/sqldrivers qtbase-everywhere-src-$QTVER/.cmake.conf
    cp sqldrivers-src/.cmake.conf sqldrivers-src/src/plugins/sqldrivers/
    mkdir sqldrivers-build && cd sqldrivers-build
    $NICE cmake ../sqldrivers-src/src/plugins/sqldrivers -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF \
        -DFEATURE_sql_psql=ON -DPostgreSQL_ROOT="$PREFIX"
    $NICE cmake --build . --parallel "$JOBS"
    cmake --install .
    ls "$PREFIX"/plugins/sqldrivers/qsqlpsql.dll
}

step_qtshadertools() {
    # Qt Multimedia's build calls qt_internal_add_shaders(), which the target's
    # ShaderTools package defines; the shaders themselves are baked by the host's qsb.
    build_qt_module qtshadertools-everywhere-src-$QTVER "$SOURCES"/qt6-shadertools_${QTVER}.orig.tar.xz
}

step_qtmultimedia() {
    local tb=$SOURCES/qt6-multimedia_${QTVER}.orig.tar.xz shim=$BUILD/case-shim h l
    # FindWMF.cmake asks for Mf, Mfplat... with capitals; MinGW's import libraries are
    # lower case and Linux's file names are not forgiving.
    local wmf=()
    for l in STRMIIDS AMSTRMID DMOGUIDS UUID MSDMO OLE32 OLEAUT32 MF MFUUID MFPLAT MFCORE PROPSYS; do
        wmf+=("-DWMF_${l}_LIBRARY=${l,,}")
    done
    # The same for headers: <Mferror.h> or "Mfidl.h" where MinGW ships them in lower case, and one <QUrl.h>
    # in Qt's own source. A folder of forwarding headers searched last mends both.
    rm -rf "$shim" && mkdir -p "$shim"
    tar xJOf "$tb" --wildcards '*.cpp' '*.h' |
        grep -ohE '#[[:space:]]*include[[:space:]]*[<"][A-Za-z0-9_]+\.h[>"]' | sed -E 's/.*[<"](.*)[>"]/\1/' | sort -u |
        while read -r h; do
            if [ "$h" != "${h,,}" ] && { [ -e "$MINGW_SYSROOT/include/${h,,}" ] ||
                [ -e "/usr/share/mingw-w64/include/${h,,}" ]; }; then
                echo "#include <${h,,}>" >"$shim/$h"
            fi
        done
    echo '#include <QtCore/qurl.h>' >"$shim/QUrl.h"
    build_qt_module qtmultimedia-everywhere-src-$QTVER "$tb" \
        -DCMAKE_CXX_FLAGS="-idirafter $shim" -DCMAKE_C_FLAGS="-idirafter $shim" \
        "${wmf[@]}" -DFEATURE_ffmpeg=OFF -DFEATURE_gstreamer=OFF -DFEATURE_spatialaudio=OFF
    ls "$PREFIX"/plugins/multimedia/
}

# Qt's Italian catalogues: the .qm files of Debian's qt6-translations-l10n are the same
# bytes on every platform (Debian's archive does not serve that package's source).
step_translations() {
    local qm=/usr/share/qt6/translations
    mkdir -p "$PREFIX/translations"
    local f
    for f in qt_it qtbase_it qtmultimedia_it; do
        install -m644 "$qm/$f.qm" "$PREFIX/translations/"
    done
}

step_runtime() {
    install -m644 "$MINGW_GCC_DIR/libstdc++-6.dll" "$MINGW_GCC_DIR/libgcc_s_seh-1.dll" \
        "$MINGW_SYSROOT/lib/libwinpthread-1.dll" "$PREFIX/bin/"
}

# Where each library came from, for the installer's licence page.
step_versions() {
    local out=$PREFIX/share/numerillo/sorgenti.txt dsc
    mkdir -p "$(dirname "$out")"
    : >"$out"
    for dsc in "$SOURCES"/*.dsc; do
        echo "$(basename "$dsc" .dsc | sed 's/_/ /')" >>"$out"
    done
    if ! ls "$SOURCES"/qt6-svg_*.orig.tar.* >/dev/null 2>&1; then
        echo "qtsvg-everywhere-src $QTVER (the upstream tag v$QTVER: Debian's tarball was not served)" >>"$out"
    fi
    echo "qt6-translations-l10n (the .qm files of Debian's binary package)" >>"$out"
    echo "mingw-w64 runtime and GCC $(basename "$MINGW_GCC_DIR") libraries (Debian's gcc-mingw-w64, mingw-w64)" >>"$out"
    cat "$out"
}

STEPS=${STEPS:-sources sqlite openssl libpq qtbase qtsvg qtpsql qtshadertools qtmultimedia translations runtime versions}
for s in $STEPS; do run_step "$s"; done
touch "$W/ready"
log "libraries ready in $PREFIX"
