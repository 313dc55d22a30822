/*
 * Builds and drives the DNA research screen: a grid of unlocked dinosaurs, a timeline of one
 * dinosaur's research steps, the confirmation and results modals, the navigation tab and its alert
 * badge. Pressing a grid card opens the timeline, whose cards ask for confirmation; the modal
 * takes the price, then a callback purchases the step and opens the results. A finished purchase
 * refreshes the whole timeline, and closing the timeline redraws the grid behind it. The widgets
 * keep little state of their own and ask the research service again on each update. Modal
 * parameters travel as an untyped list, so their order and exact types must match between the
 * function that opens a modal and its OpenModal.
 */
#include "collection-screens/ResearchScreens.h"

#include "collection-screens/CosmeticsScreens.h"
#include "collection-screens/ScreenParts.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/InventoryService.h"
#include "collection/pedestals/PedestalService.h"
#include "collection/research/DnaResearchService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/anim/Animator.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Prefabs.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "progression/levels/ExperienceManager.h"
#include "screens/ModalService.h"
#include "screens/ScreenStateController.h"
#include "widgets/GenericWidgets.h"
#include "widgets/navigation/Navigation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Cretavale::CollectionScreens
{

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using Research::DnaResearchService;
using ServiceLocator::GameServices;
using namespace PopupLook;

namespace
{

std::shared_ptr<DnaResearchService> ResearchOf() { return GameServices::GetService<DnaResearchService>(); }

// Reuses the cards there are, makes the missing ones and destroys the surplus from the end.
template <class Card>
void ResizeCards(std::vector<Card*>& cards, size_t count, engine::GameObject& parent,
                 const std::function<Card*(engine::GameObject&)>& make)
{
    // Surplus cards go from the end, so the cards that stay keep their index and callers can match
    // them to their data by position.
    while (cards.size() > count)
    {
        // The object is destroyed before the pointer is popped, because back() is the only place
        // here that still names it.
        GameObject::Destroy(&cards.back()->gameObject());
        cards.pop_back();
    }
    // Without a factory the list stays shorter than count, so callers loop over cards.size()
    // rather than over their data; that index is then within the data too.
    while (cards.size() < count && make)
        cards.push_back(make(parent));
}

std::string IncomeText(int income) { return "+" + std::to_string(income) + "/min"; }

} // namespace

// ---- the grid ----

void DnaResearchDinoCard::UpdateCard()
{
    // Setup has to come first. A card without a dinosaur is treated as a programming error, unlike
    // an unset label or a missing service, which is just skipped.
    if (!dino_)
        throw std::logic_error("[DnaResearchDinoCard] UpdateCard called without a DinossaurConfig set");
    auto research = ResearchOf();
    if (nameText)
        SetLabelKey(*nameText, dino_->nameString);
    if (iconImage)
        icon_.Load(*iconImage, dino_->image);
    if (incomeText)
        incomeText->SetText(IncomeText(dino_->GetCurrentIncome()));
    // Name, icon and income come from the dinosaur's config and are filled in by now; everything
    // below needs the research service.
    if (!research)
        return;
    if (dnaText)
        dnaText->SetText(std::to_string(research->GetCurrentDna(dino_->id)) + " DNA");
    // Set without notifying, so that showing progress does not look like a player moving the
    // slider.
    if (slider)
        slider->SetValueWithoutNotify(research->GetProgressFromLastAcquiredToNextNotAcquired(dino_->id, 0));
    std::optional<std::string> next;
    research->TryGetNextNotAcquiredUpgradeId(dino_->id, next);
    if (nextStepText)
    {
        const auto* upgrade = next ? dino_->FindUpgrade(*next) : nullptr;
        if (upgrade)
            SetLabelKey(*nextStepText, upgrade->nameLocaleKey);
    }
    // The glow and the alert icon share one condition, so a card shows both or neither.
    const bool acquirable = research->HasAnyAcquirableUpgrades(dino_->id);
    SetShown(rewardEffect, acquirable);
    SetShown(alertIcon, acquirable);
}

// Ends the card's hold on the icon that UpdateCard loaded, when the card goes, for instance as
// surplus in ResizeCards.
void DnaResearchDinoCard::OnDestroy() { icon_.Release(); }

void DnaResearchDinoCard::SetOnPressedAction(std::function<void(std::shared_ptr<Catalogue::DinossaurConfig>)> action)
{
    if (!button)
        return;
    // Cards are reused and SetDinoCards calls this on each rebuild. Without the removal, a card
    // rebuilt three times would run its action three times per press. It also drops listeners
    // added to this button by anyone else.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(
        [this, action = std::move(action)]
        {
            // dino_ is read at the moment of the press, not when the listener is added, so a
            // reused card reports the dinosaur it shows now.
            if (action)
                action(dino_);
        });
}

