#pragma once

#include "collection/collections/Collection.h"
#include "engine/async/Task.h"

#include <memory>
#include <vector>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale::Collection
{

class ICollectionProvider
{
public:
    virtual ~ICollectionProvider() = default;
    virtual engine::Task<std::vector<std::shared_ptr<Collection>>> GetCollections() = 0;
};

// The collections of the remote value "AvailableCollections", each joined to its local records: the collection's
// record at its address and the item records of its label. An item without a local record is logged and left
// out; a collection whose id is not a plain name ([A-Za-z0-9_-]) or whose records do not load is logged and
// left out.
class RemoteConfigCollectionProvider final : public ICollectionProvider
{
public:
    static constexpr const char* CollectionAddressFormat =
        "Assets/_Cretavale/Scriptable Objects/CollectionItems/{0}.asset";
    static constexpr const char* ItemLabelPrefix = "Collection_";

    explicit RemoteConfigCollectionProvider(std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig);

    engine::Task<std::vector<std::shared_ptr<Collection>>> GetCollections() override;

    // The record read by GetCollections.
    const AvailableCollectionsConfig& Remote() const { return remote; }

    static bool IsPlainId(std::string_view id);
    static std::string CollectionAddress(std::string_view collectionId);

private:
    static engine::Task<std::shared_ptr<Collection>> LoadCollection(CollectionConfig config);

    std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig_;
    AvailableCollectionsConfig remote;
};

} // namespace Cretavale::Collection
