#!/usr/bin/env python3
"""Writes the museum object catalogue from the tables below:

- assets/Configs/Museum/Dinosaurs/<name>.json: one pedestal per dinosaur of assets/Configs/Dinosaurs (its id is the
  dinosaur's balance name); its footprint follows the skeleton's length (the size classes below);
- assets/Configs/Museum/Decorations/<id>.json: the decorations, each with its footprint and its look
  (generated shapes "box", "sphere", "capsule", "cylinder" around the footprint's centre, y up from the floor);
- assets/Localization/Museum.json: the objects' names and the museum's edit texts in English and Spanish;
- the matching entries of assets/catalog.json (other entries are kept as they are), with the visual template
  "MuseumObjectVisual" that every object shares.

A pedestal is drawn from the dinosaur's own skeleton layout, scaled to stand on it; nothing here is outside art.
Run again after changing a table: python3 scripts/make-museum-content.py. The output is deterministic.
"""
import glob
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ASSETS, "Configs", "Museum")
VISUAL = "MuseumObjectVisual"

# Size classes by the skeleton's length in metres, as dimensions [x cells across, height in cells, z cells along].
SIZE_CLASSES = [
    (1.5, (1, 1, 2)),   # up to 1.5 m: Velociraptor, Oviraptor, Protoceratops
    (4.5, (2, 2, 3)),   # up to 4.5 m
    (7.5, (2, 3, 4)),   # up to 7.5 m
    (99.0, (3, 4, 5)),  # the longest: Tyrannosaurus, Spinosaurus, Carcharodontosaurus, Edmontosaurus
]

NAMES_ES = {}


def part(name, position, size, shape="box", rotation=None):
    p = {"name": name, "position": [round(v, 4) for v in position], "size": [round(v, 4) for v in size],
         "shape": shape}
    if rotation:
        p["rotation"] = rotation
    return p


# id, English name, Spanish name, dimensions (x, height, z), colour, shapes. Prices, construction times, XP and
# decoration points are balance values: assets/RemoteConfig/Decorations.json ("decorations").
DECORATIONS = [
    ("Bench_Oak", "Oak bench", "Banco de roble", (2, 1, 1), (0.55, 0.36, 0.20), [
        part("Seat", (0, 0.42, 0), (1.7, 0.08, 0.5)),
        part("Back", (0, 0.75, 0.22), (1.7, 0.5, 0.06)),
        part("LegLeft", (-0.75, 0.2, 0), (0.1, 0.4, 0.45)),
        part("LegRight", (0.75, 0.2, 0), (0.1, 0.4, 0.45)),
    ]),
    ("Fern_Planter", "Fern planter", "Macetero de helechos", (1, 1, 1), (0.25, 0.55, 0.25), [
        part("Pot", (0, 0.25, 0), (0.6, 0.5, 0.6), "cylinder"),
        part("FrondA", (0, 0.75, 0), (0.7, 0.5, 0.7), "sphere"),
        part("FrondB", (0.15, 0.95, 0.1), (0.4, 0.5, 0.4), "sphere"),
    ]),
    ("Info_Panel", "Information panel", "Panel informativo", (1, 2, 1), (0.20, 0.30, 0.45), [
        part("Post", (0, 0.6, 0), (0.08, 1.2, 0.08), "cylinder"),
        part("Board", (0, 1.25, 0), (0.8, 0.55, 0.05)),
    ]),
    ("Lamp_Brass", "Brass lamp", "Lámpara de latón", (1, 2, 1), (0.80, 0.62, 0.25), [
        part("Foot", (0, 0.05, 0), (0.4, 0.1, 0.4), "cylinder"),
        part("Pole", (0, 0.85, 0), (0.07, 1.6, 0.07), "cylinder"),
        part("Globe", (0, 1.75, 0), (0.32, 0.32, 0.32), "sphere"),
    ]),
    ("Amber_Display", "Amber display case", "Vitrina de ámbar", (1, 2, 1), (0.93, 0.62, 0.15), [
        part("Stand", (0, 0.45, 0), (0.6, 0.9, 0.6)),
        part("Amber", (0, 1.1, 0), (0.35, 0.3, 0.3), "sphere"),
    ]),
    ("Fountain_Stone", "Stone fountain", "Fuente de piedra", (2, 2, 2), (0.62, 0.64, 0.68), [
        part("Basin", (0, 0.25, 0), (1.8, 0.5, 1.8), "cylinder"),
        part("Column", (0, 0.8, 0), (0.3, 0.8, 0.3), "cylinder"),
        part("Bowl", (0, 1.25, 0), (0.8, 0.2, 0.8), "cylinder"),
    ]),
    ("Globe_Pangaea", "Pangaea globe", "Globo de Pangea", (1, 2, 1), (0.30, 0.55, 0.75), [
        part("Stand", (0, 0.35, 0), (0.3, 0.7, 0.3), "cylinder"),
        part("Globe", (0, 1.0, 0), (0.7, 0.7, 0.7), "sphere"),
    ]),
    ("Statue_Anning", "Mary Anning statue", "Estatua de Mary Anning", (1, 2, 1), (0.72, 0.70, 0.66), [
        part("Plinth", (0, 0.3, 0), (0.7, 0.6, 0.7)),
        part("Figure", (0, 1.05, 0), (0.35, 0.9, 0.3), "capsule"),
        part("Head", (0, 1.62, 0), (0.22, 0.22, 0.22), "sphere"),
    ]),
]

