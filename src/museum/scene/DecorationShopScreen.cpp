/*
 * Runs the decoration shop: cards built from the decoration configs, a one-time introduction, and
 * a purchase that is paid after the object has been placed or stashed. Pressing a card checks
 * placement and funds, hands the object to the museum controller, then leaves the grid's placed
 * and removed events to spend or drop the price. The pending price, config, object id and both
 * subscriptions are one shared state, cleared together. The hurry popup is separate: it runs a
 * callback after a credit payment or a watched ad, and closes itself at a deadline.
 */
#include "museum/scene/DecorationShopScreen.h"

#include "economy/game-credits/CreditsService.h"
#include "economy/trinkets/TrinketService.h"
#include "progression/cues/VisualCues.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/epoch-time/Epoch.h"
#include "framework/utility/UIUtils.h"
#include "legacy-save/SaveManager.h"
#include "museum/catalogue/MuseumObjectConfig.h"
#include "museum/decorations/DecorationAnalytics.h"
#include "museum/decorations/DecorationConstruction.h"
#include "museum/decorations/DecorationItemModel.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridObject.h"
#include "museum/scene/MuseumController.h"
#include "museum/scene/MuseumPanel.h"
#include "persistent-data/IPersistentData.h"
#include "popups/GenericModals.h"
#include "progression/levels/ExperienceManager.h"
#include "screens/ModalService.h"
#include "services/remote-config/IRemoteConfig.h"
#include "widgets/MuseumSeams.h"
#include "widgets/WidgetTexts.h"

#include <nlohmann/json.hpp>

namespace Cretavale::Museum
{

using engine::GameObject;
using engine::ui::UiBuilder;
using ServiceLocator::GameServices;

// ---- the card ----

std::string DecorationItemShopCard::TimeText(int64_t seconds)
{
    // The formatter is given a point in time, so the duration is added to the epoch start: 90
    // seconds becomes the epoch plus 90. Negative durations count as zero.
    return Utility::UI::UIUtils::DynamicHMS(
        QuillGames::EpochTime::Epoch::EpochStart().AddSeconds(static_cast<double>(std::max<int64_t>(0, seconds))), true);
}

// May be run again on a live card, which is how prices and locks are refreshed. Each widget is
// optional, and those left null are skipped.
void DecorationItemShopCard::SetCard(const MuseumDecorationConfig& config, bool isUnlocked)
{
    id = config.Id();
    if (itemNameText)
        itemNameText->SetText(Widgets::LocalizedText(config.ObjectName(), config.Id()));
    if (xpGainedWhenPurchasedText)
        xpGainedWhenPurchasedText->SetText("+" + std::to_string(config.XpGainedWhenPurchased()) + " XP");
    if (unlockLevelText)
        unlockLevelText->SetText(
            Widgets::LocalizedText("DecorationShopUnlockLevelLocaleKey", "Level") + " " + std::to_string(config.UnlockLevel()));
    if (priceText)
    {
        const std::string credit = config.PriceCreditName() == "HARD"
                                       ? Widgets::LocalizedText("CreditHardShortLocaleKey", "gems")
                                       : Widgets::LocalizedText("CreditSoftShortLocaleKey", "coins");
        priceText->SetText(std::to_string(config.Price()) + " " + credit);
        auto credits = GameServices::GetService<CreditsService>();
        // With no credits service the price counts as affordable and stays white. The colour is
        // only a hint: SelectItem checks the funds again.
        const bool affordable = !credits || credits->HasEnoughCredit(config.PriceCreditName(), config.Price());
        priceText->SetColor(affordable ? engine::Color{1, 1, 1, 1} : engine::Color{0.95f, 0.35f, 0.3f, 1});
    }
    if (timeText)
        timeText->SetText(TimeText(config.ConstructionDurationSeconds()));
    if (sizeText)
        sizeText->SetText(std::to_string(config.Dimensions().x) + "x" + std::to_string(config.Dimensions().z));
    // The buy button and the locked group sit at the same spot in BuildCards, so they are switched
    // in opposition.
    if (purchaseButton)
        purchaseButton->gameObject().SetActive(isUnlocked);
    if (xpGroup)
        xpGroup->SetActive(isUnlocked);
    if (lockedGroup)
        lockedGroup->SetActive(!isUnlocked);
}

// ---- the onboarding ----

bool DecorationShopOnboarding::ShouldTrigger()
{
    auto data = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    // Without persistent data the introduction counts as not seen, and the level alone decides.
    const bool seen = data && data->GetValue<bool>(onboardingSeenKey, false);
    return !seen && ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel() >= TRIGGER_LEVEL;
}

// Returns true once the introduction has been triggered, even if there is no modal service to show
// its dialogue.
bool DecorationShopOnboarding::TryStart()
{
    if (!ShouldTrigger())
        return false;
    int minimum = 0;
    if (auto remote = GameServices::GetService<QuillGames::IRemoteConfig>())
    {
        const std::string text = remote->GetValue(RemoteConfigKey);
        // Parsing without exceptions: malformed text gives a discarded value that is not an
        // object, so the minimum stays 0. Empty text does the same but is not logged as an error.
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_object() && json.contains("MinimumMcValueAtOnboarding") && json["MinimumMcValueAtOnboarding"].is_number_integer())
            minimum = json["MinimumMcValueAtOnboarding"].get<int>();
        else if (!text.empty())
            engine::Log::Error(std::string("[DecorationShopOnboarding] \"") + RemoteConfigKey +
                                   "\" has no integer MinimumMcValueAtOnboarding; no top-up",
                               "Decoration");
    }
    if (auto credits = GameServices::GetService<CreditsService>())
    {
        const int held = credits->GetCreditAmount("RESEARCH");
        // Tops up to the minimum instead of adding a fixed sum: 30 held with a minimum of 100 adds
        // 70, and 100 or more adds nothing.
        if (held < minimum)
            credits->AddCredits("RESEARCH", minimum - held, "DecorationOnbaording");
    }
    // No idle hint over the professor's words; End lets them show again.
    if (auto cues = GameServices::GetService<Cues::VisualCueService>())
        cues->BlockVisualCue();
    auto modals = GameServices::GetService<ModalService>();
    if (!modals)
    {
        // No dialogue will call End here, so it is called directly. Otherwise the cues would stay
        // blocked and the introduction would not be marked as seen.
        End();
        return true;
    }
    // The callback makes its own onboarding object, because the one Show starts with is a
    // temporary that lasts for that statement only.
    modals->ShowDialogueModal(CharacterName::Tricia, // by its text key: the dialogue shows the name and portrait
                              {Widgets::LocalizedText("OnboardingDecoration2",
                                                      "Decorations make the museum shine! Pick one and place it.")},
                              [] { DecorationShopOnboarding().End(); });
    return true;
}

