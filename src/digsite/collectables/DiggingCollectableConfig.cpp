/*
 * Turns an uncovered shape into the found record the inventory takes, and works out where the
 * shape's cells lie. CreateCollectable is the meeting point: a fossil draws its quality by weight,
 * an amber draws one of the digsite's revealed dinosaurs, and a collection item asks the
 * collection source. The three records share their time stamp helper, the WAITING state and the id
 * -1. A fossil needs its dinosaur and bone name beforehand, which Init supplies; the other kinds
 * find theirs from the expedition id at the moment of the call.
 */
#include "digsite/collectables/DiggingCollectableConfig.h"

#include "collection/catalogue/DinossaurConfig.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/quality/FossilQualityService.h"
#include "digsite/IDigsiteAmberSource.h"
#include "digsite/IDigsiteCollectionSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/time/DateTime.h"
#include "framework/GameServices.h"
#include "tutorial-gate/ITutorialService.h"

#include <sstream>
#include <stdexcept>

namespace Cretavale::Digsite::Collectables
{

using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "digsite";

int64_t NowLocalTicks()
{
    return engine::DateTime::Now().Ticks();
}
} // namespace

std::vector<Vector3Int> DiggingCollectableConfig::GetCollectableCoordinates() const
{
    std::vector<Vector3Int> offsets;
    for (const GridCoordinateData* cell : gameObject().GetComponentsInChildren<GridCoordinateData>())
        offsets.push_back(cell->coordinates);
    return offsets;
}

engine::Vector3 DiggingCollectableConfig::GetGridPosition(int x, int y, int z) const
{
    // With blockSide 0.5, cell (0,0,1) lies at x 0.5 * 0.5 * 1.4142 = 0.354 and z 0.354, so it is
    // exactly one blockSide from cell (0,0,0). A negative odd row gives a remainder of -1, which
    // is not 0, so it is shifted like a positive one.
    const float across = z % 2 == 0 ? static_cast<float>(x) : static_cast<float>(x) + 0.5f;
    return {blockSide * across * DIAGONAL, blockSide * static_cast<float>(y),
            static_cast<float>(z) * 0.70710677f * blockSide};
}

void DiggingFossilConfig::Init(const Expedition::DigsiteFossilConfig& config)
{
    dinoId = config.DinoId;
    fossilName = config.Name();
}

// Reads the chances by this config's dinoId; dino only supplies the name for the log, so both must
// mean the same dinosaur.
int DiggingFossilConfig::ChooseFossilRarity(const Catalogue::DinossaurConfig& dino) const
{
    std::vector<float> weights = Quality::FossilQualityService::FallbackChances;
    if (auto quality = GameServices::GetService<Quality::FossilQualityService>())
        weights = quality->GetCurrentFossilQualityChances(dinoId);
    else
        engine::Log::Error("[DiggingFossilConfig] No fossil quality service; the fossil is drawn POOR", Channel);

    // Stands before the QA switch and the draw, so neither can change the quality during the
    // guided onboarding.
    if (!HasFinishedInitialGuidedOnboarding())
        return static_cast<int>(Inventory::FossilRarity::POOR);
#if CRETAVALE_DEV_BUILD
    // Capped at the last index the weights have: three weights allow at most 2.
    if (onlySuperbFossils)
        return std::min(static_cast<int>(weights.size()) - 1, static_cast<int>(Inventory::FossilRarity::SUPERB));
#endif
    // An index past the end prints as 0, so a list of fewer than three chances can still be
    // logged.
    auto weightText = [&](size_t i)
    {
        std::ostringstream text;
        text << (i < weights.size() ? weights[i] : 0.0f);
        return text.str();
    };
    engine::Log::Info("[DiggingFossilConfig] CreateFossil for " + dino.dinossaurName +
                          " using these qualityChances: *:" + weightText(0) + "%, **:" + weightText(1) +
                          "%, ***:" + weightText(2) + "%",
                      Channel);
    float total = 0;
    for (float weight : weights)
        total += weight;
    // The weights need not add up to 100, because the draw is scaled to their sum: weights 6, 3
    // and 1 with a Value of 0.8 give r = 8.
    const float r = engine::Random::Shared().Value() * total;
    return Quality::FossilQualityService::DrawQualityIndex(weights, r);
}

