#!/usr/bin/env bash
# Writes the muscle pictures of the channel dialog: make_muscles.py generates
# the SVG sources here, rsvg-convert (Debian package librsvg2-bin) renders them
# to the PNG files installed in DependFile/Image/leftMuscle/.
# Run it after changing make_muscles.py.
set -euo pipefail
cd "$(dirname "$0")"
python3 make_muscles.py
out=../install/DependFile/Image/leftMuscle
mkdir -p "$out"
for svg in *.svg; do
    rsvg-convert --format=png --output="$out/${svg%.svg}.png" "$svg"
done
