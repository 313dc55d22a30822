#pragma once

#include "collection/research/DnaResearchDao.h"
#include "database/IDatabase.h"
#include "engine/async/Task.h"

#include <map>
#include <memory>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Research
{

// Every dinosaur's DNA total, in memory; each change is written at once and not awaited. A dinosaur without a
// row has 0.
class DnaResearchSave
{
public:
    static engine::Task<std::shared_ptr<DnaResearchSave>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);
    DnaResearchSave(std::shared_ptr<QuillGames::Database::IDatabase> database, std::vector<DnaResearchDao> rows);

    int32_t GetDna(int32_t dinoId) const;
    void AddDna(int32_t dinoId, int32_t amount);
    void SetDna(int32_t dinoId, int32_t amount);

private:
    void Write(const DnaResearchDao& row);

    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    std::map<int32_t, DnaResearchDao> rows_;
};

} // namespace Cretavale::Research
