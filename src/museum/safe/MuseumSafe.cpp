/*
 * Keeps the safe's amount, bar and marker in step with the vault, opens the safe's popup on a tap
 * and runs the guided first collect. The vault's listener and the mode changes lead to
 * UpdateVaultAmount, which redraws from the current state. The guided part is a chain of
 * callbacks: dialogue, camera pan, a blocker over all but the safe, the popup, a blocker over its
 * collect button, then FinishOnboarding. That last step pays through a callback into MuseumSafe,
 * which empties the vault and adds the coins itself. Services are looked up at each use and may be
 * absent.
 */
#include "museum/safe/MuseumSafe.h"

#include "camera/CameraController.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsPlacements.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/income-vault/IncomeService.h"
#include "economy/income-vault/MuseumSafe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "museum/safe/IncomeManager.h"
#include "museum/safe/MuseumSafeConfig.h"
#include "museum/safe/MuseumSafeModal.h"
#include "persistent-data/IPersistentData.h"
#include "progression/cues/VisualCues.h"
#include "progression/tutorial/TutorialFingerService.h"
#include "screens/ModalService.h"
#include "screens/ScreenBlockerManager.h"
#include "services/analytics/IAnalytics.h"
#include "tutorial-gate/ITutorialService.h"
#include "widgets/MuseumSeams.h"

#include <algorithm>

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

namespace
{
std::shared_ptr<QuillGames::Persistence::IPersistentData> Store()
{
    return GameServices::GetService<QuillGames::Persistence::IPersistentData>();
}

// No tutorial service counts as finished, so the safe does not wait for a tutorial that cannot
// end.
bool GuidedOnboardingFinished()
{
    auto tutorial = GameServices::GetService<ITutorialService>();
    return !tutorial || tutorial->HasFinishedInitialGuidedOnboarding();
}

// A key without a translation comes back as the key itself, so a missing text shows as a readable
// name instead of a blank.
std::string Localized(const char* key)
{
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto text = localization ? localization->Get(key) : std::nullopt;
    return text ? *text : key;
}

std::shared_ptr<IncomeManager> Income()
{
    return GameServices::GetService<IncomeManager>();
}

// The tutorial's pointing finger; without it the walk-through goes on unpointed.
std::shared_ptr<Tutorial::TutorialFingerService> Finger()
{
    return GameServices::GetService<Tutorial::TutorialFingerService>();
}

// The idle hints, kept quiet while the walk-through runs.
std::shared_ptr<Cues::VisualCueService> IdleHints()
{
    return GameServices::GetService<Cues::VisualCueService>();
}
} // namespace

// ---- MuseumSafeOnboarding ----

MuseumSafeOnboarding::MuseumSafeOnboarding(CameraController* theCameraController, engine::GameObject* theSafePivot,
                                           std::function<void(int32_t)> collect)
    : cameraController(theCameraController), safePivot(theSafePivot), onboardingCollectCallback(std::move(collect))
{
}

// Without a store this reads false, and the flag cannot be saved either; then `finished` alone
// stops a second payout of the same walk-through.
bool MuseumSafeOnboarding::IsDone()
{
    auto store = Store();
    return store && store->GetValue<bool>(safeOnboardingSeenKey, false);
}

bool MuseumSafeOnboarding::TryShowOnboarding()
{
    if (!GuidedOnboardingFinished() || IsDone())
        return false;
    if (auto finger = Finger())
        finger->LoadFingerAssets();
    ShowDialogue();
    return true;
}

MuseumSafeOnboarding::~MuseumSafeOnboarding()
{
    UnblockCues(); // a walk-through that stopped midway (the scene left) gives the hints back
}

// Reached from the finish and again from the destructor. The flag pairs the block with a single
// unblock, so the second call does nothing.
void MuseumSafeOnboarding::UnblockCues()
{
    if (!cuesBlocked_)
        return;
    cuesBlocked_ = false;
    if (auto cues = IdleHints())
        cues->UnblockVisualCue();
}

