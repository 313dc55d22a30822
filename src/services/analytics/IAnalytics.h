#pragma once

#include "services/analytics/AnalyticsParameter.h"

#include <string>
#include <vector>

namespace QuillGames
{

// Analytics events with named parameters, and user properties. Main thread only.
class IAnalytics
{
public:
    virtual ~IAnalytics() = default;
    virtual void SetScreen(const std::string& screenName) = 0;
    virtual void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) = 0;
    virtual void IncrementUserProperty(const std::string& propertyName, int increment) = 0;
    virtual void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters) = 0;
    virtual void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                                 const std::string& unitId, const std::string& placementId) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // One per backend, in backend order.
    virtual std::vector<std::string> GetUserIds() = 0;
    // Practically unique; for transaction and request ids, never for secrets.
    virtual std::string GenerateUniqueString() = 0;
    virtual void SetUserTrackingConsent(bool agreed) = 0;
};

} // namespace QuillGames
