#pragma once

#include "economy/game-credits/CreditAmount.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/time/TimeSpan.h"

#include <functional>
#include <map>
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
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace Cretavale::Museum
{

class DecorationItemModel;
class DecorationShopScreen;
class MuseumController;
class MuseumDecorationConfig;
class MuseumPanel;

// One decoration of the shop: its name, XP, build time, size and price; a locked card shows its unlock level
// instead of the buy button.
class DecorationItemShopCard final : public engine::Behaviour
{
public:
    DecorationShopScreen* decorationShopScreen = nullptr;
    engine::ui::Text* itemNameText = nullptr;
    engine::GameObject* lockedGroup = nullptr;
    engine::ui::Text* unlockLevelText = nullptr;
    engine::GameObject* xpGroup = nullptr;
    engine::ui::Text* xpGainedWhenPurchasedText = nullptr;
    engine::ui::Button* purchaseButton = nullptr;
    engine::ui::Text* timeText = nullptr;
    engine::ui::Text* sizeText = nullptr;
    engine::ui::Text* priceText = nullptr;
    std::string id;

    void SetCard(const MuseumDecorationConfig& config, bool isUnlocked);
    // "2h00m00s", "01m30s": the build time as a time of day (whole days are not shown).
    static std::string TimeText(int64_t seconds);
};

// The first visit to the shop from level 2 on: the research purse is topped up to the configured minimum and
// Professor Tricia explains decorations, once ever ("Decoration_Onboarding_Seen").
class DecorationShopOnboarding
{
public:
    static constexpr const char* onboardingSeenKey = "Decoration_Onboarding_Seen";
    static constexpr int TRIGGER_LEVEL = 2;
    static constexpr const char* RemoteConfigKey = "DecorationShopOnboardingConfig";

    static bool ShouldTrigger();
    bool TryStart();

private:
    void End();
};

// The decoration shop of edit mode: a strip of cards in unlock-level order. A card's buy button checks that
// the decoration fits the museum and that the player can pay, puts it on the grid selected and closes the shop;
// the price is spent only when that very object is put down, and nothing when it is cancelled.
class DecorationShopScreen final : public engine::Behaviour
{
public:
    static constexpr const char* PurchasePlacement = "DecorationStore";
    static constexpr const char* NotificationKey = "UINotificationDecorationButton";

    engine::GameObject* cardParent = nullptr; // the strip's content
    float cardSize = 300;
    MuseumPanel* museumPanel = nullptr;
    MuseumController* museumController = nullptr;

    void SetVisible(bool state);
    bool IsVisible() const { return isVisible; }
    void RefreshDecorationPricesInUi();
    engine::Task<void> SelectItem(std::string itemId);
    const std::vector<std::string>& ItemCardsOrder() const { return itemCardsOrder; }
    DecorationItemShopCard* Card(const std::string& id) const;
    // The layout of n cards `cardSize` apart: the card's x, the content's width and anchored x.
    static float CardX(size_t index, size_t count, float cardSize);

protected:
    void OnDestroy() override;

private:
    void Show();
    void Hide();
    void Initialize();
    void BuildCards();
    void PurchaseDecoration(const std::string& uniqueId);
    void Spend();
    void DeregisterPurchaseDecorationEvents();

    bool isVisible = false;
    bool isInitialized = false;
    std::shared_ptr<DecorationItemModel> decorationItemModel;
    std::vector<std::string> itemCardsOrder;
    std::map<std::string, DecorationItemShopCard*> itemCardsDict;
    std::optional<CreditAmount> decorationToBuyCurrencyCost;
    std::shared_ptr<MuseumDecorationConfig> decorationToBuy;
    std::string purchaseUniqueId; // the object the price is for
    int stashCountAtPurchase = 0;
    std::optional<engine::Subscription> placed_;
    std::optional<engine::Subscription> removed_;
    std::optional<engine::Subscription> selection_;
};

// The hurry offer of a decoration under construction: pay hard currency, or watch a rewarded ad (the hard
// currency button hides with the time no-ads trinket). It closes by itself when the construction's time is up.
// A failed payment keeps it open (and lets the famous visitor, who brings gems, come again at once).
class SpeedUpDecorationPopup final : public engine::Behaviour
{
public:
    static constexpr const char* HurryPlacement = "DecorationConstructionHurry";

    engine::ui::Text* hcCostLabel = nullptr;
    engine::ui::Text* timeText = nullptr;
    engine::GameObject* hcPurchaseButtonGameObject = nullptr;

    void Show(const CreditAmount& hurryCost, engine::TimeSpan timeRemaining, std::function<void()> speedUpCallback);
    void OnHurryClicked();
    void OnAdWatched(bool finishedWatching);
    void ClosePopup();
    bool IsShown() const;
    const CreditAmount& HurryCost() const { return hurryCost; }

protected:
    void Update() override;

private:
    CreditAmount hurryCost;
    std::function<void()> onSuccessfulSpeedUpCallback;
    double closeAt_ = -1;
};

} // namespace Cretavale::Museum
