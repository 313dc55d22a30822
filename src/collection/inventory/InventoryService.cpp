/*
 * Answers questions about the player's finds by scanning the in-memory caches of the save it
 * holds, and hands changes to that same save. Adding a find goes through the save first and raises
 * events afterwards, so a listener that queries the service already meets the updated caches. List
 * queries return shared pointers to the cached records, so a change made through a result is seen
 * by later queries. The small filter functions at the top are shared by the queries, which keeps
 * the meaning of the lab and revealed flags the same for fossils and collection items.
 */
#include "collection/inventory/InventoryService.h"

namespace Cretavale::Inventory
{

namespace
{
// Each flag only excludes records, so both off lets everything pass and both on lets nothing pass:
// a revealed record fails onlyInLab and an unrevealed one fails onlyRevealed.
bool PassesLabFilters(const CollectableData& record, bool onlyInLab, bool onlyRevealed)
{
    if (onlyRevealed && !record.Revealed())
        return false;
    if (onlyInLab && record.Revealed())
        return false;
    return true;
}

// A missing name and an empty name are opposite requests. With fossils "skull", "rib" and one
// without a name, std::nullopt finds only the last, "" finds all three and "rib" finds just the
// second.
bool MatchesBone(const FossilData& fossil, const std::optional<std::string_view>& name)
{
    if (!name)
        return !fossil.Fossil().has_value();
    if (name->empty())
        return true;
    return fossil.Fossil() && *fossil.Fossil() == *name;
}

// The two ids are independent wildcards, so an item id given with an empty collection id matches
// that item id in whichever collection it occurs.
bool MatchesItem(const CollectionItemData& item, std::string_view collectionId, std::string_view itemId)
{
    return (collectionId.empty() || item.CollectionId() == collectionId) && (itemId.empty() || item.ItemId() == itemId);
}
} // namespace

engine::Task<std::shared_ptr<InventoryService>>
InventoryService::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider)
{
    std::shared_ptr<InventorySave> save = co_await InventorySave::Create(std::move(provider));
    co_return std::make_shared<InventoryService>(std::move(save));
}

// The methods use save_ without testing it, so the save passed in must not be null.
InventoryService::InventoryService(std::shared_ptr<InventorySave> save) : save_(std::move(save)) {}

void InventoryService::AddCollectableToInventory(const std::shared_ptr<CollectableData>& record)
{
    if (!record)
        return;
    // This has to come before the events, and it also decides what the revealed lookup below sees.
    save_->AddOrUpdateCollectable(record);
    // The casts below are unchecked and rely on Kind() agreeing with the record's real type.
    switch (record->Kind())
    {
    case CollectableKind::CollectionItem:
    {
        // Copies: a listener may change the record.
        const auto& item = static_cast<const CollectionItemData&>(*record);
        const std::string collectionId = item.CollectionId();
        const std::string itemId = item.ItemId();
        // Looked up after the record was cached and before any listener runs. A newly cached item
        // that is already revealed therefore finds itself and raises only OnCollectionItemAdded,
        // while an unrevealed item with no revealed twin raises both events.
        const bool revealedExists = IsCollectionItemRevealed(collectionId, itemId);
        OnCollectionItemAdded.Invoke(collectionId, itemId);
        if (!revealedExists)
            OnNewCollectionItemRevealed.Invoke(collectionId, itemId);
        break;
    }
    case CollectableKind::Fossil:
    {
        // A fossil still waiting in the lab is stored silently.
        if (!record->Revealed())
            break;
        const int32_t dinoId = static_cast<const FossilData&>(*record).DinosaurId();
        OnDinoFossilUncovered.Invoke(dinoId);
        // The dinosaur is marked unlocked after its whole box, so each fossil of a first box raises this.
        if (!HasDinoUnlocked(dinoId))
            OnNewDinoRevealed.Invoke(dinoId);
        break;
    }
    case CollectableKind::Amber:
    case CollectableKind::Unknown:
        break;
    }
}

// Nothing is announced on removal, so code that shows the inventory has to query again.
void InventoryService::RemoveCollectableFromInventory(const std::shared_ptr<CollectableData>& record)
{
    save_->RemoveCollectableFromSave(record);
}

void InventoryService::MarkCollectionItemAsViewed(CollectionItemData& item)
{
    save_->MarkCollectionItemAsViewed(item);
}

void InventoryService::TryMarkDinoAsUnlocked(int32_t dinoId)
{
    save_->TryAddUnlockedDino(dinoId);
}

std::vector<std::shared_ptr<FossilData>> InventoryService::GetOwnedFossils(bool onlyInLab, bool onlyRevealed,
                                                                           int32_t dinoId,
                                                                           std::optional<std::string_view> fossilName,
                                                                           int32_t fromBoxId) const
{
    // Cache order is kept, so without a dinosaur filter the result is sorted by id.
    std::vector<std::shared_ptr<FossilData>> found;
    auto consider = [&](const std::shared_ptr<FossilData>& fossil)
    {
        // The dinosaur is compared again even for the per-dinosaur list, because the test goes by
        // what the record says now and not by where it is indexed.
        if (PassesLabFilters(*fossil, onlyInLab, onlyRevealed) && (dinoId == -1 || fossil->DinosaurId() == dinoId) &&
            MatchesBone(*fossil, fossilName) && (fromBoxId == -1 || fossil->BoxId() == fromBoxId))
            found.push_back(fossil);
    };
    // A given dinosaur uses the index and touches only its own fossils; one without an index entry
    // yields an empty list.
    if (dinoId == -1)
    {
        for (const auto& fossil : save_->Fossils().All())
            consider(fossil);
    }
    else if (const auto* list = save_->FossilsOf(dinoId))
    {
        for (const auto& fossil : *list)
            consider(fossil);
    }
    return found;
}

