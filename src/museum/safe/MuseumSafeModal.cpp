/*
 * Shows the vault's amount, capacity and upgrade state, and lets the player collect, double by ad,
 * or upgrade. TryShowMuseumSafeModal packs the vault and the onboarding as parameters, OpenModal
 * unpacks them in the same order, and UpdateVaultInfo then redraws on each vault change. Collects
 * run through Collect, except the guided one, which goes to the onboarding. Closing plays a tween
 * before the listener is removed and the base popup closes. The prefab builder at the end creates
 * the widgets and wires their buttons to these methods.
 */
#include "museum/safe/MuseumSafeModal.h"

#include "ads/button/RewardedAdButton.h"
#include "audio/AudioManager.h"
#include "back-key/BackKeyComponents.h"
#include "collection/research/ResearchSeams.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/income-vault/IncomeService.h"
#include "economy/income-vault/MuseumSafe.h"
#include "economy/vault-upgrades/UpgradesRemoteConfig.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/epoch-time/Epoch.h"
#include "localization/LocalizationUtils.h"
#include "museum/safe/IncomeManager.h"
#include "museum/safe/MuseumSafe.h"
#include "museum/safe/MuseumSafeConfig.h"
#include "persistent-data/IPersistentData.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/IRemoteConfig.h"
#include "widgets/navigation/Navigation.h"

#include <algorithm>
#include <any>

namespace Cretavale::Museum
{

using QuillGames::EpochTime::Epoch;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* OpenModalClipPath = "Audio/OpenModal";
constexpr float CloseSeconds = 0.3f;
constexpr float OnboardingDelaySeconds = 1;
constexpr const char* QuestEventAddress = "QuestsProgressEvents/MuseumSafeCollectProgressEvent";

// Gives an empty T, a null pointer for the types used here, when the index is missing or the
// stored type differs. The match must be exact: a parameter packed as a derived pointer type would
// read as null.
template <class T> T ParameterAs(const Modal::Parameters& parameters, size_t index)
{
    if (index < parameters.size())
        if (const T* value = std::any_cast<T>(&parameters[index]))
            return *value;
    return T{};
}

std::shared_ptr<QuillGames::Persistence::IPersistentData> Store()
{
    return GameServices::GetService<QuillGames::Persistence::IPersistentData>();
}

void SetActive(engine::GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}

void SetText(engine::ui::Text* text, const std::string& value)
{
    if (text)
        text->SetText(value);
}
} // namespace