// Undoes the block made in TryStart. The seen flag is stored here and not at the start, so an
// introduction cut off before its dialogue finishes can trigger again.
void DecorationShopOnboarding::End()
{
    if (auto cues = GameServices::GetService<Cues::VisualCueService>())
        cues->UnblockVisualCue();
    if (auto data = GameServices::GetService<QuillGames::Persistence::IPersistentData>())
        data->SetValue(onboardingSeenKey, true);
}

// ---- the shop ----

namespace
{
int StashCount(const std::string& objectId)
{
    const auto& ids = SaveManager::museumInventorySaveData.museumInventoryIdList;
    // The stash list has one entry for each stored object, so two of the same decoration count as
    // 2. A list that does not exist counts as 0.
    return ids ? static_cast<int>(std::count(ids->begin(), ids->end(), objectId)) : 0;
}
} // namespace

float DecorationShopScreen::CardX(size_t index, size_t count, float size)
{
    // Centres the row on x = 0: with 3 cards of size 300, indices 0, 1 and 2 land at -300, 0 and
    // 300.
    return (static_cast<float>(index) + 0.5f - 0.5f * static_cast<float>(count)) * size;
}

void DecorationShopScreen::SetVisible(bool state)
{
    // Asking for the current state does nothing, so an open shop does not rebuild its cards or
    // retry the introduction.
    if (state == isVisible)
        return;
    isVisible = state;
    if (state)
        Show();
    else
        Hide();
}

void DecorationShopScreen::Initialize()
{
    if (isInitialized)
        return;
    isInitialized = true;
    decorationItemModel = GameServices::GetService<DecorationItemModel>();
}

void DecorationShopScreen::Show()
{
    Initialize();
    gameObject().SetActive(true);
    BuildCards();
    engine::PlayerPrefs::SetInt(NotificationKey, 0);
    DecorationShopOnboarding().TryStart();
}

void DecorationShopScreen::Hide()
{
    if (museumController)
        museumController->OnDragEvent(false);
    gameObject().SetActive(false);
    for (auto& [id, card] : itemCardsDict)
        GameObject::Destroy(&card->gameObject());
    // The map holds raw pointers to the cards just destroyed, so it must be emptied with them.
    // itemCardsOrder keeps its ids; a refresh finds no card for them and skips them.
    itemCardsDict.clear();
}

