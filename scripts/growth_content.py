"""Growing each dinosaur: its upgrades, research timeline, pedestal levels, skins and poses.

Used by make-collection-content.py, which writes the dinosaur assets; the numbers are explained in docs/growth.md.
The upgrade icons these tables name are drawn by gen-sprites.py.
"""

# ---- pedestals: level 0 is the wooden pedestal every dinosaur starts on ----
# (type, income factor); pedestal0N buys level N.
PEDESTAL_LEVELS = [("WOOD", 1.0), ("STONE", 1.1), ("MARBLE", 1.25), ("COPPER", 1.4), ("SILVER", 1.6), ("GOLD", 1.8)]
PEDESTAL_NAMES = {
    "STONE": ("Stone pedestal", "Pedestal de piedra"),
    "MARBLE": ("Marble pedestal", "Pedestal de mármol"),
    "COPPER": ("Copper pedestal", "Pedestal de cobre"),
    "SILVER": ("Silver pedestal", "Pedestal de plata"),
    "GOLD": ("Gold pedestal", "Pedestal de oro"),
}

# ---- the research timeline: (upgrade id, DNA in units of the digsite's step, currency, price rule) ----
# Price rules: "base" times the dinosaur's first older upgrade cost (15-120 RESEARCH), "income" times its soft
# currency per minute, "hard" times the digsite's hard-currency step.
TIMELINE = [
    ("pedestal01", 1, "RESEARCH", ("base", 1)),
    ("chance01", 2, "RESEARCH", ("base", 2)),
    ("pose01", 2, "SOFT", ("income", 50)),
    ("pedestal02", 3, "RESEARCH", ("base", 3)),
    ("skin01", 3, "HARD", ("hard", 1)),
    ("chance02", 4, "RESEARCH", ("base", 5)),
    ("pedestal03", 5, "RESEARCH", ("base", 8)),
    ("skin02", 5, "HARD", ("hard", 2.5)),
    ("pedestal04", 6, "RESEARCH", ("base", 12)),
    ("pose02", 6, "SOFT", ("income", 150)),
    ("pedestal05", 8, "RESEARCH", ("base", 20)),
]
# DNA of one timeline unit, by digsite: later dinosaurs have more bones and so more repeats to give.
DNA_STEP = {0: 10, 1: 12, 2: 15, 3: 20, 4: 25, 5: 30, 6: 35, 7: 40, 8: 45, 9: 50, 10: 55, 11: 60, 12: 65, 13: 70}
# Hard-currency step of the skins, by digsite.
HARD_STEP = {0: 10, 1: 10, 2: 15, 3: 15, 4: 20, 5: 20, 6: 25, 7: 25, 8: 30, 9: 30, 10: 35, 11: 35, 12: 40, 13: 40}

# DNA per fossil by stars; only repeats bring DNA at the reveal.
FOSSIL_DNA = {"New": (2, 4, 6), "Repeated": (5, 10, 20)}

# ---- fossil quality: better chances, by the dinosaur's base weights ----
CHANCE_MODIFIERS = {
    (70, 25, 5): {"chance01": [55, 35, 10], "chance02": [40, 40, 20]},
    (60, 30, 10): {"chance01": [45, 38, 17], "chance02": [30, 42, 28]},
}

# ---- poses: key, English, Spanish, and how the skeleton moves (neck raised or lowered, tail lifted) ----
POSES = {
    "Standing": ("Standing", "De pie", {}),
    "Grazing": ("Grazing", "Pastando", {"neck_rise": -0.6, "tail_lift": -0.05}),
    "Alert": ("On alert", "Alerta", {"neck_rise": 0.35, "tail_lift": 0.15}),
    "Stalking": ("Stalking", "Acechando", {"neck_rise": -0.35, "tail_lift": 0.05}),
    "Roaring": ("Roaring", "Rugiendo", {"neck_rise": 0.4, "tail_lift": 0.2}),
    "Foraging": ("Foraging", "Buscando comida", {"neck_rise": -0.55, "tail_lift": 0.05}),
}
# (first pose, second pose) by diet; every dinosaur also has Standing, its default.
POSES_BY_DIET = {"HERBIVORE": ("Grazing", "Alert"), "CARNIVORE": ("Stalking", "Roaring"),
                 "OMNIVORE": ("Foraging", "Alert")}
POSE_PARTS = (8, 15)

