"""The pictures of the collection's cards, drawn with the shapes of gen-sprites.py: each dinosaur's catalogue picture
(its skeleton seen from the side, laid out from its own skeleton model, over a panel in its diet's colour) and the
icons of the collections and their items. gen-sprites.py writes them and their catalogue entries."""

import glob
import json
import math
import os

# Filled in by gen-sprites.py with its shape and paint helpers.
g = None

DIET_PANELS = {
    "CARNIVORE": ((0.86, 0.52, 0.38, 1), (0.62, 0.28, 0.20, 1)),
    "OMNIVORE": ((0.90, 0.76, 0.42, 1), (0.66, 0.50, 0.22, 1)),
    "HERBIVORE": ((0.60, 0.76, 0.50, 1), (0.34, 0.50, 0.28, 1)),
}
BONE = (0.97, 0.94, 0.86, 1)
BONE_EDGE = (0.25, 0.18, 0.12, 1)


# ---- the skeleton seen from the side ----

def rotate(v, euler):
    """The engine's Euler order: z, then x, then y (degrees)."""
    x, y, z = v
    ax, ay, az = (math.radians(a) for a in euler)
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    x, z = x * math.cos(ay) + z * math.sin(ay), -x * math.sin(ay) + z * math.cos(ay)
    return x, y, z


def side_capsules(skeleton):
    """Each part as a capsule in the side view (z to the right, y up): ((u0, v0), (u1, v1), radius)."""
    capsules = []
    for bone in skeleton.get("bones", []):
        bx, by, bz = bone.get("position", [0, 0, 0])
        bone_turn = bone.get("rotation", [0, 0, 0])
        parts = bone.get("parts") or [{"position": [0, 0, 0], "rotation": [0, 0, 0], "size": bone.get("size", [0.2] * 3)}]
        for part in parts:
            px, py, pz = rotate(part.get("position", [0, 0, 0]), bone_turn)
            centre = (bz + pz, by + py)
            sx, sy, sz = part.get("size", [0.2, 0.2, 0.2])
            turn = part.get("rotation", [0, 0, 0])
            axes = []
            for axis, half in (((1, 0, 0), sx / 2), ((0, 1, 0), sy / 2), ((0, 0, 1), sz / 2)):
                wx, wy, wz = rotate(rotate(axis, turn), bone_turn)
                axes.append((half * math.hypot(wz, wy), (wz, wy)))
            axes.sort(key=lambda a: -a[0])
            (long_half, (du, dv)), (radius, _) = axes[0], axes[1]
            norm = math.hypot(du, dv) or 1.0
            reach = max(0.0, long_half - radius)
            du, dv = du / norm * reach, dv / norm * reach
            capsules.append(((centre[0] - du, centre[1] - dv), (centre[0] + du, centre[1] + dv), max(radius, 0.02)))
    return capsules


def dinosaur_card(config, height):
    """The card picture: a panel in the diet's colour, a ground line and the skeleton in bone white."""
    top, bottom = DIET_PANELS.get(config.get("dinopediaInformation", {}).get("foodType"), DIET_PANELS["HERBIVORE"])
    layers = [
        (g.rounded_rect(0.02, 0.02, 0.98, height - 0.02, 0.06), g.vertical(0.0, height, top, bottom)),
        (g.rounded_rect(0.02, height * 0.80, 0.98, height - 0.02, 0.06), g.flat(0, 0, 0, 0.18)),
    ]
    capsules = side_capsules(config.get("skeleton", {}))
    if not capsules:
        return layers
    us = [c[i][0] + s * c[2] for c in capsules for i in (0, 1) for s in (-1, 1)]
    vs = [c[i][1] + s * c[2] for c in capsules for i in (0, 1) for s in (-1, 1)]
    span_u, span_v = max(us) - min(us), max(vs) - min(vs)
    scale = min(0.84 / max(span_u, 1e-3), height * 0.66 / max(span_v, 1e-3))
    left = 0.5 - span_u * scale / 2
    ground = height * 0.80

    def to_image(u, v):
        return left + (u - min(us)) * scale, ground - (v - min(vs)) * scale

    outline, fill = [], []
    for (a, b, r) in capsules:
        a, b = to_image(*a), to_image(*b)
        for width, paint, into in ((2 * r * scale + 0.018, BONE_EDGE, outline), (2 * r * scale, BONE, fill)):
            box = (min(a[0], b[0]) - width, min(a[1], b[1]) - width, max(a[0], b[0]) + width,
                   max(a[1], b[1]) + width)
            into.append((g.stroke([a, b], width), g.flat(*paint), box))
    return layers + outline + fill


