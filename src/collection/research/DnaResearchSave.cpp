/*
 * Keeps the DNA rows in a map filled once from the table, so reads never touch the database.
 * Changes go to the map first and then as a whole row to the database. Totals are not bounded
 * here; DnaResearchService does that before it calls.
 */
#include "collection/research/DnaResearchSave.h"

#include "database/IDatabaseProvider.h"

namespace Cretavale::Research
{

using QuillGames::Database::IDatabase;
using QuillGames::Database::IDatabaseProvider;

engine::Task<std::shared_ptr<DnaResearchSave>>
DnaResearchSave::Create(std::shared_ptr<IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<IDatabase> database = databaseProvider->GetDatabase(false);
    databaseProvider.reset();
    // The provider is released before this suspension; the database pointer alone is carried into
    // the save.
    std::vector<DnaResearchDao> rows = co_await database->GetTable<DnaResearchDao>();
    co_return std::make_shared<DnaResearchSave>(std::move(database), std::move(rows));
}

DnaResearchSave::DnaResearchSave(std::shared_ptr<IDatabase> database, std::vector<DnaResearchDao> rows)
    : database_(std::move(database))
{
    for (const auto& row : rows)
        rows_[row.DinoId] = row;
}

int32_t DnaResearchSave::GetDna(int32_t dinoId) const
{
    auto found = rows_.find(dinoId);
    return found == rows_.end() ? 0 : found->second.DnaAmount;
}

void DnaResearchSave::AddDna(int32_t dinoId, int32_t amount)
{
    // try_emplace leaves an existing row alone, so 0 is only the start of a first gain: 30 and
    // then 20 give 50.
    auto [it, added] = rows_.try_emplace(dinoId, DnaResearchDao{dinoId, 0});
    it->second.DnaAmount += amount;
    Write(it->second);
}

void DnaResearchSave::SetDna(int32_t dinoId, int32_t amount)
{
    auto [it, added] = rows_.try_emplace(dinoId, DnaResearchDao{dinoId, 0});
    it->second.DnaAmount = amount;
    Write(it->second);
}

void DnaResearchSave::Write(const DnaResearchDao& row)
{
    // Without a database the totals live in memory only.
    if (database_)
        database_->InsertDataAsync(row);
}

} // namespace Cretavale::Research