# ---- skins: bone materials for poor, average and superb bones ----
SKINS = {
    "Natural": ("Natural bone", "Hueso natural",
                [[0.55, 0.5, 0.42, 1], [0.86, 0.8, 0.66, 1], [0.95, 0.78, 0.35, 1]]),
    "Amber": ("Amber", "Ámbar", [[0.72, 0.4, 0.1, 1], [0.9, 0.55, 0.14, 1], [1.0, 0.72, 0.22, 1]]),
    "Obsidian": ("Obsidian", "Obsidiana", [[0.1, 0.09, 0.12, 1], [0.18, 0.16, 0.22, 1], [0.3, 0.26, 0.4, 1]]),
}
SKIN_ORDER = ("Natural", "Amber", "Obsidian")
SKIN_PARTS = (10, 20)

# The first pose and the first skin add this share of the dinosaur's base income, at least 1 a minute.
POSE_BONUS_SHARE = 0.2
SKIN_BONUS_SHARE = 0.3

PREVIEW = "UpgradeIcons/UpgradePreview/"


def pedestal_type(level):
    return PEDESTAL_LEVELS[level][0]


def title(type_name):
    return type_name.capitalize()


def upgrade_configs(name, diet):
    first_pose, second_pose = POSES_BY_DIET[diet]
    configs = []
    for upgrade_id, _, _, _ in TIMELINE:
        kind = upgrade_id[:-2]
        level = int(upgrade_id[-2:])
        if kind == "pedestal":
            look = title(pedestal_type(level))
            configs.append({"upgradeId": upgrade_id, "type": "Pedestal",
                            "upgradeIconImageFileName": "Pedestal_" + look,
                            "upgradePreviewIconImageFileName": "Pedestal_" + look,
                            "nameLocaleKey": "PedestalUpgradeName_" + look,
                            "descriptionLocaleKey": "PedestalUpgradeDescription"})
        elif kind == "chance":
            configs.append({"upgradeId": upgrade_id, "type": "ChanceModifier",
                            "upgradeIconImageFileName": "BetterChances_%d" % level,
                            "nameLocaleKey": "BetterChancesLevel%dLocaleKey" % level,
                            "descriptionLocaleKey": "BetterChancesLevel%dDescriptionLocaleKey" % level})
        elif kind == "pose":
            key = first_pose if level == 1 else second_pose
            configs.append({"upgradeId": upgrade_id, "type": "PoseFeature",
                            "upgradeIconImageFileName": "PoseFeature",
                            "upgradePreviewIconImageFileName": "Pose_" + key,
                            "nameLocaleKey": "PoseUpgradeName_" + key,
                            "descriptionLocaleKey": "PoseUpgradeDescription",
                            "poseToUnlockWhenPurchased": "%s-%s" % (name, key)})
        else:
            key = SKIN_ORDER[level]
            configs.append({"upgradeId": upgrade_id, "type": "SkinFeature",
                            "upgradeIconImageFileName": "SkinFeature",
                            "upgradePreviewIconImageFileName": "Skin_" + key,
                            "nameLocaleKey": "SkinUpgradeName_" + key,
                            "descriptionLocaleKey": "SkinUpgradeDescription",
                            "skinToUnlockWhenPurchased": "%s-%s" % (name, key)})
    return configs


def pose_configs(name, diet, base_bones, bones_in_pose):
    """The poses of a dinosaur. `bones_in_pose(params)` lays the skeleton out in a pose; only the bones that move
    are written."""
    configs = []
    for key in ("Standing",) + POSES_BY_DIET[diet]:
        moved = []
        if POSES[key][2]:
            by_name = {bone["name"]: bone for bone in base_bones}
            moved = [bone for bone in bones_in_pose(POSES[key][2]) if bone != by_name[bone["name"]]]
        configs.append({"poseId": "%s-%s" % (name, key), "animationName": key, "poseNameString": "PoseName_" + key,
                        "poseSprite": PREVIEW + "PoseFeature/Pose_" + key, "isDefault": key == "Standing",
                        "boneOverrides": moved})
    return configs


def skin_configs(name):
    configs = []
    for key in SKIN_ORDER:
        _, _, colours = SKINS[key]
        configs.append({"skinId": "%s-%s" % (name, key), "skinName": "SkinName_" + key,
                        "skinSprite": PREVIEW + "SkinFeature/Skin_" + key, "isDefault": key == "Natural",
                        "skinMaterials": [{"name": "%s %s" % (key, rarity), "color": colour}
                                          for rarity, colour in zip(("Poor", "Average", "Superb"), colours)]})
    return configs


def chance_modifiers(base_weights):
    return CHANCE_MODIFIERS[tuple(base_weights)]


def price(rule, balance, digsite):
    kind, factor = rule
    if kind == "base":
        return int(round(balance["upgrades"][0]["cost"] * factor))
    if kind == "income":
        return int(round(balance["softCurrencyPerMinute"] * factor))
    return int(round(HARD_STEP[digsite] * factor))


