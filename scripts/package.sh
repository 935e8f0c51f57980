#!/usr/bin/env bash
# Installs what is missing, builds the Debian package with Debian's own tools from a
# copy of this source tree, and puts it in dist/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The package build's own needs (debian/control's Build-Depends and the tools that read
# it); the test command's display and sound servers are not among them.
PACKAGES=(
    dpkg-dev debhelper fakeroot
    cmake g++ make
    qt6-base-dev qt6-svg-dev qt6-multimedia-dev libgl-dev libsqlite3-dev cmark-gfm
)
install_missing

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
version="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)"
source_copy="$work/numerillo-$version"
mkdir "$source_copy"
# The working tree as it is, without builds, earlier packages or the history.
tar -C "$ROOT" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./dist \
    -cf - . | tar -C "$source_copy" -xf -

echo "numerillo: building the package (this takes a few minutes)"
(cd "$source_copy" &&
    DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1) || {
    tail -n 60 "$work/build.log" >&2
    echo "numerillo: the package build failed" >&2
    exit 1
}

mkdir -p "$ROOT/dist"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
deb="numerillo_${version}_${arch}.deb"
cp "$work/$deb" "$ROOT/dist/"
echo "numerillo: made dist/$deb"
echo "numerillo: install it with: sudo apt install ./dist/$deb"
