#pragma once

#include "ads/AdTypeMediator.h"

namespace QuillGames::MaxMediator
{

// The rewarded format: keeps one ad loaded with the same retries as the interstitial and shows it for a
// placement. Every show adds its callback to the pending ones; the first of reward and closing answers them all
// (true for the reward, false for a closing before it), so a paid-out ad answers true exactly once.
class RewardedMediator final : public AdTypeMediator
{
public:
    static constexpr const char* AdTypeName = "incentivizedInterstitial";

    // Subscribes to the network's rewarded events and starts the first load.
    RewardedMediator(std::shared_ptr<IAnalytics> analyticsService, std::shared_ptr<Database::IDatabase> database,
                     std::string rewardedAdUnitId, std::shared_ptr<AudioControl> audioService,
                     std::shared_ptr<sdk::IAdNetwork> network, std::shared_ptr<MusicHold> music = nullptr);
    ~RewardedMediator() override;

    // Without a loaded ad: a lost impression, a new load, and the pending callbacks answered false at once (only
    // this show's while an earlier ad is on screen).
    void Show(const std::string& placementId, std::function<void(bool)> rewardedCallback);
    bool HasRewardedLoaded();
    void LoadRewardedAd();
    void Dispose();

    int RetryAttempt() const { return retryAttempt; }
    bool IsShowing() const { return showing_; }
    size_t PendingCallbacks() const { return rewardedCallback.size(); }
    const std::optional<std::string>& PlacementId() const { return placementId; }
    const std::string& AdUnitId() const { return rewardedAdUnitId; }

private:
    void OnRewardedAdLoadedEvent(const sdk::AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const sdk::AdErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const sdk::AdErrorInfo& errorInfo, const sdk::AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const sdk::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const sdk::AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const sdk::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const sdk::AdInfo& adInfo);
    void OnAdRevenuePaidEvent(const sdk::AdInfo& adInfo);
    void ScheduleRetry();
    void AnswerPending(bool rewarded);
    // A show that did not go out: only its own callback while an earlier ad is on screen, else every pending one.
    void AnswerThisShow(size_t firstOfThisShow);
    void Answer(std::vector<std::function<void(bool)>> callbacks, bool rewarded);
    std::string Placement() const { return placementId.value_or(std::string()); }

    std::string rewardedAdUnitId;
    std::vector<std::function<void(bool)>> rewardedCallback;
    std::optional<std::string> placementId;
    int retryAttempt = 0;
    // Handed to the network and not closed yet.
    bool showing_ = false;
};

} // namespace QuillGames::MaxMediator
