#!/usr/bin/env bash
# Renders the login dialog's SVG artwork to the PNG files that login.qrc embeds.
# Needs rsvg-convert (Debian package librsvg2-bin). Run it after changing an SVG
# and commit the PNG files, so that the build does not need the tool.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
# Each picture is drawn at the size the dialog shows it.
for svg in *.svg; do
    name=${svg%.svg}
    rsvg-convert --format=png --output="png/${name}.png" "$svg"
done
