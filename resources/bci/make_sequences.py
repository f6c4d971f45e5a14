#!/usr/bin/env python3
"""Draws the movement picture sequences of the SSVEP training scene as SVG frames.

A seated figure, seen from the side, trains on a motorised pedalling trainer: hand
cranks at the top, leg pedals at the bottom. Each sequence is one full revolution of
the cranks, so the last frame leads straight back into the first. The limbs follow
the cranks by two-link inverse kinematics (shoulder-elbow-hand, hip-knee-ankle); the
far-side limbs turn half a revolution behind and are drawn lighter, behind the body.

Usage: make_sequences.py OUTPUT_DIR
Writes OUTPUT_DIR/up/upper_0.svg .. upper_26.svg, down/lower_0.svg .. lower_20.svg
and updown/UL_01.svg .. UL_23.svg (520 x 280 each).
"""

import math
import os
import sys

WIDTH, HEIGHT = 520, 280
FLOOR_Y = 252
SCENE_SHIFT = -16   # centres the chair and trainer group on the picture

# Body and trainer geometry (pixels, y downwards, the figure faces right).
HIP = (196.0, 168.0)
SHOULDER = (188.0, 100.0)
NECK_TOP = (192.0, 84.0)
HEAD = (196.0, 62.0)
HEAD_R = 21.0
UPPER_ARM, FOREARM = 62.0, 60.0
THIGH, SHANK = 98.0, 96.0

ARM_CRANK = (304.0, 110.0)
ARM_CRANK_R = 17.0
LEG_CRANK = (346.0, 214.0)
LEG_CRANK_R = 19.0
ANKLE_ABOVE_PEDAL = (-5.0, -9.0)   # the ankle sits just above and behind the pedal axle

# Colours.
BACKGROUND = "#eef5fb"
FLOOR = "#dbe7f3"
SKIN = "#f3c7a0"
SKIN_FAR = "#e2b08a"
SHIRT = "#2cb8a6"
SHIRT_FAR = "#7fd3c8"
TROUSERS = "#3c6fb4"
TROUSERS_FAR = "#8aaad6"
SHOE = "#3d4a5c"
SHOE_FAR = "#8591a1"
HAIR = "#5a4636"
CHAIR = "#9fb0c3"
MACHINE = "#ffffff"
MACHINE_EDGE = "#b8c8da"
ACCENT = "#4d9bf2"
CRANK = "#5d6f86"
CRANK_FAR = "#a9b7c8"


def ik(root, target, upper, lower, bend):
    """Returns the middle joint of a two-link limb from root to target.

    bend = +1 puts the joint on the left of the root-to-target direction (seen on
    screen, y downwards), -1 on the right. A target out of reach is pulled in."""
    dx, dy = target[0] - root[0], target[1] - root[1]
    d = math.hypot(dx, dy)
    d = max(abs(upper - lower) + 1e-3, min(d, upper + lower - 1e-3))
    a = (upper * upper - lower * lower + d * d) / (2 * d)
    h = math.sqrt(max(upper * upper - a * a, 0.0))
    ux, uy = dx / math.hypot(dx, dy), dy / math.hypot(dx, dy)
    mx, my = root[0] + ux * a, root[1] + uy * a
    # Left-hand normal of (ux, uy) in y-down coordinates is (uy, -ux).
    return (mx + bend * uy * h, my - bend * ux * h)


def crank_point(centre, radius, angle):
    return (centre[0] + radius * math.cos(angle), centre[1] + radius * math.sin(angle))


def line(p, q, colour, width, extra=""):
    return (f'<line x1="{p[0]:.2f}" y1="{p[1]:.2f}" x2="{q[0]:.2f}" y2="{q[1]:.2f}" '
            f'stroke="{colour}" stroke-width="{width}" stroke-linecap="round"{extra}/>')


