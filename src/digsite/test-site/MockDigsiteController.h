#pragma once

#include "balance/BalanceRecords.h"
#include "digsite/expedition/visit/ExpeditionData.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace Cretavale::Catalogue
{
class DinossaurConfig;
}

namespace Cretavale::Digsite
{

class EnergyManager;

// The development scene "DigsiteTest": a dig whose visit is written from the values set here instead of the
// expedition map's, with its energy fixed. Opened straight (the game starts first when it has not, and comes back
// here); nothing in the game loads it.
class MockDigsiteController final : public engine::Behaviour
{
public:
    static constexpr const char* SceneName = "DigsiteTest";

    std::vector<std::shared_ptr<Catalogue::DinossaurConfig>> DinossaurConfigList;
    int32_t energy = 60;
    int32_t fossilAmount = 3;
    int32_t fossilMinDepth = 0;
    int32_t emptySpaces = 10;
    float newFossilPreferencePercentage = 0.5f;
    float ClusterBlockChance = 0.5f;
    float ClusterEmptySpaceChance = 0.5f;
    int32_t expeditionId = 1;
    Expedition::ExpeditionTheme theme = Expedition::ExpeditionTheme::FOREST;
    std::string defaultBlock = "Soil";
    std::vector<GameBalanceBlocks> BlockRangeList;
    EnergyManager* energyManager = nullptr; // the scene's

    Expedition::ExpeditionData GenerateMockExpeditionData() const;
    std::vector<Expedition::DigsiteFossilConfig> SetFossils() const;

protected:
    void Awake() override;
};

} // namespace Cretavale::Digsite
