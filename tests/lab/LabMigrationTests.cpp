/*
 * Checks how a save of an older layout is turned into lab boxes and scientist credits. A test
 * seeds old rows straight into the database file, opens a provider on it, lets the migration run,
 * lets go of the provider and reads the file back through a new connection. Three of the tests
 * call a single migration by hand, with the provider's own migrations turned off. The last hands
 * the game's whole list to the provider and lets it run them while it initializes. The database
 * file and the experience file are the only state passed between these steps, so seeding must come
 * before the provider is opened.
 */
#include "LabTestSupport.h"
#include "database/DataMigrationDao.h"
#include "economy/credits/CreditsDAO.h"
#include "engine/core/FileSystem.h"
#include "lab/migration/LabDataMigrations.h"
#include "lab/migration/LabMigrationRows.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/LegacyRecords.h"
#include "progression/tutorial/TutorialDao.h"
#include "shell/GameDataMigrations.h"

#include <filesystem>

namespace
{
using namespace labtest;
using QuillGames::Database::DatabaseProvider;
using QuillGames::Database::DataMigrationOptions;
using QuillGames::Database::DataMigrationSettings;
using QuillGames::Persistence::CreditsDAO;

// A save from before the migrations: a database file of the older layouts, and the run's services not started.
class LabMigrationTest : public testing_support::ServicesTest
{
protected:
    // The base goes first here and last in TearDown, so the save manager is pointed at the test's
    // folder and flushed while the base fixture is still set up.
    void SetUp() override
    {
        ServicesTest::SetUp();
        Cretavale::SaveManager::SetFolder(DataDir());
    }
    void TearDown() override
    {
        Cretavale::SaveManager::Flush();
        ServicesTest::TearDown();
    }
    // Store, Stored and the providers must all use this one path, or a test would read back a
    // different database from the one it seeded.
    std::string Path() const { return (DataDir() / "GamePersistence.db").string(); }

