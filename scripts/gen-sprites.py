#!/usr/bin/env python3
"""Draws the game's icons (currencies, trinkets, the upgrades of the DNA research) and the ad art (the rewarded-ad
button's faces and poll ring, the house ad's poster) into 32-bit BMP files under assets/Sprites; the upgrade icons
also get their sprite resources under assets/Resources/UpgradeIcons, where the upgrade service loads them by path.

Run from anywhere: python3 scripts/gen-sprites.py. The shapes are drawn in a unit square (y down; a wider image keeps x in 0..1 and y in 0..height/width), sampled
3x3 per pixel for smooth edges, and written bottom-up with an alpha channel, the format the window's BMP
loader and the engine's sprites read. The output is committed; run the script again after changing a drawing.
"""

import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import card_art  # noqa: E402
import growth_content  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites")
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")
SAMPLES = 3


# ---- shapes: each is a function (x, y) -> bool in the unit square ----

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def ring(cx, cy, r_in, r_out):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    px, py = ax + t * dx, ay + t * dy
    return math.hypot(x - px, y - py)


def stroke(points, width, closed=False):
    segments = list(zip(points, points[1:] + (points[:1] if closed else [])))
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    box = (min(xs) - width, min(ys) - width, max(xs) + width, max(ys) + width)
    half = width / 2

    def inside(x, y):
        if x < box[0] or x > box[2] or y < box[1] or y > box[3]:
            return False
        return any(segment_distance(x, y, a[0], a[1], b[0], b[1]) <= half for a, b in segments)
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def star(cx, cy, r_out, r_in, points=5, turn=-math.pi / 2):
    corners = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / points
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


# ---- paints: (x, y) -> (r, g, b, a), channels 0..1 ----

def flat(r, g, b, a=1.0):
    return lambda x, y: (r, g, b, a)


def radial(cx, cy, radius, inner, outer):
    def paint(x, y):
        t = min(1.0, math.hypot(x - cx, y - cy) / radius)
        return tuple(i + (o - i) * t for i, o in zip(inner, outer))
    return paint


def vertical(y0, y1, top, bottom):
    def paint(x, y):
        t = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return paint


# ---- the icons: lists of (shape, paint) drawn in order ----

def soft_coin():
    spiral = []
    turns = 2.6
    steps = 70
    for i in range(steps + 1):
        t = i / steps
        angle = t * turns * 2 * math.pi
        r = 0.025 + 0.21 * t
        spiral.append((0.5 + r * math.cos(angle), 0.5 + r * math.sin(angle)))
    return [
        (circle(0.5, 0.54, 0.44), flat(0, 0, 0, 0.28)),
        (circle(0.5, 0.5, 0.44), flat(0.66, 0.44, 0.08)),
        (circle(0.5, 0.5, 0.39), radial(0.38, 0.32, 0.6, (1.0, 0.90, 0.45, 1), (0.88, 0.62, 0.12, 1))),
        (ring(0.5, 0.5, 0.315, 0.34), flat(0.76, 0.52, 0.10)),
        (stroke(spiral, 0.04), flat(0.66, 0.42, 0.06)),
        (ellipse(0.36, 0.28, 0.09, 0.045), flat(1, 1, 1, 0.55)),
    ]


def hard_gem():
    outline = [(0.20, 0.37), (0.33, 0.19), (0.67, 0.19), (0.80, 0.37), (0.5, 0.86)]
    return [
        (polygon([(x, y + 0.04) for x, y in outline]), flat(0, 0, 0, 0.28)),
        (polygon([(0.33, 0.19), (0.67, 0.19), (0.60, 0.37), (0.40, 0.37)]), flat(0.62, 0.92, 1.0)),
        (polygon([(0.20, 0.37), (0.33, 0.19), (0.40, 0.37)]), flat(0.38, 0.78, 0.98)),
        (polygon([(0.67, 0.19), (0.80, 0.37), (0.60, 0.37)]), flat(0.22, 0.60, 0.90)),
        (polygon([(0.20, 0.37), (0.40, 0.37), (0.5, 0.86)]), flat(0.16, 0.50, 0.86)),
        (polygon([(0.40, 0.37), (0.60, 0.37), (0.5, 0.86)]), flat(0.28, 0.68, 0.96)),
        (polygon([(0.60, 0.37), (0.80, 0.37), (0.5, 0.86)]), flat(0.10, 0.38, 0.72)),
        (stroke(outline, 0.022, closed=True), flat(0.06, 0.20, 0.42)),
        (stroke([(0.20, 0.37), (0.80, 0.37)], 0.012), flat(0.06, 0.20, 0.42, 0.6)),
        (star(0.72, 0.18, 0.09, 0.025, points=4), flat(1, 1, 1, 0.95)),
    ]


