/*
 * Turns the caller's numbers and names into the named parameters of three analytics events and
 * hands them straight to SendAnalyticsEvent; nothing is counted, checked or kept here, so the
 * values must be final at the call.
 */
#include "collection/collections/CollectionAnalytics.h"

#include "services/analytics/SendAnalyticsEvent.h"

namespace Cretavale::Collections
{

using QuillGames::AnalyticsParameter;

// All three arguments are ints, so swapped ones still compile and are reported under the wrong
// parameter name.
void CollectionAnalytics::SendCollectionItemAvailableEvent(int bonesAmount, int amberAmount, int collectionItemAmount)
{
    QuillGames::SendAnalyticsEvent("fobject_available", {AnalyticsParameter("bones_qty", bonesAmount),
                                                         AnalyticsParameter("amber_qty", amberAmount),
                                                         AnalyticsParameter("fobject_qty", collectionItemAmount)});
}

void CollectionAnalytics::SendCollectionItemFoundEvent(int bonesLeft, int energyLeft, bool usedMoreEnergy)
{
    QuillGames::SendAnalyticsEvent("fobject_found", {AnalyticsParameter("bones_left", bonesLeft),
                                                     AnalyticsParameter("energy_left", energyLeft),
                                                     AnalyticsParameter("more_energy_used", usedMoreEnergy)});
}

// The item name comes before the collection name; both are strings, so the compiler does not catch
// a swap.
void CollectionAnalytics::SendCollectionItemRevealedEvent(const std::string& itemName,
                                                          const std::string& collectionName, int mcRewarded,
                                                          bool convertedToCurrency)
{
    QuillGames::SendAnalyticsEvent(
        "fobject_analyzed",
        {AnalyticsParameter("fobject_name", itemName), AnalyticsParameter("fobjectcol_name", collectionName),
         AnalyticsParameter("mc_qty", mcRewarded), AnalyticsParameter("converted_to_currency", convertedToCurrency)});
}

} // namespace Cretavale::Collections