TEXTS = {
    "MuseumEditLocaleKey": ("Edit", "Editar"),
    "MuseumEditDoneLocaleKey": ("Done", "Listo"),
    "MuseumRotateLocaleKey": ("Rotate", "Girar"),
    "MuseumPlaceLocaleKey": ("Place", "Colocar"),
    "MuseumStashLocaleKey": ("Stash", "Guardar"),
    "MuseumCancelLocaleKey": ("Cancel", "Cancelar"),
    "MuseumWalkLocaleKey": ("Walk", "Pasear"),
    "MuseumExitWalkLocaleKey": ("Exit", "Salir"),
    "MuseumWalkHintLocaleKey": ("W A S D / arrows: walk. Drag: look around.",
                                "W A S D / flechas: caminar. Arrastra: mirar alrededor."),
    "MuseumExpandLocaleKey": ("Expand", "Ampliar"),
    "MuseumStashScreenLocaleKey": ("Stash", "Almacén"),
    "MuseumStashDinosaursLocaleKey": ("Dinosaurs", "Dinosaurios"),
    "MuseumStashDecorationsLocaleKey": ("Decorations", "Decoraciones"),
    "MuseumCloseLocaleKey": ("Close", "Cerrar"),
    "MuseumBuyLocaleKey": ("Buy", "Comprar"),
    "MuseumResearchPriceLocaleKey": ("Research", "Investigación"),
    "MuseumBuyRoomLocaleKey": ("Open the next room of the museum?", "¿Abrir la siguiente sala del museo?"),
    "MuseumRoom1NameLocaleKey": ("Entrance Hall", "Vestíbulo"),
    "MuseumRoom2NameLocaleKey": ("Jurassic Gallery", "Galería Jurásica"),
    "MuseumRoom3NameLocaleKey": ("Cretaceous Gallery", "Galería Cretácica"),
    "MuseumRoom4NameLocaleKey": ("Triassic Room", "Sala Triásica"),
    "MuseumRoom5NameLocaleKey": ("Hall of Giants", "Sala de los Gigantes"),
    "NoSpaceForItemInRoomGridAndCanExpand": ("There is no room for it here. Open the next room?",
                                             "Aquí no cabe. ¿Abrir la siguiente sala?"),
    "NoSpaceForItemInRoomGridWithMaxExpansions": ("There is no room for it here. Make space in this room first.",
                                                  "Aquí no cabe. Haz sitio en esta sala primero."),
    "ItemLimitReachedAndCanExpand": ("The museum holds no more {0}. Open the next room to show more?",
                                     "El museo no admite más {0}. ¿Abrir la siguiente sala para exponer más?"),
    "ItemLimitReachedWithMaxExpansions": ("The museum holds no more {0}. Store one in the stash first.",
                                          "El museo no admite más {0}. Guarda uno en el almacén primero."),
    "Decorations": ("decorations", "decoraciones"),
    "Fossils": ("dinosaurs", "dinosaurios"),
    "MinuteShortSlash": ("/min", "/min"),
    "MuseumNewRoomsGiftLocaleKey": ("The museum has new rooms! Your exhibits wait in the stash. A gift of gems:",
                                    "¡El museo tiene salas nuevas! Tus piezas esperan en el almacén. Un regalo de gemas:"),
    "DecorationShopOpenLocaleKey": ("Decorate", "Decorar"),
    "MuseumSettingsLocaleKey": ("Settings", "Ajustes"),
    "DecorationShopTitleLocaleKey": ("Decorations", "Decoraciones"),
    "DecorationShopBuyLocaleKey": ("Buy", "Comprar"),
    "DecorationShopUnlockLevelLocaleKey": ("Level", "Nivel"),
    "CreditSoftShortLocaleKey": ("coins", "monedas"),
    "CreditHardShortLocaleKey": ("gems", "gemas"),
    "DecorationReadyToInaugurateLocaleKey": ("Open!", "¡Inaugurar!"),
    "DecorationSpeedUpTitleLocaleKey": ("Finish the building now?", "¿Terminar la obra ahora?"),
    "DecorationSpeedUpLocaleKey": ("Finish", "Terminar"),
    "MuseumMaxedLocaleKey": ("Every room is open!", "¡Todas las salas están abiertas!"),
    "DecorationCategorySTARLocaleKey": ("Stars", "Estrellas"),
    "DecorationCategoryNATURELocaleKey": ("Nature", "Naturaleza"),
    "DecorationCategoryFURNITURELocaleKey": ("Furniture", "Mobiliario"),
    "DecorationCategoryEXPOSITIONLocaleKey": ("Exhibits", "Exposición"),
    "MuseumUpgradeReadyLocaleKey": ("A new room can open!", "¡Ya puedes abrir una sala nueva!"),
    "MuseumUpgradeOpenLocaleKey": ("Open", "Abrir"),
    "MuseumUpgradeTipLocaleKey": ("Reach level {0} to open the next room.",
                                  "Llega al nivel {0} para abrir la siguiente sala."),
    "HasStashedRewardDialogue1LocaleKey": ("A dinosaur in your stash holds rewards, but there is no place for it on "
                                           "the floor right now.",
                                           "Un dinosaurio de tu almacén guarda recompensas, pero ahora mismo no hay "
                                           "sitio para él en la sala."),
    "HasStashedRewardDialogue2LocaleKey": ("Your stash has dinosaurs waiting! Put them on show and they will earn "
                                           "coins for the museum.",
                                           "¡Tienes dinosaurios esperando en el almacén! Exponlos y ganarán monedas "
                                           "para el museo."),
    "CarpetRefundTitleLocaleKey": ("The carpets are gone", "Adiós a las alfombras"),
    "CarpetRefundDescriptionLocaleKey": ("We took the carpets out of the museum. Here are your gems back:",
                                         "Hemos retirado las alfombras del museo. Te devolvemos tus gemas:"),
    "OnboardingDecoration2": ("Decorations make the museum shine, and visitors love them! Pick one, place it, and "
                              "open it once it is built.",
                              "¡Las decoraciones hacen brillar el museo y a los visitantes les encantan! Elige una, "
                              "colócala e inaugúrala cuando esté construida."),
}


