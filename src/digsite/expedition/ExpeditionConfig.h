#pragma once

#include "balance/BalanceRecords.h"
#include "digsite/expedition/visit/ExpeditionData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Cretavale::Catalogue
{
class DinossaurConfig;
}

namespace Cretavale::Expedition
{

// One digsite of the expedition map, as a value: its id, the locale key of its name, the block that fills its
// grid and its theme. Every balance value is read by id at each call (nothing is cached), so a copy outlives the
// map scene and still reads what the game's balance says now.
class ExpeditionConfig
{
public:
    int32_t expeditionId = 0;
    std::string expeditionName; // locale key of the digsite's name
    std::string defaultBlock;   // a block kind id (BlockTemplates.h)
    ExpeditionTheme theme = ExpeditionTheme::FOREST;

    // The digsites the game ships, in map order (the content names' digsites).
    static std::vector<ExpeditionConfig> Shipped();
    // A shipped digsite by id; nothing for another id.
    static std::optional<ExpeditionConfig> ShippedById(int32_t expeditionId);
    // The digsite of a visit record (its id, name key, default block and theme).
    static ExpeditionConfig OfVisit(const ExpeditionData& visit);
    // The locale key of a theme's name.
    static std::string ThemeNameKey(ExpeditionTheme theme);

    // The balance record of the digsite: an id past the remote records reloads the shipped file first. Nothing
    // (logged) when the shipped file has no record either.
    std::optional<DigsiteBalanceData> Balance() const;

    // A digsite without a balance record reads every value below as zero (empty lists).
    int expeditionCost() const;
    // The level table's unlock level of digsite number expeditionId + 1; 1 without a level table.
    int unlockLevel() const;
    GameBalanceMinMax fossilAmountRange() const;
    int fossilMinDepth() const;
    // Block kinds and their counts. An id that is not a known block kind keeps its entry with an empty id
    // (logged): no template is ever made from it.
    std::vector<GameBalanceBlocks> BlockRangeList() const;
    GameBalanceMinMax emptySpacesRange() const;
    float ClusterBlockChance() const;
    float ClusterEmptySpaceChance() const;
    // Held within 0 and 1.
    float newFossilPreferencePercentage() const;
    // The record's props; missing or empty, the shipped file's.
    std::vector<DigsitePropStats> propStats() const;
    // The digsite's dinosaurs in file order; a name the catalogue does not have is logged and left out.
    std::vector<std::shared_ptr<Catalogue::DinossaurConfig>> DinossaurConfigList() const;

    bool operator==(const ExpeditionConfig&) const = default;
};

} // namespace Cretavale::Expedition
