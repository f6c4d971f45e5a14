#!/usr/bin/env bash
# Renders the application style sheet's pictures into the installation's
# style folder, where the style sheet names them relative to the working
# directory (the installation directory). Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
out=../install/DependFile/QSS
rsvg-convert --format=png --width=22 --height=14 --output="$out/comboArrow.png" comboArrow.svg