def research_flask():
    body = [(0.43, 0.38), (0.57, 0.38), (0.82, 0.80), (0.78, 0.86), (0.22, 0.86), (0.18, 0.80)]
    liquid = [(0.315, 0.58), (0.685, 0.58), (0.82, 0.80), (0.78, 0.86), (0.22, 0.86), (0.18, 0.80)]
    return [
        (polygon([(x, y + 0.03) for x, y in body]), flat(0, 0, 0, 0.25)),
        (polygon(body), flat(0.86, 0.95, 1.0, 0.92)),
        (rounded_rect(0.43, 0.14, 0.57, 0.40, 0.01), flat(0.86, 0.95, 1.0, 0.92)),
        (polygon(liquid), vertical(0.58, 0.86, (0.66, 0.42, 0.95, 1), (0.42, 0.18, 0.72, 1))),
        (circle(0.42, 0.70, 0.035), flat(0.85, 0.72, 1.0)),
        (circle(0.56, 0.76, 0.025), flat(0.85, 0.72, 1.0)),
        (circle(0.50, 0.50, 0.02), flat(0.78, 0.62, 0.98)),
        (stroke(body[1:] + body[:1], 0.03, closed=False), flat(0.16, 0.24, 0.36)),
        (stroke([(0.43, 0.38), (0.43, 0.16)], 0.03), flat(0.16, 0.24, 0.36)),
        (stroke([(0.57, 0.38), (0.57, 0.16)], 0.03), flat(0.16, 0.24, 0.36)),
        (rounded_rect(0.37, 0.11, 0.63, 0.17, 0.025), flat(0.16, 0.24, 0.36)),
        (stroke([(0.28, 0.76), (0.40, 0.50)], 0.02), flat(1, 1, 1, 0.55)),
    ]


def scientist():
    coat = both(ellipse(0.5, 0.96, 0.38, 0.34), lambda x, y: y <= 0.92)
    return [
        (ellipse(0.5, 0.95, 0.38, 0.06), flat(0, 0, 0, 0.22)),
        (coat, vertical(0.6, 0.92, (0.98, 0.98, 1.0, 1), (0.82, 0.86, 0.92, 1))),
        (polygon([(0.41, 0.63), (0.59, 0.63), (0.5, 0.80)]), flat(0.26, 0.48, 0.80)),
        (stroke([(0.41, 0.63), (0.5, 0.80), (0.59, 0.63)], 0.02), flat(0.55, 0.60, 0.68)),
        (rounded_rect(0.445, 0.55, 0.555, 0.66, 0.02), flat(0.92, 0.72, 0.56)),
        (circle(0.5, 0.40, 0.185), flat(0.96, 0.78, 0.62)),
        (both(circle(0.5, 0.39, 0.195), lambda x, y: y <= 0.33), flat(0.38, 0.24, 0.12)),
        (stroke([(0.31, 0.41), (0.69, 0.41)], 0.03), flat(0.22, 0.22, 0.26)),
        (circle(0.425, 0.41, 0.065), flat(0.22, 0.22, 0.26)),
        (circle(0.575, 0.41, 0.065), flat(0.22, 0.22, 0.26)),
        (circle(0.425, 0.41, 0.045), flat(0.62, 0.88, 1.0)),
        (circle(0.575, 0.41, 0.045), flat(0.62, 0.88, 1.0)),
        (stroke([(0.45, 0.52), (0.55, 0.52)], 0.018), flat(0.62, 0.34, 0.30)),
    ]


