/*
 * Puts an application-level layer over AnalyticsService, as an interface and one concrete owner.
 * Callers add backends, call Init once these are in place, and use Analytics() for other events
 * and properties. The object keeps two reference times, start-up and last focus gain, from which
 * it derives the reported load durations.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SystemClock.h"
#include "engine/net/NetworkReachability.h"
#include "services/analytics/AnalyticsService.h"

#include <chrono>
#include <memory>
#include <optional>

namespace QuillGames
{

enum class InternetStatus
{
    Online = 0,
    Offline = 1,
};

class IAppAnalytics
{
public:
    virtual ~IAppAnalytics() = default;
    virtual IAnalytics& Analytics() = 0;
    virtual void LogSessionStart(bool resumedApp) = 0;
    virtual void Init() = 0;
    virtual void AddAnalyticsSystem(std::shared_ptr<IAnalyticsSystem> system) = 0;
};

// Owns the analytics service for the application: the first-install event once per device, the first-run date
// as a user property, and the session-start event.
class AppAnalytics final : public IAppAnalytics
{
public:
    // Stored on the device: renaming it makes existing players count as new installs.
    static constexpr const char* NotFirstSessionKey = "QLFirebaseNotFirstSession";
    // Renaming it gives existing players a fresh creation date.
    static constexpr const char* CreationDateKey = "ql_creation_date";

    explicit AppAnalytics(std::shared_ptr<engine::INetworkReachability> reachability = nullptr,
                          std::shared_ptr<ILogger> logger = nullptr);
    ~AppAnalytics() override;
    // The focus callback captures this, so the object must stay at one address.
    AppAnalytics(const AppAnalytics&) = delete;
    AppAnalytics& operator=(const AppAnalytics&) = delete;

    // A plain reference; a caller that may outlive this object takes Service() instead, which
    // shares ownership.
    IAnalytics& Analytics() override { return *analytics_; }
    std::shared_ptr<AnalyticsService> Service() const { return analytics_; }
    void LogSessionStart(bool resumedApp) override;
    void Init() override;
    void AddAnalyticsSystem(std::shared_ptr<IAnalyticsSystem> system) override;

    // Whole milliseconds of a duration, as a float rounded half to even.
    static int64_t TimeToMilliseconds(std::chrono::duration<double> loadingTime);

private:
    void SetStartLoadingTimeOfDay();
    void ApplicationOnfocusChanged(bool hasFocus);
    void SetCreationDateUserProperty();
    std::string GetInternetStatus() const;
    std::chrono::duration<double> GetInitializationTime() const;
    void LogInstall(const std::string& deviceStatus, std::chrono::duration<double> loadingTime);

    std::shared_ptr<AnalyticsService> analytics_;
    std::shared_ptr<engine::INetworkReachability> reachability_;
    engine::ISystemClock::TimePoint appInitializationTime_;
    // Empty until focus is first gained after construction.
    std::optional<engine::ISystemClock::TimePoint> appFocusGainedTime_;
    // Declared last, so it is destroyed first, while the time its callback writes still exists.
    engine::Subscription focusSubscription_;
};

const char* ToString(InternetStatus status);

} // namespace QuillGames
