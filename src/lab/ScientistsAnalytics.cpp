/*
 * Looks up the analytics at each call, so a service registered later is picked up and an event
 * raised before that is dropped without an error.
 */
#include "lab/ScientistsAnalytics.h"

#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"

namespace Cretavale::Lab
{

void ScientistsAnalytics::SendScientistsPurchasedEvent(const std::string& location, int amount)
{
    auto analytics = ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>();
    if (!analytics)
        return;
    analytics->SendEvent(PurchasedEvent, {QuillGames::AnalyticsParameter("purchase_location", location),
                                          QuillGames::AnalyticsParameter("workers_source", amount)});
}

} // namespace Cretavale::Lab
