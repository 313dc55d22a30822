/*
 * Converts the older inventory file into rows for the amber, fossil and unlocked-dinosaur tables.
 * One overload loads the catalogue, reduces it to two lookups and passes them to the other, which
 * does the actual work and can also run with lookups supplied by a caller. The file is read,
 * decoded and converted completely in memory before the first insert, so a file that cannot be
 * read or decoded leaves the tables untouched. Single bad entries are logged and left out.
 */
#include "collection/inventory/migration/InventorySaveDataMigration.h"

#include "collection/catalogue/DinosaurConfigCache.h"
#include "collection/inventory/CollectableDaos.h"
#include "database/IDatabaseProvider.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/SaveManager.h"

#include <filesystem>
#include <map>
#include <set>

namespace Cretavale::Inventory
{

namespace
{
constexpr const char* Channel = "inventory";

// The old record has separate flags where the new row has one state, so the furthest stage is
// tested first. A record with both inAnalysis and finishedAnalysis set becomes FINISHED_ANALYSIS,
// and one with no flag set becomes WAITING.
CollectableAnalysisState StateOf(const LegacyCollectableData& data)
{
    if (data.revealed)
        return CollectableAnalysisState::REVEALED;
    if (data.finishedAnalysis)
        return CollectableAnalysisState::FINISHED_ANALYSIS;
    if (data.inAnalysis)
        return CollectableAnalysisState::IN_ANALYSIS;
    return CollectableAnalysisState::WAITING;
}

// Fills the columns that ambers and fossils share; the caller supplies the id and sets the rest.
template <class Row> void FillCommon(Row& row, const LegacyCollectableData& data, int32_t id)
{
    row.UniqueCollectableId = id;
    row.AnalysisDurationInSeconds = data.totalTimeToRevealInSeconds;
    row.StartAnalysisTimeTicks = data.startAnalysisTimeTicks;
    row.TimeFoundTicks = data.timeFoundTicks;
    row.AnalysisState = StateOf(data);
    row.OriginalExpeditionId = data.originalExpeditionId;
}

// Only writes the warning; the calling loop must continue by itself.
void Skip(const std::string& what)
{
    engine::Log::Warning("[InventorySaveDataMigration] " + what + "; the entry is skipped", Channel);
}
} // namespace

// The provider is a borrowed pointer that is used after the awaits, so the caller must keep it
// alive until the task has finished.
engine::Task<void> InventorySaveDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider)
{
    // Without a file there is no need for the catalogue.
    if (!std::filesystem::exists(SaveManager::PathOf(InventoryData::FileName)))
        co_return;
    std::shared_ptr<Catalogue::DinosaurConfigCache> cache = co_await Catalogue::DinosaurConfigCache::Create();
    std::map<std::string, int32_t> idsByName;
    std::set<int32_t> ids;
    for (const auto& config : cache->GetConfigsEnumerable())
    {
        // If two configurations share a name, emplace keeps the id of the first one.
        idsByName.emplace(config->dinossaurName, config->id);
        ids.insert(config->id);
    }
    // Names and ids have been copied by now, and the lambdas below capture those copies by value,
    // so nothing refers to the catalogue after its release.
    cache->ReleaseAll();
    cache.reset();
    DinosaurIdOf idOf = [idsByName](const std::string& name) -> std::optional<int32_t>
    {
        auto found = idsByName.find(name);
        return found == idsByName.end() ? std::nullopt : std::optional<int32_t>(found->second);
    };
    KnownDinosaur known = [ids](int32_t id) { return ids.contains(id); };
    co_await MigrateData(provider, std::move(idOf), std::move(known));
}