def render(layers, width, height, samples=3):
    """gen-sprites' renderer for many small layers: a layer (shape, paint[, box]) is only asked inside its box."""
    pixels = []
    step = 1.0 / (width * samples)
    full = (-1.0, -1.0, 2.0, 2.0)
    boxed = [(layer[0], layer[1], layer[2] if len(layer) > 2 else full) for layer in layers]
    for py in range(height):
        y_lo, y_hi = py / width, (py + 1) / width
        row_layers = [(s, p, b) for s, p, b in boxed if b[1] <= y_hi and b[3] >= y_lo]
        row = []
        for px in range(width):
            x_lo, x_hi = px / width, (px + 1) / width
            here = [(s, p) for s, p, b in row_layers if b[0] <= x_hi and b[2] >= x_lo]
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px * samples + sx + 0.5) * step
                    y = (py * samples + sy + 0.5) * step
                    r = gg = b = a = 0.0
                    for shape, paint in here:
                        if shape(x, y):
                            cr, cg, cb, ca = paint(x, y)
                            r = cr * ca + r * (1 - ca)
                            gg = cg * ca + gg * (1 - ca)
                            b = cb * ca + b * (1 - ca)
                            a = ca + a * (1 - ca)
                    acc[0] += r
                    acc[1] += gg
                    acc[2] += b
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            colour = [c / n / alpha for c in acc[:3]] if alpha > 0 else [0.0, 0.0, 0.0]
            row.append(tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in colour + [alpha]))
        pixels.append(row)
    return pixels


# ---- collections and their items ----

def tile(colour):
    light = tuple(min(1.0, c * 1.25) for c in colour[:3]) + (1,)
    return [
        (g.rounded_rect(0.04, 0.06, 0.96, 0.98, 0.14), g.flat(0, 0, 0, 0.25)),
        (g.rounded_rect(0.04, 0.02, 0.96, 0.94, 0.14), g.radial(0.35, 0.25, 0.9, light, colour)),
    ]


STONE = (0.62, 0.55, 0.46, 1)
PLANT = (0.44, 0.58, 0.36, 1)
TOOLS = (0.56, 0.46, 0.62, 1)


def three_toes(cx, cy, s, paint):
    return [
        (g.ellipse(cx, cy + 0.10 * s, 0.13 * s, 0.11 * s), paint),
        (g.stroke([(cx, cy + 0.02 * s), (cx, cy - 0.26 * s)], 0.09 * s), paint),
        (g.stroke([(cx - 0.03 * s, cy + 0.03 * s), (cx - 0.22 * s, cy - 0.18 * s)], 0.08 * s), paint),
        (g.stroke([(cx + 0.03 * s, cy + 0.03 * s), (cx + 0.22 * s, cy - 0.18 * s)], 0.08 * s), paint),
    ]


def footprint():
    return tile(STONE) + three_toes(0.5, 0.55, 1.3, g.flat(0.30, 0.25, 0.20))


def coprolite():
    lumps = [(0.32, 0.58, 0.16), (0.48, 0.50, 0.18), (0.64, 0.46, 0.15), (0.74, 0.40, 0.10)]
    return tile(STONE) + [(g.circle(x, y, r), g.radial(x - 0.05, y - 0.06, r * 1.6, (0.62, 0.44, 0.26, 1),
                                                       (0.38, 0.25, 0.14, 1))) for x, y, r in lumps]


