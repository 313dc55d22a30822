/*
 * Builds the playable collections by joining the remote list with local asset records.
 * GetCollections walks the remote configs in order and awaits LoadCollection for each, so the
 * loads run one after another and the result keeps the remote order. A null from LoadCollection
 * means that one collection is skipped while the rest go on. Items are joined by id, taking their
 * digsites from the remote side and their icon and name key from the local record.
 */
#include "collection/collections/RemoteConfigCollectionProvider.h"

#include "engine/assets/Addressables.h"
#include "engine/log/Log.h"
#include "services/remote-config/IRemoteConfig.h"

#include <cctype>

namespace Cretavale::Collection
{

namespace
{
constexpr const char* Channel = "collections";
}

RemoteConfigCollectionProvider::RemoteConfigCollectionProvider(std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig)
    : remoteConfig_(std::move(remoteConfig))
{
}

// The id becomes part of an asset label and an asset address, so anything that could change the
// shape of a path, such as a slash or a dot, is refused. Accepted ids have 1 to 64 characters.
bool RemoteConfigCollectionProvider::IsPlainId(std::string_view id)
{
    if (id.empty() || id.size() > 64)
        return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            return false;
    return true;
}

std::string RemoteConfigCollectionProvider::CollectionAddress(std::string_view collectionId)
{
    std::string address = CollectionAddressFormat;
    // Replaces the three characters of the placeholder, so an id of "fossils" ends in
    // "CollectionItems/fossils.asset". The format has to contain "{0}": otherwise find returns
    // npos and replace throws.
    address.replace(address.find("{0}"), 3, collectionId);
    return address;
}

engine::Task<std::vector<std::shared_ptr<Collection>>> RemoteConfigCollectionProvider::GetCollections()
{
    std::optional<AvailableCollectionsConfig> read =
        remoteConfig_ ? remoteConfig_->GetValue<AvailableCollectionsConfig>(AvailableCollectionsConfig::Key)
                      : std::nullopt;
    if (!read)
        engine::Log::Error("[CollectionService] The remote value \"AvailableCollections\" has no record; the game "
                           "goes without collections",
                           Channel);
    // Stored even when nothing was read, so Remote() then returns the defaults of the config.
    remote = read.value_or(AvailableCollectionsConfig{});
    std::vector<std::shared_ptr<Collection>> collections;
    // Copied: the record stays as read while the loads run.
    const std::vector<CollectionConfig> configs = remote.CollectionConfigs;
    for (const auto& config : configs)
    {
        // Checked before any load, so a refused id never reaches a label or an address.
        if (!IsPlainId(config.CollectionId))
        {
            engine::Log::Error("[CollectionService] The collection id \"" + config.CollectionId +
                                   "\" is not a plain name; the collection is left out",
                               Channel);
            continue;
        }
        std::shared_ptr<Collection> collection = co_await LoadCollection(config);
        if (collection)
            collections.push_back(std::move(collection));
    }
    co_return collections;
}

engine::Task<std::shared_ptr<Collection>> RemoteConfigCollectionProvider::LoadCollection(CollectionConfig config)
{
    auto itemsHandle = engine::Addressables::LoadAssetsAsync<CollectionItemSO>(
        std::string(ItemLabelPrefix) + config.CollectionId, nullptr, true);
    std::vector<std::shared_ptr<CollectionItemSO>> records = co_await itemsHandle.Task();
    // The status is known only after the wait above. A failed load gives up the whole collection
    // instead of building it from part of its items.
    if (itemsHandle.Status() != engine::AsyncOperationStatus::Succeeded)
    {
        engine::Log::Error("[CollectionService] The items of the collection \"" + config.CollectionId +
                               "\" did not load; the collection is left out",
                           Channel);
        co_return nullptr;
    }
    auto localHandle = engine::Addressables::LoadAssetAsync<CollectionSO>(CollectionAddress(config.CollectionId));
    std::shared_ptr<CollectionSO> local = co_await localHandle.Task();
    if (localHandle.Status() != engine::AsyncOperationStatus::Succeeded || !local)
    {
        // The item records are already loaded at this point, so this early way out has to give
        // them back itself.
        engine::Addressables::Release(itemsHandle);
        engine::Log::Error("[CollectionService] The collection \"" + config.CollectionId +
                               "\" has no local record; the collection is left out",
                           Channel);
        co_return nullptr;
    }
    std::vector<CollectionItemPtr> items;
    // Goes by the remote list, which sets the order of the items and with it the order of
    // candidates per digsite. A local record that the remote list does not name is left unused.
    for (const auto& itemConfig : config.CollectionItemsItemConfigs)
    {
        std::shared_ptr<CollectionItemSO> record;
        for (const auto& candidate : records)
            if (candidate && candidate->Id == itemConfig.CollectionItemId)
            {
                record = candidate;
                break;
            }
        if (!record)
        {
            engine::Log::Info("ATTENTION! The 'collections' remote config has an item that doesn't exist: " +
                                  itemConfig.CollectionItemId,
                              Channel);
            continue;
        }
        // The collection id comes from the local record, not from the remote config. The icon is
        // cloned so that the item holds a reference of its own when the group is released below.
        items.push_back(std::make_shared<const CollectionItem>(record->Id, local->Id, record->Icon.Clone(),
                                                               record->NameLocaleKey, itemConfig.AvailableInDigsites));
    }
    // The items keep their ids, keys and sprite references; the records go back as a group.
    engine::Addressables::Release(itemsHandle);
    // Without a single item it would count as complete at once and pay its reward for nothing.
    if (items.empty())
    {
        engine::Log::Error("[CollectionService] The collection \"" + config.CollectionId +
                               "\" has no item with a local record; the collection is left out",
                           Channel);
        co_return nullptr;
    }
    // The config is this coroutine's own copy, so it can be moved into the collection without
    // touching the provider's remote record.
    co_return std::make_shared<Collection>(std::move(config), std::move(local), std::move(items));
}

} // namespace Cretavale::Collection