void MuseumSafeOnboarding::ShowDialogue()
{
    // The flag is set only when a service took the block, so UnblockCues does not release a block
    // that was not made here.
    if (auto cues = IdleHints(); cues && !cuesBlocked_)
    {
        cues->BlockVisualCue();
        cuesBlocked_ = true;
    }
    auto modals = GameServices::GetService<ModalService>();
    // Weak, so a dialogue that closes after the safe is gone ends the chain instead of keeping
    // this object alive.
    std::weak_ptr<MuseumSafeOnboarding> weak = weak_from_this();
    auto next = [weak]
    {
        if (auto self = weak.lock())
            self->PanToSafe();
    };
    // Without a modal service the explanation is skipped and the walk-through goes straight on to
    // the safe.
    if (!modals)
    {
        next();
        return;
    }
    // The dialogue names its speaker by the name's text key: it shows the name and finds the portrait by it.
    modals->ShowDialogueModal(SpeakerKey, {Localized(MessageKey)}, std::move(next));
}

void MuseumSafeOnboarding::PanToSafe()
{
    std::weak_ptr<MuseumSafeOnboarding> weak = weak_from_this();
    auto next = [weak]
    {
        if (auto self = weak.lock())
            self->BlockAllButSafe();
    };
    // The safe's marker stands on the HUD: the camera only pans for a safe in the world.
    if (cameraController && safePivot && !safePivot->GetComponent<engine::ui::RectTransform>())
        cameraController->SmoothPanToCenterObject(safePivot->transform().position(), 1, std::move(next));
    else
        next();
}

void MuseumSafeOnboarding::BlockAllButSafe()
{
    // The camera is held still so the safe stays where the finger points; FinishOnboarding unlocks
    // it.
    if (cameraController)
        cameraController->SetCameraLock(true);
    if (auto finger = Finger(); finger && safePivot)
    {
        finger->LoadFingerAssets();
        if (safePivot->GetComponent<engine::ui::RectTransform>())
            finger->SetFingerPosition(safePivot);
        else
            finger->SetFingerWorldPos(safePivot->transform().position());
    }
    // The popup holds this onboarding; the blocker's tap keeps it alive until then.
    auto self = shared_from_this();
    ScreenBlockerManager::Instance()->ActivateScreenBlocker(
        safePivot,
        [self]
        {
            if (auto finger = Finger())
                finger->DespawnFinger();
            ScreenBlockerManager::Instance()->DeactivateScreenBlocker();
            // No confirm callback is given: the guided popup's button leads to FinishOnboarding,
            // which pays through onboardingCollectCallback. Passing the onboarding along is what
            // makes the popup show its single button.
            if (auto modals = GameServices::GetService<ModalService>())
                TryShowMuseumSafeModal(*modals, self, nullptr);
        });
}

// The popup calls this from its Update once its opening delay is over. The bonus for the blocker's
// tap is fixed here, while a press of the button works out its own; whichever reaches
// FinishOnboarding first decides what is paid.
void MuseumSafeOnboarding::ForceTapOnCollect(engine::GameObject* collectButton, int32_t collectBonus)
{
    if (auto finger = Finger(); finger && collectButton)
        finger->SetFingerPosition(collectButton);
    std::weak_ptr<MuseumSafeOnboarding> weak = weak_from_this();
    ScreenBlockerManager::Instance()->ActivateScreenBlocker(collectButton,
                                                            [weak, collectBonus]
                                                            {
                                                                if (auto self = weak.lock())
                                                                    self->FinishOnboarding(collectBonus);
                                                            });
}

void MuseumSafeOnboarding::FinishOnboarding(int32_t collectBonus)
{
    if (finished || IsDone())
        return;
    // Set before the steps below, because closing the blocker can lead back into this method; set
    // any later, the collect could pay twice.
    finished = true;
    if (auto finger = Finger())
    {
        finger->DespawnFinger();
        finger->ReleaseFingerAssets();
    }
    UnblockCues();
    if (ScreenBlockerManager::HasInstance())
        ScreenBlockerManager::Instance()->DeactivateScreenBlocker();
    // Saved before the popup closes and the collect pays, so whoever asks IsDone from here on,
    // such as the popup for its shown amount, already treats the walk-through as over.
    if (auto store = Store())
        store->SetValue<bool>(safeOnboardingSeenKey, true);
    if (auto modals = GameServices::GetService<ModalService>(); modals && modals->OpenModalAt(MuseumSafeModal::Address))
        modals->TryCloseModal<MuseumSafeModal>();
    if (cameraController)
        cameraController->SetCameraLock(false);
    if (onboardingCollectCallback)
        onboardingCollectCallback(collectBonus);
}