engine::Task<void> InventorySaveDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider,
                                                           DinosaurIdOf idOf, KnownDinosaur known)
{
    const std::filesystem::path path = SaveManager::PathOf(InventoryData::FileName);
    // Checked here too, because this overload can be called directly.
    if (!std::filesystem::exists(path))
        co_return;
    auto bytes = engine::FileSystem::ReadFile(path);
    // Not readable at all: the step fails and runs again at the next start.
    if (!bytes)
        throw std::runtime_error("Cannot read " + path.string());
    InventoryData data;
    // Only a format error ends the step quietly, before any row is built; other exceptions go on
    // to the caller.
    try
    {
        LegacyFormat::Decode(*bytes, data);
    }
    catch (const Nrbf::FormatError& error)
    {
        engine::Log::Warning("[InventorySaveDataMigration] " + path.string() +
                                 " is not an inventory file this game can read; nothing is migrated from it (" +
                                 error.what() + ")",
                             Channel);
        co_return;
    }

    std::vector<OldCollectedAmbersDao> ambers;
    int32_t nextId = 1;
    // A list absent from the file counts as an empty one.
    for (const auto& amber : data.amberCollected.value_or(std::vector<LegacyAmberData>{}))
    {
        if (!known(amber.dinossaurId))
        {
            Skip("An amber of the unknown dinosaur " + std::to_string(amber.dinossaurId));
            continue;
        }
        OldCollectedAmbersDao row;
        // The id is taken only after the entry has passed its check, so skipped entries leave no
        // gap: of three ambers with the second unknown, the first and third get 1 and 2.
        FillCommon(row, amber, nextId++);
        row.DinosaurId = amber.dinossaurId;
        ambers.push_back(std::move(row));
    }

    std::vector<OldCollectedFossilsDao> fossils;
    // Fossils have their own table and key, so counting starts again.
    nextId = 1;
    for (const auto& fossil : data.fossilCollected.value_or(std::vector<LegacyFossilData>{}))
    {
        int32_t dinoId = fossil.dinossaurId;
        // The stored number wins when the catalogue knows it, and the name is not compared with
        // it. Only an unknown number falls back to the name: 99 with a name the catalogue lists as
        // 4 is migrated as 4.
        if (!known(dinoId))
        {
            std::optional<int32_t> byName = fossil.dinossaur ? idOf(*fossil.dinossaur) : std::nullopt;
            if (!byName)
            {
                Skip("A fossil of the unknown dinosaur " + fossil.dinossaur.value_or("(no name)") + " (" +
                     std::to_string(dinoId) + ")");
                continue;
            }
            dinoId = *byName;
        }
        // Tested before the cast further down, which would otherwise accept any number as a
        // rarity.
        if (!IsBoneRarity(fossil.rarity))
        {
            Skip("A fossil of " + fossil.dinossaur.value_or("(no name)") + " has the unknown rarity " +
                 std::to_string(fossil.rarity));
            continue;
        }
        OldCollectedFossilsDao row;
        // The analysis start is the old record's own, also for fossils (the lab-box migration times boxes by it).
        FillCommon(row, fossil, nextId++);
        row.Dinosaur = fossil.dinossaur.value_or("");
        row.DinosaurId = dinoId;
        row.NameLocaleKey = fossil.nameString.value_or("");
        // Stays optional, unlike the two texts above: a bone without a name must remain distinct
        // from one with an empty name, since the fossil query tells them apart.
        row.Fossil = fossil.fossil;
        row.Rarity = static_cast<FossilRarity>(fossil.rarity);
        fossils.push_back(std::move(row));
    }

    std::vector<UnlockedDinosaursDao> unlocked;
    std::set<int32_t> unlockedIds;
    for (const auto& name : data.dinossaurUnlocked.value_or(std::vector<std::string>{}))
    {
        std::optional<int32_t> id = idOf(name);
        if (!id)
        {
            Skip("The unlocked dinosaur \"" + name + "\" is not in the catalogue");
            continue;
        }
        // The set drops repeats, so a list naming A, B and A gives two rows.
        if (unlockedIds.insert(*id).second)
            unlocked.push_back({*id});
    }

    // Conversion is complete at this point. Each insert is awaited before the next begins, and a
    // table without rows is skipped.
    std::shared_ptr<QuillGames::Database::IDatabase> database = provider->GetDatabase(true);
    if (!ambers.empty())
        co_await database->InsertData(std::move(ambers));
    if (!fossils.empty())
        co_await database->InsertData(std::move(fossils));
    if (!unlocked.empty())
        co_await database->InsertData(std::move(unlocked));
    engine::Log::Info("[InventorySaveDataMigration] Migrated the older inventory file", Channel);
}

} // namespace Cretavale::Inventory