void DnaResearchPanel::Start()
{
    if (timelinePanel)
        timelineClosed_ = timelinePanel->OnPanelClosed.Subscribe(
            [this]
            {
                // The timeline lies inside this screen, so it is also disabled when the whole
                // screen is hidden. The grid is rebuilt only while it is visible; otherwise
                // OnEnable rebuilds it at the next opening.
                if (gameObject().activeInHierarchy())
                    SetDinoCards();
            });
}

void DnaResearchPanel::OnEnable()
{
    if (auto research = ResearchOf())
        research->Analytics().SendOpenResearchScreenEvent();
    if (auto* screens = ScreenStateController::Instance())
        screens->ChangeScreen(ScreenName);
    // Rebuilt at each opening, so dinosaurs unlocked and DNA gained while the screen was hidden
    // show up.
    SetDinoCards();
}

void DnaResearchPanel::SetDinoCards()
{
    if (!cardsRoot)
        return;
    auto manager = Catalogue::DinossaurFossilManager::Instance();
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    std::vector<std::shared_ptr<Catalogue::DinossaurConfig>> dinos;
    // Without an inventory service no dinosaur counts as unlocked: the list stays empty and
    // ResizeCards removes the existing cards.
    for (auto& dino : manager->GetAllDinos())
        if (inventory && inventory->HasDinoUnlocked(dino->id))
            dinos.push_back(dino);
    ResizeCards(cards, dinos.size(), cardsRoot->gameObject(), cardTemplate);
    for (size_t i = 0; i < cards.size(); ++i)
    {
        // Setup must precede UpdateCard, which throws on a card that has no dinosaur.
        cards[i]->Setup(dinos[i]);
        cards[i]->UpdateCard();
        cards[i]->SetOnPressedAction([this](std::shared_ptr<Catalogue::DinossaurConfig> dino)
                                     { OnDnaResearchDinoCardPressed(std::move(dino)); });
    }
    // Three cards to a row, as in the grid made by BuildDnaResearchScreen, plus one spare row at
    // the bottom. Seven cards give ceil(7 / 3) + 1 = 4 rows. The cast to float matters: integer
    // division would round 7 / 3 down to 2 before ceil sees it.
    SetContentHeight(*cardsRoot, (std::ceil(static_cast<float>(cards.size()) / 3) + 1) * RowHeight);
}

// Also the entry point for OpenDnaResearchTimelinePanel, which opens a dinosaur's timeline without
// a card being pressed.
void DnaResearchPanel::OnDnaResearchDinoCardPressed(std::shared_ptr<Catalogue::DinossaurConfig> dino)
{
    if (timelinePanel)
        timelinePanel->Show(std::move(dino));
}

// ---- the timeline ----

void DnaResearchTimelineCard::Setup(int32_t dinoId, std::string upgradeId)
{
    dinoId_ = dinoId;
    upgradeId_ = std::move(upgradeId);
    // Setup draws the card at once, so a reused card does not keep showing its former step.
    UpdateCard();
}

void DnaResearchTimelineCard::UpdateCard()
{
    auto research = ResearchOf();
    auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId_);
    const auto* upgrade = dino ? dino->FindUpgrade(upgradeId_) : nullptr;
    // An unknown dinosaur or upgrade leaves the card as it was last drawn.
    if (!research || !upgrade)
        return;
    if (nameText)
        SetLabelKey(*nameText, upgrade->nameLocaleKey);
    if (tooltipText)
        SetLabelKey(*tooltipText, upgrade->descriptionLocaleKey);
    const int threshold = research->GetDnaNeeded(dinoId_, upgradeId_);
    if (thresholdText)
        thresholdText->SetText(std::to_string(threshold) + " DNA");
    const auto status = research->GetUpgradeAcquisitionStatus(dinoId_, upgradeId_);
    // Having enough DNA is not the same as being acquirable: the service can still report the step
    // as locked, and the locked case below tells the two apart.
    const bool reached = research->GetCurrentDna(dinoId_) >= threshold;
    const Color purchasable{0.93f, 0.62f, 0.15f, 1}, purchased{0.33f, 0.52f, 0.30f, 1}, locked{0.45f, 0.42f, 0.4f, 1};
    switch (status)
    {
    case DnaResearchService::AcquisitionStatus::ACQUIRABLE:
        if (barNode)
            barNode->SetColor(purchasable);
        if (stateText)
            SetLabelKey(*stateText, TextKey("ResearchStepAcquirable"));
        break;
    case DnaResearchService::AcquisitionStatus::ACQUIRED:
        if (barNode)
            barNode->SetColor(purchased);
        if (stateText)
            SetLabelKey(*stateText, TextKey("ResearchStepAcquired"));
        break;
    case DnaResearchService::AcquisitionStatus::LOCKED:
    default:
        // A locked step whose DNA threshold is met gets the purchasable colour but keeps the
        // locked text and has no buy button. With a threshold of 100, 120 DNA colours the node
        // like an acquirable step, while 80 DNA leaves it grey. An unknown status is drawn as
        // locked.
        if (barNode)
            barNode->SetColor(reached ? purchasable : locked);
        if (stateText)
            SetLabelKey(*stateText, TextKey("ResearchStepLocked"));
        break;
    }
    const bool buyable = status == DnaResearchService::AcquisitionStatus::ACQUIRABLE;
    // The button shows for acquirable steps only. Being short of credits does not hide it; that
    // only changes the colour of the price below.
    SetShown(purchaseButton ? &purchaseButton->gameObject() : nullptr, buyable);
    if (buyable && priceText)
    {
        const auto price = research->GetPurchaseCost(dinoId_, upgradeId_).value_or(CreditAmount{});
        auto credits = GameServices::GetService<CreditsService>();
        priceText->SetText(CreditAmountText(price));
        // Without a credits service the price is drawn as affordable. This is display only: the
        // spending itself is decided in the confirmation modal.
        const bool affordable = !credits || credits->HasEnoughCredit(price);
        priceText->SetColor(affordable ? Paper : Color{1, 0.45f, 0.4f, 1});
    }
    // The income a pedestal step adds.
    const bool preview = upgrade->type == Catalogue::UpgradeType::Pedestal &&
                         status != DnaResearchService::AcquisitionStatus::ACQUIRED;
    // Hidden explicitly for other step types and for acquired steps, since a reused card may have
    // shown a preview before.
    SetShown(incomePreviewText ? &incomePreviewText->gameObject() : nullptr, preview);
    if (preview && incomePreviewText)
        if (auto pedestals = GameServices::GetService<Pedestals::PedestalService>())
            incomePreviewText->SetText(
                IncomeText(dino->GetDinoIncome(pedestals->GetPedestalLevel(dinoId_, upgradeId_)) -
                           dino->GetCurrentIncome()));
}

