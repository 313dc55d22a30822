#!/usr/bin/env python3
"""Writes the dinosaur collection's content from the tables below:

- assets/Configs/Dinosaurs/<Name>.json: one configuration asset per dinosaur of src/balance/ContentNames.h
  (id, names, bones, diet, facts, rarity materials and the skeleton layout its model is built from);
- assets/Configs/Collections/<Id>.json and <Id>/<Item>.json: the collections and their items;
- assets/Localization/Collection.json: every name and fact in English and Spanish;
- assets/RemoteConfig/Collections.json and FossilQuality.json: the shipped remote defaults;
- with growth_content.py: each dinosaur's upgrades, poses and skins (in its asset), the chance-modifier weights,
  assets/RemoteConfig/Growth.json ("DnaResearch", "Pedestal", "DinoCosmetics") and assets/Localization/Growth.json;
- the matching entries of assets/catalog.json (other entries are kept as they are).

Run again after changing a table: python3 scripts/make-collection-content.py. The output is deterministic.

Skeletons are laid out in metres at the animal's real size: y up, the head towards +z, the hip joint at z = 0
and the feet on y = 0. Each bone the player finds is one mesh; bones that stand for several real bones (a
pair of legs, a back with its ribs) are made of parts.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import growth_content  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")

# ---- the dinosaurs ----
# id, name, digsite, plan, length (m), hip height (m), weight (kg or None), Spanish name, diet
DINOSAURS = [
    (1, "Stegosaurus", 0, "stegosaur", 9.0, 2.3, 5000, "Estegosaurio", "HERBIVORE"),
    (2, "Allosaurus", 0, "theropod", 8.5, 2.2, 2000, "Alosaurio", "CARNIVORE"),
    (3, "Camptosaurus", 0, "ornithopod", 6.0, 1.5, 1000, "Camptosaurio", "HERBIVORE"),
    (4, "Velociraptor", 1, "raptor", 2.0, 0.5, 15, "Velocirraptor", "CARNIVORE"),
    (5, "Protoceratops", 1, "protoceratops", 1.8, 0.6, 80, "Protoceratops", "HERBIVORE"),
    (6, "Oviraptor", 1, "oviraptor", 1.6, 0.6, 35, "Oviraptor", "OMNIVORE"),
    (7, "Triceratops", 2, "triceratops", 9.0, 2.4, 9000, "Tricerátops", "HERBIVORE"),
    (8, "Edmontosaurus", 2, "hadrosaur", 12.0, 3.0, 4000, "Edmontosaurio", "HERBIVORE"),
    (9, "Pachycephalosaurus", 2, "pachycephalosaur", 4.5, 1.4, 450, "Paquicefalosaurio", "HERBIVORE"),
    (10, "Tyrannosaurus", 2, "tyrannosaur", 12.3, 3.3, 8000, "Tiranosaurio", "CARNIVORE"),
    (11, "Spinosaurus", 3, "spinosaur", 14.0, 2.5, 7000, "Espinosaurio", "CARNIVORE"),
    (12, "Carcharodontosaurus", 3, "theropod", 12.0, 3.2, 6000, "Carcarodontosaurio", "CARNIVORE"),
    (13, "Cryolophosaurus", 4, "cryolophosaur", 6.5, 1.8, 465, "Criolofosaurio", "CARNIVORE"),
    (14, "Glacialisaurus", 4, "sauropodomorph", 6.0, 1.6, None, "Glacialisaurio", "HERBIVORE"),
    (15, "Iguanodon", 5, "iguanodont", 10.0, 2.8, 3000, "Iguanodonte", "HERBIVORE"),
    (16, "Mantellisaurus", 5, "iguanodont", 7.0, 2.0, 750, "Mantelisaurio", "HERBIVORE"),
    (17, "Archaeopteryx", 6, "raptor", 0.5, 0.15, 1, "Arqueoptérix", "CARNIVORE"),
    (18, "Compsognathus", 6, "raptor", 1.0, 0.25, 3, "Compsognato", "CARNIVORE"),
    (19, "Shunosaurus", 7, "sauropodomorph", 9.5, 2.4, 3000, "Shunosaurio", "HERBIVORE"),
    (20, "Gasosaurus", 7, "theropod", 4.0, 1.1, 150, "Gasosaurio", "CARNIVORE"),
    (21, "Torvosaurus", 8, "theropod", 10.0, 2.7, 4500, "Torvosaurio", "CARNIVORE"),
    (22, "Lourinhanosaurus", 8, "theropod", 4.5, 1.3, 160, "Lourinhanosaurio", "CARNIVORE"),
    (23, "Tarbosaurus", 9, "tyrannosaur", 10.0, 2.8, 5000, "Tarbosaurio", "CARNIVORE"),
    (24, "Saurolophus", 9, "hadrosaur", 12.0, 3.0, None, "Saurolofo", "HERBIVORE"),
    # The downloaded digsites' dinosaurs: their records and facts ship, their digsites' dig content is downloaded.
    (25, "Sinosauropteryx", 10, "raptor", 1.0, 0.25, 1, "Sinosauropteryx", "CARNIVORE"),
    (26, "Psittacosaurus", 10, "ornithopod", 2.0, 0.6, 20, "Psitacosaurio", "HERBIVORE"),
    (27, "Centrosaurus", 11, "triceratops", 5.5, 1.6, 2500, "Centrosaurio", "HERBIVORE"),
    (28, "Corythosaurus", 11, "hadrosaur", 9.0, 2.4, 3000, "Coritosaurio", "HERBIVORE"),
    (29, "Giraffatitan", 12, "sauropod", 22.0, 4.0, 30000, "Giraffatitan", "HERBIVORE"),
    (30, "Kentrosaurus", 12, "stegosaur", 4.5, 1.2, 1000, "Kentrosaurio", "HERBIVORE"),
    (31, "Herrerasaurus", 13, "theropod", 4.5, 1.2, 250, "Herrerasaurio", "CARNIVORE"),
    (32, "Eoraptor", 13, "theropod", 1.0, 0.3, 10, "Eoraptor", "OMNIVORE"),
]

# Bones per digsite, as the balance's first hour assumes (5, 6, 8, then 10).
BONES_BY_DIGSITE = {0: 5, 1: 6, 2: 8, 3: 10, 4: 10, 5: 10, 6: 10, 7: 10, 8: 10, 9: 10, 10: 10, 11: 10, 12: 10, 13: 10}

PERIODS = {
    "Stegosaurus": ("Late Jurassic, 155-150 million years ago", "Jurásico Superior, hace 155-150 millones de años"),
    "Allosaurus": ("Late Jurassic, 155-145 million years ago", "Jurásico Superior, hace 155-145 millones de años"),
    "Camptosaurus": ("Late Jurassic, 155-150 million years ago", "Jurásico Superior, hace 155-150 millones de años"),
    "Velociraptor": ("Late Cretaceous, 75-71 million years ago", "Cretácico Superior, hace 75-71 millones de años"),
    "Protoceratops": ("Late Cretaceous, 75-71 million years ago", "Cretácico Superior, hace 75-71 millones de años"),
    "Oviraptor": ("Late Cretaceous, about 75 million years ago", "Cretácico Superior, hace unos 75 millones de años"),
    "Triceratops": ("Late Cretaceous, 68-66 million years ago", "Cretácico Superior, hace 68-66 millones de años"),
    "Edmontosaurus": ("Late Cretaceous, 73-66 million years ago", "Cretácico Superior, hace 73-66 millones de años"),
    "Pachycephalosaurus": ("Late Cretaceous, 70-66 million years ago", "Cretácico Superior, hace 70-66 millones de años"),
    "Tyrannosaurus": ("Late Cretaceous, 68-66 million years ago", "Cretácico Superior, hace 68-66 millones de años"),
    "Spinosaurus": ("Late Cretaceous, 100-94 million years ago", "Cretácico Superior, hace 100-94 millones de años"),
    "Carcharodontosaurus": ("Late Cretaceous, 100-94 million years ago",
                            "Cretácico Superior, hace 100-94 millones de años"),
    "Cryolophosaurus": ("Early Jurassic, about 190 million years ago", "Jurásico Inferior, hace unos 190 millones de años"),
    "Glacialisaurus": ("Early Jurassic, about 190 million years ago", "Jurásico Inferior, hace unos 190 millones de años"),
    "Iguanodon": ("Early Cretaceous, 126-122 million years ago", "Cretácico Inferior, hace 126-122 millones de años"),
    "Mantellisaurus": ("Early Cretaceous, 126-125 million years ago", "Cretácico Inferior, hace 126-125 millones de años"),
    "Archaeopteryx": ("Late Jurassic, about 150 million years ago", "Jurásico Superior, hace unos 150 millones de años"),
    "Compsognathus": ("Late Jurassic, about 150 million years ago", "Jurásico Superior, hace unos 150 millones de años"),
    "Shunosaurus": ("Middle Jurassic, about 165 million years ago", "Jurásico Medio, hace unos 165 millones de años"),
    "Gasosaurus": ("Middle Jurassic, about 165 million years ago", "Jurásico Medio, hace unos 165 millones de años"),
    "Torvosaurus": ("Late Jurassic, 157-150 million years ago", "Jurásico Superior, hace 157-150 millones de años"),
    "Lourinhanosaurus": ("Late Jurassic, about 150 million years ago",
                         "Jurásico Superior, hace unos 150 millones de años"),
    "Tarbosaurus": ("Late Cretaceous, about 70 million years ago", "Cretácico Superior, hace unos 70 millones de años"),
    "Saurolophus": ("Late Cretaceous, about 70 million years ago", "Cretácico Superior, hace unos 70 millones de años"),
    "Sinosauropteryx": ("Early Cretaceous, about 125 million years ago",
                        "Cretácico Inferior, hace unos 125 millones de años"),
    "Psittacosaurus": ("Early Cretaceous, 125-100 million years ago", "Cretácico Inferior, hace 125-100 millones de años"),
    "Centrosaurus": ("Late Cretaceous, 76-75 million years ago", "Cretácico Superior, hace 76-75 millones de años"),
    "Corythosaurus": ("Late Cretaceous, 77-75 million years ago", "Cretácico Superior, hace 77-75 millones de años"),
    "Giraffatitan": ("Late Jurassic, 150-145 million years ago", "Jurásico Superior, hace 150-145 millones de años"),
    "Kentrosaurus": ("Late Jurassic, about 152 million years ago", "Jurásico Superior, hace unos 152 millones de años"),
    "Herrerasaurus": ("Late Triassic, about 231 million years ago", "Triásico Superior, hace unos 231 millones de años"),
    "Eoraptor": ("Late Triassic, about 231 million years ago", "Triásico Superior, hace unos 231 millones de años"),
}

# Short, true facts (measures in unit tags, converted to the player's unit system).
FACTS = {
    "Stegosaurus": (
        "The bony plates along its back had blood vessels inside. Its tail ended in four long spikes, nicknamed "
        "the \"thagomizer\".",
        "Las placas óseas de su lomo tenían vasos sanguíneos en su interior. Su cola terminaba en cuatro largas "
        "púas, apodadas «thagomizer»."),
    "Allosaurus": (
        "The most common big predator of the Morrison Formation. Remains of more than 40 of them were found in a "
        "single quarry in Utah.",
        "El gran depredador más común de la Formación Morrison. En una sola cantera de Utah se hallaron restos de "
        "más de 40 ejemplares."),
    "Camptosaurus": (
        "A plant eater that could walk on two legs or on all four. It cropped plants with a toothless beak and "
        "chewed them with its back teeth.",
        "Un herbívoro que podía andar a dos o a cuatro patas. Cortaba las plantas con un pico sin dientes y las "
        "masticaba con los dientes de atrás."),
    "Velociraptor": (
        "It was about the size of a turkey. Quill knobs on its forearm bone show that it had feathers.",
        "Tenía más o menos el tamaño de un pavo. Las marcas de las plumas en el hueso de su antebrazo muestran que "
        "tenía plumas."),
    "Protoceratops": (
        "A famous fossil shows one locked in a fight with a Velociraptor: the two were buried together.",
        "Un famoso fósil muestra uno enzarzado en una pelea con un Velocirraptor: los dos quedaron enterrados "
        "juntos."),
    "Oviraptor": (
        "Its name means \"egg thief\": it was found by a nest of eggs. Later finds showed that such eggs belonged "
        "to its own family.",
        "Su nombre significa «ladrón de huevos»: se encontró junto a un nido. Hallazgos posteriores mostraron que "
        "esos huevos eran de su propia familia."),
    "Triceratops": (
        "Its skull, frill included, could be more than <unit=m>2</unit> long. It lived at the very end of the age "
        "of dinosaurs.",
        "Su cráneo, con la gola, podía medir más de <unit=m>2</unit>. Vivió al final de la era de los "
        "dinosaurios."),
    "Edmontosaurus": (
        "A duck-billed dinosaur with hundreds of teeth packed in rows to grind plants. Some fossils kept "
        "impressions of its skin.",
        "Un dinosaurio de pico de pato con cientos de dientes apretados en filas para triturar plantas. Algunos "
        "fósiles conservan impresiones de su piel."),
    "Pachycephalosaurus": (
        "The dome on top of its skull was up to <unit=cm>25</unit> of solid bone.",
        "La cúpula de su cráneo tenía hasta <unit=cm>25</unit> de hueso macizo."),
    "Tyrannosaurus": (
        "It had one of the strongest bites of any land animal. Its largest teeth, root included, were about "
        "<unit=cm>30</unit> long.",
        "Tenía uno de los mordiscos más fuertes de todos los animales terrestres. Sus dientes más grandes, con la "
        "raíz, medían unos <unit=cm>30</unit>."),
    "Spinosaurus": (
        "Its back carried a sail of spines up to <unit=m>1.65</unit> tall, and it hunted fish in rivers. The first "
        "fossils found were destroyed in a bombing raid on Munich in 1944.",
        "Su lomo llevaba una vela de espinas de hasta <unit=m>1.65</unit> y cazaba peces en los ríos. Los primeros "
        "fósiles hallados se destruyeron en un bombardeo de Múnich en 1944."),
    "Carcharodontosaurus": (
        "Its name means \"shark-toothed lizard\": its teeth were flat and serrated like a great white shark's.",
        "Su nombre significa «lagarto con dientes de tiburón»: sus dientes eran planos y aserrados como los del "
        "tiburón blanco."),
    "Cryolophosaurus": (
        "The first meat-eating dinosaur named from Antarctica. Its crest ran across its head, from side to side.",
        "El primer dinosaurio carnívoro descrito en la Antártida. Su cresta cruzaba la cabeza de lado a lado."),
    "Glacialisaurus": (
        "Only parts of its leg and foot have been found. It lived in Antarctica beside Cryolophosaurus, when the "
        "land there was much warmer.",
        "Solo se han encontrado partes de su pata y de su pie. Vivió en la Antártida junto al Criolofosaurio, "
        "cuando aquellas tierras eran mucho más cálidas."),
    "Iguanodon": (
        "In 1878 coal miners at Bernissart, Belgium, found at least 38 Iguanodon skeletons deep underground. Its "
        "thumbs were sharp spikes.",
        "En 1878, unos mineros de Bernissart (Bélgica) hallaron bajo tierra al menos 38 esqueletos de "
        "Iguanodonte. Sus pulgares eran púas afiladas."),
    "Mantellisaurus": (
        "Named after Gideon Mantell, who described Iguanodon in 1825. It was smaller and lighter than Iguanodon.",
        "Debe su nombre a Gideon Mantell, que describió el Iguanodonte en 1825. Era más pequeño y ligero que el "
        "Iguanodonte."),
    "Archaeopteryx": (
        "Found in the fine limestone of Solnhofen in 1861, two years after Darwin's On the Origin of Species. It "
        "had feathered wings, but also teeth and a long bony tail.",
        "Se halló en la fina caliza de Solnhofen en 1861, dos años después de El origen de las especies de "
        "Darwin. Tenía alas con plumas, pero también dientes y una larga cola ósea."),
    "Compsognathus": (
        "One of the first small dinosaurs known from a nearly whole skeleton. The one from Solnhofen has a lizard "
        "in its belly: its last meal.",
        "Uno de los primeros dinosaurios pequeños conocidos por un esqueleto casi completo. El de Solnhofen tiene "
        "un lagarto en la tripa: su última comida."),
    "Shunosaurus": (
        "Known from many skeletons dug up at Dashanpu. Unlike most long-necked dinosaurs, it had a small bony club "
        "at the end of its tail.",
        "Se conoce por muchos esqueletos desenterrados en Dashanpu. A diferencia de casi todos los dinosaurios de "
        "cuello largo, tenía una pequeña maza ósea al final de la cola."),
    "Gasosaurus": (
        "Named after the gas company whose building work at Dashanpu uncovered its bones in the 1980s.",
        "Debe su nombre a la compañía de gas cuyas obras en Dashanpu sacaron a la luz sus huesos en los años "
        "ochenta."),
    "Torvosaurus": (
        "Torvosaurus gurneyi, named in 2014 from bones found near Lourinhã, is the largest land predator known "
        "from Europe.",
        "Torvosaurus gurneyi, descrito en 2014 a partir de huesos hallados cerca de Lourinhã, es el mayor "
        "depredador terrestre conocido de Europa."),
    "Lourinhanosaurus": (
        "Named after the town of Lourinhã in Portugal. More than 100 eggs found nearby, some with tiny embryos "
        "inside, are thought to be its own.",
        "Debe su nombre a la villa de Lourinhã, en Portugal. Se cree que son suyos más de 100 huevos hallados "
        "cerca, algunos con diminutos embriones dentro."),
    "Tarbosaurus": (
        "A close Asian relative of Tyrannosaurus. For its size its arms were even shorter than those of "
        "Tyrannosaurus.",
        "Un pariente asiático cercano del Tiranosaurio. Para su tamaño, sus brazos eran aún más cortos que los "
        "del Tiranosaurio."),
    "Saurolophus": (
        "A duck-billed dinosaur with a spike-shaped crest pointing back from its skull. It lived both in Mongolia "
        "and in North America.",
        "Un dinosaurio de pico de pato con una cresta en forma de púa que apuntaba hacia atrás desde el cráneo. "
        "Vivió tanto en Mongolia como en Norteamérica."),
    "Sinosauropteryx": (
        "Found in 1996, the first dinosaur known with a coat of simple feathers. Pigment traces in its fossils show "
        "that its tail was banded reddish brown and white.",
        "Hallado en 1996, fue el primer dinosaurio conocido con un plumaje de plumas sencillas. Restos de pigmento "
        "en sus fósiles muestran que su cola tenía franjas de color pardo rojizo y blanco."),
    "Psittacosaurus": (
        "Its name means \"parrot lizard\", for its beak. A fossil from Liaoning kept a tuft of long bristles along "
        "the top of its tail.",
        "Su nombre significa «lagarto loro», por su pico. Un fósil de Liaoning conserva un penacho de largas cerdas "
        "en lo alto de la cola."),
    "Centrosaurus": (
        "It had one long horn on its nose. Bone beds in Alberta hold the bones of hundreds of them, perhaps a herd "
        "drowned in a flood.",
        "Tenía un largo cuerno sobre la nariz. Unos lechos de huesos de Alberta guardan los restos de cientos de "
        "ellos, quizá una manada ahogada en una riada."),
    "Corythosaurus": (
        "Its name means \"helmet lizard\". Its hollow crest held the passages of its nose and may have made its "
        "calls louder.",
        "Su nombre significa «lagarto con casco». Su cresta hueca contenía los conductos de la nariz y quizá hacía "
        "más fuertes sus llamadas."),
    "Giraffatitan": (
        "A skeleton dug up at Tendaguru stands in the natural history museum of Berlin, more than <unit=m>13</unit> "
        "tall: one of the tallest mounted dinosaur skeletons in the world.",
        "Un esqueleto desenterrado en Tendaguru se alza en el museo de historia natural de Berlín, con más de "
        "<unit=m>13</unit> de alto: uno de los esqueletos de dinosaurio montados más altos del mundo."),
    "Kentrosaurus": (
        "A smaller African cousin of Stegosaurus. The plates along its neck and back gave way to long spikes over "
        "its hips and tail.",
        "Un primo africano y más pequeño del Estegosaurio. Las placas de su cuello y su lomo daban paso a largas "
        "púas sobre la cadera y la cola."),
    "Herrerasaurus": (
        "One of the earliest dinosaurs known. It is named after Victorino Herrera, the goat farmer who found its "
        "first bones in 1959.",
        "Uno de los dinosaurios más antiguos que se conocen. Debe su nombre a Victorino Herrera, el cabrero que "
        "halló sus primeros huesos en 1959."),
    "Eoraptor": (
        "Its name means \"dawn plunderer\". Only about <unit=m>1</unit> long, it had both curved, blade-like teeth "
        "and leaf-shaped ones, so it may have eaten both meat and plants.",
        "Su nombre significa «saqueador del amanecer». Medía solo <unit=m>1</unit> y tenía dientes curvos como "
        "cuchillas y otros en forma de hoja, así que quizá comía carne y plantas."),
}

BONE_NAMES = {
    "Skull": ("Skull", "Cráneo"),
    "Jaw": ("Jaw", "Mandíbula"),
    "Neck": ("Neck", "Cuello"),
    "Spine": ("Spine", "Columna"),
    "Ribcage": ("Ribcage", "Caja torácica"),
    "Pelvis": ("Pelvis", "Pelvis"),
    "Tail": ("Tail", "Cola"),
    "Forelimbs": ("Forelimbs", "Extremidades anteriores"),
    "Hindlimbs": ("Hind limbs", "Extremidades posteriores"),
    "LeftForelimb": ("Left forelimb", "Extremidad anterior izquierda"),
    "RightForelimb": ("Right forelimb", "Extremidad anterior derecha"),
    "LeftHindlimb": ("Left hind limb", "Extremidad posterior izquierda"),
    "RightHindlimb": ("Right hind limb", "Extremidad posterior derecha"),
}

# Which body groups each fossil stands for, by the number of bones.
BONE_GROUPS = {
    5: [("Skull", ["skull", "jaw"]), ("Spine", ["neck", "back", "pelvis"]), ("Tail", ["tail"]),
        ("Forelimbs", ["foreL", "foreR"]), ("Hindlimbs", ["hindL", "hindR"])],
    6: [("Skull", ["skull", "jaw"]), ("Neck", ["neck"]), ("Ribcage", ["back", "pelvis"]), ("Tail", ["tail"]),
        ("Forelimbs", ["foreL", "foreR"]), ("Hindlimbs", ["hindL", "hindR"])],
    8: [("Skull", ["skull"]), ("Jaw", ["jaw"]), ("Neck", ["neck"]), ("Ribcage", ["back"]), ("Pelvis", ["pelvis"]),
        ("Tail", ["tail"]), ("Forelimbs", ["foreL", "foreR"]), ("Hindlimbs", ["hindL", "hindR"])],
    10: [("Skull", ["skull"]), ("Jaw", ["jaw"]), ("Neck", ["neck"]), ("Ribcage", ["back"]), ("Pelvis", ["pelvis"]),
         ("Tail", ["tail"]), ("LeftForelimb", ["foreL"]), ("RightForelimb", ["foreR"]),
         ("LeftHindlimb", ["hindL"]), ("RightHindlimb", ["hindR"])],
}

# Body plans: shares of the length (skull, neck, back, tail), posture and extras.
PLANS = {
    "theropod": dict(skull=0.12, neck=0.10, back=0.24, tail=0.54, biped=True, arm=0.13, width=0.055,
                     neck_rise=0.45, skull_h=0.42),
    "raptor": dict(skull=0.13, neck=0.11, back=0.22, tail=0.54, biped=True, arm=0.22, width=0.05,
                   neck_rise=0.55, skull_h=0.38),
    "tyrannosaur": dict(skull=0.12, neck=0.08, back=0.25, tail=0.55, biped=True, arm=0.07, width=0.065,
                        neck_rise=0.40, skull_h=0.55),
    "spinosaur": dict(skull=0.11, neck=0.13, back=0.25, tail=0.51, biped=True, arm=0.16, width=0.05,
                      neck_rise=0.35, skull_h=0.25, sail=1.65),
    "cryolophosaur": dict(skull=0.11, neck=0.11, back=0.24, tail=0.54, biped=True, arm=0.14, width=0.05,
                          neck_rise=0.5, skull_h=0.42, crest=True),
    "oviraptor": dict(skull=0.11, neck=0.16, back=0.30, tail=0.43, biped=True, arm=0.30, width=0.07,
                      neck_rise=0.75, skull_h=0.9, crest_up=True),
    "ornithopod": dict(skull=0.09, neck=0.12, back=0.29, tail=0.50, biped=True, arm=0.28, width=0.07,
                       neck_rise=0.55, skull_h=0.45),
    "hadrosaur": dict(skull=0.10, neck=0.13, back=0.29, tail=0.48, biped=False, shoulder=0.62, width=0.07,
                      neck_rise=0.45, skull_h=0.38),
    "iguanodont": dict(skull=0.09, neck=0.12, back=0.30, tail=0.49, biped=False, shoulder=0.68, width=0.07,
                       neck_rise=0.5, skull_h=0.45, thumb=True),
    "pachycephalosaur": dict(skull=0.09, neck=0.10, back=0.29, tail=0.52, biped=True, arm=0.16, width=0.07,
                             neck_rise=0.6, skull_h=0.65, dome=True),
    "stegosaur": dict(skull=0.05, neck=0.10, back=0.35, tail=0.50, biped=False, shoulder=0.68, width=0.10,
                      neck_rise=-0.1, skull_h=0.45, plates=True, spikes=True),
    "triceratops": dict(skull=0.22, neck=0.04, back=0.38, tail=0.36, biped=False, shoulder=0.8, width=0.10,
                        neck_rise=0.1, skull_h=0.5, frill=1.0, horns=True),
    "protoceratops": dict(skull=0.22, neck=0.04, back=0.38, tail=0.36, biped=False, shoulder=0.75, width=0.10,
                          neck_rise=0.1, skull_h=0.55, frill=0.8),
    # A long-necked giant on four legs, its shoulders above its hips (as in Giraffatitan).
    "sauropod": dict(skull=0.03, neck=0.36, back=0.22, tail=0.39, biped=False, shoulder=1.15, width=0.06,
                     neck_rise=0.75, skull_h=0.5),
    "sauropodomorph": dict(skull=0.04, neck=0.26, back=0.25, tail=0.45, biped=True, arm=0.30, width=0.07,
                           neck_rise=0.55, skull_h=0.5),
}


def r(value):
    return round(value, 3)


def vec(*values):
    return [r(v) for v in values]


def euler_along(direction):
    """Euler angles (x, y, z; z = 0) that turn a bone's length axis (+y) onto `direction`."""
    dx, dy, dz = direction
    length = math.sqrt(dx * dx + dy * dy + dz * dz)
    dx, dy, dz = dx / length, dy / length, dz / length
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, dy))))
    yaw = math.degrees(math.atan2(dx, dz)) if math.hypot(dx, dz) > 1e-6 else 0.0
    return vec(pitch, yaw, 0)


