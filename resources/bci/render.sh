#!/usr/bin/env bash
# Renders the BCI training artwork to the PNG files bci.qrc embeds.
# Needs rsvg-convert (Debian package librsvg2-bin) and python3. Run it after changing
# an SVG or a script and commit the PNG files, so that the build does not need the tools.
#
# art/*.svg are drawn by hand; make_head.py draws the impedance popup's head and
# make_sequences.py the three movement picture sequences (one revolution each).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -rf png
mkdir -p png/test

for svg in art/*.svg; do
    name=$(basename "${svg%.svg}")
    rsvg-convert --format=png --output="png/${name}.png" "$svg"
done

python3 make_head.py "$work/popup_Z_bg.svg"
rsvg-convert --format=png --output=png/popup_Z_bg.png "$work/popup_Z_bg.svg"

python3 make_sequences.py "$work/test"
for dir in up down updown; do
    mkdir -p "png/test/$dir"
    for svg in "$work/test/$dir"/*.svg; do
        name=$(basename "${svg%.svg}")
        rsvg-convert --format=png --output="png/test/$dir/${name}.png" "$svg"
    done
done
