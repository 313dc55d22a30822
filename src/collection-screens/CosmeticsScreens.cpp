/*
 * Lets the player see one dinosaur's facts, buy its DNA upgrades and choose its skin and pose. The
 * information panel receives a dinosaur id, fills its texts from the catalogue and research
 * services, and opens a skin or a pose panel, which builds one card per cosmetic id. A tap travels
 * from the card's button through onTapped to its panel, which writes the choice to the service and
 * then refreshes the cards. Ownership, choice and novelty live in the services, and the widgets
 * reread them on refresh. The id must therefore be stored by Setup before a refresh means
 * anything. The widget trees are built in code by the factory registered at the end.
 */
#include "collection-screens/CosmeticsScreens.h"

#include "collection-screens/Dinopedia.h"
#include "collection-screens/ResearchScreens.h"
#include "collection-screens/ScreenParts.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/cosmetics/CosmeticsAnalytics.h"
#include "collection/cosmetics/PoseService.h"
#include "collection/cosmetics/SkinService.h"
#include "collection/research/DnaResearchService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "economy/game-credits/CreditAmount.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/SendAnalyticsEvent.h"

#include <algorithm>
#include <cctype>

namespace Cretavale::CollectionScreens
{

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;
using namespace PopupLook;

namespace
{

// Compares byte by byte, so "Skin_A" equals "skin_a", while "Skin" and "Skin_A" already differ in
// length.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The size test must come first: this form of std::equal takes no end for b and would read
    // past it if b were shorter. The casts matter because std::tolower is undefined for negative
    // char values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y)
                                              { return std::tolower(static_cast<unsigned char>(x)) ==
                                                       std::tolower(static_cast<unsigned char>(y)); });
}

// Shows exactly the object of the state; the progress texts while some parts are found.
void ShowState(CosmeticCardParts& parts, engine::GameObject* shown, bool inProgress, int progress, int32_t dinoId,
               const std::string& cosmeticId)
{
    // Pointer comparison picks the one object to show, so the caller must pass a member of this
    // same parts struct. A card kind does not fill every slot: BuildCosmeticCard gives skin cards
    // no undiscovered label and pose cards no skinless ones.
    for (auto* object : {parts.unavailable, parts.undiscovered, parts.inProgress, parts.available, parts.active,
                         parts.skinlessAvailable, parts.skinlessActive})
        SetShown(object, object == shown);
    // Progress 0 hides the whole group, so a card with nothing found shows its state label without
    // a "0 / 5". With 3 of 5 found the two labels read 3 and 5, and the slash between them is a
    // fixed label.
    const bool showProgress = inProgress && progress != 0;
    SetShown(parts.progressGroup, showProgress);
    if (!showProgress)
        return;
    if (parts.currentText)
        parts.currentText->SetText(std::to_string(progress));
    // The total is written only when the lookup succeeds. Otherwise the label keeps its earlier
    // text, which is "0" on a newly built card.
    int required = 0;
    if (auto skins = GameServices::GetService<Cosmetics::SkinService>();
        skins && skins->TryGetPartsNeededToAcquireCosmetic(dinoId, cosmeticId, required) && parts.totalText)
        parts.totalText->SetText(std::to_string(required));
}

} // namespace

// ---- cards ----

void SkinCard::Setup(int32_t dinoId, std::string skinId, int)
{
    dinoId_ = dinoId;
    skinId_ = std::move(skinId);
    // Both flags are read once here and reused by each Refresh, which rereads only ownership,
    // novelty and the active skin. Without the service both are false and Refresh returns at once,
    // leaving state_ and the labels as they were.
    auto skins = GameServices::GetService<Cosmetics::SkinService>();
    featureAvailable_ = skins && skins->IsFeatureAvailable(dinoId_);
    isDefault_ = skins && skins->GetIsSkinDefault(dinoId_, skinId_);
    // If the dinosaur or the skin is not in the catalogue, the label keeps its present text.
    if (parts.nameText)
        if (auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId_))
            if (const auto* skin = dino->FindSkin(skinId_))
                SetLabelKey(*parts.nameText, skin->skinName);
    if (parts.cardButton)
    {
        // Setup may be called again on the same card. Without this removal each earlier listener
        // would stay, and one tap would call onTapped several times.
        parts.cardButton->onClick.RemoveAllListeners();
        parts.cardButton->onClick.AddListener(
            [this]
            {
                // Tested at the moment of the tap, so a card without a handler ignores it.
                if (onTapped)
                    onTapped(dinoId_, skinId_);
            });
    }
    // Must come last, since it works from the ids and flags stored above.
    Refresh();
}

