/*
 * Runs the radar on the dig screen: its button, the camera flight to a target, the purchase panel
 * and the guided first use. A tap reaches PowerUpService::TryUsePowerUp directly, after a purchase
 * or through the onboarding, and ShowRadarEffect plays the show for the target it is given. The
 * service holds the charges; UpdateButtonUi reads them again when power-ups are set up or used and
 * when a find is uncovered. The screen blocker and the camera lock are shared with other screens,
 * so each one taken here has to be given back. BuildPowerUpRadarButton wires the parts on an
 * inactive object and activates it last.
 */
#include "digsite/powerups/PowerUpRadarUi.h"

#include "camera/CameraController.h"
#include "collection/research/ResearchSeams.h"
#include "digsite/collectables/DiggingCollectableConfig.h"
#include "digsite/collectables/DiggingCollectableController.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/powerups/PowerUpService.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"
#include "screens/SceneCameraLock.h"
#include "screens/ScreenBlockerManager.h"
#include "widgets/GenericWidgets.h"
#include "widgets/MuseumSeams.h"

namespace Cretavale::PowerUps
{

using Digsite::Collectables::DiggingCollectableController;
using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "powerups";

// Falls back to the key itself when there is no localization service or no entry, so the dialogue
// still shows some text.
std::string Text(const std::string& key)
{
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    if (!localization)
        return key;
    return localization->Get(key).value_or(key);
}

void SetActive(GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}
} // namespace

// ---- the radar button ----

void PowerUpRadarUi::Awake()
{
    // Hidden before the service is looked up, so without a service the button simply stays hidden.
    SetActive(buttonRoot, false);
    SetActive(cameraVfx, false);
    service_ = GameServices::GetService<PowerUpService>();
    if (!service_)
        return;
    initialized_ = service_->OnPowerUpsInitialized.Subscribe([this] { OnPowerUpsInitialized(); });
    // Kept in a member so that the end of the expedition can drop it. Uses after that neither
    // refresh the button nor raise the quest event.
    used_ = service_->OnPowerUpUsed.Subscribe(
        [this](IPowerUp*)
        {
            UpdateButtonUi();
            if (auto quests = GameServices::GetService<Research::IQuestProgressEvents>())
                quests->Raise(QuestProgressEventAddress);
        });
    if (digsiteController)
        visitOver_ = digsiteController->onExpeditionOver.Subscribe([this] { used_ = {}; });
}

// cameraOut_ is true only while ShowTarget holds the blocker, so a blocker that someone else
// activated is left alone. During the flight back the flag is already false and there is nothing
// to lift.
void PowerUpRadarUi::OnDestroy()
{
    // Leaving the scene while the camera is out must not leave the screen blocked.
    if (cameraOut_ && ScreenBlockerManager::HasInstance())
        ScreenBlockerManager::Instance()->DeactivateScreenBlocker();
    cameraOut_ = false;
}

void PowerUpRadarUi::OnPowerUpsInitialized()
{
    // Dropping the subscription makes this a one-time setup. A radar still locked at this point
    // keeps its button hidden, and uncovered finds are not listened to.
    initialized_ = {};
    if (!service_ || !service_->IsPowerUpUnlocked(PowerUpType::RADAR))
        return;
    SetActive(buttonRoot, true);
    if (digsiteController)
        uncovered_ = digsiteController->onCollectableUncovered.Subscribe([this](DiggingCollectableController*)
                                                                          { UpdateButtonUi(); });
    UpdateButtonUi();
}

void PowerUpRadarUi::Tint(engine::Color color)
{
    if (background)
        background->SetColor(color);
    if (icon)
        icon->SetColor(color);
    if (amountText)
        amountText->SetColor(color);
    if (nameText)
        nameText->SetColor(color);
}

