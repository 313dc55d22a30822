#!/usr/bin/env python3
"""Builds the downloadable content of digsites 10 and up into content packs, with their catalog and hashes.

Each digsite from index 10 on is one content key, "Digsite<index>_DLC". Its pack holds the dig content that the
shipped assets/Configs/Digsite/DigContent.json does not: the digsite's own harder block kinds (hardness, one model
per damage stage), the props of its top layer and one buried shape per bone of each of its dinosaurs (the
dinosaurs of the balance's "Digsite.json", their bones from assets/Configs/Dinosaurs). Every asset is written in
the format of DigContent.json, so the dig reads a downloaded digsite as the shipped content plus its pack:

    "Digsite<i>/Blocks/<id>"  a block kind      {"id", "hardness", "stages": [{"color", "parts"}]}
    "Digsite<i>/Props/<id>"   a prop            {"id", "color", "parts"}
    "Digsite<i>/Shapes/<id>"  a buried shape    {"id", "kind": "Fossil", "dinosaurId", "bones", "cells", ...}
    "Shared/Crate"            the crate of every downloaded digsite (in the shared pack)

Output, under build/ (never under assets/): build/dlc/<bucket>/dlc/packs/<name>.pack, the catalog
build/dlc/<bucket>/dlc/catalog.json (each pack with its "gs://" address, size and SHA-256) and its hash
catalog.hash. scripts/content-server.py serves that folder to the game.

    python3 scripts/build-dlc-packs.py [--out build/dlc]

The output is deterministic: the same tables give the same bytes and hashes.
"""
import argparse
import hashlib
import importlib.util
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")
BUCKET = "cretavale-content"
PROVIDER = "QuillGames.AddressablesStorage.DlcStorageAssetBundleProvider"
FIRST_DOWNLOADED = 10

# The shipped dig content's generator: the same shapes, stages and colours rules.
_spec = importlib.util.spec_from_file_location("dig_content", os.path.join(ROOT, "scripts", "make-dig-content.py"))
dig = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(dig)

# index: (key stem, the digsite's own block kinds (id, hardness, colour), its own props (id, colour, parts)).
# Block kinds and props of the shipped content that a digsite also uses (Shale, Ironstone, Fern, ...) are not
# repeated here. Real formations, each with dinosaurs known from it.
BASE = dig.TOP + 0.04
DIGSITES = {
    10: ("Yixian", [("Tuff", 2, (0.74, 0.72, 0.66))],
         [("Conifer", (0.20, 0.38, 0.22, 1),
           [dig.part((0, BASE + 0.08, 0), (0.05, 0.16, 0.05), "cylinder"),
            dig.part((0, BASE + 0.22, 0), (0.2, 0.2, 0.2), "sphere"),
            dig.part((0, BASE + 0.34, 0), (0.13, 0.16, 0.13), "sphere")])]),
    11: ("DinosaurPark", [("Mudstone", 2, (0.55, 0.47, 0.40)), ("Siltstone", 3, (0.66, 0.58, 0.47))],
         [("BadlandRock", (0.72, 0.55, 0.42, 1),
           [dig.part((0, BASE + 0.08, 0), (0.22, 0.16, 0.22)),
            dig.part((0, BASE + 0.18, 0), (0.16, 0.05, 0.16), "box", [0, 20, 0])])]),
    12: ("Tendaguru", [("Marl", 2, (0.78, 0.73, 0.60))],
         [("Baobab", (0.50, 0.40, 0.30, 1),
           [dig.part((0, BASE + 0.12, 0), (0.12, 0.24, 0.12), "cylinder")]
           + [dig.part((0.07 * math.cos(math.radians(a)), BASE + 0.27, 0.07 * math.sin(math.radians(a))),
                       (0.03, 0.1, 0.03), "capsule", [0, -a, 40]) for a in (0, 90, 180, 270)])]),
    13: ("Ischigualasto", [("RedMudstone", 3, (0.62, 0.33, 0.25))],
         [("RedRock", (0.68, 0.36, 0.26, 1),
           [dig.part((0, BASE + 0.08, 0), (0.26, 0.17, 0.22), "sphere"),
            dig.part((0.09, BASE + 0.05, 0.06), (0.12, 0.1, 0.1), "sphere")])]),
}

SHAPES = {bone: (cells, knob) for bone, cells, knob in dig.FOSSILS}


def block(name, hardness, colour):
    stages = [{"color": dig.shade(colour, 1 - 0.07 * s), "parts": dig.stage_parts(s)} for s in range(hardness)]
    return {"id": name, "hardness": hardness, "stages": stages}