void DecorationShopScreen::BuildCards()
{
    for (auto& [id, card] : itemCardsDict)
        GameObject::Destroy(&card->gameObject());
    itemCardsDict.clear();
    itemCardsOrder = decorationItemModel ? decorationItemModel->OrderedIdsByUnlockLevel() : std::vector<std::string>{};
    if (!cardParent)
        return;
    const size_t n = itemCardsOrder.size();
    // Positions come from the index in the full order, so an id without a config leaves a gap and
    // the other cards keep their places.
    for (size_t i = 0; i < n; ++i)
    {
        const std::string& id = itemCardsOrder[i];
        auto config = decorationItemModel->FindConfig(id);
        if (!config)
            continue;
        auto* frame = UiBuilder::CreateImage(*cardParent, "Card" + std::to_string(i), {cardSize - 20, 420},
                                             {0.36f, 0.28f, 0.2f, 1}, nullptr, {CardX(i, n, cardSize), 0});
        auto* card = frame->gameObject().AddComponent<DecorationItemShopCard>();
        GameObject& root = frame->gameObject();
        auto* picture = UiBuilder::CreateImage(root, "Picture", {120, 120}, config->color, nullptr, {0, 110});
        (void)picture;
        card->itemNameText = UiBuilder::CreateText(root, "NameText", "", 30, {cardSize - 30, 60}, {0, 180});
        card->timeText = UiBuilder::CreateText(root, "TimeText", "", 26, {cardSize - 30, 40}, {0, 20});
        card->sizeText = UiBuilder::CreateText(root, "SizeText", "", 26, {cardSize - 30, 40}, {0, -20});
        auto* xp = UiBuilder::CreateRect(root, "XpGroup", {cardSize - 30, 40}, {0, -60});
        card->xpGroup = &xp->gameObject();
        card->xpGainedWhenPurchasedText = UiBuilder::CreateText(xp->gameObject(), "XpText", "", 26, {cardSize - 30, 40});
        card->priceText = UiBuilder::CreateText(root, "PriceText", "", 30, {cardSize - 30, 44}, {0, -105});
        // The button holds a handle, so a press after the screen is destroyed does nothing. The
        // lambda copies the id, because the reference points into itemCardsOrder, which the next
        // build replaces.
        engine::Handle<DecorationShopScreen> self(this);
        card->purchaseButton = UiBuilder::CreateButton(root, "BuyButton", Widgets::LocalizedText("DecorationShopBuyLocaleKey", "Buy"),
                                                       [self, id] {
                                                           if (auto* shop = self.Get())
                                                               shop->SelectItem(id).Forget();
                                                       },
                                                       {cardSize - 60, 70}, {0, -170});
        auto* locked = UiBuilder::CreateRect(root, "LockedGroup", {cardSize - 30, 70}, {0, -170});
        card->lockedGroup = &locked->gameObject();
        card->unlockLevelText = UiBuilder::CreateText(locked->gameObject(), "UnlockLevelText", "", 28, {cardSize - 30, 60});
        card->decorationShopScreen = this;
        // Must follow the widget assignments above: SetCard skips null widgets, so an earlier call
        // would leave the texts empty.
        card->SetCard(*config, decorationItemModel->IsDecorationUnlocked(id));
        itemCardsDict[id] = card;
    }
    if (auto* rect = cardParent->GetComponent<engine::ui::RectTransform>())
    {
        // The content is one and a half cards wider than the row: 4 cards of 300 give a width of
        // 1650 and an x offset of 600, half the row.
        rect->sizeDelta = {(static_cast<float>(n) + 1.5f) * cardSize, 300};
        rect->anchoredPosition = {0.5f * static_cast<float>(n) * cardSize, 0};
    }
}

DecorationItemShopCard* DecorationShopScreen::Card(const std::string& id) const
{
    auto found = itemCardsDict.find(id);
    return found == itemCardsDict.end() ? nullptr : found->second;
}

void DecorationShopScreen::RefreshDecorationPricesInUi()
{
    if (!decorationItemModel)
        return;
    // Repaints cards in place, so price colours follow a changed balance without a rebuild.
    for (const std::string& id : itemCardsOrder)
        if (auto* card = Card(id))
            if (auto config = decorationItemModel->FindConfig(id))
                card->SetCard(*config, decorationItemModel->IsDecorationUnlocked(id));
}

