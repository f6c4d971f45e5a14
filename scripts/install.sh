#!/usr/bin/env bash
# Lays out the installation directory (default dist/) from the build.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PREFIX=${1:-dist}
cmake --install "$BUILD_DIR" --prefix "$PREFIX"
