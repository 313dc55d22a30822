/*
 * Looks the analytics service up on every call, so an event goes to whichever one is registered at
 * that moment.
 */
#include "services/analytics/SendAnalyticsEvent.h"

#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"

namespace QuillGames
{

void SendAnalyticsEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters)
{
    if (auto analytics = ServiceLocator::GameServices::GetService<IAnalytics>())
        analytics->SendEvent(name, parameters);
}

} // namespace QuillGames