// Derives the state from scratch, testing the strictest obstacle first. The default skin skips the
// feature and ownership tests, so it ends as ACTIVE or AVAILABLE. Another skin with the feature on
// is IN_PROGRESS until acquired, then AVAILABLE, and ACTIVE once its id matches the service's
// active skin, whatever the letter case.
void SkinCard::Refresh()
{
    auto skins = GameServices::GetService<Cosmetics::SkinService>();
    if (!skins)
        return;
    const bool acquired = skins->IsSkinAcquired(skinId_);
    SetShown(parts.alertIcon, skins->IsSkinNew(skinId_));
    if (!isDefault_ && !featureAvailable_)
        state_ = SkinCardState::UNAVAILABLE;
    else if (!isDefault_ && !acquired)
        state_ = SkinCardState::IN_PROGRESS;
    else
        state_ = SameIgnoringCase(skinId_, skins->GetActiveSkin(dinoId_)) ? SkinCardState::ACTIVE
                                                                          : SkinCardState::AVAILABLE;
    // Starting from this object covers UNAVAILABLE, whose case below assigns nothing.
    GameObject* shown = parts.unavailable;
    switch (state_)
    {
    case SkinCardState::IN_PROGRESS:
        shown = parts.inProgress;
        break;
    case SkinCardState::AVAILABLE:
        // The default skin has its own pair of labels, here and in the ACTIVE case, because it
        // stands for the natural look.
        shown = isDefault_ ? parts.skinlessAvailable : parts.available;
        break;
    case SkinCardState::ACTIVE:
        shown = isDefault_ ? parts.skinlessActive : parts.active;
        break;
    case SkinCardState::UNAVAILABLE:
        break;
    }
    ShowState(parts, shown, state_ == SkinCardState::IN_PROGRESS, skins->GetSkinAcquisitionProgress(skinId_), dinoId_,
              skinId_);
    // A card already ACTIVE cannot be pressed either, so choosing the same skin twice does not
    // write to the service or send the selection event again.
    if (parts.cardButton)
        parts.cardButton->SetInteractable(state_ == SkinCardState::AVAILABLE);
}

void PoseCard::Setup(int32_t dinoId, std::string poseId, int)
{
    dinoId_ = dinoId;
    poseId_ = std::move(poseId);
    auto poses = GameServices::GetService<Cosmetics::PoseService>();
    featureAvailable_ = poses && poses->IsPoseFeatureAvailable(dinoId_);
    isDefault_ = poses && poses->GetIsPoseDefault(dinoId_, poseId_);
    // Taken once per Setup. A pose at progress 0 is treated as undiscovered by later refreshes
    // too, until it is acquired or Setup runs again.
    undiscovered_ = featureAvailable_ && poses && poses->GetPoseAcquisitionProgress(poseId_) == 0;
    if (parts.nameText)
        if (auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId_))
            if (const auto* pose = dino->FindPose(poseId_))
                SetLabelKey(*parts.nameText, pose->poseNameString);
    if (parts.cardButton)
    {
        parts.cardButton->onClick.RemoveAllListeners();
        parts.cardButton->onClick.AddListener(
            [this]
            {
                if (onTapped)
                    onTapped(dinoId_, poseId_);
            });
    }
    Refresh();
}

