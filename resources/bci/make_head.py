#!/usr/bin/env python3
"""Draws the background picture of the EEG impedance popup: a head seen from above
(nose at the top, ears at the sides) as an outline, 900 x 600.

The popup shows the picture below its 120 px title bar and draws the ten electrode
dots (32 x 32) over it, at these popup positions. The outline is made to leave room
around the dots whether a position is read as the dot's centre or its top-left corner;
the script checks that and fails otherwise.

Usage: make_head.py OUTPUT.svg
"""

import math
import sys

WIDTH, HEIGHT = 900, 600
TITLE_BAR = 120
ELECTRODES = [(230, 170), (320, 180), (434, 167), (548, 180), (646, 167),
              (213, 310), (340, 300), (434, 308), (526, 300), (655, 310)]
DOT = 32
# Least room between a dot's edge and the outline when a position is the dot's top-left
# corner (as the scene places items); read as centres, the dots still lie inside.
MARGIN_CORNER, MARGIN_CENTRE = 14, 0

# Head: a rounded (superelliptic) outline, broad at the forehead where the front row of
# electrodes sits, rounder at the back.
CX, CY = 442.0, 184.0
HALF_W, HALF_TOP, HALF_BOTTOM = 350.0, 170.0, 156.0
EXPONENT_TOP, EXPONENT_BOTTOM = 3.2, 2.1

STROKE = "#5b9ae6"
FILL = "#eaf3fd"


def outline_point(t):
    c, s = math.cos(t), math.sin(t)
    half_h, n = (HALF_TOP, EXPONENT_TOP) if s < 0 else (HALF_BOTTOM, EXPONENT_BOTTOM)
    x = CX + HALF_W * math.copysign(abs(c) ** (2 / n), c)
    y = CY + half_h * math.copysign(abs(s) ** (2 / n), s)
    return x, y


def inside_level(x, y):
    half_h, n = (HALF_TOP, EXPONENT_TOP) if y < CY else (HALF_BOTTOM, EXPONENT_BOTTOM)
    return abs((x - CX) / HALF_W) ** n + abs((y - CY) / half_h) ** n


def check_electrodes():
    for ex, ey in ELECTRODES:
        ey -= TITLE_BAR
        for ox, margin in ((0, MARGIN_CENTRE), (DOT / 2, MARGIN_CORNER)):
            cx, cy = ex + ox, ey + ox
            for k in range(16):
                a = 2 * math.pi * k / 16
                r = DOT / 2 + margin
                px, py = cx + r * math.cos(a), cy + r * math.sin(a)
                if inside_level(px, py) > 1:
                    sys.exit(f"electrode {(ex, ey + TITLE_BAR)} comes too close to the head outline")


def main():
    check_electrodes()
    pts = [outline_point(2 * math.pi * i / 360) for i in range(360)]
    head = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"
    top = CY - HALF_TOP
    left, right = CX - HALF_W, CX + HALF_W
    ear_y = CY - 10
    svg = f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- Impedance popup: a head seen from above (nose at the top, ears at the sides); made by make_head.py. -->
<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">
  <g stroke="{STROKE}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round">
    <path d="M{CX - 40:.1f} {top + 6:.1f} Q{CX - 8:.1f} {top - 9:.1f} {CX:.1f} {top - 9:.1f} Q{CX + 8:.1f} {top - 9:.1f} {CX + 40:.1f} {top + 6:.1f}" fill="{FILL}"/>
    <path d="M{left + 6:.1f} {ear_y - 52:.1f} C{left - 34:.1f} {ear_y - 58:.1f} {left - 34:.1f} {ear_y + 58:.1f} {left + 6:.1f} {ear_y + 52:.1f}" fill="{FILL}"/>
    <path d="M{right - 6:.1f} {ear_y - 52:.1f} C{right + 34:.1f} {ear_y - 58:.1f} {right + 34:.1f} {ear_y + 58:.1f} {right - 6:.1f} {ear_y + 52:.1f}" fill="{FILL}"/>
    <path d="{head}" fill="{FILL}"/>
  </g>

</svg>
'''
    with open(sys.argv[1] if len(sys.argv) > 1 else "popup_Z_bg.svg", "w") as f:
        f.write(svg)


if __name__ == "__main__":
    main()
