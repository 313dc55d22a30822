#pragma once

#include "engine/async/Task.h"

namespace QuillGames::Database
{

// The game's own database file in the data folder.
inline constexpr const char* GameDatabaseName = "GamePersistence";
inline constexpr const char* GameDatabaseFile = "GamePersistence.db";

// Start row "game database": opens "GamePersistence.db", registers its provider under IDatabaseProvider and
// waits until the data migrations have run.
engine::Task<void> StartGameDatabase();

} // namespace QuillGames::Database
