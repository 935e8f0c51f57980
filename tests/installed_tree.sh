#!/bin/bash
# The installed program, moved: installs the build into a fresh prefix, moves the whole
# prefix elsewhere, starts the program from there to its first frame and checks that it
# takes its cues from the moved tree, and that nothing private landed in bin/.
#
# usage: installed_tree.sh BUILD_FOLDER
# (QT_QPA_PLATFORM and NUMERILLO_FIRST_FRAME_T0 come from the test's environment.)
set -u
build=$1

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
