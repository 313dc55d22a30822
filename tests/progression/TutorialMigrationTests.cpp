/*
 * Exercises two data migrations on real save files and database tables: one turns the tutorial
 * progress of an older player file into a TutorialDao row, the other keeps or wipes a player's
 * progress depending on that row. The fixture writes the old state with LegacyFormat and plain
 * SQL, a test runs a migration, and the expectations read files and tables back. The second
 * migration depends on what the first has written, which the last test checks by running both in
 * the runner. Tests that open the database once per round remove it at the end of the round, so no
 * row or table carries over.
 */
#include "ProgressionTestSupport.h"
#include "database/DataMigration.h"
#include "database/DataMigrationMethod.h"
#include "legacy-save/LegacyFormat.h"
#include "progression/tutorial/TutorialDao.h"
#include "progression/tutorial/TutorialDataMigrations.h"

#include <fstream>

namespace
{

using namespace Cretavale;
using namespace Cretavale::Tutorial;
namespace Database = QuillGames::Database;

class TutorialMigrationTest : public progressiontest::ProgressionTest
{
protected:
    // A player file as versions before 1.21.3 wrote it (or, without tutorial, as later ones do).
    void WritePlayerFile(std::optional<OldTutorialData> tutorial)
    {
        // The tutorial field is the part under test. First session and consent are set as well, so
        // a test can tell that the rest of the file still reads after a migration.
        PlayerData player;
        player.playerName = "Barnum Brown";
        player.firstSessionPassed = true;
        player.consentStatus = QuillGames::ConsentStatus::Agreed;
        player.tutorialBefore1213 = std::move(tutorial);
        Write(PlayerData::FileName, LegacyFormat::Encode(player));
    }
    static OldTutorialData Tutorial(bool done)
    {
        // The two variants differ in part, section name, reset flag and done flag. The reset flag
        // is the opposite of the done flag, so a migration that swapped the two would be caught:
        // done gives part 4, "End", no reset, while not done gives part 2, no name, reset.
        OldTutorialData tutorial;
        tutorial.tutorialPart = done ? 4 : 2;
        tutorial.currentTutorialSectionName = done ? std::optional<std::string>("End") : std::nullopt;
        tutorial.shouldResetTutorialFossilTimer = !done;
        tutorial.currentTutorialPartRestarts = 3;
        tutorial.tutorialDone = done;
        return tutorial;
    }
    void Write(const char* file, const std::string& bytes)
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file, so the next statement can read it whole. Opening it truncates what an earlier
        // case wrote.
        std::ofstream(SaveManager::PathOf(file), std::ios::binary) << bytes;
    }

    // What a player some way in has: finds in the database, a level with XP, objects in the museum and stash.
    void WriteProgress()
    {
        // Plain CREATE TABLE is an error when the table exists, so this can run once per database
        // file.
        Sql("CREATE TABLE CollectedFossilsDao (UniqueCollectableId INTEGER PRIMARY KEY, Dinosaur TEXT)");
        Sql("INSERT INTO CollectedFossilsDao VALUES (2, 'Stegosaurus'), (3, 'Stegosaurus')");
        Sql("CREATE TABLE UnlockedDinosaursDao (DinosaurId INTEGER PRIMARY KEY)");
        Sql("INSERT INTO UnlockedDinosaursDao VALUES (1)");
        ExperienceSaveData experience;
        // Level and XP are both set because a restart treats them differently: the XP goes back to
        // 0, the level stays at 4.
        experience.currentLevelIndex = 4;
        experience.currentXP = 130;
        Write(ExperienceSaveData::FileName, LegacyFormat::Encode(experience));
        MuseumGridSaveData grid;
        // Has to come before the push_back, which dereferences the object list.
        grid.CreateNewSave();
        grid.museumObjectsList->push_back({"u1", "Stegosaurus", "ROOM_1", 0, false, 2, 3});
        grid.isInitialized = true;
        Write(MuseumGridSaveData::FileName, LegacyFormat::Encode(grid));
        MuseumInventorySaveData stash;
        stash.museumInventoryIdList = std::vector<std::string>{"Bench_Oak"};
        Write(MuseumInventorySaveData::FileName, LegacyFormat::Encode(stash));
    }

    void RemoveDatabase()
    {
        // The database is closed before its files go. The -wal and -shm siblings must go with the
        // main file, as SQLite would otherwise find the old log next to a new database. Removing a
        // file that isn't there is no error.
        CloseDatabase();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(DatabasePath() + suffix);
    }

