#!/usr/bin/env python3
"""Writes the muscle pictures of the channel dialog as SVG files, one per muscle.

Every picture shares one body outline (front or back view, arms slightly away
from the body, palms forward) and fills the named muscle in red-orange on both
body sides: the left and the right muscle buttons show the same picture.
render.sh turns the SVG files into the PNG files the console loads at run time.
"""
import math
import pathlib

WIDTH, HEIGHT = 300, 400
MID = WIDTH / 2

BODY_FILL = "#c3cedd"
BODY_LINE = "#5f6f87"
DETAIL_LINE = "#8f9db2"
MUSCLE_FILL = "#ec5224"
MUSCLE_LINE = "#a8301a"


def fmt(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def limb(p1, p2, r1, r2):
    """A tapered capsule from p1 (radius r1) to p2 (radius r2)."""
    (x1, y1), (x2, y2) = p1, p2
    length = math.hypot(x2 - x1, y2 - y1)
    nx, ny = -(y2 - y1) / length, (x2 - x1) / length
    a = (x1 + nx * r1, y1 + ny * r1)
    b = (x2 + nx * r2, y2 + ny * r2)
    c = (x2 - nx * r2, y2 - ny * r2)
    d = (x1 - nx * r1, y1 - ny * r1)
    return (f"M{fmt(a[0])} {fmt(a[1])} L{fmt(b[0])} {fmt(b[1])} "
            f"A{fmt(r2)} {fmt(r2)} 0 0 0 {fmt(c[0])} {fmt(c[1])} "
            f"L{fmt(d[0])} {fmt(d[1])} A{fmt(r1)} {fmt(r1)} 0 0 0 {fmt(a[0])} {fmt(a[1])} Z")


def along(p1, p2, t):
    return (p1[0] + (p2[0] - p1[0]) * t, p1[1] + (p2[1] - p1[1]) * t)


def angle(p1, p2):
    return math.degrees(math.atan2(p2[1] - p1[1], p2[0] - p1[0]))


def spindle(p1, p2, t0, t1, rx_scale, width, shift=0.0):
    """An ellipse lying along the segment p1-p2 between fractions t0 and t1,
    shifted sideways by shift (positive = away from the body's midline side)."""
    c = along(p1, p2, (t0 + t1) / 2)
    length = math.hypot(p2[0] - p1[0], p2[1] - p1[1]) * (t1 - t0) / 2 * rx_scale
    ang = angle(p1, p2)
    # sideways unit vector
    nx, ny = -(p2[1] - p1[1]), (p2[0] - p1[0])
    n = math.hypot(nx, ny)
    cx, cy = c[0] + nx / n * shift, c[1] + ny / n * shift
    return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(length)}" ry="{fmt(width)}" '
            f'transform="rotate({fmt(ang)} {fmt(cx)} {fmt(cy)})"/>')


# Joints of the picture's right-hand body half; the other half is its mirror.
SHOULDER = (198, 104)
ELBOW = (232, 184)
WRIST = (254, 254)
HIP = (126, 234)
KNEE = (128, 310)
ANKLE = (131, 378)
HIP_R = (MID + (MID - HIP[0]), HIP[1])
KNEE_R = (MID + (MID - KNEE[0]), KNEE[1])
ANKLE_R = (MID + (MID - ANKLE[0]), ANKLE[1])

TORSO = ("M128 84 L172 84 Q204 86 208 104 Q210 120 198 132 Q188 160 186 190 "
         "Q188 214 200 232 Q200 244 190 250 L110 250 Q100 244 100 232 Q112 214 114 190 "
         "Q112 160 102 132 Q90 120 92 104 Q96 86 128 84 Z")


def half_limbs():
    """The limb shapes of the picture's right-hand half."""
    return [
        limb(SHOULDER, ELBOW, 16, 12),
        limb(ELBOW, WRIST, 12, 8.5),
        '<ellipse cx="262" cy="276" rx="10" ry="17" transform="rotate(-20 262 276)"/>',
        limb(HIP_R, KNEE_R, 26, 15),
        limb(KNEE_R, ANKLE_R, 15, 9),
        f'<ellipse cx="{fmt(ANKLE_R[0] + 5)}" cy="388" rx="15" ry="7"/>',
    ]


