#!/bin/bash
# A school PC on Windows sends its play to the school's PostgreSQL: the Windows build's
# player (numerillo_giocatore.exe, the real window, rules, recorder and outbox) plays six
# drops under Wine with its password in %APPDATA%\postgresql\pgpass.conf, where libpq on
# Windows looks for it; every row it kept reaches the server, once.
#
# usage: invio.sh SERVER_PER_WINDOWS GIOCATORE.EXE   (WINEPREFIX from the environment)
set -u
helper=$1
giocatore=$2
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

coproc SERVER { "$helper" 2>"$work/server.err"; }
exec 3>&"${SERVER[1]}"
read -r -u "${SERVER[0]}" etichetta conninfo || fail "no server: $(cat "$work/server.err")"
[ "$etichetta" = conninfo ] || fail "server: $etichetta $conninfo"
read -r -u "${SERVER[0]}" etichetta pgpass
chiedi() { # SQL -> one line
    echo "$1" >&3
    local r
    read -r -u "${SERVER[0]}" r
    echo "$r"
}

appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
appdata_unix=$(winepath -u "$appdata" 2>/dev/null)
mkdir -p "$appdata_unix/postgresql"
echo "$pgpass" >"$appdata_unix/postgresql/pgpass.conf"
trap 'exec 3>&- 2>/dev/null; rm -f "$appdata_unix/postgresql/pgpass.conf"; rm -rf "$work"' EXIT

dati=$(winepath -w "$work/dati")/progressi.sqlite
WINEQT_QPA_PLATFORM=offscreen wine "$giocatore" "$dati" 6 --attendi --attendi-invio --server "$conninfo" \
    >"$work/gioco.log" 2>&1 || fail "the player exited with $?: $(tail -5 "$work/gioco.log")"
grep -c '^goccia' "$work/gioco.log" | grep -qx 6 || fail "the player made no six drops: $(cat "$work/gioco.log")"

# The outbox sends after each commit; the rows are there within seconds.
for _ in $(seq 100); do
    [ "$(chiedi 'SELECT count(*) FROM numerillo.gocce')" = 6 ] && break
    sleep 0.2
done
sul_server=$(chiedi 'SELECT count(*) FROM numerillo.gocce')
[ "$sul_server" = 6 ] || fail "$sul_server drops of 6 on the server"
locali=$(sqlite3 "$work/dati/progressi.sqlite" 'SELECT group_concat(id) FROM (SELECT id FROM gocce ORDER BY id)')
remoti=$(chiedi 'SELECT string_agg(id::text, $$,$$ ORDER BY id) FROM numerillo.gocce')
[ "$locali" = "$remoti" ] || fail "the server's drops ($remoti) are not the PC's ($locali)"
echo "PASS: six drops from the Windows PC on the server, once each"
