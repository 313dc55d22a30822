#pragma once

#include "database/DataMigrationMethod.h"

namespace Cretavale
{

// Every data migration of the game, in one explicit list; StartGame hands them to the migration defaults.
// Runs are ordered by version, not by this list.
const QuillGames::Database::DataMigrationRegistry& GameDataMigrations();

} // namespace Cretavale