def skeleton_length(layout):
    """The skeleton's length along z, from the bones' positions with their parents' offsets (turns left out)."""
    at = {}
    zs = []
    for bone in layout["bones"]:
        base = at.get(bone.get("parent"), [0, 0, 0]) if bone.get("parent") else [0, 0, 0]
        p = [base[i] + bone.get("position", [0, 0, 0])[i] for i in range(3)]
        at[bone["name"]] = p
        zs.append(p[2])
    return max(zs) - min(zs)


def size_class(length):
    for limit, dims in SIZE_CLASSES:
        if length <= limit:
            return dims
    return SIZE_CLASSES[-1][1]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    catalog_entries = [{"address": VISUAL, "type": "GameObject", "data": {"prefab": VISUAL}, "labels": []}]
    en, es = {}, {}
    dinos = []
    for path in sorted(glob.glob(os.path.join(ASSETS, "Configs", "Dinosaurs", "*.json"))):
        with open(path, encoding="utf-8") as f:
            dino = json.load(f)
        dinos.append((dino["id"], dino["dinossaurName"], skeleton_length(dino["skeleton"])))
    for _, name, length in sorted(dinos):
        dims = size_class(length)
        config = {"kind": "dinosaur", "id": name, "objectName": name, "dimensions": list(dims),
                  "inventoryImageSprite": "", "objectPrefab": VISUAL}
        rel = "Configs/Museum/Dinosaurs/%s.json" % name
        write(os.path.join(ASSETS, rel), config)
        catalog_entries.append({"address": "MuseumObjects/Dinosaurs/" + name, "type": "MuseumDinoConfig",
                                "file": rel, "labels": ["MuseumObjectConfig", "MuseumDinoConfig"]})
    for object_id, name_en, name_es, dims, color, shapes in DECORATIONS:
        key = "MuseumObject_%s" % object_id
        config = {"kind": "decoration", "id": object_id, "objectName": key, "dimensions": list(dims),
                  "inventoryImageSprite": "", "objectPrefab": VISUAL,
                  "color": [round(c, 3) for c in color],
                  "model": {"name": object_id, "bones": shapes}}
        rel = "Configs/Museum/Decorations/%s.json" % object_id
        write(os.path.join(ASSETS, rel), config)
        catalog_entries.append({"address": "MuseumObjects/Decorations/" + object_id,
                                "type": "MuseumDecorationConfig", "file": rel,
                                "labels": ["MuseumObjectConfig", "MuseumDecorationConfig"]})
        en[key], es[key] = name_en, name_es
    for key, (text_en, text_es) in TEXTS.items():
        en[key], es[key] = text_en, text_es
    write(os.path.join(ASSETS, "Localization", "Museum.json"), {"en": en, "es": es})

    # The catalogue: our entries replace their earlier versions, the rest stays in its order.
    catalog_path = os.path.join(ASSETS, "catalog.json")
    with open(catalog_path, encoding="utf-8") as f:
        catalog = json.load(f)
    ours = {e["address"] for e in catalog_entries}
    kept = [e for e in catalog["assets"]
            if e.get("address") not in ours and e.get("type") not in ("MuseumDinoConfig", "MuseumDecorationConfig")]
    lines = [json.dumps(e, ensure_ascii=False) for e in kept + catalog_entries]
    with open(catalog_path, "w", encoding="utf-8") as f:
        f.write('{\n  "assets": [\n    ' + ",\n    ".join(lines) + "\n  ]\n}\n")


if __name__ == "__main__":
    main()
