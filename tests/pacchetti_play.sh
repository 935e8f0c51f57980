#!/bin/bash
# What play.sh installs on a family's PC: everything its packages pull in, by Debian's own
# dependencies (recommendations left out, as the script installs them), holds no database
# server, no office suite and no test tool. The same reading of test.sh's list finds the
# PostgreSQL server, so the check can see one.
#
# usage: pacchetti_play.sh SOURCE_FOLDER
set -u
command -v apt-cache >/dev/null || { echo "SKIP: no apt-cache"; exit 77; }
source "$1/scripts/common.sh"

chiusura() {
    apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
        --no-replaces --no-enhances "$@" 2>/dev/null | grep -v '^ ' | sort -u
}
VIETATI='^(postgresql(-[0-9]+)?|postgresql-common|pgbouncer|libreoffice-.*|orca|speech-dispatcher|clang-[0-9]+|xvfb|libfuzzer-.*|mariadb-server.*|mysql-server.*)$'

gioco=$(chiusura "${PLAY_PACKAGES[@]}")
[ "$(echo "$gioco" | wc -l)" -gt 50 ] || { echo "FAIL: apt-cache gave no dependencies"; exit 1; }
trovati=$(echo "$gioco" | grep -E "$VIETATI")
if [ -n "$trovati" ]; then
    echo "FAIL: play.sh would install: $(echo $trovati)"
    exit 1
fi
echo "$(chiusura "${TEST_PACKAGES[@]}")" | grep -qx 'postgresql-15' ||
    { echo "FAIL: the check does not see the server test.sh installs"; exit 1; }
echo "PASS: play.sh's $(echo "$gioco" | wc -l) packages hold no server and no test tool"