void DnaResearchTimelineCard::ToggleTooltip()
{
    if (!tooltip)
        return;
    // Stopping the old routine first means at most one closing routine runs per card; one left
    // over from an earlier opening could close the tooltip just after it was opened again.
    tooltipRoutine_.Stop();
    tooltip->SetActive(!tooltip->activeSelf());
    if (tooltip->activeSelf())
        tooltipRoutine_ = StartRoutine(CloseTooltipOnAnyTouch());
}

engine::Routine DnaResearchTimelineCard::CloseTooltipOnAnyTouch()
{
    // Presses are not looked at until this delay has passed, so the tooltip does not vanish in the
    // first moment after it opens.
    co_await engine::Delay(0.2);
    // The state is checked again on each frame, so the routine ends by itself when the tooltip is
    // hidden some other way, such as by ToggleTooltip.
    while (tooltip && tooltip->activeSelf())
    {
        if (engine::Input::GetMouseButtonDown(0))
        {
            tooltip->SetActive(false);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void DnaResearchTimelineCard::OnDisable()
{
    // The tooltip is closed together with its routine; left open, it would reappear with the card
    // but with nothing watching for the touch that closes it.
    tooltipRoutine_.Stop();
    SetShown(tooltip, false);
}

void DnaResearchTimelineCard::OnPurchaseButtonPressed()
{
    // The confirmation is answered later, and ResizeCards may have destroyed this card by then.
    // The callback therefore holds a handle and tests it instead of capturing this.
    engine::Handle<DnaResearchTimelineCard> self(this);
    ShowDnaResearchConfirmationModal(dinoId_, upgradeId_,
                                     [self]
                                     {
                                         if (auto* card = self.Get())
                                             card->PurchaseConfirmed();
                                     });
}

void DnaResearchTimelineCard::PurchaseConfirmed()
{
    // The event fires only when a purchase was made. The timeline panel subscribes to it in Show
    // and redraws itself.
    if (const auto type = PurchaseDnaResearchStep(dinoId_, upgradeId_))
        OnPurchaseFinished.Invoke(*type);
}

// Purchases the step and opens its results modal, returning the step's type, or nothing when the
// research service, dinosaur or upgrade is not found. On the way from a timeline card, the
// confirmation modal has already taken the price when this runs.
std::optional<Catalogue::UpgradeType> PurchaseDnaResearchStep(int32_t dinoId, const std::string& upgradeId)
{
    auto research = ResearchOf();
    auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId);
    const auto* upgrade = dino ? dino->FindUpgrade(upgradeId) : nullptr;
    if (!research || !upgrade)
        return std::nullopt;
    // The purchase comes before the modal, which reads the dinosaur's current income when it opens
    // and should show the income with the new step included.
    research->PurchaseUpgrade(dinoId, upgradeId);
    ShowUpgradeAcquisitionResultsModal(dinoId, upgradeId);
    // The upgrade pointer comes from the dinosaur's config; the local dino keeps that config alive
    // up to this read.
    return upgrade->type;
}

std::string CreditAmountText(const CreditAmount& amount) { return std::to_string(amount.Amount) + " " + amount.Name; }

// Maps DNA to a slider position from 0 to 1 in which each step takes an equal share, however far
// apart the thresholds are, to suit a list of cards of equal height.
float DnaResearchTimelinePanel::SliderValue(int32_t dinoId)
{
    auto research = ResearchOf();
    if (!research)
        return 0;
    const auto& steps = research->GetSortedUpgradeList(dinoId);
    // An empty list has to leave here: below, size() - 1 would wrap around and the result would be
    // divided by zero.
    if (steps.empty())
        return 0;
    const int dna = research->GetCurrentDna(dinoId);
    if (dna >= research->GetMaxDna(dinoId))
        return 1;
    const auto n = static_cast<float>(steps.size());
    size_t j = steps.size() - 1;
    // Finds the first step whose threshold is still above the current DNA; its index is the number
    // of steps already reached. If none is found, j stays on the last step.
    for (size_t i = 0; i < steps.size(); ++i)
        if (research->GetDnaNeeded(dinoId, steps[i]) > dna)
        {
            j = i;
            break;
        }
    const float p = research->GetProgressFromLastReachedToNextNotReached(dinoId, 0);
    // With thresholds 10, 20, 40 and 80 and 30 DNA, two steps are reached, so j is 2. If the
    // progress to the next step is 0.5, the result is (0.5 + 2) / 4 = 0.625.
    return (p + static_cast<float>(j)) / n;
}

void DnaResearchTimelinePanel::Show(std::shared_ptr<Catalogue::DinossaurConfig> dino)
{
    dino_ = std::move(dino);
    auto research = ResearchOf();
    if (!dino_ || !research || !cardsRoot)
        return;
    if (nameText)
        SetLabelKey(*nameText, dino_->nameString);
    const auto& steps = research->GetSortedUpgradeList(dino_->id);
    ResizeCards(cards, steps.size(), cardsRoot->gameObject(), cardTemplate);
    // Old subscriptions are dropped before new ones are made. Cards are reused between dinosaurs,
    // and a kept subscription would make one purchase refresh the panel several times.
    purchases_.clear();
    for (size_t i = 0; i < cards.size(); ++i)
    {
        cards[i]->Setup(dino_->id, steps[i]);
        purchases_.push_back(cards[i]->OnPurchaseFinished.Subscribe([this](Catalogue::UpgradeType) { Refresh(); }));
    }
    // One row per step and a spare one at the bottom, as in the grid.
    SetContentHeight(*cardsRoot, RowHeight * static_cast<float>(steps.size() + 1));
    gameObject().SetActive(true);
    Refresh();
}

void DnaResearchTimelinePanel::Refresh()
{
    // The panel has no dinosaur until Show has been called with one.
    if (!dino_)
        return;
    if (incomeText)
        incomeText->SetText(IncomeText(dino_->GetCurrentIncome()));
    // One purchase can change more than its own card: the other cards' status, the colour of their
    // prices and their income previews depend on it too, so the whole list is redrawn.
    for (auto* card : cards)
        card->UpdateCard();
    if (slider)
        slider->SetValueWithoutNotify(SliderValue(dino_->id));
    if (sliderHandleText)
        if (auto research = ResearchOf())
            sliderHandleText->SetText(std::to_string(research->GetCurrentDna(dino_->id)) + " DNA");
}

// Being disabled is what counts as closing, so the back button needs only to deactivate the panel;
// DnaResearchPanel listens and redraws its cards.
void DnaResearchTimelinePanel::OnDisable() { OnPanelClosed.Invoke(); }

// ---- the confirmation ----

void ShowDnaResearchConfirmationModal(int32_t dinoId, const std::string& upgradeId,
                                      std::function<void()> positiveCallback)
{
    auto research = ResearchOf();
    auto modals = GameServices::GetService<ModalService>();
    auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId);
    const auto* upgrade = dino ? dino->FindUpgrade(upgradeId) : nullptr;
    // When a service or the upgrade is not found, no modal opens and the callback is never called,
    // so nothing is bought.
    if (!research || !modals || !upgrade)
        return;
    const auto price = research->GetPurchaseCost(dinoId, upgradeId).value_or(CreditAmount{});
    // The braces are the parameter list that DnaResearchConfirmationModal::OpenModal reads by
    // position: name key, upgrade type, threshold, price. Change both places together.
    modals->LoadAndOpenModal<DnaResearchConfirmationModal>(
        DnaResearchConfirmationModal::Address, true, std::move(positiveCallback), nullptr, nullptr,
        {upgrade->nameLocaleKey, upgrade->type, research->GetDnaNeeded(dinoId, upgradeId), price,
         upgrade->GetDnaResearchUpgradeIconPath()});
}

void DnaResearchConfirmationModal::OpenModal(const Parameters& parameters)
{
    try
    {
        // any_cast needs the exact stored type and at() a present index. A mismatch throws, which
        // ends in the log entry below rather than leaving the modal service to handle an
        // exception.
        const auto& key = std::any_cast<const std::string&>(parameters.at(0));
        const auto type = std::any_cast<Catalogue::UpgradeType>(parameters.at(1));
        const int threshold = std::any_cast<int>(parameters.at(2));
        // Kept in a member because the buy button spends this amount later; the price shown and
        // the price charged are the same value.
        price_ = std::any_cast<CreditAmount>(parameters.at(3));
        if (nameText)
            SetLabelKey(*nameText, key);
        if (thresholdText)
            thresholdText->SetText(std::to_string(threshold) + " DNA");
        if (priceText)
            priceText->SetText(CreditAmountText(price_));
        // The item reward line is for steps that give a pose or a skin.
        SetShown(itemRewardGroup,
                 type == Catalogue::UpgradeType::PoseFeature || type == Catalogue::UpgradeType::SkinFeature);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("[DnaResearchConfirmationModal] Bad parameters: ") + error.what());
    }
    if (auto* screens = ScreenStateController::Instance())
        screens->ChangeScreen(ScreenName);
}