def segment(a, b, thickness, shape="bone"):
    """A shape from point a to point b."""
    mid = [(a[i] + b[i]) / 2 for i in range(3)]
    d = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(c * c for c in d))
    return {"position": vec(*mid), "rotation": euler_along(d), "size": vec(thickness, max(length, 0.01), thickness),
            "shape": shape}


def block(center, size, shape="box", rotation=(0, 0, 0)):
    return {"position": vec(*center), "rotation": vec(*rotation), "size": vec(*size), "shape": shape}


def body(plan_name, length, hip, pose=None):
    """The parts of every body group, in model space. A pose raises or lowers the neck (`neck_rise`, added to the
    plan's) and lifts the tail (`tail_lift`, a share of the hip height at the tip)."""
    p = PLANS[plan_name]
    pose = pose or {}
    L = length
    thick = 0.022 * L
    half_width = p["width"] * L
    groups = {k: [] for k in ["skull", "jaw", "neck", "back", "pelvis", "tail", "foreL", "foreR", "hindL", "hindR"]}

    # Back: from the hip forwards to the shoulder.
    back_len = p["back"] * L
    shoulder_h = hip * (1.0 if p["biped"] else p["shoulder"])
    if p["biped"]:
        shoulder_h = hip * 1.02
    hip_pt = (0, hip + 0.02 * L, 0)
    shoulder_pt = (0, shoulder_h + 0.02 * L, back_len)
    groups["back"].append(segment(hip_pt, shoulder_pt, thick * 1.2))
    ribs = 6
    rib_len = 0.55 * hip if p["biped"] else 0.6 * shoulder_h
    for i in range(ribs):
        t = (i + 1) / (ribs + 1)
        z = back_len * t
        y = hip_pt[1] + (shoulder_pt[1] - hip_pt[1]) * t
        depth = rib_len * (0.6 + 0.4 * math.sin(math.pi * t))
        for side in (-1, 1):
            groups["back"].append(segment((side * 0.02 * L, y, z), (side * half_width, y - depth, z - 0.02 * L),
                                          0.006 * L + 0.01))
    if p.get("sail"):
        for i in range(7):
            t = (i + 0.5) / 7
            z = back_len * (0.05 + 0.9 * t)
            y = hip_pt[1] + (shoulder_pt[1] - hip_pt[1]) * t
            tall = p["sail"] * math.sin(math.pi * (0.15 + 0.7 * t))
            groups["back"].append(block((0, y + tall / 2, z), (0.03, tall, 0.18)))
    if p.get("plates"):
        for i in range(5):
            t = (i + 0.5) / 5
            z = back_len * (0.1 + 0.9 * t)
            y = hip_pt[1] + (shoulder_pt[1] - hip_pt[1]) * t
            size = 0.5 + 0.35 * math.sin(math.pi * (0.3 + 0.6 * t))
            groups["back"].append(block(((-1) ** i * 0.08, y + size * 0.45, z), (0.04, size, size * 0.9),
                                        rotation=(0, 0, (-1) ** i * 12)))

    # Pelvis: the hip bones around the joint.
    groups["pelvis"].append(block((0, hip + 0.01 * L, 0), (half_width * 1.1, 0.05 * L, 0.09 * L), "box"))
    groups["pelvis"].append(segment((0, hip, 0.01 * L), (0, hip - 0.1 * L, 0.05 * L), thick * 0.8))
    groups["pelvis"].append(segment((0, hip, -0.01 * L), (0, hip - 0.09 * L, -0.06 * L), thick * 0.8))

    # Tail: tapering segments, drooping a little.
    tail_len = p["tail"] * L
    segments = 5
    start = hip_pt
    for i in range(segments):
        t0, t1 = i / segments, (i + 1) / segments
        lift = pose.get("tail_lift", 0.0) * hip
        a = (0, hip_pt[1] - 0.25 * hip * t0 * t0 - 0.02 * L * t0 + lift * t0, -tail_len * t0)
        b = (0, hip_pt[1] - 0.25 * hip * t1 * t1 - 0.02 * L * t1 + lift * t1, -tail_len * t1)
        groups["tail"].append(segment(a, b, thick * (1.1 - 0.85 * t0)))
        start = b
    if p.get("spikes"):
        end = start
        for side in (-1, 1):
            for k in (0, 1):
                base = (side * 0.05, end[1] + 0.05, end[2] + 0.25 + k * 0.35)
                tip = (side * 0.55, end[1] + 0.35, end[2] + 0.1 + k * 0.35)
                groups["tail"].append(segment(base, tip, 0.06, "capsule"))

    # Neck and head.
    neck_len = p["neck"] * L
    rise = max(-0.9, min(0.95, p["neck_rise"] + pose.get("neck_rise", 0.0)))
    neck_end = (0, shoulder_pt[1] + rise * neck_len, shoulder_pt[2] + neck_len * math.sqrt(max(0.0, 1 - rise * rise)))
    groups["neck"].append(segment(shoulder_pt, neck_end, thick * 0.9))
    skull_len = p["skull"] * L
    skull_h = p["skull_h"] * skull_len
    skull_w = min(skull_h, 0.45 * skull_len)
    skull_c = (0, neck_end[1] + 0.1 * skull_h, neck_end[2] + 0.45 * skull_len)
    groups["skull"].append(block(skull_c, (skull_w, skull_h, skull_len), "sphere"))
    jaw_front = (0, skull_c[1] - 0.45 * skull_h, skull_c[2] + 0.45 * skull_len)
    jaw_back = (0, skull_c[1] - 0.3 * skull_h, skull_c[2] - 0.35 * skull_len)
    groups["jaw"].append(segment(jaw_back, jaw_front, max(0.012 * L, 0.12 * skull_h)))
    if p.get("crest"):
        groups["skull"].append(block((0, skull_c[1] + 0.55 * skull_h, skull_c[2] - 0.05 * skull_len),
                                     (skull_w * 1.1, 0.35 * skull_h, 0.06 * skull_len)))
    if p.get("crest_up"):
        groups["skull"].append(block((0, skull_c[1] + 0.55 * skull_h, skull_c[2] + 0.1 * skull_len),
                                     (0.2 * skull_w, 0.45 * skull_h, 0.45 * skull_len)))
    if p.get("dome"):
        groups["skull"].append(block((0, skull_c[1] + 0.35 * skull_h, skull_c[2] - 0.1 * skull_len),
                                     (skull_w * 1.05, 0.55 * skull_h, 0.55 * skull_len), "sphere"))
    if p.get("frill"):
        frill = p["frill"] * skull_len * 0.7
        groups["skull"].append(block((0, skull_c[1] + 0.35 * frill, skull_c[2] - 0.45 * skull_len),
                                     (frill * 1.1, frill, 0.05 * skull_len), "sphere", rotation=(-35, 0, 0)))
    if p.get("horns"):
        for side in (-1, 1):
            base = (side * 0.22 * skull_w, skull_c[1] + 0.4 * skull_h, skull_c[2] - 0.05 * skull_len)
            tip = (side * 0.35 * skull_w, base[1] + 0.45 * skull_len, base[2] + 0.45 * skull_len)
            groups["skull"].append(segment(base, tip, 0.06 * skull_len, "capsule"))
        nose = (0, skull_c[1] + 0.25 * skull_h, skull_c[2] + 0.32 * skull_len)
        groups["skull"].append(segment(nose, (0, nose[1] + 0.18 * skull_len, nose[2] + 0.06 * skull_len),
                                       0.07 * skull_len, "capsule"))

    # Legs.
    for side, group in ((-1, "hindL"), (1, "hindR")):
        x = side * half_width * 0.75
        hip_j = (x, hip, 0)
        knee = (x, 0.55 * hip, 0.14 * hip)
        ankle = (x, 0.16 * hip, -0.08 * hip)
        toe = (x, 0.04, 0.14 * hip if p["biped"] else 0.05 * hip)
        groups[group] += [segment(hip_j, knee, thick * 1.1), segment(knee, ankle, thick * 0.95),
                          segment(ankle, toe, thick * 0.7),
                          block((x, 0.03, toe[2] + 0.06 * hip), (thick * 2.2, 0.05, 0.18 * hip))]
    for side, group in ((-1, "foreL"), (1, "foreR")):
        x = side * half_width * 0.8
        sh = (x, shoulder_pt[1] - 0.25 * (shoulder_pt[1] - 0.6 * hip if p["biped"] else shoulder_h * 0.3),
              shoulder_pt[2] - 0.02 * L)
        if p["biped"]:
            arm = p["arm"] * L
            elbow = (x, sh[1] - 0.55 * arm, sh[2] + 0.15 * arm)
            hand = (x, elbow[1] - 0.25 * arm, elbow[2] + 0.4 * arm)
            groups[group] += [segment(sh, elbow, thick * 0.6), segment(elbow, hand, thick * 0.5),
                              block(hand, (thick * 0.9, thick * 0.5, 0.2 * arm))]
        else:
            elbow = (x, 0.55 * shoulder_h, sh[2] - 0.05 * shoulder_h)
            wrist = (x, 0.12 * shoulder_h, sh[2] + 0.03 * shoulder_h)
            groups[group] += [segment(sh, elbow, thick * 0.9), segment(elbow, wrist, thick * 0.75),
                              block((x, 0.04, wrist[2] + 0.04 * shoulder_h), (thick * 2, 0.06, 0.12 * shoulder_h))]
            if p.get("thumb"):
                groups[group].append(segment((x, 0.1, wrist[2] + 0.05), (x + side * 0.05, 0.3, wrist[2] + 0.2),
                                             0.05, "capsule"))
    return groups


