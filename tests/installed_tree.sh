#!/bin/bash
# The installed program, moved: installs the build into a fresh prefix, moves the whole
# prefix elsewhere, checks that every file is where a desktop looks for it and nothing else
# is there, starts the program from there to its first frame and checks that it takes its
# cues from the moved tree.
#
# usage: installed_tree.sh BUILD_FOLDER BINDIR LIBDIR DATADIR MANDIR DOCS_FOLDER
# (the GNU install folders relative to the prefix, as the build was configured;
# QT_QPA_PLATFORM and NUMERILLO_FIRST_FRAME_T0 come from the test's environment.)
set -u
build=$1
bindir=$2
libdir=$3
datadir=$4
mandir=$5
docs=$6
id=org.numerillo.Numerillo

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DESTDIR

fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$work/a" >"$work/install.log" || {
    cat "$work/install.log"
    fail "cmake --install did not succeed"
}
mv "$work/a" "$work/b"
tree=$work/b

# Every file in its place, written out here rather than taken from the install rules, so
# that a rule that puts one a folder off shows.
expected=(
    "$bindir/numerillo"
    "$libdir/numerillo/libnumerillo_sound.so"
    "$datadir/applications/$id.desktop"
    "$datadir/applications/$id.Progressi.desktop"
    "$datadir/applications/$id.Classe.desktop"
    "$datadir/numerillo/server/numerillo-server.sql"
    "$datadir/numerillo/server/migrazione-1.sql"
    "$datadir/numerillo/server/migrazione-2.sql"
    "$datadir/numerillo/server/migrazione-3.sql"
    "$datadir/numerillo/server/migrazione-4.sql"
    "$datadir/numerillo/server/migrazione-5.sql"
    "$datadir/numerillo/server/migrazione-6.sql"
    "$datadir/numerillo/server/numerillo-superutente.sql"
    "$datadir/metainfo/$id.metainfo.xml"
    "$datadir/icons/hicolor/scalable/apps/$id.svg"
    "$mandir/man6/numerillo.6"
    "$mandir/it/man6/numerillo.6"
    "$datadir/numerillo/guida/index.html"
    "$datadir/numerillo/guida/guida.css"
)
# Every guide of docs/ as a page, with every picture beside it.
for guide in "$docs"/*.md; do
    expected+=("$datadir/numerillo/guida/$(basename "$guide" .md).html")
done
for picture in "$docs"/*.png; do
    expected+=("$datadir/numerillo/guida/$(basename "$picture")")
done
for size in 16 22 24 32 48 64 128 256; do
    expected+=("$datadir/icons/hicolor/${size}x${size}/apps/$id.png")
done
for cue in applauso click drumroll errore esatto movimento spalma; do
    expected+=("$datadir/numerillo/Suoni/$cue.wav")
done
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
(cd "$tree" && find . ! -type d | sed 's|^\./||' | sort) >"$work/installed"
missing=$(comm -23 "$work/expected" "$work/installed")
unexpected=$(comm -13 "$work/expected" "$work/installed")
[ -z "$missing" ] || fail "not installed where expected: $missing"
[ -z "$unexpected" ] || fail "installed but not expected: $unexpected"
for png in "$tree/$datadir"/icons/hicolor/*x*/apps/$id.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    size=$(od -An -j16 -N8 -tu1 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$size" = "$folder" ] || fail "the icon in $folder is $size pixels"
done
# No address under a placeholder domain in anything installed, the program included.
placeholder=$(grep -rlE 'example\.(org|com|net)' "$tree")
[ -z "$placeholder" ] || fail "a placeholder address in: $placeholder"
echo "PASS: ${#expected[@]} files, each in its place"

[ -x "$tree/bin/numerillo" ] || fail "no bin/numerillo in the installed tree"
extra=$(find "$tree/bin" -mindepth 1 ! -name 'numerillo*')
[ -z "$extra" ] || fail "bin/ holds more than the program: $extra"
[ -n "$(find "$tree" -name 'libnumerillo_sound*' ! -path "$tree/bin/*")" ] ||
    fail "the sound module is not installed outside bin/"

out=$(cd "$work" && NUMERILLO_DIAGNOSTICS=1 "$tree/bin/numerillo" 2>"$work/stderr")
status=$?
echo "$out"
[ $status -eq 0 ] || { cat "$work/stderr"; fail "the program ended with status $status"; }
echo "$out" | grep -q '^first frame' || fail "the program did not reach its first frame"

folder=$(echo "$out" | sed -n 's/^sound folder: //p')
[ -n "$folder" ] || fail "the program did not say which sound folder it uses"
case "$folder" in
"$tree"/bin/*) fail "the sound folder $folder is beside the executable, not the installed one" ;;
"$tree"/*) ;;
*) fail "the sound folder $folder is outside the moved tree $tree" ;;
esac
[ -d "$folder" ] || fail "the sound folder $folder does not exist"
for cue in applauso click drumroll errore esatto movimento spalma; do
    [ -f "$folder/$cue.wav" ] || fail "the cue $cue.wav is not in $folder"
done
echo "PASS: cues from $folder"

# The help names the guides where the moved tree has them.
guides=$("$tree/bin/numerillo" --help | sed -n 's/^Le guide: //p')
[ "$guides" = "$tree/$datadir/numerillo/guida/index.html" ] ||
    fail "the help names the guides at '$guides', not in the moved tree"
echo "PASS: guides at $guides"
