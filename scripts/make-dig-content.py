#!/usr/bin/env python3
"""Writes the dig's content, assets/Configs/Digsite/DigContent.json, from the tables below:

- block kinds: the four plain blocks (one per digsite theme) and the harder kinds of the digsites' balance, each
  with its hardness (the taps it takes) and one model per damage stage (stage 0 untouched, then ever more
  chipped);
- covers of a top block per theme (grass, sand ripples, snow) and the props of the balance's "propStats" ids;
- one buried shape per bone name of the dinosaurs (the cells it fills, its pivot and effect point), one for
  amber and one for collection items;
- the crate an uncovered find rises in;
- the weights of a top block with only its cover ("Cover") or bare ("Empty"), which the balance leaves out.

Models are lists of generated shapes ("box", "sphere", "capsule", "cylinder", "bone") in the model's own space,
in world units: a block's side is 0.5, so its top is at y = 0.25. Run again after changing a table:
python3 scripts/make-dig-content.py. The output is deterministic.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "Configs", "Digsite", "DigContent.json")

SIDE = 0.5
DIAGONAL = 1.4142135
TOP = SIDE / 2


def part(position, size, shape="box", rotation=None):
    p = {"position": [round(v, 4) for v in position], "size": [round(v, 4) for v in size], "shape": shape}
    if rotation:
        p["rotation"] = rotation
    return p


# ---- blocks: colour and hardness. Harder kinds stand in the digsites' lists by rising hardness from 2. ----
BLOCKS = [
    ("Soil", 1, (0.46, 0.33, 0.21)),
    ("Sand", 1, (0.86, 0.75, 0.52)),
    ("Snow", 1, (0.90, 0.94, 0.98)),
    ("Limestone", 1, (0.71, 0.69, 0.63)),
    ("Clay", 2, (0.69, 0.41, 0.29)),
    ("Sandstone", 2, (0.80, 0.56, 0.36)),
    ("Ice", 2, (0.62, 0.83, 0.95)),
    ("Coal", 2, (0.16, 0.16, 0.18)),
    ("Shale", 3, (0.36, 0.37, 0.41)),
    ("Ironstone", 4, (0.50, 0.27, 0.19)),
]


def stage_parts(stage):
    """A cube of side 0.5; each stage of damage takes a bite more out of its top."""
    if stage == 0:
        return [part((0, 0, 0), (SIDE, SIDE, SIDE))]
    bite = min(0.08 * stage, 0.3)
    body = SIDE - bite
    parts = [part((0, -bite / 2, 0), (SIDE, body, SIDE))]
    # What is left of the top layer: a ledge along one side that narrows with every stage.
    ledge = max(SIDE - 0.14 * stage, 0.12)
    parts.append(part((0, TOP - bite / 2, (SIDE - ledge) / 2), (SIDE, bite, ledge)))
    if stage >= 2:
        parts.append(part((SIDE / 4, TOP - bite - 0.03, -SIDE / 4), (0.14, 0.06, 0.14)))
    return parts


def shade(colour, factor):
    return [round(min(max(c * factor, 0), 1), 3) for c in colour] + [1]


def blocks():
    out = []
    for name, hardness, colour in BLOCKS:
        stages = [{"color": shade(colour, 1 - 0.07 * s), "parts": stage_parts(s)} for s in range(hardness)]
        out.append({"id": name, "hardness": hardness, "stages": stages})
    return out


# ---- covers (on a top block, so above y = 0.25) ----
def covers():
    grass = (0.36, 0.62, 0.26)
    return [
        {"id": "Grass_Short", "theme": "FOREST", "color": shade(grass, 1.0),
         "parts": [part((0, TOP + 0.02, 0), (SIDE + 0.02, 0.04, SIDE + 0.02))]},
        {"id": "Grass_Tufts", "theme": "FOREST", "color": shade(grass, 0.9),
         "parts": [part((0, TOP + 0.02, 0), (SIDE + 0.02, 0.04, SIDE + 0.02))]
         + [part((x, TOP + 0.07, z), (0.05, 0.1, 0.05)) for x, z in ((-0.12, 0.1), (0.1, -0.08), (0.02, 0.15))]},
        {"id": "Sand_Ripples", "theme": "DESERT", "color": shade((0.93, 0.83, 0.6), 1.0),
         "parts": [part((0, TOP + 0.012, z), (SIDE, 0.024, 0.07)) for z in (-0.16, -0.05, 0.06, 0.17)]},
        {"id": "Snow_Cap", "theme": "SNOW", "color": [0.97, 0.98, 1.0, 1],
         "parts": [part((0, TOP + 0.03, 0), (SIDE + 0.03, 0.06, SIDE + 0.03))]},
        {"id": "Snow_Drift", "theme": "SNOW", "color": [0.95, 0.97, 1.0, 1],
         "parts": [part((0, TOP + 0.03, 0), (SIDE + 0.03, 0.06, SIDE + 0.03)),
                   part((0.08, TOP + 0.08, 0.05), (0.26, 0.1, 0.22), "sphere")]},
    ]


# ---- props (the ids of the digsites' "propStats") ----
def props():
    base = TOP + 0.04
    fern = [part((0, base + 0.1, 0), (0.04, 0.22, 0.04), "capsule")]
    for angle in (0, 72, 144, 216, 288):
        rad = math.radians(angle)
        fern.append(part((0.09 * math.cos(rad), base + 0.1, 0.09 * math.sin(rad)), (0.05, 0.26, 0.02), "capsule",
                         [0, -angle, 45]))
    cycad = [part((0, base + 0.12, 0), (0.08, 0.24, 0.08), "cylinder")]
    for angle in (0, 60, 120, 180, 240, 300):
        rad = math.radians(angle)
        cycad.append(part((0.1 * math.cos(rad), base + 0.26, 0.1 * math.sin(rad)), (0.04, 0.28, 0.03), "capsule",
                          [0, -angle, 65]))
    stalagmite = [part((0, base + 0.08 + 0.09 * i, 0), (0.18 - 0.05 * i, 0.12, 0.18 - 0.05 * i), "cylinder")
                  for i in range(3)]
    cart = [part((0, base + 0.11, 0), (0.34, 0.14, 0.22))]
    cart += [part((x, base + 0.04, z), (0.08, 0.08, 0.03), "cylinder", [90, 0, 0])
             for x in (-0.11, 0.11) for z in (-0.12, 0.12)]
    return [
        {"id": "Fern", "color": [0.27, 0.55, 0.2, 1], "parts": fern},
        {"id": "Shrub", "color": [0.24, 0.47, 0.2, 1],
         "parts": [part((0, base + 0.1, 0), (0.26, 0.2, 0.26), "sphere"),
                   part((0.08, base + 0.07, 0.06), (0.16, 0.14, 0.16), "sphere")]},
        {"id": "Cycad", "color": [0.32, 0.5, 0.22, 1], "parts": cycad},
        {"id": "DryBush", "color": [0.55, 0.43, 0.25, 1],
         "parts": [part((0, base + 0.07, 0), (0.2, 0.14, 0.2), "sphere"),
                   part((-0.06, base + 0.05, 0.05), (0.12, 0.1, 0.12), "sphere")]},
        {"id": "DesertRock", "color": [0.66, 0.45, 0.33, 1],
         "parts": [part((0, base + 0.06, 0), (0.24, 0.13, 0.2), "box", [0, 25, 8]),
                   part((0.1, base + 0.04, 0.08), (0.12, 0.08, 0.1), "box", [0, -15, 0])]},
        {"id": "IceRock", "color": [0.74, 0.88, 0.97, 1],
         "parts": [part((0, base + 0.09, 0), (0.2, 0.2, 0.18), "box", [10, 30, 12])]},
        {"id": "Stalagmite", "color": [0.62, 0.58, 0.5, 1], "parts": stalagmite},
        {"id": "MineCart", "color": [0.42, 0.36, 0.3, 1], "parts": cart},
    ]


# ---- buried shapes ----
BONE = [0.93, 0.88, 0.74, 1]


def grid_position(x, y, z):
    """Where a cell offset lies from the anchor cell (odd rows shifted by half a diagonal)."""
    across = x if z % 2 == 0 else x + 0.5
    return (SIDE * across * DIAGONAL, SIDE * y, z * 0.70710677 * SIDE)


def bone_between(a, b, thickness):
    ax, ay, az = a
    bx, by, bz = b
    dx, dy, dz = bx - ax, by - ay, bz - az
    length = math.sqrt(dx * dx + dy * dy + dz * dz)
    mid = ((ax + bx) / 2, (ay + by) / 2, (az + bz) / 2)
    # A "bone" runs along y; turn it onto the segment (about z, then about y).
    tilt = math.degrees(math.atan2(math.hypot(dx, dz), dy))
    heading = math.degrees(math.atan2(dx, dz))
    return part(mid, (thickness, length + thickness, thickness), "bone", [tilt, heading, 0])


# bone name -> cells it fills, and what marks its end cells
FOSSILS = [
    ("Skull", [[0, 0, 0], [1, 0, 0]], "sphere"),
    ("Jaw", [[0, 0, 0]], "capsule"),
    ("Neck", [[0, 0, 0], [0, 0, 1]], "bone"),
    ("Spine", [[0, 0, 0], [0, 0, 1], [0, 0, 2]], "bone"),
    ("Ribcage", [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "capsule"),
    ("Pelvis", [[0, 0, 0], [1, 0, 0]], "box"),
    ("Tail", [[0, 0, 0], [1, 0, 0], [2, 0, 0]], "bone"),
    ("Forelimbs", [[0, 0, 0], [1, 0, 0]], "bone"),
    ("Hindlimbs", [[0, 0, 0], [1, 0, 0]], "bone"),
    ("LeftForelimb", [[0, 0, 0], [0, 1, 0]], "bone"),
    ("RightForelimb", [[0, 0, 0], [0, 1, 0]], "bone"),
    ("LeftHindlimb", [[0, 0, 0], [0, 1, 0]], "bone"),
    ("RightHindlimb", [[0, 0, 0], [0, 1, 0]], "bone"),
]


def centre(points):
    n = len(points)
    return tuple(sum(p[i] for p in points) / n for i in range(3))


def fossil_shapes():
    shapes = []
    for bone, cells, knob in FOSSILS:
        points = [grid_position(*c) for c in cells]
        parts = []
        for a, b in zip(points, points[1:]):
            parts.append(bone_between(a, b, 0.09))
        for p in points:
            parts.append(part(p, (0.2, 0.16, 0.2), knob if knob != "bone" else "sphere"))
        c = centre(points)
        shapes.append({"id": "Fossil_" + bone, "kind": "Fossil", "bones": [bone], "cells": cells,
                       "pivot": [0, 0, 0], "fx": [round(c[0], 4), round(c[1] + 0.3, 4), round(c[2], 4)],
                       "color": BONE, "parts": parts})
    return shapes


def other_shapes():
    return [
        {"id": "Amber", "kind": "Amber", "cells": [[0, 0, 0]], "pivot": [0, 0, 0], "fx": [0, 0.3, 0],
         "color": [1.0, 0.62, 0.12, 0.85],
         "parts": [part((0, 0, 0), (0.3, 0.24, 0.26), "sphere"), part((0.06, 0.05, 0.02), (0.14, 0.12, 0.12), "sphere")]},
        {"id": "CollectionItem", "kind": "CollectionItem", "cells": [[0, 0, 0]], "pivot": [0, 0, 0],
         "fx": [0, 0.3, 0], "color": [0.55, 0.62, 0.72, 1],
         "parts": [part((0, 0, 0), (0.28, 0.1, 0.22)), part((0, 0.07, 0), (0.12, 0.06, 0.12), "cylinder")]},
    ]


def crate():
    wood = [0.6, 0.42, 0.24, 1]
    w, h, t = 0.8, 0.36, 0.05
    parts = [part((0, t / 2, 0), (w, t, w))]
    parts += [part((0, h / 2, s * (w - t) / 2), (w, h, t)) for s in (-1, 1)]
    parts += [part((s * (w - t) / 2, h / 2, 0), (t, h, w - 2 * t)) for s in (-1, 1)]
    return {"color": wood, "parts": parts, "layerHeights": [0.0, 0.5, 1.0], "animationSeconds": 1.2}


def main():
    content = {
        "blocks": blocks(),
        "covers": covers(),
        "props": props(),
        "shapes": fossil_shapes() + other_shapes(),
        "crate": crate(),
        # Beside the balance's props (about 100 in all per digsite): most top blocks show only their cover.
        "surfaceWeights": [{"id": "Cover", "chanceToSpawn": 160}, {"id": "Empty", "chanceToSpawn": 25}],
    }
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(content, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