def as_element(shape):
    return shape if shape.startswith("<") else f'<path d="{shape}"/>'


def body_shapes():
    shapes = [
        '<ellipse cx="150" cy="44" rx="25" ry="30"/>',
        '<rect x="137" y="62" width="26" height="30" rx="6"/>',
        f'<path d="{TORSO}"/>',
    ]
    return shapes + [as_element(s) for s in half_limbs()]


def mirrored(elements):
    """The elements and their mirror image across the body's midline."""
    inner = "\n    ".join(elements)
    return (f"<g>\n    {inner}\n  </g>\n"
            f'  <g transform="translate({WIDTH} 0) scale(-1 1)">\n    {inner}\n  </g>')


def body(view):
    shapes = "\n      ".join(body_shapes())
    mirror = f'<use href="#half" transform="translate({WIDTH} 0) scale(-1 1)"/>'
    defs = f"""  <defs>
    <g id="half">
      {shapes}
    </g>
    <mask id="bodyMask" maskUnits="userSpaceOnUse" x="0" y="0" width="{WIDTH}" height="{HEIGHT}">
      <g fill="#ffffff">
        <use href="#half"/>
        {mirror}
      </g>
    </mask>
  </defs>
  <!-- the outline: every part stroked wide first, then filled over it -->
  <g fill="{BODY_LINE}" stroke="{BODY_LINE}" stroke-width="6" stroke-linejoin="round">
    <use href="#half"/>
    {mirror}
  </g>
  <g fill="{BODY_FILL}">
    <use href="#half"/>
    {mirror}
  </g>"""
    return defs + "\n" + details(view)


def details(view):
    """Lines that tell the front from the back view."""
    s = f'  <g fill="none" stroke="{DETAIL_LINE}" stroke-width="2" stroke-linecap="round">\n'
    if view == "front":
        s += ('    <!-- face -->\n'
              f'    <circle cx="140" cy="40" r="3" fill="{BODY_LINE}" stroke="none"/>\n'
              f'    <circle cx="160" cy="40" r="3" fill="{BODY_LINE}" stroke="none"/>\n'
              '    <path d="M150 44 L147 53 L152 53"/>\n'
              '    <path d="M141 61 Q150 66 159 61"/>\n'
              '    <!-- collar bones and navel -->\n'
              '    <path d="M136 94 Q158 92 184 94"/>\n'
              '    <path d="M164 94 Q142 92 116 94"/>\n'
              '    <circle cx="150" cy="206" r="2"/>\n')
    else:
        s += ('    <!-- hair on the back of the head -->\n'
              f'    <path d="M125 44 Q125 14 150 14 Q175 14 175 44 Q170 64 150 66 Q130 64 125 44 Z" fill="{DETAIL_LINE}" stroke="none"/>\n'
              '    <!-- spine and shoulder blades -->\n'
              '    <path d="M150 96 L150 222" stroke-dasharray="5 4"/>\n'
              '    <path d="M164 104 L192 102 L170 150 Z" stroke-linejoin="round"/>\n'
              '    <path d="M136 104 L108 102 L130 150 Z" stroke-linejoin="round"/>\n')
    s += '    <!-- the cleft between the legs -->\n'
    s += '    <path d="M150 238 L150 250"/>\n'
    return s + "  </g>"


