#include "ads/RewardedMediator.h"

#include "ads/AdsLog.h"
#include "ads/RoutineScheduler.h"

namespace QuillGames::MaxMediator
{

RewardedMediator::RewardedMediator(std::shared_ptr<IAnalytics> analytics, std::shared_ptr<Database::IDatabase> db,
                                   std::string adUnitId, std::shared_ptr<AudioControl> audio,
                                   std::shared_ptr<sdk::IAdNetwork> adNetwork, std::shared_ptr<MusicHold> musicHold)
    : AdTypeMediator(std::move(analytics), std::move(db), AdTypeName, std::move(audio), std::move(adNetwork),
                     std::move(musicHold)),
      rewardedAdUnitId(std::move(adUnitId))
{
    auto& events = network->Rewarded;
    const std::string& unit = rewardedAdUnitId;
    subscriptions.push_back(events.OnAdLoadedEvent.Subscribe(
        On<sdk::AdInfo>(unit, [this](const sdk::AdInfo& info) { OnRewardedAdLoadedEvent(info); })));
    subscriptions.push_back(events.OnAdLoadFailedEvent.Subscribe(
        On<sdk::AdErrorInfo>(unit, [this](const sdk::AdErrorInfo& error) { OnRewardedAdFailedEvent(error); })));
    subscriptions.push_back(events.OnAdDisplayFailedEvent.Subscribe(
        On<sdk::AdErrorInfo, sdk::AdInfo>(unit, [this](const sdk::AdErrorInfo& error, const sdk::AdInfo& info)
                                          { OnRewardedAdFailedToDisplayEvent(error, info); })));
    subscriptions.push_back(events.OnAdDisplayedEvent.Subscribe(
        On<sdk::AdInfo>(unit, [this](const sdk::AdInfo& info) { OnRewardedAdDisplayedEvent(info); })));
    subscriptions.push_back(events.OnAdClickedEvent.Subscribe(
        On<sdk::AdInfo>(unit, [this](const sdk::AdInfo& info) { OnRewardedAdClickedEvent(info); })));
    subscriptions.push_back(events.OnAdHiddenEvent.Subscribe(
        On<sdk::AdInfo>(unit, [this](const sdk::AdInfo& info) { OnRewardedAdDismissedEvent(info); })));
    subscriptions.push_back(events.OnAdReceivedRewardEvent.Subscribe(On<sdk::AdReward, sdk::AdInfo>(
        unit, [this](const sdk::AdReward&, const sdk::AdInfo& info) { OnRewardedAdReceivedRewardEvent(info); })));
    subscriptions.push_back(events.OnAdRevenuePaidEvent.Subscribe(
        On<sdk::AdInfo>(unit, [this](const sdk::AdInfo& info) { OnAdRevenuePaidEvent(info); })));
    LoadRewardedAd();
}

RewardedMediator::~RewardedMediator()
{
    Dispose();
}

void RewardedMediator::Dispose()
{
    disposed_ = true;
    subscriptions.clear();
}

void RewardedMediator::LoadRewardedAd()
{
    if (disposed_)
        return;
    LoadAd();
    AdsPackage::Log("MaxSdk LoadRewarded");
    try
    {
        if (!network->IsRewardedAdReady(rewardedAdUnitId))
            network->LoadRewardedAd(rewardedAdUnitId);
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error - LoadRewardedAd: ", error);
        // No event will follow a load that never started: retry as for a failed one.
        OnFailedLoadedAd();
        LogCacheFailed();
        ScheduleRetry();
    }
}

bool RewardedMediator::HasRewardedLoaded()
{
    try
    {
        return network->IsRewardedAdReady(rewardedAdUnitId);
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error - HasRewardedAvailable: ", error);
        return false;
    }
}

void RewardedMediator::Show(const std::string& placement, std::function<void(bool)> callback)
{
    placementId = placement.empty() ? std::nullopt : std::optional<std::string>(placement);
    const size_t firstOfThisShow = rewardedCallback.size();
    if (callback)
        rewardedCallback.push_back(std::move(callback));
    PauseBgm();
    AdsPackage::Log("MaxSdk Show Rewarded Video");
    try
    {
        if (HasRewardedLoaded())
        {
            LogImpression(placement, rewardedAdUnitId);
            network->ShowRewardedAd(rewardedAdUnitId, placement);
            showing_ = true;
            return;
        }
        LogLostImpression(placement);
        LoadRewardedAd();
        RestoreBgmState();
        AnswerThisShow(firstOfThisShow);
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error - Show RewardedAd: ", error);
        // Nobody is left waiting for an ad that will not come (a one-shot listener would fire on a later ad), and
        // the music comes back.
        RestoreBgmState();
        AnswerThisShow(firstOfThisShow);
    }
}

void RewardedMediator::AnswerThisShow(size_t firstOfThisShow)
{
    if (!showing_)
    {
        AnswerPending(false);
        return;
    }
    // The ad on screen still answers its own callers when it ends: a refused show answers only itself.
    if (firstOfThisShow > rewardedCallback.size())
        firstOfThisShow = rewardedCallback.size();
    std::vector<std::function<void(bool)>> own(std::make_move_iterator(rewardedCallback.begin() + firstOfThisShow),
                                               std::make_move_iterator(rewardedCallback.end()));
    rewardedCallback.resize(firstOfThisShow);
    Answer(std::move(own), false);
}

void RewardedMediator::AnswerPending(bool rewarded)
{
    std::vector<std::function<void(bool)>> callbacks;
    callbacks.swap(rewardedCallback);
    Answer(std::move(callbacks), rewarded);
}

void RewardedMediator::Answer(std::vector<std::function<void(bool)>> callbacks, bool rewarded)
{
    for (auto& callback : callbacks)
    {
        try
        {
            callback(rewarded);
        }
        catch (const std::exception& error)
        {
            AdsPackage::LogError(std::string("A rewarded ad callback failed: ") + error.what());
        }
    }
}

void RewardedMediator::ScheduleRetry()
{
    ++retryAttempt;
    engine::LifePtr life = Life();
    RoutineScheduler::ExecuteWithDelay(
        [this, life]
        {
            if (life->alive)
                LoadRewardedAd();
        },
        RetryDelay(retryAttempt));
}

void RewardedMediator::OnRewardedAdLoadedEvent(const sdk::AdInfo&)
{
    try
    {
        OnLoadedAd();
        LogCacheCompleted();
        retryAttempt = 0;
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error -  OnRewardedAdLoadedEvent: ", error);
    }
}

void RewardedMediator::OnRewardedAdFailedEvent(const sdk::AdErrorInfo&)
{
    OnFailedLoadedAd();
    LogCacheFailed();
    ScheduleRetry();
}

void RewardedMediator::OnRewardedAdFailedToDisplayEvent(const sdk::AdErrorInfo& errorInfo, const sdk::AdInfo& adInfo)
{
    showing_ = false;
    RestoreBgmStateOfEveryShow();
    AnswerPending(false);
    LoadRewardedAd();
    AdsPackage::LogError("MaxSdk OnRewardedAdFailedToDisplayEvent: " + Describe(errorInfo) + " \n " + Describe(adInfo));
}

void RewardedMediator::OnRewardedAdDisplayedEvent(const sdk::AdInfo&)
{
    AdsPackage::Log("MaxSdk OnRewardedAdDisplayedEvent");
}

void RewardedMediator::OnRewardedAdClickedEvent(const sdk::AdInfo&)
{
    try
    {
        LogImpressionClicked(rewardedAdUnitId);
        AdsPackage::Log("MaxSdk RewardedVideoAdClickedEvent " + Placement());
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error -  OnRewardedAdClickedEvent: ", error);
    }
}

void RewardedMediator::OnRewardedAdDismissedEvent(const sdk::AdInfo&)
{
    try
    {
        AdsPackage::Log("MaxSdk OnRewardedAdDismissedEvent");
        LogImpressionDismissed(rewardedAdUnitId);
        showing_ = false;
        RestoreBgmStateOfEveryShow();
        AnswerPending(false);
        LoadRewardedAd();
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error -  OnRewardedAdDismissedEvent: ", error);
    }
}

void RewardedMediator::OnRewardedAdReceivedRewardEvent(const sdk::AdInfo&)
{
    try
    {
        LogImpressionCompleted(rewardedAdUnitId);
        AnswerPending(true);
        AdsPackage::Log("MaxSdk OnRewardedAdReceivedRewardEvent " + Placement());
        LoadRewardedAd();
    }
    catch (const std::exception& error)
    {
        LogSdkError("MaxSdk Error -  OnRewardedAdReceivedRewardEvent: ", error);
    }
}

void RewardedMediator::OnAdRevenuePaidEvent(const sdk::AdInfo& adInfo)
{
    LogPaidEvent(adInfo);
}

} // namespace QuillGames::MaxMediator