def remote_defaults(dinosaurs, balance_by_name):
    """The shipped "DnaResearch", "Pedestal" and "DinoCosmetics" values. `dinosaurs` are the rows of
    make-collection-content.py."""
    research = {}
    pedestals = {}
    cosmetics = {}
    for dino_id, name, digsite, _, _, _, _, _, diet in dinosaurs:
        balance = balance_by_name[name]
        research[str(dino_id)] = {
            "UpgradesPriority": [upgrade_id for upgrade_id, _, _, _ in TIMELINE],
            "DnaUnlockRequirementsArray": [
                {"DnaNeeded": units * DNA_STEP[digsite], "PurchaseCost": price(rule, balance, digsite),
                 "CurrencyType": currency} for _, units, currency, rule in TIMELINE],
        }
        pedestals[str(dino_id)] = [{"scMultiplier": factor, "pedestalType": look}
                                   for look, factor in PEDESTAL_LEVELS]
        first_pose, second_pose = POSES_BY_DIET[diet]
        parts = {first_pose: POSE_PARTS[0], second_pose: POSE_PARTS[1],
                 SKIN_ORDER[1]: SKIN_PARTS[0], SKIN_ORDER[2]: SKIN_PARTS[1]}
        income = balance["softCurrencyPerMinute"]
        cosmetics[str(dino_id)] = {
            "FirstPoseUnlockedIncomeBonus": max(1, int(round(POSE_BONUS_SHARE * income))),
            "FirstSkinUnlockedIncomeBonus": max(1, int(round(SKIN_BONUS_SHARE * income))),
            "CosmeticToPartsRequiredDict": parts,
        }
    dna = {"DinoDnaResearchConfigDict": research}
    for family, amounts in FOSSIL_DNA.items():
        for stars, amount in enumerate(amounts, start=1):
            dna["%sFossil%dStarDnaAmount" % (family, stars)] = amount
    return {"DnaResearch": dna, "Pedestal": {"dinoConfigs": pedestals},
            "DinoCosmetics": {"CosmeticsConfigPerDinoDict": cosmetics}}


def texts():
    en, es = {}, {}
    for look, (english, spanish) in PEDESTAL_NAMES.items():
        en["PedestalUpgradeName_" + title(look)] = english
        es["PedestalUpgradeName_" + title(look)] = spanish
    en["PedestalUpgradeDescription"] = "A finer pedestal: this dinosaur earns more coins in the museum."
    es["PedestalUpgradeDescription"] = "Un pedestal más noble: este dinosaurio gana más monedas en el museo."
    for level, (english, spanish) in ((1, ("Better fossils I", "Mejores fósiles I")),
                                      (2, ("Better fossils II", "Mejores fósiles II"))):
        en["BetterChancesLevel%dLocaleKey" % level] = english
        es["BetterChancesLevel%dLocaleKey" % level] = spanish
    en["BetterChancesLevel1DescriptionLocaleKey"] = "New fossils of this dinosaur come out of the ground in better shape."
    es["BetterChancesLevel1DescriptionLocaleKey"] = "Los fósiles nuevos de este dinosaurio salen de la tierra en mejor estado."
    en["BetterChancesLevel2DescriptionLocaleKey"] = "Even better odds of finding superb fossils of this dinosaur."
    es["BetterChancesLevel2DescriptionLocaleKey"] = "Aún más posibilidades de encontrar fósiles excelentes de este dinosaurio."
    for key, (english, spanish, _) in POSES.items():
        en["PoseName_" + key] = english
        es["PoseName_" + key] = spanish
        en["PoseUpgradeName_" + key] = "Pose: " + english.lower()
        es["PoseUpgradeName_" + key] = "Postura: " + spanish.lower()
    en["PoseUpgradeDescription"] = "A new pose for this dinosaur's skeleton in the museum."
    es["PoseUpgradeDescription"] = "Una postura nueva para el esqueleto de este dinosaurio en el museo."
    for key, (english, spanish, _) in SKINS.items():
        en["SkinName_" + key] = english
        es["SkinName_" + key] = spanish
        en["SkinUpgradeName_" + key] = "Skin: " + english.lower()
        es["SkinUpgradeName_" + key] = "Aspecto: " + spanish.lower()
    en["SkinUpgradeDescription"] = "New bone colours for this dinosaur's skeleton."
    es["SkinUpgradeDescription"] = "Nuevos colores para los huesos del esqueleto de este dinosaurio."
    return en, es
