#!/bin/sh
# The libFuzzer targets (fuzz/): built with clang into build-fuzz/ (or
# $TOVSHOLT_FUZZ_BUILD_DIR), seeded from the generated Resources/ of the main
# build ($TOVSHOLT_RESOURCES, default build/Resources) and fuzz/corpus/.
#
#   sh scripts/fuzz.sh build                    configure and build the targets only
#   sh scripts/fuzz.sh replay [target...]       run every seed and fuzz/regression/ input once
#   sh scripts/fuzz.sh run SECONDS [target...]  fuzz with mutation, at most $FUZZ_JOBS (3) at once
#
# A run keeps what it learns in build-fuzz/corpus/<target>/ and the inputs of
# what it finds in build-fuzz/findings/<target>/; copy a finding into
# fuzz/regression/<target>/ once it is mended.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
FUZZ_BUILD=${TOVSHOLT_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
RESOURCES=${TOVSHOLT_RESOURCES:-$ROOT/build/Resources}
FUZZ_JOBS=${FUZZ_JOBS:-3}
TARGETS="image plist zip base64 fnt particle bank_manifest movie wav storefront sound_recipe data arena_map language settings"
# No single allocation of a parser may exceed this (the image loader's budget is 256 MiB).
LIMITS="-malloc_limit_mb=512 -rss_limit_mb=4096"

build() {
    CC=${FUZZ_CC:-clang} CXX=${FUZZ_CXX:-clang++} cmake -S "$ROOT" -B "$FUZZ_BUILD" -G Ninja \
        -DTOVSHOLT_FUZZ=ON -DTOVSHOLT_SANITIZE=address -DTOVSHOLT_TESTS=OFF -DTOVSHOLT_BENCH=OFF >/dev/null
    cmake --build "$FUZZ_BUILD" --target fuzz_targets
}

# copy_seeds TARGET DIR: the target's seeds from the generated resources.
copy_seeds() {
    target=$1
    dir=$2
    [ -d "$ROOT/fuzz/corpus/$target" ] && cp "$ROOT/fuzz/corpus/$target/"* "$dir/"
    case $target in
    image) find "$RESOURCES" -name '*.png' -size -64k -exec cp {} "$dir/" \; ;;
    plist) find "$RESOURCES" -name '*.plist' -exec cp {} "$dir/" \; ;;
    particle) cp "$RESOURCES/particles/"*.plist "$dir/" ;;
    fnt) cp "$RESOURCES/fonts/"*.fnt "$dir/" ;;
    bank_manifest) for bank in "$RESOURCES/media/"*.bank; do cp "$bank" "$dir/$(basename "$bank" | tr ' ' _)"; done ;;
    movie) cp "$RESOURCES/cutscenes/"*.lwfdata/*.lwf "$dir/" ;;
    wav) ls -S -r "$RESOURCES/media/sounds/"*.wav | head -n 12 | while read -r wav; do cp "$wav" "$dir/"; done ;;
    data) cp "$RESOURCES/balancing/"*.dat "$RESOURCES/misc/credits.json" "$ROOT/resources/balancing/"*.json "$dir/" ;;
    arena_map) cp "$RESOURCES/balancing/TVL_level_"*.dat "$dir/" ;;
    language) cp "$RESOURCES/languages/"*.json "$dir/" ;;
    sound_recipe) cp "$ROOT/resources/sounds/sounds.json" "$dir/" ;;
    zip)
        # gzip, zlib and ENZ streams of a sheet list and a font, made by gzip and Python's zlib.
        for source in "$RESOURCES/fonts/TVL_dorv.fnt" "$RESOURCES/misc/credits.json"; do
            name=$(basename "$source")
            gzip -c -9 "$source" >"$dir/$name.gz"
            python3 -c 'import sys, zlib, struct
data = open(sys.argv[1], "rb").read()
open(sys.argv[2] + ".zlib", "wb").write(zlib.compress(data))
open(sys.argv[2] + ".enz", "wb").write(b"ENZ!" + struct.pack(">HHII", 0, 1, 0, len(data)) + zlib.compress(data))' \
                "$source" "$dir/$name"
        done ;;
    base64) for source in "$RESOURCES/particles/"*.plist; do base64 "$source" >"$dir/$(basename "$source").b64"; done ;;
    esac
    return 0
}

prepare_seeds() {
    if [ ! -d "$RESOURCES/balancing" ]; then
        echo "fuzz: no generated resources in $RESOURCES (build the game first: sh scripts/build.sh)" >&2
        exit 1
    fi
    for target in "$@"; do
        rm -rf "$FUZZ_BUILD/seeds/$target"
        mkdir -p "$FUZZ_BUILD/seeds/$target"
        copy_seeds "$target" "$FUZZ_BUILD/seeds/$target"
    done
    case " $* " in
    *" image "*) sh "$ROOT/fuzz/make_hostile_images.sh" "$FUZZ_BUILD/regression-made/image" ;;
    esac
}

# Regression inputs: the committed ones and the large ones made at replay time.
regression_inputs() {
    for dir in "$ROOT/fuzz/regression/$1" "$FUZZ_BUILD/regression-made/$1"; do
        [ -d "$dir" ] && find "$dir" -type f | sort
    done
    return 0
}

replay() {
    set -- ${*:-$TARGETS}
    prepare_seeds "$@"
    failed=""
    for target in "$@"; do
        binary="$FUZZ_BUILD/fuzz/${target}_fuzzer"
        log="$FUZZ_BUILD/replay-$target.log"
        count=$(find "$FUZZ_BUILD/seeds/$target" -type f | wc -l)
        if ! "$binary" $LIMITS -runs=0 -close_fd_mask=1 "$FUZZ_BUILD/seeds/$target" >"$log" 2>&1; then
            echo "fuzz replay: $target: a seed fails (see $log)"
            failed="$failed $target"
        fi
        # One input per run, so that every failing input is named.
        regressions=0
        for input in $(regression_inputs "$target"); do
            regressions=$((regressions + 1))
            if ! "$binary" $LIMITS -close_fd_mask=1 "$input" >"$log.input" 2>&1; then
                echo "fuzz replay: $target: regression input fails: ${input#$ROOT/}"
                tail -n 30 "$log.input" | grep -E 'ERROR|SUMMARY|terminate|what\(\)|fuzz check' | head -n 4
                failed="$failed $target:$(basename "$input")"
            fi
        done
        echo "fuzz replay: $target: $count seeds, $regressions regression inputs"
    done
    if [ -n "$failed" ]; then
        echo "fuzz replay: failed:$failed" >&2
        return 1
    fi
}

run() {
    seconds=$1
    shift
    set -- ${*:-$TARGETS}
    prepare_seeds "$@"
    running=0
    for target in "$@"; do
        mkdir -p "$FUZZ_BUILD/corpus/$target" "$FUZZ_BUILD/findings/$target"
        # Known findings are kept as artifacts and the run goes on (-fork with -ignore_crashes).
        "$FUZZ_BUILD/fuzz/${target}_fuzzer" $LIMITS -max_total_time="$seconds" -close_fd_mask=3 \
            -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 -timeout=10 \
            -artifact_prefix="$FUZZ_BUILD/findings/$target/" \
            "$FUZZ_BUILD/corpus/$target" "$FUZZ_BUILD/seeds/$target" $(regression_dirs "$target") \
            >"$FUZZ_BUILD/run-$target.log" 2>&1 &
        running=$((running + 1))
        if [ "$running" -ge "$FUZZ_JOBS" ]; then
            wait
            running=0
        fi
    done
    wait
    for target in "$@"; do
        echo "fuzz run: $target: $(find "$FUZZ_BUILD/findings/$target" -type f | wc -l) findings in $FUZZ_BUILD/findings/$target"
    done
}

regression_dirs() {
    [ -d "$ROOT/fuzz/regression/$1" ] && echo "$ROOT/fuzz/regression/$1"
    return 0
}

command=${1:-}
[ $# -gt 0 ] && shift
case $command in
build) build ;;
replay) replay "$@" ;;
run)
    [ $# -ge 1 ] || { echo "usage: sh scripts/fuzz.sh run SECONDS [target...]" >&2; exit 2; }
    run "$@" ;;
*)
    echo "usage: sh scripts/fuzz.sh build | replay [target...] | run SECONDS [target...]" >&2
    exit 2 ;;
esac
