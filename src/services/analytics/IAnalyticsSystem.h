/*
 * Declares what an analytics backend offers, so that callers can send events, user properties, ad
 * revenue and consent without knowing the SDK behind it.
 */
#pragma once

#include "services/analytics/AnalyticsParameter.h"

#include <map>
#include <string>
#include <vector>

namespace QuillGames
{

// One analytics backend.
class IAnalyticsSystem
{
public:
    virtual ~IAnalyticsSystem() = default;
    virtual void Initialize() = 0;
    virtual void SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters) = 0;
    // A map holds each name once, in sorted order; the vector overload keeps the caller's order
    // and may repeat a key.
    virtual void SendEvent(const std::string& eventType, const std::map<std::string, std::string>& parameters) = 0;
    virtual void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) = 0;
    virtual void SetScreen(const std::string& screenName) = 0;
    // Empty when the backend has none.
    virtual std::string GetUserId() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                                 const std::string& unitId, const std::string& placementId) = 0;
    // A backend may leave this empty, as SingularAnalytics does here and in SetUserProperty.
    virtual void IncrementUserProperty(const std::string& propertyName, int increment) = 0;
    virtual void SetUserTrackingConsent(bool agreed) = 0;
};

} // namespace QuillGames
