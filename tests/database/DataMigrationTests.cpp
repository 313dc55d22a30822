/*
 * Tests which data migrations a start runs, in what order, and what it records about them. Each
 * test prepares a database file, starts a provider with the list of migrations from GameSettings,
 * and compares three things: the names collected in a shared list, the version stored for each
 * package, and the notes the migrations wrote. The application and the bundle package are tracked
 * separately, and a step is recorded only if it succeeded. Restarts are made by releasing the
 * provider, clearing the list and starting again on the same file. The remaining tests cover early
 * access, files that cannot be opened, damaged files and empty ones.
 */
#include "DatabaseTestSupport.h"
#include "TestRecords.h"
#include "database/DataMigration.h"
#include "database/DataMigrationDao.h"
#include "database/DatabaseProvider.h"
#include "engine/log/Log.h"

#include <fstream>
#include <map>

using namespace DatabaseTests;
using namespace QuillGames::Database;

namespace
{
// Names of the migrations in the order they ran. It is shared by the whole file, so SetUp clears
// it, and a test clears it again before a further start whose migrations it wants to see alone.
std::vector<std::string> ran;

// Makes a migration that notes its name and inserts a row of the same name. The row is inserted
// even when the migration is to fail, so a rollback has something to undo.
DataMigrationFunction Recording(std::string name, bool fail = false)
{
    return [name, fail](IDatabaseProvider* provider) -> engine::Task<void>
    {
        ran.push_back(name);
        // Passes true because this runs while the migration is still going on, when
        // GetDatabase(false) throws.
        auto db = provider->GetDatabase(true);
        db->InsertDataAsync(NoteDao{name, "migrated"});
        // The failure is returned as a failed task and not thrown from the function itself.
        if (fail)
            return engine::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("migration broke")));
        return engine::CompletedTask();
    };
}

// The game's migrations as the registry lists them (1.10 before 1.8 on purpose: order comes from versions).
DataMigrationSettings GameSettings(std::string version, std::string failing = {})
{
    DataMigrationRegistry registry;
    const std::pair<const char*, const char*> list[] = {
        {"1.10", "PoseAcquisitionDataMigration"},  {"1.8", "DinoUpgradeSystemDataMigration"},
        {"1.15", "MaxScientistsDataMigration"},    {"1.16", "CurrencyDataMigration"},
        {"1.17", "DecorationConstructionDataMigration"}, {"1.19", "ScientistsDataMigration"},
        {"1.20", "InventorySaveDataMigration"},    {"1.21", "MuseumSafeDataMigration"},
        {"1.21.3", "TutorialDataMigration"},       {"1.22", "CarpetRemovalDataMigration"},
        {"1.22", "FtueRedesignDataMigration"},     {"1.22", "LabBoxesDataMigration"},
        {"1.23", "FutureDataMigration"},
    };
    // A migration fails only if its name equals the failing argument. The default is empty and
    // matches none of the names, so by default they all succeed.
    for (auto& [v, name] : list)
        registry.Add(DataMigrationMethodAttribute(v), std::string(name) + ".MigrateData",
                     Recording(name, failing == name));
    registry.Add(DataMigrationMethodAttribute("com.quillgames.offer-bundles", "1.0.0"),
                 "BundleDataMigration.MigrateData", Recording("BundleDataMigration", failing == "BundleDataMigration"));
    // The application gets the version asked for, while the bundle package stays at 1.0.0 whatever
    // the test passes.
    return {std::move(version), {{"com.quillgames.offer-bundles", "1.0.0"}}, MigrationsOf(registry)};
}

class DataMigrationTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ran.clear();
    }
    // Waits until the provider is initialised and hands it over. Initialisation also completes
    // when a migration has failed, so such tests have to look at MigrationError() and not at this
    // wait.
    std::shared_ptr<DatabaseProvider> Start(DataMigrationSettings settings,
                                            DataMigrationOptions options = DataMigrationOptions::Update)
    {
        auto provider = std::make_shared<DatabaseProvider>("GamePersistence", PathOf("GamePersistence.db"), options,
                                                           false, std::move(settings));
        EXPECT_TRUE(Await(provider->Initialized()));
        return provider;
    }
    // Reads the version rows back from the database as a map from package to version. A package
    // without a row is missing from the map, which is how an unfinished step shows.
    std::map<std::string, std::string> Versions(const std::shared_ptr<DatabaseProvider>& provider)
    {
        auto db = std::static_pointer_cast<SQLDatabase>(provider->GetDatabase(false));
        std::map<std::string, std::string> versions;
        for (auto& row : Await(db->GetTable<DataMigrationDao>()))
            versions[row.Package] = row.Version;
        return versions;
    }
    // A database last used by `version`.
    void SeedVersion(const std::string& version)
    {
        // A local database, gone at the end of the function, so the file is closed before a
        // provider opens it.
        SQLDatabase db("GamePersistence", PathOf("GamePersistence.db"));
        // Only the application gets a row. The bundle package has none, so its migration is due in
        // the tests that start from here.
        Await(db.InsertData(DataMigrationDao{"Application", version}));
    }
};
} // namespace

TEST_F(DataMigrationTest, FirstStartRunsNothingAndRecordsTheVersions)
{
    // No file exists yet, so there is no old data to convert, but both versions must be recorded
    // or the next start would not know where to begin.
    auto provider = Start(GameSettings("1.22"));
    EXPECT_TRUE(ran.empty());
    auto versions = Versions(provider);
    EXPECT_EQ(versions, (std::map<std::string, std::string>{{"Application", "1.22"},
                                                            {"com.quillgames.offer-bundles", "1.0.0"}}));
}

TEST_F(DataMigrationTest, AnUpgradeFrom120To122RunsTheDueMigrationsOnceInVersionOrder)
{
    SeedVersion("1.20");
    engine::ScopedLogCapture log;
    auto provider = Start(GameSettings("1.22"));
    // From 1.20 to 1.22 the lower end is excluded and the upper one included: 1.21, 1.21.3 and the
    // three of 1.22 run, 1.20 and 1.23 do not. Those with equal versions keep their order in the
    // list, and the bundle package follows the application.
    EXPECT_EQ(ran, (std::vector<std::string>{"MuseumSafeDataMigration", "TutorialDataMigration",
                                             "CarpetRemovalDataMigration", "FtueRedesignDataMigration",
                                             "LabBoxesDataMigration", "BundleDataMigration"}));
    EXPECT_TRUE(log.Contains("Found DataMigrationMethod with version higher than current version\n "
                             "MigrateData in class FutureDataMigration",
                             engine::LogLevel::Warning));
    EXPECT_EQ(Versions(provider), (std::map<std::string, std::string>{{"Application", "1.22"},
                                                                      {"com.quillgames.offer-bundles", "1.0.0"}}));
    // Lets go of the database before the next start opens the same file.
    provider.reset();

    ran.clear();
    Start(GameSettings("1.22"));
    EXPECT_TRUE(ran.empty()) << "the same version runs nothing again";
    // Going back from 1.22 to 1.21 must not run 1.21 again, as the stored version is already past
    // it.
    Start(GameSettings("1.21"));
    EXPECT_TRUE(ran.empty()) << "an older application runs nothing";
}

TEST_F(DataMigrationTest, AFileWithoutVersionTableRunsEveryMigrationFromTheFirst)
{
    {
        SQLDatabase db("GamePersistence", PathOf("GamePersistence.db"));
        // A file with a table but no recorded version must come from before versions were kept, so
        // it counts as older than the first migration. A file without any table is treated
        // differently, as the last test shows.
        Await(db.InsertData(NoteDao{"old", "data"}));
    }
    Start(GameSettings("1.22"));
    ASSERT_GE(ran.size(), 2u);
    // Version parts are compared as numbers, 8 before 10; compared as text, "1.10" would come
    // first.
    EXPECT_EQ(ran[0], "DinoUpgradeSystemDataMigration") << "1.8 sorts before 1.10";
    EXPECT_EQ(ran[1], "PoseAcquisitionDataMigration");
    // Twelve application migrations up to 1.22 and one of the bundle package make 13; 1.23 is
    // still left out.
    EXPECT_EQ(ran.size(), 13u);
}

