/*
 * Stores the rewards waiting on museum objects as table rows and pays them out on demand. Init
 * fills the row cache, Group then indexes the row ids by object id, and the later calls rely on
 * the two staying in step. Adding merges into a row or creates one and writes it; paying and
 * deleting first take the rows out of memory and then remove them from the table. Writes go
 * through the ledger if it accepts them, otherwise straight to the database, and an event follows
 * each change.
 */
#include "museum/grid/MuseumObjectRewardPersistence.h"

#include "database/IDatabaseProvider.h"
#include "economy/game-credits/CreditsNames.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "progression/levels/ExperienceManager.h"
#include "widgets/MuseumSeams.h"

namespace Cretavale::Museum
{

namespace
{
constexpr const char* XpCredit = "XP";
}

// The base class is initialised before the members, so it copies the database handle before the
// member moves it away.
MuseumObjectRewardPersistence::MuseumObjectRewardPersistence(std::shared_ptr<QuillGames::Database::IDatabase> theDatabase,
                                                             std::shared_ptr<QuillGames::ICredits> theLedger)
    : AutoIncrementIdTable(theDatabase), database(std::move(theDatabase)), ledger(std::move(theLedger))
{
}

engine::Task<std::shared_ptr<MuseumObjectRewardPersistence>>
MuseumObjectRewardPersistence::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider,
                                      std::shared_ptr<QuillGames::ICredits> ledger)
{
    auto persistence = std::make_shared<MuseumObjectRewardPersistence>(provider->GetDatabase(false), std::move(ledger));
    co_await persistence->Init();
    // Group indexes the rows that Init loaded, so it has to run second; until then lookups by
    // object id find nothing.
    persistence->Group();
    co_return persistence;
}

void MuseumObjectRewardPersistence::Group()
{
    rewardByObjectIdCache.clear();
    for (const auto& row : GetAllRows())
        rewardByObjectIdCache[row.ObjectId].push_back(row.Id);
}

void MuseumObjectRewardPersistence::Write(const MuseumObjectRewardDAO& row)
{
    // The cache changes first, so readers see the new amount without waiting for the file.
    CacheRow(row);
    // Captures the row by value, so the write owns its data and does not depend on the caller's
    // row.
    auto write = [row](QuillGames::Database::DatabaseContext& context)
    {
        context.AssureTableExistence(MuseumObjectRewardDAO::Mapping().Schema());
        QuillGames::Database::detail::InsertOrReplace(context.Connection(), &row, 1);
    };
    if (ledger && ledger->StoreWithBalances(*database, "MuseumObjectRewardDAO:" + std::to_string(row.Id), write))
        return;
    database->InsertDataAsync(row);
}

// Builds the deletion without running it. The closure owns its rows, and the ledger can run it
// together with a balance change.
QuillGames::CompanionWrite MuseumObjectRewardPersistence::DeleteWrite(std::vector<MuseumObjectRewardDAO> rows) const
{
    return [rows = std::move(rows)](QuillGames::Database::DatabaseContext& context)
    {
        context.AssureTableExistence(MuseumObjectRewardDAO::Mapping().Schema());
        QuillGames::Database::detail::DeleteByKey(context.Connection(), rows.data(), rows.size());
    };
}

void MuseumObjectRewardPersistence::AddRewardToObject(const std::string& objectId, const std::string& creditName,
                                                      const std::string& creditPlacement, int32_t creditAmount)
{
    if (creditAmount == 0)
        return;
    // Creates the entry for a new object. Each path below leaves at least one id in it, which
    // HasRewardsForObject relies on, since it tests only that the entry exists.
    auto& ids = rewardByObjectIdCache[objectId];
    for (int32_t id : ids)
    {
        if (auto row = GetRowById(id); row && row->RewardCreditName == creditName && row->RewardPlacement == creditPlacement)
        {
            // A waiting 5 and a new 3 of the same credit and placement become 8 in the same row.
            row->RewardCreditAmount += creditAmount;
            Write(*row);
            rewardUpdated.Invoke(objectId);
            return;
        }
    }
    MuseumObjectRewardDAO row = GetNewRow();
    row.ObjectId = objectId;
    row.RewardPlacement = creditPlacement;
    row.RewardCreditName = creditName;
    row.RewardCreditAmount = creditAmount;
    ids.push_back(row.Id);
    Write(row);
    rewardUpdated.Invoke(objectId);
}

