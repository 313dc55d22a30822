#pragma once

#include "engine/async/Task.h"

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Cosmetics
{

// Version "1.10": the pose rows' progress becomes 1 for an acquired pose and 0 for the others (earlier versions
// counted parts differently). A row without a pose id is skipped with a warning; the others are written back
// together, awaited.
class PoseAcquisitionDataMigration
{
public:
    static constexpr const char* Version = "1.10";
    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
};

} // namespace Cretavale::Cosmetics
