#pragma once

#include "engine/core/Event.h"
#include "museum/grid/MuseumSeams.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Cretavale::Pedestals
{
class IMuseumEditMode;
}

namespace Cretavale::Museum
{

class DecorationItemModel;
class MuseumGrid;
class MuseumRoomController;

// "STAR", "NATURE", ... as the balance writes them; NONE for any other text.
DecorationPointCategory DecorationPointCategoryFromName(const std::string& name);
const char* DecorationPointCategoryName(DecorationPointCategory category);

// The one highlighted category of the museum's edit mode. Tapping the highlighted category again switches the
// highlight off. It resets to NONE when the museum scene unloads.
class IMuseumDecorationPointsFilter
{
public:
    virtual ~IMuseumDecorationPointsFilter() = default;
    virtual DecorationPointCategory CurrentSetCategory() const = 0;
    virtual DecorationPointCategory GetCategoryToFilter(DecorationPointCategory categoryToFilter) = 0;
};

class MuseumDecorationPointsSingleFilter final : public IMuseumDecorationPointsFilter
{
public:
    static constexpr const char* MUSEUM_SCENE_NAME = "Museum";

    // Listens to the running engine's scene unloads (none when no engine runs).
    MuseumDecorationPointsSingleFilter();
    DecorationPointCategory CurrentSetCategory() const override { return currentSetCategory; }
    DecorationPointCategory GetCategoryToFilter(DecorationPointCategory categoryToFilter) override;
    void OnSceneUnloaded(const std::string& sceneName);

private:
    DecorationPointCategory currentSetCategory = DecorationPointCategory::NONE;
    std::optional<engine::Subscription> sceneUnloaded_;
};

// The museum's decoration points per category: each dinosaur on the grid adds the stars of its rarity to STAR,
// and each inaugurated decoration adds its balance points to their categories (a decoration under construction
// adds nothing yet). The counts are rebuilt from the saved grid on every placement, removal and inauguration;
// events tell what changed. It also drives the edit mode's highlight (the filter). Main thread only.
class IDecorationPointsService
{
public:
    virtual ~IDecorationPointsService() = default;
    virtual engine::Event<DecorationPointCategory, int32_t>& OnCategoryPointsChanged() = 0;
    virtual engine::Event<>& OnPointsChanged() = 0;
    virtual engine::Event<DecorationPointCategory>& OnMuseumFilterChanged() = 0;
    virtual void RegisterToMuseumGridEvents(MuseumGrid& grid) = 0;
    virtual void RegisterToRoomChangeEvent(MuseumRoomController& rooms) = 0;
    virtual void RegisterToEditModeToggleEvent(Pedestals::IMuseumEditMode& editMode) = 0;
    virtual int32_t GetCategoryPoints(DecorationPointCategory category) const = 0;
    virtual std::vector<DecorationPointCategory> GetValidCategoriesIterator() const = 0;
    // Every valid category at least at its required points (a category missing from the map needs none).
    virtual bool HasEnoughDecorationPoints(const std::map<DecorationPointCategory, int32_t>& requiredPoints) const = 0;
    virtual void OnMuseumFilterStateChanged(DecorationPointCategory selectedCategory) = 0;
};

class DecorationPointsService final : public IDecorationPointsService
{
public:
    static constexpr std::array<DecorationPointCategory, 4> ValidCategories = {
        DecorationPointCategory::STAR, DecorationPointCategory::NATURE, DecorationPointCategory::FURNITURE,
        DecorationPointCategory::EXPOSITION};

    DecorationPointsService(std::shared_ptr<DecorationItemModel> decorationItemModel,
                            std::shared_ptr<IMuseumDecorationPointsFilter> filter);

    engine::Event<DecorationPointCategory, int32_t>& OnCategoryPointsChanged() override { return categoryChanged_; }
    engine::Event<>& OnPointsChanged() override { return pointsChanged_; }
    engine::Event<DecorationPointCategory>& OnMuseumFilterChanged() override { return filterChanged_; }
    void RegisterToMuseumGridEvents(MuseumGrid& grid) override;
    void RegisterToRoomChangeEvent(MuseumRoomController& rooms) override;
    void RegisterToEditModeToggleEvent(Pedestals::IMuseumEditMode& editMode) override;
    int32_t GetCategoryPoints(DecorationPointCategory category) const override;
    std::vector<DecorationPointCategory> GetValidCategoriesIterator() const override;
    bool HasEnoughDecorationPoints(const std::map<DecorationPointCategory, int32_t>& requiredPoints) const override;
    void OnMuseumFilterStateChanged(DecorationPointCategory selectedCategory) override;

    // Rebuilds the counts from the saved grid; raises the events for what changed.
    void UpdatePoints();

private:
    void OnObjectChanged();
    void ReapplyFilter();

    std::shared_ptr<DecorationItemModel> decorationItemModel;
    std::shared_ptr<IMuseumDecorationPointsFilter> decorationPointsFilter;
    std::optional<std::map<DecorationPointCategory, int32_t>> pointCount;
    engine::Event<DecorationPointCategory, int32_t> categoryChanged_;
    engine::Event<> pointsChanged_;
    engine::Event<DecorationPointCategory> filterChanged_;
    std::optional<engine::Subscription> inaugurated_;
    std::optional<engine::Subscription> placed_;
    std::optional<engine::Subscription> removed_;
    std::optional<engine::Subscription> roomChanged_;
    std::optional<engine::Subscription> editMode_;
};

} // namespace Cretavale::Museum
