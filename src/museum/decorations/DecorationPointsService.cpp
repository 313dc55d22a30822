/*
 * Rebuilds the museum's decoration points from the saved grid and tells listeners which categories
 * changed, and passes the highlighted category on to whoever draws it. Placement, removal and
 * inauguration events all end in OnObjectChanged, which repeats the highlight and then recounts.
 * The count reads SaveManager's grid list directly and asks the DecorationItemModel for
 * inauguration and balance points, so both must be up to date before the triggering event is
 * raised. The highlight itself lives in the filter object; the service reads or toggles it and
 * broadcasts the result.
 */
#include "museum/decorations/DecorationPointsService.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/pedestals/MuseumEditMode.h"
#include "engine/core/Engine.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "museum/catalogue/MuseumObjectConfig.h"
#include "museum/decorations/DecorationItemModel.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/rooms/MuseumRoomController.h"

namespace Cretavale::Museum
{

DecorationPointCategory DecorationPointCategoryFromName(const std::string& name)
{
    // Matching goes through DecorationPointCategoryName, so the two functions cannot disagree
    // about a text. The match is exact, including case: "nature" gives NONE.
    for (DecorationPointCategory category : DecorationPointsService::ValidCategories)
        if (name == DecorationPointCategoryName(category))
            return category;
    return DecorationPointCategory::NONE;
}

const char* DecorationPointCategoryName(DecorationPointCategory category)
{
    switch (category)
    {
    case DecorationPointCategory::STAR: return "STAR";
    case DecorationPointCategory::NATURE: return "NATURE";
    case DecorationPointCategory::FURNITURE: return "FURNITURE";
    case DecorationPointCategory::EXPOSITION: return "EXPOSITION";
    case DecorationPointCategory::NONE: break;
    }
    return "NONE";
}

// ---- the filter ----

MuseumDecorationPointsSingleFilter::MuseumDecorationPointsSingleFilter()
{
    if (auto* engine = engine::Engine::TryCurrent())
        sceneUnloaded_.emplace(engine->Scenes().sceneUnloaded.Subscribe(
            [this](engine::Scene& scene) { OnSceneUnloaded(scene.name()); }));
}

DecorationPointCategory MuseumDecorationPointsSingleFilter::GetCategoryToFilter(DecorationPointCategory categoryToFilter)
{
    // Despite its name this call changes state. With NATURE set, passing NATURE gives NONE, while
    // passing FURNITURE moves the highlight straight to FURNITURE.
    currentSetCategory = categoryToFilter == currentSetCategory ? DecorationPointCategory::NONE : categoryToFilter;
    return currentSetCategory;
}

void MuseumDecorationPointsSingleFilter::OnSceneUnloaded(const std::string& sceneName)
{
    if (sceneName == MUSEUM_SCENE_NAME)
        currentSetCategory = DecorationPointCategory::NONE;
}

// ---- the service ----

DecorationPointsService::DecorationPointsService(std::shared_ptr<DecorationItemModel> model,
                                                 std::shared_ptr<IMuseumDecorationPointsFilter> filter)
    : decorationItemModel(std::move(model)), decorationPointsFilter(std::move(filter))
{
    // Without a model the service still works, but decorations add no points and only fossils are
    // counted.
    if (decorationItemModel)
        inaugurated_.emplace(
            decorationItemModel->OnDecorationInaugurated.Subscribe([this](const std::string&) { OnObjectChanged(); }));
    // This first count finds no earlier counts and so raises no events; later readers get their
    // starting values from GetCategoryPoints.
    UpdatePoints();
}

void DecorationPointsService::RegisterToMuseumGridEvents(MuseumGrid& grid)
{
    placed_.emplace(grid.OnObjectPlaced.Subscribe([this](const std::string&) { OnObjectChanged(); }));
    removed_.emplace(grid.OnObjectRemoved.Subscribe([this](const std::string&) { OnObjectChanged(); }));
}

void DecorationPointsService::RegisterToRoomChangeEvent(MuseumRoomController& rooms)
{
    roomChanged_.emplace(rooms.OnMuseumRoomChanged.Subscribe([this] { ReapplyFilter(); }));
}

void DecorationPointsService::RegisterToEditModeToggleEvent(Pedestals::IMuseumEditMode& editMode)
{
    // Leaving edit mode clears the highlight for the listeners only. The filter keeps its
    // category, so ReapplyFilter can bring it back in a later edit session unless the scene was
    // unloaded in between.
    editMode_.emplace(editMode.OnMuseumEditModeToggled().Subscribe([this](bool on) {
        if (!on)
            filterChanged_.Invoke(DecorationPointCategory::NONE);
    }));
}

int32_t DecorationPointsService::GetCategoryPoints(DecorationPointCategory category) const
{
    if (!pointCount)
        return 0;
    auto found = pointCount->find(category);
    return found == pointCount->end() ? 0 : found->second;
}

std::vector<DecorationPointCategory> DecorationPointsService::GetValidCategoriesIterator() const
{
    return {ValidCategories.begin(), ValidCategories.end()};
}

bool DecorationPointsService::HasEnoughDecorationPoints(
    const std::map<DecorationPointCategory, int32_t>& requiredPoints) const
{
    // Walking the valid categories rather than the map means a requirement filed under NONE is
    // ignored. With {STAR: 5, NATURE: 2}, 5 stars and 1 nature point fail on NATURE.
    for (DecorationPointCategory category : ValidCategories)
    {
        auto needed = requiredPoints.find(category);
        if (needed != requiredPoints.end() && GetCategoryPoints(category) < needed->second)
            return false;
    }
    return true;
}

void DecorationPointsService::OnMuseumFilterStateChanged(DecorationPointCategory selectedCategory)
{
    filterChanged_.Invoke(decorationPointsFilter ? decorationPointsFilter->GetCategoryToFilter(selectedCategory)
                                                 : DecorationPointCategory::NONE);
}

void DecorationPointsService::OnObjectChanged()
{
    // Filter listeners run before the recount, so GetCategoryPoints still gives them the former
    // counts.
    ReapplyFilter();
    UpdatePoints();
}

void DecorationPointsService::ReapplyFilter()
{
    // The edit mode is looked up at each call, so nothing is sent when none is registered or
    // customization is off.
    auto editMode = ServiceLocator::GameServices::GetService<Pedestals::IMuseumEditMode>();
    if (editMode && editMode->InCustomizationMode() && decorationPointsFilter)
        filterChanged_.Invoke(decorationPointsFilter->CurrentSetCategory());
}

void DecorationPointsService::UpdatePoints()
{
    std::optional<std::map<DecorationPointCategory, int32_t>> old = std::move(pointCount);
    std::map<DecorationPointCategory, int32_t> counts;
    // Every valid category gets an entry, even at zero, so the comparison below also notices a
    // category that drops to 0.
    for (DecorationPointCategory category : ValidCategories)
        counts[category] = 0;
    const MuseumGridSaveData& grid = SaveManager::museumGridSaveData;
    if (grid.isInitialized && grid.museumObjectsList)
        for (const MuseumGridObjectSaveData& object : *grid.museumObjectsList)
        {
            const std::string objectId = object.objectId.value_or("");
            if (object.isDecoration)
            {
                // The construction row belongs to the placed object, hence uniqueId here, while
                // the configuration below is shared by all copies and found by objectId. Two
                // inaugurated copies worth 3 NATURE add 6.
                if (!decorationItemModel || !decorationItemModel->GetIsDecorationInaugurated(object.uniqueId.value_or("")))
                    continue;
                if (auto config = decorationItemModel->FindConfig(objectId))
                    for (const auto& [name, points] : config->remoteData.CategoryToPointsDict)
                        if (const DecorationPointCategory category = DecorationPointCategoryFromName(name);
                            category != DecorationPointCategory::NONE)
                            counts[category] += points;
                continue;
            }
            auto fossils = Catalogue::DinossaurFossilManager::Instance();
            const auto stars = Catalogue::DinossaurFossilManager::RarityToStars.find(fossils->GetDinossaurRarity(objectId));
            // A rarity without an entry in the table adds no stars.
            if (stars != Catalogue::DinossaurFossilManager::RarityToStars.end())
                counts[DecorationPointCategory::STAR] += stars->second;
        }
    // Stored before any event is raised, so a listener that calls GetCategoryPoints already sees
    // the new counts.
    pointCount = counts;
    if (!old)
        return;
    bool changed = false;
    // If STAR goes from 4 to 6 and the rest stay, listeners get one (STAR, 6) and then one
    // OnPointsChanged.
    for (DecorationPointCategory category : ValidCategories)
        if (counts[category] != (*old)[category])
        {
            categoryChanged_.Invoke(category, counts[category]);
            changed = true;
        }
    if (changed)
        pointsChanged_.Invoke();
}

} // namespace Cretavale::Museum
