/*
 * Joins the local decoration configurations with the remote balance rows and stands between the
 * museum grid and the construction save. Create waits for the save before it builds the model, and
 * the constructor then runs the join, which leaves the decoration ids ordered by unlock level.
 * Catalogue questions go by item id through the configuration cache, while construction state goes
 * by the unique id of a placed decoration and is handed on to the save. SetUpConstruction ties
 * both to a grid object through its controller.
 */
#include "museum/decorations/DecorationItemModel.h"

#include "database/IDatabaseProvider.h"
#include "engine/core/GameObject.h"
#include "framework/epoch-time/Epoch.h"
#include "engine/log/Log.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/decorations/DecorationConstruction.h"
#include "museum/decorations/DecorationsConstructionSave.h"
#include "museum/grid/MuseumGridObject.h"
#include "progression/levels/ExperienceManager.h"

#include <algorithm>
#include <set>

namespace Cretavale::Museum
{

// A constructor can't await, so the save is loaded here first. The rows come by value because a
// reference could dangle while the coroutine is suspended.
engine::Task<std::shared_ptr<DecorationItemModel>>
DecorationItemModel::Create(std::shared_ptr<MuseumDecorationConfigCache> cache,
                            std::vector<DecorationBalanceData> rows,
                            std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider)
{
    std::shared_ptr<DecorationsConstructionSave> save = co_await DecorationsConstructionSave::AsyncInit(std::move(provider));
    co_return std::make_shared<DecorationItemModel>(std::move(cache), rows, std::move(save));
}

DecorationItemModel::DecorationItemModel(std::shared_ptr<MuseumDecorationConfigCache> cache,
                                         const std::vector<DecorationBalanceData>& balance,
                                         std::shared_ptr<DecorationsConstructionSave> save)
    : museumDecorationConfigCache(std::move(cache)), decorationsConstructionSave(std::move(save))
{
    Join(balance);
}

// Appends to orderedIdsByUnlockLevel without clearing it, so a second run on the same model would
// list the ids twice. Without a cache the list stays empty.
void DecorationItemModel::Join(const std::vector<DecorationBalanceData>& balance)
{
    if (!museumDecorationConfigCache)
        return;
    // Only warns: the list is built from the balance rows below, so a configuration without a row
    // never enters it.
    for (const std::string& id : museumDecorationConfigCache->GetIdsEnumerable())
        if (std::none_of(balance.begin(), balance.end(), [&](const DecorationBalanceData& row) { return row.id == id; }))
            engine::Log::Warning("Could not find remote config for decoration '" + id + "'", LogTag);

    std::vector<std::shared_ptr<MuseumDecorationConfig>> valid;
    std::set<std::string> listed;
    for (const DecorationBalanceData& row : balance)
    {
        std::shared_ptr<MuseumDecorationConfig> config;
        if (!museumDecorationConfigCache->TryGetConfig(row.id, config) || !config)
        {
            engine::Log::Warning("Could not find local config for remote with id: " + row.id, LogTag);
            continue;
        }
        // Stored before the checks below, because the price currency they read comes from the row.
        // A row that is then skipped has still changed the configuration.
        config->remoteData = row;
        // Left out of the ordered list without a log entry; the configuration can still be found
        // by id.
        if (config->PriceCreditName() == CollectionCurrency)
            continue;
        if (config->PriceCreditName().empty())
        {
            engine::Log::Error("Decoration " + config->Id() + " removed because of invalid Remote Config!", LogTag);
            continue;
        }
        // A second row of one id gives its values (the configuration holds the last row) but no second card.
        if (!listed.insert(config->Id()).second)
        {
            engine::Log::Warning("Decoration " + config->Id() + " has more than one remote row; the last one holds",
                                 LogTag);
            continue;
        }
        valid.push_back(config);
    }
    // A later row without currency takes a decoration listed by an earlier one out again.
    std::erase_if(valid, [](const auto& config) { return config->PriceCreditName().empty(); });
    // Levels are read only now that all rows are applied, so the last row decides: with level 3 in
    // one row and 7 in a later one, the decoration sorts at 7.
    std::vector<std::pair<int, std::string>> byLevel;
    for (const auto& config : valid)
        byLevel.emplace_back(config->UnlockLevel(), config->Id());
    // Stable, so decorations of one level keep the order of their balance rows: b at 5, c at 2, a
    // at 5 become c, b, a.
    std::stable_sort(byLevel.begin(), byLevel.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [level, id] : byLevel)
        orderedIdsByUnlockLevel.push_back(std::move(id));
}

// Returns null both without a cache and for an unknown id, so callers must check the result.
std::shared_ptr<MuseumDecorationConfig> DecorationItemModel::FindConfig(const std::string& itemId) const
{
    std::shared_ptr<MuseumDecorationConfig> config;
    if (museumDecorationConfigCache && museumDecorationConfigCache->TryGetConfig(itemId, config))
        return config;
    return nullptr;
}

// An unknown id or an object that is no decoration counts as locked and is logged as an error.
// Reaching the unlock level exactly is enough: at level 4, an item of level 4 is open.
bool DecorationItemModel::IsDecorationUnlocked(const std::string& itemId) const
{
    std::shared_ptr<MuseumDecorationConfig> config = FindConfig(itemId);
    if (!config)
    {
        engine::Log::Error("Could not find museum object config with id '" + itemId + "'", LogTag);
        return false;
    }
    if (!config->IsDecorationItem())
    {
        engine::Log::Error("Museum object config with id '" + itemId + "' is not decoration", LogTag);
        return false;
    }
    return ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel() >= config->UnlockLevel();
}

// Asks without logging, so it suits ids that may belong to other museum objects.
bool DecorationItemModel::IsDecoration(const std::string& itemId) const
{
    std::shared_ptr<MuseumDecorationConfig> config = FindConfig(itemId);
    return config && config->IsDecorationItem();
}

// Matches the level exactly, not the levels below it. It goes through the cache and not the
// ordered list, so decorations the join left out can appear here too.
std::vector<std::shared_ptr<MuseumDecorationConfig>> DecorationItemModel::GetDecorationItemsUnlockedAtLevel(int level) const
{
    std::vector<std::shared_ptr<MuseumDecorationConfig>> found;
    if (!museumDecorationConfigCache)
        return found;
    for (const auto& config : museumDecorationConfigCache->GetConfigsEnumerable())
        if (config && config->UnlockLevel() == level)
            found.push_back(config);
    return found;
}

void DecorationItemModel::StartDecorationConstruction(const std::string& uniqueId, int64_t constructionDurationSeconds)
{
    const int64_t now = QuillGames::EpochTime::Epoch::Now();
    // Both times are epoch seconds: a start at 1000 with a duration of 300 finishes at 1300.
    decorationsConstructionSave->SetConstructionStartAndFinishDate(uniqueId, now, now + constructionDurationSeconds);
}

void DecorationItemModel::SetConstructionAsDone(const std::string& uniqueId)
{
    decorationsConstructionSave->SetConstructionAsDone(uniqueId);
}

void DecorationItemModel::SetDecorationAsInaugurated(const std::string& uniqueId)
{
    decorationsConstructionSave->SetDecorationAsInaugurated(uniqueId);
    // Raised after the save has been told, so a listener that reacts to the event doesn't run
    // ahead of that call.
    OnDecorationInaugurated.Invoke(uniqueId);
}

bool DecorationItemModel::GetIsConstructionDone(const std::string& uniqueId) const
{
    return decorationsConstructionSave->GetIsConstructionDone(uniqueId);
}

bool DecorationItemModel::GetIsDecorationInaugurated(const std::string& uniqueId) const
{
    return decorationsConstructionSave->GetIsDecorationInaugurated(uniqueId);
}

int64_t DecorationItemModel::GetConstructionStartDate(const std::string& uniqueId) const
{
    return decorationsConstructionSave->GetConstructionStartDate(uniqueId);
}

int64_t DecorationItemModel::GetConstructionFinishDate(const std::string& uniqueId) const
{
    return decorationsConstructionSave->GetConstructionFinishDate(uniqueId);
}

bool DecorationItemModel::DecorationHasEntryInSave(const std::string& uniqueId) const
{
    return decorationsConstructionSave->DecorationHasEntry(uniqueId);
}

// Unlike SetDecorationAsInaugurated, this raises no event, so listeners don't hear of it.
void DecorationItemModel::AddInauguratedDecorationToSave(const std::string& uniqueId)
{
    decorationsConstructionSave->AddInauguratedDecoration(uniqueId);
}

void DecorationItemModel::RemoveDecorationDataFromSave(const std::string& uniqueId)
{
    decorationsConstructionSave->RemoveDecorationData(uniqueId);
}

// The object id plays no part, since construction state is kept by unique id alone.
void DecorationItemModel::SetInaugurated(const std::string& uniqueId, const std::string& /*objectId*/)
{
    AddInauguratedDecorationToSave(uniqueId);
}

void DecorationItemModel::SetUpConstruction(MuseumGridObject& object)
{
    // An existing controller is reused, so calling this again for the same object doesn't add a
    // second one.
    auto* controller = object.gameObject().GetComponent<DecorationConstructionController>();
    if (!controller)
        controller = object.gameObject().AddComponent<DecorationConstructionController>();
    // Attach comes first because SetupConstruction takes no arguments and relies on what the
    // controller already holds. The controller's fields for the object and this model are raw
    // pointers, so both must outlive its use of them.
    controller->Attach(object, *this);
    controller->SetupConstruction();
}

} // namespace Cretavale::Museum