def cells_for(bone, length):
    """The cells a bone fills, by the animal's size: a small animal's bones fit in one or two cells, a giant's
    long bones (neck, tail) reach one cell further."""
    cells = [list(c) for c in SHAPES[bone][0]]
    if length <= 2.0:
        cells = cells[:1] if len(cells) < 3 else cells[:2]
    elif length >= 15.0 and bone in ("Neck", "Tail", "Spine"):
        last = cells[-1]
        step = [b - a for a, b in zip(cells[-2], last)] if len(cells) > 1 else [0, 0, 1]
        cells.append([last[i] + step[i] for i in range(3)])
    return cells


def bone_shape(dinosaur, bone):
    cells = cells_for(bone, dinosaur["length"])
    knob = SHAPES[bone][1]
    points = [dig.grid_position(*c) for c in cells]
    thickness = 0.07 if dinosaur["length"] <= 2.0 else 0.09 if dinosaur["length"] < 15.0 else 0.11
    parts = [dig.bone_between(a, b, thickness) for a, b in zip(points, points[1:])]
    parts += [dig.part(p, (0.2, 0.16, 0.2), knob if knob != "bone" else "sphere") for p in points]
    c = dig.centre(points)
    return {"id": "%s_%s" % (dinosaur["name"], bone), "kind": "Fossil", "dinosaurId": dinosaur["id"],
            "bones": [bone], "cells": cells, "pivot": [0, 0, 0],
            "fx": [round(c[0], 4), round(c[1] + 0.3, 4), round(c[2], 4)], "color": dig.BONE, "parts": parts}


def dinosaurs_of(index):
    """The dinosaurs the balance buries at a digsite, with their catalogue id, bones and length."""
    with open(os.path.join(ASSETS, "StreamingAssets", "Digsite.json"), encoding="utf-8") as f:
        names = json.load(f)["digsites"][index]["dinosaurs"]
    found = []
    for name in names:
        with open(os.path.join(ASSETS, "Configs", "Dinosaurs", name + ".json"), encoding="utf-8") as f:
            config = json.load(f)
        with open(os.path.join(ASSETS, "Localization", "Collection.json"), encoding="utf-8") as f:
            length_text = json.load(f)["en"]["DinoLength_" + name]
        length = float(length_text.split(">")[1].split("<")[0])
        found.append({"name": name, "id": config["id"], "length": length,
                      "bones": [bone["name"] for bone in config["fossilConfigs"]]})
    return found


def pack_bytes(assets):
    return json.dumps({"assets": assets}, sort_keys=True, separators=(",", ":")).encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "dlc"))
    out = os.path.abspath(parser.parse_args().out)
    assets_folder = os.path.abspath(ASSETS)
    if os.path.commonpath([out, assets_folder]) == assets_folder:
        raise SystemExit("The packs are built outside assets/")
    folder = os.path.join(out, BUCKET, "dlc")
    os.makedirs(os.path.join(folder, "packs"), exist_ok=True)

    packs, entries = [], []

    def add_pack(name, assets, labels):
        data = pack_bytes(assets)
        with open(os.path.join(folder, "packs", name), "wb") as f:
            f.write(data)
        packs.append({"name": name, "id": f"gs://{BUCKET}/dlc/packs/{name}", "provider": PROVIDER,
                      "hash": hashlib.sha256(data).hexdigest(), "size": len(data)})
        for address in sorted(assets):
            entries.append({"address": address, "type": "DigContent", "pack": name, "labels": labels})

    keys = [f"Digsite{index}_DLC" for index in sorted(DIGSITES)]
    add_pack("dlc_shared.pack", {"Shared/Crate": dig.crate()}, keys)
    for index, (stem, blocks, props) in sorted(DIGSITES.items()):
        assert index >= FIRST_DOWNLOADED
        assets = {}
        for name, hardness, colour in blocks:
            assets[f"Digsite{index}/Blocks/{name}"] = block(name, hardness, colour)
        for name, colour, parts in props:
            assets[f"Digsite{index}/Props/{name}"] = {"id": name, "color": list(colour), "parts": parts}
        for dinosaur in dinosaurs_of(index):
            for bone in dinosaur["bones"]:
                shape = bone_shape(dinosaur, bone)
                assets[f"Digsite{index}/Shapes/{shape['id']}"] = shape
        add_pack(f"Digsite{index}_{stem}.pack", assets, [f"Digsite{index}_DLC"])

    catalog = json.dumps({"packs": packs, "assets": entries}, sort_keys=True, indent=1).encode("utf-8")
    with open(os.path.join(folder, "catalog.json"), "wb") as f:
        f.write(catalog)
    with open(os.path.join(folder, "catalog.hash"), "w") as f:
        f.write(hashlib.sha256(catalog).hexdigest())
    print(f"{len(packs)} packs and their catalog in {folder}")


if __name__ == "__main__":
    main()
