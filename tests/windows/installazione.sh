#!/bin/bash
# The Windows installer end to end, under Wine on a display of the test's own: a silent
# install into a fresh Wine prefix for the current user; the installed game started with
# Qt's Windows platform, its first frame compared with the Linux build's at known points;
# a table dealt and a tile dropped with the mouse (xdotool); the game ended with its own
# icon; the installed numerillo.exe --esporta holds the drop; a silent uninstall removes
# the program and leaves the child's history.
#
# usage: installazione.sh SETUP.EXE LINUX_NUMERILLO
set -u
setup=$1
linux=$2

source "$(dirname "${BASH_SOURCE[0]}")/comune.sh"

# A display of our own, at a size Windows laptops have.
schermo 1280 1024

export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
wineserver -w
utente=$(whoami)
casa="$WINEPREFIX/drive_c/users/$utente"
programma="$casa/AppData/Local/Programs/Numerillo"
storia="$casa/AppData/Roaming/numerillo"

# 1. The silent install, for the current user, with no question asked.
wine "$setup" /S >"$work/setup.log" 2>&1 || fail "setup.exe /S exited with $?"
[ -f "$programma/numerillo.exe" ] || fail "no numerillo.exe in $programma"
for lnk in "Numerillo" "Numerillo - Progressi" "Numerillo - Classe" "Guida di Numerillo"; do
    [ -f "$casa/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Numerillo/$lnk.lnk" ] ||
        fail "no Start-menu entry \"$lnk\""
done
for pagina in index genitori insegnanti; do
    [ -f "$programma/guida/$pagina.html" ] || fail "no guide $pagina.html in $programma/guida"
done
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Numerillo' /v DisplayName \
    2>/dev/null | grep -q Numerillo || fail "not in the list of installed programs"

# 2. The first frame, Linux's and Windows', at known points of the window (logical pixels,
#    on solid parts of the art, away from text whose hinting differs).
QT_QPA_PLATFORM=xcb "$linux" >"$work/linux.log" 2>&1 &
lpid=$!
lid=$(finestra Zivozaver) || fail "the Linux game showed no window"
sleep 2
import -window "$lid" "$work/linux.png"
kill "$lpid"
wait "$lpid" 2>/dev/null

(cd "$programma" && exec wine ./numerillo.exe >"$work/game.log" 2>&1) &
gioco=$!
gid=$(finestra Zivozaver) || fail "the installed game showed no window under Wine"
sleep 3
import -window "$gid" "$work/windows.png"
cp "$work/linux.png" "$work/windows.png" "${NUMERILLO_SCREENSHOTS:-$work}/" 2>/dev/null
python3 "$(dirname "$0")/confronta.py" "$work/linux.png" "$work/windows.png" || fail "the first frames differ"

# 3. A table dealt (the button of the 3) and the first tile dropped on the first slot.
read -r gx gy < <(xdotool getwindowgeometry "$gid" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
# The pointer rests a moment before each click, as a hand does: the game lights what it
# hovers and Wine hands a click to the window under the pointer it last saw.
clic() {
    xdotool mousemove $((gx + $1)) $((gy + $2))
    sleep 0.5
    xdotool click 1
    sleep 1
}
clic 193 543
xdotool mousemove $((gx + 250)) $((gy + 416))
sleep 0.5
xdotool mousedown 1
for s in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((gx + 250 - s * 5)) $((gy + 416 - s * 31))
    sleep 0.05
done
xdotool mousemove $((gx + 197)) $((gy + 98)) mouseup 1
sleep 1
import -window "$gid" "$work/giocata.png"
# 4. The game ended by its own icon, as a child ends it.
clic 647 606
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Zivozaver$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Zivozaver$' >/dev/null 2>&1 && fail "the game did not end"
for _ in $(seq 600); do kill -0 "$gioco" 2>/dev/null || break; sleep 0.1; done
kill -0 "$gioco" 2>/dev/null && fail "the game's window closed but its process goes on"
wait "$gioco" || fail "the game ended with $?: $(tail -5 "$work/game.log")"

# 5. The installed program's export holds the drop.
[ -f "$storia/progressi.sqlite" ] || fail "no history in %APPDATA%\\numerillo"
(cd "$programma" && wine ./numerillo.exe --esporta 'C:\esportazione' >"$work/export.log" 2>&1) ||
    fail "--esporta exited with $?: $(cat "$work/export.log")"
gocce="$WINEPREFIX/drive_c/esportazione/gocce.csv"
[ -f "$gocce" ] || fail "no gocce.csv: $(cat "$work/export.log")"
[ "$(tail -n +2 "$gocce" | grep -c .)" -ge 1 ] || fail "the drop is not in gocce.csv"

# 6. The silent uninstall: the program gone, the history kept.
wine "$programma/Disinstalla.exe" /S >/dev/null 2>&1
# The uninstaller copies itself away and goes on from there, a file at a time: its work is
# done when the program's folder is gone.
for _ in $(seq 600); do [ -e "$programma" ] || break; sleep 0.1; done
[ -e "$programma" ] && fail "the uninstaller left $(find "$programma" | head -5)"
[ -f "$storia/progressi.sqlite" ] || fail "the uninstaller removed the history"
echo "PASS: installed, played, exported, uninstalled; the history kept"
