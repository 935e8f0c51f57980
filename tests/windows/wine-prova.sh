#!/usr/bin/env bash
# Runs one Windows test program under Wine for CTest (the build's cross-compiling
# emulator). What Wine starts beside a program (its server, the prefix's services, a
# console host) can outlive it holding the program's stdout and stderr; were those CTest's
# pipes, CTest would wait for them long after the test ended. The program writes to a file
# of its own instead, shown once it has ended. A Qt Test program writes its log to a file
# of its own too (-o): its stdout, redirected under Wine, can come back empty.
set -uo pipefail
uscita=$(mktemp)
registro=$(mktemp)
trap 'rm -f "$uscita" "$registro"' EXIT
argomenti=("$@")
case "$(basename "$1")" in
tst_*.exe) argomenti+=(-o "$(winepath -w "$registro" 2>/dev/null),txt") ;;
esac
wine "${argomenti[@]}" >"$uscita" 2>&1 </dev/null
esito=$?
cat "$uscita" "$registro"
[ "$esito" -eq 0 ] || echo "wine-prova: $1 ended with status $esito"
exit "$esito"
