/*
 * Reports install, creation date and session start through the analytics service, with load times
 * measured from the engine's start-up. The constructor works that moment out from the engine's
 * running time, and focus changes record a second reference point for resumed sessions. Init
 * starts the backends first and then reports through them, using stored preferences to tell the
 * first run from later ones.
 */
#include "services/analytics/AppAnalytics.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/time/DateTime.h"

#include <cmath>

namespace QuillGames
{

const char* ToString(InternetStatus status)
{
    return status == InternetStatus::Online ? "Online" : "Offline";
}

AppAnalytics::AppAnalytics(std::shared_ptr<engine::INetworkReachability> reachability, std::shared_ptr<ILogger> logger)
    : analytics_(std::make_shared<AnalyticsService>(std::move(logger))),
      reachability_(reachability ? std::move(reachability) : std::make_shared<engine::SystemNetworkReachability>())
{
    // Without a running engine no focus time is recorded, and LogSessionStart falls back to the
    // start time.
    if (engine::Engine::TryCurrent())
        focusSubscription_ = engine::Application::focusChanged().Subscribe([this](bool hasFocus)
                                                                           { ApplicationOnfocusChanged(hasFocus); });
    SetStartLoadingTimeOfDay();
}

AppAnalytics::~AppAnalytics() = default;

void AppAnalytics::AddAnalyticsSystem(std::shared_ptr<IAnalyticsSystem> system)
{
    analytics_->AddAnalyticsSystem(std::move(system));
}

// Back-dates the start: with the clock at 12:00:10 and 4 seconds since start-up it stores
// 12:00:06, so time spent before this object existed counts as loading.
void AppAnalytics::SetStartLoadingTimeOfDay()
{
    auto sinceStart = std::chrono::duration_cast<engine::ISystemClock::TimePoint::duration>(
        std::chrono::duration<double>(engine::Time::realtimeSinceStartup()));
    appInitializationTime_ = engine::SystemClock::UtcNow() - sinceStart;
}

void AppAnalytics::ApplicationOnfocusChanged(bool hasFocus)
{
    if (hasFocus)
        appFocusGainedTime_ = engine::SystemClock::UtcNow();
}

void AppAnalytics::Init()
{
    analytics_->Initialize();
    SetCreationDateUserProperty();
    if (!engine::PlayerPrefs::HasKey(NotFirstSessionKey))
    {
        LogInstall(GetInternetStatus(), GetInitializationTime());
        // Stored after the event is handed over, so a run that ends in between reports the install
        // again next time rather than not at all.
        engine::PlayerPrefs::SetInt(NotFirstSessionKey, 1);
        engine::PlayerPrefs::Save();
    }
}

// The date is created once and then read back, so later starts send the same value.
void AppAnalytics::SetCreationDateUserProperty()
{
    std::string date;
    if (engine::PlayerPrefs::HasKey(CreationDateKey))
        date = engine::PlayerPrefs::GetString(CreationDateKey);
    else
    {
        date = engine::DateTime::Now().ToString("yyyyMMdd");
        engine::PlayerPrefs::SetString(CreationDateKey, date);
        engine::PlayerPrefs::Save();
    }
    analytics_->SetUserProperty("creation_date", date);
}

std::string AppAnalytics::GetInternetStatus() const
{
    return ToString(reachability_->Reachability() == engine::NetworkReachability::NotReachable
                        ? InternetStatus::Offline
                        : InternetStatus::Online);
}

std::chrono::duration<double> AppAnalytics::GetInitializationTime() const
{
    return engine::SystemClock::UtcNow() - appInitializationTime_;
}

int64_t AppAnalytics::TimeToMilliseconds(std::chrono::duration<double> loadingTime)
{
    float milliseconds = static_cast<float>(loadingTime.count() * 1000.0);
    // Under the default rounding mode 2.5 ms gives 2 and 3.5 ms gives 4.
    return static_cast<int64_t>(std::nearbyint(milliseconds));
}

void AppAnalytics::LogInstall(const std::string& deviceStatus, std::chrono::duration<double> loadingTime)
{
    analytics_->SendEvent(
        "ql_install", {AnalyticsParameter("device_status", deviceStatus),
                       AnalyticsParameter("load_duration_mili", static_cast<double>(TimeToMilliseconds(loadingTime)))});
}

// Measures from the last focus gain for a resumed app, otherwise from start-up. Started at 0 s,
// focused at 60 s and called at 61.5 s, it sends 1500 when resumed and 61500 when not. The cast
// drops fractions of a millisecond, where TimeToMilliseconds rounds.
void AppAnalytics::LogSessionStart(bool resumedApp)
{
    auto now = engine::SystemClock::UtcNow();
    auto since = resumedApp && appFocusGainedTime_ ? *appFocusGainedTime_ : appInitializationTime_;
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count();
    analytics_->SendEvent("ql_session_start",
                          {AnalyticsParameter("device_status", GetInternetStatus()),
                           AnalyticsParameter("resumed_app", resumedApp),
                           AnalyticsParameter("load_duration_mili", static_cast<double>(milliseconds))});
}

} // namespace QuillGames
