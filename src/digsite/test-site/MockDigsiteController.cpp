#include "digsite/test-site/MockDigsiteController.h"

#include "collection/catalogue/DinossaurConfig.h"
#include "digsite/expedition/ExpeditionController.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/expedition/visit/BlockTemplates.h"
#include "digsite/generation/EnergyManager.h"
#include "engine/core/Random.h"
#include "screens/SceneLoader.h"

#include <algorithm>

namespace Cretavale::Digsite
{

void MockDigsiteController::Awake()
{
    if (!SceneLoader::FirstLoad())
        SceneLoader::LoadScene(SceneName); // the start runs first and comes back here
    if (energyManager)
        energyManager->OverrideMaximumEnergy(energy);
    Expedition::ExpeditionModel::CurrentExpeditionData() = GenerateMockExpeditionData();
}

Expedition::ExpeditionData MockDigsiteController::GenerateMockExpeditionData() const
{
    engine::IRandom& random = engine::Random::Shared();
    Expedition::ExpeditionData data;
    data.expeditionId = expeditionId;
    data.defaultBlock = defaultBlock;
    data.theme = theme;
    data.clusterBlockChance = ClusterBlockChance;
    data.clusterEmptySpaceChance = ClusterEmptySpaceChance;
    data.dimensions = {5, 3, 18};
    data.fossilMinDepth = std::clamp(fossilMinDepth, 0, 2);
    data.emptySpaces = emptySpaces;
    for (const GameBalanceBlocks& block : BlockRangeList)
    {
        const int32_t amount = block.max > block.min ? random.Range(block.min, block.max) : block.min;
        data.blocksAmountList.push_back(
            {Expedition::IsKnownBlockTemplate(block.id) ? block.id : std::string(), amount});
    }
    data.fossilConfigList = SetFossils();
    return data;
}

std::vector<Expedition::DigsiteFossilConfig> MockDigsiteController::SetFossils() const
{
    std::vector<Expedition::DigsiteFossilConfig> pool;
    for (const auto& dino : DinossaurConfigList)
        if (dino)
            for (Expedition::DigsiteFossilConfig bone : dino->fossilConfigs)
            {
                bone.Init(dino->id);
                pool.push_back(std::move(bone));
            }
    return Expedition::ExpeditionController::DrawFossils(std::move(pool), fossilAmount, newFossilPreferencePercentage);
}

} // namespace Cretavale::Digsite
