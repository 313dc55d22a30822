#pragma once

#include "engine/async/Task.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Lab
{

// A line for the log attached to crash reports.
using CrashLogLine = std::function<void(const std::string& line)>;

// Version "1.22": saves from before boxes kept the analysis on each find. Every find not yet revealed gets a box of
// its own, copying the find's timing and digsite; fossils first (ids from 1), then ambers, then collection items,
// each table going on from the last id. Progress lines go to the crash log. An error ends the migration.
class LabBoxesDataMigration
{
public:
    static constexpr const char* Version = "1.22";
    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider, CrashLogLine crashLog);
};

// Version "1.15": the extra scientists of the older table "LabScientistsPurchaseDao" (its first row) become the
// credit "EXTRA_SCIENTISTS". An empty or missing table writes nothing.
class MaxScientistsDataMigration
{
public:
    static constexpr const char* Version = "1.15";
    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
};

// Version "1.19": the credit "SCIENTISTS" becomes what the older level rewards gave up to the player's level
// (the older "ExperienceSave.data"; level 1 when it cannot be loaded) plus "EXTRA_SCIENTISTS".
class ScientistsDataMigration
{
public:
    static constexpr const char* Version = "1.19";
    // Level 1 gave 4, and every level from index 10 on 1; entries past the table repeat its last one.
    static constexpr std::array<int, 16> oldScientistsPerLevelConfig = {4, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1};
    // The scientists of levels 1 to index + 1 (0 for a negative index), without a loop over the levels.
    static int64_t ScientistsUpToLevelIndex(int64_t levelIndex);
    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
};

} // namespace Cretavale::Lab