void DnaResearchConfirmationModal::OnBuyButtonPressed()
{
    auto credits = GameServices::GetService<CreditsService>();
    // Short of the price: the credits service offers its purchase popup; this one stays, nothing is bought.
    if (!credits || !credits->TrySpendCredit(price_, "UpgradeBuy", true))
        return;
    // Reached only once the price has been taken. For a timeline card this callback leads to
    // PurchaseConfirmed, which purchases the step and asks for the results modal.
    ConfirmCallback1();
    ClosePopup();
}

void DnaResearchConfirmationModal::OnExitButtonPressed()
{
    ClosePopup();
    if (auto* screens = ScreenStateController::Instance())
        screens->ReturnToLastScreen();
}

void RegisterDnaResearchConfirmationModal()
{
    // The factory is registered under the same address that ShowDnaResearchConfirmationModal
    // opens, so registration has to happen before the first opening.
    engine::Prefabs::Register(
        DnaResearchConfirmationModal::Address,
        [](GameObject* parent)
        {
            auto* root = CreateRoot(parent, DnaResearchConfirmationModal::Address);
            auto& card = CreateCard(*root, {860, 820});
            auto* modal = root->AddComponent<DnaResearchConfirmationModal>();
            LocalizedLabel(card, "Title", TextKey("ResearchConfirmTitle"), 52, {780, 90}, {0, 330}, Clay);
            modal->nameText = CreateKeyLabel(card, "Name", 48, {780, 90}, {0, 220}, Ink);
            modal->thresholdText = CreateLabel(card, "Threshold", "", 40, {780, 70}, {0, 120}, Moss);
            auto* item = LocalizedLabel(card, "ItemReward", TextKey("ResearchConfirmItemReward"), 34, {780, 60}, {0, 40},
                                        Ink);
            modal->itemRewardGroup = &item->gameObject();
            // The button handlers capture the modal as a raw pointer. The buttons are built
            // beneath the root that carries the modal, so they belong to the same object tree.
            auto* buy = CreateButton(card, "BuyButton", "", Moss, [modal] { modal->OnBuyButtonPressed(); }, {480, 140},
                                     {0, -140});
            modal->priceText = ButtonLabel(*buy);
            LocalizedButton(card, "CloseButton", TextKey("ResearchConfirmCancel"), Clay,
                            [modal] { modal->OnExitButtonPressed(); }, {340, 100}, {0, -310});
            return root;
        });
}

