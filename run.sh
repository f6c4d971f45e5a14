#!/usr/bin/env bash
# Builds the console, lays out dist/ and runs it against the simulated trainer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
scripts/install.sh dist
exec scripts/run-console.sh dist