TEST_F(DataMigrationTest, AFailedStepIsRolledBackNotRecordedAndRunsAgainNextStart)
{
    SeedVersion("1.20");
    engine::ScopedLogCapture log;
    // The failing migration is the first of the three at 1.22, so the step breaks before the other
    // two have run.
    auto provider = Start(GameSettings("1.22", "CarpetRemovalDataMigration"));
    EXPECT_TRUE(provider->MigrationError());
    EXPECT_TRUE(log.Contains("Data migration of GamePersistence failed: migration broke", engine::LogLevel::Exception));
    // 1.21 and 1.21.3 committed; the 1.22 step (whose first migration failed) left nothing behind.
    EXPECT_EQ(Versions(provider)["Application"], "1.21.3");
    auto notes = Await(provider->GetDatabase(false)->GetTable<NoteDao>());
    std::vector<std::string> written;
    for (auto& note : notes)
        written.push_back(note.Id);
    // The query gives no order to rely on, so the names are sorted before they are compared.
    std::sort(written.begin(), written.end());
    // The failed migration had inserted its own note before failing. Its absence here shows that
    // the rollback also covers what a migration wrote.
    EXPECT_EQ(written, (std::vector<std::string>{"MuseumSafeDataMigration", "TutorialDataMigration"}));
    provider.reset();

    ran.clear();
    Start(GameSettings("1.22"));
    // The step is repeated as a whole, so all three migrations of 1.22 run. The bundle package
    // follows because the failure had kept it from running.
    EXPECT_EQ(ran, (std::vector<std::string>{"CarpetRemovalDataMigration", "FtueRedesignDataMigration",
                                             "LabBoxesDataMigration", "BundleDataMigration"}));
}

TEST_F(DataMigrationTest, ProviderGuardsEarlyAccessAndCachesOneDatabase)
{
    SeedVersion("1.20");
    auto settings = GameSettings("1.22");
    DatabaseProvider provider("GamePersistence", PathOf("GamePersistence.db"), DataMigrationOptions::Update, false,
                              settings);
    // With a migration due, the constructor returns before the work is done, which leaves a moment
    // in which access must be refused.
    EXPECT_FALSE(provider.Initialized().IsCompleted());
    try
    {
        provider.GetDatabase(false);
        ADD_FAILURE() << "early access must raise";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "you must finish data migration before requesting database access");
    }
    Await(provider.Initialized());
    // Both arguments give the same object once the migration is over, so callers share one
    // connection.
    EXPECT_EQ(provider.GetDatabase(false), provider.GetDatabase(true));

    DatabaseProvider ignoring("Other", PathOf("Other.db"), DataMigrationOptions::Ignore, false, settings);
    // Ignore has nothing to wait for, so the provider is ready as soon as it is built, even with
    // the same settings.
    EXPECT_TRUE(ignoring.Initialized().IsCompleted());
    EXPECT_NO_THROW(ignoring.GetDatabase(false));

    DatabaseProvider registering("Lang", PathOf("Lang.db"), DataMigrationOptions::OnlyRegisterVersion, false, settings);
    EXPECT_TRUE(registering.Initialized().IsCompleted());
    // The version rows are queued writes and are counted straight from the file, so they must be
    // flushed first.
    Flush(*std::static_pointer_cast<SQLDatabase>(registering.GetDatabase(false)));
    // One row for the application and one for the bundle package, although no migration ran.
    EXPECT_EQ(CountRows("Lang.db", "DataMigrationDao"), 2);
}

