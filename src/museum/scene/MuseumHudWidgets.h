#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "museum/decorations/DecorationPointsService.h"

#include <memory>
#include <optional>
#include <string>

namespace engine
{
class GameObject;
namespace ui
{
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace Cretavale::Museum
{

class MuseumGridModel;
class MuseumGrid;
class MuseumPanel;
class MuseumRoomController;
class MuseumRoomModel;

// Which parts of the upgrade HUD show, from: the next room can be bought now, every room is open, edit mode.
struct MuseumUpgradeHudState
{
    bool upgradeOverlay = false;
    bool bottomTextHolder = false;
    bool tipText = false;
    bool maxedText = false;
    bool gridObjectCounterUI = false;
    bool operator==(const MuseumUpgradeHudState&) const = default;

    static MuseumUpgradeHudState Of(bool nextUpgradeAvailable, bool maxed, bool editMode);
};

// What a decoration-point holder shows.
struct DecorationPointsHolderState
{
    enum class Group
    {
        Maxed,
        Complete,
        Incomplete,
    };
    Group group = Group::Incomplete;
    bool completeCustomizationModeBackground = false;
    bool currentTextInCompleteColour = false;
    bool operator==(const DecorationPointsHolderState&) const = default;

    static DecorationPointsHolderState Of(int current, int required, bool maxed, bool editMode);
};

// The museum's progress towards its next room: the share of each valid category's requirement met, a quarter each
// (a category that needs nothing counts as met), and its percentage rounded half to even.
struct MuseumUpgradeProgress
{
    static float Fill(const IDecorationPointsService& points, MuseumRoomModel& rooms);
    static float Fill(const std::vector<std::pair<int, int>>& pointsAndRequired);
    static std::string Text(float fill);
};

// One category's points against the next room's requirement; a tap in edit mode highlights that category.
class DecorationPointsHolder final : public engine::Behaviour
{
public:
    DecorationPointCategory category = DecorationPointCategory::NONE;
    engine::GameObject* unselectedOverlay = nullptr;
    engine::GameObject* incompleteStateGroup = nullptr;
    engine::ui::Text* currentPointsText = nullptr;
    engine::ui::Text* requiredPointsText = nullptr;
    engine::GameObject* completeStateGroup = nullptr;
    engine::GameObject* completeCustomizationModeBackground = nullptr;
    engine::GameObject* maxedStateGroup = nullptr;
    MuseumRoomModel* roomModel = nullptr;
    MuseumRoomController* rooms = nullptr;
    bool editMode = false;
    int currentPoints = 0;
    int requiredPoints = 0;

    void Refresh();
    void OnTapped();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<engine::Subscription> points_;
    std::optional<engine::Subscription> filter_;
    std::optional<engine::Subscription> upgraded_;
    std::optional<engine::Subscription> edit_;
};

// The bar of the museum's progress towards its next room.
class MuseumUpgradeProgressBar final : public engine::Behaviour
{
public:
    engine::ui::Image* progressBar = nullptr;
    engine::GameObject* normalProgressBarGroup = nullptr;
    engine::ui::Text* progressText = nullptr;
    engine::GameObject* maxedProgressBarGroup = nullptr;
    MuseumRoomModel* roomModel = nullptr;
    MuseumRoomController* rooms = nullptr;

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<engine::Subscription> points_;
    std::optional<engine::Subscription> upgraded_;
};

// "{placed}/{limit}" of decorations or dinosaurs in edit mode.
class GridObjectCounter final : public engine::Behaviour
{
public:
    bool isDecoration = false;
    engine::ui::Text* counterText = nullptr;
    MuseumGridModel* gridModel = nullptr;
    MuseumGrid* grid = nullptr;
    MuseumRoomModel* roomModel = nullptr;

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<engine::Subscription> placed_;
    std::optional<engine::Subscription> removed_;
};

} // namespace Cretavale::Museum
