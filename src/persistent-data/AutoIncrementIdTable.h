#pragma once

#include "database/IDatabase.h"
#include "engine/log/Log.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Cretavale::Utility::Persistence
{

// A whole table of records in memory, keyed by a 32-bit id the table hands out itself in increasing order.
// Rows are read once by Init; afterwards reads come from memory and writes update memory at once and queue
// the database write without waiting. Main thread only.
template <QuillGames::Database::DaoRecord TRow> class AutoIncrementIdTable
{
public:
    explicit AutoIncrementIdTable(std::shared_ptr<QuillGames::Database::IDatabase> database)
        : database_(std::move(database))
    {
        TRow::Mapping().Schema().Validate();
    }
    virtual ~AutoIncrementIdTable() = default;

    engine::Task<void> Init() { return LoadAll(this); }
    engine::Task<void> LoadAll() { return LoadAll(this); }

    // A new row with the next id; it is stored only by SaveRow.
    TRow GetNewRow()
    {
        TRow row{};
        ++idCounter_;
        TRow::Mapping().SetKey(row, idCounter_);
        return row;
    }

    void SaveRow(const TRow& row)
    {
        int32_t id = GetIdFromRow(row);
        rowsByIdCache_[id] = row;
        idCounter_ = std::max(idCounter_, id);
        database_->InsertDataAsync(row);
    }
    // False (and a log line) when no row has the id.
    bool SaveRowById(int32_t id)
    {
        auto found = rowsByIdCache_.find(id);
        if (found == rowsByIdCache_.end())
            return MissingRow("SaveRowById", id);
        SaveRow(TRow(found->second));
        return true;
    }
    // Memory only, for an owner that holds its writes back (the database is written later, by SaveRow).
    void CacheRow(const TRow& row)
    {
        int32_t id = GetIdFromRow(row);
        rowsByIdCache_[id] = row;
        idCounter_ = std::max(idCounter_, id);
    }
    // New rows get ids above `id` from now on.
    void ReserveIdsThrough(int32_t id) { idCounter_ = std::max(idCounter_, id); }
    // Memory only: the stored row stays until DeleteRow.
    void UncacheRow(int32_t id) { rowsByIdCache_.erase(id); }
    void DeleteRow(const TRow& row)
    {
        rowsByIdCache_.erase(GetIdFromRow(row));
        database_->DeleteDataAsync(row);
    }
    bool DeleteRowById(int32_t id)
    {
        auto found = rowsByIdCache_.find(id);
        if (found == rowsByIdCache_.end())
            return MissingRow("DeleteRowById", id);
        DeleteRow(TRow(found->second));
        return true;
    }
    // The counter is not reset: ids go on from where they were.
    void DeleteAll()
    {
        rowsByIdCache_.clear();
        database_->template ClearTableAsync<TRow>();
    }

    std::optional<TRow> GetRowById(int32_t id) const
    {
        auto found = rowsByIdCache_.find(id);
        return found == rowsByIdCache_.end() ? std::nullopt : std::optional<TRow>(found->second);
    }
    // The stored row itself, or null; valid until the row is saved or deleted again.
    const TRow* FindRowById(int32_t id) const
    {
        auto found = rowsByIdCache_.find(id);
        return found == rowsByIdCache_.end() ? nullptr : &found->second;
    }
    bool TryGetRowById(int32_t id, TRow& row) const
    {
        auto found = rowsByIdCache_.find(id);
        if (found == rowsByIdCache_.end())
            return false;
        row = found->second;
        return true;
    }
    bool HasRowWithId(int32_t id) const { return rowsByIdCache_.count(id) > 0; }
    std::vector<TRow> GetAllRows() const
    {
        std::vector<TRow> rows;
        rows.reserve(rowsByIdCache_.size());
        for (const auto& [id, row] : rowsByIdCache_)
            rows.push_back(row);
        return rows;
    }
    std::vector<int32_t> GetAllIds() const
    {
        std::vector<int32_t> ids;
        ids.reserve(rowsByIdCache_.size());
        for (const auto& [id, row] : rowsByIdCache_)
            ids.push_back(id);
        return ids;
    }
    int32_t NumRows() const { return static_cast<int32_t>(rowsByIdCache_.size()); }
    static int32_t GetIdFromRow(const TRow& row) { return TRow::Mapping().template KeyOf<int32_t>(row); }
    int32_t IdCounter() const { return idCounter_; }

protected:
    const std::shared_ptr<QuillGames::Database::IDatabase>& Database() const { return database_; }

private:
    static engine::Task<void> LoadAll(AutoIncrementIdTable* self)
    {
        auto rows = co_await self->database_->template GetTable<TRow>();
        for (auto& row : rows)
        {
            int32_t id = GetIdFromRow(row);
            self->rowsByIdCache_[id] = std::move(row);
            self->idCounter_ = std::max(self->idCounter_, id);
        }
    }

    static bool MissingRow(const char* operation, int32_t id)
    {
        engine::Log::Error(std::string(operation) + ": no row of " + TRow::Mapping().Name() + " has id " +
                               std::to_string(id),
                           "database");
        return false;
    }

    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    std::map<int32_t, TRow> rowsByIdCache_;
    int32_t idCounter_ = 0;
};

} // namespace Cretavale::Utility::Persistence
