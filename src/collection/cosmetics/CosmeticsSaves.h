/*
 * Holds the cosmetics tables as in-memory maps that answer every read, with the database used for
 * the initial load and for writing changes. Create awaits the whole table and passes the rows to
 * the constructor, which indexes them. Changing methods update the map first and then send the
 * full row, so a read straight after a change already sees it. Both templates work on the Dao's
 * field names, which lets skins and poses share the code.
 */
#pragma once

#include "collection/cosmetics/CosmeticsDaos.h"
#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "engine/async/Task.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The cosmetics' saves: each keeps its whole table in memory by its key and writes a changed row at once
// (insert or replace, not awaited).
namespace Cretavale::Cosmetics
{

// Which cosmetics a dinosaur has, which are new, and the parts gathered towards each.
template <class Dao> class CosmeticAcquisitionSave
{
public:
    // A coroutine, so the provider is taken by value and lives in the coroutine's frame rather
    // than depending on the caller's object across the await.
    static engine::Task<std::shared_ptr<CosmeticAcquisitionSave>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider)
    {
        std::shared_ptr<QuillGames::Database::IDatabase> database = databaseProvider->GetDatabase(false);
        // Gives up this reference to the provider before suspending; from here on only the
        // database is needed.
        databaseProvider.reset();
        std::vector<Dao> rows = co_await database->template GetTable<Dao>();
        co_return std::make_shared<CosmeticAcquisitionSave>(std::move(database), std::move(rows));
    }
    CosmeticAcquisitionSave(std::shared_ptr<QuillGames::Database::IDatabase> database, std::vector<Dao> rows)
        : database_(std::move(database))
    {
        for (auto& row : rows)
        {
            // The key gets its own copy of the id. Moving CosmeticId into the key would leave the
            // stored row without one, and that row is later written back whole. If two rows share
            // an id, the later one wins.
            std::string id = row.CosmeticId;
            rows_[std::move(id)] = std::move(row);
        }
    }

    // Null when there is no row. The pointer refers into the map and stays valid while the save
    // lives, because rows are never erased; later changes to the row show through it.
    const Dao* Find(const std::string& cosmeticId) const
    {
        auto found = rows_.find(cosmeticId);
        return found == rows_.end() ? nullptr : &found->second;
    }
    int GetProgress(const std::string& cosmeticId) const
    {
        const Dao* row = Find(cosmeticId);
        return row ? row->AcquisitionProgress : 0;
    }
    bool IsAcquired(const std::string& cosmeticId) const
    {
        const Dao* row = Find(cosmeticId);
        return row && row->IsAcquired;
    }
    bool IsNew(const std::string& cosmeticId) const
    {
        const Dao* row = Find(cosmeticId);
        return row && row->IsNew;
    }

    // An existing row gains the parts; a new one starts with them, neither acquired nor new.
    void AddProgress(int32_t dinoId, const std::string& cosmeticId, int amount)
    {
        Dao& row = RowOf(dinoId, cosmeticId);
        row.AcquisitionProgress += amount;
        Write(row);
    }
    // Acquired and new; the progress stays, except that 0 becomes 1.
    void Acquire(int32_t dinoId, const std::string& cosmeticId)
    {
        Dao& row = RowOf(dinoId, cosmeticId);
        row.IsAcquired = true;
        row.IsNew = true;
        // A cosmetic unlocked without any parts ends with progress 1, while one that had gathered
        // 5 keeps 5.
        if (row.AcquisitionProgress == 0)
            row.AcquisitionProgress = 1;
        Write(row);
    }
    // Writes only when the row was new.
    void RemoveNewState(const std::string& cosmeticId)
    {
        // Looks the row up with find instead of RowOf, so clearing the state of a cosmetic without
        // a row does not create one.
        auto found = rows_.find(cosmeticId);
        if (found == rows_.end() || !found->second.IsNew)
            return;
        found->second.IsNew = false;
        Write(found->second);
    }

    std::vector<std::string> GetAcquired(int32_t dinoId) const
    {
        std::vector<std::string> ids;
        // The ids come out in the map's string order, not in catalogue order.
        for (const auto& [id, row] : rows_)
            if (row.DinoId == dinoId && row.IsAcquired)
                ids.push_back(id);
        return ids;
    }
    bool HasNew(int32_t dinoId) const
    {
        for (const auto& [id, row] : rows_)
            if (row.DinoId == dinoId && row.IsAcquired && row.IsNew)
                return true;
        return false;
    }

private:
    // Finds or creates the row. The dinosaur id is used only for a new row; an existing one keeps
    // the DinoId it was stored with, whatever is passed. The caller changes the row and must then
    // call Write.
    Dao& RowOf(int32_t dinoId, const std::string& cosmeticId)
    {
        auto [it, added] = rows_.try_emplace(cosmeticId);
        if (added)
        {
            it->second.CosmeticId = cosmeticId;
            it->second.DinoId = dinoId;
        }
        return it->second;
    }
    void Write(const Dao& row)
    {
        // Without a database the save works in memory alone.
        if (database_)
            database_->InsertDataAsync(row);
    }

    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    std::map<std::string, Dao> rows_;
};

// Each dinosaur's chosen cosmetic of one kind.
template <class Dao> class ActiveCosmeticSave
{
public:
    static engine::Task<std::shared_ptr<ActiveCosmeticSave>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider)
    {
        std::shared_ptr<QuillGames::Database::IDatabase> database = databaseProvider->GetDatabase(false);
        databaseProvider.reset();
        std::vector<Dao> rows = co_await database->template GetTable<Dao>();
        co_return std::make_shared<ActiveCosmeticSave>(std::move(database), std::move(rows));
    }
    ActiveCosmeticSave(std::shared_ptr<QuillGames::Database::IDatabase> database, std::vector<Dao> rows)
        : database_(std::move(database))
    {
        for (auto& row : rows)
            rows_[row.DinoId] = std::move(row);
    }

    std::optional<std::string> Get(int32_t dinoId) const
    {
        auto found = rows_.find(dinoId);
        // A row with an empty id counts as no choice, so the caller falls back to the default just
        // as it does without a row.
        if (found == rows_.end() || found->second.CosmeticId.empty())
            return std::nullopt;
        return found->second.CosmeticId;
    }
    void Set(int32_t dinoId, const std::string& cosmeticId)
    {
        // operator[] creates a missing row with DinoId 0, so the key has to be filled in before
        // the row is written.
        Dao& row = rows_[dinoId];
        row.DinoId = dinoId;
        row.CosmeticId = cosmeticId;
        if (database_)
            database_->InsertDataAsync(row);
    }

private:
    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    std::map<int32_t, Dao> rows_;
};

using SkinAcquisitionSave = CosmeticAcquisitionSave<SkinAcquisitionDao>;
using PoseAcquisitionSave = CosmeticAcquisitionSave<PoseAcquisitionDao>;
using DinoActiveSkinSave = ActiveCosmeticSave<DinoActiveSkinDao>;
using DinoPoseSave = ActiveCosmeticSave<DinoPoseDao>;

} // namespace Cretavale::Cosmetics
