#pragma once

#include "balance/BalanceRecords.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "museum/grid/MuseumSeams.h"

#include <memory>
#include <string>
#include <vector>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Museum
{

class DecorationsConstructionSave;
class MuseumDecorationConfig;
class MuseumDecorationConfigCache;

// The decoration catalogue: joins the decoration configurations with their balance rows (the remote value
// "decorations") once at start, says which decorations the shop sells and in which order, whether one is
// unlocked at the player's level, and is the one way into the construction state of the placed decorations.
// Registered under its own class and as the grid's IDecorationItemModel. Main thread only.
//
// Inconsistencies between the assets and the balance are logged under the tag "Decoration" and skipped.
class DecorationItemModel final : public IDecorationItemModel
{
public:
    static constexpr const char* LogTag = "Decoration";
    static constexpr const char* CollectionCurrency = "COLLECTION";

    // Joins `balance` into the cache's configurations and loads the construction rows (a failed load fails it).
    static engine::Task<std::shared_ptr<DecorationItemModel>>
    Create(std::shared_ptr<MuseumDecorationConfigCache> cache, std::vector<DecorationBalanceData> balance,
           std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider);
    DecorationItemModel(std::shared_ptr<MuseumDecorationConfigCache> cache,
                        const std::vector<DecorationBalanceData>& balance,
                        std::shared_ptr<DecorationsConstructionSave> save);

    // The unique id of a placed decoration that was just inaugurated (after its row is written).
    engine::Event<const std::string&> OnDecorationInaugurated;

    // The decorations the shop sells, by unlock level (equal levels keep the balance's order), each once.
    const std::vector<std::string>& OrderedIdsByUnlockLevel() const { return orderedIdsByUnlockLevel; }
    bool IsDecorationUnlocked(const std::string& itemId) const;
    bool IsDecoration(const std::string& itemId) const override;
    // Every configuration unlocking exactly at `level`, also those the shop does not sell, in id order.
    std::vector<std::shared_ptr<MuseumDecorationConfig>> GetDecorationItemsUnlockedAtLevel(int level) const;
    std::shared_ptr<MuseumDecorationConfig> FindConfig(const std::string& itemId) const;
    const std::shared_ptr<MuseumDecorationConfigCache>& Cache() const { return museumDecorationConfigCache; }

    // The construction of the placed decorations.
    void StartDecorationConstruction(const std::string& uniqueId, int64_t constructionDurationSeconds);
    void SetConstructionAsDone(const std::string& uniqueId);
    // Writes the row, then raises OnDecorationInaugurated.
    void SetDecorationAsInaugurated(const std::string& uniqueId);
    bool GetIsConstructionDone(const std::string& uniqueId) const;
    // True also for an id without row.
    bool GetIsInConstruction(const std::string& uniqueId) const { return !GetIsConstructionDone(uniqueId); }
    bool GetIsDecorationInaugurated(const std::string& uniqueId) const;
    // std::out_of_range for an id without row.
    int64_t GetConstructionStartDate(const std::string& uniqueId) const;
    int64_t GetConstructionFinishDate(const std::string& uniqueId) const;
    bool DecorationHasEntryInSave(const std::string& uniqueId) const;
    void AddInauguratedDecorationToSave(const std::string& uniqueId);
    void RemoveDecorationDataFromSave(const std::string& uniqueId);

    // The grid's view.
    bool IsInaugurated(const std::string& uniqueId) const override { return GetIsDecorationInaugurated(uniqueId); }
    void SetInaugurated(const std::string& uniqueId, const std::string& objectId) override;
    void RemoveDecorationData(const std::string& uniqueId) override { RemoveDecorationDataFromSave(uniqueId); }
    void SetUpConstruction(MuseumGridObject& object) override;

private:
    void Join(const std::vector<DecorationBalanceData>& balance);

    std::shared_ptr<MuseumDecorationConfigCache> museumDecorationConfigCache;
    std::shared_ptr<DecorationsConstructionSave> decorationsConstructionSave;
    std::vector<std::string> orderedIdsByUnlockLevel;
};

} // namespace Cretavale::Museum