// Follows the same order as the skin card with one more step. UNDISCOVERED has to be tested before
// IN_PROGRESS, because an undiscovered pose also meets the looser condition. For a pose not yet
// acquired, progress 0 at Setup gives UNDISCOVERED and progress 2 gives IN_PROGRESS.
void PoseCard::Refresh()
{
    auto poses = GameServices::GetService<Cosmetics::PoseService>();
    if (!poses)
        return;
    const bool acquired = poses->IsPoseAcquired(poseId_);
    SetShown(parts.alertIcon, poses->IsPoseNew(poseId_));
    if (!isDefault_ && !featureAvailable_)
        state_ = PoseCardState::UNAVAILABLE;
    else if (!isDefault_ && !acquired && undiscovered_)
        state_ = PoseCardState::UNDISCOVERED;
    else if (!isDefault_ && !acquired)
        state_ = PoseCardState::IN_PROGRESS;
    else
        state_ = SameIgnoringCase(poseId_, poses->GetCurrentPose(dinoId_)) ? PoseCardState::ACTIVE
                                                                           : PoseCardState::AVAILABLE;
    GameObject* shown = parts.unavailable;
    switch (state_)
    {
    case PoseCardState::UNDISCOVERED:
        shown = parts.undiscovered;
        break;
    case PoseCardState::IN_PROGRESS:
        shown = parts.inProgress;
        break;
    case PoseCardState::AVAILABLE:
        // The default pose shares these labels with the others; pose cards have no skinless
        // variant.
        shown = parts.available;
        break;
    case PoseCardState::ACTIVE:
        shown = parts.active;
        break;
    case PoseCardState::UNAVAILABLE:
        break;
    }
    ShowState(parts, shown, state_ == PoseCardState::IN_PROGRESS, poses->GetPoseAcquisitionProgress(poseId_), dinoId_,
              poseId_);
    if (parts.cardButton)
        parts.cardButton->SetInteractable(state_ == PoseCardState::AVAILABLE);
}

// ---- panels ----

template <class Card> void CosmeticPanel<Card>::ClearCards()
{
    // The list holds plain pointers to cards living in the grid. Destroying the objects and
    // emptying the list belong together, or the refresh loop in OnCardTapped would visit destroyed
    // cards.
    for (auto* card : cards)
        GameObject::Destroy(&card->gameObject());
    cards.clear();
}

// Counterpart of the ChangeScreen call in FillPanel: opening a panel enters its screen, and
// disabling it goes back to the one before.
template <class Card> void CosmeticPanel<Card>::OnDisable()
{
    if (auto* screens = ScreenStateController::Instance())
        screens->ReturnToLastScreen();
}

// The member templates are defined in this source file, so other files can link only to the
// versions instantiated here. A further card type needs its own line.
template class CosmeticPanel<SkinCard>;
template class CosmeticPanel<PoseCard>;

namespace
{

// Appends to panel.cards without clearing, so the caller has to run ClearCards first or the old
// cards would remain beside the new ones.
template <class Panel, class Card>
void FillPanel(Panel& panel, int32_t dinoId, const std::vector<std::string>& ids, const char* screenName)
{
    if (auto* screens = ScreenStateController::Instance())
        screens->ChangeScreen(screenName);
    int index = 0;
    for (const auto& id : ids)
    {
        // Tested inside the loop so that a panel without grid or template gets no cards but still
        // reaches the placeholder step below.
        if (!panel.grid || !panel.cardTemplate)
            break;
        Card* card = panel.cardTemplate(*panel.grid);
        // The handler holds the panel by reference, so the panel must outlive its cards.
        card->onTapped = [&panel](int32_t dino, const std::string& cosmetic) { panel.OnCardTapped(dino, cosmetic); };
        card->Setup(dinoId, id, index++);
        panel.cards.push_back(card);
    }
    if (panel.comingSoonCard)
    {
        // Counts the ids, not the cards built: 0 or 1 shows the placeholder, 2 or more hides it.
        const bool few = ids.size() < 2;
        panel.comingSoonCard->SetActive(few);
        // The placeholder is created with the panel, before any card, and would otherwise sit
        // ahead of the cards just added.
        if (few)
            panel.comingSoonCard->SetAsLastSibling();
    }
}

} // namespace

// Clears before looking for the service, so a missing service leaves an empty panel and not the
// cards of the previous dinosaur.
void SkinPanel::Setup(int32_t dinoId)
{
    ClearCards();
    auto skins = GameServices::GetService<Cosmetics::SkinService>();
    if (!skins)
        return;
    Cosmetics::SkinAnalytics::OpenSkinPanelAnalytics(dinoId);
    FillPanel<SkinPanel, SkinCard>(*this, dinoId, skins->GetAllSkins(dinoId), ScreenName);
}

