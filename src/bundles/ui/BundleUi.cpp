/*
 * Puts the bundle offer on screen: a HUD button with a countdown, and the popup it opens to show
 * the rewards and take them. The button and the timer labels each ask the picker for the current
 * bundle, count down on their own once a second, and ask again when the app comes back to the
 * foreground. A purchase made in the popup runs a confirm callback that sends the purchase event
 * and refreshes the button. The popup is a prefab registered under an address, which the modal
 * service uses to open it.
 */
#include "bundles/ui/BundleUi.h"

#include "back-key/BackKeyComponents.h"
#include "bundles/starter/BundleRewards.h"
#include "bundles/starter/StarterBundleAnalytics.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/Addressables.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedComponents.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"

#include <cstdio>

namespace Cretavale::Bundles
{

using QuillGames::OfferBundles::IBundle;
using QuillGames::OfferBundles::IBundlePicker;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "QLOfferBundles";
constexpr const char* OpenModalClipPath = "Audio/OpenModal";
constexpr const char* NoAdsIconKey = "allTrinketsIcon";

std::string Plus(int64_t amount)
{
    return "+" + std::to_string(amount);
}

// One line of the offer: the currency's icon, what it is, and the amount.
engine::GameObject* RewardRow(engine::GameObject& card, const std::string& name, const char* captionKey,
                              const char* currencyId, float y, engine::ui::Text** amount)
{
    auto* row = engine::ui::UiBuilder::CreateRect(card, name, {760, 96}, {0, y});
    std::shared_ptr<engine::ui::Sprite> icon;
    // A null currencyId skips the lookup and leaves the icon without a sprite.
    if (auto credits = GameServices::GetService<CreditsService>(); credits && currencyId)
        icon = credits->GetCreditSprite(currencyId);
    // Without a sprite the square is plain amber; with one the colour is white, so the sprite is
    // not tinted.
    engine::ui::UiBuilder::CreateImage(row->gameObject(), "Icon", {84, 84},
                                       icon ? engine::Color::White() : PopupLook::Amber, icon, {-320, 0});
    PopupLook::LocalizedLabel(row->gameObject(), "Caption", captionKey, 42, {420, 90}, {-50, 0});
    auto* value = PopupLook::CreateLabel(row->gameObject(), "Amount", "", 46, {220, 90}, {260, 0}, PopupLook::Moss);
    // The caller passes null when the row has no number to fill in later.
    if (amount)
        *amount = value;
    return &row->gameObject();
}

std::shared_ptr<IBundlePicker> PickerOfRun()
{
    return GameServices::GetService<IBundlePicker>();
}
} // namespace

// ---- BundleModal ----

void BundleModal::OpenModal(const Parameters& parameters)
{
    // Cleared first, so a popup opened again without a bundle does not keep the previous one.
    bundle_.reset();
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // parameter ends in the error below.
    if (!parameters.empty())
        if (auto* bundle = std::any_cast<std::shared_ptr<IBundle>>(&parameters[0]))
            bundle_ = *bundle;
    // From here the effects of an earlier close are undone: this flag, the disabled buttons and
    // the panel shrunk to 0. Without a bundle only the close button is enabled.
    closing_ = false;
    if (!bundle_)
        engine::Log::Error("The bundle popup was opened without a bundle", Channel);
    if (purchaseButton)
        purchaseButton->SetInteractable(bundle_ != nullptr);
    if (closeButton)
        closeButton->SetInteractable(true);
    gameObject().SetActive(true);
    AudioManager::PlaySFX(openModalClip, 1);
    if (panel)
        panel->transform().localScale = engine::Vector3::One();
    // Has to run before the icon check, which reads whether the no-ads row was just made active.
    FillRewardTexts();
    // The sprite is loaded only when its row shows, and not again while the reference already
    // holds a load.
    if (noAdsIcon && noAdsRow && noAdsRow->activeSelf() && noAdsSprite.RuntimeKeyIsValid() && !noAdsSprite.IsValid())
    {
        // The load may finish after the popup is destroyed, so the callback holds a handle and
        // checks it, not a raw pointer.
        engine::Handle<engine::ui::Image> icon(noAdsIcon);
        engine::Addressables::LoadAssetAsync<engine::ui::Sprite>(noAdsSprite)
            .OnCompleted(
                [icon](engine::Addressables::Handle<engine::ui::Sprite> loaded)
                {
                    auto* image = icon.Get();
                    if (image && loaded.Status() == engine::AsyncOperationStatus::Succeeded)
                    {
                        image->SetColor(engine::Color::White());
                        image->SetSprite(loaded.Result());
                    }
                });
    }
}