def to_bone(name, parts):
    """One fossil: its parts around their common centre, or a single shape of its own."""
    if len(parts) == 1:
        bone = {"name": name}
        bone.update(parts[0])
        return bone
    centre = [sum(p["position"][i] for p in parts) / len(parts) for i in range(3)]
    local = []
    for part in parts:
        moved = dict(part)
        moved["position"] = vec(*[part["position"][i] - centre[i] for i in range(3)])
        local.append(moved)
    return {"name": name, "position": vec(*centre), "parts": local}


RARITY_MATERIALS = [
    {"rarity": "POOR", "material": {"name": "Fossil Poor", "color": [0.55, 0.5, 0.42, 1]}},
    {"rarity": "AVERAGE", "material": {"name": "Fossil Average", "color": [0.86, 0.8, 0.66, 1]}},
    {"rarity": "SUPERB", "material": {"name": "Fossil Superb", "color": [0.95, 0.78, 0.35, 1]}},
]


def dinosaur_asset(entry):
    dino_id, name, digsite, plan, length, hip, weight, _, diet = entry
    bones = BONE_GROUPS[BONES_BY_DIGSITE[digsite]]

    def laid_out(pose):
        groups = body(plan, length, hip, pose)
        return [to_bone(bone, [part for group in members for part in groups[group]]) for bone, members in bones]

    layout = laid_out(None)
    return {
        "id": dino_id,
        "dinossaurName": name,
        "nameLocaleKey": "DinoName_" + name,
        "image": "DinoCards/" + name,  # the catalogue card's picture, drawn by gen-sprites.py
        "fossilConfigs": [{"name": bone, "nameLocaleKey": "BoneName_" + bone} for bone, _ in bones],
        "upgradeConfigs": growth_content.upgrade_configs(name, diet),
        "poseConfigs": growth_content.pose_configs(name, diet, layout, laid_out),
        "skinConfigs": growth_content.skin_configs(name),
        "rarityMaterials": RARITY_MATERIALS,
        "dinopediaInformation": {
            "foodType": diet,
            "weightLocaleKey": "DinoWeight_" + name,
            "lengthLocaleKey": "DinoLength_" + name,
            "periodLocaleKey": "DinoPeriod_" + name,
            "descriptionLocaleKey": "DinoDescription_" + name,
            "cameraDistance": r(max(2.5, 1.35 * length)),
            "cameraHeight": r(0.6 * hip),
        },
        "skeleton": {"name": name + "Skeleton", "bones": layout},
    }


