#!/bin/bash
# The installed Windows game under Wine at the display scales Windows offers (Wine's DPI
# setting, the registry's LogPixels: 96, 120, 144), on a 1920x1080 screen and a 1280x800
# one, each with a taskbar's work area: the game starts (a 1920x1080 screen passes the
# display check at any scale), its window lies wholly in the free area, and its first frame
# matches the Linux build's at the same scale (QT_SCALE_FACTOR) on the same screen.
#
# usage: dpi.sh SETUP.EXE LINUX_NUMERILLO
set -u
setup=$1
linux=$2

source "$(dirname "${BASH_SOURCE[0]}")/comune.sh"

schermo 1920 1080
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
wineserver -w
wine "$setup" /S >"$work/setup.log" 2>&1 || fail "setup.exe /S exited with $?"
wineserver -w
programma="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Local/Programs/Numerillo"
[ -f "$programma/numerillo.exe" ] || fail "no numerillo.exe in $programma"

# width height LogPixels -> the scale the game draws at (the free area less a taskbar of
# 48 logical pixels at the bottom)
prove=(
    "1920 1080 96 1"
    "1920 1080 120 1.25"
    "1920 1080 144 1.5"
    "1280 800 120 1.1"
)
esito=0
for prova in "${prove[@]}"; do
    read -r W H dpi scala <<<"$prova"
    libero=$((H - 48 * dpi / 96))
    [ "$W" != 1920 ] && schermo "$W" "$H"
    xprop -root -f _NET_WORKAREA 32cccc -set _NET_WORKAREA "0, 0, $W, $libero"
    wineserver -k 2>/dev/null
    wineserver -w
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -w
    nome="${W}x${H}-${dpi}dpi"

    (cd "$programma" && NUMERILLO_DIAGNOSTICS=1 exec wine ./numerillo.exe >"$work/game-$nome.log" 2>&1) &
    gioco=$!
    if ! gid=$(finestra Zivozaver); then
        echo "FAIL $nome: no window; the game said: $(tr -d '\r' <"$work/game-$nome.log" | tail -3)"
        esito=1
        wineserver -k 2>/dev/null
        continue
    fi
    sleep 3
    eval "$(xdotool getwindowgeometry --shell "$gid")"
    import -window "$gid" "$work/windows-$nome.png"
    scelta=$(tr -d '\r' <"$work/game-$nome.log" | sed -n 's/^scale: //p')
    wineserver -k 2>/dev/null
    wait "$gioco" 2>/dev/null
    if ((X < 0 || Y < 0 || X + WIDTH > W || Y + HEIGHT > libero)); then
        echo "FAIL $nome: the window at $X,$Y ${WIDTH}x$HEIGHT leaves the free area ${W}x$libero"
        esito=1
    fi
    if [ "$scelta" != "$scala" ]; then
        echo "FAIL $nome: drawn at scale '$scelta', $scala expected"
        esito=1
    fi

    fattore=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$fattore "$linux" >"$work/linux-$nome.log" 2>&1 &
    lpid=$!
    lid=$(finestra Zivozaver) || fail "the Linux game showed no window"
    sleep 2
    import -window "$lid" "$work/linux-$nome.png"
    kill "$lpid"
    wait "$lpid" 2>/dev/null
    cp "$work/linux-$nome.png" "$work/windows-$nome.png" "${NUMERILLO_SCREENSHOTS:-$work}/" 2>/dev/null
    if ! python3 "$(dirname "$0")/confronta.py" "$work/linux-$nome.png" "$work/windows-$nome.png"; then
        echo "FAIL $nome: the first frames differ"
        esito=1
    else
        echo "ok   $nome: scale $scelta, window at $X,$Y ${WIDTH}x$HEIGHT inside ${W}x$libero"
    fi
done
exit $esito
