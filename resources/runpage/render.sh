#!/usr/bin/env bash
# Renders the run page's SVG artwork to the PNG files that runpage.qrc embeds.
# Needs rsvg-convert (Debian package librsvg2-bin). Run it after changing an SVG
# and commit the PNG files, so that the build does not need the tool.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png

# Pixel size of each picture: the size at which the page shows it, so that
# nothing is scaled on screen.
size_of() {
    case "$1" in
        start*|pause*|stop*)             echo 120 ;;
        speed*|force*|forward*|backward*) echo 72 ;;
        back*|sound*)                    echo 56 ;;
        user1)                           echo 80 ;;
        device*)                         echo 48 ;;
        *) echo "render.sh: no size for $1" >&2; exit 1 ;;
    esac
}

for svg in *.svg; do
    name=${svg%.svg}
    size=$(size_of "$name")
    rsvg-convert --width="$size" --height="$size" --format=png --output="png/${name}.png" "$svg"
done
