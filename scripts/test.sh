#!/bin/sh
# Sets up the machine, builds, and runs every test through CTest.
# Without a display the GL tests run under Xvfb with Mesa's software renderer.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TOVSHOLT_BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" "$@"

export LIBGL_ALWAYS_SOFTWARE=1
export GALLIUM_DRIVER=${GALLIUM_DRIVER:-llvmpipe}
JOBS=$(nproc 2>/dev/null || echo 2)
CTEST="ctest --test-dir $BUILD --output-on-failure --timeout 300 -j $JOBS"

status=0
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" $CTEST || status=$?
else
    $CTEST || status=$?
fi

# The fuzz targets, built with clang into their own folder, replay their seeds
# and regression inputs once each (no mutation).
export TOVSHOLT_RESOURCES="$BUILD/Resources"
{ sh "$ROOT/scripts/fuzz.sh" build && sh "$ROOT/scripts/fuzz.sh" replay; } || status=1
exit $status
