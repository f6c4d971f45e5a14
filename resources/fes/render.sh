#!/usr/bin/env bash
# Renders the FES link's SVG artwork to the PNG files fes.qrc embeds.
# Needs rsvg-convert (Debian package librsvg2-bin). Run it after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
# The box picture is shown at 48 x 48 in the box rows.
rsvg-convert --format=png --width=48 --height=48 --output=png/box.png box.svg
# The port list's arrow, at its size on the combo box.
rsvg-convert --format=png --output=png/arrow.png arrow.svg