def gastrolith():
    return tile(STONE) + [
        (g.ellipse(0.5, 0.55, 0.27, 0.20), g.radial(0.42, 0.45, 0.35, (0.82, 0.82, 0.80, 1), (0.42, 0.42, 0.44, 1))),
        (g.ellipse(0.42, 0.46, 0.08, 0.04), g.flat(1, 1, 1, 0.6)),
    ]


def eggshell():
    shell = g.polygon([(0.24, 0.62), (0.34, 0.34), (0.56, 0.24), (0.76, 0.36), (0.70, 0.52), (0.58, 0.48),
                       (0.52, 0.62), (0.40, 0.70)])
    return tile(STONE) + [
        (shell, g.radial(0.45, 0.40, 0.45, (0.98, 0.95, 0.86, 1), (0.80, 0.74, 0.60, 1))),
        (g.circle(0.44, 0.44, 0.03), g.flat(0.60, 0.50, 0.36)),
        (g.circle(0.58, 0.36, 0.025), g.flat(0.60, 0.50, 0.36)),
    ]


def cycad_cone():
    layers = tile(PLANT) + [(g.ellipse(0.5, 0.55, 0.20, 0.30), g.flat(0.66, 0.46, 0.22))]
    for row in range(5):
        for col in range(3):
            x = 0.40 + col * 0.10 + (0.05 if row % 2 else 0)
            y = 0.36 + row * 0.09
            if (x - 0.5) ** 2 / 0.04 + (y - 0.55) ** 2 / 0.09 < 0.8:
                layers.append((g.polygon([(x, y - 0.04), (x + 0.045, y), (x, y + 0.04), (x - 0.045, y)]),
                               g.flat(0.82, 0.62, 0.30)))
    return layers


def fern_frond():
    green = g.flat(0.20, 0.42, 0.18)
    layers = tile(PLANT) + [(g.stroke([(0.50, 0.86), (0.52, 0.50), (0.48, 0.16)], 0.035), green)]
    for i in range(7):
        y = 0.24 + i * 0.09
        reach = 0.10 + 0.025 * i
        layers.append((g.ellipse(0.5 - reach / 2 - 0.02, y, reach / 2, 0.03), green))
        layers.append((g.ellipse(0.5 + reach / 2 + 0.02, y, reach / 2, 0.03), green))
    return layers


def ginkgo_leaf():
    fan = g.minus(g.both(g.circle(0.5, 0.78, 0.50), g.polygon([(0.5, 0.78), (0.05, 0.30), (0.95, 0.30)])),
                  g.polygon([(0.5, 0.56), (0.46, 0.26), (0.54, 0.26)]))
    return tile(PLANT) + [
        (fan, g.radial(0.5, 0.72, 0.55, (0.96, 0.82, 0.30, 1), (0.72, 0.58, 0.12, 1))),
        (g.stroke([(0.5, 0.78), (0.5, 0.92)], 0.03), g.flat(0.55, 0.42, 0.12)),
    ]


def petrified_wood():
    layers = tile(PLANT) + [(g.circle(0.5, 0.52, 0.34), g.flat(0.45, 0.30, 0.20))]
    for i, r in enumerate((0.30, 0.24, 0.18, 0.12, 0.06)):
        colour = (0.78, 0.52, 0.36, 1) if i % 2 == 0 else (0.62, 0.40, 0.30, 1)
        layers.append((g.circle(0.5, 0.52, r), g.flat(*colour)))
    return layers


def dusting_brush():
    return tile(TOOLS) + [
        (g.stroke([(0.30, 0.78), (0.56, 0.42)], 0.08), g.flat(0.62, 0.40, 0.20)),
        (g.polygon([(0.52, 0.40), (0.62, 0.30), (0.82, 0.18), (0.70, 0.44), (0.60, 0.48)]), g.flat(0.95, 0.88, 0.66)),
    ]


