/*
 * Chooses which collection item a digsite yields, balancing items the player owns against new
 * ones. A pick splits the digsite's items by ownership, lets a streak that has reached its limit
 * force the other kind, and otherwise rolls ChooseNewChance. The outcome goes back into the loot
 * save, so each successful pick influences the later ones.
 */
#include "collection/collections/CollectionItemLootPicker.h"

#include "collection/inventory/InventoryService.h"
#include "engine/core/Random.h"
#include "framework/utility/MathQuill.h"

namespace Cretavale::Collection
{

namespace
{
// The list must not be empty, as there would be no element to index; the callers test this first.
CollectionItemPtr PickAny(const std::vector<CollectionItemPtr>& side)
{
    return side[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int32_t>(side.size())))];
}
} // namespace

// A factory because loading the save has to be awaited, which a constructor cannot do. The
// pointers are taken by value so that the coroutine owns them while it is suspended.
engine::Task<std::shared_ptr<CollectionItemLootPicker>>
CollectionItemLootPicker::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                                 std::shared_ptr<Inventory::InventoryService> inventoryService,
                                 std::shared_ptr<const CollectionDigsitesBalancingConfig> balancingConfig,
                                 std::shared_ptr<const ItemsByDigsite> itemsAvailableInDigsitesDict)
{
    std::shared_ptr<CollectionItemLootSave> save = co_await CollectionItemLootSave::Create(std::move(databaseProvider));
    co_return std::make_shared<CollectionItemLootPicker>(std::move(save), std::move(inventoryService),
                                                         std::move(balancingConfig),
                                                         std::move(itemsAvailableInDigsitesDict));
}

CollectionItemLootPicker::CollectionItemLootPicker(
    std::shared_ptr<CollectionItemLootSave> save, std::shared_ptr<Inventory::InventoryService> inventoryService,
    std::shared_ptr<const CollectionDigsitesBalancingConfig> balancingConfig,
    std::shared_ptr<const ItemsByDigsite> itemsAvailableInDigsitesDict)
    : save_(std::move(save)), inventory_(std::move(inventoryService)), balancing_(std::move(balancingConfig)),
      items_(std::move(itemsAvailableInDigsitesDict))
{
}

bool CollectionItemLootPicker::TryGetEligibleItemForDigsite(int32_t digsiteId, CollectionItemPtr& item)
{
    item = nullptr;
    auto found = items_->find(digsiteId);
    if (found == items_->end() || found->second.empty())
        return false;

    // The digsite has at least one item, so at least one of these lists ends up filled.
    std::vector<CollectionItemPtr> owned;
    std::vector<CollectionItemPtr> fresh;
    for (const auto& candidate : found->second)
    {
        // Items still waiting in a lab box count as owned.
        bool has = inventory_->HasAnyOwnedCollectionItem(false, false, candidate->CollectionId(), candidate->Id());
        (has ? owned : fresh).push_back(candidate);
    }

    // A forced side that is empty falls through to the next rule; a forced pick resets both streaks.
    if (save_->GetNewObjectStreak() >= balancing_->NewObjectAppearanceStreakLimit && !owned.empty())
    {
        // With a limit of 3, a new streak of 3 or more lands here if anything is owned. A limit of
        // 0 is met by a streak of 0, so owned items then always win. When both streaks are at
        // their limits and both lists are filled, this rule decides, being tested first.
        item = PickAny(owned);
        save_->ResetStreakData();
        return true;
    }
    if (save_->GetRepeatedObjectStreak() >= balancing_->RepeatedObjectAppearanceStreakLimit && !fresh.empty())
    {
        item = PickAny(fresh);
        save_->ResetStreakData();
        return true;
    }
    // The chance matters only when both kinds are available; a single filled list settles the
    // choice without a roll.
    bool chooseNew;
    if (owned.empty())
        chooseNew = true;
    else if (fresh.empty())
        chooseNew = false;
    else
    {
        // A digsite without chances of its own (its item came from the QA switch): even odds.
        auto chances = balancing_->ChancesOf(digsiteId);
        chooseNew = Utility::MathQuill::RollChance(chances ? chances->ChooseNewChance : 0.5f);
    }
    item = PickAny(chooseNew ? fresh : owned);
    // Recorded even when only one kind was available, so picks without a real choice are reported
    // to the streaks too. This happens at the pick itself, so calling the method just to look
    // would alter later results.
    save_->SetStreaksOnObjectUncover(chooseNew);
    return true;
}

} // namespace Cretavale::Collection