    // Steps the engine until the task ends, for at most 200000 rounds of at least 50 microseconds,
    // so a stuck task fails after ten seconds or more instead of hanging the run. It returns void
    // because ASSERT_TRUE needs that. The assertion leaves only this function, not the caller.
    template <class T> void Pump(const engine::Task<T>& task)
    {
        for (int i = 0; i < 200000 && !task.IsCompleted(); ++i)
        {
            Step();
            if (!task.IsCompleted())
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        ASSERT_TRUE(task.IsCompleted()) << "the task did not end";
    }
    // Takes the result of a void task too, though there is no value to return; the if constexpr
    // keeps that branch from returning one.
    template <class T> T Await(const engine::Task<T>& task)
    {
        Pump(task);
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    // Writes rows straight into the file, as an older version left them.
    template <class Row> void Store(std::vector<Row> rows)
    {
        QuillGames::Database::SQLDatabase writer("writer", Path());
        Await(writer.InsertData(std::move(rows)));
    }
    // Reads through a connection of its own, so the checks see what is stored in the file and not
    // objects held by the provider under test.
    template <class Row> std::vector<Row> Stored()
    {
        QuillGames::Database::SQLDatabase reader("reader", Path());
        return Await(reader.GetTable<Row>());
    }
    // With Ignore and empty settings no migration is listed to run on opening, which leaves the
    // test to call exactly the one it is about.
    std::shared_ptr<DatabaseProvider> Open()
    {
        auto provider = std::make_shared<DatabaseProvider>("GamePersistence", Path(), DataMigrationOptions::Ignore,
                                                           false, DataMigrationSettings{});
        Await(provider->Initialized());
        return provider;
    }
    // The value of the first row with this id, or nullopt when there is none. That keeps "no
    // credit" apart from a credit of zero.
    std::optional<double> Credit(const std::string& id)
    {
        for (const auto& row : Stored<CreditsDAO>())
            if (row.CreditId == id)
                return row.CreditValue;
        return std::nullopt;
    }
    void WriteExperience(int32_t levelIndex)
    {
        Cretavale::ExperienceSaveData experience;
        experience.currentLevelIndex = levelIndex;
        engine::FileSystem::WriteFileAtomic(DataDir() / Cretavale::ExperienceSaveData::FileName,
                                            Cretavale::LegacyFormat::Encode(experience));
    }

    // BoxId is left at its default, as the old rows had no box. The bone's name carries the id (3
    // gives "Skull3"), so a test can tell that a row kept its other values.
    static BoxedFossilsDao OldFossil(int32_t id, State state, int32_t duration, int64_t start, int32_t expedition)
    {
        BoxedFossilsDao row;
        row.UniqueCollectableId = id;
        row.AnalysisState = state;
        row.AnalysisDurationInSeconds = duration;
        row.StartAnalysisTimeTicks = start;
        row.OriginalExpeditionId = expedition;
        row.Dinosaur = "Stegosaurus";
        row.DinosaurId = 1;
        row.Fossil = "Skull" + std::to_string(id);
        return row;
    }
};

TEST_F(LabMigrationTest, OlderFindsNotYetRevealedEachGetABoxOfTheirOwn)
{
    const int64_t started = 639'000'000'000'000'000;
    Store<BoxedFossilsDao>({OldFossil(1, State::IN_ANALYSIS, 30, started, 0), OldFossil(2, State::REVEALED, 30, 0, 0),
                            OldFossil(3, State::WAITING, 45, 0, 1)});
    BoxedAmbersDao amber;
    amber.UniqueCollectableId = 1;
    amber.DinosaurId = 4;
    amber.AnalysisState = State::FINISHED_ANALYSIS;
    amber.AnalysisDurationInSeconds = 360;
    amber.StartAnalysisTimeTicks = started;
    amber.OriginalExpeditionId = 1;
    Store<BoxedAmbersDao>({amber});

    std::vector<std::string> crashLog;
    {
        auto provider = Open();
        Await(LabBoxesDataMigration::MigrateData(provider.get(),
                                                 [&crashLog](const std::string& line) { crashLog.push_back(line); }));
        Await(provider->CachedDatabase()->Execute("SELECT 1"));
    }
    auto boxes = Stored<LabBoxDao>();
    ASSERT_EQ(boxes.size(), 3u);
    // Boxes are numbered on across the tables: fossil 1 gets box 1, revealed fossil 2 is skipped,
    // fossil 3 gets box 2, and the amber gets box 3 although its own id is 1. Duration, start,
    // state and expedition come from the find.
    EXPECT_EQ(boxes[0], (LabBoxDao{1, 30, started, State::IN_ANALYSIS, 0}));
    EXPECT_EQ(boxes[1], (LabBoxDao{2, 45, 0, State::WAITING, 1}));
    EXPECT_EQ(boxes[2], (LabBoxDao{3, 360, started, State::FINISHED_ANALYSIS, 1}));
    auto fossils = Stored<BoxedFossilsDao>();
    ASSERT_EQ(fossils.size(), 3u);
    EXPECT_EQ(fossils[0].BoxId, 1);
    EXPECT_EQ(fossils[1].BoxId, 0) << "a revealed fossil needs no box";
    EXPECT_EQ(fossils[2].BoxId, 2);
    EXPECT_EQ(fossils[2].Fossil, "Skull3") << "the rest of the row is kept";
    EXPECT_EQ(Stored<BoxedAmbersDao>()[0].BoxId, 3);
    // The number after "migrated." is the next free box id: 3 after two fossils, 4 after the
    // amber, and still 4 when there were no items.
    EXPECT_EQ(crashLog, (std::vector<std::string>{
                            "1.22 Migration started.", "2 instances of CollectedFossilsDao migrated.3",
                            "1 instances of CollectedAmbersDao migrated.4",
                            "0 instances of CollectedCollectionItemsDao migrated.4", "1.22 Migration finished."}));
}

TEST_F(LabMigrationTest, ExtraScientistsBoughtBecomeACredit)
{
    {
        auto provider = Open();
        Await(MaxScientistsDataMigration::MigrateData(provider.get()));
        Await(provider->CachedDatabase()->Execute("SELECT 1"));
    }
    EXPECT_FALSE(Credit("EXTRA_SCIENTISTS")) << "no table: nothing";
    // Two rows with different values show which one counts: 3 is expected, not 9 and not their sum
    // of 12.
    Store<LabScientistsPurchaseDao>({{1, 3}, {2, 9}});
    {
        auto provider = Open();
        Await(MaxScientistsDataMigration::MigrateData(provider.get()));
        Await(provider->CachedDatabase()->Execute("SELECT 1"));
    }
    EXPECT_EQ(Credit("EXTRA_SCIENTISTS"), 3.0) << "the first row";
}

TEST_F(LabMigrationTest, ScientistsAreWhatTheOlderLevelsGavePlusTheExtraOnes)
{
    EXPECT_EQ(ScientistsDataMigration::ScientistsUpToLevelIndex(-1), 0);
    EXPECT_EQ(ScientistsDataMigration::ScientistsUpToLevelIndex(15), 13);
    // Past index 15 each level adds one scientist: 2,000,000,000 - 15 = 1,999,999,985 on top of
    // 13, which still fits in an int32_t.
    EXPECT_EQ(ScientistsDataMigration::ScientistsUpToLevelIndex(2'000'000'000), 13 + 1'999'999'985);

    struct Case
    {
        const char* name;
        std::optional<int32_t> levelIndex; // nothing: no experience file
        std::optional<double> extra;
        double expected;
    };
    // Index 20 gives 13 + 5 = 18 from the levels, and 2 extra make 20. Without a file the player
    // counts as index 0, so 4 + 1 = 5.
    const std::vector<Case> cases = {
        {"level index 4, no extra scientists", 4, std::nullopt, 6},
        {"level index 20 and 2 extra", 20, 2.0, 20},
        {"no experience file: level 1", std::nullopt, 1.0, 5},
        {"level 1", 0, std::nullopt, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one folder and one database, so the last case's experience file and
        // credits are cleared first; otherwise the case without a file would read an old level.
        std::filesystem::remove(DataDir() / Cretavale::ExperienceSaveData::FileName);
        if (c.levelIndex)
            WriteExperience(*c.levelIndex);
        {
            QuillGames::Database::SQLDatabase writer("writer", Path());
            Await(writer.ClearTable<CreditsDAO>());
        }
        if (c.extra)
            Store<CreditsDAO>({{"EXTRA_SCIENTISTS", *c.extra}});
        {
            auto provider = Open();
            Await(ScientistsDataMigration::MigrateData(provider.get()));
            Await(provider->CachedDatabase()->Execute("SELECT 1"));
        }
        EXPECT_EQ(Credit("SCIENTISTS"), c.expected);
        EXPECT_EQ(Credit("EXTRA_SCIENTISTS"), c.extra) << "left as it was";
    }
    // A damaged experience file counts as level 1 and is kept aside.
    engine::FileSystem::WriteFileAtomic(DataDir() / Cretavale::ExperienceSaveData::FileName, "not a save");
    {
        auto provider = Open();
        Await(ScientistsDataMigration::MigrateData(provider.get()));
        Await(provider->CachedDatabase()->Execute("SELECT 1"));
    }
    EXPECT_EQ(Credit("SCIENTISTS"), 4.0);
}

TEST_F(LabMigrationTest, TheGameRunsTheLabsMigrationsInVersionOrderOnAnOlderSave)
{
    // Last opened by version 1.14: extra scientists bought, level index 4, one fossil in analysis. The tutorial's
    // redesign (also 1.22, before the boxes) clears the finds of a player still in the onboarding, so that player
    // gets no box.
    for (const bool onboardingDone : {true, false})
    {
        SCOPED_TRACE(onboardingDone ? "past the onboarding" : "still in the onboarding");
        // SQLite's -wal and -shm files go with the database, since a log left behind belongs to
        // the deleted file. Removing a file that doesn't exist is no error, which covers the first
        // pass.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(Path() + suffix);
        // The stored version is where the migrations start from, and applicationVersion below is
        // where they end.
        Store<QuillGames::Database::DataMigrationDao>({{"Application", "1.14"}});
        Cretavale::Tutorial::TutorialDao tutorial;
        tutorial.GuidedOnboardingDone = onboardingDone;
        Store<Cretavale::Tutorial::TutorialDao>({tutorial});
        Store<LabScientistsPurchaseDao>({{1, 2}});
        Store<BoxedFossilsDao>({OldFossil(1, State::IN_ANALYSIS, 30, 639'000'000'000'000'000, 0)});
        WriteExperience(4);
        DataMigrationSettings settings;
        settings.applicationVersion = "1.22.0";
        settings.migrations = QuillGames::Database::MigrationsOf(Cretavale::GameDataMigrations());
        {
            // Update, unlike the Ignore in Open(), makes the provider run the listed migrations,
            // so they are done once Initialized() completes.
            auto provider = std::make_shared<DatabaseProvider>("GamePersistence", Path(), DataMigrationOptions::Update,
                                                               false, settings);
            EXPECT_TRUE(Await(provider->Initialized()));
            EXPECT_FALSE(provider->MigrationError());
            Await(provider->CachedDatabase()->Execute("SELECT 1"));
        }
        EXPECT_EQ(Credit("EXTRA_SCIENTISTS"), 2.0);
        // The order shows in the sum: had 1.19 run first, it would have found no EXTRA_SCIENTISTS
        // credit and stored 6.
        EXPECT_EQ(Credit("SCIENTISTS"), 8.0) << "1.15 before 1.19: 6 from the levels and the 2 extra";
        const auto fossils = Stored<BoxedFossilsDao>();
        EXPECT_EQ(Stored<LabBoxDao>().size(), onboardingDone ? 1u : 0u);
        // Stops the test on a wrong count, so that fossils[0] below is read only when the row
        // exists.
        ASSERT_EQ(fossils.size(), onboardingDone ? 1u : 0u);
        if (onboardingDone)
        {
            EXPECT_EQ(fossils[0].BoxId, 1);
        }
    }
}

} // namespace