void OpenDnaResearchTimelinePanel(std::shared_ptr<Catalogue::DinossaurConfig> dino)
{
    auto* bar = Widgets::NavigationBar::Instance();
    if (!bar)
        return;
    bar->ToggleScreen(Widgets::PanelType::RESEARCH);
    // The screens are indexed by the value of PanelType, so their order in the navigation bar has
    // to follow that enum.
    auto* screen = bar->screens[static_cast<size_t>(Widgets::PanelType::RESEARCH)];
    if (auto* panel = screen ? screen->GetComponent<DnaResearchPanel>() : nullptr)
        panel->OnDnaResearchDinoCardPressed(std::move(dino));
}

// ---- the results ----

void ShowUpgradeAcquisitionResultsModal(int32_t dinoId, const std::string& upgradeId)
{
    // The parameters are an int32_t and a std::string, in the order and with the types that the
    // results modal's OpenModal casts back.
    if (auto modals = GameServices::GetService<ModalService>())
        modals->LoadAndOpenModal<DinoUpgradeAcquisitionResultsModal>(DinoUpgradeAcquisitionResultsModal::Address, true,
                                                                     nullptr, nullptr, nullptr, {dinoId, upgradeId});
}

void DinoUpgradeAcquisitionResultsModal::OpenModal(const Parameters& parameters)
{
    try
    {
        const auto dinoId = std::any_cast<int32_t>(parameters.at(0));
        const auto& upgradeId = std::any_cast<const std::string&>(parameters.at(1));
        auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId);
        const auto* upgrade = dino ? dino->FindUpgrade(upgradeId) : nullptr;
        // Thrown to reach the handler below, so an unknown upgrade is logged in the same way as a
        // parameter of the wrong type.
        if (!upgrade)
            throw std::invalid_argument("no upgrade " + upgradeId + " for dinosaur " + std::to_string(dinoId));
        // Pedestal steps use the "Items" trigger and are the only ones to show income; pose and
        // skin steps use "Poses". Other types set no trigger.
        const bool pedestal = upgrade->type == Catalogue::UpgradeType::Pedestal;
        if (animator && pedestal)
            animator->SetTrigger("Items");
        else if (animator && (upgrade->type == Catalogue::UpgradeType::PoseFeature ||
                              upgrade->type == Catalogue::UpgradeType::SkinFeature))
            animator->SetTrigger("Poses");
        if (incomeText)
        {
            incomeText->gameObject().SetActive(pedestal);
            // This is the dinosaur's total income after the purchase, not the gain that the
            // timeline card previews.
            incomeText->SetText(IncomeText(dino->GetCurrentIncome()));
        }
        if (dinoNameText)
            SetLabelKey(*dinoNameText, dino->nameString);
        if (upgradeNameText)
            SetLabelKey(*upgradeNameText, upgrade->nameLocaleKey);
        if (descriptionText)
            SetLabelKey(*descriptionText, upgrade->descriptionLocaleKey);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("[DinoUpgradeAcquisitionResultsModal] Bad parameters: ") + error.what());
    }
    if (auto* screens = ScreenStateController::Instance())
        screens->ChangeScreen(ScreenName);
}