    template <class T> static T Read()
    {
        T record;
        // An EXPECT, since ASSERT macros can't be used in a function that returns a value. After a
        // failed load the record is still returned, and the file name in the message tells which
        // one it was.
        EXPECT_TRUE(LoadUtils::TryLoad(SaveManager::PathOf(T::FileName), record)) << T::FileName;
        return record;
    }
    std::vector<TutorialDao> TutorialRows() { return Await(provider->GetDatabase(false)->GetTable<TutorialDao>()); }

    void ExpectProgressKept()
    {
        // The numbers are those that WriteProgress put in.
        EXPECT_EQ(CountRows("CollectedFossilsDao"), 2);
        EXPECT_EQ(CountRows("UnlockedDinosaursDao"), 1);
        EXPECT_EQ(Read<ExperienceSaveData>().currentXP, 130);
        EXPECT_EQ(Read<MuseumGridSaveData>().museumObjectsList->size(), 1u);
        EXPECT_EQ(Read<MuseumInventorySaveData>().museumInventoryIdList->size(), 1u);
    }
    void ExpectRestartedFromScratch()
    {
        // A restart empties the records but leaves the files readable: Read reports a failure if
        // one of them doesn't load.
        EXPECT_EQ(CountRows("TutorialDao"), 0);
        EXPECT_EQ(CountRows("CollectedFossilsDao"), 0);
        EXPECT_EQ(CountRows("UnlockedDinosaursDao"), 0);
        auto experience = Read<ExperienceSaveData>();
        EXPECT_EQ(experience.currentXP, 0);
        EXPECT_EQ(experience.currentLevelIndex, 4) << "the level stays";
        auto grid = Read<MuseumGridSaveData>();
        // Guards the dereference on the next line. A failing ASSERT leaves this helper, not the
        // test that called it.
        ASSERT_TRUE(grid.museumObjectsList);
        EXPECT_TRUE(grid.museumObjectsList->empty());
        auto stash = Read<MuseumInventorySaveData>();
        ASSERT_TRUE(stash.museumInventoryIdList);
        EXPECT_TRUE(stash.museumInventoryIdList->empty());
    }
};

TEST_F(TutorialMigrationTest, TheOlderPlayerFilesProgressBecomesTheTutorialRow)
{
    for (bool done : {true, false})
    {
        SCOPED_TRACE(done);
        OpenDatabase();
        WritePlayerFile(Tutorial(done));
        Await(TutorialDataMigration::MigrateData(provider.get()));
        auto rows = TutorialRows();
        ASSERT_EQ(rows.size(), 1u);
        // The whole row is compared, so a column not set here has to keep the default of a new
        // TutorialDao.
        TutorialDao expected;
        expected.TutorialSessionName = done ? std::optional<std::string>("End") : std::nullopt;
        expected.TutorialPart = done ? 4 : 2;
        expected.CurrentTutorialPartRestarts = 3;
        expected.GuidedOnboardingDone = done;
        expected.ShouldResetTutorialFossilTimer = !done;
        EXPECT_EQ(rows.front(), expected);
        // The player file itself still reads, with its consent and first session.
        auto player = Read<PlayerData>();
        EXPECT_TRUE(player.firstSessionPassed);
        EXPECT_EQ(player.consentStatus, QuillGames::ConsentStatus::Agreed);
        RemoveDatabase();
    }
}

