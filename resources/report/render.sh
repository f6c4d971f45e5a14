#!/usr/bin/env bash
# Renders the report's SVG artwork to the PNG files the resource file embeds.
# Needs rsvg-convert (Debian package librsvg2-bin). Run it after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
for svg in *.svg; do
    name=${svg%.svg}
    # Pictures are drawn at twice their size on the card, so render them at 2x.
    rsvg-convert --zoom=2 --format=png --output="png/${name}.png" "$svg"
done
