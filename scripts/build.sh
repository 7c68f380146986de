#!/bin/sh
# Configures and builds into build/ (or $TOVSHOLT_BUILD_DIR). Extra arguments go to cmake.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TOVSHOLT_BUILD_DIR:-$ROOT/build}
cmake -S "$ROOT" -B "$BUILD" -G Ninja "$@" >/dev/null
cmake --build "$BUILD"