// Writes to the service first, because the cards read the active skin and the new mark back from
// it. Every card is refreshed, not just the tapped one: when B is chosen while A is active, A has
// to fall back to AVAILABLE as B becomes ACTIVE.
void SkinPanel::OnCardTapped(int32_t dinoId, const std::string& skinId)
{
    auto skins = GameServices::GetService<Cosmetics::SkinService>();
    if (!skins)
        return;
    skins->SetActiveSkin(dinoId, skinId);
    skins->RemoveNewSkinState(skinId);
    Cosmetics::SkinAnalytics::SkinSelectedAnalytics(dinoId, skinId);
    for (auto* card : cards)
        card->Refresh();
}

void PosePanel::Setup(int32_t dinoId)
{
    ClearCards();
    auto poses = GameServices::GetService<Cosmetics::PoseService>();
    if (!poses)
        return;
    Cosmetics::PoseAnalytics::OpenPosePanelAnalytics(dinoId);
    FillPanel<PosePanel, PoseCard>(*this, dinoId, poses->GetAllPoses(dinoId), ScreenName);
}

// Keeps the order used for skins: store the pose, clear its new mark, report it, then let the
// cards reread the service.
void PosePanel::OnCardTapped(int32_t dinoId, const std::string& poseId)
{
    auto poses = GameServices::GetService<Cosmetics::PoseService>();
    if (!poses)
        return;
    poses->SetCurrentPose(dinoId, poseId);
    poses->RemoveNewPoseState(poseId);
    Cosmetics::PoseAnalytics::PoseSelectedAnalytics(dinoId, poseId);
    for (auto* card : cards)
        card->Refresh();
}

void CosmeticButtonAlert::Setup(int32_t dinoId)
{
    dinoId_ = dinoId;
    Refresh();
}

void CosmeticButtonAlert::Refresh()
{
    // Stays false when the service is absent, which hides the icon.
    bool isNew = false;
    if (kind == Kind::Skin)
    {
        if (auto skins = GameServices::GetService<Cosmetics::SkinService>())
            isNew = skins->HasNewSkinInDino(dinoId_);
    }
    else if (auto poses = GameServices::GetService<Cosmetics::PoseService>())
        isNew = poses->HasNewPoseInDino(dinoId_);
    SetShown(alertIcon, isNew);
}

void CosmeticButtonAlert::OnEnable()
{
    // Catches up on anything acquired while the button was disabled, when no subscription was
    // held.
    Refresh();
    // Ignores the event's arguments and asks the service again about dinoId_, so an acquisition
    // for another dinosaur leaves the icon correct.
    auto refresh = [this](int32_t, const std::string&) { Refresh(); };
    if (kind == Kind::Skin)
    {
        if (auto skins = GameServices::GetService<Cosmetics::SkinService>())
            acquired_ = skins->OnSkinAcquired.Subscribe(refresh);
    }
    else if (auto poses = GameServices::GetService<Cosmetics::PoseService>())
        acquired_ = poses->OnPoseAcquired.Subscribe(refresh);
}

// Gives up the subscription taken in OnEnable. Its callback holds a bare this pointer, so it must
// not outlast the component.
void CosmeticButtonAlert::OnDisable() { acquired_ = {}; }

// ---- the information panel ----

void ShowDinossaurInformationPanel(int32_t dinoId)
{
    // The id travels as the first modal parameter and has to stay an int32_t: the any_cast in
    // OpenModal matches the exact type and would throw for a long or an unsigned value.
    if (auto modals = GameServices::GetService<ModalService>())
        modals->LoadAndOpenModal<DinossaurInformationPanel>(DinossaurInformationPanel::Address, true, nullptr, nullptr,
                                                            nullptr, {dinoId});
}

void DinossaurInformationPanel::OpenModal(const Parameters& parameters)
{
    // Setup runs inside the try as well, so a standard exception thrown while filling the panel is
    // logged under this same message.
    try
    {
        Setup(std::any_cast<int32_t>(parameters.at(0)));
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("[DinossaurInformationPanel] Bad parameters: ") + error.what());
    }
}

