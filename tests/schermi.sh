#!/bin/bash
# The real program on the screens families and schools have, under Xvfb with a taskbar's
# work area set on the root window and QT_SCALE_FACTOR as the system's scale: the game
# chooses the scale it should, and its window (with the side panel open too), the
# information window over it at the same scale and the grown-up's "Progressi" lie wholly
# in the free area, as xdotool sees them from outside.
# With NUMERILLO_SCHERMI_FOTO=FOLDER it leaves a screenshot of each there.
# Usage: schermi.sh NUMERILLO
set -u
programma=$1
for comando in xvfb-run xdotool xprop; do
    command -v "$comando" > /dev/null || { echo "skipped: $comando is missing"; exit 77; }
done
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT

# width height scale free-height (the screen's pixels) -> scale the game chooses
schermi=(
    "1366 768 1 728 1"
    "1920 1080 1.5 1008 1.5"
    "1280 800 1.25 740 1.1"
    "1280 1024 1 984 1"
)

# Inside the screen: checks one window's geometry against the free area, from outside.
cat > "$lavoro/prova.sh" << 'FINE'
set -u
W=$1 H=$2 S=$3 A=$4 atteso=$5 programma=$6 lavoro=$7
xprop -root -f _NET_WORKAREA 32cccc -set _NET_WORKAREA "0, 0, $W, $A"
esito=0
dentro() { # window name (- for the game's untitled one), what it is; sets x y w h
    local id
    for _ in $(seq 100); do
        if [ "$1" = "-" ]; then # the game's other window: it has no title of its own
            id=$(xdotool search --onlyvisible --class numerillo 2> /dev/null |
                grep -vx "$(xdotool search --onlyvisible --name '^Zivozaver$' | head -1)" | head -1)
        else
            id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1)
        fi
        [ -n "$id" ] && break
        sleep 0.1
    done
    if [ -z "$id" ]; then
        echo "FAIL ${W}x${H} at $S: no $2 on screen"
        esito=1
        x=0 y=0 w=0 h=0
        return
    fi
    eval "$(xdotool getwindowgeometry --shell "$id")"
    x=$X y=$Y w=$WIDTH h=$HEIGHT
    if (( x < 0 || y < 0 || x + w > W || y + h > A )); then
        echo "FAIL ${W}x${H} at $S: $2 at ${x},${y} ${w}x${h} leaves the free area ${W}x${A}"
        esito=1
    else
        echo "ok   ${W}x${H} at $S: $2 at ${x},${y} ${w}x${h} inside ${W}x${A}"
    fi
    [ -n "${NUMERILLO_SCHERMI_FOTO:-}" ] && import -window root "$NUMERILLO_SCHERMI_FOTO/${W}x${H}-$S-${2// /-}.png"
}
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# On X11 the keymap comes from libxkbcommon-x11, whose strndup of a counted string ASan's
# strict string check reads past its end: the system library's, not the game's.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
export HOME="$lavoro/casa-$W" XDG_RUNTIME_DIR="$lavoro/rt-$W" NUMERILLO_DIAGNOSTICS=1
mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR"
QT_SCALE_FACTOR=$S "$programma" > "$lavoro/gioco.txt" 2>&1 &
gioco=$!
dentro Zivozaver "game"
X=$x Y=$y chiusa=$w
scelta=$(sed -n 's/^scale: //p' "$lavoro/gioco.txt")
if [ "$scelta" != "$atteso" ]; then
    echo "FAIL ${W}x${H} at $S: scale $scelta chosen, $atteso expected"; esito=1
fi
# The report icon's centre, 306.5 x 606.5 logical pixels into the window, at the scale chosen.
xdotool mousemove $(awk -v x=$X -v y=$Y -v s="$scelta" 'BEGIN { printf "%d %d", x + 306.5 * s, y + 606.5 * s }') click 1
sleep 1
dentro Zivozaver "game with its side panel"
if (( w <= chiusa )); then
    echo "FAIL ${W}x${H} at $S: the side panel did not open"; esito=1
fi
# The information window, drawn at the same scale, lies exactly over the game's (its
# click closes the side panel first, as every icon's does).
xdotool mousemove $(awk -v x=$x -v y=$y -v s="$scelta" 'BEGIN { printf "%d %d", x + 391.5 * s, y + 606.5 * s }') click 1
sleep 1
dentro - "information window"
info="$x,$y ${w}x$h"
dentro Zivozaver "game under it"
if [ "$info" != "$x,$y ${w}x$h" ]; then
    echo "FAIL ${W}x${H} at $S: the information window at $info, not over the game at $x,$y ${w}x$h"
    esito=1
fi
kill $gioco; wait $gioco 2> /dev/null
QT_SCALE_FACTOR=$S "$programma" --progressi > /dev/null 2>&1 &
progressi=$!
dentro "Numerillo - Progressi" "Progressi"
kill $progressi; wait $progressi 2> /dev/null
exit $esito
FINE

esito=0
for riga in "${schermi[@]}"; do
    read -r W H S A atteso <<< "$riga"
    xvfb-run -a -s "-noreset -screen 0 ${W}x${H}x24" \
        bash "$lavoro/prova.sh" "$W" "$H" "$S" "$A" "$atteso" "$programma" "$lavoro" || esito=1
done
exit $esito