# Each muscle: (view, English name, shapes of the picture's right-hand half,
# shapes on the midline drawn once).
MUSCLES = {
    "gongEr": ("front", "biceps brachii",
               [spindle(SHOULDER, ELBOW, 0.22, 0.9, 1.0, 10, shift=-1)], []),
    "gongSan": ("back", "triceps brachii",
                [spindle(SHOULDER, ELBOW, 0.15, 0.92, 1.0, 11.5, shift=0)], []),
    "qianSanJiao": ("front", "anterior deltoid",
                    ['<path d="M178 92 Q204 88 212 106 Q216 124 208 140 Q198 128 188 116 Q180 104 178 92 Z"/>'], []),
    "houSanJiao": ("back", "posterior deltoid",
                   ['<path d="M182 92 Q206 88 213 106 Q216 126 208 142 Q200 124 194 114 Q186 102 182 92 Z"/>'], []),
    "quWan": ("front", "wrist flexors",
              [spindle(ELBOW, WRIST, 0.05, 0.8, 1.0, 8.5, shift=0)], []),
    "shenWan": ("back", "wrist extensors",
                [spindle(ELBOW, WRIST, 0.05, 0.8, 1.0, 8.5, shift=0)], []),
    "jianJia": ("back", "scapular muscles (trapezius and rhomboids)",
                ['<path d="M150 66 L160 66 Q163 86 188 93 Q204 97 198 107 Q168 128 150 192 Z"/>'], []),
    "gangShang": ("back", "supraspinatus",
                  ['<path d="M162 100 Q176 92 198 96 Q202 100 196 103 Q178 103 162 106 Z"/>'], []),
    "guoSheng": ("back", "hamstrings",
                 [spindle(HIP_R, KNEE_R, 0.12, 1.0, 1.0, 14, shift=0)], []),
    "tunDa": ("back", "gluteus maximus",
              ['<ellipse cx="176" cy="229" rx="25" ry="24" transform="rotate(-10 176 229)"/>'], []),
    "jingQian": ("front", "tibialis anterior",
                 [spindle(KNEE_R, ANKLE_R, 0.08, 0.82, 1.0, 6.5, shift=4)], []),
    "feiChang": ("back", "gastrocnemius",
                 ['<path d="M172 302 C189 304 191 328 185 342 Q177 358 171 366 Q165 358 158 342 '
                  'C152 328 155 304 172 302 Z"/>'], []),
    "fuJi": ("front", "abdominal muscles",
             [], ['<path d="M132 128 Q150 122 168 128 L170 222 Q150 232 130 222 Z"/>']),
    "shuJi": ("back", "erector spinae",
              ['<path d="M154 100 Q166 98 168 110 L172 220 Q166 234 156 228 Z"/>'], []),
    "guSiTou": ("front", "quadriceps",
                [spindle(HIP_R, KNEE_R, 0.04, 1.02, 1.0, 17, shift=0)], []),
}


def muscle_layer(halves, centre):
    parts = []
    if halves:
        parts.append(mirrored(halves))
    parts += centre
    return "\n  ".join(parts)


def extra_lines(stem):
    """Inner lines of a highlighted muscle (the calf's two heads, the sections of the abdomen)."""
    if stem == "feiChang":
        return (f'  <g fill="none" stroke="{MUSCLE_LINE}" stroke-width="1.5" stroke-linecap="round">\n'
                '    <path d="M171.5 308 L171 350"/>\n'
                '    <path d="M128.5 308 L129 350"/>\n'
                '  </g>\n')
    if stem != "fuJi":
        return ""
    return (f'  <g fill="none" stroke="{MUSCLE_LINE}" stroke-width="1.5" stroke-linecap="round">\n'
            '    <path d="M150 126 L150 226"/>\n'
            '    <path d="M133 152 Q150 149 167 152"/>\n'
            '    <path d="M133 176 Q150 173 168 176"/>\n'
            '    <path d="M131 200 Q150 197 169 200"/>\n'
            '  </g>\n')


def picture(stem):
    view, name, halves, centre = MUSCLES[stem]
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- Generated by make_muscles.py: the {name} ({view} view), on both body sides. -->
<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">
{body(view)}
  <!-- the muscle -->
  <g fill="{MUSCLE_FILL}" stroke="{MUSCLE_LINE}" stroke-width="2" stroke-linejoin="round" mask="url(#bodyMask)">
  {muscle_layer(halves, centre)}
  </g>
{extra_lines(stem)}</svg>
"""


def main():
    here = pathlib.Path(__file__).resolve().parent
    for stem in MUSCLES:
        (here / f"{stem}.svg").write_text(picture(stem), encoding="utf-8")


if __name__ == "__main__":
    main()