std::vector<std::shared_ptr<AmberData>> InventoryService::GetOwnedAmbers(int32_t fromBoxId) const
{
    std::vector<std::shared_ptr<AmberData>> found;
    for (const auto& amber : save_->Ambers().All())
        if (fromBoxId == -1 || amber->BoxId() == fromBoxId)
            found.push_back(amber);
    return found;
}

std::vector<std::shared_ptr<CollectionItemData>>
InventoryService::GetOwnedCollectionItems(bool onlyInLab, bool onlyRevealed, std::string_view collectionId,
                                          std::string_view itemId, int32_t fromBoxId) const
{
    std::vector<std::shared_ptr<CollectionItemData>> found;
    for (const auto& item : save_->CollectionItems().All())
        if (PassesLabFilters(*item, onlyInLab, onlyRevealed) && MatchesItem(*item, collectionId, itemId) &&
            (fromBoxId == -1 || item->BoxId() == fromBoxId))
            found.push_back(item);
    return found;
}

// Stops at the first match and builds no list, which makes it cheaper than testing whether
// GetOwnedCollectionItems is empty.
bool InventoryService::HasAnyOwnedCollectionItem(bool onlyInLab, bool onlyRevealed, std::string_view collectionId,
                                                 std::string_view itemId) const
{
    for (const auto& item : save_->CollectionItems().All())
        if (PassesLabFilters(*item, onlyInLab, onlyRevealed) && MatchesItem(*item, collectionId, itemId))
            return true;
    return false;
}

bool InventoryService::IsCollectionUnlocked(std::string_view collectionId) const
{
    // An empty id would match every collection.
    return !collectionId.empty() && HasAnyOwnedCollectionItem(false, true, collectionId);
}

// Both ids are compared exactly. Unlike in MatchesItem, an empty id here is no wildcard and
// matches only an item whose id is empty.
bool InventoryService::IsCollectionItemRevealed(std::string_view collectionId, std::string_view itemId) const
{
    for (const auto& item : save_->CollectionItems().All())
        if (item->Revealed() && item->CollectionId() == collectionId && item->ItemId() == itemId)
            return true;
    return false;
}

bool InventoryService::AreAllRevealedCollectionItemsViewed() const
{
    // One revealed item not yet viewed settles the answer; unrevealed items are passed over
    // whatever their viewed flag says.
    for (const auto& item : save_->CollectionItems().All())
        if (item->Revealed() && !item->WasViewed())
            return false;
    return true;
}

std::vector<std::shared_ptr<CollectableData>> InventoryService::GetAllOwnedCollectables(bool onlyInLab,
                                                                                        bool onlyRevealed) const
{
    std::vector<std::shared_ptr<CollectableData>> all;
    for (const auto& fossil : save_->Fossils().All())
        if (PassesLabFilters(*fossil, onlyInLab, onlyRevealed))
            all.push_back(fossil);
    // Ambers depend on onlyInLab alone and skip the shared filter. With both flags set the result
    // is therefore just the ambers, and with both off it holds fossils and collection items but no
    // ambers.
    if (onlyInLab)
        for (const auto& amber : save_->Ambers().All())
            all.push_back(amber);
    for (const auto& item : save_->CollectionItems().All())
        if (PassesLabFilters(*item, onlyInLab, onlyRevealed))
            all.push_back(item);
    return all;
}

int InventoryService::GetOwnedFossilsCount(bool onlyRevealed, bool onlyInLab, int32_t dinoId) const
{
    int count = 0;
    // The filter takes the lab flag first, the reverse of this method's parameters. Both are bool,
    // so the compiler would not notice a mix-up.
    ForEachFossil(dinoId, [&](const FossilData& fossil)
                  { count += PassesLabFilters(fossil, onlyInLab, onlyRevealed) ? 1 : 0; });
    return count;
}

bool InventoryService::DinoHasFossil(int32_t dinoId, std::string_view fossilPartName) const
{
    // ForEachFossil cannot be stopped early, so the flag remembers a hit and the remaining fossils
    // skip the comparison. An empty part name is no wildcard here, and dinosaur -1 searches all
    // fossils.
    bool found = false;
    ForEachFossil(dinoId, [&](const FossilData& fossil)
                  { found = found || (fossil.Revealed() && fossil.Fossil() && *fossil.Fossil() == fossilPartName); });
    return found;
}

void InventoryService::SaveAllInventoryToDatabase()
{
    save_->SaveEverything();
}

int32_t InventoryService::GetLatestCollectableId(const CollectableData& record) const
{
    // Numbering is separate for each kind, so a fossil and an amber may share an id. With fossils
    // 1, 2 and 7 this gives 8 and GenerateUniqueCollectableId gives 9; nothing is reserved, so
    // asking twice without adding a record gives the same number.
    switch (record.Kind())
    {
    case CollectableKind::Fossil:
        return save_->Fossils().MaxId() + 1;
    case CollectableKind::Amber:
        return save_->Ambers().MaxId() + 1;
    case CollectableKind::CollectionItem:
        return save_->CollectionItems().MaxId() + 1;
    case CollectableKind::Unknown:
        break;
    }
    // An unknown kind has no cache to ask and gets 0.
    return 0;
}

} // namespace Cretavale::Inventory
