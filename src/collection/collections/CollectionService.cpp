/*
 * Assembles the collections feature from remote values, local records and saves, then answers
 * questions about it. Create does the asynchronous work and hands the finished pieces to the
 * constructor, which adds the appearance controller. Spawning runs in steps: whether a digsite may
 * hold an item, whether one appears by chance, and which one the loot picker yields. Completion is
 * worked out from the inventory at each call, and only the taking of a reward is looked up in
 * CollectionSave.
 */
#include "collection/collections/CollectionService.h"

#include "collection/collections/CollectionSaves.h"
#include "collection/inventory/InventoryService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>

namespace Cretavale::Collection
{

using ServiceLocator::GameServices;

engine::Task<std::shared_ptr<CollectionService>>
CollectionService::Create(std::shared_ptr<Inventory::InventoryService> inventoryService,
                          std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                          std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig)
{
    // With neither a given nor a registered configuration the pointer stays null, and the read
    // below then counts as a missing value instead of failing.
    if (!remoteConfig)
        remoteConfig = GameServices::GetService<QuillGames::IRemoteConfig>();
    std::optional<CollectionDigsitesBalancingConfig> read =
        remoteConfig ? remoteConfig->GetValue<CollectionDigsitesBalancingConfig>(CollectionDigsitesBalancingConfig::Key)
                     : std::nullopt;
    if (!read)
        engine::Log::Error("[CollectionService] The remote value \"CollectionDigsitesBalancing\" has no record; no "
                           "collection item appears by chance",
                           "collections");
    Parts parts;
    parts.inventoryService = std::move(inventoryService);
    // Falls back to a default-made config, so the balancing pointer is never null; the constructor
    // and BalancingConfig dereference it without a check.
    parts.balancing =
        std::make_shared<const CollectionDigsitesBalancingConfig>(read.value_or(CollectionDigsitesBalancingConfig{}));
    parts.provider = std::make_unique<RemoteConfigCollectionProvider>(std::move(remoteConfig));
    remoteConfig.reset();
    // This call also fills the provider's Remote() record, which DigsiteToUnlock, AnalysisDuration
    // and RepeatedObjectReward read later. It has to finish before the index below is built from
    // its result.
    parts.collections = co_await parts.provider->GetCollections();
    parts.itemsByDigsite =
        std::make_shared<const ItemsByDigsite>(InitializeItemsAvailableInDigsitesDict(parts.collections));
    // The provider is copied here because the loot picker still needs it; the next call is its
    // last use and takes it by move.
    parts.appearanceSave = co_await CollectionItemAppearanceSave::Create(databaseProvider);
    parts.lootPicker = co_await CollectionItemLootPicker::Create(std::move(databaseProvider), parts.inventoryService,
                                                                 parts.balancing, parts.itemsByDigsite);
    co_return std::make_shared<CollectionService>(std::move(parts));
}

CollectionService::CollectionService(Parts parts)
    : collections_(std::move(parts.collections)), itemsByDigsite_(std::move(parts.itemsByDigsite)),
      inventoryService_(std::move(parts.inventoryService)), balancing_(std::move(parts.balancing)),
      provider_(std::move(parts.provider)), lootPicker_(std::move(parts.lootPicker))
{
    // Uses the member collections_, since parts.collections has already been moved from. Create
    // passes the index it shares with the loot picker, so this branch serves callers that build
    // Parts without one.
    if (!itemsByDigsite_)
        itemsByDigsite_ = std::make_shared<const ItemsByDigsite>(InitializeItemsAvailableInDigsitesDict(collections_));
    appearanceController_ = std::make_unique<Digsite::Collectables::CollectableAppearanceController>(
        *balancing_, std::move(parts.appearanceSave));
}

// Turns the item-to-digsites lists around. If item A lists digsites 1 and 2 and item B lists 2,
// the result is 1 with A, and 2 with A then B. A digsite that no item lists gets no key, which the
// lookups below read as no candidates.
ItemsByDigsite
CollectionService::InitializeItemsAvailableInDigsitesDict(const std::vector<std::shared_ptr<Collection>>& collections)
{
    ItemsByDigsite map;
    for (const auto& collection : collections)
        for (const auto& item : collection->Items())
            for (int32_t digsite : item->AvailableInDigsites())
            {
                auto& set = map[digsite];
                // Guards against an item that names the same digsite twice, which would otherwise
                // enter the list again and be counted twice as a candidate. The search is linear
                // over that digsite's candidates.
                if (std::find(set.begin(), set.end(), item) == set.end())
                    set.push_back(item);
            }
    return map;
}

// Looks the save up at each call instead of holding it. The result can be null, and
// CollectionHasRewardToCollect checks for that.
std::shared_ptr<CollectionSave> CollectionService::Save() const
{
    return GameServices::GetService<CollectionSave>();
}

bool CollectionService::HasAnyItem() const
{
    return inventoryService_->HasAnyOwnedCollectionItem(false, true);
}

std::shared_ptr<Collection> CollectionService::GetCollection(std::string_view collectionId) const
{
    for (const auto& collection : collections_)
        if (collection->Id() == collectionId)
            return collection;
    engine::Log::Error("Could not find collection with id '" + std::string(collectionId) + "'", "collections");
    return nullptr;
}

std::vector<CollectionItemPtr> CollectionService::GetPossibleItemsInDigsite(int32_t digsiteId) const
{
    // Uses find rather than the index operator, because the map is const and an unknown digsite
    // must not gain an entry.
    auto found = itemsByDigsite_->find(digsiteId);
    return found == itemsByDigsite_->end() ? std::vector<CollectionItemPtr>{} : found->second;
}

int CollectionService::GetItemCandidatesCountInDigsite(int32_t digsiteId) const
{
    auto found = itemsByDigsite_->find(digsiteId);
    return found == itemsByDigsite_->end() ? 0 : static_cast<int>(found->second.size());
}

bool CollectionService::MaySpawnCollectableItem(int32_t digsiteIndex) const
{
    if (GetItemCandidatesCountInDigsite(digsiteIndex) == 0)
        return false;
    // The index counts from zero and the configured number from one: with DigsiteToUnlock at 5,
    // index 4 passes even for a player who owns nothing yet. That digsite is how the first item
    // can be found.
    return HasAnyItem() || digsiteIndex + 1 == DigsiteToUnlock();
}

bool CollectionService::TryLuckProtectCollectionItemAppearance(int32_t digsiteId)
{
    const auto chances = balancing_->ChancesOf(digsiteId);
#if CRETAVALE_DEV_BUILD
    // Stands before the check for chances, so a forced digsite needs no chances of its own.
    if (forceCollectionItemAppearanceOnDigsites)
        return true;
#endif
    // Without chances of its own the digsite gets no item and leaves the streaks as they are.
    if (!chances)
        return false;
    return appearanceController_->TryLuckProtectCollectableAppearance(chances->AppearChance);
}

bool CollectionService::TryGetEligibleItemForDigsite(int32_t digsiteId, CollectionItemPtr& item)
{
    return lootPicker_->TryGetEligibleItemForDigsite(digsiteId, item);
}

bool CollectionService::IsNew(std::string_view collectionId, std::string_view itemId) const
{
    return !inventoryService_->IsCollectionItemRevealed(collectionId, itemId);
}

int CollectionService::GetNumCollectedObjectsFromCollection(std::string_view collectionId) const
{
    // An empty id counts as no collection and is not handed to the inventory as a filter.
    if (collectionId.empty())
        return 0;
    return static_cast<int>(inventoryService_->GetOwnedCollectionItems(false, true, collectionId).size());
}

bool CollectionService::HasAnyItemFromCollection(std::string_view collectionId) const
{
    return GetNumCollectedObjectsFromCollection(collectionId) != 0;
}

bool CollectionService::IsCollectionComplete(std::string_view collectionId) const
{
    std::shared_ptr<Collection> collection;
    // Searches by itself instead of calling GetCollection, which would log an error; here an
    // unknown id is simply not complete.
    for (const auto& candidate : collections_)
        if (candidate->Id() == collectionId)
        {
            collection = candidate;
            break;
        }
    if (!collection)
        return false;
    // Every item of the collection revealed: records of items the collection no longer lists do not count.
    for (const auto& item : collection->Items())
        if (!inventoryService_->IsCollectionItemRevealed(collection->Id(), item->Id()))
            return false;
    return true;
}

bool CollectionService::CollectionHasRewardToCollect(std::string_view collectionId) const
{
    if (!IsCollectionComplete(collectionId))
        return false;
    // Without a registered save the answer is no, so no reward is offered whose collection could
    // not be recorded.
    auto save = Save();
    return save && !save->DidCollectRewards(std::string(collectionId));
}

bool CollectionService::HasAnyRewardToCollect() const
{
    // Stops at the first collection with an open reward, so later ones are not asked.
    for (const auto& collection : collections_)
        if (CollectionHasRewardToCollect(collection->Id()))
            return true;
    return false;
}

} // namespace Cretavale::Collection
