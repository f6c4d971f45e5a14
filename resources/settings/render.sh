#!/usr/bin/env bash
# Renders the settings page's product information picture to the PNG files settings.qrc
# embeds, once with Chinese texts (IIIDLH_CH.png) and once with English texts
# (IIIDLH_EN.png). Needs rsvg-convert (Debian package librsvg2-bin) and the fonts
# "Noto Sans CJK SC" (fonts-noto-cjk) and "DejaVu Sans" (fonts-dejavu-core). Run it
# after changing an SVG and commit the PNG files, so that the build does not need the tools.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
# The picture fills the product page at 1500 x 780.
for lang in CH EN; do
    rsvg-convert --format=png --width=1500 --height=780 --output="png/IIIDLH_${lang}.png" "product_${lang}.svg"
done
