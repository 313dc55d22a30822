/*
 * Keeps the finds and the unlocked dinosaurs in memory and mirrors their changes to four database
 * tables. Create reads the tables and Fill turns the rows into cached records, with fossils also
 * indexed by dinosaur. Later changes update the cache first, then pass a copy of the row to Put.
 * While SavingAllowed is false, Put collects writes in held_; the next permitted save sends them
 * ahead of its own. Batches go through Enqueue as one transaction, so the order in held_ is the
 * order the tables see.
 */
#include "collection/inventory/InventorySave.h"

#include "database/IDatabaseProvider.h"
#include "legacy-save/SaveManager.h"

namespace Cretavale::Inventory
{

using QuillGames::Database::IDatabase;
using QuillGames::Database::SQLiteConnection;

engine::Task<std::shared_ptr<InventorySave>>
InventorySave::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider)
{
    std::shared_ptr<IDatabase> database = provider->GetDatabase(false);
    // Released before the first co_await, so the suspended coroutine doesn't keep the provider
    // alive through the four reads. The save holds the database itself.
    provider.reset();
    auto save = std::make_shared<InventorySave>(database);
    std::vector<CollectedFossilsDao> fossils = co_await database->GetTable<CollectedFossilsDao>();
    std::vector<CollectedAmbersDao> ambers = co_await database->GetTable<CollectedAmbersDao>();
    std::vector<CollectedCollectionItemsDao> items = co_await database->GetTable<CollectedCollectionItemsDao>();
    std::vector<UnlockedDinosaursDao> unlocked = co_await database->GetTable<UnlockedDinosaursDao>();
    save->Fill(std::move(fossils), std::move(ambers), std::move(items), std::move(unlocked));
    co_return save;
}

InventorySave::InventorySave(std::shared_ptr<IDatabase> database) : database_(std::move(database)) {}

// Fills memory only and writes nothing back. The stored ids are passed on, so any id other than -1
// is kept without asking the inventory service.
void InventorySave::Fill(std::vector<CollectedFossilsDao> fossils, std::vector<CollectedAmbersDao> ambers,
                         std::vector<CollectedCollectionItemsDao> items, std::vector<UnlockedDinosaursDao> unlocked)
{
    for (auto& row : ambers)
    {
        int32_t id = row.UniqueCollectableId;
        ambers_.Insert(AmberData::Create(std::move(row), id));
    }
    for (auto& row : fossils)
    {
        int32_t id = row.UniqueCollectableId;
        auto fossil = FossilData::Create(std::move(row), id);
        // Only a fossil the cache accepted is indexed, so the index never lists a record that the
        // cache doesn't hold.
        if (fossils_.Insert(fossil))
            IndexFossil(fossil);
    }
    for (auto& row : items)
    {
        int32_t id = row.UniqueCollectableId;
        items_.Insert(CollectionItemData::Create(std::move(row), id));
    }
    for (const auto& row : unlocked)
        unlockedDinos_.insert(row.DinosaurId);
}

// Read anew for each save. Turning the flag on sends nothing by itself; held writes wait for the
// next save call.
bool InventorySave::SavingAllowed()
{
    return SaveManager::onboardingAllowSave;
}

// Null means the dinosaur has no fossils, since empty lists are removed. The pointer leads into
// the index itself, so don't keep it across changes to the fossils.
const std::vector<std::shared_ptr<FossilData>>* InventorySave::FossilsOf(int32_t dinoId) const
{
    auto it = fossilsByDino_.find(dinoId);
    return it == fossilsByDino_.end() ? nullptr : &it->second;
}

// Files a fossil under its current dinosaur, in id order. indexedDinoOf_ remembers where it was
// filed, because a shared record can change its DinosaurId afterwards. If fossil 12 was filed
// under 3 and now says 5, it is removed from list 3 and inserted into list 5; if nothing changed,
// the call ends early.
void InventorySave::IndexFossil(const std::shared_ptr<FossilData>& fossil)
{
    const int32_t id = fossil->UniqueCollectableId();
    auto indexed = indexedDinoOf_.find(id);
    if (indexed != indexedDinoOf_.end())
    {
        if (indexed->second == fossil->DinosaurId())
            return;
        UnindexFossil(id);
    }
    auto& list = fossilsByDino_[fossil->DinosaurId()];
    // Finds the first id not below the new one: with 4, 9 and 15 in the list, 12 goes in before
    // 15.
    auto at = std::lower_bound(list.begin(), list.end(), id,
                               [](const std::shared_ptr<FossilData>& f, int32_t key)
                               { return f->UniqueCollectableId() < key; });
    list.insert(at, fossil);
    indexedDinoOf_[id] = fossil->DinosaurId();
}