// Three looks come out of two answers from the service. No charge but available: the buy button
// shows and the use button is off. Charges and available: the use button is on. Not available: the
// use button is off and grey, whatever the count, so 3 charges then show a grey "3" without a buy
// button.
void PowerUpRadarUi::UpdateButtonUi()
{
    if (!service_)
        return;
    const int32_t charges = service_->GetPowerUpAmount(PowerUpType::RADAR);
    const bool available = service_->IsPowerUpAvailable(PowerUpType::RADAR);
    if (amountText)
        amountText->SetText(std::to_string(charges));
    // Available with 0 charges means that only a charge is lacking, so the tint stays bright to go
    // with the buy button. The return keeps the code below from hiding that button again.
    if (charges == 0 && available)
    {
        if (useButton)
            useButton->SetInteractable(false);
        SetActive(buyButton, true);
        Tint(availableColor);
        return;
    }
    SetActive(buyButton, false);
    if (useButton)
        useButton->SetInteractable(available);
    Tint(available ? availableColor : unavailableColor);
}

void PowerUpRadarUi::OnUseButtonPressed()
{
    if (onboarding && onboarding->IsRunning())
    {
        // The guided tap through the blocker's hole; before it, the button does nothing.
        if (onboarding->IsWaitingForTap())
            onboarding->OnRadarButtonTapped();
        return;
    }
    // A tap during a running show is dropped, so it cannot spend a charge on an effect that
    // ShowRadarEffect would refuse to start.
    if (service_ && !IsShowingTarget())
        service_->TryUsePowerUp(PowerUpType::RADAR);
}

void PowerUpRadarUi::OnBuyButtonPressed()
{
    if (!purchasePanel || !service_ || !digsiteController || IsShowingTarget())
        return;
    // Show asks for the price before it changes any of its fields, so an exception from there
    // leaves the panel closed and this handler only has to log it.
    try
    {
        purchasePanel->Show(PowerUpType::RADAR, digsiteController->ExpeditionData().expeditionId, nullptr);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("[PowerUpRadarUi] The radar cannot be bought here: " + std::string(error.what()), Channel);
    }
}

// Runs once: the point is kept in zoomOutPoint and later shows reuse it, even if the camera has
// moved since. It is made as a child of the digsite controller's object.
void PowerUpRadarUi::EnsureZoomOutPoint()
{
    if (zoomOutPoint)
        return;
    auto* camera = engine::FindObjectOfType<CameraController>();
    if (!camera || !camera->cam || !digsiteController)
        return;
    // Up and back along the view, looking the same way: the camera seems to zoom out over the whole grid.
    GameObject* point = GameObject::Create("RadarZoomOutPoint", &digsiteController->gameObject());
    const engine::Vector3 from = camera->cam->position();
    // Five units back along the view and four up. A camera at (0, 10, 0) looking straight down,
    // forward (0, -1, 0), gives (0, 19, 0).
    point->transform().SetPosition(from + camera->cam->forward() * -5.0f + engine::Vector3{0, 4, 0});
    point->transform().SetRotation(camera->cam->rotation());
    zoomOutPoint = &point->transform();
}

void PowerUpRadarUi::ShowRadarEffect(DiggingCollectableController& target, const GameObject* marker)
{
    if (IsShowingTarget())
        return;
    // The target is passed as a handle because the routine waits before it touches the find, which
    // may be destroyed by then. Keeping the routine in showing_ is what makes IsShowingTarget true
    // until the flight back has ended.
    showing_ = StartRoutine(ShowTarget(engine::Handle<DiggingCollectableController>(&target), marker));
}