// An unknown dinosaur ends the method before the screen change and the analytics event. The id has
// been stored by then, but the texts keep what they showed.
void DinossaurInformationPanel::Setup(int32_t dinoId)
{
    dinoId_ = dinoId;
    auto manager = Catalogue::DinossaurFossilManager::Instance();
    auto dino = manager->FindDino(dinoId);
    if (!dino)
        return;
    std::string location;
    if (auto* screens = ScreenStateController::Instance())
    {
        // Has to be read before ChangeScreen, so that the event reports where the player came from
        // and not this panel.
        location = screens->GetCurrentScreen().value_or("");
        screens->ChangeScreen(ScreenName);
    }
    QuillGames::SendAnalyticsEvent("dinoinfo_popup", {QuillGames::AnalyticsParameter("location", location),
                                                      QuillGames::AnalyticsParameter("dino_name", dino->dinossaurName)});
    ShowDinoFacts(*dino, {nameText, dietText, periodText, weightText, lengthText});
    // An income of 25 reads "+25/min".
    if (incomeText)
        incomeText->SetText("+" + std::to_string(dino->GetCurrentIncome()) + "/min");
    // Only the count handed back through revealed is used, not the method's result. With 12 of 30
    // bones revealed the label reads "12/30".
    int revealed = 0;
    manager->IsDinossaurComplete(dinoId, revealed);
    if (bonesText)
        bonesText->SetText(std::to_string(revealed) + "/" + std::to_string(dino->NumberOfBones()));
    auto research = GameServices::GetService<Research::DnaResearchService>();
    // Uses the same condition as RefreshDna, so the animation chosen agrees with whether the DNA
    // part is shown. A missing service counts as research being off.
    if (animator)
        animator->SetTrigger(research && research->IsDnaResearchEnabled() ? "Show" : "NoDNA");
    RefreshDna();
    if (skinButton)
        skinButton->Setup(dinoId);
    if (poseButton)
        poseButton->Setup(dinoId);
}

// Rebuilds the DNA part from the service, both on Setup and after a purchase. The stored upgrade
// id is dropped first, so with research off OnBuyButtonPressed finds nothing to buy.
void DinossaurInformationPanel::RefreshDna()
{
    auto research = GameServices::GetService<Research::DnaResearchService>();
    const bool dnaOn = research && research->IsDnaResearchEnabled();
    SetShown(dnaPart, dnaOn);
    nextUpgradeId_.reset();
    if (!dnaOn)
        return;
    if (dnaSlider)
        dnaSlider->SetValueWithoutNotify(research->GetProgressFromLastAcquiredToNextNotAcquired(dinoId_, 0));
    if (dnaText)
        dnaText->SetText(std::to_string(research->GetCurrentDna(dinoId_)) + " DNA");
    // Steps are bought in the order of their thresholds, so a step to buy means the next one is it.
    const bool buyable = research->HasAnyAcquirableUpgrades(dinoId_);
    SetShown(buyGlow, buyable);
    SetShown(buyButton ? &buyButton->gameObject() : nullptr, buyable);
    // Every step bought: the last one's icon stays and nothing is for sale.
    std::optional<std::string> shown;
    // The two outcomes are kept apart: shown chooses the icon, while nextUpgradeId_ is set only on
    // success and governs the price and the purchase. After the last step shown can still hold an
    // id while nextUpgradeId_ is empty, which also empties the price.
    if (research->TryGetNextNotAcquiredUpgradeId(dinoId_, shown))
        nextUpgradeId_ = shown;
    if (rewardImage && shown)
        if (auto upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>())
            if (auto icon = upgrades->GetIconSprite(dinoId_, *shown))
            {
                // The image is built in plain amber as a stand-alone swatch. White removes that
                // tint so the sprite keeps its own colours.
                rewardImage->SetSprite(icon);
                rewardImage->SetColor(Color::White());
            }
    // A next step without a known cost is shown as a default CreditAmount.
    if (priceText)
        priceText->SetText(nextUpgradeId_ ? CreditAmountText(research->GetPurchaseCost(dinoId_, *nextUpgradeId_)
                                                                 .value_or(CreditAmount{}))
                                          : std::string());
}