void DinoUpgradeAcquisitionResultsModal::OnOkButtonPressed()
{
    ClosePopup();
    if (auto* screens = ScreenStateController::Instance())
        screens->ReturnToLastScreen();
}

void RegisterUpgradeAcquisitionResultsModal()
{
    engine::Prefabs::Register(
        DinoUpgradeAcquisitionResultsModal::Address,
        [](GameObject* parent)
        {
            auto* root = CreateRoot(parent, DinoUpgradeAcquisitionResultsModal::Address);
            auto& card = CreateCard(*root, {860, 760});
            auto* modal = root->AddComponent<DinoUpgradeAcquisitionResultsModal>();
            modal->animator = root->AddComponent<engine::Animator>();
            LocalizedLabel(card, "Title", TextKey("ResearchResultsTitle"), 52, {780, 90}, {0, 300}, Clay);
            modal->dinoNameText = CreateKeyLabel(card, "DinoName", 40, {780, 70}, {0, 200}, Ink);
            modal->upgradeNameText = CreateKeyLabel(card, "UpgradeName", 48, {780, 80}, {0, 110}, Moss);
            modal->descriptionText = CreateKeyLabel(card, "Description", 32, {780, 160}, {0, -20}, Ink);
            modal->incomeText = CreateLabel(card, "Income", "", 44, {780, 70}, {0, -140}, Moss);
            CreateButton(card, "OkButton", "OK", Moss, [modal] { modal->OnOkButtonPressed(); }, {340, 110},
                         {0, -290});
            return root;
        });
}

// ---- the tab ----

void DnaResearchNavBarButton::Start()
{
    // The required level is written once here, while Refresh only switches the lock on and off.
    if (lockText)
        if (auto research = ResearchOf())
            lockText->SetText(Localized(TextKey("RoomControlButtonLevelRequiredLocaleKey")) + " " +
                              std::to_string(research->GetDnaResearchActivationLevel()));
    Refresh();
}

void DnaResearchNavBarButton::OnEnable()
{
    Refresh();
    // Whether research is enabled may change with the player's level, so the tab is checked again
    // at each level-up while it is shown. OnEnable also refreshes first, to catch levels gained
    // while it was hidden.
    levelUp_ = ProgressionTrack::ExperienceManager::Instance()->OnLevelUp.Subscribe([this] { Refresh(); });
}

void DnaResearchNavBarButton::OnDisable() { levelUp_ = {}; }

void DnaResearchNavBarButton::Refresh()
{
    auto research = ResearchOf();
    // A missing research service counts as disabled, so the tab stays locked rather than leading
    // to an empty screen.
    const bool enabled = research && research->IsDnaResearchEnabled();
    if (toggle)
        toggle->SetInteractable(enabled);
    if (interactivity)
        interactivity->SetButtonInteractivityState(enabled);
    SetShown(lockObject, !enabled);
}

// ---- the badge ----

void DnaResearchAlert::Awake()
{
    // An image assigned beforehand wins; otherwise the badge uses the one on its own object.
    if (!image)
        image = gameObject().GetComponent<engine::ui::Image>();
}