def golden_ticket():
    ticket = minus(minus(rounded_rect(0.10, 0.27, 0.90, 0.73, 0.05), circle(0.10, 0.5, 0.07)),
                   circle(0.90, 0.5, 0.07))
    perforation = []
    y = 0.31
    while y < 0.70:
        perforation.append((circle(0.30, y, 0.012), flat(0.62, 0.40, 0.06)))
        y += 0.05
    return [
        (lambda x, y: ticket(x, y - 0.03), flat(0, 0, 0, 0.25)),
        (ticket, vertical(0.27, 0.73, (1.0, 0.88, 0.40, 1), (0.90, 0.62, 0.14, 1))),
        (minus(rounded_rect(0.14, 0.31, 0.86, 0.69, 0.03), rounded_rect(0.16, 0.33, 0.84, 0.67, 0.02)),
         flat(0.72, 0.48, 0.08)),
        *perforation,
        (star(0.60, 0.50, 0.15, 0.065), flat(0.90, 0.22, 0.16)),
        (star(0.60, 0.50, 0.10, 0.04), flat(1.0, 0.45, 0.30)),
    ]


def video_ad():
    return [
        (rounded_rect(0.14, 0.27, 0.86, 0.79, 0.10), flat(0, 0, 0, 0.25)),
        (rounded_rect(0.14, 0.23, 0.86, 0.75, 0.10), vertical(0.23, 0.75, (0.36, 0.62, 1.0, 1), (0.14, 0.36, 0.82, 1))),
        (polygon([(0.42, 0.35), (0.42, 0.63), (0.66, 0.49)]), flat(1, 1, 1)),
        (stroke([(0.22, 0.30), (0.40, 0.30)], 0.025), flat(1, 1, 1, 0.45)),
    ]


def button_face(top, bottom, rim):
    # 4:1, so y runs 0..0.25.
    return [
        (rounded_rect(0.01, 0.02, 0.99, 0.245, 0.05), flat(0, 0, 0, 0.30)),
        (rounded_rect(0.01, 0.005, 0.99, 0.23, 0.05), vertical(0.005, 0.23, top, bottom)),
        (minus(rounded_rect(0.01, 0.005, 0.99, 0.23, 0.05), rounded_rect(0.02, 0.015, 0.98, 0.22, 0.045)),
         flat(*rim)),
        (rounded_rect(0.04, 0.025, 0.96, 0.07, 0.02), flat(1, 1, 1, 0.18)),
    ]


def video_button():
    return button_face((0.45, 0.70, 0.40, 1), (0.24, 0.46, 0.22, 1), (0.16, 0.32, 0.15, 1))


def trinket_button():
    return button_face((1.0, 0.86, 0.42, 1), (0.88, 0.58, 0.14, 1), (0.62, 0.40, 0.06, 1))


def refresh_ring():
    return [
        (ring(0.5, 0.5, 0.36, 0.47), flat(1, 1, 1, 0.95)),
        (ring(0.5, 0.5, 0.38, 0.45), flat(0.96, 0.78, 0.30)),
    ]