void BundleModal::OnDestroy()
{
    // Pairs with the load in OpenModal; a popup that never showed the no-ads row has nothing to
    // release.
    if (noAdsSprite.IsValid())
        engine::Addressables::ReleaseAsset(noAdsSprite);
}

// Adds the rewards up by kind, so soft currency entries of 100 and 50 show as one "+150". A
// currency other than soft or hard has no row and is left out. Without a bundle the totals stay 0
// and all four rows are hidden.
void BundleModal::FillRewardTexts()
{
    int64_t soft = 0;
    int64_t hard = 0;
    int64_t scientists = 0;
    bool noAds = false;
    if (bundle_)
    {
        for (const auto& reward : bundle_->Rewards())
        {
            if (auto* currency = dynamic_cast<const BundleRewardCurrency*>(reward.get()))
            {
                if (currency->GetCreditReward().Name == CreditsNames::SC)
                    soft += currency->GetCreditReward().Amount;
                else if (currency->GetCreditReward().Name == CreditsNames::HC)
                    hard += currency->GetCreditReward().Amount;
            }
            else if (auto* more = dynamic_cast<const BundleRewardMaxScientists*>(reward.get()))
                scientists += more->IncreaseAmount();
            else if (dynamic_cast<const BundleRewardNoAds*>(reward.get()))
                noAds = true;
        }
    }
    // A total of 0 hides the row and empties its text. Row and text are checked separately, so
    // either may be absent.
    auto show = [](engine::GameObject* row, engine::ui::Text* text, int64_t amount)
    {
        if (row)
            row->SetActive(amount > 0);
        if (text)
            text->SetText(amount > 0 ? Plus(amount) : "");
    };
    show(softRow, softText, soft);
    show(hardRow, hardText, hard);
    show(scientistsRow, scientistsText, scientists);
    if (noAdsRow)
        noAdsRow->SetActive(noAds);
}

// Takes the offer and then closes the popup whether or not the purchase went through; only the
// confirm callback depends on the result.
void BundleModal::OnPurchaseButtonPressed()
{
    // Once: a second tap while the card shrinks finds the button disabled.
    if (closing_ || !bundle_ || (purchaseButton && !purchaseButton->interactable()))
        return;
    if (purchaseButton)
        purchaseButton->SetInteractable(false);
    bool taken = false;
    // The callback must run before TryPurchase returns: it writes to a local by reference, and
    // that local is read on the next line.
    bundle_->TryPurchase([&taken](bool purchased, const std::string&) { taken = purchased; });
    if (taken)
        ConfirmCallback1();
    PlayClosingAnimation();
}

void BundleModal::OnCloseButtonPressed()
{
    PlayClosingAnimation();
}

// The shared way out for both buttons. closing_ lets it run once per opening, and OpenModal resets
// it; without a panel there is nothing to shrink, so the popup closes at once.
void BundleModal::PlayClosingAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    if (purchaseButton)
        purchaseButton->SetInteractable(false);
    if (closeButton)
        closeButton->SetInteractable(false);
    if (!panel)
    {
        ClosePopup();
        return;
    }
    // The popup can go away during the shrink, for instance when the offer runs out, so the end of
    // the tween closes it only if it still exists and is active.
    engine::Handle<BundleModal> self(this);
    engine::Tweens::ScaleTo(panel->transform(), 0.0f, CloseSeconds)
        .SetEase(engine::Ease::InBack)
        .OnComplete(
            [self]
            {
                if (auto* modal = self.Get(); modal && modal->gameObject().activeSelf())
                    modal->ClosePopup();
            });
}

