#!/usr/bin/env bash
# Runs one Windows test program under Wine for CTest (the build's cross-compiling
# emulator). What Wine starts beside a program (its server, the prefix's services, a
# console host) can outlive it holding the program's stdout and stderr; were those CTest's
# pipes, CTest would wait for them long after the test ended. The program writes to a file
# of its own instead, shown once it has ended.
set -uo pipefail
uscita=$(mktemp)
trap 'rm -f "$uscita"' EXIT
wine "$@" >"$uscita" 2>&1 </dev/null
esito=$?
cat "$uscita"
exit "$esito"