def house_poster():
    bone = stroke([(0.60, 0.86), (0.86, 0.80)], 0.035)
    sauropod = polygon([
        (0.18, 0.74), (0.22, 0.64), (0.30, 0.58), (0.42, 0.56), (0.50, 0.50), (0.55, 0.38), (0.58, 0.27),
        (0.62, 0.22), (0.67, 0.21), (0.69, 0.24), (0.65, 0.26), (0.62, 0.31), (0.60, 0.42), (0.58, 0.54),
        (0.60, 0.62), (0.60, 0.74), (0.56, 0.74), (0.54, 0.65), (0.48, 0.66), (0.46, 0.74), (0.42, 0.74),
        (0.41, 0.66), (0.32, 0.66), (0.30, 0.74), (0.26, 0.74), (0.26, 0.66), (0.14, 0.70), (0.06, 0.72),
    ])
    return [
        (lambda x, y: True, vertical(0.0, 0.75, (0.10, 0.13, 0.30, 1), (0.96, 0.56, 0.24, 1))),
        (circle(0.74, 0.40, 0.13), radial(0.74, 0.40, 0.13, (1.0, 0.93, 0.70, 1), (1.0, 0.76, 0.36, 1))),
        (star(0.16, 0.14, 0.012, 0.005), flat(1, 1, 1, 0.8)),
        (star(0.34, 0.08, 0.009, 0.004), flat(1, 1, 1, 0.7)),
        (star(0.88, 0.12, 0.010, 0.004), flat(1, 1, 1, 0.7)),
        (ellipse(0.25, 0.95, 0.60, 0.26), flat(0.62, 0.36, 0.20)),
        (sauropod, flat(0.16, 0.10, 0.10)),
        (ellipse(0.80, 1.02, 0.62, 0.28), flat(0.80, 0.52, 0.28)),
        (bone, flat(0.97, 0.93, 0.84)),
        (circle(0.60, 0.85, 0.028), flat(0.97, 0.93, 0.84)),
        (circle(0.60, 0.88, 0.028), flat(0.97, 0.93, 0.84)),
        (circle(0.86, 0.79, 0.028), flat(0.97, 0.93, 0.84)),
        (circle(0.86, 0.82, 0.028), flat(0.97, 0.93, 0.84)),
    ]



# ---- the upgrades of the DNA research ----

PEDESTAL_COLOURS = {
    "Stone": ((0.74, 0.72, 0.68, 1), (0.48, 0.46, 0.43, 1)),
    "Marble": ((0.97, 0.96, 0.94, 1), (0.76, 0.76, 0.80, 1)),
    "Copper": ((0.95, 0.60, 0.38, 1), (0.62, 0.32, 0.16, 1)),
    "Silver": ((0.93, 0.94, 0.97, 1), (0.60, 0.63, 0.70, 1)),
    "Gold": ((1.0, 0.88, 0.40, 1), (0.80, 0.56, 0.10, 1)),
}


def pedestal(look):
    light, dark = PEDESTAL_COLOURS[look]
    shade = vertical(0.2, 0.9, light, dark)
    return [
        (ellipse(0.5, 0.88, 0.36, 0.05), flat(0, 0, 0, 0.25)),
        (rounded_rect(0.16, 0.74, 0.84, 0.86, 0.02), shade),
        (rounded_rect(0.28, 0.36, 0.72, 0.76, 0.01), vertical(0.36, 0.76, light, dark)),
        (rounded_rect(0.20, 0.24, 0.80, 0.36, 0.02), shade),
        (stroke([(0.36, 0.40), (0.36, 0.72)], 0.025), flat(*dark[:3], 0.5)),
        (stroke([(0.50, 0.40), (0.50, 0.72)], 0.025), flat(*dark[:3], 0.5)),
        (stroke([(0.64, 0.40), (0.64, 0.72)], 0.025), flat(*dark[:3], 0.5)),
        (stroke([(0.24, 0.27), (0.56, 0.27)], 0.02), flat(1, 1, 1, 0.5)),
    ]


def better_chances(level):
    arrows = []
    for k in range(level):
        y = 0.50 - 0.14 * k
        arrows.append((stroke([(0.66, y + 0.10), (0.78, y), (0.90, y + 0.10)], 0.05), flat(0.20, 0.70, 0.30)))
    return [
        (circle(0.5, 0.53, 0.44), flat(0, 0, 0, 0.22)),
        (circle(0.5, 0.5, 0.44), radial(0.4, 0.35, 0.6, (0.98, 0.94, 0.82, 1), (0.82, 0.72, 0.52, 1))),
        (star(0.30, 0.62, 0.13, 0.055), flat(0.86, 0.62, 0.20)),
        (star(0.50, 0.44, 0.16, 0.065), flat(0.95, 0.72, 0.22)),
        (star(0.50, 0.44, 0.10, 0.04), flat(1.0, 0.88, 0.45)),
        (star(0.30, 0.62, 0.08, 0.03), flat(1.0, 0.85, 0.45)),
        *arrows,
    ]


