#pragma once

// The names of the game's content, in one place. The shipped balance files, the remote defaults and the later
// content (dinosaur and museum configuration assets, digsite scenes, block templates) use exactly these keys;
// a test checks the shipped files against this list.

#include <array>
#include <string_view>

namespace Cretavale::ContentNames
{

struct Dinosaur
{
    int id;                  // catalogue id, used in every table and save
    std::string_view name;   // balance name and configuration asset name
    int digsite;             // the digsite whose ground holds it
};

// Real dinosaurs, grouped by the fossil site they are known from.
inline constexpr std::array<Dinosaur, 32> Dinosaurs = {{
    {1, "Stegosaurus", 0},
    {2, "Allosaurus", 0},
    {3, "Camptosaurus", 0},
    {4, "Velociraptor", 1},
    {5, "Protoceratops", 1},
    {6, "Oviraptor", 1},
    {7, "Triceratops", 2},
    {8, "Edmontosaurus", 2},
    {9, "Pachycephalosaurus", 2},
    {10, "Tyrannosaurus", 2},
    {11, "Spinosaurus", 3},
    {12, "Carcharodontosaurus", 3},
    {13, "Cryolophosaurus", 4},
    {14, "Glacialisaurus", 4},
    {15, "Iguanodon", 5},
    {16, "Mantellisaurus", 5},
    {17, "Archaeopteryx", 6},
    {18, "Compsognathus", 6},
    {19, "Shunosaurus", 7},
    {20, "Gasosaurus", 7},
    {21, "Torvosaurus", 8},
    {22, "Lourinhanosaurus", 8},
    {23, "Tarbosaurus", 9},
    {24, "Saurolophus", 9},
    {25, "Sinosauropteryx", 10},
    {26, "Psittacosaurus", 10},
    {27, "Centrosaurus", 11},
    {28, "Corythosaurus", 11},
    {29, "Giraffatitan", 12},
    {30, "Kentrosaurus", 12},
    {31, "Herrerasaurus", 13},
    {32, "Eoraptor", 13},
}};

enum class Theme
{
    Forest = 0,
    Desert = 1,
    Snow = 2,
    Cave = 3,
};

struct Digsite
{
    int id;                // expedition id: index in "Digsite.json"
    std::string_view key;  // locale key stem and scene content key
    Theme theme;
};

// The first ShippedDigsites ship with the game; the dig content of the later ones (their own block kinds, props
// and buried shapes) is downloaded, one content key per digsite (docs/dlc.md).
inline constexpr int ShippedDigsites = 10;

inline constexpr std::array<Digsite, 14> Digsites = {{
    {0, "MorrisonValley", Theme::Forest},    // Morrison Formation, western USA (Late Jurassic)
    {1, "FlamingCliffs", Theme::Desert},     // Djadokhta Formation, Gobi, Mongolia (Late Cretaceous)
    {2, "HellCreek", Theme::Forest},         // Hell Creek Formation, Montana (latest Cretaceous)
    {3, "KemKem", Theme::Desert},            // Kem Kem beds, Morocco (mid Cretaceous)
    {4, "MountKirkpatrick", Theme::Snow},    // Hanson Formation, Antarctica (Early Jurassic)
    {5, "BernissartMine", Theme::Cave},      // the coal mine of Bernissart, Belgium (Early Cretaceous)
    {6, "Solnhofen", Theme::Desert},         // Solnhofen limestone, Bavaria, Germany (Late Jurassic)
    {7, "Dashanpu", Theme::Forest},          // Dashanpu quarry, Sichuan, China (Middle Jurassic)
    {8, "Lourinha", Theme::Desert},          // Lourinhã Formation, Portugal (Late Jurassic)
    {9, "Nemegt", Theme::Desert},            // Nemegt Formation, Gobi, Mongolia (Late Cretaceous)
    {10, "Yixian", Theme::Forest},           // Yixian Formation, Liaoning, China (Early Cretaceous)
    {11, "DinosaurPark", Theme::Desert},     // Dinosaur Park Formation, Alberta, Canada (Late Cretaceous)
    {12, "Tendaguru", Theme::Forest},        // Tendaguru Formation, Tanzania (Late Jurassic)
    {13, "Ischigualasto", Theme::Desert},    // Ischigualasto Formation, San Juan, Argentina (Late Triassic)
}};

// Harder block kinds (block templates "Blocks/<id>").
inline constexpr std::array<std::string_view, 6> BlockKinds = {"Clay", "Sandstone", "Shale", "Ironstone", "Ice",
                                                               "Coal"};

// Harder block kinds that only the downloaded digsites use; their models come with the digsite's pack.
inline constexpr std::array<std::string_view, 5> DownloadedBlockKinds = {"Tuff", "Mudstone", "Siltstone", "Marl",
                                                                         "RedMudstone"};

// Decorative props of the dig grid's top layer.
inline constexpr std::array<std::string_view, 8> Props = {"Fern",       "Shrub",  "Cycad",   "DryBush",
                                                          "DesertRock", "IceRock", "Stalagmite", "MineCart"};

// Props that only the downloaded digsites use; their models come with the digsite's pack.
inline constexpr std::array<std::string_view, 4> DownloadedProps = {"Conifer", "BadlandRock", "Baobab", "RedRock"};

// Museum decorations (museum object configuration ids).
inline constexpr std::array<std::string_view, 8> Decorations = {
    "Bench_Oak", "Fern_Planter", "Info_Panel", "Lamp_Brass", "Amber_Display", "Fountain_Stone", "Globe_Pangaea",
    "Statue_Anning"};

// Decoration-point categories.
inline constexpr std::array<std::string_view, 3> DecorationCategories = {"NATURE", "FURNITURE", "EXPOSITION"};

// Museum rooms in expansion order; the first is open from the start.
inline constexpr std::array<std::string_view, 5> Rooms = {"ROOM_1", "ROOM_2", "ROOM_3", "ROOM_4", "ROOM_5"};

} // namespace Cretavale::ContentNames
