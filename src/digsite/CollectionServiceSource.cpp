/*
 * Gives the dig its source of collection items from the service registry. FindCollectionSource
 * prefers a registered IDigsiteCollectionSource and otherwise wraps the collection service in an
 * adapter that forwards the dig's questions to it; FindAmberSource looks up its interface with no
 * such fallback.
 */
#include "collection/collections/CollectionService.h"
#include "digsite/IDigsiteAmberSource.h"
#include "digsite/IDigsiteCollectionSource.h"
#include "framework/GameServices.h"

namespace Cretavale::Digsite
{

namespace
{
class CollectionServiceSource final : public IDigsiteCollectionSource
{
public:
    explicit CollectionServiceSource(std::shared_ptr<Collection::CollectionService> service)
        : service_(std::move(service))
    {
    }

    bool MaySpawnCollectableItem(int32_t expeditionId) const override
    {
        return service_->MaySpawnCollectableItem(expeditionId);
    }
    bool TryLuckProtectCollectionItemAppearance(int32_t expeditionId) override
    {
        return service_->TryLuckProtectCollectionItemAppearance(expeditionId);
    }
    bool TryGetEligibleItemForDigsite(int32_t expeditionId, std::string& itemId, std::string& collectionId) override
    {
        // A refusal and a yes without an item both count as none, and the caller's two strings are
        // then left untouched.
        Collection::CollectionItemPtr item;
        if (!service_->TryGetEligibleItemForDigsite(expeditionId, item) || !item)
            return false;
        itemId = item->Id();
        collectionId = item->CollectionId();
        return true;
    }

private:
    std::shared_ptr<Collection::CollectionService> service_;
};
} // namespace

std::shared_ptr<IDigsiteCollectionSource> FindCollectionSource()
{
    using ServiceLocator::GameServices;
    if (auto source = GameServices::GetService<IDigsiteCollectionSource>())
        return source;
    // A new adapter is built on each call that gets here; that loses nothing, since its only state
    // is the shared service.
    if (auto service = GameServices::GetService<Collection::CollectionService>())
        return std::make_shared<CollectionServiceSource>(std::move(service));
    return nullptr;
}

std::shared_ptr<IDigsiteAmberSource> FindAmberSource()
{
    return ServiceLocator::GameServices::GetService<IDigsiteAmberSource>();
}

} // namespace Cretavale::Digsite
