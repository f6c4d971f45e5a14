#!/usr/bin/env bash
# Renders the advanced settings' switch pictures and the game start waiting
# screen from the SVG sources beside this script. Needs rsvg-convert (Debian
# package librsvg2-bin) and, for the animation, ImageMagick's convert. Run it
# after changing an SVG and commit the results, so the build needs neither tool.
#
# png/ holds the pictures advanced.qrc embeds; the animation is a file of the
# installation directory (DependFile/Source/dialog/waiting.gif), not a resource.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
for name in switchOn switchOff waiting; do
    rsvg-convert --format=png --output="png/${name}.png" "${name}.svg"
done

# The waiting animation: a quarter arc turning once in twelve steps.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=()
for step in $(seq 0 11); do
    frame="$work/frame$(printf '%02d' "$step")"
    sed -e "s/@ANGLE@/$((step * 30))/" spinner.svg.in > "$frame.svg"
    rsvg-convert --format=png --output="$frame.png" "$frame.svg"
    frames+=("$frame.png")
done
gif=../install/DependFile/Source/dialog/waiting.gif
mkdir -p "$(dirname "$gif")"
convert -delay 8 -loop 0 "${frames[@]}" -layers Optimize "$gif"
