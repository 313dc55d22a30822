#pragma once

#include <cstdint>
#include <string_view>

namespace Cretavale::Inventory
{

// Where a find stands on its way from the digsite to the collection (stored as its number).
enum class CollectableAnalysisState : int32_t
{
    WAITING = 0,           // found, waiting in a lab box
    IN_ANALYSIS = 1,       // a scientist is analysing its box
    FINISHED_ANALYSIS = 2, // analysis done, not yet revealed
    REVEALED = 3,          // revealed; owned for good
    NONE = 4,              // not used by the inventory itself
};

// The quality of one bone find (stored as its number). NONE is the rarity of a skeleton with bones missing.
enum class FossilRarity : int32_t
{
    POOR = 0,
    AVERAGE = 1,
    SUPERB = 2,
    NONE = 3,
};

// The three kinds of finds; Unknown stands for any other kind of record, which the inventory ignores.
enum class CollectableKind
{
    Fossil,
    Amber,
    CollectionItem,
    Unknown,
};

constexpr std::string_view ToString(FossilRarity rarity)
{
    switch (rarity)
    {
    case FossilRarity::POOR:
        return "POOR";
    case FossilRarity::AVERAGE:
        return "AVERAGE";
    case FossilRarity::SUPERB:
        return "SUPERB";
    case FossilRarity::NONE:
        return "NONE";
    }
    return "NONE";
}

// A bone's rarity as found in data: POOR, AVERAGE or SUPERB.
constexpr bool IsBoneRarity(int32_t value)
{
    return value >= static_cast<int32_t>(FossilRarity::POOR) && value <= static_cast<int32_t>(FossilRarity::SUPERB);
}

} // namespace Cretavale::Inventory