// ---- MuseumSafe ----

void MuseumSafe::Awake()
{
    // The vault is looked up only here. If none is found it stays null, and the methods below then
    // skip the listener and leave the text and the bar as they are.
    if (auto service = GameServices::GetService<QuillGames::IncomeVault::IncomeService>())
        service->TryGetVault(IncomeVaultIds::SC, vault);
    minOnboardingScAmount = MuseumSafeConfig::Read().MinimumOnboardingSCAmount;
}

void MuseumSafe::OnEnable()
{
    if (vault)
    {
        // The vault is shared and can outlive this object, so the listener goes through a handle
        // and does nothing once the safe is gone.
        engine::Handle<MuseumSafe> self(this);
        vaultListener = vault->AddStoredAmountUpdateListener(
            [self]
            {
                if (auto* safe = self.Get())
                    safe->UpdateVaultAmount();
            });
    }
    // Changes made while the safe was disabled reached no listener, so it is drawn once now.
    UpdateVaultAmount();
}

void MuseumSafe::OnDisable()
{
    if (vault && vaultListener != 0)
        vault->RemoveStoredAmountUpdateListener(vaultListener);
    vaultListener = 0;
}

void MuseumSafe::OnCustomizationModeChange(bool inEditMode)
{
    isMuseumInCustomizationMode = inEditMode;
    UpdateVaultAmount();
}

void MuseumSafe::OnFirstPersonModeChange(bool inFirstPerson)
{
    isInFirstPerson = inFirstPerson;
    UpdateVaultAmount();
}

// During the guided collect the number is lifted to what that collect will pay: with 20 in the
// vault and a minimum of 100 it shows 100, with 150 in the vault it shows 150. Afterwards it is
// the plain vault amount.
int32_t MuseumSafe::ShownAmount() const
{
    const int32_t amount = vault ? vault->Amount() : 0;
    return isOnboardingDone ? amount : std::max(amount, minOnboardingScAmount);
}

void MuseumSafe::UpdateVaultAmount()
{
    // The mode changes can arrive while the safe is hidden; OnEnable draws it again when it comes
    // back.
    if (!gameObject().activeInHierarchy())
        return;
    auto income = Income();
    const bool collectable = income && income->CanCollectStoredIncome();
    if (hasRewardToCollectIndicator)
        hasRewardToCollectIndicator->SetActive(GuidedOnboardingFinished() && collectable &&
                                               !isMuseumInCustomizationMode);
    // The event marks the change from nothing to collect to something. The flag stays set while
    // the vault goes on filling, so further updates send nothing until SafeCollectCallback clears
    // it.
    if (!isCollectAvailable && collectable)
    {
        isCollectAvailable = true;
        if (auto analytics = GameServices::GetService<QuillGames::IAnalytics>())
            analytics->SendEvent(AvailableEvent, {});
    }
    if (!vault)
        return;
    const int32_t limit = vault->Capacity().GetValueAtCurrentLevel();
    const int32_t shown = ShownAmount();
    // Full is judged by the real amount, not the shown one. With a limit of 500, 20 stored and a
    // guided minimum of 100, the text reads 100 and the bar stands at 0.2; a minimum above the
    // limit still shows its number, with the bar held at 1.
    if (vault->Amount() < limit)
    {
        if (amountText)
            amountText->SetText(std::to_string(shown));
        if (indicatorBackground)
            indicatorBackground->SetColor(normalBgColor);
        if (barAmount)
            barAmount->SetFillAmount(limit > 0 ? std::clamp(static_cast<float>(shown) / static_cast<float>(limit),
                                                            0.0f, 1.0f)
                                               : 0.0f);
        if (barAmountHolder)
            barAmountHolder->SetActive(true);
    }
    else
    {
        if (amountText)
            amountText->SetText(Localized(FullLocaleKey));
        if (barAmountHolder)
            barAmountHolder->SetActive(false);
        if (indicatorBackground)
            indicatorBackground->SetColor(fullBgColor);
    }
}

