#pragma once

#include "collection/catalogue/DigsiteFossilConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Cretavale::Expedition
{

enum class ExpeditionTheme : int32_t
{
    FOREST = 0,
    DESERT = 1,
    SNOW = 2,
    CAVE = 3,
};

// A harder block kind and how many of it one visit places. The template is a block kind id (BlockTemplates.h);
// empty means none.
struct BlockAmount
{
    std::string blockPrefab;
    int32_t amount = 0;
};

struct GridDimensions
{
    int32_t x = 5;
    int32_t y = 3;
    int32_t z = 18;
};

// One visit to a digsite: built on the expedition map when the player pays, read by the dig scene when it
// loads, replaced by each new visit (and by a replay).
struct ExpeditionData
{
    int32_t expeditionId = 0;
    std::string defaultBlock; // the block kind that fills the grid where no other is placed
    ExpeditionTheme theme = ExpeditionTheme::FOREST;
    std::vector<BlockAmount> blocksAmountList;
    std::vector<DigsiteFossilConfig> fossilConfigList; // the bones this visit buries
    GridDimensions dimensions;
    int32_t fossilMinDepth = 0;
    float clusterBlockChance = 0;
    float clusterEmptySpaceChance = 0;
    int32_t emptySpaces = 0;
    std::string expeditionName; // locale key of the digsite's name
};

} // namespace Cretavale::Expedition