// The id is taken by value because the coroutine still reads it after its await, when a caller's
// string might be gone.
engine::Task<void> DecorationShopScreen::SelectItem(std::string itemId)
{
    Initialize();
    if (!museumController || !decorationItemModel || !museumController->CanPlaceObjectInMuseum(itemId))
        co_return;
    std::shared_ptr<MuseumDecorationConfig> config = decorationItemModel->FindConfig(itemId);
    if (!config)
        co_return;
    const CreditAmount price(config->PriceCreditName(), config->Price());
    auto credits = GameServices::GetService<CreditsService>();
    if (credits && !credits->HasEnoughCredit(price))
    {
        // Too little credit ends this attempt. The callback only repaints the prices, so the
        // player has to press the card again to buy.
        engine::Handle<DecorationShopScreen> self(this);
        credits->ShowCurrencyPurchaseModal(price, [self] {
            if (auto* shop = self.Get())
                shop->RefreshDecorationPricesInUi();
        });
        co_return;
    }
    // A new choice replaces a purchase still pending: its subscriptions go before the new price
    // and config are stored, so an old event cannot charge the new price.
    DeregisterPurchaseDecorationEvents();
    decorationToBuyCurrencyCost = price;
    decorationToBuy = config;
    // The screen or the grid may be destroyed during the await, so both are held by handle and
    // checked afterwards. From there on members are reached through shop, not this.
    engine::Handle<DecorationShopScreen> self(this);
    engine::Handle<MuseumGrid> grid(museumController->museumGrid);
    co_await museumController->AddNewDecorationFromDecorationShop(itemId);
    DecorationShopScreen* shop = self.Get();
    MuseumGrid* museumGrid = grid.Get();
    if (!shop || !museumGrid)
        co_return;
    // The new object is recognised as the grid's selection, with the shop as its source and the
    // requested type. If one of these does not match, no events are subscribed for it.
    MuseumGridObject* bought = museumGrid->hasObjectSelected ? museumGrid->selectedObject : nullptr;
    if (bought && bought->source == MuseumObjectSource::DECOR_SHOP && bought->GetItemTypeId() == itemId)
    {
        // The price is for this object only: paid when it is put down, dropped when it goes unplaced.
        shop->purchaseUniqueId = bought->uniqueId;
        // The id passed by the event is ignored: PurchaseDecoration looks for the awaited id in
        // the saved grid instead.
        shop->placed_.emplace(museumGrid->OnObjectPlaced.Subscribe([self](const std::string&) {
            if (auto* s = self.Get())
                s->PurchaseDecoration(s->purchaseUniqueId);
        }));
        // Baseline for the removal check: with 2 of this type stashed now, finding 3 on removal
        // means this object was kept.
        shop->stashCountAtPurchase = StashCount(itemId);
        shop->removed_.emplace(museumGrid->OnObjectRemoved.Subscribe([self](const std::string& uniqueId) {
            auto* s = self.Get();
            if (!s || uniqueId != s->purchaseUniqueId)
                return;
            // Edit mode ended under it where it did not fit: it was kept in the stash, so it is paid for.
            // Cancelled, it simply goes and nothing is spent.
            if (s->decorationToBuy && StashCount(s->decorationToBuy->Id()) > s->stashCountAtPurchase)
                s->Spend();
            else
                s->DeregisterPurchaseDecorationEvents();
        }));
    }
    // Hiding the shop leaves the pending purchase alone, so it can still be paid or dropped while
    // the screen is inactive.
    if (shop->museumPanel)
        shop->museumPanel->SetDecorationShopUI(false);
    else
        shop->SetVisible(false);
}

void DecorationShopScreen::PurchaseDecoration(const std::string& uniqueId)
{
    // Another object put down meanwhile is not this purchase.
    const auto& saved = SaveManager::museumGridSaveData.museumObjectsList;
    // Matching by unique id keeps two decorations of the same type apart. A missing saved list
    // counts as not placed.
    const bool placed = saved && std::any_of(saved->begin(), saved->end(), [&](const MuseumGridObjectSaveData& entry) {
                            return entry.uniqueId == uniqueId;
                        });
    if (!placed || !decorationToBuyCurrencyCost || !decorationToBuy)
        return;
    // The uniqueId argument can be a reference to purchaseUniqueId, which Spend clears, so it must
    // not be read after this call.
    Spend();
}

