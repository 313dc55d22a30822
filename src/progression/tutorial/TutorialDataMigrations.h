#pragma once

#include "engine/async/Task.h"

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Tutorial
{

// Version "1.21.3": the tutorial's progress moves from the older "Player.data" into the table "TutorialDao".
// Without the file, or with a player file that holds no tutorial progress (damaged, or written by a later
// version), nothing is migrated; a file that cannot be read at all fails the step, which runs again at the next
// start.
struct TutorialDataMigration
{
    static constexpr const char* Version = "1.21.3";
    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
};

// Version "1.22": a player who had not finished the guided onboarding (or has no tutorial row at all) starts the
// redesigned tutorial from scratch: the tutorial, the collected fossils and the unlocked dinosaurs are cleared,
// the XP of the level goes to 0 (the level stays), and the museum grid and stash start empty. A player who
// finished it keeps everything.
struct FtueRedesignDataMigration
{
    static constexpr const char* Version = "1.22";
    // The tables of the finds it clears (those that exist).
    static constexpr const char* CollectedFossilsTable = "CollectedFossilsDao";
    static constexpr const char* UnlockedDinosaursTable = "UnlockedDinosaursDao";

    static engine::Task<void> MigrateData(QuillGames::Database::IDatabaseProvider* provider);
};

} // namespace Cretavale::Tutorial