// With the default durations the camera flies out for 1 second, the mark is shown for 2, and the
// flight back takes 1. The blocker lifts after 3 seconds, but IsShowingTarget holds for all 4, so
// the radar refuses another use until the camera has arrived.
engine::Routine PowerUpRadarUi::ShowTarget(engine::Handle<DiggingCollectableController> target,
                                           const GameObject* marker)
{
    // Set together with the blocker and cleared together with it below, since OnDestroy relies on
    // the flag to know whether there is a blocker to lift.
    cameraOut_ = true;
    SetActive(cameraVfx, true);
    ScreenBlockerManager::Instance()->ActivateScreenBlocker(nullptr, nullptr);
    auto* camera = engine::FindObjectOfType<CameraController>();
    EnsureZoomOutPoint();
    if (camera && zoomOutPoint)
        camera->FocusCamera(*zoomOutPoint, camZoomOutDuration);
    co_await engine::Delay(camZoomOutDuration);

    OnCameraVFXEnd();
    engine::Vector3 point{};
    // Looked up only after the wait. If the find is gone, nothing is marked, but the steps below
    // still run, so the camera focus and the blocker are released.
    if (auto* find = target.Get())
    {
        find->ShowRadarVfx(marker, RADAR_LAYER_NAME);
        const auto* config = find->CollectableConfig();
        // The find's effect transform, where it has one, is the point the camera centres on;
        // otherwise the find's own position serves.
        point = config && config->fxTransform ? config->fxTransform->transform().position()
                                              : find->gameObject().transform().position();
    }
    co_await engine::Delay(camReleaseDelay);

    if (camera)
        camera->RemoveFocusCameraCenteringAtTarget(camZoomInDuration, point);
    ScreenBlockerManager::Instance()->DeactivateScreenBlocker();
    cameraOut_ = false;
    co_await engine::Delay(camZoomInDuration);
}

void PowerUpRadarUi::OnCameraVFXEnd()
{
    SetActive(cameraVfx, false);
}

void PowerUpRadarUi::StartOnboarding(std::function<void()> onDone)
{
    if (!onboarding)
    {
        engine::Log::Error("[PowerUpRadarUi] The radar button has no onboarding", Channel);
        return;
    }
    onboarding->StartOnboarding(std::move(onDone));
}

// ---- the purchase panel ----

bool PowerUpPurchasePanel::IsOpen() const
{
    const GameObject* root = panelRoot ? panelRoot : &gameObject();
    return root->activeSelf();
}

// Computed on each call from the unit price, so the price shown and the price charged cannot
// differ: a unit price of 250 and an amount of 3 give 750.
CreditAmount PowerUpPurchasePanel::TotalCost() const
{
    return CreditAmount(unitCost_.Name, unitCost_.Amount * amount_);
}

// Each opening starts again at an amount of 1 with the current price. The service lookup and the
// price come first, so a failure in either leaves the panel as it was.
void PowerUpPurchasePanel::Show(PowerUpType type, int32_t digsiteId, std::function<void()> closeCallback)
{
    auto service = GameServices::GetService<PowerUpService>();
    if (!service)
        return;
    unitCost_ = service->GetPowerUpPurchaseCost(type);
    type_ = type;
    digsiteId_ = digsiteId;
    amount_ = 1;
    closeCallback_ = std::move(closeCallback);
    SetActive(panelRoot ? panelRoot : &gameObject(), true);
    // One lock at most is held. A second Show on an open panel must not take another, because its
    // id would overwrite the first and Close could then release only one.
    if (!cameraLock_)
        if (auto* lock = SceneCameraLock::Current())
            cameraLock_ = lock->LockCamera();
    Refresh();
}

void PowerUpPurchasePanel::OnModifyAmountButtonPressed(int32_t delta)
{
    auto service = GameServices::GetService<PowerUpService>();
    if (!service)
        return;
    const int32_t next = amount_ + delta;
    // A step out of range is ignored rather than clamped. With room for 3 charges, plus at 3 asks
    // for 4 and changes nothing, as does minus at 1.
    if (next < 1 || next > service->GetPowerUpAmountToMax(type_))
        return;
    amount_ = next;
    Refresh();
}

