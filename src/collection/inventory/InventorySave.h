#pragma once

#include "collection/inventory/CollectableData.h"
#include "database/IDatabase.h"
#include "engine/async/Task.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <variant>
#include <vector>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Inventory
{

// The records of one kind, sorted by id (ids only grow, so new ones go to the end).
template <class TData> class CollectableCache
{
public:
    using Ptr = std::shared_ptr<TData>;

    Ptr Find(int32_t id) const
    {
        auto it = LowerBound(id);
        return it != records_.end() && (*it)->UniqueCollectableId() == id ? *it : nullptr;
    }
    // False, and nothing changes, when a record with that id is there.
    bool Insert(Ptr record)
    {
        auto it = LowerBound(record->UniqueCollectableId());
        if (it != records_.end() && (*it)->UniqueCollectableId() == record->UniqueCollectableId())
            return false;
        records_.insert(it, std::move(record));
        return true;
    }
    bool Erase(int32_t id)
    {
        auto it = LowerBound(id);
        if (it == records_.end() || (*it)->UniqueCollectableId() != id)
            return false;
        records_.erase(it);
        return true;
    }
    // The largest id held, 0 when there is none.
    int32_t MaxId() const { return records_.empty() ? 0 : std::max(0, records_.back()->UniqueCollectableId()); }
    const std::vector<Ptr>& All() const { return records_; }
    size_t Size() const { return records_.size(); }

private:
    typename std::vector<Ptr>::const_iterator LowerBound(int32_t id) const
    {
        return std::lower_bound(records_.begin(), records_.end(), id,
                                [](const Ptr& record, int32_t key) { return record->UniqueCollectableId() < key; });
    }

    std::vector<Ptr> records_;
};

// The write-through store of the finds: four caches that are the truth while the game runs, mirrored by the
// tables "CollectedFossilsDao", "CollectedAmbersDao", "CollectedCollectionItemsDao" and "UnlockedDinosaursDao".
//
// Writes go to the database worker at once and are not awaited; each request carries its own copy of the row.
// While SaveManager::onboardingAllowSave is off (a tutorial section) every write, deletes included, is held
// back in order; the caches still change, so the game plays on in memory. The held writes go to the database
// in one transaction at the next write made with saving allowed, or at the checkpoint SaveEverything, so a
// restart before that finds the last state written, never part of a section. Main thread only.
class InventorySave
{
public:
    static engine::Task<std::shared_ptr<InventorySave>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider);

    explicit InventorySave(std::shared_ptr<QuillGames::Database::IDatabase> database);

    // Null or unknown kind: nothing. Adds the record to its cache when its id is not there yet; a record whose
    // id is cached already leaves the cached object in place and gives it the record's row. Then saves the row.
    void AddOrUpdateCollectable(const std::shared_ptr<CollectableData>& record);
    // Inserts or replaces the record's row in its kind's table.
    void AddCollectableToSave(const CollectableData& record);
    void MarkCollectionItemAsViewed(CollectionItemData& item);
    void TryAddUnlockedDino(int32_t dinoId);
    void SaveAllUnlockedDinoIds();

    std::vector<std::shared_ptr<FossilData>> GetAllCollectedFossils() const { return fossils_.All(); }
    std::vector<std::shared_ptr<AmberData>> GetAllCollectedAmbers() const { return ambers_.All(); }
    std::vector<std::shared_ptr<CollectionItemData>> GetAllCollectedCollectionItems() const { return items_.All(); }
    std::vector<int32_t> GetAllUnlockedDinos() const { return {unlockedDinos_.begin(), unlockedDinos_.end()}; }
    bool IsDinoUnlocked(int32_t dinoId) const { return unlockedDinos_.contains(dinoId); }

    // Null, unknown kind or id not cached: nothing. Otherwise deletes the row and drops the record.
    void RemoveCollectableFromSave(const std::shared_ptr<CollectableData>& record);
    // Empties the four tables (ambers, fossils, collection items, unlocked dinosaurs, in that order) and drops
    // the held writes; the caches stay as they are.
    void ClearSave();

    // The checkpoint: with saving allowed, the held writes in order and then every record of every kind and
    // every unlocked dinosaur, in one transaction. With saving off, nothing.
    void SaveEverything();
    size_t HeldWriteCount() const { return held_.size(); }
    static bool SavingAllowed();

    // Views for the service's queries; no copies.
    const CollectableCache<FossilData>& Fossils() const { return fossils_; }
    const CollectableCache<AmberData>& Ambers() const { return ambers_; }
    const CollectableCache<CollectionItemData>& CollectionItems() const { return items_; }
    // The fossils of one dinosaur, by id; null when it has none.
    const std::vector<std::shared_ptr<FossilData>>* FossilsOf(int32_t dinoId) const;

    std::shared_ptr<QuillGames::Database::IDatabase> Database() const { return database_; }

private:
    using AnyRow =
        std::variant<CollectedFossilsDao, CollectedAmbersDao, CollectedCollectionItemsDao, UnlockedDinosaursDao>;
    struct Write
    {
        bool remove = false;
        AnyRow row;
    };

    void Fill(std::vector<CollectedFossilsDao> fossils, std::vector<CollectedAmbersDao> ambers,
              std::vector<CollectedCollectionItemsDao> items, std::vector<UnlockedDinosaursDao> unlocked);
    void Put(Write write);
    void FlushHeld();
    void Enqueue(std::vector<Write> writes);
    static AnyRow RowOf(const CollectableData& record);
    void IndexFossil(const std::shared_ptr<FossilData>& fossil);
    void UnindexFossil(int32_t id);

    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    CollectableCache<FossilData> fossils_;
    CollectableCache<AmberData> ambers_;
    CollectableCache<CollectionItemData> items_;
    std::set<int32_t> unlockedDinos_;
    std::unordered_map<int32_t, std::vector<std::shared_ptr<FossilData>>> fossilsByDino_;
    std::unordered_map<int32_t, int32_t> indexedDinoOf_; // fossil id -> the dinosaur it is indexed under
    std::vector<Write> held_;
};

} // namespace Cretavale::Inventory
