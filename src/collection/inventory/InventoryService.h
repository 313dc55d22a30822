#pragma once

#include "collection/inventory/InventorySave.h"
#include "engine/core/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cretavale::Inventory
{

// Every find the player owns, in a lab box or revealed, and the dinosaurs unlocked. Queries scan the caches
// (no database access) and return new lists; events are raised synchronously from AddCollectableToInventory.
// Registered under its own type by the start. Main thread only.
class InventoryService
{
public:
    static engine::Task<std::shared_ptr<InventoryService>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider);

    explicit InventoryService(std::shared_ptr<InventorySave> save);

    // Caches and saves the record, then raises the events its kind and state call for.
    void AddCollectableToInventory(const std::shared_ptr<CollectableData>& record);
    void RemoveCollectableFromInventory(const std::shared_ptr<CollectableData>& record);
    void MarkCollectionItemAsViewed(CollectionItemData& item);
    void TryMarkDinoAsUnlocked(int32_t dinoId);

    // Fossils passing every filter: onlyRevealed keeps revealed ones, onlyInLab unrevealed ones; dinoId -1 is
    // any dinosaur; fossilName "" is any bone, nothing (std::nullopt) only a bone without a name, any other
    // name that bone exactly; fromBoxId -1 is any box.
    std::vector<std::shared_ptr<FossilData>>
    GetOwnedFossils(bool onlyInLab, bool onlyRevealed, int32_t dinoId = -1,
                    std::optional<std::string_view> fossilName = std::string_view(), int32_t fromBoxId = -1) const;
    // The ambers of a box, or all for -1.
    std::vector<std::shared_ptr<AmberData>> GetOwnedAmbers(int32_t fromBoxId = -1) const;
    // As for fossils; an empty collection or item id is any.
    std::vector<std::shared_ptr<CollectionItemData>> GetOwnedCollectionItems(bool onlyInLab, bool onlyRevealed,
                                                                             std::string_view collectionId = {},
                                                                             std::string_view itemId = {},
                                                                             int32_t fromBoxId = -1) const;
    bool HasAnyOwnedCollectionItem(bool onlyInLab, bool onlyRevealed, std::string_view collectionId = {},
                                   std::string_view itemId = {}) const;
    bool IsCollectionUnlocked(std::string_view collectionId) const;
    bool IsCollectionItemRevealed(std::string_view collectionId, std::string_view itemId) const;
    // True when there are no revealed items.
    bool AreAllRevealedCollectionItemsViewed() const;
    // Fossils passing the two filters, then every amber only when onlyInLab is set, then collection items
    // passing the two filters.
    std::vector<std::shared_ptr<CollectableData>> GetAllOwnedCollectables(bool onlyInLab, bool onlyRevealed) const;

    std::vector<int32_t> GetAllUnlockedDinos() const { return save_->GetAllUnlockedDinos(); }
    bool HasDinoUnlocked(int32_t dinoId) const { return save_->IsDinoUnlocked(dinoId); }
    // Note the order: the revealed flag first.
    int GetOwnedFossilsCount(bool onlyRevealed, bool onlyInLab, int32_t dinoId = -1) const;
    // A revealed fossil of that dinosaur and bone exists.
    bool DinoHasFossil(int32_t dinoId, std::string_view fossilPartName) const;

    // The checkpoint of a tutorial section (called with saving allowed): everything held back, then every
    // record, ambers included, and every unlocked dinosaur, in one transaction.
    void SaveAllInventoryToDatabase();
    void ClearSave() { save_->ClearSave(); }

    // The largest id among the owned records of the record's kind, plus 1 (1 for no known kind).
    int32_t GetLatestCollectableId(const CollectableData& record) const;
    // One more than that: the first find of each kind gets 2.
    int32_t GenerateUniqueCollectableId(const CollectableData& record) const
    {
        return GetLatestCollectableId(record) + 1;
    }

    // Calls f(fossil) for each fossil of one dinosaur (any dinosaur for -1), in id order, without copying the
    // list; f must not add or remove records.
    template <class F> void ForEachFossil(int32_t dinoId, F&& f) const
    {
        if (dinoId == -1)
        {
            for (const auto& fossil : save_->Fossils().All())
                f(*fossil);
            return;
        }
        if (const auto* list = save_->FossilsOf(dinoId))
            for (const auto& fossil : *list)
                if (fossil->DinosaurId() == dinoId)
                    f(*fossil);
    }

    const std::shared_ptr<InventorySave>& Save() const { return save_; }

    // A collection item was added: collection id, item id.
    engine::Event<const std::string&, const std::string&> OnCollectionItemAdded;
    // A collection item was added and no revealed item with its ids exists afterwards.
    engine::Event<const std::string&, const std::string&> OnNewCollectionItemRevealed;
    // A revealed fossil was added: dinosaur id.
    engine::Event<int32_t> OnDinoFossilUncovered;
    // A revealed fossil was added whose dinosaur is not unlocked yet (each fossil of a dinosaur's first box).
    engine::Event<int32_t> OnNewDinoRevealed;

private:
    std::shared_ptr<InventorySave> save_;
};

} // namespace Cretavale::Inventory
