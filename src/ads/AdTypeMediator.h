#pragma once

#include "ads/AdsDAO.h"
#include "audio/IAudioControlSystem.h"
#include "database/IDatabase.h"
#include "engine/async/Executor.h"
#include "engine/async/Life.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "sdk/ads/IAdNetwork.h"
#include "services/analytics/IAnalytics.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace QuillGames::MaxMediator
{

// The game's music switch, as the package sees it.
using AudioControl = ::QuillGames::Ads::IAudioControlSystem;

// How many shows of either format hold the game's music switched off. The music state is recorded when the first
// show takes the music and comes back when the last one lets it go, so overlapping shows restore what the player
// had before the first.
class MusicHold
{
public:
    // True when this is the first hold.
    bool Take() { return holds_++ == 0; }
    // True when this was the last hold; false (and nothing changes) when none was held.
    bool Release()
    {
        if (holds_ == 0)
            return false;
        return --holds_ == 0;
    }
    int Holds() const { return holds_; }

private:
    int holds_ = 0;
};

// What both mediators share: impression counts (per run, per placement, over the install in "AdsDAO"), the
// impression cooldown on the frame clock, the music switch around a show, the load stamps and the analytics of
// every step. The network's events come on any thread; each mediator hands them to the main thread and drops
// them once it is disposed or gone. Main thread only.
class AdTypeMediator
{
public:
    static constexpr const char* PreviousBgmStateKey = "PreviousBgmState";
    static constexpr int maxRetryAttempts = 6;

    AdTypeMediator(std::shared_ptr<IAnalytics> analyticsService, std::shared_ptr<Database::IDatabase> database,
                   std::string adType, std::shared_ptr<AudioControl> audioService,
                   std::shared_ptr<sdk::IAdNetwork> network, std::shared_ptr<MusicHold> music);
    virtual ~AdTypeMediator() = default;
    AdTypeMediator(const AdTypeMediator&) = delete;
    AdTypeMediator& operator=(const AdTypeMediator&) = delete;

    const std::string& AdType() const { return adType; }

    // The stored total of this format (0 without a row). Read from the table once; afterwards from memory, so
    // impressions close together each count. Nothing when the table cannot be read.
    engine::Task<std::optional<int32_t>> GetQLAdsTotalImpressions();
    // Adds one to the total and stores it; gives the new total, or nothing (and stores nothing) when the stored
    // total could not be read.
    engine::Task<std::optional<int32_t>> IncrementImpressionsTotal();

    double GetAdLoadTime() const { return endedLoadTime - initialLoadTime; }
    int GetTotalImpressionsBySession() { return ++impressionsThisSessionTotal; }
    int GetTotalImpressionsBySessionAndPlacementId(const std::string& placementId)
    {
        return ++impressionsSessionByScreen[placementId];
    }
    std::map<std::string, int> GetImpressionsByLocationInSession() const { return impressionsSessionByScreen; }

    void LoadAd() { initialLoadTime = UtcNowMs(); }
    void OnLoadedAd() { endedLoadTime = UtcNowMs(); }
    void OnFailedLoadedAd() { endedLoadTime = UtcNowMs(); }

    // Pushes the next impression time by the cooldown, stores the total and sends "ql_ads_impression"; the
    // caller does not wait.
    void LogImpression(std::string placementId, std::string adUnitId);
    void LogLostImpression(const std::string& placementId);
    void LogPaidEvent(const sdk::AdInfo& adInfo);
    void LogCacheCompleted();
    void LogCacheFailed();
    void LogImpressionClicked(const std::string& adUnitId);
    void LogImpressionCompleted(const std::string& adUnitId);
    void LogImpressionDismissed(const std::string& adUnitId);

    // Switches the music off for a show; the state before the first of overlapping shows is kept in the player
    // preference "PreviousBgmState".
    void PauseBgm();
    // The end of a show: when it was the last one holding the music, the state before it comes back and the
    // preference goes.
    void RestoreBgmState();
    // The end of the one ad every show of this format waited for.
    void RestoreBgmStateOfEveryShow();

    void UpdateNextImpressionTime(float cooldown);
    float GetTimeUntilNextImpressionAvailable() const;
    // True when an impression may be shown: the cooldown has run out.
    bool IsInterstitialOnCooldown() const;
    void SetCooldownTime(float time) { cooldownTime = time; }
    float CooldownTime() const { return cooldownTime; }
    float NextImpressionTime() const { return nextImpressionTime; }

    // The frame clock: game seconds since the start, as the cooldowns count them.
    static float Now();
    static double UtcNowMs();

    const engine::LifePtr& Life() const { return life_.Life(); }

protected:
    // A handler that runs `handle` on the main thread while this mediator lives and is not disposed, for events
    // of its own ad unit only.
    template <class... Args>
    std::function<void(const std::string&, const Args&...)>
    On(std::string adUnitId, std::type_identity_t<std::function<void(const Args&...)>> handle)
    {
        engine::LifePtr life = life_.Life();
        const bool* disposed = &disposed_;
        // The network's threads post through the executor of the thread that subscribed.
        return [life, disposed, home = engine::ExecutorHandle::OfThisThread(), adUnitId = std::move(adUnitId),
                handle = std::move(handle)](const std::string& unit, const Args&... args)
        {
            if (unit != adUnitId)
                return;
            home.Post(
                [life, disposed, handle, args...]
                {
                    if (life->alive && !*disposed)
                        handle(args...);
                });
        };
    }
    // Logs the network's failure of one step.
    static void LogSdkError(const std::string& prefix, const std::exception& error);
    static std::string Describe(const sdk::AdErrorInfo& error);
    static std::string Describe(const sdk::AdInfo& adInfo);
    // 2^min(attempt, maxRetryAttempts) seconds.
    static float RetryDelay(int retryAttempt);

    std::shared_ptr<IAnalytics> analyticsService;
    std::shared_ptr<Database::IDatabase> database;
    std::string adType;
    int impressionsThisSessionTotal = 0;
    std::map<std::string, int> impressionsSessionByScreen;
    double initialLoadTime = 0;
    double endedLoadTime = 0;
    float nextImpressionTime = 0;
    float cooldownTime = 0;
    std::shared_ptr<AudioControl> audioService;
    std::shared_ptr<sdk::IAdNetwork> network;
    std::shared_ptr<MusicHold> music;
    std::vector<engine::Subscription> subscriptions;
    bool disposed_ = false;

private:
    // Shows of this format holding the music; the format holds the shared hold once.
    int ownMusicHolds_ = 0;
    engine::Task<void> LogImpressionAsync(std::string placementId);

    std::optional<int32_t> totalImpressions_;
    engine::Task<std::vector<AdsDAO>> totalRead_;
    engine::LifeOwner life_; // last: work under way ends with the mediator
};

} // namespace QuillGames::MaxMediator
