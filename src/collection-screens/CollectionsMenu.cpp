/*
 * Runs the collections menu from the museum's button to the placing of a completion reward. The
 * button opens a modal with a dinosaur tab and a collections tab; choosing a collection swaps the
 * list for its item cards, and the events of the cards and screens carry the choice up to the
 * modal. Badges are recomputed from the inventory, the reward state and player preferences when
 * screens open or close. Collecting a finished collection's reward hands over to the flow handler,
 * which shows the room, has the decoration placed in the grid and pays the credits once it is
 * down.
 */
#include "collection-screens/CollectionsMenu.h"

#include "collection-screens/Dinopedia.h"
#include "collection-screens/ScreenParts.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/collections/CollectionSaves.h"
#include "collection/collections/CollectionService.h"
#include "collection/inventory/InventoryService.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/addressable-load-helper/AddressableHelperSprite.h"
#include "localization/LocalizationUtils.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridModel.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"
#include "screens/ScreenStateController.h"
#include "tutorial-gate/ITutorialService.h"

#include <algorithm>
#include <cmath>

namespace Cretavale::CollectionScreens
{

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;
using SpriteHelper = Utility::AddressableLoadHelper::AddressableHelperSprite;

namespace
{

// Tint of a collection's picture while its sprite is loading.
constexpr Color LoadingColor{1, 0.85f, 0.64f, 1};
// Flat colour for a found item that has no sprite to show, either not yet or because its load
// failed.
constexpr Color FoundItemColor{0.62f, 0.50f, 0.36f, 1};

// May give null when the service is not registered, so callers test the result.
std::shared_ptr<Collection::CollectionService> Collections()
{
    return GameServices::GetService<Collection::CollectionService>();
}

std::shared_ptr<Inventory::InventoryService> InventoryOf() { return GameServices::GetService<Inventory::InventoryService>(); }

// A revealed item of the collection not looked at yet.
bool HasUnviewedItem(const std::string& collectionId)
{
    // Without an inventory there is nothing to look at, so no badge is asked for.
    auto inventory = InventoryOf();
    if (!inventory)
        return false;
    for (const auto& item : inventory->GetOwnedCollectionItems(false, true, collectionId))
        if (!item->WasViewed())
            return true;
    return false;
}

} // namespace

// ---- badges ----

bool CollectionsAlertsChecker::HasDinoCardAlerts()
{
    // A stored 1 under the prefix and the dinosaur's name means its card has something new. A name
    // never written reads as the default 0 and raises no badge.
    for (const auto& dino : Catalogue::DinossaurFossilManager::Instance()->GetAllDinos())
        if (engine::PlayerPrefs::GetInt(DinopediaPrefPrefix + dino->dinossaurName, 0) == 1)
            return true;
    return false;
}

// Two things raise this badge: a revealed item not yet viewed, or a reward waiting. The second is
// checked even without an inventory.
bool CollectionsAlertsChecker::HasCollectionItemAlerts()
{
    if (auto inventory = InventoryOf(); inventory && !inventory->AreAllRevealedCollectionItemsViewed())
        return true;
    auto collections = Collections();
    return collections && collections->HasAnyRewardToCollect();
}

// ---- the museum's button ----

void CollectionsModalButton::Awake()
{
    // The button stays hidden until the first dinosaur is finished; without a tutorial service it
    // is shown from the start.
    auto tutorial = GameServices::GetService<ITutorialService>();
    if (tutorial && !tutorial->HasFinishedFirstDino())
    {
        // This subscription is not among those OnDisable drops. It has to survive the button being
        // inactive, because it is what makes the button active again.
        firstDino_ = tutorial->OnFirstDinoComplete().Subscribe(
            [this]
            {
                gameObject().SetActive(true);
                firstDino_ = {};
            });
        gameObject().SetActive(false);
    }
}

void CollectionsModalButton::OnEnable()
{
    // Recomputed first to catch up on anything revealed while the button was disabled and
    // unsubscribed. From here on a reveal switches the badge on directly.
    CheckAndShowAlerts();
    if (auto inventory = InventoryOf())
    {
        newItem_ = inventory->OnNewCollectionItemRevealed.Subscribe([this](auto&&...) { SetShown(alertGroup, true); });
        newDino_ = inventory->OnNewDinoRevealed.Subscribe([this](auto&&...) { SetShown(alertGroup, true); });
    }
}

void CollectionsModalButton::OnDisable()
{
    CheckAndShowAlerts();
    newItem_ = {};
    newDino_ = {};
}

void CollectionsModalButton::Start()
{
    // Back from the skeleton viewer opened in the catalogue: the catalogue again.
    if (SceneLoader::museumBackAction() == MuseumBackAction::OPEN_DINOPEDIA)
    {
        // Cleared before the menu opens, so the next visit to the museum does not open it again.
        SceneLoader::SetMuseumBackAction(MuseumBackAction::NONE);
        OpenModal(false);
    }
}

void CollectionsModalButton::CheckAndShowAlerts()
{
    SetShown(alertGroup,
             CollectionsAlertsChecker::HasDinoCardAlerts() || CollectionsAlertsChecker::HasCollectionItemAlerts());
}

void CollectionsModalButton::OpenModal(bool)
{
    // The menu can close after the button is destroyed, so the callback goes through a handle and
    // does nothing if the button is gone.
    engine::Handle<CollectionsModalButton> self(this);
    ShowCollectionItemsMenuModal(
        [self]
        {
            if (auto* opener = self.Get())
                opener->CheckAndShowAlerts();
        });
}

void ShowCollectionItemsMenuModal(std::function<void()> onClose)
{
    // With no modal service nothing opens and onClose does not run.
    if (auto modals = GameServices::GetService<ModalService>())
        modals->LoadAndOpenModal<CollectionsMenuModal>(CollectionsMenuModal::Address, true, std::move(onClose), nullptr,
                                                       nullptr, {});
}

// ---- the collections list ----

void CollectionCard::Init(std::shared_ptr<Collection::Collection> collection, bool overrideUnlock)
{
    collection_ = std::move(collection);
    SetShown(collectionRootGroup, true);
    SetShown(comingSoonRootGroup, false);
    // Earlier listeners go first, so a card given a second collection does not report a press
    // twice. It also leaves a locked card without any listener.
    if (button)
        button->onClick.RemoveAllListeners();
    auto collections = Collections();
    const int count = collections ? collections->GetNumCollectedObjectsFromCollection(collection_->Id()) : 0;
    if (collectionImage)
    {
        collectionImage->SetColor(LoadingColor);
        if (collection_->Icon().RuntimeKeyIsValid())
        {
            auto reference = collection_->Icon();
            engine::Handle<CollectionCard> self(this);
            // The load is abandoned when the card no longer exists, as when the list was closed
            // meanwhile.
            SpriteHelper::LoadAtlasedSpriteToImageCallback(
                reference, collectionImage, [self](const auto&) { return self.Get() == nullptr; }, nullptr, true, true,
                nullptr, LoadingColor);
        }
    }
    // A collection opens with its first collected item: count 0 is locked, count 1 is not.
    // overrideUnlock opens an empty one too.
    locked_ = count <= 0 && !overrideUnlock;
    SetShown(lockedFooter, locked_);
    SetShown(lockedShaderGroup, locked_);
    SetShown(padlockIcon, locked_);
    SetShown(collectedItemsCountGroup, !locked_);
    // Parts the template lacks are passed on as null rather than dereferenced here.
    SetShown(progressBar ? &progressBar->gameObject() : nullptr, !locked_);
    SetShown(collectionNameText ? &collectionNameText->gameObject() : nullptr, !locked_);
    if (locked_)
    {
        SetShown(alert, false);
        if (button)
            button->SetInteractable(false);
        // Nothing below applies to a locked card, whose counter, name and progress bar are hidden.
        return;
    }
    const auto total = collection_->Items().size();
    if (progressionText)
        progressionText->SetText(std::to_string(count) + "/" + std::to_string(total));
    if (collectionNameText)
        SetLabelKey(*collectionNameText, collection_->NameLocaleKey());
    // With 3 of 12 items the text reads 3/12 and the bar fills to 0.25; a collection without items
    // gives 0 instead of dividing by zero.
    if (progressBar)
        progressBar->SetFillAmount(total == 0 ? 0.0f : static_cast<float>(count) / static_cast<float>(total));
    SetShown(alert, HasUnviewedItem(collection_->Id()) ||
                        (collections && collections->CollectionHasRewardToCollect(collection_->Id())));
    if (button)
    {
        button->SetInteractable(true);
        button->onClick.AddListener(
            [this]
            {
                // SetComingSoon empties collection_ without removing this listener, hence the
                // check before the id is read.
                if (collection_)
                    OnCardSelected.Invoke(collection_->Id());
            });
    }
}

void CollectionCard::SetComingSoon()
{
    // Turns the card into a placeholder that belongs to no collection and cannot be pressed.
    collection_ = nullptr;
    SetShown(collectionRootGroup, false);
    SetShown(alert, false);
    SetShown(comingSoonRootGroup, true);
    if (button)
        button->SetInteractable(false);
}

void CollectionsListScreen::OnEnable()
{
    // The cards are built anew each time the screen is enabled, so their counts and badges are
    // current; OnDisable removes them.
    if (!cardsRootTransform || !collectionCardPrefab)
        return;
    auto collections = Collections();
    if (collections)
        for (const auto& collection : collections->GetCollections())
        {
            auto* card = collectionCardPrefab(cardsRootTransform->gameObject());
            card->Init(collection, false);
            // The screen passes each card's choice on as its own event, so the menu subscribes
            // once to the screen and not to each card.
            selections_.push_back(
                card->OnCardSelected.Subscribe([this](const std::string& id) { OnCollectionSelected.Invoke(id); }));
            cards.push_back(card);
        }
    // One extra card closes the list, even when there are no collections. It takes part in the
    // height but has no subscription.
    auto* comingSoon = collectionCardPrefab(cardsRootTransform->gameObject());
    comingSoon->SetComingSoon();
    cards.push_back(comingSoon);
    // Cards are counted two to a row: 5 cards make 3 rows, so 3 * 420 + 40 = 1300. The cast to
    // float keeps the half row that integer division would drop.
    SetContentHeight(*cardsRootTransform, std::ceil(static_cast<float>(cards.size()) / 2) * 420 + 40);
}

void CollectionsListScreen::OnDisable()
{
    // The subscriptions point at the cards' events, so they are dropped before the cards are
    // destroyed.
    selections_.clear();
    for (auto* card : cards)
        GameObject::Destroy(&card->gameObject());
    cards.clear();
}

// ---- the items of a collection ----

void CollectionItemCard::Init(Collection::CollectionItemPtr item, std::shared_ptr<Inventory::CollectionItemData> record)
{
    item_ = std::move(item);
    if (cardButton)
        cardButton->onClick.RemoveAllListeners();
    // An item counts as found when it has a record and that record is revealed; an owned item
    // still in analysis looks the same as a missing one.
    const bool found = record && record->AnalysisState() == Inventory::CollectableAnalysisState::REVEALED;
    if (found)
    {
        SetShown(itemIconImage ? &itemIconImage->gameObject() : nullptr, true);
        SetShown(lockedTextGroup, false);
        nameKey_ = item_->NameLocaleKey();
        if (itemNameText)
            SetLabelKey(*itemNameText, nameKey_);
        // The badge is set before the item is marked as viewed. The other way round, the mark
        // would already be made and a new item would never show its badge.
        SetShown(alertGroup, !record->WasViewed());
        if (!record->WasViewed())
            if (auto inventory = InventoryOf())
                inventory->MarkCollectionItemAsViewed(*record);
        if (itemIconImage)
            itemIconImage->SetColor(FoundItemColor);
        if (itemIconImage && item_->Icon().RuntimeKeyIsValid())
        {
            // Loaded here rather than through the sprite helper so that a failed load ends the wait too: a card
            // pressed meanwhile still opens, without its picture.
            iconLoading_ = true;
            auto handle = engine::Addressables::LoadAssetAsync<engine::ui::Sprite>(item_->Icon().RuntimeKey());
            // The card may be destroyed while the icon loads, so the completion callback finds it
            // through a handle.
            engine::Handle<CollectionItemCard> self(this);
            handle.OnCompleted(
                [self](auto done)
                {
                    auto* card = self.Get();
                    const bool loaded = done.Status() == engine::AsyncOperationStatus::Succeeded && done.Result();
                    if (!card)
                    {
                        // OnDestroy ran before this handle was stored and could not release it, so
                        // a sprite that arrives for a vanished card is released here.
                        if (loaded)
                            engine::Addressables::Release(done);
                        return;
                    }
                    if (!loaded)
                    {
                        engine::Log::Warning("[CollectionItemCard] No icon for " + card->item_->Id());
                        // Reporting null ends the wait, so a press queued during the load still
                        // goes through.
                        card->OnSpriteLoaded(nullptr);
                        return;
                    }
                    // Kept so that OnDestroy can release the sprite when the card goes.
                    card->iconHandle_ = done;
                    if (card->itemIconImage)
                    {
                        card->itemIconImage->SetSprite(done.Result());
                        card->itemIconImage->SetColor(Color::White());
                    }
                    // Called after the image has its sprite, because a queued press reads the
                    // sprite from the image at once.
                    card->OnSpriteLoaded(done.Result());
                });
        }
        if (cardButton)
        {
            cardButton->SetInteractable(true);
            cardButton->onClick.AddListener([this] { OnCardButtonPressed(); });
        }
        return;
    }

    // From here the item is not found: the card hides the picture, shows a placeholder name and
    // cannot be pressed.
    SetShown(itemIconImage ? &itemIconImage->gameObject() : nullptr, false);
    SetShown(lockedTextGroup, true);
    SetShown(alertGroup, false);
    nameKey_ = TextKey("CollectionItemNotFoundYetLocaleKey");
    if (itemNameText)
        SetLabelKey(*itemNameText, nameKey_);
    if (cardButton)
        cardButton->SetInteractable(false);
    // An item that no digsite offers gets no hint, and the hint's icons and text stay as the
    // template made them.
    if (item_->AvailableInDigsites().empty())
        return;
    Expedition::ExpeditionModel model;
    // The hint names the first digsite in the list, even when the item can be found in several.
    const int32_t expeditionId = item_->AvailableInDigsites().front();
    const auto* expedition = model.GetExpeditionConfigById(expeditionId);
    if (!expedition)
        return;
    // Decides both icon and text: a reachable expedition is named as the one to complete, any
    // other shows the padlock and the level that unlocks it.
    const bool reachable = model.CanUnlockExpedition(expeditionId);
    SetShown(expeditionIcon, reachable);
    SetShown(padlockIcon, !reachable);
    if (digsiteHintText)
        digsiteHintText->SetText(
            reachable ? LocalizedFormat(TextKey("CompleteExpeditionsToUnlockLocaleKey"),
                                        {Localized(expedition->expeditionName)})
                      : LocalizedFormat(TextKey("LevelUpToUnlockLocaleKey"), {std::to_string(expedition->unlockLevel())}));
}

void CollectionItemCard::OnCardButtonPressed()
{
    // A press during the load is remembered and replayed by OnSpriteLoaded. It is a single flag,
    // so several impatient taps open the item once.
    if (iconLoading_)
    {
        queuedToShow = true;
        return;
    }
    SetShown(alertGroup, false);
    // The sprite is null when the icon failed to load; the overlay then shows a flat colour with
    // the name.
    OnCardPressed.Invoke(itemIconImage ? itemIconImage->sprite() : nullptr, nameKey_);
}

void CollectionItemCard::OnSpriteLoaded(std::shared_ptr<engine::ui::Sprite> sprite)
{
    // Cleared before the queued press is replayed, or OnCardButtonPressed would queue it again and
    // the item would not open.
    iconLoading_ = false;
    iconLoaded_ = sprite != nullptr;
    if (queuedToShow)
    {
        queuedToShow = false;
        OnCardButtonPressed();
    }
}

void CollectionItemCard::OnDestroy()
{
    // iconLoaded_ is set when a sprite has arrived, so a load that failed or is still running is
    // not released here; the completion callback deals with the latter.
    if (iconLoaded_ && iconHandle_.IsValid())
        engine::Addressables::Release(iconHandle_);
}

void CollectionItemDisplay::Show(std::shared_ptr<engine::ui::Sprite> sprite, const std::string& nameKey)
{
    if (itemIconImage)
    {
        itemIconImage->SetSprite(sprite);
        // White shows the sprite in its own colours; without one the image becomes a plain
        // coloured area.
        itemIconImage->SetColor(sprite ? Color::White() : FoundItemColor);
    }
    if (itemNameText)
        SetLabelKey(*itemNameText, nameKey);
    gameObject().SetActive(true);
}

void CollectionItemsListScreen::Init(const std::string& collectionId)
{
    auto collections = Collections();
    auto collection = collections ? collections->GetCollection(collectionId) : nullptr;
    // An unknown collection returns before the clearing below, so the cards already on screen
    // stay.
    if (!collection || !cardPrefab || !cardsRoot)
        return;
    // Clears the previous collection's cards, since Init runs again for each one chosen.
    // Subscriptions go before the cards whose events they listen to.
    presses_.clear();
    for (auto* card : cards)
        GameObject::Destroy(&card->gameObject());
    cards.clear();
    // Records keyed by item id; emplace keeps the first record when an id occurs twice.
    std::map<std::string, std::shared_ptr<Inventory::CollectionItemData>> revealed;
    if (auto inventory = InventoryOf())
        for (auto& record : inventory->GetOwnedCollectionItems(false, true, collectionId))
            revealed.emplace(record->ItemId(), record);
    for (const auto& item : collection->Items())
    {
        auto* card = cardPrefab(cardsRoot->gameObject());
        auto found = revealed.find(item->Id());
        // Null tells the card that the item has not been found.
        card->Init(item, found == revealed.end() ? nullptr : found->second);
        presses_.push_back(card->OnCardPressed.Subscribe(
            [this](std::shared_ptr<engine::ui::Sprite> sprite, const std::string& key)
            {
                if (itemDisplayOverlay)
                    itemDisplayOverlay->Show(std::move(sprite), key);
            }));
        cards.push_back(card);
    }
    // Two cards to a row again: 7 cards make 4 rows, so 4 * 340 + 20 = 1380.
    SetContentHeight(*cardsRoot, std::ceil(static_cast<float>(cards.size()) / 2) * 340 + 20);
    if (completionRewardHolder)
        completionRewardHolder->Init(collection);
    if (titleText)
        SetLabelKey(*titleText, collection->NameLocaleKey());
    // Counts different item ids, not records: records for A, A and B in a collection of 8 read
    // 2/8.
    if (progressText)
        progressText->SetText(std::to_string(revealed.size()) + "/" + std::to_string(collection->Items().size()));
}

void CollectionItemsListScreen::OnBackButtonPressed()
{
    // The cards are removed before the exit is announced, so whoever handles the event finds this
    // screen already empty.
    presses_.clear();
    for (auto* card : cards)
        GameObject::Destroy(&card->gameObject());
    cards.clear();
    OnCollectionExit.Invoke();
}

// ---- the menu ----

void CollectionsMenuModal::OpenModal(const Parameters&)
{
    // The subscriptions live in selected_ and exit_ until ClosePopup resets them.
    if (collectionsListScreen)
        selected_ = collectionsListScreen->OnCollectionSelected.Subscribe([this](const std::string& id)
                                                                         { OnCollectionSelected(id); });
    if (collectionItemsListScreen)
        exit_ = collectionItemsListScreen->OnCollectionExit.Subscribe([this] { OnCollectionExit(); });
    ShowDinosaursTab();
    SetShown(dinoScreenButtonAlert, CollectionsAlertsChecker::HasDinoCardAlerts());
    SetShown(collectionItemsScreenButtonAlert, CollectionsAlertsChecker::HasCollectionItemAlerts());
    auto collections = Collections();
    // The way to the collections tab is hidden while the feature is locked or its service is
    // absent; the dinosaur tab is there regardless.
    SetShown(collectionItemsScreenButton, collections && collections->FeatureIsUnlocked());
    if (auto* screens = ScreenStateController::Instance())
        screens->ChangeScreen(ScreenName);
}

void CollectionsMenuModal::ShowDinosaursTab()
{
    SetShown(collectionItemsScreen, false);
    SetShown(dinosaursScreen, true);
}

void CollectionsMenuModal::ShowCollectionItemsTab()
{
    SetShown(dinosaursScreen, false);
    // The tab opens on the list of collections, even if the items of one were showing when the
    // player left it.
    SetShown(collectionItemsListScreen ? &collectionItemsListScreen->gameObject() : nullptr, false);
    SetShown(collectionsRoot, true);
    SetShown(collectionItemsScreen, true);
}

void CollectionsMenuModal::OnCollectionSelected(const std::string& collectionId)
{
    SetShown(collectionsRoot, false);
    if (!collectionItemsListScreen)
        return;
    // The items screen is made active before its cards are built under it.
    collectionItemsListScreen->gameObject().SetActive(true);
    collectionItemsListScreen->Init(collectionId);
}

void CollectionsMenuModal::OnCollectionExit()
{
    // Building the item cards marks new items as viewed, so the tab's badge may have nothing left
    // to show on the way back.
    SetShown(collectionItemsScreenButtonAlert, CollectionsAlertsChecker::HasCollectionItemAlerts());
    SetShown(collectionItemsListScreen ? &collectionItemsListScreen->gameObject() : nullptr, false);
    SetShown(collectionsRoot, true);
}

void CollectionsMenuModal::ClosePopup()
{
    // Undoes the screen change made in OpenModal, so the rest of the game sees the museum as the
    // current screen again.
    if (auto* screens = ScreenStateController::Instance())
        screens->ChangeScreen("Museum");
    selected_ = {};
    exit_ = {};
    // The button's badge follows what the player looked at here.
    ConfirmCallback1();
    Modal::ClosePopup();
}

// ---- the completion reward ----

void CollectionCompletionRewardHolder::Init(std::shared_ptr<Collection::Collection> collection)
{
    collection_ = std::move(collection);
    auto save = GameServices::GetService<Collection::CollectionSave>();
    auto collections = Collections();
    // The holder is reused for different collections, so its own listener is removed before a
    // state is chosen; otherwise a press could be handled twice. An id of 0 means none is
    // attached.
    if (collectRewardButton && collectListener_ != 0)
    {
        collectRewardButton->onClick.RemoveListener(collectListener_);
        collectListener_ = 0;
    }
    // Tested before completeness, because a collection whose reward was taken is normally complete
    // too and would be offered again.
    if (save && save->DidCollectRewards(collection_->Id()))
    {
        SetShown(rewardsRootGroup, false);
        SetShown(decorationRewardRootGroup, false);
        SetShown(collectRewardButton ? &collectRewardButton->gameObject() : nullptr, false);
        SetShown(collectedCollectionGroup, true);
        return;
    }
    // Complete but not yet collected: the button takes the place of the reward preview.
    if (collections && collections->IsCollectionComplete(collection_->Id()))
    {
        SetShown(rewardsRootGroup, false);
        SetShown(decorationRewardRootGroup, false);
        SetShown(collectRewardButton ? &collectRewardButton->gameObject() : nullptr, true);
        if (collectRewardButton)
            collectListener_ = collectRewardButton->onClick.AddListener([this] { OnCollectButtonPressed(); });
        SetShown(collectedCollectionGroup, false);
        return;
    }
    // Incomplete: what completing it gives. Every holder is shared by the menu's collections, so the reward groups
    // are shown again here after a completed or collected collection hid them.
    SetShown(collectRewardButton ? &collectRewardButton->gameObject() : nullptr, false);
    SetShown(collectedCollectionGroup, false);
    SetShown(rewardsRootGroup, true);
    SetShown(decorationRewardRootGroup, true);
    std::map<std::string, int32_t> amounts;
    // Amounts are looked up by currency name; if a name occurs twice, the later amount stands.
    for (const auto& credit : collection_->RewardCredits())
        amounts[credit.Name] = credit.Amount;
    for (auto& row : currencyRows)
    {
        auto found = amounts.find(row.currency);
        // A currency the collection does not give has its row hidden, so the preview lists what
        // will be paid.
        SetShown(row.group, found != amounts.end());
        if (found != amounts.end() && row.amountText)
            row.amountText->SetText(std::to_string(found->second));
    }
}

void CollectionCompletionRewardHolder::OnDisable()
{
    // The listener captures this holder, so it is detached when the holder is disabled; the next
    // Init attaches a new one if it is needed.
    if (collectRewardButton && collectListener_ != 0)
        collectRewardButton->onClick.RemoveListener(collectListener_);
    collectListener_ = 0;
}

void CollectionCompletionRewardHolder::OnCollectButtonPressed()
{
    if (!collection_)
        return;
    auto museum = GameServices::GetService<ICollectionRewardMuseum>();
    if (!museum)
    {
        engine::Log::Warning("[CollectionCompletionRewardHolder] No museum to place the reward in");
        return;
    }
    // Nothing has been changed yet at this point. If the decoration cannot be placed, the button
    // stays and the player can try again after making room.
    if (!museum->CanPlaceObjectInMuseum(collection_->DecorationRewardId()))
        return;
    // Only the first press of a run counts: the button goes, the menu closes.
    if (collectRewardButton)
    {
        collectRewardButton->onClick.RemoveListener(collectListener_);
        collectListener_ = 0;
        collectRewardButton->gameObject().SetActive(false);
    }
    // The flow takes the collection before the menu closes, so the reward no longer depends on the
    // menu's widgets.
    museum->StartRewardFlow(collection_);
    if (collectionMenuModal)
        collectionMenuModal->ClosePopup();
}

// Checks in turn for a grid, a known decoration, a free place under the object limit and enough
// floor. The last two are things the player can change, so they open a warning popup; an unknown
// decoration is just logged.
bool CollectionRewardFlowHandler::CanPlaceObjectInMuseum(const std::string& itemId)
{
    auto* grid = Museum::MuseumGrid::Instance();
    if (!grid)
        return false;
    auto cache = GameServices::GetService<Museum::MuseumObjectConfigCache>();
    std::shared_ptr<Museum::MuseumObjectConfig> config;
    if (!cache || !cache->TryGetConfig(itemId, config) || !config)
    {
        engine::Log::Error("[CollectionRewardFlowHandler] The museum does not know the decoration " + itemId);
        return false;
    }
    // A grid without a model skips the limit and goes on to the space check.
    if (grid->museumGridModel && !grid->museumGridModel->HasAvailableLimitToAddObject(true))
    {
        if (auto modals = GameServices::GetService<ModalService>())
            modals->ShowWarningModal(Localized(TextKey("CollectionRewardLimitReached")), nullptr);
        return false;
    }
    const auto& size = config->Dimensions();
    // Floor space is measured by x and z; the height plays no part, so a 2 x 5 x 3 object needs 2
    // by 3.
    if (!grid->HasFreeSpace({size.x, size.z}))
    {
        if (auto modals = GameServices::GetService<ModalService>())
            modals->ShowWarningModal(Localized(TextKey("CollectionRewardNoSpace")), nullptr);
        return false;
    }
    return true;
}

void CollectionRewardFlowHandler::StartRewardFlow(std::shared_ptr<Collection::Collection> collection)
{
    // One reward at a time: a second start while one runs (a fast second tap) is ignored.
    if (collectionBeingRewarded_ || !collection)
        return;
    collectionBeingRewarded_ = std::move(collection);
    // The name's text key is built from the decoration's id, so each reward decoration needs an
    // entry with the "MuseumObject_" prefix.
    if (decorationNameText)
        SetLabelKey(*decorationNameText, "MuseumObject_" + collectionBeingRewarded_->DecorationRewardId());
    // With no room to show, the flow moves straight on to placing the decoration.
    if (collectionRewardRoom)
        collectionRewardRoom->SetActive(true);
    else
        OnRoomClosed();
}

void CollectionRewardFlowHandler::OnRoomClosed()
{
    SetShown(collectionRewardRoom, false);
    auto* grid = Museum::MuseumGrid::Instance();
    // placing_ stops a second close of the room from adding the decoration twice.
    if (!collectionBeingRewarded_ || !grid || placing_)
        return;
    placing_ = true;
    if (!grid->InCustomizationMode())
        grid->SetCustomizationMode(true);
    // Subscribed before the object is added, so a placement reported early is not missed.
    placed_ = grid->OnObjectPlaced.Subscribe([this](const std::string&) { OnObjectPlaced(); });
    // The task is not awaited; the flow continues through the placed event instead.
    grid->AddNewObjectToGrid(collectionBeingRewarded_->DecorationRewardId(), Museum::MuseumObjectSource::COLLECTION_REWARD,
                             true)
        .Forget();
}

void CollectionRewardFlowHandler::OnObjectPlaced()
{
    // Dropped first, so decorations placed later do not come back here.
    placed_ = {};
    placing_ = false;
    // The running collection is taken out before anything is paid, which leaves the handler ready
    // for another reward on each of the returns below.
    auto collection = std::move(collectionBeingRewarded_);
    collectionBeingRewarded_ = nullptr;
    if (!collection)
        return;
    auto save = GameServices::GetService<Collection::CollectionSave>();
    // Without the save service the payment could not be recorded, so nothing is paid.
    if (!save || save->DidCollectRewards(collection->Id()))
        return; // taken already: never twice
    if (auto credits = GameServices::GetService<CreditsService>())
        for (const auto& credit : collection->RewardCredits())
            credits->AddCredits(credit.Name, credit.Amount, "CollectionCompletion");
    save->SetCollectionRewardsAsCollected(collection->Id());
}

void CollectionRewardFlowHandler::OnEnable()
{
    // The empty owner makes this a shared pointer that points at the component without owning it:
    // the service registry cannot delete it, nor does it keep it alive. That is why OnDisable has
    // to take it out again.
    GameServices::RegisterService<ICollectionRewardMuseum>(
        std::shared_ptr<ICollectionRewardMuseum>(std::shared_ptr<void>(), this));
}

void CollectionRewardFlowHandler::OnDisable()
{
    // Another handler may have registered since, and its entry must stay.
    if (GameServices::GetService<ICollectionRewardMuseum>().get() == this)
        GameServices::DeregisterService<ICollectionRewardMuseum>();
    placed_ = {};
}

} // namespace Cretavale::CollectionScreens
