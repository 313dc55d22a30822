/*
 * Counts impressions, keeps the cooldown between them, holds the music off during shows and sends
 * the analytics. An impression moves the cooldown at once; a forgotten task then raises and stores
 * the install total and sends the event with the counts of this run. The stored total is read
 * through one shared task, then kept in memory. The music depends on two counters, one for this
 * format and one shared through MusicHold, so that only the last show to end restores it.
 */
#include "ads/AdTypeMediator.h"

#include "ads/AdsLog.h"
#include "ads/AnalyticsEvents.h"
#include "engine/async/Executor.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace QuillGames::MaxMediator
{

AdTypeMediator::AdTypeMediator(std::shared_ptr<IAnalytics> analytics, std::shared_ptr<Database::IDatabase> db,
                               std::string type, std::shared_ptr<AudioControl> audio,
                               std::shared_ptr<sdk::IAdNetwork> adNetwork, std::shared_ptr<MusicHold> musicHold)
    : analyticsService(std::move(analytics)), database(std::move(db)), adType(std::move(type)),
      audioService(std::move(audio)), network(std::move(adNetwork)),
      music(musicHold ? std::move(musicHold) : std::make_shared<MusicHold>())
{
}

float AdTypeMediator::Now()
{
    return static_cast<float>(engine::Time::time());
}

double AdTypeMediator::UtcNowMs()
{
    using Ms = std::chrono::duration<double, std::milli>;
    return std::chrono::duration_cast<Ms>(engine::SystemClock::UtcNow().time_since_epoch()).count();
}

void AdTypeMediator::LogSdkError(const std::string& prefix, const std::exception& error)
{
    AdsPackage::LogError(prefix + error.what());
}

std::string AdTypeMediator::Describe(const sdk::AdErrorInfo& error)
{
    return "Code: " + std::to_string(error.code) + ", Message: " + error.message;
}

std::string AdTypeMediator::Describe(const sdk::AdInfo& adInfo)
{
    return "AdUnitIdentifier: " + adInfo.adUnitIdentifier + ", NetworkName: " + adInfo.networkName +
           ", Placement: " + adInfo.placement;
}

float AdTypeMediator::RetryDelay(int retryAttempt)
{
    // Attempt 3 waits 8 seconds and attempt 6 waits 64; attempt 9 is capped and waits 64 as well.
    return std::pow(2.0f, static_cast<float>(std::min(retryAttempt, maxRetryAttempts)));
}

engine::Task<std::optional<int32_t>> AdTypeMediator::GetQLAdsTotalImpressions()
{
    if (totalImpressions_)
        co_return totalImpressions_;
    // Callers that arrive while the table is being read wait for the same task instead of starting
    // a second read.
    if (!totalRead_.IsValid())
        totalRead_ = AdsDAO::GetData(database);
    // A local copy, because a failed read clears the member while other callers may still be
    // waiting on it.
    engine::Task<std::vector<AdsDAO>> read = totalRead_;
    try
    {
        std::vector<AdsDAO> rows = co_await read;
        // Another waiter may have resumed first and counted its impression. With 5 stored, that
        // one makes the total 6; setting it to 5 again here would lose the impression, while
        // keeping 6 lets this caller reach 7.
        if (!totalImpressions_)
        {
            int32_t stored = 0;
            for (const auto& row : rows)
                if (row.AdType == adType)
                    stored = row.TotalImpressions;
            totalImpressions_ = stored;
        }
        co_return totalImpressions_;
    }
    catch (const std::exception& error)
    {
        AdsPackage::LogError("Could not read the impressions of " + adType + " from AdsDAO: " + error.what());
    }
    // The next impression asks the table again.
    totalRead_ = {};
    co_return std::nullopt;
}

engine::Task<std::optional<int32_t>> AdTypeMediator::IncrementImpressionsTotal()
{
    std::optional<int32_t> total = co_await GetQLAdsTotalImpressions();
    if (!total || !totalImpressions_)
        co_return std::nullopt;
    // There is no co_await between the check and this increment, so overlapping impressions on the
    // main thread each get their own total.
    int32_t updated = ++*totalImpressions_;
    AdsDAO row{adType, updated};
    // A failed write does not take the impression back: memory keeps the higher total, and the
    // next impression tries to store its own, which includes this one.
    try
    {
        co_await database->InsertData(std::move(row));
    }
    catch (const std::exception& error)
    {
        AdsPackage::LogError("Could not store the impressions of " + adType + " in AdsDAO: " + error.what());
    }
    co_return updated;
}

void AdTypeMediator::LogImpression(std::string placementId, std::string)
{
    // Done before the task starts, since the task may wait for the database and the cooldown has
    // to count from the impression itself.
    UpdateNextImpressionTime(cooldownTime);
    LogImpressionAsync(std::move(placementId)).Forget();
}

engine::Task<void> AdTypeMediator::LogImpressionAsync(std::string placementId)
{
    std::optional<int32_t> total = co_await IncrementImpressionsTotal();
    // These two getters also add one per call, so they must run once per impression. They stand
    // before the analytics check so that the counts advance without a service too.
    int sessionOrder = GetTotalImpressionsBySession();
    int placementOrder = GetTotalImpressionsBySessionAndPlacementId(placementId);
    if (analyticsService)
        AnalyticsEvents::SendImpression(*analyticsService, adType, placementId, sessionOrder, placementOrder,
                                        total.value_or(0));
}

void AdTypeMediator::LogLostImpression(const std::string& placementId)
{
    if (analyticsService)
        AnalyticsEvents::SendLostImpression(*analyticsService, placementId, adType);
}

void AdTypeMediator::LogPaidEvent(const sdk::AdInfo& adInfo)
{
    if (analyticsService)
        AnalyticsEvents::SendRevenue(*analyticsService, adType, adInfo);
}

void AdTypeMediator::LogCacheCompleted()
{
    if (analyticsService)
        AnalyticsEvents::SendCacheCompleted(*analyticsService, adType, GetAdLoadTime(), true);
}

void AdTypeMediator::LogCacheFailed()
{
    if (analyticsService)
        AnalyticsEvents::SendCacheCompleted(*analyticsService, adType, GetAdLoadTime(), false);
}

void AdTypeMediator::LogImpressionClicked(const std::string&)
{
    if (analyticsService)
        AnalyticsEvents::SendImpressionClicked(*analyticsService);
}

void AdTypeMediator::LogImpressionCompleted(const std::string&)
{
    if (analyticsService)
        AnalyticsEvents::SendImpressionCompleted(*analyticsService, true);
}

void AdTypeMediator::LogImpressionDismissed(const std::string&)
{
    if (analyticsService)
        AnalyticsEvents::SendImpressionCompleted(*analyticsService, false);
}

void AdTypeMediator::PauseBgm()
{
    // No hold is taken without an audio service; RestoreBgmState makes the same check, which keeps
    // holds and releases paired.
    if (!audioService)
        return;
    // Only the first of overlapping shows sees the player's music; the later ones would record it muted.
    if (ownMusicHolds_++ == 0 && music->Take())
        engine::PlayerPrefs::SetInt(PreviousBgmStateKey, audioService->IsMusicEnabled() ? 1 : 0);
    audioService->TurnMusicOff();
}

void AdTypeMediator::RestoreBgmState()
{
    if (!audioService || ownMusicHolds_ == 0)
        return;
    // The order matters: the shared hold is released only when this format's own count reaches 0.
    // With two shows here and one in the other format the shared count is 2; the first end here
    // leaves it alone, and the second lowers it to 1, so the music stays off.
    if (--ownMusicHolds_ > 0 || !music->Release())
        return;
    if (engine::PlayerPrefs::GetInt(PreviousBgmStateKey, 0) == 1)
        audioService->TurnMusicOn();
    else
        audioService->TurnMusicOff();
    // Restored: a later start has nothing to repair, and must not undo a choice the player makes meanwhile.
    engine::PlayerPrefs::DeleteKey(PreviousBgmStateKey);
}

void AdTypeMediator::RestoreBgmStateOfEveryShow()
{
    // Makes the call below count as this format's last show: 3 holds become 1, then 0, and the
    // shared hold is released once. With no holds nothing happens.
    if (ownMusicHolds_ > 1)
        ownMusicHolds_ = 1;
    RestoreBgmState();
}

void AdTypeMediator::UpdateNextImpressionTime(float cooldown)
{
    // A shorter cooldown never brings the time forward: with the next impression at 180 and the
    // clock at 100, a cooldown of 60 gives 160, and 180 stays.
    nextImpressionTime = std::max(nextImpressionTime, Now() + cooldown);
}

float AdTypeMediator::GetTimeUntilNextImpressionAvailable() const
{
    return std::max(0.0f, nextImpressionTime - Now());
}

bool AdTypeMediator::IsInterstitialOnCooldown() const
{
    // Less than a hundredth of a second left counts as run out, so 0.005 gives true and 5 gives
    // false.
    return GetTimeUntilNextImpressionAvailable() < 0.01f;
}

} // namespace QuillGames::MaxMediator
