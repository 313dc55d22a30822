#pragma once

#include "engine/async/Task.h"
#include "museum/decorations/DecorationConstructionDao.h"

#include <map>
#include <memory>
#include <string>

namespace QuillGames::Database
{
class IDatabase;
class IDatabaseProvider;
} // namespace QuillGames::Database

namespace Cretavale::Museum
{

// Every placed decoration's construction row, in memory; each change is written at once (insert or replace, not
// awaited; a failed write is logged by the database and the row in memory keeps the new values). Only the
// decoration catalogue (DecorationItemModel) changes it. Main thread only.
class DecorationsConstructionSave
{
public:
    static engine::Task<std::shared_ptr<DecorationsConstructionSave>>
    AsyncInit(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider);
    DecorationsConstructionSave(std::shared_ptr<QuillGames::Database::IDatabase> database,
                                std::vector<DecorationConstructionDao> rows);

    bool DecorationHasEntry(const std::string& uniqueId) const;
    // A new row (both flags false) when there is none.
    void SetConstructionStartAndFinishDate(const std::string& uniqueId, int64_t startDate, int64_t finishDate);
    // Nothing without a row.
    void SetConstructionAsDone(const std::string& uniqueId);
    void SetDecorationAsInaugurated(const std::string& uniqueId);
    // A row exists and it was marked done or its finish has come.
    bool GetIsConstructionDone(const std::string& uniqueId) const;
    bool GetIsDecorationInaugurated(const std::string& uniqueId) const;
    // std::out_of_range for an id without row.
    int64_t GetConstructionStartDate(const std::string& uniqueId) const;
    int64_t GetConstructionFinishDate(const std::string& uniqueId) const;
    // Built and opened, finishing now (a decoration put back from the stash was built before).
    void AddInauguratedDecoration(const std::string& uniqueId);
    void RemoveDecorationData(const std::string& uniqueId);

private:
    void AddNewConstructionEntry(const std::string& uniqueId, int64_t startDate, int64_t finishDate,
                                 bool isConstructionDone, bool isConstructionInaugurated);
    void Write(const DecorationConstructionDao& row);

    std::shared_ptr<QuillGames::Database::IDatabase> database;
    std::map<std::string, DecorationConstructionDao> saveDataCache;
};

} // namespace Cretavale::Museum
