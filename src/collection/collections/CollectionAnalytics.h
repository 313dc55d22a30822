#pragma once

#include <string>

namespace Cretavale::Collections
{

// The three analytics events of collection items.
class CollectionAnalytics
{
public:
    // "fobject_available": a generated digsite placed at least one collection item.
    static void SendCollectionItemAvailableEvent(int bonesAmount, int amberAmount, int collectionItemAmount);
    // "fobject_found": fossils still buried, current energy, whether energy was refilled during the dig.
    static void SendCollectionItemFoundEvent(int bonesLeft, int energyLeft, bool usedMoreEnergy);
    // "fobject_analyzed": at the end of a collection-item box reveal.
    static void SendCollectionItemRevealedEvent(const std::string& itemName, const std::string& collectionName,
                                                int mcRewarded, bool convertedToCurrency);
};

} // namespace Cretavale::Collections