void DnaResearchAlert::OnEnable()
{
    // Checked at once, then on each event that can change the answer: DNA gained, an upgrade
    // acquired, a level reached. Changes made while the badge was disabled are caught by this
    // first check.
    CheckAlert();
    if (auto research = ResearchOf())
        dna_ = research->OnDnaAmountChanged.Subscribe([this] { CheckAlert(); });
    if (auto upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>())
        upgrade_ = upgrades->OnUpgradeAcquired.Subscribe([this](const std::string&, int32_t) { CheckAlert(); });
    levelUp_ = ProgressionTrack::ExperienceManager::Instance()->OnLevelUp.Subscribe([this] { CheckAlert(); });
}

void DnaResearchAlert::OnDisable()
{
    dna_ = {};
    upgrade_ = {};
    levelUp_ = {};
}

void DnaResearchAlert::CheckAlert()
{
    auto research = ResearchOf();
    // Comes before the stored flag is read, so a flag of 1 cannot light the badge while research
    // is still locked.
    if (!research || !research->IsDnaResearchEnabled())
    {
        SetAlert(false);
        return;
    }
    // A stored flag of 1 lights the badge even when no step can be acquired; it stays that way
    // until DisableUnlockAlert clears the flag.
    if (engine::PlayerPrefs::GetInt(ProgressionTrack::ExperienceManager::DnaResearchAlert, 0) == 1)
    {
        SetAlert(true);
        return;
    }
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    bool acquirable = false;
    // One unlocked dinosaur with an acquirable step is enough, so the search stops at the first.
    for (const auto& dino : Catalogue::DinossaurFossilManager::Instance()->GetAllDinos())
        if (inventory && inventory->HasDinoUnlocked(dino->id) && research->HasAnyAcquirableUpgrades(dino->id))
        {
            acquirable = true;
            break;
        }
    SetAlert(acquirable);
}

void DnaResearchAlert::DisableUnlockAlert()
{
    engine::PlayerPrefs::SetInt(ProgressionTrack::ExperienceManager::DnaResearchAlert, 0);
    // Clearing the flag does not always turn the badge off: it stays lit if an unlocked dinosaur
    // has a step to acquire.
    CheckAlert();
}

void DnaResearchAlert::SetAlert(bool enable)
{
    shown_ = enable;
    // Only the image is switched, not the object. Deactivating the object would run OnDisable and
    // drop the subscriptions that have to light the badge again.
    if (image)
        image->SetEnabled(enable);
}

// ---- the layout ----

namespace
{

DnaResearchDinoCard* BuildDinoCard(GameObject& parent)
{
    auto* background = UiBuilder::CreateImage(parent, "DnaResearchDinoCard", {320, 420}, CardPaper);
    auto& object = background->gameObject();
    auto* button = object.AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(background);
    auto* card = object.AddComponent<DnaResearchDinoCard>();
    card->button = button;
    card->rewardEffect =
        &UiBuilder::CreateImage(object, "Glow", {320, 420}, {1, 0.8f, 0.2f, 0.25f})->gameObject();
    // The glow covers the whole card, so it must not take the presses meant for the card's button.
    card->rewardEffect->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    card->nameText = CreateKeyLabel(object, "Name", 30, {300, 50}, {0, 180}, Ink);
    card->iconImage = UiBuilder::CreateImage(object, "Icon", {180, 96}, Color::White(), nullptr, {0, 105});
    card->iconImage->SetRaycastTarget(false);
    card->incomeText = CreateLabel(object, "Income", "", 28, {300, 40}, {0, 38}, Moss);
    card->dnaText = CreateLabel(object, "Dna", "", 32, {300, 50}, {0, -8}, Clay);
    card->slider = CreateProgressSlider(object, "Progress", {260, 28}, {0, -55}, Amber);
    card->nextStepText = CreateKeyLabel(object, "NextStep", 26, {300, 80}, {0, -130}, Ink);
    card->alertIcon = &CreateAlertDot(object, {135, 185})->gameObject();
    return card;
}

DnaResearchTimelineCard* BuildTimelineCard(GameObject& parent)
{
    auto* background = UiBuilder::CreateImage(parent, "DnaResearchTimelineCard", {960, 240}, CardPaper);
    auto& object = background->gameObject();
    auto* card = object.AddComponent<DnaResearchTimelineCard>();
    card->barNode = UiBuilder::CreateImage(object, "BarNode", {60, 60}, Amber, nullptr, {-430, 0});
    // An almost fully transparent image that gives the info button an area to press behind the
    // three labels.
    auto* info = UiBuilder::CreateImage(object, "Info", {420, 200}, {0, 0, 0, 0.001f}, nullptr, {-150, 0});
    auto* infoButton = info->gameObject().AddComponent<engine::ui::Button>();
    infoButton->SetTargetGraphic(info);
    infoButton->onClick.AddListener([card] { card->ToggleTooltip(); });
    card->nameText = CreateKeyLabel(info->gameObject(), "Name", 34, {420, 60}, {0, 60}, Ink);
    card->thresholdText = CreateLabel(info->gameObject(), "Threshold", "", 30, {420, 50}, {0, 0}, Clay);
    card->stateText = CreateKeyLabel(info->gameObject(), "State", 26, {420, 50}, {0, -60}, Moss);
    card->incomePreviewText = CreateLabel(object, "IncomePreview", "", 30, {160, 50}, {170, 60}, Moss);
    card->purchaseButton = CreateButton(object, "PurchaseButton", "", Moss, [card] { card->OnPurchaseButtonPressed(); },
                                        {280, 110}, {300, -30});
    card->priceText = ButtonLabel(*card->purchaseButton);
    auto* tooltip = UiBuilder::CreateImage(object, "Tooltip", {940, 220}, {0.1f, 0.08f, 0.06f, 0.95f});
    auto* close = tooltip->gameObject().AddComponent<engine::ui::Button>();
    close->SetTargetGraphic(tooltip);
    close->onClick.AddListener([card] { card->ToggleTooltip(); });
    card->tooltipText = CreateKeyLabel(tooltip->gameObject(), "Description", 30, {900, 200}, {0, 0}, Paper);
    card->tooltip = &tooltip->gameObject();
    // Starts hidden because ToggleTooltip flips the current state: the first press on the info
    // area then opens it.
    tooltip->gameObject().SetActive(false);
    return card;
}

} // namespace

