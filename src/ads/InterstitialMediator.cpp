/*
 * Loads, shows and reloads the interstitial of one ad unit. Loading begins in the constructor; a
 * failed load is retried after a delay, and an ad that closes or fails to display is followed by a
 * new load. Show queues the music's restoration and the caller's callback, and the event that ends
 * the ad runs that queue. A Show that is refused or throws answers its own entries at once,
 * without touching those of an ad still on screen.
 */
#include "ads/InterstitialMediator.h"

#include "ads/AdsLog.h"
#include "ads/RoutineScheduler.h"

namespace QuillGames::MaxMediator
{

InterstitialMediator::InterstitialMediator(std::shared_ptr<IAnalytics> analytics,
                                           std::shared_ptr<Database::IDatabase> db, std::string adUnitId,
                                           std::shared_ptr<AudioControl> audio,
                                           std::shared_ptr<sdk::IAdNetwork> adNetwork,
                                           std::shared_ptr<MusicHold> musicHold)
    : AdTypeMediator(std::move(analytics), std::move(db), AdTypeName, std::move(audio), std::move(adNetwork),
                     std::move(musicHold)),
      interstitialAdUnitId(std::move(adUnitId))
{
    auto& events = network->Interstitial;
    const std::string& unit = interstitialAdUnitId;
    subscriptions.push_back(events.OnAdLoadedEvent.Subscribe(
        On<sdk::AdInfo>(unit, [this](const sdk::AdInfo& info) { OnInterstitialLoadedEvent(info); })));
    subscriptions.push_back(events.OnAdLoadFailedEvent.Subscribe(
        On<sdk::AdErrorInfo>(unit, [this](const sdk::AdErrorInfo& error) { OnInterstitialFailedEvent(error); })));
    subscriptions.push_back(events.OnAdDisplayFailedEvent.Subscribe(
        On<sdk::AdErrorInfo, sdk::AdInfo>(unit, [this](const sdk::AdErrorInfo& error, const sdk::AdInfo& info)
                                          { InterstitialFailedToDisplayEvent(error, info); })));
    subscriptions.push_back(events.OnAdHiddenEvent.Subscribe(
        On<sdk::AdInfo>(unit, [this](const sdk::AdInfo& info) { OnInterstitialDismissedEvent(info); })));
    subscriptions.push_back(events.OnAdRevenuePaidEvent.Subscribe(
        On<sdk::AdInfo>(unit, [this](const sdk::AdInfo& info) { OnAdRevenuePaidEvent(info); })));
    // Comes last so that the handlers are in place before the first load can report.
    LoadInterstitial();
}

InterstitialMediator::~InterstitialMediator()
{
    Dispose();
}

void InterstitialMediator::Dispose()
{
    // Stops later loads, including a retry whose delay is still running; dropping the
    // subscriptions ends the network's events.
    disposed_ = true;
    subscriptions.clear();
}

void InterstitialMediator::LoadInterstitial()
{
    if (disposed_)
        return;
    LoadAd();
    AdsPackage::Log("MaxSdk LoadInterstitial");
    try
    {
        // An ad that is already loaded is kept and no new request is made.
        if (!network->IsInterstitialReady(interstitialAdUnitId))
            network->LoadInterstitial(interstitialAdUnitId);
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error - LoadInterstitial ad: ", error);
        // No event will follow a load that never started: retry as for a failed one.
        OnFailedLoadedAd();
        LogCacheFailed();
        ScheduleRetry();
    }
}

// A failing check counts as not loaded, so Show refuses instead of throwing.
bool InterstitialMediator::HasInterstitialLoaded()
{
    try
    {
        return network->IsInterstitialReady(interstitialAdUnitId);
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error - IsInterstitialReady: ", error);
        return false;
    }
}

bool InterstitialMediator::Show(const std::string& placementId, std::function<void()> callback,
                                bool bypassImpressionCheck)
{
    // Marks where this call's entries begin. With two entries queued by an ad on screen it is 2,
    // and this call adds its own at 2 and 3.
    const size_t firstOfThisShow = interstitialCallback.size();
    PauseBgm();
    // Queued ahead of the caller's callback, so the music is handled before the game continues.
    interstitialCallback.push_back([this] { RestoreBgmState(); });
    if (callback)
        interstitialCallback.push_back(std::move(callback));
    AdsPackage::Log("MaxSdk ShowInterstitial");
    try
    {
        // The bypass waives the cooldown only; an ad must be loaded in either case.
        if (HasInterstitialLoaded() && (IsInterstitialOnCooldown() || bypassImpressionCheck))
        {
            LogImpression(placementId, interstitialAdUnitId);
            network->ShowInterstitial(interstitialAdUnitId, placementId);
            showing_ = true;
            return true;
        }
        FailedToShow(placementId, firstOfThisShow);
        return false;
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error - Fail to Show interstitial: ", error);
        // Nobody is left waiting for an ad that will not come, and the music comes back.
        AnswerThisShow(firstOfThisShow, InterstitialOutcome::Error);
        return false;
    }
}

void InterstitialMediator::FailedToShow(const std::string& placementId, size_t firstOfThisShow)
{
    LogLostImpression(placementId);
    LoadInterstitial();
    AnswerThisShow(firstOfThisShow, InterstitialOutcome::Refused);
}

// With no ad on screen the whole queue is run. Otherwise only the entries from the given index on
// are taken out: of four entries with index 2, the last two run and the first two stay for the ad
// on screen. The index is limited to the queue's size in case the queue shrank since Show measured
// it.
void InterstitialMediator::AnswerThisShow(size_t firstOfThisShow, InterstitialOutcome outcome)
{
    if (!showing_)
    {
        RunPendingCallbacks(outcome);
        return;
    }
    // An ad on screen keeps its own completions (and its hold on the music) until it ends.
    if (firstOfThisShow > interstitialCallback.size())
        firstOfThisShow = interstitialCallback.size();
    std::vector<std::function<void()>> own(std::make_move_iterator(interstitialCallback.begin() + firstOfThisShow),
                                           std::make_move_iterator(interstitialCallback.end()));
    interstitialCallback.resize(firstOfThisShow);
    Run(std::move(own), outcome);
}

void InterstitialMediator::RunPendingCallbacks(InterstitialOutcome outcome)
{
    std::vector<std::function<void()>> callbacks;
    // Emptied before anything runs, so a callback that calls Show adds to a fresh queue and not to
    // the list being walked.
    callbacks.swap(interstitialCallback);
    Run(std::move(callbacks), outcome);
}

void InterstitialMediator::Run(std::vector<std::function<void()>> callbacks, InterstitialOutcome outcome)
{
    // Set before the callbacks so that it already describes the ending they are answering.
    lastOutcome_ = outcome;
    for (auto& callback : callbacks)
    {
        // Caught one by one, so a failing callback does not keep the others from running.
        try
        {
            callback();
        }
        catch (const std::exception& error)
        {
            AdsPackage::LogError(std::string("An interstitial completion failed: ") + error.what());
        }
    }
}

void InterstitialMediator::ScheduleRetry()
{
    // Counted before the delay is computed: the first failure passes 1 to RetryDelay, the second
    // 2, until a successful load sets the count back to 0.
    ++retryAttempt;
    engine::LifePtr life = Life();
    // The mediator may be gone when the delay ends, so the life is checked before this is used.
    RoutineScheduler::ExecuteWithDelay(
        [this, life]
        {
            if (life->alive)
                LoadInterstitial();
        },
        RetryDelay(retryAttempt));
}

void InterstitialMediator::OnInterstitialLoadedEvent(const sdk::AdInfo&)
{
    try
    {
        OnLoadedAd();
        LogCacheCompleted();
        retryAttempt = 0;
        AdsPackage::Log("MaxSdk InterstitialAdReadyEvent");
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error - OnInterstitialLoadedEvent: ", error);
    }
}

void InterstitialMediator::OnInterstitialFailedEvent(const sdk::AdErrorInfo& errorInfo)
{
    AdsPackage::Log("MaxSdk InterstitialAdLoadFailedEvent: " + Describe(errorInfo));
    OnFailedLoadedAd();
    LogCacheFailed();
    ScheduleRetry();
}

void InterstitialMediator::InterstitialFailedToDisplayEvent(const sdk::AdErrorInfo& errorInfo,
                                                            const sdk::AdInfo& adInfo)
{
    AdsPackage::LogError("MaxSdk InterstitialFailedToDisplayEvent: " + Describe(errorInfo) + " \n " + Describe(adInfo));
    // Cleared before the callbacks, so a Show they make is not treated as running beside an ad on
    // screen. The next load is requested after they have run.
    showing_ = false;
    RunPendingCallbacks(InterstitialOutcome::FailedToDisplay);
    LoadInterstitial();
}

// The usual end of a shown ad: its callbacks run with the outcome Closed, then the next ad is
// loaded.
void InterstitialMediator::OnInterstitialDismissedEvent(const sdk::AdInfo&)
{
    showing_ = false;
    RunPendingCallbacks(InterstitialOutcome::Closed);
    LoadInterstitial();
}

void InterstitialMediator::OnAdRevenuePaidEvent(const sdk::AdInfo& adInfo)
{
    LogPaidEvent(adInfo);
}

} // namespace QuillGames::MaxMediator
