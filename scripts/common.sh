# Shared by the scripts: installs what is missing from Debian's
# archive and builds the game out of tree. Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building and playing the game needs on a fresh Debian 12, and nothing more: no
# database server, office suite or test tool lands on a family's PC (play.sh).
PLAY_PACKAGES=(
    cmake g++ make
    qt6-base-dev qt6-base-private-dev qt6-svg-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev
    qt6-translations-l10n
    libqt6sql6-sqlite libsqlite3-dev
    fonts-liberation
    cmark-gfm # renders the guides to HTML
)

# What the tests, benchmarks and asset tools need besides (test.sh).
TEST_PACKAGES=(
    pkg-config sqlite3
    postgresql libqt6sql6-psql openssl # the school server's tests start a PostgreSQL 15 of their own
    pgbouncer # and the load bench puts it in front, as a large school would
    dbus dbus-bin
    pulseaudio pulseaudio-utils
    xvfb xauth x11-apps imagemagick time
    poppler-utils # pdftotext reads the printed report back in the tests
    libreoffice-calc-nogui # Calc reads the CSV exports back in Italian in the tests
    libebur128-dev
    appstream # appstreamcli checks the metadata in the tests
    orca speech-dispatcher xdotool at-spi2-core gir1.2-atspi-2.0 python3 # what a blind child hears, in the tests
    clang-14 libclang-rt-14-dev libfuzzer-14-dev
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "numerillo: missing packages must be installed as root: run this again as root or install sudo" >&2
        exit 1
    fi
}

# Everything: what test.sh, fuzz.sh and windows.sh install (they may add to it).
PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}")

# install_missing [PACKAGE...]: those named, or else the whole PACKAGES list.
install_missing() {
    local missing=()
    local wanted=("$@")
    [ $# -gt 0 ] || wanted=("${PACKAGES[@]}")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "numerillo: installing ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

# Qt warns on every start unless it has a private runtime folder.
private_runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR}" ]; then
        export XDG_RUNTIME_DIR="/tmp/numerillo-runtime-$(id -u)"
        mkdir -p "$XDG_RUNTIME_DIR"
        chmod 700 "$XDG_RUNTIME_DIR"
    fi
}

# configure <folder> [cmake options...]
configure() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# build <folder> [cmake options...]: everything, tests, benchmarks and tools included
# (named, since play.sh leaves them out of the same folder).
build() {
    local dir="$1"
    shift
    configure "$dir" -DBUILD_TESTING=ON -DNUMERILLO_BUILD_EXTRAS=ON "$@"
    cmake --build "$dir" -j "$(nproc)"
}
