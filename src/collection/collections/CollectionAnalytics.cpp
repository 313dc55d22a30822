#include "collection/collections/CollectionAnalytics.h"

#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"

namespace Cretavale::Collections
{

using QuillGames::AnalyticsParameter;

namespace
{
void Send(const std::string& name, std::vector<AnalyticsParameter> parameters)
{
    if (auto analytics = ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent(name, parameters);
}
} // namespace

void CollectionAnalytics::SendCollectionItemAvailableEvent(int bonesAmount, int amberAmount, int collectionItemAmount)
{
    Send("fobject_available",
         {AnalyticsParameter("bones_qty", bonesAmount), AnalyticsParameter("amber_qty", amberAmount),
          AnalyticsParameter("fobject_qty", collectionItemAmount)});
}

void CollectionAnalytics::SendCollectionItemFoundEvent(int bonesLeft, int energyLeft, bool usedMoreEnergy)
{
    Send("fobject_found", {AnalyticsParameter("bones_left", bonesLeft), AnalyticsParameter("energy_left", energyLeft),
                           AnalyticsParameter("more_energy_used", usedMoreEnergy)});
}

void CollectionAnalytics::SendCollectionItemRevealedEvent(const std::string& itemName,
                                                          const std::string& collectionName, int mcRewarded,
                                                          bool convertedToCurrency)
{
    Send("fobject_analyzed",
         {AnalyticsParameter("fobject_name", itemName), AnalyticsParameter("fobjectcol_name", collectionName),
          AnalyticsParameter("mc_qty", mcRewarded), AnalyticsParameter("converted_to_currency", convertedToCurrency)});
}

} // namespace Cretavale::Collections
