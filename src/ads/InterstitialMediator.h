#pragma once

#include "ads/AdTypeMediator.h"

namespace QuillGames::MaxMediator
{

// How the last interstitial show ended, for the completion callbacks that run then.
enum class InterstitialOutcome
{
    None,
    Closed,          // displayed, then closed by the player
    FailedToDisplay, // handed to the network, which could not display it
    Refused,         // no ad loaded, or inside the cooldown
    Error,           // the network failed inside the call
};

// The interstitial format: keeps one ad loaded, retries failed loads (2, 4, ... 64 s of game time, then 64 s),
// shows it for a placement when the cooldown allows and answers every pending completion once the ad ends.
class InterstitialMediator final : public AdTypeMediator
{
public:
    static constexpr const char* AdTypeName = "interstitial";

    // Subscribes to the network's interstitial events and starts the first load.
    InterstitialMediator(std::shared_ptr<IAnalytics> analyticsService, std::shared_ptr<Database::IDatabase> database,
                         std::string interstitialAdUnitId, std::shared_ptr<AudioControl> audioService,
                         std::shared_ptr<sdk::IAdNetwork> network, std::shared_ptr<MusicHold> music = nullptr);
    ~InterstitialMediator() override;

    // Shows when an ad is loaded and the cooldown has run out (or is bypassed): true. Otherwise a lost
    // impression, a new load, the pending completions at once (only this show's while an earlier ad is on screen),
    // and false. `callback` runs once, when the ad ends or at once when refused.
    bool Show(const std::string& placementId, std::function<void()> callback, bool bypassImpressionCheck);
    bool HasInterstitialLoaded();
    void LoadInterstitial();
    void Dispose();

    InterstitialOutcome LastOutcome() const { return lastOutcome_; }
    bool IsShowing() const { return showing_; }
    int RetryAttempt() const { return retryAttempt; }
    size_t PendingCallbacks() const { return interstitialCallback.size(); }
    const std::string& AdUnitId() const { return interstitialAdUnitId; }

private:
    void OnInterstitialLoadedEvent(const sdk::AdInfo& adInfo);
    void OnInterstitialFailedEvent(const sdk::AdErrorInfo& errorInfo);
    void InterstitialFailedToDisplayEvent(const sdk::AdErrorInfo& errorInfo, const sdk::AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const sdk::AdInfo& adInfo);
    void OnAdRevenuePaidEvent(const sdk::AdInfo& adInfo);
    void FailedToShow(const std::string& placementId, size_t firstOfThisShow);
    // A show that did not go out: its own entries when an earlier ad is on screen, else every pending one.
    void AnswerThisShow(size_t firstOfThisShow, InterstitialOutcome outcome);
    void Run(std::vector<std::function<void()>> callbacks, InterstitialOutcome outcome);
    void ScheduleRetry();
    // Runs and clears the pending completions, the music's restore among them.
    void RunPendingCallbacks(InterstitialOutcome outcome);

    std::string interstitialAdUnitId;
    std::vector<std::function<void()>> interstitialCallback;
    int retryAttempt = 0;
    InterstitialOutcome lastOutcome_ = InterstitialOutcome::None;
    // Handed to the network and not ended yet.
    bool showing_ = false;
};

} // namespace QuillGames::MaxMediator