def dinosaur_outline(neck_rise=0.0, tail_lift=0.0, colour=(0.42, 0.30, 0.20)):
    """A side view: body, neck and head raised or lowered, tail lifted, four legs."""
    neck_base = (0.62, 0.50)
    angle = math.asin(max(-0.95, min(0.95, 0.35 + neck_rise)))
    head = (neck_base[0] + 0.20 * math.cos(angle), neck_base[1] - 0.20 * math.sin(angle))
    tail_tip = (0.10, 0.62 - 0.25 * tail_lift)
    paint = flat(*colour)
    return [
        (ellipse(0.47, 0.82, 0.30, 0.04), flat(0, 0, 0, 0.2)),
        (stroke([(0.36, 0.58), (0.34, 0.80)], 0.06), paint),
        (stroke([(0.56, 0.58), (0.58, 0.80)], 0.06), paint),
        (stroke([(0.34, 0.52), (0.22, 0.58), tail_tip], 0.07), paint),
        (ellipse(0.47, 0.52, 0.18, 0.10), paint),
        (stroke([neck_base, head], 0.07), paint),
        (ellipse(head[0] + 0.04, head[1], 0.07, 0.045), paint),
        (circle(head[0] + 0.06, head[1] - 0.01, 0.012), flat(1, 1, 1)),
    ]


def pose_feature():
    return [
        (circle(0.5, 0.53, 0.44), flat(0, 0, 0, 0.22)),
        (circle(0.5, 0.5, 0.44), radial(0.4, 0.35, 0.6, (0.86, 0.93, 1.0, 1), (0.55, 0.70, 0.90, 1))),
        *dinosaur_outline(0.2, 0.1, (0.20, 0.24, 0.36)),
        (stroke([(0.70, 0.22), (0.82, 0.28), (0.88, 0.40)], 0.035), flat(1, 1, 1, 0.9)),
        (polygon([(0.84, 0.42), (0.93, 0.38), (0.88, 0.48)]), flat(1, 1, 1, 0.9)),
    ]


def bone_shape(x0, x1, y, r):
    return lambda x, yy: (circle(x0, y - r * 0.8, r)(x, yy) or circle(x0, y + r * 0.8, r)(x, yy)
                          or circle(x1, y - r * 0.8, r)(x, yy) or circle(x1, y + r * 0.8, r)(x, yy)
                          or rounded_rect(x0, y - r * 0.7, x1, y + r * 0.7, 0.01)(x, yy))


def skin_bone(colours):
    bone = bone_shape(0.22, 0.78, 0.52, 0.11)
    thirds = [lambda x, y, a=a, b=b: a <= x < b for a, b in ((0, 0.42), (0.42, 0.58), (0.58, 1.01))]
    layers = [(lambda x, y: bone(x, y - 0.03), flat(0, 0, 0, 0.25))]
    for part, colour in zip(thirds, colours):
        layers.append((both(bone, part), flat(*colour[:3])))
    layers.append((stroke([(0.26, 0.46), (0.70, 0.46)], 0.025), flat(1, 1, 1, 0.35)))
    return layers


def skin_feature():
    return [
        (circle(0.5, 0.53, 0.44), flat(0, 0, 0, 0.22)),
        (circle(0.5, 0.5, 0.44), radial(0.4, 0.35, 0.6, (0.98, 0.90, 0.96, 1), (0.78, 0.58, 0.80, 1))),
        *skin_bone(growth_content.SKINS["Amber"][2]),
        (circle(0.72, 0.28, 0.07), flat(0.18, 0.16, 0.24)),
        (circle(0.30, 0.28, 0.06), flat(0.95, 0.72, 0.22)),
    ]


def preview(layers):
    return [(rounded_rect(0.03, 0.03, 0.97, 0.97, 0.08), vertical(0.03, 0.97, (0.96, 0.94, 0.88, 1),
                                                                 (0.80, 0.76, 0.66, 1)))] + layers


