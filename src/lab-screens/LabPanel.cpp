/*
 * Runs the laboratory screen: a grid with one card for each box, the scientists' count, and the
 * ways to shorten an analysis by advert or by payment. Opening the panel builds the cards from the
 * box service, and UpdatePanelState then brings cards, buttons and alerts in line with the
 * services after each change. Cards pass their button presses to the panel, which pays, completes
 * and opens boxes and hands the opening to the reveal controller. Running cards tick by
 * themselves, while a delayed refresh on the panel catches the moment a box finishes. Closing the
 * panel destroys the cards and drops the subscriptions.
 */
#include "lab-screens/LabPanel.h"

#include "ads/button/RewardedAdButton.h"
#include "balance/GameBalanceManager.h"
#include "ads/policy/AdsManager.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "digsite/expedition/amber/AmberRewards.h"
#include "digsite/expedition/amber/AmberService.h"
#include "economy/game-credits/CreditAmount.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "lab-screens/BoxReveal.h"
#include "lab-screens/LabScreenTexts.h"
#include "lab/LabBoxService.h"
#include "lab/LabBoxes.h"
#include "lab/LabClock.h"
#include "lab/LabService.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedComponents.h"
#include "popups/PopupLook.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/IAnalytics.h"
#include "widgets/GenericWidgets.h"
#include "widgets/MuseumSeams.h"
#include "widgets/navigation/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Cretavale::LabScreens
{

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using Lab::LabBoxBase;
using Lab::LabBoxKind;
using QuillGames::TolmarLocalization::TextKey;
using QuillGames::TolmarLocalization::UI::TextLocalize;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "Lab";

const Color FossilBoxColour{0.62f, 0.45f, 0.28f, 1};
const Color AmberBoxColour{0.95f, 0.60f, 0.10f, 1};
const Color ItemBoxColour{0.40f, 0.55f, 0.62f, 1};
const Color CardBack{0.28f, 0.22f, 0.16f, 1};
// Marks a shortage: a price the player cannot pay, or no free scientist.
const Color Short{0.95f, 0.30f, 0.25f, 1};

// Without an analytics service the event is dropped.
void SendEvent(const std::string& name, const std::vector<QuillGames::AnalyticsParameter>& parameters)
{
    if (auto analytics = GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent(name, parameters);
}

// Sets the text through its localizing component, adding one where it is missing, so that the
// label keeps its key and not just a finished string.
void SetKey(engine::ui::Text* text, const std::string& key)
{
    if (!text)
        return;
    auto* localize = text->gameObject().GetComponent<TextLocalize>();
    if (!localize)
        localize = text->gameObject().AddComponent<TextLocalize>();
    localize->SetKey(key);
    // Without a localization service the key itself is shown, which keeps the label from staying
    // blank.
    if (localize->Key() == key && GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>() == nullptr)
        text->SetText(key);
}

// The moment the analysis ends, in UTC ticks. The start is stored in local ticks and must be
// converted before the duration is added, since the callers compare the result with the UTC clock.
// The duration is widened to 64 bits before it is multiplied into ticks.
int64_t FinishUtc(const LabBoxBase& box)
{
    return Lab::LabClock::AddTicks(Lab::LabClock::LocalTicksToUtcTicks(box.StartAnalysisTimeTicks()),
                                   static_cast<int64_t>(box.AnalysisDurationInSeconds()) *
                                       Lab::LabClock::TicksPerSecond);
}

// Finished first, then running, then waiting; within each by the name of the kind's class.
int StateRank(const LabBoxBase& box)
{
    // Tested before the running state, so a finished box ranks first whatever else it reports.
    if (box.FinishedAnalysis())
        return 0;
    if (box.InAnalysis())
        return 1;
    return 2;
}
int KindRank(const LabBoxBase& box)
{
    // "LabBoxAmber" < "LabBoxCollectionItem" < "LabBoxFossil".
    switch (box.Kind())
    {
    case LabBoxKind::Amber:
        return 0;
    case LabBoxKind::CollectionItem:
        return 1;
    case LabBoxKind::Fossil:
        return 2;
    }
    return 3;
}

// Builds one of the four looks of a card. They share this layout, and BuildCard adds to each what
// only that look needs, such as its button.
CardPanel BuildCardPanel(GameObject& card, const char* name)
{
    CardPanel panel;
    auto* rect = UiBuilder::CreateRect(card, name, {330, 420});
    panel.root = &rect->gameObject();
    panel.boxImage = UiBuilder::CreateImage(*panel.root, "BoxImage", {170, 140}, FossilBoxColour, nullptr, {0, 90});
    panel.icon = UiBuilder::CreateImage(*panel.root, "Icon", {50, 50}, Color::White(), nullptr, {-120, 170});
    panel.quantityBackground =
        UiBuilder::CreateImage(*panel.root, "Quantity", {90, 50}, PopupLook::Ink, nullptr, {110, 170});
    panel.quantity = PopupLook::CreateLabel(panel.quantityBackground->gameObject(), "Text", "x1", 30, {90, 50}, {0, 0},
                                            PopupLook::Paper);
    panel.groupName = PopupLook::CreateLabel(*panel.root, "GroupName", "", 30, {320, 50}, {0, -5}, PopupLook::Paper);
    panel.groupName->gameObject().AddComponent<TextLocalize>();
    return panel;
}

} // namespace

// Shared by the cards and the instant reveal popup, so a box has the same colour in both.
Color CrateColour(const LabBoxBase& box)
{
    switch (box.Kind())
    {
    case LabBoxKind::Amber:
        return AmberBoxColour;
    case LabBoxKind::CollectionItem:
        return ItemBoxColour;
    case LabBoxKind::Fossil:
        break;
    }
    return FossilBoxColour;
}

// ---- ResearchItem ----

std::string ResearchItem::CountdownText(int64_t remainingTicks)
{
    // The division cuts off part seconds, and the added one keeps a running countdown from reading
    // zero: 4.2 seconds left shows 5, and 0.3 shows 1. Negative input counts as zero and also
    // gives 1.
    const int64_t seconds = std::max<int64_t>(0, remainingTicks) / Lab::LabClock::TicksPerSecond + 1;
    return Widgets::TimedAlert::FormatTime(seconds);
}

// Fills a card for its box. A null box is stored, but the card's contents stay untouched, and the
// other methods check for it where they read the box.
void ResearchItem::SetupItem(std::shared_ptr<LabBoxBase> box, LabPanel* panel)
{
    Box = std::move(box);
    lab = panel;
    if (!Box)
        return;
    // A collection item shows x1 whatever its collectable count says.
    const int count = Box->Kind() == LabBoxKind::CollectionItem ? 1 : Box->CollectableCount();
    std::string nameKey;
    if (auto* fossils = dynamic_cast<Lab::LabBoxFossil*>(Box.get()))
    {
        auto manager = GameServices::GetService<Catalogue::DinossaurFossilManager>();
        auto config = manager ? manager->FindDino(fossils->DinoId()) : nullptr;
        // The dinosaur's name stays hidden behind a general text until the player owns a fossil of
        // it. owned can only be true with a config, which makes the use of config below valid.
        const bool owned = config && manager->Inventory() &&
                           manager->Inventory()->GetOwnedFossilsCount(true, false, fossils->DinoId()) > 0;
        nameKey = owned ? config->nameString : std::string("LabCollectionNotRevealedLocaleKey");
    }
    else
        nameKey = Box->GroupNameLocaleKey();
    const Color colour = CrateColour(*Box);
    // All four looks get the same contents at once, so a later change of state only has to switch
    // which one is visible.
    for (CardPanel* p : {&startPanel, &queuedPanel, &analysisPanel, &completedPanel})
    {
        if (p->boxImage)
            p->boxImage->SetColor(colour);
        if (p->icon)
            p->icon->SetColor(colour);
        if (p->quantity)
            p->quantity->SetText("x" + std::to_string(count));
        SetKey(p->groupName, nameKey);
    }
    UpdateState();
}

// Shows one look and hides the other three. The look's number is used as an index, so the array
// must keep the order of the CardLook values.
void ResearchItem::ShowOnly(CardLook look)
{
    look_ = look;
    const CardPanel* panels[] = {&startPanel, &queuedPanel, &analysisPanel, &completedPanel};
    for (int i = 0; i < 4; ++i)
        if (panels[i]->root)
            panels[i]->root->SetActive(i == static_cast<int>(look));
}

// Chooses the look from the box's state and starts or stops the countdown to match. It can be
// called as often as needed; the panel does so for each card at each refresh.
void ResearchItem::UpdateState()
{
    if (!Box)
        return;
    auto service = lab ? lab->Lab() : nullptr;
    if (Box->FinishedAnalysis())
    {
        // Raised at each update that finds the box finished, not just at the change, so listeners
        // must bear repeats.
        if (lab)
            lab->onAnalysisCompleted.Invoke();
        // Only the change from a running analysis animates; a card built already finished just shows it.
        if (look_ == CardLook::Analysing && researchSfx)
            researchSfx->PlaySFX();
        ShowOnly(CardLook::Completed);
        if (timeToAnalysis)
            timeToAnalysis->SetText("");
        // A finished box has nothing left to count down.
        refresh_.Stop();
        refresh_ = engine::Routine();
        return;
    }
    if (Box->InAnalysis())
    {
        // Kept in a member so that the ticks of UpdateCard only compare it with the clock.
        finishUtcTicks_ = FinishUtc(*Box);
        totalTimeToReveal_ =
            std::max<int64_t>(0, static_cast<int64_t>(Box->AnalysisDurationInSeconds())) * Lab::LabClock::TicksPerSecond;
        SetHcCost(Box->GetInstantRevealHcCost());
        ShowOnly(CardLook::Analysing);
        // An update of a running box ends a hold set by StopCountdownAtSeconds and lets the time
        // run on screen again.
        countdownHeld_ = false;
        UpdateCard();
        // One refresh routine at a time. On an inactive card none is started here; OnEnable does
        // it when the card wakes.
        if (!refresh_.IsRunning() && isActiveAndEnabled())
            refresh_ = StartRoutine(Refresh());
        return;
    }
    // Waiting.
    const bool free = service && service->HasAnyScientistAvailable();
    // A waiting box can be started only while a scientist is free; otherwise, or without the
    // service, the card shows that it is queued.
    ShowOnly(free ? CardLook::Start : CardLook::Queued);
    if (timeToAnalysis)
        timeToAnalysis->SetText(Widgets::TimedAlert::FormatTime(Box->AnalysisDurationInSeconds()));
    if (progressBar)
        progressBar->SetFillAmount(0);
}

// Redraws the time, bar and price of a running analysis. It does nothing while the countdown is
// held or the lab's analysis is locked.
void ResearchItem::UpdateCard()
{
    if (!Box || look_ != CardLook::Analysing || countdownHeld_ || Lab::LabService::IsLabAnalysisLocked())
        return;
    const int64_t now = Lab::LabClock::NowUtcTicks();
    // Past the finish the card keeps its last reading. The change to the finished look belongs to
    // UpdateState, which the panel's refresh calls.
    if (now >= finishUtcTicks_)
        return;
    const int64_t remaining = finishUtcTicks_ - now;
    if (timeToAnalysis)
        timeToAnalysis->SetText(CountdownText(remaining));
    // The share of time already passed: with 25 of 100 seconds left the bar stands at 0.75. The
    // division is done in double because tick counts are too large for a float to hold exactly. A
    // zero total counts as full.
    if (progressBar)
        progressBar->SetFillAmount(
            totalTimeToReveal_ > 0 ? 1.0f - static_cast<float>(static_cast<double>(remaining) / totalTimeToReveal_) : 1.0f);
    // The box is asked again at each tick, so the card follows any change of the price and of what
    // the player can afford.
    SetHcCost(Box->GetInstantRevealHcCost());
}

// Waits first, because UpdateState has already drawn the card before it starts this.
engine::Routine ResearchItem::Refresh()
{
    for (;;)
    {
        co_await engine::WaitForSeconds(RefreshSeconds);
        if (countdownHeld_)
            co_return;
        UpdateCard();
    }
}

// A cost of zero shows the word for free instead of a number. Otherwise the colour tells whether
// the player can pay; a missing credits service counts as not enough.
void ResearchItem::SetHcCost(int cost)
{
    if (!hurryCostText)
        return;
    if (cost == 0)
    {
        hurryCostText->SetText(Localized(Widgets::CurrencyModal::FreeLocaleKey));
        hurryCostText->SetColor(Color::White());
        return;
    }
    hurryCostText->SetText(std::to_string(cost));
    auto credits = GameServices::GetService<CreditsService>();
    const bool enough = credits && credits->HasEnoughCredit(CreditsNames::HC, cost);
    hurryCostText->SetColor(enough ? Color::White() : Short);
}

void ResearchItem::StartAnalysis()
{
    if (auto service = lab ? lab->Lab() : nullptr)
        service->StartAnalysis(Box);
    // Run whatever the service did: the card then shows the state the box really has, so a start
    // that did not take place leaves it waiting.
    UpdateState();
}

// Takes one of three ways: a free reveal completes the box at once with no popup, an affordable
// one opens the panel's popup, and one too dear resets the famous visitor's cooldown instead.
void ResearchItem::ShowCollectableInstantRevealPopup()
{
    if (!Box || !lab)
        return;
    const int cost = Box->GetInstantRevealHcCost();
    if (cost == 0)
    {
        lab->MarkBoxAsCompleted(Box);
        return;
    }
    auto credits = GameServices::GetService<CreditsService>();
    if (credits && credits->HasEnoughCredit(CreditsNames::HC, cost))
    {
        lab->ShowCollectableInstantRevealPopup(Box);
        return;
    }
    if (auto famous = GameServices::GetService<Widgets::IFamousVisitorCooldown>())
        famous->ResetCooldown();
}

void ResearchItem::CompleteAnalysis()
{
    // The look is checked, so a call for a box that is not shown as finished opens nothing.
    if (lab && look_ == CardLook::Completed)
        lab->RevealBox(Box);
}

// Gives the box a new duration and puts the card back to waiting. A refresh routine that still
// runs does no harm to the new text, since UpdateCard acts only on the analysing look.
void ResearchItem::OverrideTimerAndRestart(int seconds)
{
    if (!Box)
        return;
    Box->UpdateStatuses(seconds, -1, Inventory::CollectableAnalysisState::NONE);
    countdownHeld_ = false;
    const bool free = lab && lab->Lab() && lab->Lab()->HasAnyScientistAvailable();
    ShowOnly(free ? CardLook::Start : CardLook::Queued);
    if (timeToAnalysis)
        timeToAnalysis->SetText(Widgets::TimedAlert::FormatTime(seconds));
}

// Freezes the card at a given time. Only the display changes, the box itself is not touched. The
// hold also keeps UpdateCard from writing over the text.
void ResearchItem::StopCountdownAtSeconds(int seconds)
{
    ShowOnly(CardLook::Analysing);
    if (timeToAnalysis)
        timeToAnalysis->SetText(Widgets::TimedAlert::FormatTime(seconds));
    countdownHeld_ = true;
    refresh_.Stop();
    refresh_ = engine::Routine();
}

GameObject* ResearchItem::GetCardBackground() const
{
    return const_cast<GameObject*>(&gameObject());
}

void ResearchItem::OnEnable()
{
    // A card made while its screen is being shown wakes after its first look was set.
    if (look_ == CardLook::Analysing && !countdownHeld_ && !refresh_.IsRunning())
        refresh_ = StartRoutine(Refresh());
}

void ResearchItem::OnDisable()
{
    // The stopped routine is replaced by an empty one, so OnEnable can tell that a new refresh is
    // needed.
    refresh_.Stop();
    refresh_ = engine::Routine();
}

// ---- LabPanel ----

std::shared_ptr<Lab::LabService> LabPanel::Lab() const
{
    // Looked up at each call and not kept, so it can be null and callers check it.
    return GameServices::GetService<Lab::LabService>();
}

// Builds the cards anew at each opening, since OnDisable destroys them. The cards must exist
// before UpdatePanelState, which sorts and updates them.
void LabPanel::OnEnable()
{
    InstantiateResearchItems();
    UpdatePanelState();
    RefreshScientists();
    if (auto service = Lab())
    {
        // The callbacks capture this, so the subscriptions must not outlive the showing; OnDisable
        // resets both.
        startAnalysis_ =
            service->OnStartAnalysis.Subscribe([this](std::shared_ptr<LabBoxBase> box) { OnStartAnalysis(std::move(box)); });
        scientistsUpdated_ = service->OnAvailableScientistsUpdated.Subscribe([this] { RefreshScientists(); });
    }
    if (auto* screens = ScreenStateController::Instance())
        screens->ChangeScreen(ScreenName);
    auto service = Lab();
    // RevealBox sets this flag before it hides the lab. It is used up here, so a return from a
    // reveal sends no opening event and the next real opening does.
    if (service && service->IsLabReopened)
        service->IsLabReopened = false;
    else
        SendEvent("newlab_open", {});
}

void LabPanel::OnDisable()
{
    startAnalysis_.Reset();
    scientistsUpdated_.Reset();
    delayedRefresh_.Stop();
    delayedRefresh_ = engine::Routine();
    refreshCountdown_.Stop();
    refreshCountdown_ = engine::Routine();
    if (videoAdHurryGroup)
        videoAdHurryGroup->SetActive(false);
    if (collectableInstantRevealPopup)
        collectableInstantRevealPopup->SetActive(false);
    // Forgotten with the popup, so a confirm that comes later finds no box to pay for.
    boxToRevealInstantly.reset();
    DestroyResearchItems();
}

namespace
{
// Builds a card with its four looks, texts and buttons. It returns the card inactive and without a
// box; the caller activates it and calls SetupItem.
ResearchItem* BuildCard(GameObject& grid, LabPanel& panel)
{
    using namespace PopupLook;
    auto* background = UiBuilder::CreateImage(grid, "ResearchItem", panel.cellSize, CardBack);
    GameObject& card = background->gameObject();
    // Switched off while it is put together, so its components wake only when the fields they use
    // are set.
    card.SetActive(false);
    auto* item = card.AddComponent<ResearchItem>();
    item->startPanel = BuildCardPanel(card, "StartPanel");
    item->queuedPanel = BuildCardPanel(card, "QueuedPanel");
    item->analysisPanel = BuildCardPanel(card, "AnalysisPanel");
    item->completedPanel = BuildCardPanel(card, "CompletedPanel");
    item->researchSfx = card.AddComponent<BoxResearchSFX>();
    item->researchSfx->sfx = AudioManager::LoadClip(BoxResearchSFX::DefaultClipPath);
    // The buttons hold a handle and not the bare pointer, and each press checks it, because the
    // card may be destroyed before the button's callback is.
    engine::Handle<ResearchItem> handle(item);
    item->startAnalysisButton = LocalizedButton(*item->startPanel.root, "StartButton", TextKey("LabStartAnalysisLocaleKey"),
                                                Moss, [handle] { if (auto* i = handle.Get()) i->StartAnalysis(); },
                                                {280, 90}, {0, -150});
    LocalizedLabel(*item->queuedPanel.root, "NoScientist", TextKey("LabNoScientistLocaleKey"), 28, {300, 90}, {0, -150},
                   Amber);
    // The duration while waiting, the countdown while analysing.
    item->timeToAnalysis = CreateLabel(card, "Time", "", 34, {300, 50}, {0, -60}, Paper);
    auto* barBack = UiBuilder::CreateImage(*item->analysisPanel.root, "ProgressBack", {280, 20}, Ink, nullptr, {0, -95});
    item->progressBar = UiBuilder::CreateImage(barBack->gameObject(), "Progress", {280, 20}, Moss);
    // The fill amount set by the card's updates needs an image of the filled type; the bar then
    // grows sideways.
    item->progressBar->SetType(engine::ui::Image::Type::Filled);
    item->progressBar->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    item->progressBar->SetFillAmount(0);
    item->hurryAnalysisCardButton =
        CreateButton(*item->analysisPanel.root, "HurryCostButton", "", Clay,
                     [handle] { if (auto* i = handle.Get()) i->ShowCollectableInstantRevealPopup(); }, {200, 80},
                     {0, -160});
    item->hurryCostText = ButtonLabel(*item->hurryAnalysisCardButton);
    item->collectButton = LocalizedButton(*item->completedPanel.root, "CollectButton", TextKey("LabOpenBoxLocaleKey"),
                                          Amber, [handle] { if (auto* i = handle.Get()) i->CompleteAnalysis(); },
                                          {280, 100}, {0, -140});
    return item;
}
} // namespace

void LabPanel::InstantiateResearchItems()
{
    // Clears earlier cards first, so a second call leaves no box with two cards.
    DestroyResearchItems();
    auto service = Lab();
    auto boxes = GameServices::GetService<Lab::LabBoxService>();
    if (!service || !boxes || !analysisGrid)
        return;
    // Brought up to date before the cards read the states, so an analysis that ended while the lab
    // was closed can show as finished from the start.
    service->UpdateAllBoxesStates();
    for (const auto& box : boxes->GetAllBoxes())
    {
        ResearchItem* item = BuildCard(*analysisGrid, *this);
        // Activated before SetupItem, so that a running box can start its refresh routine in
        // UpdateState.
        item->gameObject().SetActive(true);
        item->SetupItem(box, this);
        collectableCardsDict[box->Id()] = item;
    }
    // Laid out now and not at the next layout pass, so the cards have their places from the start.
    if (auto* grid = analysisGrid->GetComponent<engine::ui::RectTransform>())
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
    if (contentSize)
        if (auto* rect = contentSize->GetComponent<engine::ui::RectTransform>())
        {
            const int rows = RowsFor(static_cast<int>(collectableCardsDict.size()));
            // The scroll content grows with the rows: 3 rows of cells 400 high with spacing 20 and
            // a top inset of 50 give 3 times 420 plus 50, so 1310.
            rect->sizeDelta = Vector2{ContentWidth, static_cast<float>(rows) * (cellSize.y + cellSpacing.y) + gridTopInset};
        }
}

void LabPanel::DestroyResearchItems()
{
    for (auto& [id, card] : collectableCardsDict)
        if (card)
            GameObject::Destroy(&card->gameObject());
    collectableCardsDict.clear();
}

// The common refresh to call after any change to boxes or adverts. The scientists' count is not
// part of it; RefreshScientists handles that.
void LabPanel::UpdatePanelState()
{
    UpdateResearchItems();
    UpdateAdvanceAnalysisButtonState();
    UpdateWatchVideoAdButton();
    auto boxes = GameServices::GetService<Lab::LabBoxService>();
    // Missing services count as an empty lab.
    if (labEmptyStateObject)
        labEmptyStateObject->SetActive(!boxes || !boxes->HasBoxes());
}

// The dictionary is keyed by box id, so the order on screen has to be read from the sibling
// indexes that UpdateResearchItems sets. Cards already marked for destruction are left out.
std::vector<ResearchItem*> LabPanel::CardsInOrder() const
{
    std::vector<ResearchItem*> cards;
    for (const auto& [id, card] : collectableCardsDict)
        if (card && !card->gameObject().IsPendingDestroy())
            cards.push_back(card);
    std::sort(cards.begin(), cards.end(), [](ResearchItem* a, ResearchItem* b)
              { return a->gameObject().GetSiblingIndex() < b->gameObject().GetSiblingIndex(); });
    return cards;
}

// Updates and sorts the cards, finds the next box to finish, schedules a refresh for it and stores
// what the alert badges read.
void LabPanel::UpdateResearchItems()
{
    auto service = Lab();
    auto boxes = GameServices::GetService<Lab::LabBoxService>();
    if (!service || !boxes)
        return;
    service->UpdateAllBoxesStates();
    auto all = boxes->GetAllBoxes();
    // Boxes of equal state and kind keep the service's order, so cards do not change places
    // between refreshes. A waiting fossil, a running fossil, a running amber and a finished item
    // become: finished item, running amber, running fossil, waiting fossil.
    std::stable_sort(all.begin(), all.end(),
                     [](const std::shared_ptr<LabBoxBase>& a, const std::shared_ptr<LabBoxBase>& b)
                     {
                         if (StateRank(*a) != StateRank(*b))
                             return StateRank(*a) < StateRank(*b);
                         return KindRank(*a) < KindRank(*b);
                     });
    // The largest value stands for no running analysis and is tested as such below.
    int64_t earliest = std::numeric_limits<int64_t>::max();
    // A box ready to open lights the lab's dot: one found finished here as well as one whose time passed while
    // the tutorial holds the lab.
    bool anyPassed = false;
    const int64_t now = Lab::LabClock::NowUtcTicks();
    size_t position = 1;
    for (const auto& box : all)
    {
        // A box without a card is skipped here but still counts for the alerts and the next
        // refresh.
        auto found = collectableCardsDict.find(box->Id());
        if (found != collectableCardsDict.end() && found->second)
        {
            found->second->UpdateState();
            found->second->gameObject().SetSiblingIndex(position++);
        }
        anyPassed = anyPassed || box->FinishedAnalysis();
        if (box->InAnalysis())
        {
            const int64_t finish = FinishUtc(*box);
            earliest = std::min(earliest, finish);
            anyPassed = anyPassed || finish <= now;
        }
    }
    // The extra 0.1 makes the refresh come just after the finish: 30 seconds left schedules it in
    // 30.1. A finish that has already passed schedules nothing, which keeps a box that stays in
    // analysis past its time from causing refresh after refresh.
    if (now < earliest && earliest != std::numeric_limits<int64_t>::max())
        ScheduleRefresh(static_cast<double>(earliest - now) / Lab::LabClock::TicksPerSecond + 0.1);
    engine::PlayerPrefs::SetInt(Widgets::TimedAlert::LabFossilAlertKey,
                                (!collectableCardsDict.empty() && anyPassed) ? 1 : 0);
    // The value for no running analysis is passed on as it is, since a time zone shift would
    // change it or overflow.
    const int64_t alertLocal = earliest == std::numeric_limits<int64_t>::max()
                                   ? earliest
                                   : Lab::LabClock::UtcTicksToLocalTicks(earliest);
    engine::PlayerPrefs::SetString(Widgets::TimedAlert::LabAlertKey, std::to_string(alertLocal));
    // Told last, after both preferences are written, so that a check reads the new values.
    for (GameObject* badge : {timedAlert, fossilAlert})
        if (badge)
        {
            if (auto* timed = badge->GetComponent<Widgets::TimedAlert>())
                timed->CheckAlert();
            if (auto* prefs = badge->GetComponent<Widgets::AlertPrefs>())
                prefs->CheckAlert();
        }
}

// Keeps a single refresh pending: a new one replaces the old. A closed panel needs none, as
// OnEnable brings everything up to date.
void LabPanel::ScheduleRefresh(double seconds)
{
    if (!isActiveAndEnabled())
        return;
    delayedRefresh_.Stop();
    delayedRefresh_ = StartRoutine(DelayedRefresh(std::max(0.0, seconds)));
}

engine::Routine LabPanel::DelayedRefresh(double seconds)
{
    co_await engine::WaitForSeconds(seconds);
    UpdatePanelState();
}

// Called by the service when an analysis starts. The full refresh normally schedules the next one
// by itself; the step after it covers the case where none is pending.
void LabPanel::OnStartAnalysis(std::shared_ptr<LabBoxBase> box)
{
    RaiseQuest(StartAnalysisQuestEvent);
    UpdatePanelState();
    if (box && box->InAnalysis())
    {
        const int64_t left = FinishUtc(*box) - Lab::LabClock::NowUtcTicks();
        if (!delayedRefresh_.IsRunning())
            ScheduleRefresh(static_cast<double>(left) / Lab::LabClock::TicksPerSecond);
    }
}

void LabPanel::RefreshScientists()
{
    auto service = Lab();
    // Without the service both numbers read 0, and the first then has the shortage colour.
    const int free = service ? service->GetAvailableScientistsAmount() : 0;
    if (currentScientistsAmountText)
    {
        currentScientistsAmountText->SetText(std::to_string(free));
        currentScientistsAmountText->SetColor(free > 0 ? Color::White() : Short);
    }
    if (maxScientistsAmountText)
        maxScientistsAmountText->SetText(std::to_string(service ? service->GetMaxAvailableScientists() : 0));
}

// Shows either the adverts left or the time until they are renewed, never both.
void LabPanel::UpdateAdvanceAnalysisButtonState()
{
    auto* ads = AdsManager::Instance();
    const bool left = ads && ads->HasRewardedHurryVideoAd();
    if (videoAdsLeftText)
    {
        videoAdsLeftText->gameObject().SetActive(left);
        if (left)
            videoAdsLeftText->SetText(std::to_string(ads->GetHurryLabAdsLeft()) + "/" +
                                      std::to_string(ads->GetTotalHurryLabAdsLimit()));
    }
    if (timeToRefreshText)
        timeToRefreshText->gameObject().SetActive(!left);
    // Any earlier countdown ends first, so calls from each panel refresh do not pile up routines.
    refreshCountdown_.Stop();
    refreshCountdown_ = engine::Routine();
    if (!left && ads && isActiveAndEnabled())
        refreshCountdown_ = StartRoutine(RefreshCountdown());
    // A choice made through OverrideShowVideoAdHurryButton is applied again at each refresh.
    if (videoAdHurryButton && overrideHurryButton_)
        videoAdHurryButton->gameObject().SetActive(showHurryButton_);
}

// Rewrites the time once a second until the renewal date has passed, then has the button state
// worked out anew. Both times are local ticks here, unlike the UTC times of the analyses.
engine::Routine LabPanel::RefreshCountdown()
{
    for (;;)
    {
        auto* ads = AdsManager::Instance();
        if (!ads)
            co_return;
        const int64_t refresh = ads->GetHurryLabRefreshDate().Ticks();
        const int64_t now = Lab::LabClock::NowLocalTicks();
        if (now > refresh)
            break;
        if (timeToRefreshText)
            timeToRefreshText->SetText(
                Widgets::TimedAlert::FormatTime((refresh - now) / Lab::LabClock::TicksPerSecond));
        co_await engine::WaitForSeconds(1);
    }
    UpdateAdvanceAnalysisButtonState();
}

// An advert can only shorten a running analysis, so with none running the button is told so and
// the message takes over.
void LabPanel::UpdateWatchVideoAdButton()
{
    auto service = Lab();
    const bool running = service && service->HasAnyCollectableInAnalysis();
    if (rewardedAdButton)
        rewardedAdButton->UpdateButtonsState(running);
    if (disabledWatchAdMessage)
        disabledWatchAdMessage->SetActive(!running);
}

void LabPanel::OnHurryLabButtonPressed()
{
    auto* ads = AdsManager::Instance();
    // Checked again at the press, because the last advert may have been used since the button was
    // drawn.
    if (!ads || !ads->HasRewardedHurryVideoAd())
        return;
    UpdateWatchVideoAdButton();
    if (videoAdHurryGroup)
        videoAdHurryGroup->SetActive(true);
    if (hurryLabText)
    {
        std::string text = Localized(hurryDescriptionText);
        // The minutes come from the balance constants and fill the placeholder of the localized
        // text, so the description follows the balance.
        const std::string minutes = std::to_string(GameBalanceManager::GameConstants().hurryLabTotalMinutes);
        hurryLabText->SetText(QuillGames::TolmarLocalization::LocalizationUtils::Format(text, {minutes}));
    }
}

void LabPanel::OnCancelVideoAdHurryButtonPressed()
{
    if (videoAdHurryGroup)
        videoAdHurryGroup->SetActive(false);
}

void LabPanel::OnVideoAdWatched(bool hasFinished)
{
    // An advert broken off early gives nothing and leaves the popup open.
    if (!hasFinished)
        return;
    if (auto service = Lab())
        service->HurryLab(true);
    if (videoAdHurryGroup)
        videoAdHurryGroup->SetActive(false);
    // After HurryLab, so that the cards, the next refresh and the alerts take up the shortened
    // times.
    UpdatePanelState();
    RaiseQuest(HurryLabQuestEvent);
}

// Describes the box as it is at the moment of the call, so it has to be sent before the box is
// completed.
void LabPanel::SendSpeedUpEvent(const char* eventName, LabBoxBase& box)
{
    auto service = Lab();
    SendEvent(eventName, {QuillGames::AnalyticsParameter("status", box.InAnalysis() ? "ongoing" : "queued"),
                          QuillGames::AnalyticsParameter("price", box.GetInstantRevealHcCost()),
                          QuillGames::AnalyticsParameter("seconds_left", service ? service->GetAnalysisTimeLeft(box) : 0)});
}

void LabPanel::ShowCollectableInstantRevealPopup(std::shared_ptr<LabBoxBase> box)
{
    if (!box)
        return;
    // The popup's confirm and cancel buttons carry no box of their own; both work on this one.
    boxToRevealInstantly = box;
    if (currencyModal)
        currencyModal->SetupCreditInfo(CreditAmount(CreditsNames::HC, box->GetInstantRevealHcCost()), true);
    SendSpeedUpEvent("speedupanalysis_shown", *box);
    if (instantRevealPopupCrateImage)
        instantRevealPopupCrateImage->SetColor(CrateColour(*box));
    if (collectableInstantRevealPopup)
        collectableInstantRevealPopup->SetActive(true);
}

void LabPanel::OnCollectableInstantRevealConfirmButtonPressed()
{
    // The local copy keeps the box alive after the member is reset below.
    auto box = boxToRevealInstantly;
    if (!box)
        return;
    auto credits = GameServices::GetService<CreditsService>();
    // Read again at the press and not taken from the popup, so the charge is the price the box
    // gives now.
    const int cost = box->GetInstantRevealHcCost();
    // Nothing is completed unless the payment succeeds. A failed one leaves the popup open and the
    // box remembered, so the player can try again or cancel.
    if (credits && credits->TrySpendCredit(CreditsNames::HC, cost, InstantRevealPlacement, false))
    {
        if (collectableInstantRevealPopup)
            collectableInstantRevealPopup->SetActive(false);
        // Sent before the reveal, while the box still has its old state and remaining time.
        SendSpeedUpEvent("speedupanalysis_confirmed", *box);
        boxToRevealInstantly.reset();
        RevealBoxInstantly(box);
        return;
    }
    if (auto famous = GameServices::GetService<Widgets::IFamousVisitorCooldown>())
        famous->ResetCooldown();
}

void LabPanel::OnCollectableInstantRevealCancelButtonPressed()
{
    // Sent while the box is still known; without one there is nothing to report, and the popup
    // just closes.
    if (auto box = boxToRevealInstantly)
        SendSpeedUpEvent("speedupanalysis_canceled", *box);
    boxToRevealInstantly.reset();
    if (collectableInstantRevealPopup)
        collectableInstantRevealPopup->SetActive(false);
}

// Finishes the analysis but leaves the box in the lab with its finished card, from which the
// player opens it.
void LabPanel::MarkBoxAsCompleted(std::shared_ptr<LabBoxBase> box)
{
    if (auto service = Lab())
        service->RevealBoxInstantly(box);
    UpdatePanelState();
}

void LabPanel::RevealBoxInstantly(std::shared_ptr<LabBoxBase> box)
{
    // Completed first, then opened. RevealBox takes no payment and does not check the state
    // itself, so its callers must pass a finished box.
    MarkBoxAsCompleted(box);
    RevealBox(std::move(box));
}

// Hands the box to the reveal controller together with a function that records the result, then
// hides the lab.
void LabPanel::RevealBox(std::shared_ptr<LabBoxBase> box)
{
    if (!box)
        return;
    auto* controller = CollectableRevealController::Instance();
    // Leaves before the quest event and any change to the box, so nothing is lost and the card can
    // be pressed again.
    if (!controller)
    {
        engine::Log::Error("[Lab] No reveal room in this scene; the box stays in the lab", Channel);
        return;
    }
    RaiseQuest(OpenBoxLabQuestEvent);
    UpdatePanelState();
    // The end of the reveal records the box; the reveal's rewards follow once its finds are stored
    // (Lab::LabBoxBase::Reveal).
    RevealRecord record;
    // Each record function owns a share of the box and only a handle to the panel, because it runs
    // while or after the lab is hidden and must still be able to store the finds.
    auto service = Lab();
    engine::Handle<LabPanel> self(this);
    switch (box->Kind())
    {
    case LabBoxKind::Fossil:
        // A plain function and not a coroutine: it starts the box's Reveal and hands that task on.
        // For fossils the dinosaur's slots are updated between the two, with the id and name taken
        // from the box.
        record = [self, box](std::function<void()> grants) -> engine::Task<bool>
        {
            if (auto* panel = self.Get())
                panel->RemoveBox(*box);
            auto task = box->Reveal(std::move(grants));
            auto manager = GameServices::GetService<Catalogue::DinossaurFossilManager>();
            if (auto* fossils = dynamic_cast<Lab::LabBoxFossil*>(box.get()); manager && fossils)
                manager->UpdateDinossaurSlots(fossils->DinoId(), fossils->DinoName());
            return task;
        };
        break;
    case LabBoxKind::Amber:
        record = [self, box](std::function<void()> grants) -> engine::Task<bool>
        {
            RaiseQuest(CollectedAmberQuestEvent);
            if (auto* panel = self.Get())
                panel->RemoveBox(*box);
            return box->Reveal(std::move(grants));
        };
        break;
    case LabBoxKind::CollectionItem:
        record = [self, box](std::function<void()> grants) -> engine::Task<bool>
        {
            if (auto* panel = self.Get())
                panel->RemoveBox(*box);
            return box->Reveal(std::move(grants));
        };
        break;
    }
    // If the controller does not start, the lab stays open and the box keeps its card.
    if (!controller->StartAnimation(box, std::move(record)))
        return;
    // Coming back from the reveal is no new opening of the lab.
    if (service)
        service->IsLabReopened = true;
    gameObject().SetActive(false);
}

void LabPanel::RemoveBox(const LabBoxBase& box)
{
    // A hidden panel has no cards, as OnDisable destroyed them, and the next opening builds them
    // from the service.
    if (!gameObject().activeInHierarchy())
        return;
    auto found = collectableCardsDict.find(box.Id());
    if (found != collectableCardsDict.end())
    {
        if (found->second)
            GameObject::Destroy(&found->second->gameObject());
        // Taken out before the refresh below, so that the card about to be destroyed is not
        // updated or sorted again.
        collectableCardsDict.erase(found);
    }
    UpdatePanelState();
    RefreshScientists();
}

// ---- the tutorial's hooks ----

ResearchItem* LabPanel::GetResearchItemAtIndex(int index) const
{
    // The index counts in the dictionary's own order, which need not be the order on screen;
    // CardsInOrder gives that one. An index out of range returns null, and the hooks below then do
    // nothing.
    if (index < 0 || index >= static_cast<int>(collectableCardsDict.size()))
        return nullptr;
    auto it = collectableCardsDict.begin();
    std::advance(it, index);
    return it->second;
}

// Changes only what the first card displays; its box keeps its real time.
void LabPanel::TutorialOverrideFossilTimer(int seconds)
{
    if (auto* card = GetResearchItemAtIndex(0))
        card->StopCountdownAtSeconds(seconds);
}

// Unlike the hook above, this also changes the box's duration and sets the card back to waiting.
void LabPanel::TutorialRestartTimer(int seconds)
{
    if (auto* card = GetResearchItemAtIndex(0))
        card->OverrideTimerAndRestart(seconds);
}

void LabPanel::UnlockFirstFossil()
{
    // Goes the same way as the card's own button, so it opens the box only when the card shows it
    // as finished.
    if (auto* card = GetResearchItemAtIndex(0))
        card->CompleteAnalysis();
}

void LabPanel::ShowScientistAtBanner(bool show)
{
    if (scientistImage)
        scientistImage->SetActive(show);
}

void LabPanel::OverrideShowVideoAdHurryButton(bool show)
{
    // The choice is remembered as well as applied, since the next panel refresh would otherwise
    // not know of it.
    overrideHurryButton_ = true;
    showHurryButton_ = show;
    if (videoAdHurryButton)
        videoAdHurryButton->gameObject().SetActive(show);
}

// Exactly one of the two accept buttons is meant to show: the free one or the one that plays an
// advert.
void LabPanel::SetFreeVideoAdButtonIsActiveState(bool free)
{
    if (freeVideoAdHurryGroupAcceptButton)
        freeVideoAdHurryGroupAcceptButton->SetActive(free);
    if (videoAdHurryGroupAcceptButton)
        videoAdHurryGroupAcceptButton->SetActive(!free);
}

// Shortens the analyses like a watched advert, but passes false to the service and raises no quest
// event.
void LabPanel::HurryLabForFree()
{
    if (videoAdHurryGroup)
        videoAdHurryGroup->SetActive(false);
    if (auto service = Lab())
        service->HurryLab(false);
    UpdatePanelState();
}

} // namespace Cretavale::LabScreens