# ---- collections ----
# id, English and Spanish names, decoration, rewards, items (id, English, Spanish, digsites)
COLLECTIONS = [
    ("TraceFossils", "Trace fossils", "Icnofósiles", "Globe_Pangaea", [("SOFT", 800), ("HARD", 10)], [
        ("Footprint", "Three-toed footprint", "Huella de tres dedos", [0, 2, 8]),
        ("Coprolite", "Coprolite", "Coprolito", [0, 3]),
        ("Gastrolith", "Gastrolith", "Gastrolito", [1, 4]),
        ("EggshellFragment", "Eggshell fragment", "Fragmento de cáscara de huevo", [1, 2, 8]),
    ]),
    ("AncientPlants", "Ancient plants", "Plantas antiguas", "Fountain_Stone", [("SOFT", 1500), ("HARD", 15)], [
        ("FernFrond", "Fern frond", "Fronda de helecho", [0, 5, 7]),
        ("CycadCone", "Cycad cone", "Cono de cícada", [0, 1]),
        ("GinkgoLeaf", "Ginkgo leaf", "Hoja de ginkgo", [2, 4]),
        ("PetrifiedWood", "Petrified wood", "Madera petrificada", [3, 4, 9]),
    ]),
    ("FossilHunters", "Tools of the fossil hunters", "Herramientas de los cazadores de fósiles", "Statue_Anning",
     [("SOFT", 3000), ("HARD", 25)], [
        ("RockHammer", "Rock hammer", "Martillo de geólogo", [1, 2]),
        ("FieldNotebook", "Field notebook", "Cuaderno de campo", [2, 3]),
        ("HandLens", "Hand lens", "Lupa de mano", [3, 5, 6]),
        ("DustingBrush", "Dusting brush", "Pincel para el polvo", [4, 5]),
    ]),
]

