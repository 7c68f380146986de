#!/bin/sh
# Sets up the machine, builds the game and its resources (no tests or
# benchmarks) and starts it from the build folder, where the generated
# Resources/ folder lives.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TOVSHOLT_BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/setup.sh"
TOVSHOLT_BUILD_TARGET=tovsholt "$ROOT/scripts/build.sh"
cd "$BUILD"
exec ./tovsholt
