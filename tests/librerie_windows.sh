#!/bin/bash
# Where the Windows scripts take their libraries and Qt Svg's source from, on fixtures of
# our own beside a copy of the scripts: a shared set of this recipe's hash is unpacked
# whole into the cache; one whose checksum fails, one of another recipe or one that is not
# whole is ignored and leaves nothing; Qt Svg's source is taken from Debian's tarball, the
# shared folder or a download, only with the right SHA-256, and its absence stops the run
# with one line before anything is built.
# usage: librerie_windows.sh SOURCE_TREE
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# A project tree with the real scripts, and a shared folder beside it.
mkdir -p "$work/progetto/scripts/windows" "$work/shared/windows"
cp "$src/scripts/common.sh" "$work/progetto/scripts/"
cp "$src/scripts/windows/common.sh" "$src/scripts/windows/libs.sh" "$work/progetto/scripts/windows/"
hash=$(sha256sum "$work/progetto/scripts/windows/libs.sh" | cut -c1-12)
shared=$work/shared/windows

# in_project CMD...: runs CMD with the scripts sourced, with a cache of its own.
in_project() {
    (
        export XDG_CACHE_HOME=$work/cache
        unset NUMERILLO_WINDOWS_LIBS NUMERILLO_WINDOWS_SHARED NUMERILLO_QTSVG_SOURCE NUMERILLO_QTSVG_URL
        set -eu
        source "$work/progetto/scripts/common.sh"
        source "$work/progetto/scripts/windows/common.sh"
        "$@"
    )
}
env_named() { # CMD...: CMD with NUMERILLO_WINDOWS_LIBS naming a folder of the user's
    NUMERILLO_WINDOWS_LIBS=$work/mine "$@"
}
make_set() { # NAME [with-ready]: a tiny set and its checksum in the shared folder
    local d=$work/set
    rm -rf "$d"
    mkdir -p "$d/prefix/bin"
    echo dll >"$d/prefix/bin/Qt6Core.dll"
    [ "${2:-}" = with-ready ] && touch "$d/ready"
    tar -cJf "$shared/$1" -C "$d" .
    (cd "$shared" && sha256sum "$1" >"$1.sha256")
}
cache_dir=$work/cache/numerillo/windows/libs-$hash
no_leftovers() {
    [ -z "$(ls -A "$work/cache/numerillo/windows" 2>/dev/null)" ] || fail "$1: the cache holds $(ls "$work/cache/numerillo/windows")"
}

# --- The ready set ---
in_project take_shared_libs 2>/dev/null && fail "no set: something was taken"
make_set "libs-000000000000.tar.xz" with-ready
in_project take_shared_libs 2>/dev/null && fail "a set of another recipe was taken"
no_leftovers "another recipe"

make_set "libs-$hash.tar.xz" with-ready
echo "0000000000000000000000000000000000000000000000000000000000000000  libs-$hash.tar.xz" >"$shared/libs-$hash.tar.xz.sha256"
in_project take_shared_libs 2>"$work/err" && fail "a set whose checksum fails was taken"
grep -q "does not match its checksum" "$work/err" || fail "the bad checksum was not said: $(cat "$work/err")"
no_leftovers "bad checksum"

make_set "libs-$hash.tar.xz"
in_project take_shared_libs 2>/dev/null && fail "a set without its 'ready' mark was taken"
no_leftovers "set not whole"

make_set "libs-$hash.tar.xz" with-ready
# A build of this recipe that stopped half-way is replaced, not mixed in.
mkdir -p "$cache_dir/stamps" && touch "$cache_dir/stamps/sqlite"
in_project take_shared_libs >/dev/null || fail "the matching set was not taken"
[ -f "$cache_dir/ready" ] && [ -f "$cache_dir/prefix/bin/Qt6Core.dll" ] || fail "the set is not whole in the cache"
[ ! -e "$cache_dir/stamps" ] || fail "the half-built folder was mixed into the set"
[ "$(ls "$work/cache/numerillo/windows")" = "libs-$hash" ] || fail "leftovers beside the set: $(ls "$work/cache/numerillo/windows")"
in_project windows_libs_ready || fail "the set taken is not seen as ready"
in_project ensure_windows_libs >/dev/null || fail "ensure_windows_libs refused a ready set"
# A folder named by the user is never filled from the shared one.
in_project env_named take_shared_libs 2>/dev/null && fail "the named folder was filled"
[ ! -e "$work/mine" ] || fail "the named folder was made"

# --- Qt Svg's source ---
sha=$(sed -n 's/^QTSVG_SHA256=//p' "$work/progetto/scripts/windows/libs.sh")
name=qtsvg-everywhere-src-6.4.2.tar.xz
mkdir -p "$work/sorgenti" "$work/altrove"
ours="${NUMERILLO_WINDOWS_SHARED:-$(dirname "$src")/shared/windows}/$name"
found() { # EXPECTED [env...]: what find_qtsvg_source names, or "none"
    local expected=$1 got
    shift
    got=$(env "$@" bash -c 'source "$0/scripts/common.sh"; source "$0/scripts/windows/common.sh"
        find_qtsvg_source "$1" 2>"$2/err" || { echo none; exit 0; }; echo "${NUMERILLO_QTSVG_SOURCE:-debian}"' \
        "$work/progetto" "$work/sorgenti" "$work")
    [ "$got" = "$expected" ] || fail "Qt Svg's source: expected $expected, got $got ($(cat "$work/err"))"
}
echo "not qt svg" >"$work/altrove/$name"
(cd "$work/altrove" && cp "$name" "$shared/$name")
# Nothing right anywhere: one line saying what to download and where, and no download left.
found none NUMERILLO_QTSVG_URL="file://$work/altrove/$name"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "download file://$work/altrove/$name (sha256 $sha) into $work/sorgenti/" "$work/err" ||
    fail "the missing source was not said in one line: $(cat "$work/err")"
[ -z "$(ls -A "$work/sorgenti")" ] || fail "a wrong download was left: $(ls "$work/sorgenti")"
if [ -f "$ours" ]; then
    # The real tarball: taken from the shared folder, or downloaded and checked.
    cp "$ours" "$shared/$name"
    found "$shared/$name" NUMERILLO_QTSVG_URL="file://$work/altrove/$name"
    rm "$shared/$name"
    found "$work/sorgenti/$name" NUMERILLO_QTSVG_URL="file://$ours"
    rm "$work/sorgenti/$name"
fi
# Debian's own tarball comes first, whatever else is at hand.
touch "$work/sorgenti/qt6-svg_6.4.2.orig.tar.xz"
found debian
echo "numerillo: the Windows scripts' sources are taken as they should be"