// Registers the builder for the popup's address. It must have run before ShowBundleModal asks for
// that address.
void RegisterBundleModal()
{
    using namespace PopupLook;
    engine::Prefabs::Register(
        BundleModal::Address,
        [](engine::GameObject* parent)
        {
            auto* root = CreateRoot(parent, BundleModal::Address);
            auto& card = CreateCard(*root, {900, 1240});
            auto* modal = root->AddComponent<BundleModal>();
            modal->panel = &card;
            modal->openModalClip = AudioManager::LoadClip(OpenModalClipPath);
            LocalizedLabel(card, "Title", TextKey("BundleStarterTitle"), 64, {820, 110}, {0, 530}, Clay);
            LocalizedLabel(card, "Subtitle", TextKey("BundleStarterText"), 38, {820, 110}, {0, 430});

            LocalizedLabel(card, "EndsIn", TextKey("BundleEndsIn"), 36, {400, 70}, {-140, 340});
            auto* timerText = CreateLabel(card, "Timer", "", 44, {300, 70}, {200, 340}, Clay);
            // This timer counts for itself, apart from the HUD's, so the popup needs no link to
            // the button that opened it.
            timerText->gameObject().AddComponent<BundleTimer>()->label = timerText;

            // Rows are 96 high and placed 110 apart (210, 100, -10, -120), which leaves a gap of
            // 14. The positions are fixed, so a hidden row leaves its space empty.
            modal->softRow =
                RewardRow(card, "SoftRow", TextKey("BundleRewardSoft"), CreditsNames::SC, 210, &modal->softText);
            modal->hardRow =
                RewardRow(card, "HardRow", TextKey("BundleRewardHard"), CreditsNames::HC, 100, &modal->hardText);
            modal->scientistsRow = RewardRow(card, "ScientistsRow", TextKey("BundleRewardScientists"),
                                             CreditsNames::SCIENTISTS, -10, &modal->scientistsText);
            // No currency and no amount: the row keeps the amber square until OpenModal loads the
            // sprite into the icon found on the next line.
            modal->noAdsRow = RewardRow(card, "NoAdsRow", TextKey("BundleRewardNoAds"), nullptr, -120, nullptr);
            modal->noAdsIcon = engine::ui::UiQuery::FindWidget<engine::ui::Image>(*modal->noAdsRow, "Icon");
            modal->noAdsSprite = engine::AssetReference(NoAdsIconKey);

            modal->purchaseButton =
                LocalizedButton(card, "PurchaseButton", TextKey("BundleTake"), Moss,
                                [modal] { modal->OnPurchaseButtonPressed(); }, {520, 140}, {0, -330});
            modal->closeButton = LocalizedButton(card, "CloseButton", TextKey("BundleClose"), Clay,
                                                 [modal] { modal->OnCloseButtonPressed(); }, {380, 110}, {0, -500});
            // The back key closes it as the close button would.
            modal->closeButton->gameObject().AddComponent<BackKey::BackKeyLinkToUIButton>();
            // Comes after the fields and buttons are set, so whatever activation triggers finds
            // them in place.
            root->SetActive(true);
            return root;
        });
}

// ---- BundlesButton ----

void BundlesButton::Awake()
{
    picker_ = PickerOfRun();
}

std::shared_ptr<IBundlePicker> BundlesButton::Picker()
{
    // Built before the start registered the picker (a test scene): looked up again.
    if (!picker_)
        picker_ = PickerOfRun();
    return picker_;
}

void BundlesButton::OnEnable()
{
    Refresh();
}

// Ends the countdown with the button's object; OnEnable starts a new one from the bundle's own
// remaining time.
void BundlesButton::OnDisable()
{
    countdown_.Stop();
    countdown_ = engine::Routine();
    count_ = 0;
}

// The countdown counts one-second waits, not clock time, so it can fall behind while the app is
// away. Reading the bundle again on return corrects it.
void BundlesButton::OnApplicationFocus(bool focused)
{
    if (focused)
        Refresh();
}

void BundlesButton::OnApplicationPause(bool paused)
{
    if (!paused)
        Refresh();
}

// Shows or hides the button by the picker's answer and restarts the countdown. The old routine is
// stopped first, since two running together would both lower count_ and end the offer early.
void BundlesButton::Refresh()
{
    std::shared_ptr<IBundle> bundle;
    auto picker = Picker();
    const bool picked = picker && picker->TryPickBundle(bundle);
    if (openButton)
        openButton->SetActive(picked);
    countdown_.Stop();
    countdown_ = engine::Routine();
    count_ = 0;
    // Past this point a bundle was picked, so it can be read. On an inactive object no routine is
    // started; OnEnable refreshes again later.
    if (!picked || !gameObject().activeInHierarchy())
        return;
    count_ = bundle->GetRemainingSecondsToExpire();
    countdown_ = StartRoutine(Countdown());
}

// A count of 3 waits three times and then hides the offer; a count of 0 skips the loop and hides
// it at once. Stopping the routine from Refresh or OnDisable also prevents that final Hide.
engine::Routine BundlesButton::Countdown()
{
    while (count_ > 0)
    {
        co_await engine::Delay(1);
        --count_;
    }
    Hide();
}

void BundlesButton::Hide()
{
    if (openButton)
        openButton->SetActive(false);
    // The offer is over: its popup goes with it.
    if (auto modals = GameServices::GetService<ModalService>())
        if (auto* modal = modals->OpenModalAt(BundleModal::Address))
            modal->ClosePopup();
}