// Asks for the status again at the press, because the button's visibility dates from the last
// RefreshDna and the DNA may have changed since.
void DinossaurInformationPanel::OnBuyButtonPressed()
{
    auto research = GameServices::GetService<Research::DnaResearchService>();
    if (!research || !nextUpgradeId_ ||
        research->GetUpgradeAcquisitionStatus(dinoId_, *nextUpgradeId_) !=
            Research::DnaResearchService::AcquisitionStatus::ACQUIRABLE)
        return;
    // The answer arrives later, when the panel may be gone, so the callback takes a handle and its
    // own copies of both ids. The id comparison covers a panel that has been set up for another
    // dinosaur meanwhile: if the question was asked for 7 and the panel now shows 9, the step is
    // bought for 7 without refreshing the panel.
    engine::Handle<DinossaurInformationPanel> self(this);
    ShowDnaResearchConfirmationModal(dinoId_, *nextUpgradeId_,
                                     [self, dinoId = dinoId_, upgradeId = *nextUpgradeId_]
                                     {
                                         // The panel may have closed meanwhile: then only the purchase stands.
                                         if (auto* panel = self.Get(); panel && panel->DinoId() == dinoId)
                                             panel->PurchaseConfirmed(upgradeId);
                                         else
                                             PurchaseDnaResearchStep(dinoId, upgradeId);
                                     });
}

// When the purchase yields no type, nothing is redrawn and no event goes out. Otherwise the
// refresh comes before the event, so listeners find the panel already showing the following step.
void DinossaurInformationPanel::PurchaseConfirmed(const std::string& upgradeId)
{
    const auto type = PurchaseDnaResearchStep(dinoId_, upgradeId);
    if (!type)
        return;
    RefreshDna();
    OnUpgradePurchaseFinished.Invoke(*type);
}

// The pose panel is hidden first, so that its return to the previous screen comes before the skin
// panel enters its own. In the opposite order that return could undo the new screen.
void DinossaurInformationPanel::OpenSkins()
{
    SetShown(posePanel ? &posePanel->gameObject() : nullptr, false);
    if (!skinPanel)
        return;
    skinPanel->gameObject().SetActive(true);
    skinPanel->Setup(dinoId_);
}

void DinossaurInformationPanel::OpenPoses()
{
    SetShown(skinPanel ? &skinPanel->gameObject() : nullptr, false);
    if (!posePanel)
        return;
    posePanel->gameObject().SetActive(true);
    posePanel->Setup(dinoId_);
}

void DinossaurInformationPanel::OpenSkeleton()
{
    if (auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId_))
    {
        // The popup closes only once the dinosaur is found; an unknown id leaves it open.
        ClosePopup();
        OpenSkeletonViewer(*dino, MuseumBackAction::OPEN_MUSEUM, false);
    }
}

void DinossaurInformationPanel::OpenResearch()
{
    // Looked up before closing, so that dinoId_ is not needed afterwards. Unlike OpenSkeleton, the
    // popup closes even when the dinosaur is not found.
    auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId_);
    ClosePopup();
    if (dino)
        OpenDnaResearchTimelinePanel(dino);
}

