#pragma once

#include "engine/async/Life.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "sdk/analytics/IAuthPlatform.h"
#include "sdk/analytics/ICloudAnalyticsPlatform.h"
#include "sdk/crash/ICrashReporter.h"
#include "services/ServiceLog.h"
#include "services/analytics/IAnalyticsSystem.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{
class ILogSink;
}

namespace QuillGames
{

// The cloud analytics backend. It signs the player in anonymously and uses that id for analytics and crash
// reports, and forwards every error line of the log to crash reporting. Until sign-in has settled, calls are
// kept in order in a capped queue; they are delivered (without a user id when sign-in failed) once it has.
class FirebaseAnalytics final : public IAnalyticsSystem
{
public:
    static constexpr const char* PROPERTY_PREFIX = "user_property_";
    static constexpr const char* OFFLINE_ERROR = "network error";

    struct Options
    {
        // Calls kept while not ready; the oldest goes first when full.
        size_t maxPendingOperations = 1000;
        // A sign-in that has not finished by then counts as failed.
        double signInTimeoutSeconds = 10;
        // Waits before the next sign-in after one that failed for a reason other than the network.
        std::vector<double> retryDelaysSeconds = {5, 15, 45, 120, 300};
        std::shared_ptr<ILogger> logger;
    };

    FirebaseAnalytics(std::shared_ptr<sdk::ICloudAnalyticsPlatform> analytics, std::shared_ptr<sdk::IAuthPlatform> auth,
                      std::shared_ptr<sdk::ICrashReporter> crash);
    FirebaseAnalytics(std::shared_ptr<sdk::ICloudAnalyticsPlatform> analytics, std::shared_ptr<sdk::IAuthPlatform> auth,
                      std::shared_ptr<sdk::ICrashReporter> crash, Options options);
    ~FirebaseAnalytics() override;
    // Whether a live backend forwards every error line of the log to this reporter, so that a caller logging an
    // error need not record it there again.
    static bool ForwardsErrorLinesTo(const sdk::ICrashReporter* crash);
    // Member tasks are bound to it: they end (cancelled) with the service.
    const engine::LifePtr& Life() const { return life_.Life(); }
    FirebaseAnalytics(const FirebaseAnalytics&) = delete;
    FirebaseAnalytics& operator=(const FirebaseAnalytics&) = delete;

    void Initialize() override;
    void SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters) override;
    void SendEvent(const std::string& eventType, const std::map<std::string, std::string>& parameters) override;
    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
    void SetScreen(const std::string& screenName) override;
    std::string GetUserId() override;
    void SetUserId(const std::string& userId) override;
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override
    {
    }
    void IncrementUserProperty(const std::string& propertyName, int value) override;
    void SetUserTrackingConsent(bool) override {}

    engine::Event<std::string>& OnUserIdChanged() { return onUserIdChanged_; }
    bool IsInitialized() const { return initialized_.load(); }
    size_t PendingCount() const { return pending_.size(); }
    size_t DroppedCount() const { return dropped_; }
    // The start's task (sign-in included); for tests and the boot's diagnostics.
    const engine::Task<void>& StartTask() const { return start_; }

private:
    enum class SignIn
    {
        Succeeded,
        NetworkError,
        Failed,
    };

    engine::Task<void> InitializeAsync();
    engine::Task<SignIn> SignInOnce();
    engine::Task<void> RetrySignIn();
    void SetSignedInUser(const sdk::AuthUser& user);
    void MarkReady();
    void Run(std::function<void()> operation);
    void Log(const std::string& eventType, const std::vector<sdk::EventParameter>& parameters);

    std::shared_ptr<sdk::ICloudAnalyticsPlatform> analytics_;
    std::shared_ptr<sdk::IAuthPlatform> auth_;
    std::shared_ptr<sdk::ICrashReporter> crash_;
    Options options_;
    ServiceLog log_{"Analytics", PackageLogTags::Analytics};
    std::atomic<bool> initialized_{false};
    std::string userId_;
    std::deque<std::function<void()>> pending_;
    size_t dropped_ = 0;
    engine::Event<std::string> onUserIdChanged_;
    std::shared_ptr<engine::ILogSink> logSink_;
    engine::Task<void> start_;
    engine::Task<void> retry_;
    engine::LifeOwner life_; // last: member tasks end before the members they use go
};

} // namespace QuillGames