DnaResearchPanel* BuildDnaResearchScreen(GameObject& parent, Vector2 size)
{
    auto* background = UiBuilder::CreateImage(parent, "DnaResearchScreen", size, ScreenBrown);
    auto& screen = background->gameObject();
    // Deactivated before the panel is added, so its OnEnable, which records an opening, changes
    // the screen and builds the cards, does not run before the fields below are set. The caller
    // gets an inactive screen and activates it.
    screen.SetActive(false);
    auto* panel = screen.AddComponent<DnaResearchPanel>();
    LocalizedLabel(screen, "Title", TextKey("ResearchTitle"), 64, {1000, 100}, {0, size.y / 2 - 70}, Amber);
    // The cell size matches BuildDinoCard, and the three columns match the divisor in
    // DnaResearchPanel::SetDinoCards. Three cells and two gaps take 3 * 320 + 2 * 20 = 1000 of the
    // 1040 width.
    panel->cardsRoot = CreateScrollGrid(screen, "Cards", {1040, size.y - 160}, {0, -70}, {320, 420}, {20, 20}, 3);
    panel->cardTemplate = &BuildDinoCard;

    auto* timelineBack = UiBuilder::CreateImage(screen, "Timeline", size, ScreenBrown);
    auto& timeline = timelineBack->gameObject();
    auto* timelinePanel = timeline.AddComponent<DnaResearchTimelinePanel>();
    timelinePanel->nameText = CreateKeyLabel(timeline, "Name", 56, {700, 90}, {0, size.y / 2 - 60}, Amber);
    timelinePanel->incomeText = CreateLabel(timeline, "Income", "", 36, {300, 60}, {360, size.y / 2 - 140}, Moss);
    timelinePanel->slider = CreateProgressSlider(timeline, "DnaSlider", {700, 36}, {-120, size.y / 2 - 140}, Amber);
    timelinePanel->sliderHandleText = CreateLabel(timelinePanel->slider->gameObject(), "Handle", "", 28, {200, 40},
                                                  {0, -40}, Paper);
    engine::Handle<GameObject> timelineObject(&timeline);
    LocalizedButton(timeline, "BackButton", TextKey("ResearchBack"), Clay,
                    [timelineObject]
                    {
                        if (auto* t = timelineObject.Get())
                            t->SetActive(false);
                    },
                    {200, 90}, {-420, size.y / 2 - 60});
    LocalizedButton(timeline, "DinoInfoButton", TextKey("ResearchDinoInfo"), Moss,
                    [timelinePanel]
                    {
                        // There is no dinosaur before the first Show, so the button then does
                        // nothing.
                        if (timelinePanel->Dino())
                            ShowDinossaurInformationPanel(timelinePanel->Dino()->id);
                    },
                    {200, 90}, {420, size.y / 2 - 60});
    timelinePanel->cardsRoot =
        CreateScrollGrid(timeline, "Steps", {1000, size.y - 260}, {0, -120}, {960, 240}, {0, 20}, 1);
    timelinePanel->cardTemplate = &BuildTimelineCard;
    // The timeline is off by itself, so opening the screen shows the grid until Show activates it.
    timeline.SetActive(false);
    panel->timelinePanel = timelinePanel;
    return panel;
}

} // namespace Cretavale::CollectionScreens
