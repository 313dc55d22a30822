#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "museum/decorations/DecorationPointsService.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
namespace ui
{
class Button;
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

// The museum's background sound by the player's level: an empty hall for a new player, then a growing murmur of
// visitors (up to level 2 empty, up to 4 soft, up to 6 medium, then full).
enum class MuseumAmbience
{
    Empty,
    Soft,
    Medium,
    Full,
};
MuseumAmbience MuseumAmbienceForLevel(int level);
// The clip's resource path ("Audio/MuseumAmbienceSoft", ...).
const char* MuseumAmbienceClipPath(MuseumAmbience ambience);

// The one message the Museum shows when it starts, the most important first: the carpets' refund, the apology
// gift, the new rooms' gift. None before the guided onboarding ends; the others wait for a later start (each
// clears its own flag when its OK pays, so two never stand over each other and none is lost).
enum class MuseumNoveltyMessage
{
    None,
    CarpetRefund,
    Apology,
    NewRoomsGift,
};
MuseumNoveltyMessage PickMuseumNoveltyMessage(bool onboardingFinished, bool carpetRefundPending, bool apologyPending,
                                              bool newRoomsGiftPending);

// The lines (localization keys) of Professor Tricia's reminder when edit mode opens with a dinosaur in the stash,
// after the guided onboarding; empty when there is nothing to say. When a stashed dinosaur holding rewards cannot
// be put on the floor now (its kind's limit is used up, or this room has no free rectangle for it), she says so
// first.
std::vector<std::string> StashReminderLines(bool editMode, bool onboardingFinished, bool dinosaurInStash,
                                            bool rewardedDinosaurCannotBePlaced);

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

// The upgrade part of the HUD: the next room's offer while it can be bought now (outside edit mode), the tip of
// what opens it, the every-room-is-open text, and the object counters in edit mode (MuseumUpgradeHudState). It
// shows only while the navigation bar is on the museum's tab, and waits for the room model.
class MuseumUpgradeHUD final : public engine::Behaviour
{
public:
    engine::GameObject* content = nullptr; // what shows on the museum's tab
    engine::GameObject* upgradeOverlay = nullptr;
    engine::GameObject* gridObjectCounterUI = nullptr;
    engine::GameObject* bottomTextHolder = nullptr;
    engine::GameObject* tipText = nullptr;
    engine::ui::Text* tipLabel = nullptr; // the tip, with the next room's level
    engine::GameObject* maxedText = nullptr;
    engine::ui::Text* upgradeCostText = nullptr; // the overlay's price
    MuseumRoomModel* roomModel = nullptr;
    MuseumRoomController* rooms = nullptr;

    void Refresh();
    const MuseumUpgradeHudState& State() const { return state_; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Listen();

    MuseumUpgradeHudState state_;
    bool editMode_ = false;
    bool onMuseumTab_ = true; // the screen the navigation bar last showed

    std::optional<engine::Subscription> edit_;
    std::optional<engine::Subscription> points_;
    std::optional<engine::Subscription> upgraded_;
    std::optional<engine::Subscription> initialized_;
    std::optional<engine::Subscription> navigation_;
    std::optional<engine::Subscription> experience_;
};

// The upgrade HUD's button: opens the next room through the scene controller, paid in research as the popup's
// "Buy" is (short of it, the purchase offer; nothing opens).
class MuseumUpgradeButton final : public engine::Behaviour
{
public:
    void OnPressed();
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