TIMELINE_ICONS = [("Pedestal_" + look, (lambda look=look: pedestal(look))) for look in PEDESTAL_COLOURS] + [
    ("BetterChances_1", lambda: better_chances(1)),
    ("BetterChances_2", lambda: better_chances(2)),
    ("PoseFeature", pose_feature),
    ("SkinFeature", skin_feature),
]

PREVIEW_ICONS = [("Pedestal/Pedestal_" + look, (lambda look=look: preview(pedestal(look)))) for look in
                 PEDESTAL_COLOURS] + [
    ("PoseFeature/Pose_" + key, (lambda params=params: preview(dinosaur_outline(params.get("neck_rise", 0.0),
                                                                                params.get("tail_lift", 0.0)))))
    for key, (_, _, params) in growth_content.POSES.items()] + [
    ("SkinFeature/Skin_" + key, (lambda colours=colours: preview(skin_bone(colours))))
    for key, (_, _, colours) in growth_content.SKINS.items()]

UPGRADE_ICONS = [("UpgradeIcons/ResearchTimeline/" + name, draw, 128) for name, draw in TIMELINE_ICONS] + [
    ("UpgradeIcons/UpgradePreview/" + name, draw, 160) for name, draw in PREVIEW_ICONS]


# ---- the level-up popup's feature-unlock pictures: each feature on a round badge ----

def badge(inner):
    """A round amber badge with a rim, the feature's drawing over it."""
    return [
        (circle(0.5, 0.53, 0.46), flat(0, 0, 0, 0.25)),
        (circle(0.5, 0.5, 0.46), radial(0.42, 0.38, 0.6, (0.99, 0.90, 0.62, 1), (0.93, 0.66, 0.28, 1))),
        (ring(0.5, 0.5, 0.42, 0.46), flat(0.55, 0.33, 0.12)),
    ] + inner


def unlock_amber():
    drop = [(0.50, 0.18), (0.70, 0.50), (0.66, 0.70), (0.50, 0.80), (0.34, 0.70), (0.30, 0.50)]
    return badge([
        (polygon(drop), vertical(0.18, 0.80, (1.0, 0.78, 0.25, 1), (0.80, 0.40, 0.05, 1))),
        (stroke(drop, 0.025, closed=True), flat(0.45, 0.22, 0.05)),
        (ellipse(0.46, 0.55, 0.05, 0.03), flat(0.35, 0.25, 0.10)),  # the insect kept inside
        (stroke([(0.42, 0.40), (0.47, 0.30)], 0.02), flat(1, 1, 1, 0.6)),
    ])


def unlock_daily_quests():
    sheet = rounded_rect(0.28, 0.20, 0.72, 0.82, 0.04)
    layers = [(sheet, flat(0.98, 0.96, 0.90)), (stroke([(0.28, 0.20), (0.72, 0.20), (0.72, 0.82), (0.28, 0.82)],
                                                       0.02, closed=True), flat(0.40, 0.30, 0.20))]
    for i, y in enumerate((0.34, 0.51, 0.68)):
        layers.append((stroke([(0.34, y), (0.38, y + 0.04), (0.45, y - 0.04)], 0.025), flat(0.20, 0.60, 0.25)))
        layers.append((stroke([(0.50, y), (0.66, y)], 0.025), flat(0.45, 0.38, 0.30)))
    return badge(layers)


def unlock_digsite():
    return badge([
        (stroke([(0.30, 0.76), (0.66, 0.34)], 0.05), flat(0.55, 0.36, 0.18)),  # the handle
        (stroke([(0.46, 0.20), (0.66, 0.30), (0.80, 0.48)], 0.06), flat(0.45, 0.48, 0.52)),  # the head
        (polygon([(0.20, 0.86), (0.80, 0.86), (0.68, 0.74), (0.32, 0.74)]), flat(0.55, 0.40, 0.25)),  # earth
    ])


