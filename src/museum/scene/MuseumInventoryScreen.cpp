/*
 * Shows the stash as a strip of cards, with one tab for dinosaurs and one for decorations, and
 * sends the picked item to the museum. Opening the screen goes through SetVisible to the dinosaur
 * tab, whose ids SetupCardList turns into cards; MakeCard builds the widgets and a Setup method
 * fills them from the item's config. A tap on a card leads to SelectItem, which checks the limit
 * and the free space, hands the item to the controller and closes the screen. Cards live as long
 * as the list they were made for: a tab press or closing the screen removes them.
 */
#include "museum/scene/MuseumInventoryScreen.h"
#include "widgets/GenericWidgets.h"

#include "collection/catalogue/DinossaurConfig.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/grid/MuseumGridModel.h"
#include "museum/grid/MuseumInventoryManager.h"
#include "museum/scene/MuseumController.h"
#include "museum/scene/MuseumPanel.h"
#include "screens/SceneLoader.h"
#include "widgets/WidgetTexts.h"

namespace Cretavale::Museum
{

using engine::ui::UiBuilder;
using ServiceLocator::GameServices;

namespace
{

// The tint a card's picture is drawn in while it has none of its own.
const engine::Color PictureTint{0.3f, 0.22f, 0.13f, 1};

} // namespace

// The base class handles the drag before the event is raised, so listeners run after the scroll
// view's own work. OnEndDrag keeps the same order.
void StashScrollRect::OnBeginDrag(engine::ui::PointerEventData& eventData)
{
    ScrollRect::OnBeginDrag(eventData);
    onBeginDrag.Invoke();
}

void StashScrollRect::OnEndDrag(engine::ui::PointerEventData& eventData)
{
    ScrollRect::OnEndDrag(eventData);
    onEndDrag.Invoke();
}

// ---- the card ----

void InventoryItemCard::SetupCommon(const std::string& name)
{
    if (itemNameText)
        itemNameText->SetText(name);
    // The colour comes from config, so the Setup methods must store it before they call
    // SetupCommon. Dinosaurs get the common tint.
    if (itemImage)
        itemImage->SetColor(config && config->IsDecorationItem() ? config->color : PictureTint);
}

void InventoryItemCard::SetupDecoration(std::shared_ptr<MuseumObjectConfig> decoration, MuseumInventoryScreen& screen)
{
    config = std::move(decoration);
    museumInventory = &screen;
    const Vector3Int d = config->Dimensions();
    // The size is the floor area, x by z, and leaves the height out: dimensions (2, 1, 3) read
    // "2x3".
    if (objectSizeText)
        objectSizeText->SetText(std::to_string(d.x) + "x" + std::to_string(d.z));
    if (incomeText)
        incomeText->gameObject().SetActive(false);
    if (completionBar)
        completionBar->gameObject().SetActive(false);
    if (moreInfoButton)
        moreInfoButton->gameObject().SetActive(false);
    SetupCommon(Widgets::LocalizedText(config->ObjectName(), config->Id()));
}

// The config gives a first name, which the localized one replaces when the fossil manager knows
// the dinosaur. Completion and income also come from that manager and are left untouched when it
// doesn't.
void InventoryItemCard::SetupDinosaur(std::shared_ptr<MuseumObjectConfig> dinosaur, MuseumInventoryScreen& screen)
{
    config = std::move(dinosaur);
    museumInventory = &screen;
    if (objectSizeText)
        objectSizeText->gameObject().SetActive(false);
    auto fossils = Catalogue::DinossaurFossilManager::Instance();
    std::string name = config->ObjectName();
    if (auto dino = fossils->GetDino(config->Id()))
    {
        name = fossils->GetLocalizedDinoName(dino->id);
        int revealed = 0;
        // Called for the count it puts into revealed; its result isn't used.
        fossils->IsDinossaurComplete(dino->id, revealed);
        // At least 1, so the division below can't be by zero. With 3 of 12 fossils revealed the
        // bar is scaled to 0.25 of its width, and the clamp keeps it within its track.
        const int total = std::max(1, fossils->GetDinoFossilTotal(dino->id));
        if (completionBar)
            if (auto* rect = completionBar->gameObject().GetComponent<engine::ui::RectTransform>())
                rect->gameObject().transform().localScale = {std::clamp(static_cast<float>(revealed) / static_cast<float>(total), 0.0f, 1.0f), 1,
                                    1};
        if (incomeText)
            incomeText->SetText(std::to_string(dino->GetCurrentIncome()) +
                                Widgets::LocalizedText("MinuteShortSlash", "/min"));
    }
    SetupCommon(name);
}

void InventoryItemCard::OnItemCardPressed()
{
    // A card whose id was in neither cache has no config and ignores the tap. A successful pick
    // closes the screen, which can remove this very card, so nothing here uses the card after the
    // call.
    if (museumInventory && config)
        museumInventory->SelectItem(config->Id(), config->Dimensions(), config->IsDecorationItem());
}

void InventoryItemCard::OnMoreInfoButtonPressed()
{
    if (!config)
        return;
    auto dino = Catalogue::DinossaurFossilManager::Instance()->GetDino(config->Id());
    if (!dino)
        return;
    // The dinosaur's id reaches the next scene through the preferences, so it must be written
    // before the scene is loaded.
    engine::PlayerPrefs::SetInt(MuseumInventoryScreen::SkeletonVisualizerKey, dino->id);
    SceneLoader::LoadScene(MuseumInventoryScreen::SkeletonScene);
}

// ---- the screen ----

void MuseumInventoryScreen::Awake()
{
    Initialize();
}

// Called from Awake and again whenever the screen opens, whichever comes first. The isInitialized
// flag keeps the handlers from being subscribed twice, which would report each drag to the
// controller twice. References that were already set are kept; the singletons fill only the empty
// ones.
void MuseumInventoryScreen::Initialize()
{
    if (isInitialized)
        return;
    if (!museumInventoryManager)
        museumInventoryManager = MuseumInventoryManager::Instance();
    if (!museumGridModel)
        museumGridModel = MuseumGridModel::Instance();
    if (!museumController)
        museumController = MuseumController::Instance();
    if (listScroll)
    {
        handlers_.push_back(listScroll->onBeginDrag.Subscribe([this] {
            if (museumController)
                museumController->OnDragEvent(true);
        }));
        handlers_.push_back(listScroll->onEndDrag.Subscribe([this] {
            if (museumController)
                museumController->OnDragEvent(false);
        }));
    }
    if (backdropEventHandler)
        handlers_.push_back(backdropEventHandler->onTap.Subscribe([this] { OnExitButtonPressed(); }));
    isInitialized = true;
}

// At most three: two for the list's drag and one for the backdrop, however often Initialize is
// called.
size_t MuseumInventoryScreen::HandlerCount() const
{
    return handlers_.size();
}

void MuseumInventoryScreen::SetVisible(bool state)
{
    // A repeated call changes nothing, so opening an open screen neither rebuilds the cards nor
    // switches the tab.
    if (state == isVisible)
        return;
    isVisible = state;
    if (state)
    {
        // Must come before the tab is filled, because the tab's ids come from the inventory
        // manager that is looked up here.
        Initialize();
        gameObject().SetActive(true);
        OnFossilTabPressed();
        return;
    }
    // Ends a drag that is still running when the screen closes; otherwise the controller could be
    // left waiting for an end that the hidden list doesn't report.
    if (museumController)
        museumController->OnDragEvent(false);
    gameObject().SetActive(false);
    ClearCards();
}

void MuseumInventoryScreen::OnFossilTabPressed()
{
    if (fossilButtonSelectedGroup)
        fossilButtonSelectedGroup->SetActive(true);
    if (fossilButtonDeselectedGroup)
        fossilButtonDeselectedGroup->SetActive(false);
    if (decorationButtonSelectedGroup)
        decorationButtonSelectedGroup->SetActive(false);
    if (decorationButtonDeselectedGroup)
        decorationButtonDeselectedGroup->SetActive(true);
    // Without a manager the list is empty, which still clears the other tab's cards.
    SetupCardList(museumInventoryManager ? museumInventoryManager->GetFossilItemsIdList() : std::vector<std::string>{});
}

void MuseumInventoryScreen::OnDecorationTabPressed()
{
    if (fossilButtonSelectedGroup)
        fossilButtonSelectedGroup->SetActive(false);
    if (fossilButtonDeselectedGroup)
        fossilButtonDeselectedGroup->SetActive(true);
    if (decorationButtonSelectedGroup)
        decorationButtonSelectedGroup->SetActive(true);
    if (decorationButtonDeselectedGroup)
        decorationButtonDeselectedGroup->SetActive(false);
    SetupCardList(museumInventoryManager ? museumInventoryManager->GetDecorationItemsIdList()
                                         : std::vector<std::string>{});
}

void MuseumInventoryScreen::OnExitButtonPressed()
{
    if (museumPanel)
        museumPanel->CloseInventoryScreen();
    else
        SetVisible(false);
}

float MuseumInventoryScreen::CardX(int index, int count, int pitch)
{
    return Widgets::CardStripX(index, count, static_cast<float>(pitch));
}

// A card is hidden and renamed before Destroy, so one that outlives this call is neither seen nor
// mistaken for a new card, since names start again at "Card0" once the list is empty. The list
// must be cleared too, as its pointers are no longer usable.
void MuseumInventoryScreen::ClearCards()
{
    for (InventoryItemCard* card : itemCardsList)
    {
        card->gameObject().SetActive(false);
        card->gameObject().SetName("RemovedCard");
        engine::GameObject::Destroy(&card->gameObject());
    }
    itemCardsList.clear();
}

// Builds the widgets for both kinds of item; the Setup methods then hide those that don't apply.
// The new card is also added to itemCardsList, through which ClearCards later finds it.
InventoryItemCard* MuseumInventoryScreen::MakeCard(engine::GameObject& content, const std::string& id)
{
    const auto index = itemCardsList.size();
    // Cards are laid out cardSize apart, so a frame 20 narrower leaves a gap between neighbours.
    auto* frame = UiBuilder::CreateImage(content, "Card" + std::to_string(index),
                                         {static_cast<float>(cardSize) - 20, 280}, {0.93f, 0.88f, 0.78f, 1});
    auto* card = frame->gameObject().AddComponent<InventoryItemCard>();
    card->objectId = id;
    auto* pick = frame->gameObject().AddComponent<engine::ui::Button>();
    pick->onClick.AddPersistentListener([card] { card->OnItemCardPressed(); });
    card->itemImage = UiBuilder::CreateImage(frame->gameObject(), "Picture", {150, 110}, PictureTint, nullptr, {0, 60});
    card->itemNameText = UiBuilder::CreateText(frame->gameObject(), "Name", id, 26, {250, 60}, {0, -30});
    card->itemNameText->SetColor({0.2f, 0.14f, 0.08f, 1});
    card->objectSizeText = UiBuilder::CreateText(frame->gameObject(), "Size", "", 26, {250, 40}, {0, -80});
    card->objectSizeText->SetColor({0.2f, 0.14f, 0.08f, 1});
    // Takes the same place as the size text. The two don't collide because a decoration hides its
    // income and a dinosaur its size.
    card->incomeText = UiBuilder::CreateText(frame->gameObject(), "Income", "", 26, {250, 40}, {0, -80});
    card->incomeText->SetColor({0.2f, 0.14f, 0.08f, 1});
    auto* track = UiBuilder::CreateImage(frame->gameObject(), "CompletionTrack", {220, 14}, {0.6f, 0.55f, 0.48f, 1},
                                         nullptr, {0, -118});
    card->completionBar =
        UiBuilder::CreateImage(track->gameObject(), "CompletionBar", {220, 14}, {0.32f, 0.62f, 0.3f, 1});
    card->moreInfoButton = UiBuilder::CreateButton(frame->gameObject(), "InfoButton", "i",
                                                   [card] { card->OnMoreInfoButtonPressed(); }, {56, 56}, {90, 100});
    itemCardsList.push_back(card);
    return card;
}

// The old cards go first, even when there is no list to put new ones in.
void MuseumInventoryScreen::SetupCardList(const std::vector<std::string>& ids)
{
    ClearCards();
    if (!listScroll || !listScroll->content)
        return;
    engine::GameObject& content = listScroll->content->gameObject();
    auto objects = GameServices::GetService<MuseumObjectConfigCache>();
    auto dinos = GameServices::GetService<MuseumDinoConfigCache>();
    const int n = static_cast<int>(ids.size());
    for (int i = 0; i < n; ++i)
    {
        const std::string& id = ids[static_cast<size_t>(i)];
        InventoryItemCard* card = MakeCard(content, id);
        std::shared_ptr<MuseumObjectConfig> config;
        std::shared_ptr<MuseumDinoConfig> dino;
        // An id counts as a decoration only if its config says so; otherwise the dinosaur configs
        // are tried. An id found in neither keeps its place in the strip, with the bare id as its
        // name.
        if (objects && objects->TryGetConfig(id, config) && config && config->IsDecorationItem())
            card->SetupDecoration(config, *this);
        else if (dinos && dinos->TryGetConfig(id, dino) && dino)
            card->SetupDinosaur(dino, *this);
        if (auto* rect = card->gameObject().GetComponent<engine::ui::RectTransform>())
            rect->anchoredPosition = engine::Vector2{CardX(i, n, cardSize), 0};
    }
    // Half the number of cards, rounded down and negated: 4 and 5 cards both give -2, which moves
    // the content two cards to the right. The width is the cards plus one and a half, so 4 cards
    // take 5.5 card widths. Both are set on each rebuild, so a new tab doesn't inherit the old
    // scroll position.
    const float b = n % 2 == 0 ? -0.5f * static_cast<float>(n) : -0.5f * static_cast<float>(n - 1);
    listScroll->content->sizeDelta = engine::Vector2{(static_cast<float>(n) + 1.5f) * static_cast<float>(cardSize), 300};
    listScroll->content->anchoredPosition = engine::Vector2{-b * static_cast<float>(cardSize), 0};
}

// The limit is tested before the space, so when both fail the player sees the limit feedback. A
// failed test leaves the screen open for another pick. A missing grid model is treated as a
// used-up limit, and a missing controller as a lack of space.
void MuseumInventoryScreen::SelectItem(const std::string& id, Vector3Int dimensions, bool isDecoration)
{
    if (!museumGridModel || !museumGridModel->HasAvailableLimitToAddObject(isDecoration))
    {
        if (museumPanel)
            museumPanel->ShowLimitReachedFeedback(isDecoration);
        return;
    }
    if (!museumController || !museumController->HasSpaceForObject({dimensions.x, dimensions.z}))
    {
        if (museumPanel)
            museumPanel->ShowNotEnoughGridSpaceFeedback();
        return;
    }
    // The task isn't awaited, and the screen closes while it may still be running. It takes the id
    // by value, so it doesn't depend on the card that closing removes.
    museumController->AddInventoryItem(id, isDecoration).Forget();
    OnExitButtonPressed();
}

} // namespace Cretavale::Museum