namespace
{

// Builds one card with its button on the same object, and fills the parts that Setup and Refresh
// work on. The pose flag decides which state labels exist, and it must agree with Card.
template <class Card> Card* BuildCosmeticCard(GameObject& parent, const char* name, bool pose)
{
    auto* background = UiBuilder::CreateImage(parent, name, {300, 380}, CardPaper);
    auto& object = background->gameObject();
    auto* button = object.AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(background);
    auto* card = object.AddComponent<Card>();
    auto& p = card->parts;
    p.cardButton = button;
    p.nameText = CreateKeyLabel(object, "Name", 30, {280, 60}, {0, 150}, Ink);
    // All state labels share one position and start hidden, relying on ShowState to turn on a
    // single one. Two visible at once would overlap.
    auto state = [&](const char* stateName, const char* key, Color color)
    {
        auto* label = LocalizedLabel(object, stateName, key, 30, {280, 60}, {0, -140}, color);
        label->gameObject().SetActive(false);
        return &label->gameObject();
    };
    p.unavailable = state("Unavailable", TextKey("CosmeticUnavailable"), Clay);
    if (pose)
        p.undiscovered = state("Undiscovered", TextKey("CosmeticUndiscovered"), Clay);
    p.inProgress = state("InProgress", TextKey("CosmeticInProgress"), Amber);
    p.available = state("Available", TextKey("CosmeticAvailable"), Moss);
    p.active = state("Active", TextKey("CosmeticActive"), Moss);
    if (!pose)
    {
        p.skinlessAvailable = state("SkinlessAvailable", TextKey("CosmeticNatural"), Moss);
        p.skinlessActive = state("SkinlessActive", TextKey("CosmeticNaturalActive"), Moss);
    }
    // The three texts hang under one object, so ShowState can hide them together.
    auto* progress = UiBuilder::CreateRect(object, "Progress", {280, 60}, {0, -80});
    p.progressGroup = &progress->gameObject();
    p.currentText = CreateLabel(progress->gameObject(), "Current", "0", 32, {100, 60}, {-60, 0}, Ink);
    CreateLabel(progress->gameObject(), "Slash", "/", 32, {40, 60}, {0, 0}, Ink);
    p.totalText = CreateLabel(progress->gameObject(), "Total", "0", 32, {100, 60}, {60, 0}, Ink);
    progress->gameObject().SetActive(false);
    p.alertIcon = &CreateAlertDot(object, {130, 170})->gameObject();
    return card;
}

// Creates the frame without any cards: it stores a factory in cardTemplate, which FillPanel calls
// once per id when the panel opens.
template <class Panel, class Card>
Panel* BuildCosmeticPanel(GameObject& parent, const char* name, const char* cardName, bool pose)
{
    auto* background = UiBuilder::CreateImage(parent, name, {1000, 900}, ScreenBrown, nullptr, {0, -300});
    auto& object = background->gameObject();
    auto* panel = object.AddComponent<Panel>();
    // The size {300, 380} is repeated in BuildCosmeticCard and in the placeholder below, so change
    // all three together.
    auto* content = CreateScrollGrid(object, "Cards", {980, 880}, {0, 0}, {300, 380}, {20, 20}, 3);
    panel->grid = &content->gameObject();
    // Captures cardName as a bare pointer, so the text must live as long as the panel. The callers
    // pass string literals, which do.
    panel->cardTemplate = [cardName, pose](GameObject& grid) { return BuildCosmeticCard<Card>(grid, cardName, pose); };
    auto* soon = UiBuilder::CreateImage(*panel->grid, "ComingSoonCard", {300, 380}, {0.5f, 0.45f, 0.4f, 1});
    LocalizedLabel(soon->gameObject(), "Label", TextKey("CosmeticComingSoon"), 30, {280, 120}, {0, 0}, Paper);
    soon->gameObject().SetActive(false);
    panel->comingSoonCard = &soon->gameObject();
    // Starts inactive; OpenSkins and OpenPoses activate it before calling its Setup.
    object.SetActive(false);
    return panel;
}

} // namespace

