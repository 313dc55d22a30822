/*
 * Selects whether migration is skipped, only records versions, or runs.
 */
#pragma once

namespace QuillGames::Database
{

enum class DataMigrationOptions
{
    Ignore = 0,
    OnlyRegisterVersion = 1,
    Update = 2,
};

} // namespace QuillGames::Database
