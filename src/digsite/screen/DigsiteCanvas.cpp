/*
 * Drives what the player sees during and after a dig: counters and energy bar, the out-of-energy
 * panel, and the results with their paid replay. The controller pushes numbers in through the
 * canvas, which shows them and also keeps them in a summary that the results read later, so the
 * counters must be up to date before the ending opens. Button actions go back the other way, from
 * panel and canvas to the controller, after any payment has succeeded. Widgets and services are
 * mostly optional here: a null one skips its step.
 */
#include "digsite/screen/DigsiteCanvas.h"

#include "ads/button/RewardedAdButton.h"
#include "ads/policy/AdsManager.h"
#include "audio/AudioManager.h"
#include "balance/GameBalanceManager.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/InventoryService.h"
#include "digsite/expedition/ExpeditionAnalytics.h"
#include "digsite/generation/DigsiteController.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "lab/LabBoxService.h"
#include "lab/LabBoxes.h"
#include "lab/LabService.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedComponents.h"
#include "popups/PopupLook.h"
#include "screens/SceneCameraLock.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/SendAnalyticsEvent.h"
#include "tutorial-gate/ITutorialService.h"
#include "widgets/GenericWidgets.h"
#include "widgets/MuseumSeams.h"

#include <algorithm>

namespace Cretavale::Digsite
{

using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::AnalyticsParameter;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;

namespace
{

std::string Localized(const std::string& key)
{
    // With no localization service, or no text for the key, the key itself is shown, so a label is
    // never left blank for lack of a translation.
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto text = localization ? localization->Get(key) : std::nullopt;
    return text ? *text : key;
}

std::string Pair(int32_t found, int32_t total, const char* separator)
{
    // The separator tells the two displays apart: 3 of 12 reads "3/12" in the results and "3 / 12"
    // during the dig.
    return std::to_string(found) + separator + std::to_string(total);
}

void SetActive(GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}

void SetText(engine::ui::Text* text, std::string value)
{
    if (text)
        text->SetText(std::move(value));
}

void ChangeScreen(const char* screen)
{
    ScreenStateController::Instance()->ChangeScreen(screen);
}
} // namespace

// --- result boxes ---

void ResultBox::Show(int32_t amount)
{
    SetText(amountText, "x" + std::to_string(amount));
    gameObject().SetActive(amount > 0);
}

void DinoSpecificResultBox::SetupAndShow(int32_t dinoId, int32_t collectedAmount)
{
    SetDinoName(dinoId);
    Show(collectedAmount);
}

void DinoSpecificResultBox::SetDinoName(int32_t dinoId)
{
    // The question marks stay unless the inventory says the dinosaur is unlocked and the catalogue
    // also knows its id.
    std::string key = QUESTION_MARKS_LOCALE_KEY;
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    if (inventory && inventory->HasDinoUnlocked(dinoId))
        if (auto dino = Catalogue::DinossaurFossilManager::Instance()->GetDino(dinoId))
            key = dino->nameString;
    if (dinoNameLocalize)
        dinoNameLocalize->SetKey(key);
}

// --- results ---

void ResultModal::OnEnable()
{
    // The service is kept so that OnDisable unsubscribes from the very object it subscribed to,
    // even if another has been registered since.
    listening_ = GameServices::GetService<CreditsService>();
    if (listening_)
        listening_->ListenToCurrencyChange(this, [this](const std::string& credit) { OnCurrencyChange(credit); });
    if (auto* lock = SceneCameraLock::Current())
        lock->LockCamera(); // the results end with a change of scene, which frees the camera
}

void ResultModal::OnDisable()
{
    if (listening_)
        listening_->StopListeningToCurrencyChange(this);
    // Also makes OnCurrencyChange ignore a late call, as it returns when this is null.
    listening_.reset();
}

void ResultModal::SetupModal(const std::vector<std::shared_ptr<Lab::LabBoxBase>>& foundBoxes, int32_t cost,
                             bool canReplay, const DigsiteCollectSummary& summary)
{
    // Kept beyond the setup because OnCurrencyChange compares later balances with it.
    replayCost = cost;
    // The list may hold null entries. A list of nulls counts as empty and gives the empty state
    // and the "no fossils" return text.
    const bool any = std::any_of(foundBoxes.begin(), foundBoxes.end(), [](const auto& box) { return box != nullptr; });
    SetupDigsiteCollectSummary(summary);
    SetupBoxes(foundBoxes, any);
    SetupReturnButton(any);
    SetupReplayButton(replayCost, canReplay);
}

void ResultModal::SetupDigsiteCollectSummary(const DigsiteCollectSummary& summary)
{
    // Amber and collection item counters are hidden when the dig held none, rather than showing
    // "0/0"; the fossil counter has no such rule.
    SetActive(amberCounter, summary.totalAmbers > 0);
    SetActive(collectionItemCounter, summary.totalCollectionItems > 0);
    SetText(fossilCounterText, Pair(summary.collectedFossils, summary.totalFossils, "/"));
    SetText(amberCounterText, Pair(summary.collectedAmbers, summary.totalAmbers, "/"));
    SetText(collectionItemCounterText, Pair(summary.collectedCollectionItems, summary.totalCollectionItems, "/"));
}

void ResultModal::SetupBoxes(const std::vector<std::shared_ptr<Lab::LabBoxBase>>& boxes, bool any)
{
    SetActive(resultBoxesObject, any);
    SetActive(emptyStateObject, !any);
    if (!any)
        return;
    DisableBoxes();
    SpawnBoxes(boxes);
}

void ResultModal::DisableBoxes()
{
    // This box is one fixed object, not made from a template, so it must be hidden before each
    // fill; SpawnBoxes shows it again only if such a box was found.
    if (collectionItemObject)
        collectionItemObject->gameObject().SetActive(false);
}

void ResultModal::SpawnBoxes(const std::vector<std::shared_ptr<Lab::LabBoxBase>>& boxes)
{
    // Removes the boxes of the previous setup so that a second one doesn't list them twice. The
    // fixed collection item box is in the same list but is spared, since it is reused.
    for (ResultBox* box : spawned_)
        if (box && box != collectionItemObject && !box->gameObject().IsDestroyed())
            GameObject::Destroy(&box->gameObject());
    spawned_.clear();
    for (const auto& box : boxes)
    {
        if (!box)
            continue;
        // Fossil boxes are told by their class because the dinosaur id is needed; the others need
        // only their kind and count.
        if (auto* fossilBox = dynamic_cast<Lab::LabBoxFossil*>(box.get()))
        {
            if (!fossilBoxTemplate || !boxesHolder)
                continue;
            // The template must return a box, as the result is used without a check.
            DinoSpecificResultBox* shown = fossilBoxTemplate(*boxesHolder);
            shown->SetDinoName(fossilBox->DinoId());
            shown->Show(fossilBox->CollectableCount());
            spawned_.push_back(shown);
            // One event goes out for each fossil box shown, so running the setup again for the
            // same boxes would report them again.
            QuillGames::SendAnalyticsEvent("expedition_fossil_box_collect",
                                           {AnalyticsParameter("dino_id", fossilBox->DinoId()),
                                            AnalyticsParameter("fossil_amount", fossilBox->CollectableCount())});
        }
        else if (box->Kind() == Lab::LabBoxKind::Amber)
        {
            if (!amberBoxTemplate || !boxesHolder)
                continue;
            ResultBox* shown = amberBoxTemplate(*boxesHolder);
            shown->Show(box->CollectableCount());
            spawned_.push_back(shown);
        }
        else if (box->Kind() == Lab::LabBoxKind::CollectionItem && collectionItemObject)
        {
            collectionItemObject->Show(1); // a visit buries at most one collection item
            spawned_.push_back(collectionItemObject);
        }
    }
}

void ResultModal::SetupReturnButton(bool any)
{
    SetText(returnButtonText, Localized(any ? returnButtonTextGotFossilsKey : returnButtonTextNoFossilsKey));
    bool boxToCollect = false;
    // The alert concerns boxes waiting in the lab, whether or not this visit found anything;
    // without a lab service it stays off.
    if (auto lab = GameServices::GetService<Lab::LabService>())
        boxToCollect = lab->BoxService().HasBoxToCollectInLab();
    SetActive(goToLabAlert, boxToCollect);
}

void ResultModal::SetupReplayButton(int32_t cost, bool canReplay)
{
    UpdateReplayButton(canReplay);
    SetText(replayButtonText, std::to_string(cost));
    ChangeScreen("ExpeditionResults");
    // Replay is offered only after the guided onboarding, however much currency the player has.
    // Too small a balance only recolours the price and does not hide the button.
    SetActive(replayButton, HasFinishedInitialGuidedOnboarding());
}

void ResultModal::UpdateReplayButton(bool canReplay)
{
    if (replayButtonText)
        replayButtonText->SetColor(canReplay ? canReplayColor : cantReplayColor);
}

void ResultModal::OnCurrencyChange(const std::string& creditName)
{
    // The replay is paid in "SOFT", so changes to other currencies cannot alter the colour.
    if (creditName != "SOFT" || !listening_)
        return;
    UpdateReplayButton(listening_->HasEnoughCredit("SOFT", replayCost));
}

// --- out-of-energy panel ---

void OutOfEnergyPanel::SetDigsiteId(std::string id)
{
    digsiteId = std::move(id);
    // The ad button carries the digsite id as its subtype, so both must change together; set
    // digsiteId through this method.
    if (rewardedAdButton)
        rewardedAdButton->subType = digsiteId;
}

void OutOfEnergyPanel::OnEnable()
{
    creditsService_ = GameServices::GetService<CreditsService>();
    // Read again at each opening. TryBuyEnergy charges this stored value, so the player pays the
    // price that was shown.
    price_ = CreditAmount("HARD", GameBalanceManager::GameConstants().priceToRefillEnergy);
    if (currencyModal)
        currencyModal->SetupCreditInfo(price_, true);
    // Without a credits service the button is disabled as well, matching the early return in
    // TryBuyEnergy.
    if (hardCurrencyButton)
        hardCurrencyButton->SetInteractable(creditsService_ && creditsService_->HasEnoughCredit(price_));
    SetActive(freeRecoveryButton, !HasFinishedInitialGuidedOnboarding());
    ChangeScreen("OutOfEnergyPanel");
    // Takes a lock only when none is held; overwriting the key would lose the earlier lock's key,
    // and OnDisable could then never release it.
    if (!cameraLockKey_)
        if (auto* lock = SceneCameraLock::Current())
            cameraLockKey_ = lock->LockCamera();
}

void OutOfEnergyPanel::OnDisable()
{
    ChangeScreen("Digsite");
    if (cameraLockKey_)
    {
        if (auto* lock = SceneCameraLock::Current())
            lock->UnlockCamera(*cameraLockKey_);
        // Cleared even when there is no camera lock object any more, so the next opening can take
        // a new lock.
        cameraLockKey_.reset();
    }
}

void OutOfEnergyPanel::TryBuyEnergy()
{
    if (!creditsService_ || !digsiteController)
        return;
    // Energy is refilled only after the spending succeeds, and the amount is recorded on the
    // controller before the refill.
    if (creditsService_->TrySpendCredit(price_, "MoreEnergy", false))
    {
        digsiteController->AddHardCurrencySpent(price_.Amount);
        digsiteController->RecoveryEnergy(Expedition::EnergyRefillSource::HARD_CURRENCY);
        return;
    }
    // Reached only when the purchase failed: the famous visitor's cooldown is reset and no energy
    // is given.
    if (auto famousVisitor = GameServices::GetService<Widgets::IFamousVisitorCooldown>())
        famousVisitor->ResetCooldown();
}

void OutOfEnergyPanel::OnAdFinished(bool hasFinished)
{
    // An ad that was not finished gives nothing and leaves the panel as it is.
    if (!hasFinished || !digsiteController)
        return;
    // The no-ads trinket grants the refill without an ad; only a watched ad counts as one.
    const bool watched = !(rewardedAdButton && rewardedAdButton->HasPurchasedTrinket());
    digsiteController->RecoveryEnergy(watched ? Expedition::EnergyRefillSource::REWARDED_AD
                                              : Expedition::EnergyRefillSource::FREE);
}

void OutOfEnergyPanel::RecoveryEnergy()
{
    if (digsiteController)
        digsiteController->RecoveryEnergy(Expedition::EnergyRefillSource::FREE);
}

void OutOfEnergyPanel::EndVisit()
{
    if (digsiteController)
        digsiteController->EndExpeditionByEnergyOver();
}

// --- the heads-up display ---

void DigsiteCanvas::Start()
{
    if (openDigsiteClip)
        AudioManager::PlaySFX(openDigsiteClip, 1);
#if CRETAVALE_DEV_BUILD
    if (DigsiteController::digsiteGetAllButton)
        SetActive(getAllDebugButton, true);
#endif
    // Only ever hides the counter. If no amber total has been pushed yet it is still 0, and a
    // later UpdateAmberCounter with a positive total shows the counter again.
    if (digsiteCollectSummary.totalAmbers <= 0)
        SetActive(amberCountObject, false);
    SetActive(quitDigsiteButton, HasFinishedInitialGuidedOnboarding());
}

void DigsiteCanvas::UpdateFossilCounter(int32_t fossilFound, int32_t fossilTotal)
{
    // Stored as well as shown, because the results take their numbers from this summary and don't
    // ask the controller.
    digsiteCollectSummary.collectedFossils = fossilFound;
    digsiteCollectSummary.totalFossils = fossilTotal;
    SetActive(fossilCountObject, fossilTotal > 0);
    SetText(fossilCountText, Pair(fossilFound, fossilTotal, " / "));
}

void DigsiteCanvas::UpdateAmberCounter(int32_t amberFound, int32_t amberTotal)
{
    digsiteCollectSummary.collectedAmbers = amberFound;
    digsiteCollectSummary.totalAmbers = amberTotal;
    SetActive(amberCountObject, amberTotal > 0);
    SetText(amberCountText, Pair(amberFound, amberTotal, " / "));
}

void DigsiteCanvas::UpdateCollectionItemCounter(int32_t itemsFound, int32_t itemTotal)
{
    digsiteCollectSummary.collectedCollectionItems = itemsFound;
    digsiteCollectSummary.totalCollectionItems = itemTotal;
    SetActive(CollectionItemCountObject, itemTotal > 0);
    SetText(CollectionItemCountText, Pair(itemsFound, itemTotal, " / "));
}

float DigsiteCanvas::EnergyFraction(int32_t current, int32_t total)
{
    // Guards the division. Otherwise 15 of 60 gives 0.25, and 70 of 60 is clamped to 1 so the bar
    // cannot outgrow its frame.
    if (total <= 0)
        return 0;
    return std::clamp(static_cast<float>(current) / static_cast<float>(total), 0.0f, 1.0f);
}

void DigsiteCanvas::UpdateEnergyText(int32_t currentEnergy, int32_t totalEnergy)
{
    SetText(energyText, Pair(currentEnergy, totalEnergy, " / "));
    // Only the x scale changes, so the bar shrinks in width and keeps its height.
    if (energyBarScaleObject)
        energyBarScaleObject->transform().localScale = {EnergyFraction(currentEnergy, totalEnergy), 1, 1};
}

void DigsiteCanvas::OpenDigsiteEnding(const std::vector<std::shared_ptr<Lab::LabBoxBase>>& foundBoxes, int32_t cost)
{
    // Saved for later: ReplayDigsite charges this amount and UpdateReplayButton compares the
    // balance with it.
    expeditionCost = cost;
    SetActive(DigsiteEnding, true);
    SetActive(quitDigsiteButton, false);
    auto credits = GameServices::GetService<CreditsService>();
    // A missing credits service counts as unable to pay, so the price takes the "can't replay"
    // colour.
    const bool canReplay = credits && credits->HasEnoughCredit("SOFT", expeditionCost);
    if (resultModal)
        resultModal->SetupModal(foundBoxes, expeditionCost, canReplay, digsiteCollectSummary);
    if (openResultsClip)
        AudioManager::PlaySFX(openResultsClip, 1);
}

void DigsiteCanvas::ToggleOutOfEnergyModal(bool isEnabled, const std::string& digsiteId)
{
    if (isEnabled)
    {
        // The id is set before the panel is activated, so the ad button already has its subtype
        // when the panel appears.
        if (outOfEnergyPanel)
            outOfEnergyPanel->SetDigsiteId(digsiteId);
        SetActive(outOfEnergyPanelObject, true);
        return;
    }
    // The energy feedback plays only if the panel was really open, so a repeated close shows
    // nothing. It comes before the hiding because afterwards activeSelf would be false.
    if (outOfEnergyPanelObject && outOfEnergyPanelObject->activeSelf())
        if (auto feedback = GameServices::GetService<Widgets::IResourceFeedbackService>())
            feedback->ShowFeedback(outOfEnergyPanelObject->transform().position(), "digsite_energy", "");
    SetActive(outOfEnergyPanelObject, false);
}

void DigsiteCanvas::ReplayDigsite()
{
    auto credits = GameServices::GetService<CreditsService>();
    // Checked before any spending, so the player is not charged when there is no controller to
    // restart the dig.
    if (!credits || !digsiteController)
        return;
    // Payment comes first: if it fails, neither the interstitial nor the replay follows. The
    // balance is tested again here because the button's colour does not block a press.
    if (!credits->TrySpendCredit("SOFT", expeditionCost, "ExpeditionBuyReplay", true))
        return;
    if (AdsManager::HasInstance())
        AdsManager::Instance()->ShowInterstitial("DigsiteDigAgain");
    digsiteController->ReplayDigsite();
}

void DigsiteCanvas::UpdateReplayButton()
{
    auto credits = GameServices::GetService<CreditsService>();
    // Does the same test as OpenDigsiteEnding, for callers that need the colour refreshed outside
    // the modal's own currency listener.
    if (resultModal)
        resultModal->UpdateReplayButton(credits && credits->HasEnoughCredit("SOFT", expeditionCost));
}

void DigsiteCanvas::EndDigsite()
{
    if (digsiteController)
        digsiteController->EndDigsite();
}

} // namespace Cretavale::Digsite
