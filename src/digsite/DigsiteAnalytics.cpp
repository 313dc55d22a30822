/*
 * Sends the amber event, with the bone and amber counts, through the registered analytics service;
 * when none is registered, the event is dropped without an error.
 */
#include "digsite/DigsiteAnalytics.h"

#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"

namespace Cretavale::Digsite
{

void DigsiteAnalytics::SendAmberAvailableAnalytics(int fossilAmount, int amberAmount)
{
    using QuillGames::AnalyticsParameter;
    if (auto analytics = ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent("amber_available", {AnalyticsParameter("bones_qty", fossilAmount),
                                                 AnalyticsParameter("amber_qty", amberAmount)});
}

} // namespace Cretavale::Digsite