void InventorySave::UnindexFossil(int32_t id)
{
    auto indexed = indexedDinoOf_.find(id);
    if (indexed == indexedDinoOf_.end())
        return;
    // Uses the remembered dinosaur, not the record's present one, which may already point to
    // another list.
    auto bucket = fossilsByDino_.find(indexed->second);
    if (bucket != fossilsByDino_.end())
    {
        std::erase_if(bucket->second,
                      [id](const std::shared_ptr<FossilData>& f) { return f->UniqueCollectableId() == id; });
        if (bucket->second.empty())
            fossilsByDino_.erase(bucket);
    }
    indexedDinoOf_.erase(indexed);
}

namespace
{
// Puts `record` into `cache`, or gives the cached object of that id the record's row; returns the cached one.
template <class TData>
std::shared_ptr<TData> Upsert(CollectableCache<TData>& cache, const std::shared_ptr<CollectableData>& record)
{
    // The cast is unchecked, so the caller must have matched TData to the record's Kind.
    auto typed = std::static_pointer_cast<TData>(record);
    auto cached = cache.Find(typed->UniqueCollectableId());
    if (!cached)
    {
        cache.Insert(typed);
        return typed;
    }
    // The cached object stays and only its row is replaced, so others who share it see the new
    // values. A different object passed in with the same id does not itself join the cache.
    if (cached != typed)
        cached->dao() = typed->dao();
    return cached;
}
} // namespace

void InventorySave::AddOrUpdateCollectable(const std::shared_ptr<CollectableData>& record)
{
    if (!record)
        return;
    switch (record->Kind())
    {
    case CollectableKind::Fossil:
    {
        auto cached = Upsert(fossils_, record);
        // Done after the upsert, when the cached row has its final DinosaurId.
        IndexFossil(cached);
        AddCollectableToSave(*cached);
        break;
    }
    case CollectableKind::Amber:
        AddCollectableToSave(*Upsert(ambers_, record));
        break;
    case CollectableKind::CollectionItem:
        AddCollectableToSave(*Upsert(items_, record));
        break;
    case CollectableKind::Unknown:
        break;
    }
}

// Returns a copy of the row, so a write that is held or queued keeps the values of this moment. A
// later field change needs another save.
InventorySave::AnyRow InventorySave::RowOf(const CollectableData& record)
{
    switch (record.Kind())
    {
    case CollectableKind::Fossil:
        return static_cast<const FossilData&>(record).dao();
    case CollectableKind::Amber:
        return static_cast<const AmberData&>(record).dao();
    case CollectableKind::CollectionItem:
        return static_cast<const CollectionItemData&>(record).dao();
    case CollectableKind::Unknown:
        break;
    }
    throw std::logic_error("a find of no known kind has no table");
}

void InventorySave::AddCollectableToSave(const CollectableData& record)
{
    if (record.Kind() == CollectableKind::Unknown)
        return;
    Put({false, RowOf(record)});
}

void InventorySave::MarkCollectionItemAsViewed(CollectionItemData& item)
{
    item.SetWasViewed(true);
    AddCollectableToSave(item);
}

void InventorySave::TryAddUnlockedDino(int32_t dinoId)
{
    // An id already in the set ends here, so each dinosaur is written once by this path.
    if (!unlockedDinos_.insert(dinoId).second)
        return;
    Put({false, UnlockedDinosaursDao{dinoId}});
}

void InventorySave::SaveAllUnlockedDinoIds()
{
    if (!SavingAllowed())
        return;
    // Sends the held writes first, so the full list of ids lands after any older changes.
    FlushHeld();
    std::vector<UnlockedDinosaursDao> rows;
    for (int32_t id : unlockedDinos_)
        rows.push_back({id});
    if (!rows.empty())
        database_->InsertDataAsync(std::move(rows));
}