TEST_F(DataMigrationTest, ADatabaseThatCannotBeOpenedRaisesTheProviderError)
{
    // The folder does not exist, so the file cannot be created. With Ignore the constructor does
    // not throw, and the error appears at the first request for the database.
    DatabaseProvider provider("Nowhere", PathOf("missing-folder/Nowhere.db"), DataMigrationOptions::Ignore, false,
                              GameSettings("1.22"));
    engine::ScopedLogCapture log;
    try
    {
        provider.GetDatabase(false);
        ADD_FAILURE() << "must raise";
    }
    catch (const std::runtime_error& error)
    {
        // Only the start and the file's path are checked, because the text between them is not
        // fixed here.
        EXPECT_EQ(std::string(error.what()).rfind("Could not create or load database. Check file access permissions for your ", 0), 0u);
        EXPECT_NE(std::string(error.what()).find(PathOf("missing-folder/Nowhere.db")), std::string::npos)
            << "names the file: " << error.what();
    }
    // A failed attempt must not leave a half-opened database behind for later callers.
    EXPECT_EQ(provider.CachedDatabase(), nullptr);

    // A folder in the database file's place says so.
    std::filesystem::create_directories(PathOf("Folder.db"));
    DatabaseProvider folder("Folder", PathOf("Folder.db"), DataMigrationOptions::Ignore, false, GameSettings("1.22"));
    try
    {
        folder.GetDatabase(false);
        ADD_FAILURE() << "must raise";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string(error.what()).find(PathOf("Folder.db") + " is a directory, not a file"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(DataMigrationTest, APackageStepThatFailedAfterTheApplicationReachedItsVersionRunsAgainNextStart)
{
    SeedVersion("1.20");
    // Here the application's steps succeed and only the package's step fails, so the two end up at
    // different points.
    auto provider = Start(GameSettings("1.22", "BundleDataMigration"));
    EXPECT_TRUE(provider->MigrationError());
    auto versions = Versions(provider);
    EXPECT_EQ(versions["Application"], "1.22") << "every application step committed";
    EXPECT_FALSE(versions.contains("com.quillgames.offer-bundles")) << "the failed step is not recorded";
    provider.reset();

    ran.clear();
    provider = Start(GameSettings("1.22"));
    // The application is already at 1.22, yet that must not end the search for due steps: the
    // package has no recorded version, so its migration is still due.
    EXPECT_EQ(ran, (std::vector<std::string>{"BundleDataMigration"})) << "only the step that failed runs again";
    EXPECT_FALSE(provider->MigrationError());
    EXPECT_EQ(Versions(provider),
              (std::map<std::string, std::string>{{"Application", "1.22"}, {"com.quillgames.offer-bundles", "1.0.0"}}));
    provider.reset();

    ran.clear();
    Start(GameSettings("1.22"));
    EXPECT_TRUE(ran.empty()) << "once every package has caught up, nothing runs";
}

TEST_F(DataMigrationTest, ADamagedFileMovedAsideStartsAsAFirstStart)
{
    {
        // 4096 bytes of "x" have no SQLite header, so the file cannot be read as a database. The
        // inner scope closes the stream before the provider starts.
        std::ofstream damaged(PathOf("GamePersistence.db"), std::ios::binary);
        damaged << std::string(4096, 'x');
    }
    engine::ScopedLogCapture log;
    auto provider = Start(GameSettings("1.22"));
    EXPECT_TRUE(log.Contains("moved aside", engine::LogLevel::Error));
    // The replacement file is empty, so it must follow the path of a first start and not that of
    // an old file without a version, which would run 13 migrations.
    EXPECT_TRUE(ran.empty()) << "a fresh database has nothing to migrate";
    EXPECT_EQ(Versions(provider),
              (std::map<std::string, std::string>{{"Application", "1.22"}, {"com.quillgames.offer-bundles", "1.0.0"}}));
}

TEST_F(DataMigrationTest, AZeroByteOrTablelessFileIsAFirstStart)
{
    // Two ways to have a file without data: one of zero bytes, and one that a connection opened
    // without creating a table. Neither may be mistaken for an old save.
    for (bool zeroBytes : {true, false})
    {
        SCOPED_TRACE(zeroBytes ? "zero bytes" : "opened, no table");
        // The first round leaves a database with recorded versions, which would hide the case that
        // the second round is about.
        std::filesystem::remove(PathOf("GamePersistence.db"));
        if (zeroBytes)
            std::ofstream(PathOf("GamePersistence.db"), std::ios::binary).flush();
        else
        {
            // A connection that set the file up and wrote nothing, as a start killed right after opening it.
            SQLDatabase db("GamePersistence", PathOf("GamePersistence.db"));
            // The query writes nothing, and awaiting it makes sure that the connection has really
            // opened the file before it is closed again.
            Await(db.Execute("SELECT 1"));
        }
        ran.clear();
        auto provider = Start(GameSettings("1.22"));
        EXPECT_TRUE(ran.empty()) << "nothing in it is older than this version";
        EXPECT_EQ(Versions(provider), (std::map<std::string, std::string>{{"Application", "1.22"},
                                                                          {"com.quillgames.offer-bundles", "1.0.0"}}));
    }
}
