/*
 * Builds an ExpeditionData for one digsite from its balance record, drawing amounts and bones with
 * the caller's random source. Bones come from the dinosaur config files through BonesOf. The draws
 * run in a fixed order, so reordering them changes what a given random sequence produces.
 */
#include "digsite/DemoVisit.h"

#include "balance/ContentNames.h"
#include "balance/GameBalanceManager.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "digsite/expedition/visit/BlockTemplates.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"

namespace Cretavale::Digsite
{

namespace
{
// A missing file or malformed JSON gives no bones, so that dinosaur adds nothing to the pool; the
// parser is told not to throw and marks bad text as discarded instead.
std::vector<Expedition::DigsiteFossilConfig> BonesOf(const std::string& dinosaur)
{
    auto text = engine::FileSystem::ReadFile(engine::AssetPaths::Root() + "/Configs/Dinosaurs/" + dinosaur + ".json");
    if (!text)
        return {};
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded())
        return {};
    auto config = json.get<Catalogue::DinossaurConfig>();
    config.Init();
    return config.fossilConfigs;
}
} // namespace

std::optional<Expedition::ExpeditionData> MakeVisitFromBalance(int32_t expeditionId, engine::IRandom& random)
{
    auto record = GameBalanceManager::GetDigsite(expeditionId);
    if (!record)
        return std::nullopt;
    Expedition::ExpeditionData visit;
    visit.expeditionId = expeditionId;
    for (const auto& digsite : ContentNames::Digsites)
        if (digsite.id == expeditionId)
            visit.theme = static_cast<Expedition::ExpeditionTheme>(digsite.theme);
    visit.defaultBlock = std::string(Expedition::DefaultBlockForTheme(visit.theme));
    // Range leaves out its upper bound, hence the + 1: an amount of 2 to 4 is drawn as Range(2,
    // 5).
    for (const auto& block : record->blocks)
        visit.blocksAmountList.push_back({block.id, random.Range(block.min, block.max + 1)});
    std::vector<Expedition::DigsiteFossilConfig> pool;
    for (const auto& dinosaur : record->dinosaurs)
        for (auto& bone : BonesOf(dinosaur))
            pool.push_back(std::move(bone));
    const int bones = random.Range(record->fossilAmount.min, record->fossilAmount.max + 1);
    // Bones are drawn with replacement, so a pool of 3 can fill 5 places with repeats; an empty
    // pool yields none.
    for (int i = 0; i < bones && !pool.empty(); ++i)
        visit.fossilConfigList.push_back(pool[random.Range(0, static_cast<int32_t>(pool.size()))]);
    visit.fossilMinDepth = record->depth;
    visit.clusterBlockChance = record->clusterConfig.clusterBlockChance;
    visit.clusterEmptySpaceChance = record->clusterConfig.clusterEmptyChance;
    visit.emptySpaces = random.Range(record->clusterConfig.emptyBlocks.min, record->clusterConfig.emptyBlocks.max + 1);
    return visit;
}

} // namespace Cretavale::Digsite