def unlock_fossil_objects():
    return badge([
        (bone_shape(0.27, 0.73, 0.46, 0.08), flat(0.97, 0.94, 0.85)),
        (rounded_rect(0.30, 0.68, 0.70, 0.78, 0.02), flat(0.45, 0.30, 0.18)),  # its stand
    ])


def unlock_museum():
    layers = [
        (polygon([(0.20, 0.36), (0.50, 0.18), (0.80, 0.36)]), flat(0.92, 0.90, 0.85)),
        (rounded_rect(0.22, 0.74, 0.78, 0.82, 0.01), flat(0.92, 0.90, 0.85)),
        (rounded_rect(0.24, 0.36, 0.76, 0.40, 0.01), flat(0.80, 0.78, 0.72)),
    ]
    for x in (0.30, 0.43, 0.57, 0.70):
        layers.append((rounded_rect(x - 0.035, 0.40, x + 0.035, 0.74, 0.01), flat(0.96, 0.95, 0.92)))
    layers.append((stroke([(0.20, 0.36), (0.50, 0.18), (0.80, 0.36), (0.20, 0.36)], 0.02), flat(0.45, 0.38, 0.30)))
    return badge(layers)


def unlock_radar():
    return badge([
        (circle(0.5, 0.5, 0.30), flat(0.10, 0.28, 0.22)),
        (ring(0.5, 0.5, 0.19, 0.21), flat(0.40, 0.95, 0.55)),
        (ring(0.5, 0.5, 0.09, 0.11), flat(0.40, 0.95, 0.55)),
        (stroke([(0.5, 0.5), (0.70, 0.32)], 0.025), flat(0.60, 1.0, 0.70)),
        (circle(0.62, 0.60, 0.035), flat(1.0, 0.85, 0.30)),
    ])


def unlock_research():
    return badge([(shape, paint) for shape, paint in research_flask()])


FEATURE_UNLOCKS = [
    ("Amber", unlock_amber),
    ("DailyQuests", unlock_daily_quests),
    ("Digsite", unlock_digsite),
    ("FossilObjects", unlock_fossil_objects),
    ("Museum", unlock_museum),
    ("Radar", unlock_radar),
    ("Research", unlock_research),
]
FEATURE_UNLOCK_SIZE = 256


# ---- raster and file ----

def render(layers, size, height=None):
    height = height or size
    pixels = []
    step = 1.0 / (size * SAMPLES)
    for py in range(height):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    y = (py * SAMPLES + sy + 0.5) * step
                    r = g = b = a = 0.0
                    for shape, paint in layers:
                        if shape(x, y):
                            cr, cg, cb, ca = paint(x, y)
                            # "over", premultiplied
                            r = cr * ca + r * (1 - ca)
                            g = cg * ca + g * (1 - ca)
                            b = cb * ca + b * (1 - ca)
                            a = ca + a * (1 - ca)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                color = [c / n / alpha for c in acc[:3]]
            else:
                color = [0.0, 0.0, 0.0]
            row.append(tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in color + [alpha]))
        pixels.append(row)
    return pixels