# Per digsite id: chance of an item, chance that it is a new one.
DIGSITE_CHANCES = {0: (0.25, 0.75), 1: (0.3, 0.7), 2: (0.3, 0.7), 3: (0.35, 0.65), 4: (0.35, 0.65), 5: (0.4, 0.6),
                   6: (0.4, 0.6), 7: (0.4, 0.6), 8: (0.45, 0.55), 9: (0.45, 0.55)}

COLLECTION_ADDRESS = "Assets/_Cretavale/Scriptable Objects/CollectionItems/{0}.asset"


def write_json(path, value, indent=2):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(value, out, ensure_ascii=False, indent=indent)
        out.write("\n")


def main():
    texts = {"en": {}, "es": {}}
    catalog_entries = []

    for diet, en, es in (("Carn", "Carnivore", "Carnívoro"), ("Herb", "Herbivore", "Herbívoro"),
                         ("Omni", "Omnivore", "Omnívoro")):
        texts["en"]["DinoDietType%sLocaleKey" % diet] = en
        texts["es"]["DinoDietType%sLocaleKey" % diet] = es
    for bone, (en, es) in BONE_NAMES.items():
        texts["en"]["BoneName_" + bone] = en
        texts["es"]["BoneName_" + bone] = es

    for entry in DINOSAURS:
        dino_id, name, digsite, plan, length, hip, weight, spanish, diet = entry
        asset = dinosaur_asset(entry)
        write_json(os.path.join(ASSETS, "Configs", "Dinosaurs", name + ".json"), asset)
        catalog_entries.append({"address": "Dinosaurs/" + name, "type": "DinossaurConfig",
                                "file": "Configs/Dinosaurs/%s.json" % name, "labels": ["DinossaurConfig"]})
        texts["en"]["DinoName_" + name] = name
        texts["es"]["DinoName_" + name] = spanish
        length_text = "<unit=m>%s</unit>" % ("%g" % length)
        texts["en"]["DinoLength_" + name] = length_text
        texts["es"]["DinoLength_" + name] = length_text
        if weight is None:
            texts["en"]["DinoWeight_" + name] = "Unknown"
            texts["es"]["DinoWeight_" + name] = "Desconocido"
        else:
            texts["en"]["DinoWeight_" + name] = "<unit=kg>%d</unit>" % weight
            texts["es"]["DinoWeight_" + name] = "<unit=kg>%d</unit>" % weight
        texts["en"]["DinoPeriod_" + name], texts["es"]["DinoPeriod_" + name] = PERIODS[name]
        texts["en"]["DinoDescription_" + name], texts["es"]["DinoDescription_" + name] = FACTS[name]

    collection_configs = []
    for collection_id, en, es, decoration, rewards, items in COLLECTIONS:
        key = "CollectionName_" + collection_id
        texts["en"][key], texts["es"][key] = en, es
        write_json(os.path.join(ASSETS, "Configs", "Collections", collection_id + ".json"),
                   {"Id": collection_id, "NameLocaleKey": key, "Icon": "CollectionIcons/" + collection_id})
        catalog_entries.append({"address": COLLECTION_ADDRESS.format(collection_id), "type": "CollectionSO",
                                "file": "Configs/Collections/%s.json" % collection_id, "labels": ["CollectionSO"]})
        item_configs = []
        for item_id, item_en, item_es, digsites in items:
            item_key = "CollectionItemName_%s_%s" % (collection_id, item_id)
            texts["en"][item_key], texts["es"][item_key] = item_en, item_es
            write_json(os.path.join(ASSETS, "Configs", "Collections", collection_id, item_id + ".json"),
                       {"Id": item_id, "NameLocaleKey": item_key,
                        "Icon": "CollectionIcons/%s/%s" % (collection_id, item_id)})
            catalog_entries.append({"address": "CollectionItems/%s/%s" % (collection_id, item_id),
                                    "type": "CollectionItemSO",
                                    "file": "Configs/Collections/%s/%s.json" % (collection_id, item_id),
                                    "labels": ["Collection_" + collection_id]})
            item_configs.append({"CollectionItemId": item_id, "AvailableInDigsites": digsites})
        collection_configs.append({"CollectionId": collection_id, "DecorationRewardId": decoration,
                                   "CollectionItemsItemConfigs": item_configs,
                                   "RewardConfigs": [{"CreditId": c, "Amount": a} for c, a in rewards]})

    write_json(os.path.join(ASSETS, "Localization", "Collection.json"), texts)

    write_json(os.path.join(ASSETS, "RemoteConfig", "Collections.json"), {
        "AvailableCollections": {
            "DigsiteToUnlockFeature": 2,
            "CollectionItemAnalysisTime": 120,
            "DigsiteSpawnableLayers": [1, 2],
            "RepeatedObjectRewardConfig": {"CreditId": "RESEARCH", "Amount": 5},
            "CollectionConfigs": collection_configs,
        },
        "CollectionDigsitesBalancing": {
            "AppearStreakLimit": 2,
            "NonAppearStreakLimit": 3,
            "AppearanceStreakPenaltyDuration": 2,
            "NewObjectAppearanceStreakLimit": 3,
            "RepeatedObjectAppearanceStreakLimit": 2,
            "DigsiteBalancingConfigs": {str(d): {"AppearChance": a, "ChooseNewChance": n}
                                        for d, (a, n) in DIGSITE_CHANCES.items()},
        },
    })

    # Better odds further on: the first three digsites 70/25/5, the later ones 60/30/10; the research timeline's
    # better-chance steps improve on them.
    def weights(entry):
        return [70, 25, 5] if entry[2] < 3 else [60, 30, 10]

    write_json(os.path.join(ASSETS, "RemoteConfig", "FossilQuality.json"), {
        "FossilQuality": {"FossilQualityConfigDict": {
            str(entry[0]): {"BaseQualityChances": weights(entry),
                            "ChanceModifierUpgradesDict": growth_content.chance_modifiers(weights(entry))}
            for entry in DINOSAURS}},
    })

    with open(os.path.join(ASSETS, "StreamingAssets", "Dinossaurs.json"), encoding="utf-8") as f:
        balance = {record["name"]: record for record in json.load(f)["dinossaurs"]}
    write_json(os.path.join(ASSETS, "RemoteConfig", "Growth.json"),
               growth_content.remote_defaults(DINOSAURS, balance))
    growth_en, growth_es = growth_content.texts()
    write_json(os.path.join(ASSETS, "Localization", "Growth.json"), {"en": growth_en, "es": growth_es})

    # The catalogue: our entries replace their earlier versions, the rest stays in its order.
    catalog_path = os.path.join(ASSETS, "catalog.json")
    with open(catalog_path, encoding="utf-8") as f:
        catalog = json.load(f)
    ours = {"DinossaurConfig", "CollectionSO", "CollectionItemSO"}
    kept = [e for e in catalog["assets"] if e.get("type") not in ours]
    lines = [json.dumps(e, ensure_ascii=False) for e in kept + catalog_entries]
    with open(catalog_path, "w", encoding="utf-8") as f:
        f.write("{\n  \"assets\": [\n    " + ",\n    ".join(lines) + "\n  ]\n}\n")


if __name__ == "__main__":
    main()