void PowerUpPurchasePanel::Refresh()
{
    const CreditAmount total = TotalCost();
    if (amountText)
        amountText->SetText("x" + std::to_string(amount_));
    auto credits = GameServices::GetService<CreditsService>();
    // The button is only a preview of what the player can pay; TrySpendCredit decides again at the
    // moment of purchase.
    if (purchaseButton)
        purchaseButton->SetInteractable(credits && credits->HasEnoughCredit(total));
    if (currencyModal)
        currencyModal->SetupCreditInfo(total, true);
}

void PowerUpPurchasePanel::OnPurchaseButtonPressed()
{
    auto service = GameServices::GetService<PowerUpService>();
    auto credits = GameServices::GetService<CreditsService>();
    const CreditAmount total = TotalCost();
    // The order of the tests matters: without the power-up service no credit is spent, and charges
    // are added only once the payment has succeeded.
    if (service && credits && credits->TrySpendCredit(total, PowerUpService::RadarBuyPlacement, true))
    {
        service->AddPurchasedPowerUps(type_, amount_, total, digsiteId_);
        // Closed before the use, so the panel's camera lock is already released when the radar's
        // effect wants the camera. Close leaves type_ as it is, so the next line can still read
        // it. One use is asked for whatever the amount: buying 3 does not fire the radar three
        // times.
        Close();
        service->TryUsePowerUp(type_);
        return;
    }
    if (auto famousVisitor = GameServices::GetService<Widgets::IFamousVisitorCooldown>())
        famousVisitor->ResetCooldown();
    Close();
}

// Can be called again without harm: the lock id and the callback are both cleared the first time,
// so a second call only hides the panel again.
void PowerUpPurchasePanel::Close()
{
    if (cameraLock_)
    {
        if (auto* lock = SceneCameraLock::Current())
            lock->UnlockCamera(*cameraLock_);
        cameraLock_.reset();
    }
    // Moved out and cleared before the call, so a callback that closes the panel again is not run
    // twice. The explicit nullptr is needed because a moved-from std::function has no specified
    // content.
    auto callback = std::move(closeCallback_);
    closeCallback_ = nullptr;
    if (callback)
        callback();
    SetActive(panelRoot ? panelRoot : &gameObject(), false);
}

// ---- the onboarding ----

void PowerUpRadarOnboarding::StartOnboarding(std::function<void()> onDone)
{
    // A start during a running onboarding is ignored together with its onDone; the first caller's
    // callback stays in place.
    if (running_)
        return;
    onDone_ = std::move(onDone);
    running_ = true;
    routine_ = StartRoutine(Run());
}

engine::Routine PowerUpRadarOnboarding::Run()
{
    auto finger = GameServices::GetService<ITutorialFinger>();
    if (finger)
        finger->LoadFingerAssets();
    // At least one charge for the guided use, never fewer than the player owned.
    if (auto service = GameServices::GetService<PowerUpService>())
        service->AcquirePowerUp(PowerUpType::RADAR, 1);
    // Adding the charge here does not go through the use event, so the button is refreshed by hand
    // to show the new count.
    if (radarUi)
        radarUi->UpdateButtonUi();
    co_await engine::Delay(START_DELAY_SECONDS);

    auto modals = GameServices::GetService<ModalService>();
    // Without a modal service the dialogue is skipped and the guide goes straight to the tap.
    if (!modals)
    {
        OnDialogueClosed();
        co_return;
    }
    // The dialogue keeps this callback, perhaps past the life of the onboarding, so it holds a
    // handle instead of this.
    engine::Handle<PowerUpRadarOnboarding> self(this);
    modals->ShowDialogueModal(Text(TextKey(CharacterNameKey)), {Text(TextKey(BodyKey))},
                              [self]
                              {
                                  if (auto* onboarding = self.Get())
                                      onboarding->OnDialogueClosed();
                              });
}

