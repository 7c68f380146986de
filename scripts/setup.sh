#!/bin/sh
# Installs every Debian package the build, the game and the tests need.
# Quick when everything is already present: apt runs only for missing packages.
set -eu

PACKAGES="
cmake ninja-build g++ pkg-config ccache
libgtest-dev libgmock-dev libbenchmark-dev
libglfw3-dev libglew-dev libgl-dev libx11-dev zlib1g-dev libpng-dev libjpeg-dev libtiff-dev
libwebp-dev libfreetype-dev libtinyxml2-dev libexpat1-dev libminizip-dev libxxhash-dev
libjsoncpp-dev libssl-dev libopenal-dev libsndfile1-dev fonts-dejavu-core python3-pil
xvfb xauth libgl1-mesa-dri libglx-mesa0
clang libclang-rt-14-dev python3 gzip
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "setup: installing$missing"
    SUDO=""
    if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
