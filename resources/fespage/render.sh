#!/usr/bin/env bash
# Renders the FES page's and the channel dialog's SVG artwork to the PNG files
# fespage.qrc embeds. Needs rsvg-convert (Debian package librsvg2-bin).
# Run it after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
for svg in *.svg; do
    name=${svg%.svg}
    # Each picture is drawn at the size it is shown at on the channel tiles.
    rsvg-convert --format=png --output="png/${name}.png" "$svg"
done