def polyline(points, colour, width):
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return (f'<polyline points="{pts}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def circle(c, r, fill, extra=""):
    return f'<circle cx="{c[0]:.2f}" cy="{c[1]:.2f}" r="{r}" fill="{fill}"{extra}/>'


def leg(pedal, near):
    ankle = (pedal[0] + ANKLE_ABOVE_PEDAL[0], pedal[1] + ANKLE_ABOVE_PEDAL[1])
    # The knee points up and forward: to the left of the hip-to-ankle direction.
    knee = ik(HIP, ankle, THIGH, SHANK, +1)
    trousers = TROUSERS if near else TROUSERS_FAR
    shoe = SHOE if near else SHOE_FAR
    toe = (pedal[0] + 15.0, pedal[1] - 3.0)
    heel = (pedal[0] - 8.0, pedal[1] - 4.0)
    return [
        polyline([HIP, knee, ankle], trousers, 21),
        line(heel, toe, shoe, 12),
    ], knee


def arm(hand, near):
    # The elbow hangs down and back: to the right of the shoulder-to-hand direction.
    elbow = ik(SHOULDER, hand, UPPER_ARM, FOREARM, -1)
    sleeve = SHIRT if near else SHIRT_FAR
    skin = SKIN if near else SKIN_FAR
    return [
        line(SHOULDER, elbow, sleeve, 17),
        line(elbow, hand, skin, 12),
        circle(hand, 7.5, skin),
    ]


def crank_arm(centre, radius, angle, near, handle_r):
    end = crank_point(centre, radius, angle)
    colour = CRANK if near else CRANK_FAR
    return [line(centre, end, colour, 7), circle(end, handle_r, colour)], end


def background():
    return [
        f'<rect x="0" y="0" width="{WIDTH}" height="{HEIGHT}" rx="20" fill="{BACKGROUND}"/>',
        f'<path d="M0 {FLOOR_Y} H{WIDTH} V{HEIGHT - 20} A20 20 0 0 1 {WIDTH - 20} {HEIGHT} '
        f'H20 A20 20 0 0 1 0 {HEIGHT - 20} Z" fill="{FLOOR}"/>',
    ]


def shadows():
    return [
        # Soft shadows under the chair and the trainer.
        f'<ellipse cx="190" cy="{FLOOR_Y + 2}" rx="70" ry="6" fill="#c4d4e6"/>',
        f'<ellipse cx="362" cy="{FLOOR_Y + 2}" rx="76" ry="6" fill="#c4d4e6"/>',
    ]


def chair():
    c = CHAIR
    return [
        # Rear and front legs, seat and backrest.
        line((150, 190), (142, FLOOR_Y - 4), c, 8),
        line((222, 190), (230, FLOOR_Y - 4), c, 8),
        line((140, 185), (232, 185), c, 12),
        line((146, 185), (136, 84), c, 10),
        line((128, 118), (146, 118), "#b8c6d5", 14),
        # Wheels (a wheelchair is common at the trainer).
        circle((150, FLOOR_Y - 22), 21, "none", f' stroke="{c}" stroke-width="6"'),
        circle((150, FLOOR_Y - 22), 4, c),
    ]


def trainer_body():
    e = MACHINE_EDGE
    return [
        # Base plate on the floor.
        f'<rect x="304" y="{FLOOR_Y - 10}" width="124" height="12" rx="6" fill="{e}"/>',
        # Column from the base up to the hand crank head.
        line((398, FLOOR_Y - 8), (326, ARM_CRANK[1] + 2), e, 22),
        line((398, FLOOR_Y - 8), (326, ARM_CRANK[1] + 2), MACHINE, 14),
        # Housing of the leg pedals.
        circle(LEG_CRANK, 30, MACHINE, f' stroke="{e}" stroke-width="4"'),
        circle(LEG_CRANK, 18, "none", f' stroke="{ACCENT}" stroke-width="4"'),
        # Head of the hand cranks with a small display.
        f'<rect x="{ARM_CRANK[0] - 4}" y="{ARM_CRANK[1] - 20}" width="44" height="34" rx="12" '
        f'fill="{MACHINE}" stroke="{e}" stroke-width="4"/>',
        f'<rect x="{ARM_CRANK[0] + 16}" y="{ARM_CRANK[1] - 12}" width="14" height="10" rx="3" fill="{ACCENT}"/>',
        circle(ARM_CRANK, 8, ACCENT),
    ]


def person_top():
    return [
        # Torso, neck and head.
        line(HIP, SHOULDER, SHIRT, 36),
        line(SHOULDER, NECK_TOP, SKIN, 13),
        circle(HEAD, HEAD_R, SKIN),
        # Hair, eye and smile, facing right.
        f'<path d="M{HEAD[0] - 21} {HEAD[1] + 2} A21 21 0 0 1 {HEAD[0] + 19} {HEAD[1] - 8} '
        f'C{HEAD[0] + 6} {HEAD[1] - 10} {HEAD[0] - 4} {HEAD[1] - 2} {HEAD[0] - 8} {HEAD[1] + 8} Z" fill="{HAIR}"/>',
        circle((HEAD[0] + 11, HEAD[1] - 1), 2.6, "#3a3a3a"),
        f'<path d="M{HEAD[0] + 8} {HEAD[1] + 9} Q{HEAD[0] + 14} {HEAD[1] + 13} {HEAD[0] + 19} {HEAD[1] + 7}" '
        f'fill="none" stroke="#b5654f" stroke-width="2.4" stroke-linecap="round"/>',
        circle((HEAD[0] + 2, HEAD[1] + 6), 4, "#f2a98f", ' fill-opacity="0.6"'),
    ]


def frame(arm_angle, leg_angle, arms_turn):
    """One picture: arm_angle / leg_angle are the near cranks' angles (radians,
    clockwise on screen); arms_turn says whether the hands hold the cranks or rest
    on the thighs."""
    parts = shadows()

    # Far side first: leg crank, leg, hand crank, arm.
    far_leg_crank, far_pedal = crank_arm(LEG_CRANK, LEG_CRANK_R, leg_angle + math.pi, False, 5)
    far_leg, far_knee = leg(far_pedal, False)
    parts += far_leg_crank + far_leg
    far_arm_crank, far_grip = crank_arm(ARM_CRANK, ARM_CRANK_R, arm_angle + math.pi, False, 6)
    if arms_turn:
        parts += far_arm_crank + arm(far_grip, False)

    parts += trainer_body()
    parts += chair()

    near_leg_crank, near_pedal = crank_arm(LEG_CRANK, LEG_CRANK_R, leg_angle, True, 5)
    parts += near_leg_crank
    near_leg, near_knee = leg(near_pedal, True)
    parts += near_leg
    parts += person_top()

    near_arm_crank, near_grip = crank_arm(ARM_CRANK, ARM_CRANK_R, arm_angle, True, 6)
    if arms_turn:
        parts += far_arm_crank[:0] + near_arm_crank + arm(near_grip, True)
    else:
        # Resting: both cranks parked, the hands lie on the near thigh.
        parts += near_arm_crank
        rest = (HIP[0] + 0.62 * (near_knee[0] - HIP[0]), HIP[1] + 0.62 * (near_knee[1] - HIP[1]) - 9)
        parts += arm(rest, True)

    back = "\n  ".join(background())
    body = "\n    ".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}">\n  {back}\n'
            f'  <g transform="translate({SCENE_SHIFT} 0)">\n    {body}\n  </g>\n</svg>\n')


SEQUENCES = [
    # folder, file name pattern, frames, first number, arms turn, legs turn
    ("up", "upper_{}.svg", 27, 0, True, False),
    ("down", "lower_{}.svg", 21, 0, False, True),
    ("updown", "UL_{:02d}.svg", 23, 1, True, True),
]

# Parked crank angles for the limbs that rest: the pedals level, the hand cranks down.
LEG_REST = 0.0
ARM_REST = math.pi / 2


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "frames"
    for folder, pattern, count, first, arms, legs in SEQUENCES:
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        for i in range(count):
            turn = 2 * math.pi * i / count   # frame count steps make one full revolution
            arm_angle = turn if arms else ARM_REST
            # The legs lead the arms by a quarter turn when both move, like on the trainer.
            leg_angle = (turn + math.pi / 2) if legs else LEG_REST
            svg = frame(arm_angle, leg_angle, arms)
            with open(os.path.join(out, folder, pattern.format(first + i)), "w") as f:
                f.write(svg)


if __name__ == "__main__":
    main()