void PowerUpRadarOnboarding::OnDialogueClosed()
{
    GameObject* target = radarUi && radarUi->useButton ? &radarUi->useButton->gameObject() : nullptr;
    // The hole lets the tap through to the radar button, which ends the onboarding (OnUseButtonPressed).
    waitingForTap_ = true;
    ScreenBlockerManager::Instance()->ActivateScreenBlocker(target, nullptr);
    if (auto finger = GameServices::GetService<ITutorialFinger>())
        finger->SetFingerPosition(target);
}

void PowerUpRadarOnboarding::OnRadarButtonTapped()
{
    if (!waitingForTap_)
        return;
    // Cleared first, so a second tap finds nothing to do and the blocker is lifted only once.
    waitingForTap_ = false;
    ScreenBlockerManager::Instance()->DeactivateScreenBlocker();
    if (auto finger = GameServices::GetService<ITutorialFinger>())
    {
        finger->DespawnFinger();
        finger->ReleaseFingerAssets();
    }
    // The guide's blocker and finger are gone and running_ is false before the charge is used.
    // Lifting the blocker after the use could take away the one that the radar's show activates
    // for itself.
    running_ = false;
    if (auto service = GameServices::GetService<PowerUpService>())
        service->TryUsePowerUp(PowerUpType::RADAR);
    // Emptying the member before the call lets onDone start a new onboarding without its callback
    // being wiped here.
    auto done = std::move(onDone_);
    onDone_ = nullptr;
    if (done)
        done();
}

// ---- the visit ----

void PowerUpsInVisit::Awake()
{
    if (!digsiteController)
        return;
    Digsite::DigsiteController* controller = digsiteController;
    // The callbacks capture the controller or nothing, not this component, and look the service up
    // when the event comes, so it need not exist yet at Awake.
    started_ = controller->onVisitStarted.Subscribe(
        [controller]
        {
            if (auto service = GameServices::GetService<PowerUpService>())
                service->OnNewDigsiteStart(*controller);
        });
    replay_ = controller->onReplayChosen.Subscribe(
        []
        {
            if (auto service = GameServices::GetService<PowerUpService>())
                service->OnDigsiteRestart();
        });
}

// ---- the look ----