def field_notebook():
    layers = tile(TOOLS) + [
        (g.rounded_rect(0.26, 0.20, 0.74, 0.84, 0.04), g.flat(0.50, 0.30, 0.18)),
        (g.rounded_rect(0.32, 0.24, 0.70, 0.80, 0.02), g.flat(0.97, 0.94, 0.86)),
    ]
    for i in range(6):
        y = 0.34 + i * 0.075
        layers.append((g.stroke([(0.37, y), (0.65, y)], 0.015), g.flat(0.55, 0.62, 0.75)))
    return layers


def hand_lens():
    return tile(TOOLS) + [
        (g.stroke([(0.58, 0.58), (0.80, 0.82)], 0.09), g.flat(0.30, 0.22, 0.16)),
        (g.circle(0.42, 0.42, 0.22), g.flat(0.55, 0.55, 0.60)),
        (g.circle(0.42, 0.42, 0.17), g.radial(0.36, 0.34, 0.3, (0.90, 0.96, 1.0, 1), (0.55, 0.75, 0.90, 1))),
        (g.ellipse(0.36, 0.34, 0.06, 0.03), g.flat(1, 1, 1, 0.7)),
    ]


def rock_hammer():
    return tile(TOOLS) + [
        (g.stroke([(0.32, 0.84), (0.58, 0.34)], 0.08), g.flat(0.62, 0.40, 0.20)),
        (g.polygon([(0.36, 0.24), (0.78, 0.36), (0.80, 0.44), (0.56, 0.42), (0.34, 0.34)]), g.flat(0.40, 0.42, 0.46)),
    ]


COLLECTION_ICONS = {
    "TraceFossils": lambda: tile(STONE) + three_toes(0.5, 0.55, 1.1, g.flat(0.30, 0.25, 0.20)),
    "AncientPlants": fern_frond,
    "FossilHunters": lambda: rock_hammer() + [(g.stroke([(0.70, 0.80), (0.52, 0.56)], 0.05),
                                               g.flat(0.62, 0.40, 0.20))],
}
ITEM_ICONS = {
    ("TraceFossils", "Footprint"): footprint,
    ("TraceFossils", "Coprolite"): coprolite,
    ("TraceFossils", "Gastrolith"): gastrolith,
    ("TraceFossils", "EggshellFragment"): eggshell,
    ("AncientPlants", "CycadCone"): cycad_cone,
    ("AncientPlants", "FernFrond"): fern_frond,
    ("AncientPlants", "GinkgoLeaf"): ginkgo_leaf,
    ("AncientPlants", "PetrifiedWood"): petrified_wood,
    ("FossilHunters", "DustingBrush"): dusting_brush,
    ("FossilHunters", "FieldNotebook"): field_notebook,
    ("FossilHunters", "HandLens"): hand_lens,
    ("FossilHunters", "RockHammer"): rock_hammer,
}

CARD_SIZE = (224, 208)
ICON_SIZE = 128


def dinosaur_configs(assets):
    for path in sorted(glob.glob(os.path.join(assets, "Configs", "Dinosaurs", "*.json"))):
        with open(path, encoding="utf-8") as f:
            yield json.load(f)


def sprites(assets):
    """(address, sprite name, file under assets/, (width, height), label, draw) for every card picture."""
    width, height = CARD_SIZE
    for config in dinosaur_configs(assets):
        name = config["dinossaurName"]
        yield ("DinoCards/" + name, "DinoCard_" + name, "Sprites/DinoCards/%s.bmp" % name, CARD_SIZE, "DinoCards",
               lambda c=config: dinosaur_card(c, height / width))
    for collection, draw in COLLECTION_ICONS.items():
        yield ("CollectionIcons/" + collection, "Collection_" + collection,
               "Sprites/CollectionIcons/%s.bmp" % collection, (ICON_SIZE, ICON_SIZE), "CollectionIcons", draw)
    for (collection, item), draw in ITEM_ICONS.items():
        yield ("CollectionIcons/%s/%s" % (collection, item), "CollectionItem_%s_%s" % (collection, item),
               "Sprites/CollectionIcons/%s/%s.bmp" % (collection, item), (ICON_SIZE, ICON_SIZE), "CollectionIcons",
               draw)
