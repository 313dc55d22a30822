#!/usr/bin/env python3
"""Builds the downloadable content of digsites 10 and up into content packs, with their catalog and hashes.

Each digsite from index 10 on is one content key, "Digsite<index>_DLC". Its pack holds the digsite's harder block
kinds (hardness, colour, one model per damage stage), the props of its top layer and one buried shape per bone of
its dinosaurs, in the shape format of assets/Configs/Digsite/DigContent.json. A pack shared by every
downloadable digsite holds what they have in common (the fossil crate).

Output, under build/ (never under assets/): build/dlc/<bucket>/dlc/packs/<name>.pack, the catalog
build/dlc/<bucket>/dlc/catalog.json (each pack with its "gs://" address, size and SHA-256) and its hash
catalog.hash. scripts/content-server.py serves that folder to the game.

    python3 scripts/build-dlc-packs.py [--out build/dlc]

The output is deterministic: the same tables give the same bytes and hashes.
"""
import argparse
import hashlib
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BUCKET = "cretavale-content"
PROVIDER = "QuillGames.AddressablesStorage.DlcStorageAssetBundleProvider"
SIDE = 0.5

# index: (key stem, harder block kinds (name, hardness, colour), props (name, shape, size, colour), dinosaurs and
# their bones). Real formations, each with dinosaurs known from it.
DIGSITES = {
    10: ("Yixian", [("Tuff", 2, (0.74, 0.72, 0.66)), ("Shale", 3, (0.36, 0.37, 0.41))],
         [("Conifer", "cylinder", (0.12, 0.9, 0.12), (0.20, 0.38, 0.22))],
         {"Sinosauropteryx": ["Skull", "Neck", "Spine", "Tail", "Leg"],
          "Psittacosaurus": ["Skull", "Beak", "Spine", "Tail", "Leg"]}),
    11: ("DinosaurPark", [("Mudstone", 2, (0.55, 0.47, 0.40)), ("Siltstone", 3, (0.66, 0.58, 0.47))],
         [("BadlandRock", "box", (0.4, 0.3, 0.4), (0.72, 0.55, 0.42))],
         {"Centrosaurus": ["Skull", "Horn", "Frill", "Spine", "Leg"],
          "Corythosaurus": ["Skull", "Crest", "Spine", "Tail", "Leg"]}),
    12: ("Tendaguru", [("Marl", 2, (0.78, 0.73, 0.60)), ("Sandstone", 2, (0.80, 0.56, 0.36))],
         [("Baobab", "cylinder", (0.3, 0.8, 0.3), (0.50, 0.40, 0.30))],
         {"Giraffatitan": ["Skull", "Neck", "Spine", "Tail", "Leg"],
          "Kentrosaurus": ["Skull", "Plate", "Spike", "Tail", "Leg"]}),
    13: ("Ischigualasto", [("RedMudstone", 3, (0.62, 0.33, 0.25)), ("Ironstone", 4, (0.50, 0.27, 0.19))],
         [("RedRock", "sphere", (0.35, 0.3, 0.35), (0.68, 0.36, 0.26))],
         {"Herrerasaurus": ["Skull", "Jaw", "Spine", "Tail", "Leg"],
          "Eoraptor": ["Skull", "Spine", "Arm", "Tail", "Leg"]}),
}

BONE_CELLS = {"Skull": 2, "Jaw": 1, "Beak": 1, "Horn": 1, "Frill": 2, "Crest": 2, "Plate": 2, "Spike": 1,
              "Neck": 3, "Spine": 3, "Tail": 3, "Arm": 2, "Leg": 2}


def rounded(values):
    return [round(v, 4) for v in values]


def block(name, hardness, colour):
    stages = []
    for stage in range(4):
        chip = 0.06 * stage
        stages.append([{"shape": "box", "position": [0, 0, 0], "size": rounded([SIDE - chip, SIDE - chip, SIDE - chip])}])
    return {"hardness": hardness, "colour": rounded(colour), "stages": stages}


def prop(shape, size, colour):
    return {"colour": rounded(colour), "model": [{"shape": shape, "position": [0, round(size[1] / 2, 4), 0], "size": rounded(size)}]}


def bone_shape(bone):
    cells = BONE_CELLS.get(bone, 1)
    return {"cells": [[x, 0, 0] for x in range(cells)], "pivot": [round((cells - 1) * SIDE / 2, 4), 0, 0],
            "model": [{"shape": "bone", "position": [0, 0, 0], "size": rounded([cells * SIDE * 0.9, 0.12, 0.12])}]}


def pack_bytes(assets):
    return json.dumps({"assets": assets}, sort_keys=True, separators=(",", ":")).encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "dlc"))
    out = os.path.abspath(parser.parse_args().out)
    if os.path.commonpath([out, os.path.abspath(os.path.join(ROOT, "assets"))]) == os.path.abspath(os.path.join(ROOT, "assets")):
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
    add_pack("dlc_shared.pack", {"Crates/Fossil": {"model": [{"shape": "box", "position": [0, 0.2, 0], "size": [0.5, 0.4, 0.5]}]}}, keys)
    for index, (stem, blocks, props, dinosaurs) in sorted(DIGSITES.items()):
        assets = {}
        for name, hardness, colour in blocks:
            assets[f"Digsite{index}/Blocks/{name}"] = block(name, hardness, colour)
        for name, shape, size, colour in props:
            assets[f"Digsite{index}/Props/{name}"] = prop(shape, size, colour)
        for dinosaur, bones in sorted(dinosaurs.items()):
            for bone in bones:
                assets[f"Digsite{index}/Bones/{dinosaur}/{bone}"] = bone_shape(bone)
        add_pack(f"Digsite{index}_{stem}.pack", assets, [f"Digsite{index}_DLC"])

    catalog = json.dumps({"packs": packs, "assets": entries}, sort_keys=True, indent=1).encode("utf-8")
    with open(os.path.join(folder, "catalog.json"), "wb") as f:
        f.write(catalog)
    with open(os.path.join(folder, "catalog.hash"), "w") as f:
        f.write(hashlib.sha256(catalog).hexdigest())
    print(f"{len(packs)} packs and their catalog in {folder}")


if __name__ == "__main__":
    main()