std::shared_ptr<Inventory::CollectableData> DiggingFossilConfig::CreateCollectable(int32_t)
{
    auto dino = Catalogue::DinossaurFossilManager::Instance()->GetDino(dinoId);
    // Throws instead of returning null, since null tells the caller that there is nothing to
    // record.
    if (!dino)
        throw std::runtime_error("A buried fossil names the dinosaur " + std::to_string(dinoId) +
                                 ", which the catalogue does not have");
    Inventory::CollectedFossilsDao row;
    row.Dinosaur = dino->dinossaurName;
    row.DinosaurId = dinoId;
    row.NameLocaleKey = dino->nameString;
    row.TimeFoundTicks = NowLocalTicks();
    // The quality is drawn here and not when the fossil is buried, so a second call for the same
    // find may give another quality.
    row.Rarity = static_cast<Inventory::FossilRarity>(ChooseFossilRarity(*dino));
    row.AnalysisState = Inventory::CollectableAnalysisState::WAITING;
    row.Fossil = fossilName;
    return Inventory::FossilData::Create(std::move(row), -1);
}

std::shared_ptr<Catalogue::DinossaurConfig> DiggingAmberConfig::ChooseDino(int32_t expeditionId) const
{
    std::vector<std::string> names;
    if (auto amber = FindAmberSource())
        names = amber->GetRevealedDinoNamesInDigsite(expeditionId);
    // A missing amber source leaves the list empty too, so both cases end in this exception.
    if (names.empty())
        throw std::runtime_error("Could not choose dino for Amber! There are no revealed dinos in digsite " +
                                 std::to_string(expeditionId));
    // Range has to leave out its upper bound here: three names need an index of 0, 1 or 2.
    const auto& name = names[engine::Random::Shared().Range(0, static_cast<int32_t>(names.size()))];
    auto dino = Catalogue::DinossaurFossilManager::Instance()->GetDino(name);
    if (!dino)
        throw std::runtime_error("The revealed dinosaur \"" + name + "\" is not in the catalogue");
    return dino;
}

std::shared_ptr<Inventory::CollectableData> DiggingAmberConfig::CreateCollectable(int32_t expeditionId)
{
    // Each call draws again and replaces the kept dinosaur. If ChooseDino throws, the previous one
    // stays.
    dinossaur = ChooseDino(expeditionId);
    Inventory::CollectedAmbersDao row;
    row.DinosaurId = dinossaur->id;
    row.TimeFoundTicks = NowLocalTicks();
    row.AnalysisState = Inventory::CollectableAnalysisState::WAITING;
    return Inventory::AmberData::Create(std::move(row), -1);
}

std::shared_ptr<Inventory::CollectableData> DiggingCollectionItemConfig::CreateCollectable(int32_t expeditionId)
{
    std::string itemId, collectionId;
    auto source = FindCollectionSource();
    // No source and no eligible item are treated alike: a warning and a null record, where a
    // fossil or an amber would throw.
    if (!source || !source->TryGetEligibleItemForDigsite(expeditionId, itemId, collectionId))
    {
        engine::Log::Warning("[DiggingCollectionItemConfig] No collection item is eligible in digsite " +
                                 std::to_string(expeditionId) + "; the find gives nothing",
                             Channel);
        return nullptr;
    }
    Inventory::CollectedCollectionItemsDao row;
    row.ItemId = itemId;
    row.CollectionId = collectionId;
    row.TimeFoundTicks = NowLocalTicks();
    row.AnalysisState = Inventory::CollectableAnalysisState::WAITING;
    row.WasViewed = false;
    return Inventory::CollectionItemData::Create(std::move(row), -1);
}

} // namespace Cretavale::Digsite::Collectables
