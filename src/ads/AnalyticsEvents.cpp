/*
 * Builds the ad events and hands them to the analytics service passed in. SendImpression creates
 * an id and stores it for the run; the clicked and completed events read that same id, which ties
 * the three together. They must therefore be sent after their impression and before the next one
 * replaces the id.
 */
#include "ads/AnalyticsEvents.h"

#include "framework/ServiceContainer.h"

#include <cstdio>
#include <random>

namespace QuillGames::MaxMediator
{
namespace
{
struct ImpressionState
{
    std::string impressionId;
};

// The id lives in the run's container, so a new run starts with an empty one. The static string
// serves calls made while no container exists.
std::string& CurrentImpressionId()
{
    static std::string withoutRun;
    auto* container = ServiceLocator::ServiceContainer::Current();
    return container ? container->State<ImpressionState>().impressionId : withoutRun;
}
} // namespace

// The reference follows the stored id and changes with the next impression; copy it to keep one.
const std::string& AnalyticsEvents::ImpressionId()
{
    return CurrentImpressionId();
}

// Two 64-bit random numbers supply the digits, then the fixed bits are forced in. If high ends in
// abcd it becomes 4bcd, which puts the version digit at the start of the third group. If low
// begins with ff it becomes bf, so the fourth group starts with 8, 9, a or b.
std::string AnalyticsEvents::NewGuid()
{
    // One generator per thread, seeded on first use, so no lock is needed.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    uint64_t high = generator();
    uint64_t low = generator();
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull; // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;   // RFC 4122 variant
    // 32 digits, 4 dashes and the closing null.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

void AnalyticsEvents::SendCacheCompleted(IAnalytics& analytics, const std::string& adType, double loadTimeMs,
                                         bool completed)
{
    analytics.SendEvent("ql_ads_cache_completed", {{"qadnetwork", AdNetwork},
                                                   {"qadtype", adType},
                                                   {"qcache_load_time", loadTimeMs},
                                                   {"qcache_completed", completed ? 1 : 0},
                                                   {"qcache_request_id", analytics.GenerateUniqueString()},
                                                   {"qbackfill_index", 0}});
}

void AnalyticsEvents::SendImpression(IAnalytics& analytics, const std::string& adType, const std::string& placementId,
                                     int sessionOrder, int sessionPlacementOrder, int userOrder)
{
    // Replaced before the event is built, because the event carries the new id.
    CurrentImpressionId() = NewGuid();
    analytics.SendEvent("ql_ads_impression", {{"qadnetwork", AdNetwork},
                                              {"qadnetwork_order", 0},
                                              {"qadtype", adType},
                                              {"qadlocation", placementId},
                                              {"qadsession_order", sessionOrder},
                                              {"qadsession_loc_order", sessionPlacementOrder},
                                              {"qaduser_order", userOrder},
                                              {"qimpression_id", CurrentImpressionId()}});
}

void AnalyticsEvents::SendLostImpression(IAnalytics& analytics, const std::string& placementId,
                                         const std::string& adType)
{
    analytics.SendEvent("ql_ads_lost_impression", {{"qadlocation", placementId}, {"qadtype", adType}});
}

void AnalyticsEvents::SendImpressionClicked(IAnalytics& analytics)
{
    analytics.SendEvent("ql_ads_impression_clicked", {{"qimpression_id", CurrentImpressionId()}});
}

void AnalyticsEvents::SendImpressionCompleted(IAnalytics& analytics, bool complete)
{
    // Before the first impression the id sent here is empty.
    analytics.SendEvent("ql_ads_impression_completed",
                        {{"qimpression_id", CurrentImpressionId()}, {"complete", complete ? 1 : 0}});
}

void AnalyticsEvents::SendRevenue(IAnalytics& analytics, const std::string& adType, const sdk::AdInfo& adInfo)
{
    // One list serves both events, so their values cannot drift apart; the last call passes the
    // revenue again as separate arguments, with the placement added.
    const std::vector<AnalyticsParameter> parameters{{"ad_platform", AdNetwork},
                                                     {"ad_source", adInfo.networkName},
                                                     {"ad_unit_name", adInfo.adUnitIdentifier},
                                                     {"ad_format", adType},
                                                     {"currency", "USD"},
                                                     {"value", adInfo.revenue}};
    analytics.SendEvent("ql_ad_impression_revenue", parameters);
    analytics.SendEvent("ad_impression", parameters);
    analytics.LogAdImpression(adInfo.revenue, "USD", adInfo.networkName, adInfo.adUnitIdentifier, adInfo.placement);
}

} // namespace QuillGames::MaxMediator