TEST_F(TutorialMigrationTest, WithoutTutorialProgressInThePlayerFileNothingIsMigrated)
{
    OpenDatabase();
    Await(TutorialDataMigration::MigrateData(provider.get()));
    EXPECT_TRUE(TutorialRows().empty()) << "no file";

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Both cases can share one database because neither may write a row; the player file is
    // overwritten by the next case.
    PlayerData later;
    const Case cases[] = {{"a later player file", LegacyFormat::Encode(later)}, {"a damaged file", "not a save"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, so the warning of the first can't satisfy the check of the
        // second.
        engine::ScopedLogCapture log;
        Write(PlayerData::FileName, c.bytes);
        Await(TutorialDataMigration::MigrateData(provider.get()));
        EXPECT_TRUE(TutorialRows().empty());
        EXPECT_TRUE(log.Sink().Contains("holds no tutorial progress this game can read", engine::LogLevel::Warning));
    }
}

TEST_F(TutorialMigrationTest, TheRedesignKeepsEverythingOfAPlayerWhoFinishedTheOnboarding)
{
    OpenDatabase();
    WriteProgress();
    TutorialDao row;
    // The rest of the row keeps its defaults, part included, so the flag alone has to mark the
    // onboarding as finished.
    row.GuidedOnboardingDone = true;
    Await(provider->GetDatabase(false)->InsertData(row));
    Await(FtueRedesignDataMigration::MigrateData(provider.get()));
    ExpectProgressKept();
    EXPECT_EQ(TutorialRows().size(), 1u);
}

TEST_F(TutorialMigrationTest, TheRedesignRestartsAPlayerWhoHadNotFinishedOrHasNoRow)
{
    for (bool withRow : {true, false})
    {
        SCOPED_TRACE(withRow);
        OpenDatabase();
        WriteProgress();
        if (withRow)
        {
            TutorialDao row;
            // A part under way with the done flag left unset: progress in the tutorial doesn't
            // count as having finished it.
            row.TutorialPart = 3;
            Await(provider->GetDatabase(false)->InsertData(row));
        }
        auto migration = FtueRedesignDataMigration::MigrateData(provider.get());
        // The task is run to its end first; Result then rethrows a failure inside EXPECT_NO_THROW,
        // where the message explains it.
        Pump(migration);
        EXPECT_NO_THROW(migration.Result()) << "no row is a new player, not a failure";
        ExpectRestartedFromScratch();
        RemoveDatabase();
    }
}

TEST_F(TutorialMigrationTest, TheRedesignMakesNoTablesOfTheFindsWhenThereAreNone)
{
    // Nothing is written beforehand, so the migration meets a database without the finds' tables
    // and must pass over them instead of creating them. Read still needs an experience file that
    // loads, with 0 XP in it.
    OpenDatabase();
    Await(FtueRedesignDataMigration::MigrateData(provider.get()));
    EXPECT_FALSE(TableExists("CollectedFossilsDao"));
    EXPECT_FALSE(TableExists("UnlockedDinosaursDao"));
    EXPECT_EQ(Read<ExperienceSaveData>().currentXP, 0);
}

// Both migrations in the runner, as an update from 1.21.0 to 1.22.0 runs them: 1.21.3 first, then 1.22.
TEST_F(TutorialMigrationTest, AnUpdateRunsBothInVersionOrder)
{
    Database::DataMigrationRegistry registry;
    // Added newest first, against the order in which they have to run. A runner that followed the
    // order of registration would fail the "finished" case: the redesign would find no tutorial
    // row yet and wipe the progress.
    registry.Add(Database::DataMigrationMethodAttribute(FtueRedesignDataMigration::Version),
                 "FtueRedesignDataMigration.MigrateData", &FtueRedesignDataMigration::MigrateData);
    registry.Add(Database::DataMigrationMethodAttribute(TutorialDataMigration::Version),
                 "TutorialDataMigration.MigrateData", &TutorialDataMigration::MigrateData);
    struct Case
    {
        const char* what;
        std::optional<std::optional<OldTutorialData>> playerFile; // none: no file
        bool keeps;
    };
    // The outer optional says whether a player file is written, the inner one whether it holds
    // tutorial progress. An empty std::optional<OldTutorialData> therefore still gives a file,
    // while std::nullopt gives none.
    const Case cases[] = {
        {"finished", std::optional<OldTutorialData>(Tutorial(true)), true},
        {"not finished", std::optional<OldTutorialData>(Tutorial(false)), false},
        {"no player file", std::nullopt, false},
        {"a player file without tutorial progress", std::optional<OldTutorialData>(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The player file lies outside the database, so RemoveDatabase leaves it. Without this
        // line the "no player file" case would read the file of the round before.
        std::filesystem::remove(SaveManager::PathOf(PlayerData::FileName));
        WriteProgress();
        // Written before OpenDatabase because the migrations run while it opens. The stored 1.21.0
        // is below both migration versions and the target is 1.22.0, so both are due.
        Sql("CREATE TABLE DataMigrationDao (Package TEXT PRIMARY KEY, Version TEXT)");
        Sql("INSERT INTO DataMigrationDao VALUES ('Application', '1.21.0')");
        if (c.playerFile)
            WritePlayerFile(*c.playerFile);
        OpenDatabase({"1.22.0", {}, Database::MigrationsOf(registry)}, Database::DataMigrationOptions::Update);
        EXPECT_EQ(provider->MigrationError(), nullptr);
        if (c.keeps)
        {
            ExpectProgressKept();
            auto rows = TutorialRows();
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_TRUE(rows.front().GuidedOnboardingDone);
        }
        else
        {
            ExpectRestartedFromScratch();
        }
        RemoveDatabase();
    }
}

} // namespace
