#pragma once

#include "ads/policy/RewardedAdContext.h"
#include "economy/trinkets/TrinketService.h"
#include "economy/trinkets/TrinketType.h"
#include "engine/assets/AssetReference.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/widgets/UiEvent.h"
#include "localization/LocalizationUtils.h"

#include <string>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace Cretavale
{

// The one button behind every rewarded ad. With the matching no-ads trinket it grants at once, without an ad;
// otherwise it plays the rewarded ad of its context through the ad policy. While no ad is loaded it is greyed, says
// so, and asks again every `adRefreshRate` seconds of real time, drawing the wait as a filling ring. Host screens
// listen to onVideoAdWatched: true grants the reward. Each button hears only the outcome of the ad it started.
class RewardedAdButton final : public engine::Behaviour
{
public:
    static constexpr const char* AdUnavailableKey = QuillGames::TolmarLocalization::TextKey("AdUnavailable");
    static constexpr const char* NoAdsWarningKey = QuillGames::TolmarLocalization::TextKey("NoAvailableAdsWarning");
    static constexpr const char* NoAdsWarningText = "Error. No available ads at this moment.";

    // Settings of the host screen.
    RewardedAdContext context = RewardedAdContext::MORE_ENERGY;
    Trinkets::TrinketType trinketType = Trinkets::TrinketType::ALL;
    float adRefreshRate = 5;
    float trinketIconSizeMultiplier = 1;
    engine::ui::UiEvent<> onVideoAdStarted;
    engine::ui::UiEvent<bool> onVideoAdWatched;
    // Hidden while the trinket look is shown; may be null.
    engine::GameObject* buttonToDisableWhenHasTrinket = nullptr;
    // The button that clicks this one and that the interactivity enables or greys.
    engine::ui::Button* acceptButton = nullptr;
    engine::Color uninteractableColor{0.55f, 0.55f, 0.55f, 1};
    engine::ui::Image* buttonImage = nullptr;
    engine::ui::Image* adOrTrinketIcon = nullptr;
    // The poll ring: a radially filled image.
    engine::ui::Image* adRefreshTimer = nullptr;
    engine::ui::Text* text = nullptr;
    engine::AssetReference videoAdSprite;
    engine::AssetReference trinketBundleSprite;
    engine::AssetReference trinketButtonSprite;
    engine::AssetReference rewardedVideoButtonSprite;
    // The poll ring's sprite.
    engine::AssetReference adRefreshTimerSprite;

    // Set by code: the host of a MORE_ENERGY button writes the digsite id here.
    std::string subType;

    // Look, caption and interactivity again; `isInteractable` is what the host allows.
    void UpdateButtonsState(bool isInteractable);
    void OnAcceptButtonClick();

    // The caption's localization key; throws std::invalid_argument for a context without one.
    static const char* CaptionKey(RewardedAdContext context);

    bool HasPurchasedTrinket() const { return hasPurchasedTrinket; }
    bool HasBeenInitialized() const { return hasBeenInitialized; }
    bool IsPolling() const { return poll_.IsRunning(); }
    bool IsInteractable() const;
    // Waiting for the outcome of an ad it started.
    bool IsWaitingForAd() const { return adFinished_.Active(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Look
    {
        None,
        Trinket,
        VideoAd,
    };

    void SetInteractivity(bool isInteractable);
    void SetCaption(const std::string& key);
    void ShowTrinketLook();
    void ShowVideoAdLook(bool adLoaded, bool hostAllows);
    void LoadIcon(Trinkets::TrinketType type, engine::Vector2 size);
    void LoadButtonSprite(engine::AssetReference& reference);
    void ReleaseLook(Look look);
    void ReleaseAll();
    void StartPoll(bool hostAllows);
    engine::Task<void> StartPollAtFrameEnd(bool hostAllows);
    engine::Routine AvailabilityPoll(bool hostAllows);
    void ShowNoAdsWarning();

    bool hasPurchasedTrinket = false;
    bool hasBeenInitialized = false;
    Look look_ = Look::None;
    engine::Routine poll_;
    Trinkets::TrinketIcon icon_;
    engine::Vector2 iconBaseSize_{};
    engine::Subscription adFinished_;
};

// A rewarded-ad button in the game's look, for host screens built in code: a face, the ad or trinket icon on the
// left, the caption and the poll ring. Its sprites are the shared ones ("RewardedAdButton/Video",
// "RewardedAdButton/Trinket", the trinket icons).
RewardedAdButton* CreateRewardedAdButton(engine::GameObject& parent, RewardedAdContext context,
                                         Trinkets::TrinketType trinketType, engine::Vector2 position = {},
                                         engine::Vector2 size = {640, 160});

} // namespace Cretavale
