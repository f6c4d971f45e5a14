#!/usr/bin/env bash
# Builds everything and runs every test headless, then a short run of the fuzz
# targets; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
(
    export QT_QPA_PLATFORM=offscreen
    cd "${BUILD_DIR:-build}"
    ctest --output-on-failure --parallel 2 --timeout 300
)
# Five seconds per fuzz target (clang, AddressSanitizer, UndefinedBehaviorSanitizer),
# past the known findings of Qt's JSON reader; the long run is
# scripts/fuzz.sh --runs 10000000.
FUZZ_LENIENT=1 scripts/fuzz.sh 5