void MuseumSafe::OnPointerClick(engine::ui::PointerEventData&)
{
    OnSafeClicked();
}

void MuseumSafe::OnSafeClicked()
{
    auto income = Income();
    // A missing income manager does not refuse the tap here; only one that reports a block does.
    if (isMuseumInCustomizationMode || isInFirstPerson || (income && income->IsBlocked()))
        return;
    auto modals = GameServices::GetService<ModalService>();
    if (!modals)
        return;
    engine::Handle<MuseumSafe> self(this);
    // The onboarding is null until a guided collect was started, and stays set after it ended; the
    // popup checks both before it shows the guided button.
    TryShowMuseumSafeModal(*modals, onboarding,
                           [self]
                           {
                               if (auto* safe = self.Get())
                                   safe->SafeCollectCallback();
                           });
}

// Runs after a plain or doubled collect from the popup and as part of the guided one. Clearing the
// flag first lets the redraw at the end announce the next collectable amount.
void MuseumSafe::SafeCollectCallback()
{
    isCollectAvailable = false;
    if (auto feedback = GameServices::GetService<Widgets::IResourceFeedbackService>())
        feedback->ShowFeedback(safePivot ? safePivot->transform().position() : gameObject().transform().position(), "hud_sc", "");
    UpdateVaultAmount();
}

// The vault is emptied with multiplier 0, so it pays nothing itself, and the credits are added
// separately. With 20 stored and a minimum of 100 the player gets 100, not 120. The flag goes back
// first, so a redraw caused by the withdrawal no longer lifts the number to the minimum.
void MuseumSafe::OnboardingCollectCallback(int32_t collectedAmount)
{
    isOnboardingDone = true;
    if (vault)
        vault->WithdrawAll(0);
    SafeCollectCallback();
    if (auto credits = GameServices::GetService<CreditsService>())
        credits->AddCredits(CreditsNames::SC, collectedAmount, CreditsPlacements::MUSEUM_SAFE_ONBOARDING);
}

void MuseumSafe::TryShowOnboarding()
{
    // A frame later, so the HUD and the modes have settled.
    onboardingFrames = 1;
}

void MuseumSafe::Update()
{
    if (onboardingFrames < 0)
        return;
    // The counter is read before it drops: set to 1, the first Update sees 1 and returns, the
    // second sees 0 and starts the walk-through. At -1 nothing is pending.
    if (onboardingFrames-- > 0)
        return;
    onboardingFrames = -1;
    StartOnboarding();
}

// Conditions are checked here, not when the HUD asked, since a mode may have changed in between.
// An empty vault starts nothing, so the walk-through waits for a later request.
void MuseumSafe::StartOnboarding()
{
    auto income = Income();
    if (!gameObject().activeInHierarchy() || !income || !income->CanCollectStoredIncome() ||
        isMuseumInCustomizationMode)
        return;
    // The popup and the blocker can hold the onboarding longer than this safe lives, so its
    // callback takes a handle instead of a bare pointer.
    engine::Handle<MuseumSafe> self(this);
    onboarding = std::make_shared<MuseumSafeOnboarding>(cameraController, safePivot,
                                                        [self](int32_t amount)
                                                        {
                                                            if (auto* safe = self.Get())
                                                                safe->OnboardingCollectCallback(amount);
                                                        });
    if (onboarding->TryShowOnboarding())
    {
        UpdateVaultAmount();
        // From here ShownAmount applies the minimum, and the redraw below brings it on screen.
        isOnboardingDone = false;
        UpdateVaultAmount();
    }
}

} // namespace Cretavale::Museum
