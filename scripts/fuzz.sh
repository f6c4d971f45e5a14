#!/usr/bin/env bash
# Builds the libFuzzer targets of the console's input parsers with clang
# (AddressSanitizer, UndefinedBehaviorSanitizer) into build-fuzz/ and runs each
# on its seed corpus in fuzz/corpus/<target>/.
#   scripts/fuzz.sh                 about 10 seconds per target
#   scripts/fuzz.sh SECONDS         SECONDS per target
#   scripts/fuzz.sh --runs N        N inputs per target (the long run: --runs 10000000)
#   scripts/fuzz.sh --regressions   each target once on the inputs in fuzz/regressions/<target>/
# FUZZ_LENIENT=1 looks past the known findings kept in fuzz/regressions/ (Qt's
# JSON reader takes control characters, unknown escapes and numbers such as
# ".5" that JSON forbids, and leaks on repeated keys; the box address text
# takes any Unicode digit) to search for others.
# Every target runs; when one crashed or broke a property the script exits
# non-zero, and the input is left in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

LIMIT=(-max_total_time=10)
REGRESSIONS=0
case "${1:-}" in
    "") ;;
    --regressions) REGRESSIONS=1 ;;
    --runs) LIMIT=(-runs="${2:?--runs needs a number}") ;;
    *[!0-9]*) echo "usage: $0 [seconds-per-target | --runs N | --regressions]" >&2; exit 2 ;;
    *) LIMIT=(-max_total_time="$1") ;;
esac

# The Debian packages, clang and libFuzzer among them.
scripts/setup.sh

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
case "$BUILD_DIR" in
    /*) BUILD_PATH=$BUILD_DIR ;;
    *) BUILD_PATH=$ROOT/$BUILD_DIR ;;
esac
TARGETS=(fuzz_controller_frames fuzz_fes_frames fuzz_game_json fuzz_config_reader)

GENERATOR=()
if command -v ninja >/dev/null 2>&1; then
    GENERATOR=(-G Ninja)
fi
if [ ! -f "$BUILD_DIR/build.ninja" ] && [ ! -f "$BUILD_DIR/Makefile" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORANT_FUZZ=ON -DVELMORANT_BUILD_TESTS=OFF
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "${TARGETS[@]}"

# A target stops at its first finding, with the report in its log.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
if [ "${FUZZ_LENIENT:-0}" = 1 ]; then
    export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan-qt-json.supp:print_suppressions=0"
fi

failed=()
if [ "$REGRESSIONS" = 1 ]; then
    for target in "${TARGETS[@]}"; do
        for input in "$ROOT"/fuzz/regressions/"$target"/*; do
            [ -f "$input" ] || continue
            if "$BUILD_PATH/fuzz/$target" "$input" >/dev/null 2>&1; then
                echo "passes: $target/$(basename "$input")"
            else
                echo "fails:  $target/$(basename "$input")"
                failed+=("$target/$(basename "$input")")
            fi
        done
    done
    [ ${#failed[@]} -eq 0 ] || exit 1
    exit 0
fi

for target in "${TARGETS[@]}"; do
    # New inputs go to a working corpus in the build dir; the seeds stay as they are.
    work="$BUILD_PATH/corpus/$target"
    findings="$BUILD_PATH/findings/$target"
    mkdir -p "$work" "$findings"
    case "$target" in
        fuzz_controller_frames | fuzz_fes_frames) max_len=1024 ;;
        *) max_len=4096 ;;
    esac
    echo "== $target (${LIMIT[*]})"
    log="$BUILD_PATH/findings/$target.log"
    status=0
    "$BUILD_PATH/fuzz/$target" "${LIMIT[@]}" -max_len=$max_len -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "$ROOT/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' "$log" | tail -n 60
    if [ "$status" -ne 0 ]; then
        echo "$target: a finding (exit $status), see $findings/ and $log" >&2
        failed+=("$target")
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: findings in ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: every target ran without a finding"
