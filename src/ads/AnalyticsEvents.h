#pragma once

#include "sdk/ads/AdNetworkTypes.h"
#include "services/analytics/IAnalytics.h"

#include <string>

namespace QuillGames::MaxMediator
{

// The ad package's analytics events. Ad types are "interstitial" and "incentivizedInterstitial"; placements are
// the texts the callers of Show passed.
class AnalyticsEvents
{
public:
    static constexpr const char* AdNetwork = "MaxSdk";

    // The id of the latest impression of this run; empty before the first.
    static const std::string& ImpressionId();
    // A new random (version 4) GUID in its usual text form.
    static std::string NewGuid();

    static void SendCacheCompleted(IAnalytics& analytics, const std::string& adType, double loadTimeMs, bool completed);
    // Starts a new impression id.
    static void SendImpression(IAnalytics& analytics, const std::string& adType, const std::string& placementId,
                               int sessionOrder, int sessionPlacementOrder, int userOrder);
    static void SendLostImpression(IAnalytics& analytics, const std::string& placementId, const std::string& adType);
    static void SendImpressionClicked(IAnalytics& analytics);
    static void SendImpressionCompleted(IAnalytics& analytics, bool complete);
    // "ql_ad_impression_revenue" and "ad_impression" with one list, then the ad-impression record.
    static void SendRevenue(IAnalytics& analytics, const std::string& adType, const sdk::AdInfo& adInfo);
};

} // namespace QuillGames::MaxMediator
