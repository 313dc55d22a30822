/*
 * Reports a dig's amber to analytics, each method sending one event with its arguments as named
 * parameters and keeping no state.
 */
#include "digsite/expedition/amber/AmberAnalytics.h"

#include "services/analytics/SendAnalyticsEvent.h"

namespace Cretavale::AmberSystem
{

using QuillGames::AnalyticsParameter;

void AmberAnalytics::SendAmberAvailableAnalytics(int fossilAmount, int amberAmount)
{
    QuillGames::SendAnalyticsEvent("amber_available", {AnalyticsParameter("bones_qty", fossilAmount),
                                                       AnalyticsParameter("amber_qty", amberAmount)});
}

void AmberAnalytics::SendAmberFoundAnalytics(int fossilsRemaining, int energyRemaining, bool usedMoreEnergy)
{
    // The quoted names, not the C++ ones, identify the event and its values to whoever reads them,
    // so renaming an argument leaves the reported data unchanged.
    QuillGames::SendAnalyticsEvent("amber_found", {AnalyticsParameter("bones_left", fossilsRemaining),
                                                   AnalyticsParameter("energy_left", energyRemaining),
                                                   AnalyticsParameter("more_energy_used", usedMoreEnergy)});
}

} // namespace Cretavale::AmberSystem