def write_bmp(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    data = bytearray()
    for row in reversed(pixels):  # bottom-up
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    header_size = 108
    offset = 14 + header_size
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, 32, 3, len(data), 2835, 2835, 0, 0)
    masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    color_space = b"BGRs" + bytes(36) + struct.pack("<III", 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(file_header + info + masks + color_space + bytes(data))


ICONS = [
    ("Currency/SOFT", soft_coin, [128, 48]),
    ("Currency/HARD", hard_gem, [128, 48]),
    ("Currency/RESEARCH", research_flask, [128, 48]),
    ("Currency/SCIENTISTS", scientist, [128, 48]),
    ("Trinkets/allTrinketsIcon", golden_ticket, [128]),
    ("Trinkets/videoAdIcon", video_ad, [128]),
    ("RewardedAdButton/Video", video_button, [(384, 96)]),
    ("RewardedAdButton/Trinket", trinket_button, [(384, 96)]),
    ("RewardedAdButton/Ring", refresh_ring, [96]),
    ("HouseAd/Poster", house_poster, [360]),
]


def write_sprite_resource(name, size):
    """The sprite's resource, assets/Resources/<name>.json, naming the BMP under assets/Sprites/<name>.bmp."""
    path = os.path.join(RESOURCES, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump({"$type": "Sprite", "name": os.path.basename(name), "file": "Sprites/" + name + ".bmp",
                   "size": [size, size]}, out, indent=2)
        out.write("\n")


def main():
    only = set(sys.argv[1:])
    for name, draw, sizes in ICONS:
        if only and name not in only:
            continue
        for i, size in enumerate(sizes):
            width, height = size if isinstance(size, tuple) else (size, size)
            path = os.path.join(ROOT, name + ("_small" if i else "") + ".bmp")
            write_bmp(path, render(draw(), width, height))
            print(os.path.relpath(path, os.path.join(ROOT, "..", "..")))
    for name, draw, size in UPGRADE_ICONS:
        if only and name not in only:
            continue
        path = os.path.join(ROOT, name + ".bmp")
        write_bmp(path, render(draw(), size))
        write_sprite_resource(name, size)
        print(os.path.relpath(path, os.path.join(ROOT, "..", "..")))
    write_card_art(only)
    write_feature_unlocks(only)


def write_feature_unlocks(only):
    """The level-up popup's feature pictures, with their entries in assets/catalog.json (label "FeatureUnlocks"),
    at the addresses the level table's features name."""
    assets = os.path.join(ROOT, "..")
    entries = []
    for name, draw in FEATURE_UNLOCKS:
        file = "Sprites/FeatureUnlocks/" + name + ".bmp"
        entries.append({"address": "Assets/_Cretavale/Sprites/FeatureUnlocks/img-featureUnlock-" + name + ".png",
                        "type": "Sprite",
                        "data": {"name": "img-featureUnlock-" + name, "file": file,
                                 "size": [FEATURE_UNLOCK_SIZE, FEATURE_UNLOCK_SIZE]},
                        "labels": ["FeatureUnlocks"]})
        if only and name not in only:
            continue
        path = os.path.join(assets, file)
        write_bmp(path, render(draw(), FEATURE_UNLOCK_SIZE))
        print(os.path.relpath(path, os.path.join(assets, "..")))
    catalog_path = os.path.join(assets, "catalog.json")
    with open(catalog_path, encoding="utf-8") as f:
        catalog = json.load(f)
    kept = [e for e in catalog["assets"] if "FeatureUnlocks" not in e.get("labels", [])]
    lines = [json.dumps(e, ensure_ascii=False) for e in kept + entries]
    with open(catalog_path, "w", encoding="utf-8") as f:
        f.write("{\n  \"assets\": [\n    " + ",\n    ".join(lines) + "\n  ]\n}\n")


def write_card_art(only):
    """The catalogue's dinosaur pictures and the collection icons, with their entries in assets/catalog.json."""
    card_art.g = sys.modules[__name__]
    assets = os.path.join(ROOT, "..")
    entries = []
    for address, name, file, (width, height), label, draw in card_art.sprites(assets):
        entries.append({"address": address, "type": "Sprite",
                        "data": {"name": name, "file": file, "size": [width, height]}, "labels": [label]})
        if only and address not in only:
            continue
        path = os.path.join(assets, file)
        write_bmp(path, card_art.render(draw(), width, height))
        print(os.path.relpath(path, os.path.join(assets, "..")))
    # Our entries replace their earlier versions; the rest of the catalogue stays in its order.
    labels = {"DinoCards", "CollectionIcons"}
    catalog_path = os.path.join(assets, "catalog.json")
    with open(catalog_path, encoding="utf-8") as f:
        catalog = json.load(f)
    kept = [e for e in catalog["assets"] if not labels.intersection(e.get("labels", []))]
    lines = [json.dumps(e, ensure_ascii=False) for e in kept + entries]
    with open(catalog_path, "w", encoding="utf-8") as f:
        f.write("{\n  \"assets\": [\n    " + ",\n    ".join(lines) + "\n  ]\n}\n")


if __name__ == "__main__":
    main()
