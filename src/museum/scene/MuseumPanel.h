#pragma once

#include "economy/game-credits/CreditAmount.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/time/TimeSpan.h"
#include "museum/scene/MuseumHudWidgets.h"

#include <functional>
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

class DecorationShopScreen;
class MuseumController;
class MuseumGridModel;
class MuseumInventoryManager;
class MuseumInventoryScreen;
class MuseumUpgradeHUD;
class SpeedUpDecorationPopup;
class MuseumRoomConfig;
class MuseumRoomController;
class MuseumRoomModel;

// The room tabs: one tab per room, open (the room is in the museum: its name), expandable (the next room,
// when it can be bought now) or hidden; the current room's tab is marked. A tab press goes to the room
// controller (a room in the museum becomes current, the next one opens the upgrade popup).
class RoomControlUI final : public engine::Behaviour
{
public:
    struct Tab
    {
        engine::ui::Button* button = nullptr;
        engine::ui::Text* label = nullptr;
        engine::GameObject* selectedObject = nullptr;
        MuseumRoomConfig* roomConfig = nullptr;
    };

    std::vector<Tab> tabs;
    bool dontShowBuyButton = false;
    MuseumRoomController* rooms = nullptr;
    MuseumRoomModel* model = nullptr;

    void Refresh();
    void MarkSelected();

protected:
    void Start() override;

private:
    engine::Subscription upgraded_;
    engine::Subscription changed_;
    bool initialized_ = false;
};

// The popup that sells the next room: its price in research, the buy button only when the player's level
// allows it, and a message (the buy-room text unless one is given).
class MuseumUpgradePopup final : public engine::Behaviour
{
public:
    engine::ui::Text* costText = nullptr;
    engine::ui::Button* upgradeButton = nullptr;
    engine::ui::Text* messageText = nullptr;

    void Show(int cost, bool hasLevel, const std::optional<std::string>& message);
    void Hide();
    bool IsShown() const;
};

// The museum screen's overlay: the exhibition buttons (edit, first person, settings, the room tabs, the next
// room's upgrade), the edit-mode buttons (done, the stash), the selection's buttons (rotate, place, stash,
// cancel), the upgrade HUD, the upgrade popup and the stash screen, and the feedback when an object has no room
// or its kind's limit is used up. When the Museum starts it plays the museum's music and the ambience of the
// player's level, and shows at most one novelty message.
class MuseumPanel final : public engine::Behaviour
{
public:
    static constexpr int NewRoomsGiftHC = 10;
    static constexpr const char* MuseumMusicClip = "MuseumMusic";

    MuseumController* museumController = nullptr;
    MuseumRoomController* rooms = nullptr;
    MuseumRoomModel* roomModel = nullptr;
    MuseumInventoryScreen* inventoryScreen = nullptr;
    MuseumUpgradePopup* upgradePopup = nullptr;
    RoomControlUI* roomControl = nullptr;
    engine::GameObject* exhibitionUI = nullptr;
    engine::GameObject* customizationUI = nullptr;
    engine::GameObject* customizationActionUI = nullptr;
    engine::GameObject* customizationCancelPurchaseButton = nullptr;
    engine::ui::Button* customizationStashObjectButton = nullptr;
    engine::ui::Button* customizationButton = nullptr;
    engine::ui::Text* customizationButtonLabel = nullptr;
    engine::GameObject* firstPersonButton = nullptr;
    engine::GameObject* upgradeButton = nullptr;
    engine::GameObject* navigationBar = nullptr; // the shell's bar, hidden with the panel
    DecorationShopScreen* decorationShop = nullptr;
    SpeedUpDecorationPopup* speedUpPopup = nullptr;
    engine::GameObject* constructionLayer = nullptr; // the timers over decorations under construction
    engine::GameObject* decorStoreButton = nullptr;
    engine::GameObject* customizationObjectCounterGroup = nullptr;
    engine::GameObject* upgradeHud = nullptr; // the points holders and the progress bar
    MuseumUpgradeHUD* upgradeHudWidget = nullptr;
    MuseumInventoryManager* inventoryManager = nullptr; // the stash, for the reminder
    MuseumGridModel* gridModel = nullptr;               // the limits, for the reminder

    // The ambience playing since the Museum started (by the player's level).
    MuseumAmbience ambience = MuseumAmbience::Empty;

    // Raised when an object is put down.
    engine::Event<> onObjectPlaced;

    void SetCustomizationMode(bool on);
    void SetCustomizationActionMode(bool state, bool isInDecorShop, bool forceStashDisable);
    void SetMuseumToDefaultState();
    void SetVisible(bool shown);
    void ShowUpgradeMuseumPopup(const std::optional<std::string>& message);
    void BuyUpgrade();
    void CloseUpgradePopup();
    void OpenInventoryScreen();
    void CloseInventoryScreen();
    // The feedback of the add paths: the next room's offer when it can be bought now, else a warning.
    void ShowLimitReachedFeedback(bool isDecoration);
    void ShowNotEnoughGridSpaceFeedback();
    // The edit button: the controller's toggle, then the stash reminder.
    void ToggleCustomizationMode();
    // Professor Tricia's reminder of the dinosaurs waiting in the stash (StashReminderLines); true when shown.
    bool ShowStashReminder();
    void UpdateRoomButtonsStates();
    // The decoration shop of edit mode.
    void SetDecorationShopUI(bool open);
    // The construction's hurry offer and its XP feedback.
    void OpenConstructionSpeedUpPopup(const CreditAmount& hurryCost, engine::TimeSpan remainingTime,
                                      std::function<void()> speedUpCallback);
    void GeneratedXpVfx(engine::Vector3 from);
    void OnObjectPlaced() { onObjectPlaced.Invoke(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowExpandOrWarning(const std::string& canExpandKey, const std::string& maxedKey, const std::string& kind);
    void ShowNoveltyMessages();
    void PlayMusicAndAmbience();
    void RefreshUpgradeButton();

    bool inCustomizationMode_ = false;
    engine::Subscription experience_;
    engine::Subscription upgradeRequested_;
    engine::Subscription upgraded_;
    std::shared_ptr<void> constructionHud_;
};

} // namespace Cretavale::Museum
