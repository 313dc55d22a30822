#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Cretavale::Digsite
{

class IDigsiteAmberSource;

// What the dig asks of the collections: whether a digsite may hold a collection item and, when one is
// uncovered, which item it is. Implemented over the collection service (CollectionServiceSource); a test may
// register its own. Main thread only.
class IDigsiteCollectionSource
{
public:
    virtual ~IDigsiteCollectionSource() = default;

    virtual bool MaySpawnCollectableItem(int32_t expeditionId) const = 0;
    virtual bool TryLuckProtectCollectionItemAppearance(int32_t expeditionId) = 0;
    // False when the digsite has no eligible item.
    virtual bool TryGetEligibleItemForDigsite(int32_t expeditionId, std::string& itemId, std::string& collectionId) = 0;
};

// The registered IDigsiteCollectionSource, else one over the registered collection service; null without either.
std::shared_ptr<IDigsiteCollectionSource> FindCollectionSource();
// The registered IDigsiteAmberSource, or null.
std::shared_ptr<IDigsiteAmberSource> FindAmberSource();

} // namespace Cretavale::Digsite
