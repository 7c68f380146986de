#!/bin/sh
# Configures and builds into build/ (or $TOVSHOLT_BUILD_DIR). Extra arguments go to cmake.
# $TOVSHOLT_BUILD_TARGET builds that target alone (and what it needs) instead of everything.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TOVSHOLT_BUILD_DIR:-$ROOT/build}
cmake -S "$ROOT" -B "$BUILD" -G Ninja "$@" >/dev/null
if [ -n "${TOVSHOLT_BUILD_TARGET:-}" ]; then
    cmake --build "$BUILD" --target "$TOVSHOLT_BUILD_TARGET"
else
    cmake --build "$BUILD"
fi