void InventorySave::RemoveCollectableFromSave(const std::shared_ptr<CollectableData>& record)
{
    if (!record)
        return;
    const int32_t id = record->UniqueCollectableId();
    bool removed = false;
    switch (record->Kind())
    {
    case CollectableKind::Fossil:
        removed = fossils_.Erase(id);
        if (removed)
            UnindexFossil(id);
        break;
    case CollectableKind::Amber:
        removed = ambers_.Erase(id);
        break;
    case CollectableKind::CollectionItem:
        removed = items_.Erase(id);
        break;
    case CollectableKind::Unknown:
        break;
    }
    // The delete is written only if the cache held that id. A record the inventory never had, or
    // one already removed, leaves the table alone.
    if (removed)
        Put({true, RowOf(*record)});
}

void InventorySave::ClearSave()
{
    // Held writes would bring the cleared rows back.
    held_.clear();
    database_->ClearTableAsync<CollectedAmbersDao>();
    database_->ClearTableAsync<CollectedFossilsDao>();
    database_->ClearTableAsync<CollectedCollectionItemsDao>();
    database_->ClearTableAsync<UnlockedDinosaursDao>();
}

void InventorySave::SaveEverything()
{
    if (!SavingAllowed())
        return;
    // Held writes go before the full copy, or an old held row would replace a newer one. With 2
    // held writes, 3 fossils, 1 amber, no items and 2 dinosaurs, the batch has 8 entries.
    std::vector<Write> writes = std::move(held_);
    held_.clear();
    writes.reserve(writes.size() + fossils_.Size() + ambers_.Size() + items_.Size() + unlockedDinos_.size());
    for (const auto& fossil : fossils_.All())
        writes.push_back({false, fossil->dao()});
    for (const auto& amber : ambers_.All())
        writes.push_back({false, amber->dao()});
    for (const auto& item : items_.All())
        writes.push_back({false, item->dao()});
    for (int32_t id : unlockedDinos_)
        writes.push_back({false, UnlockedDinosaursDao{id}});
    Enqueue(std::move(writes));
}

// Every single-row change passes through here, so this one check decides between holding and
// writing.
void InventorySave::Put(Write write)
{
    if (!SavingAllowed())
    {
        held_.push_back(std::move(write));
        return;
    }
    // What was held back goes first, so the table sees the changes in the order they were made.
    FlushHeld();
    // The row's type selects the table, because the visitor is instantiated once for each row type
    // in the variant.
    std::visit(
        [&](auto& row)
        {
            if (write.remove)
                database_->DeleteDataAsync(std::move(row));
            else
                database_->InsertDataAsync(std::move(row));
        },
        write.row);
}

void InventorySave::FlushHeld()
{
    if (held_.empty())
        return;
    std::vector<Write> writes = std::move(held_);
    // A moved-from vector has no guaranteed contents, so it is cleared explicitly before being
    // used again.
    held_.clear();
    Enqueue(std::move(writes));
}

void InventorySave::Enqueue(std::vector<Write> writes)
{
    if (writes.empty())
        return;
    // One transaction for the lot: a crash or kill leaves all of it or none. The other tables were made when
    // the store read them at start.
    auto shared = std::make_shared<std::vector<Write>>(std::move(writes));
    // The callback shares ownership of the writes, so they outlive this call and copying the
    // callback doesn't copy the rows. They are applied one at a time in list order: an insert
    // followed by a delete of the same key leaves no row.
    database_->EnqueueTransactionRequest<CollectedFossilsDao>(
        [shared](SQLiteConnection& connection)
        {
            for (const Write& write : *shared)
            {
                std::visit(
                    [&](const auto& row)
                    {
                        if (write.remove)
                            QuillGames::Database::detail::DeleteByKey(connection, &row, 1);
                        else
                            QuillGames::Database::detail::InsertOrReplace(connection, &row, 1);
                    },
                    write.row);
            }
        },
        IDatabase::ERROR_ON_SAVE_TEMPLATE);
}

} // namespace Cretavale::Inventory