void MuseumSafeModal::OpenModal(const Parameters& parameters)
{
    // ClosePopup shrinks the card to 0, so an instance opened again would be invisible without
    // this.
    if (modalTransform)
        modalTransform->transform().localScale = {1, 1, 1};
    vault = ParameterAs<std::shared_ptr<QuillGames::IncomeVault::IIncomeVault>>(parameters, 0);
    onboarding = ParameterAs<std::shared_ptr<MuseumSafeOnboarding>>(parameters, 1);
    // Both flags belong to one opening; left set, they would refuse the next collect and the next
    // close.
    collected = false;
    closing = false;
    AudioManager::PlaySFX(AudioManager::LoadClip(OpenModalClipPath), 1);
    ScreenStateController::Instance()->ChangeScreen(ScreenName);

    const MuseumSafeConfig config = MuseumSafeConfig::Read();
    collectCooldown = config.CollectCooldown;
    minOnboardingScAmount = config.MinimumOnboardingSCAmount;

    UpdateVaultInfo();
    if (vault)
    {
        engine::Handle<MuseumSafeModal> self(this);
        // The listener stays until the closing tween has ended, and ClosePopup removes it by this
        // id.
        vaultListener = vault->AddStoredAmountUpdateListener(
            [self]
            {
                if (auto* modal = self.Get())
                    modal->UpdateVaultInfo();
            });
    }
    if (auto analytics = GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent(OpenEvent, {});

    if (OnboardingRunning())
    {
        SetActive(onboardingCollectButtonTransform, true);
        SetActive(normalCollectButtonsHolder, false);
        // Update counts this down before it points at the button, which gives the popup time to
        // appear.
        onboardingWait = OnboardingDelaySeconds;
    }
}

// Asked anew each time, so it turns false as soon as FinishOnboarding saves the seen flag, even
// while this popup is still open.
bool MuseumSafeModal::OnboardingRunning() const
{
    return onboarding && !MuseumSafeOnboarding::IsDone();
}

// The guided collect shows at least the minimum: 20 stored with a minimum of 100 shows 100. This
// is the same rule that sets the bonus given to the onboarding.
int32_t MuseumSafeModal::ShownAmount() const
{
    const int32_t amount = vault ? vault->Amount() : 0;
    return OnboardingRunning() ? std::max(amount, minOnboardingScAmount) : amount;
}

// The time is stored, so reopening the popup does not end the cooldown. With 30 seconds and a
// collect at 1000, it still runs at 1020 and is over at 1030. Without a stored time the last
// collect counts as 0, long past.
bool MuseumSafeModal::CooldownRunning() const
{
    auto store = Store();
    const int64_t last = store ? store->GetValue<int64_t>(LAST_COLLECT_TIME_KEY, 0) : 0;
    return Epoch::Now() - last < collectCooldown;
}

// Both the state of the buttons and the guard in Collect, so a press that slips through a button
// not yet switched off is still refused.
bool MuseumSafeModal::CollectButtonsInteractable() const
{
    return !collected && vault && vault->Amount() != 0 && !CooldownRunning();
}

void MuseumSafeModal::SetCollectButtons(bool interactable)
{
    if (collectButton)
        collectButton->SetInteractable(interactable);
    if (adButton)
        adButton->UpdateButtonsState(interactable);
}

void MuseumSafeModal::UpdateVaultInfo()
{
    if (!vault)
        return;
    auto& capacity = vault->Capacity();
    const int32_t limit = capacity.GetValueAtCurrentLevel();
    const int32_t amount = vault->Amount();
    // Judged by the stored amount, so the guided minimum does not make the safe look full.
    const bool full = amount >= limit;
    SetActive(fullSafeHolder, full);
    SetActive(safeImageFull, full);
    SetActive(safeImageCollecting, !full);

    const bool interactable = CollectButtonsInteractable();
    SetCollectButtons(interactable);
    // With a vault present, nothing collected and an amount stored, the cooldown is the one reason
    // left for the buttons to be off. Only then does Update need to watch for its end; an empty
    // vault is redrawn by its listener instead.
    cooldownWaiting = !interactable && !collected && amount != 0;

    const int32_t shown = ShownAmount();
    if (bodyText)
        bodyText->GoToValue(shown, "/" + std::to_string(limit));
    // The shown amount may exceed the limit because of the guided minimum, hence the clamp; a
    // limit of 0 gives an empty bar instead of a division by zero.
    if (fillBar)
        fillBar->SetFillAmount(limit > 0 ? std::clamp(static_cast<float>(shown) / static_cast<float>(limit), 0.0f, 1.0f)
                                         : 0.0f);
    SetText(capacityText, std::to_string(limit));
    const int32_t level = capacity.GetUpgradeLevel();
    // Levels count from 0 and are shown from 1.
    SetText(upgradeLevelText, std::to_string(level + 1));
    auto income = GameServices::GetService<IncomeManager>();
    SetText(incomeText, std::to_string(income ? income->GetIncomePerMinute() : 0) + "/min");

    // Above the last level there is no value, and the text is left as it was.
    int32_t next = 0;
    if (capacity.TryGetValueAtLevel(level + 1, next))
        SetText(nextCapacityValueText, std::to_string(next));
    if (capacity.IsAtMaxLevel())
    {
        SetActive(upgradeAvailablePanel, false);
        SetActive(maxCapacityLevelPanel, true);
        SetActive(nextCapacityTextsHolder, false);
    }
    else if (capacity.IsUpgradeAvailable())
    {
        int32_t cost = 0;
        capacity.TryGetUpgradeCost(cost);
        SetText(costToUpgradeText, std::to_string(cost));
    }
    else
    {
        SetActive(upgradeAvailablePanel, false);
        SetActive(upgradeLockedPanel, true);
        auto remote = GameServices::GetService<QuillGames::IRemoteConfig>();
        auto table = remote ? remote->GetValue<QuillGames::IncomeVault::UpgradesRemoteConfig>(
                                  Cretavale::MuseumSafe::CapacityConfigKey)
                            : std::nullopt;
        // The row of the next level holds its unlock target: at level 2 the table is read at index
        // 3. The size check covers a table shorter than the levels.
        const size_t row = static_cast<size_t>(level) + 1;
        if (table && row < table->Upgrades.size())
            SetText(nextUpgradeUnlockLevelText, std::to_string(table->Upgrades[row].UnlockTarget));
    }
}

void MuseumSafeModal::Update()
{
    // At -1 no wait is running. The count passes below 0 once, in which frame the finger and the
    // blocker are set; the next frame fails the outer check, so this is not repeated.
    if (onboardingWait >= 0)
    {
        onboardingWait -= static_cast<float>(engine::Time::deltaTime());
        if (onboardingWait < 0 && onboarding && vault)
            onboarding->ForceTapOnCollect(onboardingCollectButtonTransform,
                                          std::max(vault->Amount(), minOnboardingScAmount));
    }
    // The collect buttons come back once the cooldown is over.
    if (cooldownWaiting && !CooldownRunning())
        UpdateVaultInfo();
}

// A popup hidden during the wait must not set the blocker later over a button that is not on
// screen.
void MuseumSafeModal::OnDisable()
{
    onboardingWait = -1;
    cooldownWaiting = false;
}

void MuseumSafeModal::GetReward()
{
    Collect(1);
}

// An ad that was not watched to its end pays nothing, nor does one that ends after this opening
// has already paid.
void MuseumSafeModal::OnAdFinished(bool hasFinished)
{
    if (!hasFinished || collected)
        return;
    Collect(2);
    museumSafeQuestEvent.Invoke();
    // The daily quest "MUSEUM_VAULT" counts doubled collects.
    if (auto quests = GameServices::GetService<Research::IQuestProgressEvents>())
        quests->Raise(QuestEventAddress);
}

void MuseumSafeModal::GetDoubledReward()
{
    Collect(2);
}

// Shared by the plain and the doubled collect: with 300 stored, multiplier 1 pays 300 and 2 pays
// 600. IncomeManager does the withdrawal; this method keeps the popup's state and the cooldown
// around it.
void MuseumSafeModal::Collect(int32_t multiplier)
{
    if (!CollectButtonsInteractable())
        return;
    // Before anything that could reach this popup again: a second press of this opening pays nothing.
    collected = true;
    auto income = GameServices::GetService<IncomeManager>();
    if (!income || !income->WithdrawAllMuseumSafe(multiplier))
    {
        // Nothing was paid, so the popup stays open and a later press may try again.
        collected = false;
        return;
    }
    ConfirmCallback1();
    SetCollectButtons(false);
    // The cooldown starts only after a withdrawal that succeeded; a refused press does not delay
    // the next one.
    if (auto store = Store())
        store->SetValue<int64_t>(LAST_COLLECT_TIME_KEY, Epoch::Now());
    UpdateVaultInfo();
    ClosePopup();
}

void MuseumSafeModal::OnUpgradeButtonClick()
{
    if (!vault)
        return;
    int32_t cost = 0;
    vault->Capacity().TryGetUpgradeCost(cost);
    auto credits = GameServices::GetService<CreditsService>();
    // Checked before the spend, so no hard currency is taken for a level that is locked or does
    // not exist.
    if (!credits || vault->Capacity().IsAtMaxLevel() || !vault->Capacity().IsUpgradeAvailable())
        return;
    if (!credits->TrySpendCredit(CreditsNames::HC, cost, UpgradePlacement, false))
        return;
    vault->Capacity().TryUpgrade(1);
    UpdateVaultInfo();
}

// Goes around Collect: the onboarding closes this popup and MuseumSafe empties the vault and pays.
// The cooldown time is not written on this path.
void MuseumSafeModal::OnOnboardingCollectPressed()
{
    if (onboarding && vault)
        onboarding->FinishOnboarding(std::max(vault->Amount(), minOnboardingScAmount));
}

// The collect, the close button and the onboarding can all ask for a close, possibly during the
// tween; the flag lets only the first one through, so the screen is not returned twice.
void MuseumSafeModal::ClosePopup()
{
    if (closing)
        return;
    closing = true;
    // Runs after the tween, when the popup may be gone, hence the handle.
    auto finish = [self = engine::Handle<MuseumSafeModal>(this)]
    {
        auto* modal = self.Get();
        if (!modal)
            return;
        // Undoes the ChangeScreen of OpenModal, so each opening needs exactly one of these.
        ScreenStateController::Instance()->ReturnToLastScreen();
        if (modal->vault && modal->vaultListener != 0)
            modal->vault->RemoveStoredAmountUpdateListener(modal->vaultListener);
        modal->vaultListener = 0;
        // The qualified name reaches the base's close; without it the call would land in this
        // method again and stop at `closing`.
        modal->Modal::ClosePopup();
    };
    // Without a card to shrink, or while hidden, there is nothing to animate, so the popup closes
    // at once.
    if (!modalTransform || !gameObject().activeInHierarchy())
    {
        finish();
        return;
    }
    engine::Tweens::ScaleTo(modalTransform->transform(), 0.0f, CloseSeconds)
        .SetEase(engine::Ease::InBack)
        .OnComplete(std::move(finish));
}

// Opened by a tap on the safe, with a callback for the collect, and by the walk-through, without
// one. If the vault is not found nothing opens and the callback is not kept.
void TryShowMuseumSafeModal(ModalService& modals, std::shared_ptr<MuseumSafeOnboarding> onboarding,
                            std::function<void()> callback)
{
    auto service = GameServices::GetService<QuillGames::IncomeVault::IncomeService>();
    std::shared_ptr<QuillGames::IncomeVault::IIncomeVault> vault;
    if (!service || !service->TryGetVault(IncomeVaultIds::SC, vault))
        return;
    // The order and the exact types here are what OpenModal reads at index 0 and 1; change both
    // together.
    modals.LoadAndOpenModal<MuseumSafeModal>(MuseumSafeModal::Address, true, std::move(callback), nullptr, nullptr,
                                             {std::any(vault), std::any(std::move(onboarding))});
}

void RegisterMuseumSafeModal()
{
    using namespace PopupLook;
    using engine::ui::UiBuilder;
    engine::Prefabs::Register(
        MuseumSafeModal::Address,
        [](engine::GameObject* parent)
        {
            auto* root = CreateRoot(parent, MuseumSafeModal::Address);
            auto& card = CreateCard(*root, {900, 1300});
            auto* modal = root->AddComponent<MuseumSafeModal>();
            // The card, not the root, is what the closing tween scales.
            modal->modalTransform = &card;
            LocalizedLabel(card, "TitleText", TextKey("MuseumSafeTitleLocaleKey"), 56, {820, 90}, {0, 570});

            // The safe, open while it fills, shut and glowing when full.
            modal->safeImageCollecting =
                &UiBuilder::CreateImage(card, "SafeImageCollecting", {220, 220}, {0.42f, 0.44f, 0.47f, 1}, nullptr,
                                        {0, 380})->gameObject();
            // Takes the same place as the image above; UpdateVaultInfo shows one of the two.
            modal->safeImageFull = &UiBuilder::CreateImage(card, "SafeImageFull", {220, 220}, Amber, nullptr,
                                                           {0, 380})->gameObject();
            modal->fullSafeHolder = &LocalizedLabel(card, "FullSafeHolder", TextKey("MuseumSafeFullLocaleKey"), 34,
                                                    {820, 60}, {0, 240}, Clay)->gameObject();

            auto* body = CreateLabel(card, "BodyText", "0/0", 52, {820, 80}, {0, 170});
            modal->bodyText = body->gameObject().AddComponent<Widgets::NumberRollingAnimation>();
            modal->bodyText->text = body;
            UiBuilder::CreateImage(card, "FillBarBack", {700, 40}, {0.30f, 0.26f, 0.22f, 1}, nullptr, {0, 100});
            modal->fillBar = UiBuilder::CreateImage(card, "FillBar", {700, 40}, Amber, nullptr, {0, 100});
            // UpdateVaultInfo sets the filled share of this bar, from 0 to 1, over the plain one
            // behind it.
            modal->fillBar->SetType(engine::ui::Image::Type::Filled);
            modal->fillBar->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
            modal->fillBar->SetFillAmount(0);
            modal->incomeText = CreateLabel(card, "IncomeText", "0/min", 40, {820, 60}, {0, 30}, Moss);

            LocalizedLabel(card, "CapacityLabel", TextKey("MuseumSafeCapacityLocaleKey"), 32, {300, 50},
                           {-250, -50});
            modal->capacityText = CreateLabel(card, "CapacityText", "0", 36, {200, 50}, {-250, -100});
            LocalizedLabel(card, "LevelLabel", TextKey("MuseumSafeLevelLocaleKey"), 32, {300, 50}, {250, -50});
            modal->upgradeLevelText = CreateLabel(card, "UpgradeLevelText", "1", 36, {200, 50}, {250, -100});

            // The next capacity level: for sale, locked until a level, or none above.
            auto* next = UiBuilder::CreateRect(card, "NextCapacityTexts", {820, 50}, {0, -160});
            modal->nextCapacityTextsHolder = &next->gameObject();
            LocalizedLabel(next->gameObject(), "NextCapacityLabel", TextKey("MuseumSafeNextCapacityLocaleKey"), 30,
                           {400, 50}, {-120, 0});
            modal->nextCapacityValueText = CreateLabel(next->gameObject(), "NextCapacityValueText", "", 32,
                                                       {200, 50}, {200, 0});
            auto* available = UiBuilder::CreateRect(card, "UpgradeAvailablePanel", {820, 110}, {0, -250});
            modal->upgradeAvailablePanel = &available->gameObject();
            // The buttons belong to the same root as the popup component, so their callbacks hold
            // it by a bare pointer.
            auto* upgrade = LocalizedButton(available->gameObject(), "UpgradeButton",
                                            TextKey("MuseumSafeUpgradeLocaleKey"), Amber,
                                            [modal] { modal->OnUpgradeButtonClick(); }, {420, 100}, {-120, 0});
            (void)upgrade;
            modal->costToUpgradeText =
                CreateLabel(available->gameObject(), "CostToUpgradeText", "", 36, {220, 60}, {230, 0});
            CreateLabel(available->gameObject(), "CostCurrency", "HARD", 24, {120, 40}, {360, 0}, Clay);
            modal->maxCapacityLevelPanel = &LocalizedLabel(card, "MaxCapacityLevelPanel",
                                                           TextKey("MuseumSafeMaxLevelLocaleKey"), 34, {820, 60},
                                                           {0, -250}, Moss)->gameObject();
            // The three upgrade panels share one place. This one and the locked one start hidden,
            // and UpdateVaultInfo swaps them in when no upgrade is for sale.
            modal->maxCapacityLevelPanel->SetActive(false);
            auto* locked = UiBuilder::CreateRect(card, "UpgradeLockedPanel", {820, 60}, {0, -250});
            modal->upgradeLockedPanel = &locked->gameObject();
            LocalizedLabel(locked->gameObject(), "LockedLabel", TextKey("MuseumSafeUpgradeLockedLocaleKey"), 32,
                           {560, 60}, {-80, 0}, Clay);
            modal->nextUpgradeUnlockLevelText =
                CreateLabel(locked->gameObject(), "NextUpgradeUnlockLevelText", "", 36, {120, 60}, {280, 0}, Clay);
            locked->gameObject().SetActive(false);

            // The collects: plain, or doubled by a rewarded ad; the guided first collect's single button.
            auto* buttons = UiBuilder::CreateRect(card, "NormalCollectButtons", {860, 160}, {0, -400});
            modal->normalCollectButtonsHolder = &buttons->gameObject();
            modal->collectButton = LocalizedButton(buttons->gameObject(), "CollectButton",
                                                   TextKey("MuseumSafeCollectLocaleKey"), Moss,
                                                   [modal] { modal->GetReward(); }, {300, 130}, {-265, 0});
            modal->adButton = CreateRewardedAdButton(buttons->gameObject(), RewardedAdContext::DOUBLE_OFFLINE_INCOME,
                                                     Trinkets::TrinketType::CURRENCY, {160, 0}, {500, 130});
            // The doubled collect waits for the ad's result and is paid from there, not from the
            // press.
            modal->adButton->onVideoAdWatched.AddListener([modal](bool watched) { modal->OnAdFinished(watched); });
            modal->adButton->gameObject().SetActive(true);
            auto* onboardingButton = LocalizedButton(card, "OnboardingCollectButton",
                                                     TextKey("MuseumSafeCollectLocaleKey"), Moss,
                                                     [modal] { modal->OnOnboardingCollectPressed(); }, {420, 130},
                                                     {0, -400});
            modal->onboardingCollectButtonTransform = &onboardingButton->gameObject();
            // Stands where the normal buttons are and stays hidden until OpenModal finds the
            // guided collect running and swaps the two.
            onboardingButton->gameObject().SetActive(false);

            auto* close = LocalizedButton(card, "CloseButton", TextKey("MuseumSafeCloseLocaleKey"), Clay,
                                          [modal] { modal->ClosePopup(); }, {300, 100}, {0, -560});
            // Ties the back key to this button, so both ways of closing go through ClosePopup.
            close->gameObject().AddComponent<BackKey::BackKeyLinkToUIButton>();
            // Comes last, when the component's widget pointers are filled in.
            root->SetActive(true);
            return root;
        });
}

} // namespace Cretavale::Museum
