#!/usr/bin/env bash
# Renders the prompt dialogs' SVG artwork to the PNG files dialogs.qrc embeds.
# Needs rsvg-convert (Debian package librsvg2-bin). Run it after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
for svg in *.svg; do
    name=${svg%.svg}
    # The pictures are shown at their own size on the dialog cards.
    rsvg-convert --format=png --output="png/${name}.png" "$svg"
done
