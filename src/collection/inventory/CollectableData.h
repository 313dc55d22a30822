#pragma once

#include "collection/inventory/CollectableDaos.h"

#include <memory>
#include <optional>
#include <string>

namespace Cretavale::Inventory
{

class InventoryService;

// A find in memory: it owns its row and reads and writes its fields through it. Changing a field writes
// nothing; the owner saves the record afterwards (InventoryService::AddCollectableToInventory, or the save's
// AddOrUpdateCollectable). Records are shared (the lab's boxes hold the same objects as the inventory).
class CollectableData
{
public:
    virtual ~CollectableData() = default;

    virtual CollectableKind Kind() const { return CollectableKind::Unknown; }

    int32_t UniqueCollectableId() const { return Common().UniqueCollectableId; }
    int64_t TimeFoundTicks() const { return Common().TimeFoundTicks; }
    void SetTimeFoundTicks(int64_t ticks) { Common().TimeFoundTicks = ticks; }
    CollectableAnalysisState AnalysisState() const { return Common().AnalysisState; }
    int32_t BoxId() const { return Common().BoxId; }
    bool Revealed() const { return AnalysisState() == CollectableAnalysisState::REVEALED; }

    void SetBox(int32_t boxId) { Common().BoxId = boxId; }
    void UpdateStatus(CollectableAnalysisState state) { Common().AnalysisState = state; }

protected:
    // The kind's row as its common columns; set by the kind (queries read it without a virtual call).
    explicit CollectableData(CollectableDao* common) : common_(common) {}
    CollectableDao& Common() { return *common_; }
    const CollectableDao& Common() const { return *common_; }
    // Id -1 takes a fresh one from the inventory (the one given, else the registered service).
    void AssignId(int32_t id, InventoryService* inventory);

private:
    CollectableDao* common_;
};

// A kind of find over its own row type.
template <class TDao> class CollectableOf : public CollectableData
{
public:
    using Dao = TDao;

    CollectableOf() : CollectableData(&dao_) {}
    CollectableOf(const CollectableOf& other) : CollectableData(&dao_), dao_(other.dao_) {}
    CollectableOf& operator=(const CollectableOf& other)
    {
        dao_ = other.dao_;
        return *this;
    }

    // The row, for the inventory's writes and for tests.
    const TDao& dao() const { return dao_; }
    TDao& dao() { return dao_; }

    // Stores the row; id -1 asks the inventory for a fresh id, any other id is written into the row as it is.
    void Initialize(TDao row, int32_t id, InventoryService* inventory = nullptr)
    {
        dao_ = std::move(row);
        AssignId(id, inventory);
    }

private:
    TDao dao_;
};

class FossilData final : public CollectableOf<CollectedFossilsDao>
{
public:
    static std::shared_ptr<FossilData> Create(CollectedFossilsDao row, int32_t id = -1,
                                              InventoryService* inventory = nullptr);

    CollectableKind Kind() const override { return CollectableKind::Fossil; }

    const std::string& Dinosaur() const { return dao().Dinosaur; }
    void SetDinosaur(std::string name) { dao().Dinosaur = std::move(name); }
    int32_t DinosaurId() const { return dao().DinosaurId; }
    void SetDinosaurId(int32_t id) { dao().DinosaurId = id; }
    const std::string& NameLocaleKey() const { return dao().NameLocaleKey; }
    void SetNameLocaleKey(std::string key) { dao().NameLocaleKey = std::move(key); }
    // The bone's name; null only in damaged or migrated data.
    const std::optional<std::string>& Fossil() const { return dao().Fossil; }
    void SetFossil(std::optional<std::string> bone) { dao().Fossil = std::move(bone); }
    FossilRarity Rarity() const { return dao().Rarity; }
    void SetRarity(FossilRarity rarity) { dao().Rarity = rarity; }
};

class AmberData final : public CollectableOf<CollectedAmbersDao>
{
public:
    static std::shared_ptr<AmberData> Create(CollectedAmbersDao row, int32_t id = -1,
                                             InventoryService* inventory = nullptr);

    CollectableKind Kind() const override { return CollectableKind::Amber; }

    int32_t DinosaurId() const { return dao().DinosaurId; }
    void SetDinosaurId(int32_t id) { dao().DinosaurId = id; }
};

class CollectionItemData final : public CollectableOf<CollectedCollectionItemsDao>
{
public:
    static std::shared_ptr<CollectionItemData> Create(CollectedCollectionItemsDao row, int32_t id = -1,
                                                      InventoryService* inventory = nullptr);

    CollectableKind Kind() const override { return CollectableKind::CollectionItem; }

    const std::string& ItemId() const { return dao().ItemId; }
    void SetItemId(std::string id) { dao().ItemId = std::move(id); }
    const std::string& CollectionId() const { return dao().CollectionId; }
    void SetCollectionId(std::string id) { dao().CollectionId = std::move(id); }
    bool WasViewed() const { return dao().WasViewed; }
    void SetWasViewed(bool viewed) { dao().WasViewed = viewed; }
};

} // namespace Cretavale::Inventory
