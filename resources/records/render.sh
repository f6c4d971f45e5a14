#!/usr/bin/env bash
# Renders the records page's SVG artwork to the PNG files the resource file
# embeds, at the size the page shows them. Needs rsvg-convert (Debian package
# librsvg2-bin). Run it after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
for svg in *.svg; do
    rsvg-convert --format=png --output="png/${svg%.svg}.png" "$svg"
done