ObjectRewards MuseumObjectRewardPersistence::GetRewardsByObjectId(const std::string& objectId) const
{
    ObjectRewards rewards;
    auto it = rewardByObjectIdCache.find(objectId);
    if (it == rewardByObjectIdCache.end())
        return rewards;
    // An id whose row is no longer cached is skipped.
    for (int32_t id : it->second)
        if (const auto* row = FindRowById(id))
            rewards[row->RewardCreditName][row->RewardPlacement] = row->RewardCreditAmount;
    return rewards;
}

bool MuseumObjectRewardPersistence::HasRewardsForObject(const std::string& objectId) const
{
    return rewardByObjectIdCache.contains(objectId);
}

void MuseumObjectRewardPersistence::DeleteObjectRewards(const std::string& objectId)
{
    auto it = rewardByObjectIdCache.find(objectId);
    if (it == rewardByObjectIdCache.end())
        return;
    // Copies the rows before they are uncached, because the table deletion below still needs them.
    std::vector<MuseumObjectRewardDAO> rows;
    for (int32_t id : it->second)
        if (auto row = GetRowById(id))
            rows.push_back(*row);
    for (const auto& row : rows)
        UncacheRow(row.Id);
    rewardByObjectIdCache.erase(it);
    // DeleteWrite gets a copy of the rows, so the originals are still there for the direct
    // deletion if the ledger is absent or declines.
    if (!ledger || !ledger->StoreWithBalances(*database, "MuseumObjectRewardDAO:delete:" + objectId, DeleteWrite(rows)))
        database->DeleteDataAsync(std::move(rows));
    rewardDeleted.Invoke(objectId);
}

bool MuseumObjectRewardPersistence::GiveObjectRewards(const std::string& objectId, engine::Vector3 from)
{
    auto it = rewardByObjectIdCache.find(objectId);
    if (it == rewardByObjectIdCache.end())
        return false;
    // Amounts and rows are both read before the uncaching below, after which neither could be
    // looked up by id.
    const ObjectRewards rewards = GetRewardsByObjectId(objectId);
    std::vector<MuseumObjectRewardDAO> rows;
    for (int32_t id : it->second)
        if (auto row = GetRowById(id))
            rows.push_back(*row);
    // Out of memory first: a second tap finds nothing to pay.
    for (const auto& row : rows)
        UncacheRow(row.Id);
    rewardByObjectIdCache.erase(it);

    auto feedback = ServiceLocator::GameServices::GetService<Widgets::IResourceFeedbackService>();
    bool stored = false;
    if (auto hard = rewards.find(CreditsNames::HC); hard != rewards.end() && ledger)
    {
        // Every placement in its own ledger change; the last one carries the deleted rows.
        for (auto placement = hard->second.begin(); placement != hard->second.end(); ++placement)
        {
            // With placements A and B, A is paid by itself, and B is paid in the change that also
            // deletes all of the object's rows, the XP ones included.
            const bool last = std::next(placement) == hard->second.end();
            if (last)
                stored = ledger->AddCreditsStoredWith(CreditsNames::HC, placement->second, placement->first, *database,
                                                      "MuseumObjectRewardDAO:delete:" + objectId, DeleteWrite(rows));
            else
                ledger->AddCredits(CreditsNames::HC, placement->second, placement->first);
        }
        if (feedback)
            feedback->ShowFeedback(from, "hud_hc", "");
    }
    if (auto xp = rewards.find(XpCredit); xp != rewards.end())
    {
        for (const auto& [placement, amount] : xp->second)
            ProgressionTrack::ExperienceManager::Instance()->AddXp(amount);
        if (feedback)
            feedback->ShowFeedback(from, "hud_xp", "");
    }
    // With no hard currency to pay, or when the combined write was not taken, the rows still have
    // to leave the table.
    if (!stored)
        database->DeleteDataAsync(std::move(rows));
    rewardDeleted.Invoke(objectId);
    return true;
}

} // namespace Cretavale::Museum
