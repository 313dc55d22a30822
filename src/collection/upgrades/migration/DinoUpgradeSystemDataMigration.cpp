/*
 * Turns the levels of the older upgrade file into pedestal upgrades and DNA amounts. The first
 * overload gathers what the conversion needs, a name-to-id lookup and the research configuration,
 * and passes them to the second, which does the work and can also be called with values of the
 * caller's choosing. The second reads the file and the present tables, builds the new rows in
 * memory and writes them in two batches at the end. An error before the first batch therefore
 * leaves the database as it was.
 */
#include "collection/upgrades/migration/DinoUpgradeSystemDataMigration.h"

#include "collection/catalogue/DinosaurConfigCache.h"
#include "collection/research/DnaResearchDao.h"
#include "collection/upgrades/DinoUpgradeDao.h"
#include "database/IDatabaseProvider.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/SaveManager.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace Cretavale::Upgrades
{

namespace
{
constexpr const char* Channel = "upgrades";

void Skip(const std::string& what)
{
    engine::Log::Warning("[DinoUpgradeSystemDataMigration] " + what + "; the entry is skipped", Channel);
}

// Pads to two digits: level 3 gives "pedestal03" and level 12 would give "pedestal12".
std::string PedestalId(int level)
{
    return std::string("pedestal") + (level < 10 ? "0" : "") + std::to_string(level);
}
} // namespace

engine::Task<void> DinoUpgradeSystemDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider)
{
    // Tested before the configuration is fetched, so a player without an older file does not
    // depend on the remote configuration being there.
    if (!std::filesystem::exists(SaveManager::PathOf(UpgradeData::FileName)))
        co_return;
    auto remote = ServiceLocator::GameServices::GetService<QuillGames::IRemoteConfig>();
    if (!remote)
        throw std::logic_error("the upgrade-system migration needs the remote configuration");
    std::optional<Research::DnaResearchConfig> research =
        remote->GetValue<Research::DnaResearchConfig>(Research::DnaResearchConfig::Key);
    remote.reset();
    if (!research)
        throw std::runtime_error("the upgrade-system migration has no \"DnaResearch\" record");

    std::shared_ptr<Catalogue::DinosaurConfigCache> cache = co_await Catalogue::DinosaurConfigCache::Create();
    std::map<std::string, int32_t> idsByName;
    // The older file knows dinosaurs by name, the tables by id. If two definitions share a name,
    // emplace keeps the first one.
    for (const auto& config : cache->GetConfigsEnumerable())
        idsByName.emplace(config->dinossaurName, config->id);
    cache->ReleaseAll();
    cache.reset();
    // The lookup owns its copy of the map, so it goes on working after the cache has been released
    // and this scope's map is gone.
    DinosaurIdOf idOf = [idsByName](const std::string& name) -> std::optional<int32_t>
    {
        auto found = idsByName.find(name);
        return found == idsByName.end() ? std::nullopt : std::optional<int32_t>(found->second);
    };
    co_await MigrateData(provider, std::move(idOf), std::move(*research));
}

engine::Task<void> DinoUpgradeSystemDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider,
                                                               DinosaurIdOf idOf, Research::DnaResearchConfig research)
{
    const std::filesystem::path path = SaveManager::PathOf(UpgradeData::FileName);
    if (!std::filesystem::exists(path))
        co_return;
    auto bytes = engine::FileSystem::ReadFile(path);
    // Not readable at all: the step fails and runs again at the next start.
    if (!bytes)
        throw std::runtime_error("Cannot read " + path.string());
    UpgradeData data;
    try
    {
        LegacyFormat::Decode(*bytes, data);
    }
    catch (const Nrbf::FormatError& error)
    {
        // Unlike a failed read, undecodable content would fail in the same way each time, so the
        // step ends normally here.
        engine::Log::Warning("[DinoUpgradeSystemDataMigration] " + path.string() +
                                 " is not an upgrade file this game can read; nothing is migrated from it (" +
                                 error.what() + ")",
                             Channel);
        co_return;
    }
    // The two lists are parallel: the level at an index belongs to the name at that index. An
    // absent list counts as empty, and the loop below stops at the shorter one, so 3 names with 2
    // levels convert the first two.
    const auto keys = data.upgradeKeys.value_or(std::vector<std::string>{});
    const auto values = data.upgradeValues.value_or(std::vector<int32_t>{});
    if (keys.size() != values.size())
        engine::Log::Warning("[DinoUpgradeSystemDataMigration] The file holds " + std::to_string(keys.size()) +
                                 " names and " + std::to_string(values.size()) +
                                 " levels; the names without a level are skipped",
                             Channel);

    std::shared_ptr<QuillGames::Database::IDatabase> database = provider->GetDatabase(true);
    std::vector<DinoUpgradeDao> upgrades = co_await database->GetTable<DinoUpgradeDao>();
    std::vector<Research::DnaResearchDao> dnaTable = co_await database->GetTable<Research::DnaResearchDao>();
    std::map<int32_t, Research::DnaResearchDao> dna;
    for (const auto& row : dnaTable)
        dna[row.DinoId] = row;
    int32_t nextOrder = 0;
    std::set<std::pair<int32_t, std::string>> owned;
    // New rows continue after the highest stored order, and owned holds the pairs the player
    // already has. If an earlier run got as far as writing the pedestals, they are found here and
    // not added again.
    for (const auto& row : upgrades)
    {
        nextOrder = std::max(nextOrder, row.UnlockOrder + 1);
        owned.emplace(row.DinoId, row.UpgradeId);
    }

    std::vector<DinoUpgradeDao> newUpgrades;
    std::set<int32_t> changedDna;
    for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i)
    {
        const std::string& key = keys[i];
        const int32_t value = values[i];
        // Level 0 has nothing to convert. It is passed over before the name is looked up, so an
        // unknown dinosaur at level 0 gives no warning.
        if (value == 0)
            continue;
        if (value < 0)
        {
            Skip("The dinosaur " + key + " has the level " + std::to_string(value));
            continue;
        }
        std::optional<int32_t> dinoId = idOf(key);
        if (!dinoId)
        {
            Skip("The dinosaur \"" + key + "\" is not in the catalogue");
            continue;
        }
        // Level 2 gives pedestal01 and pedestal02; a level above 3 adds no pedestal rows here and
        // goes straight on to the DNA. The emplace both tests and records the pair, so a name that
        // occurs twice in the file does not produce the same row twice.
        if (value <= 3)
            for (int level = 1; level <= value; ++level)
                if (owned.emplace(*dinoId, PedestalId(level)).second)
                    newUpgrades.push_back({nextOrder++, *dinoId, PedestalId(level)});

        // This comes after the pedestals on purpose of order: a dinosaur without a timeline keeps
        // the pedestals just added and misses only the DNA.
        auto timeline = research.DinoDnaResearchConfigDict.find(*dinoId);
        if (timeline == research.DinoDnaResearchConfigDict.end())
        {
            engine::Log::Warning("[DinoUpgradeSystemDataMigration] The dinosaur " + key +
                                     " has no research timeline; it gets no DNA for its level " + std::to_string(value),
                                 Channel);
            continue;
        }
        const auto& requirements = timeline->second.DnaUnlockRequirementsArray;
        int64_t gained = 0;
        // Adds up the DNA of the first steps, one for each level. With needs of 10, 20 and 30,
        // level 2 gains 30, and level 5 gains 60 because the timeline ends after three steps.
        for (size_t k = 0; k < std::min(requirements.size(), static_cast<size_t>(value)); ++k)
            gained += requirements[k].DnaNeeded;
        // Starts from the stored row if there is one, otherwise from a new row with 0, so DNA
        // already collected is kept and added to.
        auto& row = dna.try_emplace(*dinoId, Research::DnaResearchDao{*dinoId, 0}).first->second;
        // The sum is made in 64 bits and then limited, so a large total stops at INT32_MAX instead
        // of wrapping round to a negative amount.
        row.DnaAmount = static_cast<int32_t>(std::clamp<int64_t>(row.DnaAmount + gained, 0, INT32_MAX));
        changedDna.insert(*dinoId);
    }

    if (!newUpgrades.empty())
        co_await database->InsertData(std::move(newUpgrades));
    std::vector<Research::DnaResearchDao> dnaRows;
    // Only dinosaurs that went through the DNA step are written, each with its new total. The
    // lookup with at cannot fail, since the loop put a row in the map before it noted the id.
    for (int32_t id : changedDna)
        dnaRows.push_back(dna.at(id));
    if (!dnaRows.empty())
        co_await database->InsertData(std::move(dnaRows));
    engine::Log::Info("[DinoUpgradeSystemDataMigration] Migrated the older upgrade file", Channel);
}

} // namespace Cretavale::Upgrades
