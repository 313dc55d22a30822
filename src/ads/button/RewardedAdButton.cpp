#include "ads/button/RewardedAdButton.h"

#include "ads/policy/AdsManager.h"
#include "engine/assets/Addressables.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedComponents.h"
#include "screens/ModalService.h"

#include <array>
#include <stdexcept>

namespace Cretavale
{
namespace
{
constexpr const char* Channel = "Ads";

using QuillGames::TolmarLocalization::UI::TextLocalize;

std::shared_ptr<Trinkets::TrinketService> TrinketServiceOfRun()
{
    return ServiceLocator::GameServices::GetService<Trinkets::TrinketService>();
}
} // namespace

const char* RewardedAdButton::CaptionKey(RewardedAdContext context)
{
    using QuillGames::TolmarLocalization::TextKey;
    switch (context)
    {
    case RewardedAdContext::MORE_ENERGY:
        return TextKey("MoreEnergyButtonText");
    case RewardedAdContext::DOUBLE_OFFLINE_INCOME:
        return TextKey("WelcomeBackButtonText");
    case RewardedAdContext::VISITORS_BOOST:
    case RewardedAdContext::FAMOUS_VISITOR:
        return TextKey("VisitorsBoostButtonText");
    case RewardedAdContext::HURRY_LAB:
    case RewardedAdContext::HURRY_DECOR:
        return TextKey("HurryLabButtonText");
    }
    throw std::invalid_argument("Failed to get trinket button localization for " +
                                std::to_string(static_cast<int>(context)) + " because there is no case for it");
}

void RewardedAdButton::Awake()
{
    if (adOrTrinketIcon)
        iconBaseSize_ = adOrTrinketIcon->rectTransform()->sizeDelta;
    if (acceptButton)
        acceptButton->onClick.AddListener(this, [this] { OnAcceptButtonClick(); });
    if (text && !text->gameObject().GetComponent<TextLocalize>())
        text->gameObject().AddComponent<TextLocalize>();
}

void RewardedAdButton::OnEnable()
{
    if (adRefreshTimer && adRefreshTimerSprite.RuntimeKeyIsValid() && !adRefreshTimerSprite.IsValid())
    {
        auto handle = engine::Addressables::LoadAssetAsync<engine::ui::Sprite>(adRefreshTimerSprite);
        engine::Handle<engine::ui::Image> ring(adRefreshTimer);
        handle.OnCompleted(
            [ring](engine::Addressables::Handle<engine::ui::Sprite> loaded)
            {
                auto* image = ring.Get();
                if (image && loaded.Status() == engine::AsyncOperationStatus::Succeeded)
                    image->SetSprite(loaded.Result());
            });
    }
    if (!hasBeenInitialized)
        UpdateButtonsState(true);
}

void RewardedAdButton::OnDisable()
{
    ReleaseAll();
    poll_.Stop();
    poll_ = engine::Routine();
    hasBeenInitialized = false;
}

void RewardedAdButton::UpdateButtonsState(bool isInteractable)
{
    hasBeenInitialized = true;
    auto trinkets = TrinketServiceOfRun();
    hasPurchasedTrinket = trinkets && trinkets->GetHasPurchasedTrinket(trinketType);
    SetCaption(CaptionKey(context));
    bool adLoaded = AdsManager::Instance()->HasRewardedAvailable();
    SetInteractivity(isInteractable && (adLoaded || hasPurchasedTrinket));
    poll_.Stop();
    poll_ = engine::Routine();
    if (hasPurchasedTrinket)
        ShowTrinketLook();
    else
        ShowVideoAdLook(adLoaded, isInteractable);
}

bool RewardedAdButton::IsInteractable() const
{
    return acceptButton && acceptButton->interactable();
}

void RewardedAdButton::SetInteractivity(bool isInteractable)
{
    if (acceptButton)
        acceptButton->SetInteractable(isInteractable);
    const engine::Color color = isInteractable ? engine::Color::White() : uninteractableColor;
    if (buttonImage)
        buttonImage->SetColor(color);
    if (adOrTrinketIcon)
        adOrTrinketIcon->SetColor(color);
    if (text)
        text->SetColor(color);
}

void RewardedAdButton::SetCaption(const std::string& key)
{
    if (!text)
        return;
    if (auto* localize = text->gameObject().GetComponent<TextLocalize>())
        localize->SetKey(key);
}

void RewardedAdButton::ShowTrinketLook()
{
    ReleaseLook(Look::VideoAd);
    if (look_ != Look::Trinket)
    {
        LoadIcon(Trinkets::TrinketType::ALL, iconBaseSize_ * trinketIconSizeMultiplier);
        LoadButtonSprite(trinketButtonSprite);
        look_ = Look::Trinket;
    }
    if (buttonToDisableWhenHasTrinket)
        buttonToDisableWhenHasTrinket->SetActive(false);
    if (adRefreshTimer)
        adRefreshTimer->gameObject().SetActive(false);
}

void RewardedAdButton::ShowVideoAdLook(bool adLoaded, bool hostAllows)
{
    ReleaseLook(Look::Trinket);
    if (look_ != Look::VideoAd)
    {
        LoadIcon(Trinkets::TrinketType::NONE, iconBaseSize_);
        LoadButtonSprite(rewardedVideoButtonSprite);
        look_ = Look::VideoAd;
    }
    if (buttonToDisableWhenHasTrinket)
        buttonToDisableWhenHasTrinket->SetActive(true);
    if (adLoaded)
    {
        if (adRefreshTimer)
            adRefreshTimer->gameObject().SetActive(false);
        AdsManager::Instance()->OfferRewardedVideo(context, subType);
        return;
    }
    SetCaption(AdUnavailableKey);
    if (gameObject().activeInHierarchy())
        StartPoll(hostAllows);
    else
        StartPollAtFrameEnd(hostAllows).Forget();
}

void RewardedAdButton::LoadIcon(Trinkets::TrinketType type, engine::Vector2 size)
{
    auto trinkets = TrinketServiceOfRun();
    if (!trinkets || !adOrTrinketIcon)
        return;
    adOrTrinketIcon->rectTransform()->sizeDelta = size;
    engine::Handle<engine::ui::Image> icon(adOrTrinketIcon);
    trinkets->LoadTrinketIcon(type, icon_,
                              [icon](std::shared_ptr<engine::ui::Sprite> sprite)
                              {
                                  if (auto* image = icon.Get())
                                      image->SetSprite(std::move(sprite));
                              });
}

void RewardedAdButton::LoadButtonSprite(engine::AssetReference& reference)
{
    if (!buttonImage || !reference.RuntimeKeyIsValid() || reference.IsValid())
        return;
    auto handle = engine::Addressables::LoadAssetAsync<engine::ui::Sprite>(reference);
    engine::Handle<engine::ui::Image> face(buttonImage);
    handle.OnCompleted(
        [face](engine::Addressables::Handle<engine::ui::Sprite> loaded)
        {
            auto* image = face.Get();
            if (image && loaded.IsValid() && loaded.Status() == engine::AsyncOperationStatus::Succeeded)
                image->SetSprite(loaded.Result());
        });
}

void RewardedAdButton::ReleaseLook(Look look)
{
    if (look_ != look)
        return;
    icon_.Release();
    std::array<engine::AssetReference*, 2> references = look == Look::Trinket
                                                            ? std::array{&trinketBundleSprite, &trinketButtonSprite}
                                                            : std::array{&videoAdSprite, &rewardedVideoButtonSprite};
    for (auto* reference : references)
        if (reference->IsValid())
            engine::Addressables::ReleaseAsset(*reference);
    if (adOrTrinketIcon)
        adOrTrinketIcon->SetSprite(nullptr);
    if (buttonImage)
        buttonImage->SetSprite(nullptr);
    look_ = Look::None;
}

void RewardedAdButton::ReleaseAll()
{
    ReleaseLook(Look::Trinket);
    ReleaseLook(Look::VideoAd);
    icon_.Release();
    std::array references{&videoAdSprite, &trinketBundleSprite, &trinketButtonSprite, &rewardedVideoButtonSprite,
                          &adRefreshTimerSprite};
    for (auto* reference : references)
        if (reference->IsValid())
            engine::Addressables::ReleaseAsset(*reference);
    if (adRefreshTimer)
        adRefreshTimer->SetSprite(nullptr);
}

void RewardedAdButton::StartPoll(bool hostAllows)
{
    poll_ = StartRoutine(AvailabilityPoll(hostAllows));
}

engine::Task<void> RewardedAdButton::StartPollAtFrameEnd(bool hostAllows)
{
    co_await engine::EndOfFrame();
    if (gameObject().activeInHierarchy() && hasBeenInitialized && !poll_.IsRunning())
        StartPoll(hostAllows);
}

engine::Routine RewardedAdButton::AvailabilityPoll(bool hostAllows)
{
    if (adRefreshTimer)
    {
        adRefreshTimer->gameObject().SetActive(true);
        adRefreshTimer->SetFillAmount(0);
    }
    float timer = 0;
    while (true)
    {
        if (timer >= adRefreshRate)
        {
            if (AdsManager::Instance()->HasRewardedAvailable())
            {
                // What the host allowed, not the greyed state the poll started in, so the button comes back.
                UpdateButtonsState(hostAllows);
                co_return;
            }
            timer = 0;
        }
        timer += static_cast<float>(engine::Time::unscaledDeltaTime());
        if (adRefreshTimer)
            adRefreshTimer->SetFillAmount(adRefreshRate > 0 ? timer / adRefreshRate : 1);
        co_await engine::NextFrame();
    }
}

void RewardedAdButton::OnAcceptButtonClick()
{
    if (hasPurchasedTrinket)
    {
        onVideoAdWatched.Invoke(true);
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    if (!ads->HasRewardedAvailable())
    {
        ShowNoAdsWarning();
        return;
    }
    // One-shot: this button hears the end of its own ad, once.
    adFinished_ = ads->onAdDidFinish().Subscribe(
        [this](bool watched)
        {
            adFinished_.Reset();
            onVideoAdWatched.Invoke(watched);
        });
    onVideoAdStarted.Invoke();
    ads->ShowRewardedVideo(context, subType);
}

void RewardedAdButton::ShowNoAdsWarning()
{
    std::string message = NoAdsWarningText;
    if (auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>())
        message = localization->Get("NoAvailableAdsWarning").value_or(message);
    if (auto modals = ServiceLocator::GameServices::GetService<ModalService>())
        modals->ShowWarningModal(message, nullptr);
    else
        engine::Log::Warning(message, Channel);
}

RewardedAdButton* CreateRewardedAdButton(engine::GameObject& parent, RewardedAdContext context,
                                         Trinkets::TrinketType trinketType, engine::Vector2 position,
                                         engine::Vector2 size)
{
    using engine::ui::UiBuilder;
    // Built inactive, so the button wakes with everything wired.
    auto* face = UiBuilder::CreateImage(parent, "RewardedAdButton", size, engine::Color::White(), nullptr, position);
    auto& root = face->gameObject();
    root.SetActive(false);
    auto* button = root.AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(face);

    const float iconSide = size.y * 0.7f;
    auto* icon = UiBuilder::CreateImage(root, "Icon", {iconSide, iconSide}, engine::Color::White(), nullptr,
                                        {-size.x / 2 + size.y * 0.6f, 0});
    icon->SetPreserveAspect(true);
    auto* caption = UiBuilder::CreateText(root, "Text", "", static_cast<int>(size.y * 0.3f),
                                          {size.x - size.y * 1.3f, size.y * 0.8f}, {size.y * 0.45f, 0});
    caption->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    auto* ring = UiBuilder::CreateImage(root, "RefreshRing", {iconSide, iconSide}, engine::Color::White(), nullptr,
                                        {-size.x / 2 + size.y * 0.6f, 0});
    ring->SetType(engine::ui::Image::Type::Filled);
    ring->SetFillMethod(engine::ui::Image::FillMethod::Radial360);
    ring->SetFillAmount(0);
    ring->SetRaycastTarget(false);
    ring->gameObject().SetActive(false);

    auto* component = root.AddComponent<RewardedAdButton>();
    component->context = context;
    component->trinketType = trinketType;
    component->acceptButton = button;
    component->buttonImage = face;
    component->adOrTrinketIcon = icon;
    component->adRefreshTimer = ring;
    component->text = caption;
    component->videoAdSprite = engine::AssetReference(Trinkets::TrinketService::videoAdIconAddressableKey);
    component->trinketBundleSprite = engine::AssetReference(Trinkets::TrinketService::allTrinketsAddressableKey);
    component->trinketButtonSprite = engine::AssetReference("RewardedAdButton/Trinket");
    component->rewardedVideoButtonSprite = engine::AssetReference("RewardedAdButton/Video");
    component->adRefreshTimerSprite = engine::AssetReference("RewardedAdButton/Ring");
    component->trinketIconSizeMultiplier = 1.15f;
    root.SetActive(true);
    return component;
}

} // namespace Cretavale