void BundlesButton::OnButtonPressed()
{
    std::shared_ptr<IBundle> bundle;
    auto picker = Picker();
    // Picks again instead of relying on the last Refresh, since the offer may have ended or
    // changed since the button was shown.
    if (!picker || !picker->TryPickBundle(bundle))
        return;
    // Sent before the modal service is looked up, so the event counts presses with an offer behind
    // them, not popups shown.
    StarterBundleAnalytics::SendOpenAnalytics(bundle);
    auto modals = GameServices::GetService<ModalService>();
    if (!modals)
    {
        engine::Log::Error("The bundle popup cannot open: there is no modal service", Channel);
        return;
    }
    // The confirm callback can outlive the button, so it holds a handle to it, while the shared
    // pointer keeps the bundle alive for the event. With the button gone, the event is still sent
    // and only the refresh is skipped.
    engine::Handle<BundlesButton> self(this);
    modals->ShowBundleModal(bundle,
                            [self, bundle]
                            {
                                StarterBundleAnalytics::SendPurchasedAnalytics(bundle);
                                if (auto* button = self.Get())
                                    button->Refresh();
                            });
}

// Does the same as the confirm callback above, so a purchase should be reported through one of the
// two, or its event is sent twice.
void BundlesButton::OnBundlePurchased(std::shared_ptr<IBundle> bundle)
{
    StarterBundleAnalytics::SendPurchasedAnalytics(std::move(bundle));
    Refresh();
}

// ---- BundleTimer ----

std::string BundleTimer::FormatRemaining(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    char buffer[48];
    // Below a day the text is hours, minutes and seconds: 86399 gives "23:59:59". From a day on,
    // seconds are dropped: 90061 is 1 day, 1 hour and 1 minute and gives "01d01h01m".
    if (seconds < 86400)
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(buffer, sizeof buffer, "%02lldd%02lldh%02lldm", static_cast<long long>(seconds / 86400),
                      static_cast<long long>(seconds / 3600 % 24), static_cast<long long>(seconds / 60 % 60));
    return buffer;
}

void BundleTimer::OnEnable()
{
    Refresh();
}

void BundleTimer::OnDisable()
{
    countdown_.Stop();
    countdown_ = engine::Routine();
}

void BundleTimer::OnApplicationFocus(bool focused)
{
    if (focused)
        Refresh();
}

void BundleTimer::OnApplicationPause(bool paused)
{
    if (!paused)
        Refresh();
}

// Without a bundle it returns with the countdown stopped and the label's text unchanged; hiding
// the timer is left to the objects above it.
void BundleTimer::Refresh()
{
    countdown_.Stop();
    countdown_ = engine::Routine();
    std::shared_ptr<IBundle> bundle;
    auto picker = PickerOfRun();
    if (!picker || !picker->TryPickBundle(bundle) || !gameObject().activeInHierarchy())
        return;
    count_ = bundle->GetRemainingSecondsToExpire();
    countdown_ = StartRoutine(Countdown());
}

// Writes before each wait, so the first value shows at once. Zero is not written: the last text is
// "00:00:01", and the HUD button's own countdown is what removes the offer.
engine::Routine BundleTimer::Countdown()
{
    while (count_ > 0)
    {
        if (label)
            label->SetText(FormatRemaining(count_));
        co_await engine::Delay(1);
        --count_;
    }
}

// ---- the HUD ----

BundlesButton* AddBundlesHud(engine::GameObject& canvas)
{
    using namespace PopupLook;
    auto* hud = engine::GameObject::Create("BundlesHud", &canvas);
    // Kept inactive while it is put together: enabling it runs Refresh, which needs openButton to
    // be set already.
    hud->SetActive(false);
    hud->AddComponent<engine::ui::RectTransform>()->Stretch();
    // The component sits on the HUD object and not on the button it hides; otherwise hiding the
    // button would also stop the code that has to show it again.
    auto* component = hud->AddComponent<BundlesButton>();
    auto* button = LocalizedButton(*hud, "BundlesButton", TextKey("BundleButton"), Clay,
                                   [component] { component->OnButtonPressed(); }, {300, 120}, {-360, 820});
    auto* timer = CreateLabel(button->gameObject(), "Timer", "", 34, {300, 60}, {0, -95}, Ink);
    // Under the button, so the timer is enabled, and reads the bundle afresh, each time the button
    // appears.
    timer->gameObject().AddComponent<BundleTimer>()->label = timer;
    component->openButton = &button->gameObject();
    button->gameObject().SetActive(false);
    hud->SetActive(true);
    return component;
}

} // namespace Cretavale::Bundles

namespace Cretavale
{

void ModalService::ShowBundleModal(std::shared_ptr<QuillGames::OfferBundles::IBundle> bundle,
                                   std::function<void()> confirmCallback)
{
    // The bundle travels as the only parameter, and the std::any must hold exactly this shared_ptr
    // type, because OpenModal casts to it without conversion.
    LoadAndOpenModal<Bundles::BundleModal>(Bundles::BundleModal::Address, true, std::move(confirmCallback), nullptr,
                                           nullptr, {std::any(std::move(bundle))});
}

} // namespace Cretavale
