/*
 * Offers one analytics entry point over a list of shared backends. The owner adds the backends and
 * then calls Initialize; calls made through IAnalytics are passed on to them. The event checks,
 * the log line and the guarded loop stay private behind the overrides. The text buffer and the
 * random engine are plain members without a lock, so calls on one instance must not overlap
 * between threads.
 */
#pragma once

#include "services/ServiceLog.h"
#include "services/analytics/IAnalytics.h"
#include "services/analytics/IAnalyticsSystem.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace QuillGames
{

// Checks each event against the collection limits, logs it, and hands it to every backend in the order they
// were added. A backend that throws is logged and skipped; the others still get the call.
class AnalyticsService final : public IAnalytics
{
public:
    // These texts become the message of the thrown std::length_error, which SendEvent writes to
    // the error log.
    static constexpr const char* EventNameIsLargerThanLimitErrorMessage =
        "QLAnalytics: Event name is larger than limit";
    static constexpr const char* NumberOfEventParametersIsAboveLimitErrorMessage =
        "QLAnalytics: number of event parameters has passed the allowed limit";
    static constexpr const char* EventParameterNameIsLargerThanLimitErrorMessage =
        "QLAnalytics: Event parameter name is larger than limit";
    static constexpr const char* EventParameterValueIsLargerThanLimitErrorMessage =
        "QLAnalytics: Event parameter value is larger than limit";

    explicit AnalyticsService(std::shared_ptr<ILogger> logger = nullptr);

    // Appends to the list and ignores null; a backend added twice gets each call twice.
    void AddAnalyticsSystem(std::shared_ptr<IAnalyticsSystem> system);
    // Reaches only the backends added so far; one added later is not initialized by it.
    void Initialize();
    const std::vector<std::shared_ptr<IAnalyticsSystem>>& Systems() const { return analyticsSystems_; }

    void SetScreen(const std::string& screenName) override;
    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
    void IncrementUserProperty(const std::string& propertyName, int increment) override;
    void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters) override;
    void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                         const std::string& unitId, const std::string& placementId) override;
    void SetUserId(const std::string& userId) override;
    // One entry per backend, in the order they were added, empty where a backend threw.
    std::vector<std::string> GetUserIds() override;
    std::string GenerateUniqueString() override;
    void SetUserTrackingConsent(bool agreed) override;

    // The device part of GenerateUniqueString; a random id of this run unless set.
    void SetDeviceIdentifier(std::string id) { deviceIdentifier_ = std::move(id); }

private:
    const std::string& CreateEventLogString(const std::string& eventName,
                                            const std::vector<AnalyticsParameter>& eventParameters);
    static void ValidateEventName(const std::string& eventName);
    static void ValidateNumberOfParameters(const std::vector<AnalyticsParameter>& eventParameters);
    static void ValidateEventParameter(const AnalyticsParameter& parameter);
    void ForEach(const char* operation, const std::function<void(IAnalyticsSystem&)>& call);

    std::vector<std::shared_ptr<IAnalyticsSystem>> analyticsSystems_;
    ServiceLog log_{"Analytics", PackageLogTags::Analytics};
    // Scratch text shared by CreateEventLogString and GenerateUniqueString; the constructor
    // reserves 1000 characters to spare reallocations.
    std::string buffer_;
    std::string deviceIdentifier_;
    std::mt19937 random_;
};

} // namespace QuillGames
