#!/usr/bin/env python3
"""Writes the two FES recipe files of the installation from the table below.

Crank angle: 0 degrees with the stimulated side's pedal (or arm-crank handle) at
top dead centre, increasing in the direction of forward pedalling. Entry k
belongs to muscle k + 1 of a body side (the order of the channel dialog); both
sides use the same entry. The reverse file mirrors every window (an angle a
becomes 360 - a), since pedalling backwards runs the same revolution the other
way round. In both files a window runs from startAngle to stopAngle in the
direction the crank turns: forwards the angle rises from start to stop,
backwards it falls from start to stop (mirrored start, mirrored stop).

Where the numbers come from:
- Leg muscles (entries 9-15): the activity phases of the leg muscles in
  pedalling as summarised by Hug F, Dorel S (2009), "Electromyographic analysis
  of pedaling: a review", Journal of Electromyography and Kinesiology
  19(2):182-198, with the onsets moved earlier by about 20-30 degrees for the
  delay between stimulation and force, as biomimetic FES-cycling strategies do
  (Ferrante S et al. (2008), "Cycling induced by functional electrical
  stimulation improves the muscular strength and the motor control of
  individuals with post-acute stroke", Eur J Phys Rehabil Med 44(2):159-167).
  Knee extensors fire while the pedal goes down from shortly before top dead
  centre, hip extensors a little later, knee flexors around bottom dead centre
  and on the way back up, the ankle dorsiflexor over the top. The values are
  rounded to 10 degrees and were not checked against the papers' figures when
  they were written: a clinical engineer should confirm them before use.
- Trunk muscles (entries 13, 14) stabilise the trunk and are stimulated over
  the whole revolution.
- Arm muscles (entries 1-8): no published FES arm-cycling windows were used.
  They follow the push phase (handle moving away from the body over the top:
  elbow extensors, shoulder flexors, wrist extensors) and the pull phase (handle
  coming back under the bottom: elbow flexors, shoulder extensors, scapular
  retractors, wrist flexors) of arm cranking, and must be confirmed clinically.
"""
import os
import sys

# entry, name, forward start, forward stop
RECIPES = [
    (1, "肱二头肌", 90, 260),
    (2, "肱三头肌", 270, 80),
    (3, "前三角肌", 280, 70),
    (4, "后三角肌", 100, 250),
    (5, "屈腕肌", 120, 240),
    (6, "伸腕肌", 300, 60),
    (7, "肩胛肌", 110, 260),
    (8, "冈上肌", 300, 40),
    (9, "腘绳肌", 110, 250),
    (10, "臀大肌", 10, 110),
    (11, "胫前肌", 250, 20),
    (12, "腓肠肌", 60, 200),
    (13, "腹肌", 0, 359),
    (14, "竖脊肌", 0, 359),
    (15, "股四头肌", 300, 80),
]

HEADER = """<?xml version="1.0" encoding="UTF-8"?>
<!-- FES recipes for {direction} pedalling: the crank-angle window in which each
     muscle is stimulated. Written by resources/recipes/make_recipes.py; see
     there where the numbers come from. 0 degrees = the stimulated side's pedal
     at top dead centre, angles increasing in the forward direction; a window
     runs from startAngle to stopAngle as the crank turns {turns}. Entry k
     belongs to muscle k of a body side (1-8 arm, 9-15 leg and trunk). -->
"""


def mirror(angle):
    return (360 - angle) % 360


def write(path, root, direction, windows):
    lines = [HEADER.format(direction=direction, turns="forwards" if direction == "forward" else "backwards"),
             "<%s>\n" % root]
    for entry, name, start, stop in windows:
        lines.append('    <recipe ID="%d" name="%s" startAngle="%d" stopAngle="%d"/>\n' % (entry, name, start, stop))
    lines.append("</%s>\n" % root)
    with open(path, "w", encoding="utf-8") as out:
        out.writelines(lines)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "install", "DependFile", "ConfigFile")
    write(os.path.join(target, "FESRecipeList.xml"), "FESRecipeList", "forward", RECIPES)
    # Backwards the crank reaches each mirrored angle in the same order.
    reverse = [(e, n, mirror(start), mirror(stop)) for e, n, start, stop in RECIPES]
    write(os.path.join(target, "FESRecipeListReverse.xml"), "FESRecipeListReverse", "reverse", reverse)


if __name__ == "__main__":
    main()
