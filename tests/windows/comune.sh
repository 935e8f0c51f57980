# Shared by the Windows end-to-end tests (installazione.sh, dpi.sh): a work folder, Wine's
# server and a display of the test's own, all gone at the end, one way to fail, and a
# window found by its title.
# Sourced, not run.

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# schermo WIDTH HEIGHT: a display of our own in place of the last, kept from resetting so
# that a work area set on its root stays. Xvfb picks a free number itself (-displayfd), so
# two tests running side by side never take the same one.
schermo() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -f "$work/numero"
    Xvfb -displayfd 3 -noreset -screen 0 "$1x$2x24" -nolisten tcp 3>"$work/numero" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/numero" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -n 1 "$work/numero")"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# finestra TITLE: the X window of the visible window of that title, waited for up to a
# minute (Wine puts no frame of its own on an unmanaged window, so its geometry is the
# client area's).
finestra() { # title
    local id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.1
    done
    return 1
}
