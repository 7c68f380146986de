#!/bin/sh
# Sets up the machine, builds and starts the game from the build folder,
# where the generated Resources/ folder lives.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TOVSHOLT_BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"
cd "$BUILD"
exec ./tovsholt