void DecorationShopScreen::Spend()
{
    if (!decorationToBuyCurrencyCost || !decorationToBuy)
        return;
    // Price and config are copied out because the reset below clears them. Resetting before
    // spending also ends both subscriptions, so a later event cannot charge twice.
    const CreditAmount price = *decorationToBuyCurrencyCost;
    const std::shared_ptr<MuseumDecorationConfig> config = decorationToBuy;
    DeregisterPurchaseDecorationEvents();
    auto credits = GameServices::GetService<CreditsService>();
    // The object is already in the museum or the stash, so a failed spend is logged and not rolled
    // back, and the purchase is still reported to analytics.
    if (credits && !credits->TrySpendCredit(price, PurchasePlacement, false))
        engine::Log::Error("[DecorationShopScreen] " + config->Id() + " was placed but its price could not be spent",
                           "Decoration");
    DecorationAnalytics::SendPurchased(*config);
}

// Returns the purchase to its empty state. With nothing pending it changes nothing, so callers
// need not check first.
void DecorationShopScreen::DeregisterPurchaseDecorationEvents()
{
    placed_.reset();
    removed_.reset();
    purchaseUniqueId.clear();
    decorationToBuyCurrencyCost.reset();
    decorationToBuy.reset();
}

void DecorationShopScreen::OnDestroy()
{
    // A purchase still pending when the screen is destroyed is dropped without payment.
    DeregisterPurchaseDecorationEvents();
}

// ---- the hurry popup ----

void SpeedUpDecorationPopup::Show(const CreditAmount& cost, engine::TimeSpan timeRemaining,
                                  std::function<void()> speedUpCallback)
{
    auto trinkets = GameServices::GetService<Trinkets::TrinketService>();
    // Owners of the TIME trinket do not get the paid button. Without a trinket service it is
    // shown.
    if (hcPurchaseButtonGameObject)
        hcPurchaseButtonGameObject->SetActive(!(trinkets && trinkets->GetHasPurchasedTrinket(Trinkets::TrinketType::TIME)));
    gameObject().SetActive(true);
    gameObject().transform().localScale = {1, 1, 1};
    hurryCost = cost;
    onSuccessfulSpeedUpCallback = std::move(speedUpCallback);
    if (hcCostLabel)
        hcCostLabel->SetText(std::to_string(cost.Amount));
    if (timeText)
        timeText->SetText(DecorationConstructionRules::TimeText(timeRemaining));
    const auto seconds = static_cast<int64_t>(timeRemaining.TotalSeconds());
    // The deadline is in engine time and drops fractions: 59.8 seconds left closes the popup after
    // 59. With nothing left, it closes at the next Update.
    closeAt_ = engine::Time::time() + static_cast<double>(std::max<int64_t>(0, seconds));
}

void SpeedUpDecorationPopup::OnHurryClicked()
{
    auto credits = GameServices::GetService<CreditsService>();
    // The callback runs only after the credits are spent. A missing credits service counts as not
    // paid.
    if (credits && credits->TrySpendCredit(hurryCost, HurryPlacement, false))
    {
        // A copy is called, because ClosePopup clears the member: a callback that closed the popup
        // itself would otherwise destroy the function while it runs.
        if (auto callback = onSuccessfulSpeedUpCallback)
            callback();
        ClosePopup();
        return;
    }
    // Not enough gems: the popup stays, and the famous visitor (who brings gems) may come again at once.
    if (auto famous = GameServices::GetService<Widgets::IFamousVisitorCooldown>())
        famous->ResetCooldown();
}

void SpeedUpDecorationPopup::OnAdWatched(bool finishedWatching)
{
    // An unfinished ad leaves the popup open with its callback and deadline unchanged.
    if (!finishedWatching)
        return;
    if (auto callback = onSuccessfulSpeedUpCallback)
        callback();
    ClosePopup();
}

void SpeedUpDecorationPopup::ClosePopup()
{
    // A negative value means no deadline, which Update tests for. Clearing the callback as well
    // means a late ad result finds nothing to run.
    closeAt_ = -1;
    onSuccessfulSpeedUpCallback = nullptr;
    gameObject().SetActive(false);
}

bool SpeedUpDecorationPopup::IsShown() const
{
    return gameObject().activeSelf();
}

void SpeedUpDecorationPopup::Update()
{
    // Running out of time closes the popup without calling the speed-up callback.
    if (closeAt_ >= 0 && engine::Time::time() >= closeAt_)
        ClosePopup();
}

} // namespace Cretavale::Museum
