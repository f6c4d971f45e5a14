#!/usr/bin/env bash
# Renders the set-up pages' SVG artwork to the PNG files that setup.qrc embeds.
# Needs rsvg-convert (Debian package librsvg2-bin). Run it after changing an SVG
# and commit the PNG files, so that the build does not need the tool.
# The button pictures are drawn in the ink #3A7BD5; this script derives from
# each of them a "_checked" variant (white ink, shown on the selected button)
# and a "_forbidden" variant (grey ink, shown when a choice is not allowed).
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

render() { # svg width height png
    rsvg-convert --width="$2" --height="$3" --format=png --output="$4" "$1"
}

variants() { # name size
    render "$1.svg" "$2" "$2" "png/$1.png"
    sed "s/#FFFFFF/#SWAP/g; s/#3A7BD5/#FFFFFF/g; s/#SWAP/#3A7BD5/g" "$1.svg" > "$tmp/$1_checked.svg"
    render "$tmp/$1_checked.svg" "$2" "$2" "png/$1_checked.png"
    sed 's/#3A7BD5/#B8BEC7/g' "$1.svg" > "$tmp/$1_forbidden.svg"
    render "$tmp/$1_forbidden.svg" "$2" "$2" "png/$1_forbidden.png"
}

for name in upLimp verticalUpLimp downLimp upDownLimp passive active assistant speedTrain activePassive; do
    variants "$name" 96
done
for name in arrowLeft arrowRight; do
    render "$name.svg" 80 80 "png/$name.png"
    sed 's/#3A7BD5/#B8BEC7/g' "$name.svg" > "$tmp/${name}_forbidden.svg"
    render "$tmp/${name}_forbidden.svg" 80 80 "png/${name}_forbidden.png"
done
for name in heightUp heightDown; do
    render "$name.svg" 64 64 "png/$name.png"
done
for name in protect_on protect_off; do
    render "$name.svg" 120 60 "png/$name.png"
done
for name in game1 game2 game3 game4; do
    render "$name.svg" 384 240 "png/$name.png"
done
