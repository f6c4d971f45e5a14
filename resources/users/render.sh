#!/usr/bin/env bash
# Renders the patient page's SVG artwork to the PNG files users.qrc embeds.
# Needs rsvg-convert (Debian package librsvg2-bin). Run it after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
for svg in *.svg; do
    name=${svg%.svg}
    # The icons are drawn at 32 px on the buttons; render them at 2x for sharp edges.
    rsvg-convert --zoom=2 --format=png --output="png/${name}.png" "$svg"
done