// Registers a factory that builds the whole panel on request. Its button handlers capture modal as
// a plain pointer, which works because the buttons sit under the same root as the component. The
// texts stay blank or at their defaults until OpenModal calls Setup.
void RegisterDinossaurInformationPanel()
{
    engine::Prefabs::Register(
        DinossaurInformationPanel::Address,
        [](GameObject* parent)
        {
            auto* root = CreateRoot(parent, DinossaurInformationPanel::Address);
            auto* modal = root->AddComponent<DinossaurInformationPanel>();
            modal->animator = root->AddComponent<engine::Animator>();
            auto& card = CreateCard(*root, {1000, 1700});
            modal->nameText = CreateKeyLabel(card, "Name", 60, {800, 100}, {0, 760}, Clay);
            modal->dietText = CreateKeyLabel(card, "Diet", 34, {300, 60}, {-320, 660}, Ink);
            modal->periodText = CreateKeyLabel(card, "Period", 34, {300, 60}, {0, 660}, Ink);
            modal->weightText = CreateLabel(card, "Weight", "", 34, {300, 60}, {320, 660}, Ink);
            modal->lengthText = CreateLabel(card, "Length", "", 34, {300, 60}, {320, 600}, Ink);
            modal->incomeText = CreateLabel(card, "Income", "", 40, {300, 60}, {-320, 560}, Moss);
            modal->bonesText = CreateLabel(card, "Bones", "", 40, {300, 60}, {0, 560}, Ink);
            auto* dna = UiBuilder::CreateRect(card, "Dna", {900, 160}, {0, 400});
            modal->dnaPart = &dna->gameObject();
            modal->dnaSlider = CreateProgressSlider(dna->gameObject(), "Progress", {460, 36}, {-200, 20}, Amber);
            modal->dnaText = CreateLabel(dna->gameObject(), "Amount", "", 34, {300, 50}, {-200, -40}, Ink);
            // The next step's icon: pressed, it leads to the dinosaur's timeline.
            modal->rewardImage = UiBuilder::CreateImage(dna->gameObject(), "RewardImage", {120, 120}, Amber, nullptr,
                                                        {110, 10});
            auto* reward = modal->rewardImage->gameObject().AddComponent<engine::ui::Button>();
            reward->SetTargetGraphic(modal->rewardImage);
            reward->onClick.AddListener([modal] { modal->OpenResearch(); });
            LocalizedLabel(modal->rewardImage->gameObject(), "Caption", TextKey("DinoInfoResearch"), 24, {200, 36},
                           {0, -80}, Ink);
            auto* glow = UiBuilder::CreateImage(dna->gameObject(), "Glow", {260, 140}, {1, 0.8f, 0.2f, 0.45f},
                                                nullptr, {330, 0});
            // The glow is 30 wider and 30 higher than the buy button and shares its position, so
            // it must let presses through and not catch them itself.
            glow->SetRaycastTarget(false);
            modal->buyGlow = &glow->gameObject();
            modal->buyButton = CreateButton(dna->gameObject(), "BuyButton", "", Moss,
                                            [modal] { modal->OnBuyButtonPressed(); }, {230, 110}, {330, 0});
            // The button is created with an empty caption, and its own label serves as the price
            // text that RefreshDna fills.
            modal->priceText = ButtonLabel(*modal->buyButton);
            LocalizedButton(card, "SkeletonButton", TextKey("DinoInfoSkeleton"), Amber, [modal] { modal->OpenSkeleton(); },
                            {280, 110}, {-320, 230});
            auto* skins = LocalizedButton(card, "SkinButton", TextKey("DinoInfoSkins"), Amber,
                                          [modal] { modal->OpenSkins(); }, {280, 110}, {0, 230});
            modal->skinButton = skins->gameObject().AddComponent<CosmeticButtonAlert>();
            modal->skinButton->alertIcon = &CreateAlertDot(skins->gameObject(), {125, 40})->gameObject();
            auto* poses = LocalizedButton(card, "PoseButton", TextKey("DinoInfoPoses"), Amber,
                                          [modal] { modal->OpenPoses(); }, {280, 110}, {320, 230});
            modal->poseButton = poses->gameObject().AddComponent<CosmeticButtonAlert>();
            // The alert on the skin button keeps the default kind; this one has to be switched to
            // look at poses.
            modal->poseButton->kind = CosmeticButtonAlert::Kind::Pose;
            modal->poseButton->alertIcon = &CreateAlertDot(poses->gameObject(), {125, 40})->gameObject();
            modal->skinPanel = BuildCosmeticPanel<SkinPanel, SkinCard>(card, "SkinPanel", "SkinCard", false);
            modal->posePanel = BuildCosmeticPanel<PosePanel, PoseCard>(card, "PosePanel", "PoseCard", true);
            LocalizedButton(card, "CloseButton", TextKey("CollectionsMenuClose"), Clay, [modal] { modal->ClosePopup(); },
                            {240, 100}, {0, -780});
            return root;
        });
}

} // namespace Cretavale::CollectionScreens