GameObject* BuildPowerUpRadarButton(GameObject& hudRoot, Digsite::DigsiteController& controller)
{
    using namespace PopupLook;
    GameObject* holder = GameObject::Create("RadarPowerUp", &hudRoot);
    // Inactive while the parts are added and wired, because the Awake methods read
    // digsiteController and buttonRoot; activation at the end is what lets them run with those
    // set.
    holder->SetActive(false);
    holder->AddComponent<engine::ui::RectTransform>()->Stretch();

    auto* flash = UiBuilder::CreateImage(*holder, "RadarCameraFlash", {1080, 1920}, {0.2f, 0.95f, 0.85f, 0.18f});
    flash->rectTransform()->Stretch();

    // The button, bottom right over the grid.
    auto* back = UiBuilder::CreateImage(*holder, "RadarButton", {260, 260}, {0.15f, 0.30f, 0.32f, 0.92f}, nullptr,
                                        {390, -700});
    GameObject& button = back->gameObject();
    auto* ui = holder->AddComponent<PowerUpRadarUi>();
    auto* onboarding = holder->AddComponent<PowerUpRadarOnboarding>();
    holder->AddComponent<PowerUpsInVisit>()->digsiteController = &controller;
    onboarding->radarUi = ui;
    ui->onboarding = onboarding;
    ui->digsiteController = &controller;
    ui->buttonRoot = &button;
    ui->cameraVfx = &flash->gameObject();
    ui->background = back;
    // The button callbacks go through handles, so a tap that outlives its component finds null and
    // does nothing.
    engine::Handle<PowerUpRadarUi> handle(ui);

    auto* use = CreateButton(button, "RadarUseButton", "", {0.2f, 0.95f, 0.85f, 1},
                             [handle]
                             {
                                 if (auto* radar = handle.Get())
                                     radar->OnUseButtonPressed();
                             },
                             {220, 170}, {0, 20});
    ui->useButton = use;
    ui->icon = UiBuilder::CreateImage(use->gameObject(), "RadarIcon", {90, 90}, {0.1f, 0.2f, 0.2f, 1}, nullptr, {0, 20});
    ui->nameText = LocalizedLabel(use->gameObject(), "RadarName", TextKey("RadarNameLocaleKey"), 32, {210, 44}, {0, -55}, Ink);
    ui->amountText = CreateLabel(button, "RadarAmount", "0", 40, {90, 56}, {95, 100}, Paper);
    auto* buy = LocalizedButton(button, "RadarBuyButton", TextKey("RadarBuyLocaleKey"), Amber,
                                [handle]
                                {
                                    if (auto* radar = handle.Get())
                                        radar->OnBuyButtonPressed();
                                },
                                {220, 70}, {0, -95});
    ui->buyButton = &buy->gameObject();

    // The purchase panel.
    GameObject* panelRoot = CreateRoot(holder, "RadarPurchasePanel");
    GameObject& card = CreateCard(*panelRoot, {860, 820});
    LocalizedLabel(card, "Title", TextKey("RadarPurchaseTitleLocaleKey"), 60, {800, 100}, {0, 320});
    LocalizedLabel(card, "Body", TextKey("RadarPurchaseBodyLocaleKey"), 36, {780, 150}, {0, 190});
    auto* panel = panelRoot->AddComponent<PowerUpPurchasePanel>();
    panel->panelRoot = panelRoot;
    engine::Handle<PowerUpPurchasePanel> panelHandle(panel);
    // Makes a tap handler with its step bound in, so minus and plus share one path into
    // OnModifyAmountButtonPressed with -1 and 1.
    auto step = [panelHandle](int32_t delta)
    {
        return [panelHandle, delta]
        {
            if (auto* p = panelHandle.Get())
                p->OnModifyAmountButtonPressed(delta);
        };
    };
    CreateButton(card, "RadarAmountMinus", "-", Clay, step(-1), {120, 120}, {-250, 40});
    panel->amountText = CreateLabel(card, "RadarPurchaseAmount", "x1", 60, {300, 120}, {0, 40});
    CreateButton(card, "RadarAmountPlus", "+", Moss, step(1), {120, 120}, {250, 40});
    auto* purchase = CreateButton(card, "RadarPurchaseButton", "", Moss,
                                  [panelHandle]
                                  {
                                      if (auto* p = panelHandle.Get())
                                          p->OnPurchaseButtonPressed();
                                  },
                                  {600, 130}, {0, -140});
    ButtonLabel(*purchase)->SetText("");
    LocalizedLabel(purchase->gameObject(), "Caption", TextKey("RadarPurchaseBuyLocaleKey"), 44, {300, 100}, {-120, 0}, Paper);
    auto* price = purchase->gameObject().AddComponent<Widgets::CurrencyModal>();
    price->currencyText = CreateLabel(purchase->gameObject(), "Price", "", 44, {160, 100}, {120, 0}, Paper);
    price->currencyImage =
        UiBuilder::CreateImage(purchase->gameObject(), "Icon", {70, 70}, engine::Color::White(), nullptr, {240, 0});
    panel->purchaseButton = purchase;
    panel->currencyModal = price;
    LocalizedButton(card, "RadarPurchaseClose", TextKey("RadarPurchaseCloseLocaleKey"), Clay,
                    [panelHandle]
                    {
                        if (auto* p = panelHandle.Get())
                            p->Close();
                    },
                    {600, 110}, {0, -310});
    // Closed before the holder is activated, so the panel does not appear with the screen; Show
    // opens it.
    panelRoot->SetActive(false);
    ui->purchasePanel = panel;

    holder->SetActive(true);
    return holder;
}

} // namespace Cretavale::PowerUps
