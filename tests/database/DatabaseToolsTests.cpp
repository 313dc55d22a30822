/*
 * Drives the snapshot, clear and load tools against a running engine and a real SQLite file in a
 * temporary folder, then compares the folder with what it should hold. The fixture starts the
 * engine on a data folder, opens the game database in it on first use, and can stop and start both
 * on the same folder to act out a restart. Tests write files, rows and preferences, call a tool,
 * and compare DataTree for the live data and Tree for one slot. Tools that end the game are
 * checked through QuitRequested, and stored preferences and rows are read again after Restart. The
 * code compiles only when CRETAVALE_DEV_BUILD is set.
 */
#if CRETAVALE_DEV_BUILD

#include "database/SQLDatabase.h"
#include "database/qa/DatabaseQATools.h"
#include "database/qa/DatabaseTools.h"
#include "engine/async/Executor.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "support/FramePump.h"
#include "support/TempFolder.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using QuillGames::Database::DatabaseQATools;
using QuillGames::Database::DatabaseTools;
using QuillGames::Database::QAPanelEntry;
using QuillGames::Database::SQLDatabase;
using QuillGames::Database::TableMapping;

namespace
{
// A small record keyed by Id, so inserting an Id again replaces its count; the load test relies on
// this when it turns a=1 into a=10.
struct ShelfDao
{
    std::string Id;
    int32_t Count = 0;
    static const TableMapping<ShelfDao>& Mapping()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid whichever thread asks first.
        static const auto mapping =
            TableMapping<ShelfDao>("ShelfDao").PrimaryKey("Id", &ShelfDao::Id).Column("Count", &ShelfDao::Count);
        return mapping;
    }
};

// Builds the exact text a slot's label should have: the slot number, a line break, and the state
// in green for "OK" or in red for any other state.
std::string Label(int n, const char* state)
{
    // The state is made a std::string so that == compares the characters; comparing two const
    // char* would compare addresses.
    return "snapshot " + std::to_string(n) + "\n<color=\"" + (std::string(state) == "OK" ? "green" : "red") + "\">" +
           state + "</color>";
}

// An engine on a data folder of our choosing (the default one lies under a temp folder), with the game
// database in it.
class DatabaseToolsTest : public ::testing::Test
{
protected:
    void SetUp() override { Start(root_.path() / "data"); }
    void TearDown() override { Stop(); }

    // The path is taken by value because Restart passes data_ itself. The parameter is a copy, so
    // moving it back into data_ cannot read a path that was already emptied.
    void Start(fs::path dataDir)
    {
        data_ = std::move(dataDir);
        engine::EngineOptions options;
        options.dataDir = data_;
        options.clock = std::make_shared<engine::ManualSystemClock>();
        options.crashLog = false;
        engine_ = std::make_unique<engine::Engine>(options);
    }
    void Stop()
    {
        // The reverse of the order they are made in, so the database does not outlive the engine
        // it was opened under. Resetting an empty pointer does nothing, so this also works for
        // tests that never opened the database.
        database_.reset();
        engine_.reset();
    }
    // A restart of the game on the same folder.
    void Restart()
    {
        Stop();
        Start(data_);
    }

    // Opens the database on first use, so tests that handle only files have no GamePersistence.db
    // in their expected trees. After a tool closes the connection this still returns the same
    // object, which is how tests can ask it IsOpen; after Stop the next call opens the file anew.
    SQLDatabase& Database()
    {
        if (!database_)
            database_ = std::make_unique<SQLDatabase>("GamePersistence", (data_ / "GamePersistence.db").string(),
                                                      engine::CancellationToken());
        return *database_;
    }

    // Runs the test thread's inbox until the task ends, then hands on its result or its exception.
    // EXPECT_TRUE is used because ASSERT_TRUE returns without a value, which does not compile in a
    // function that returns T.
    template <class T> T Await(const engine::Task<T>& task)
    {
        EXPECT_TRUE(testing_support::DrainUntilDone(task)) << "the task did not end";
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    // Returns once the write has ended, so a tool called next works on a database that already
    // holds the rows.
    void PutShelves(std::vector<ShelfDao> shelves) { Await(Database().InsertData(std::move(shelves))); }
    std::map<std::string, int32_t> Shelves()
    {
        // A map sorts by Id, so comparisons do not depend on the order in which the rows come
        // back.
        std::map<std::string, int32_t> found;
        for (const auto& row : Await(Database().GetTable<ShelfDao>()))
            found[row.Id] = row.Count;
        return found;
    }

    void Write(const fs::path& relative, const std::string& text) const
    {
        fs::create_directories((data_ / relative).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a tool looks at it. Binary mode keeps the text byte for byte.
        std::ofstream(data_ / relative, std::ios::binary) << text;
    }
    std::string Read(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every file and folder under `folder` (folders end in "/"), with each file's text for small text files.
    static std::set<std::string> Tree(const fs::path& folder, bool withText = true)
    {
        std::set<std::string> tree;
        // A folder that does not exist gives an empty set, where the iterator below would throw.
        // An absent slot and an empty one therefore look the same here.
        if (!fs::exists(folder))
            return tree;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
        {
            // Relative names with forward slashes let trees from different places be compared. A
            // file DLC/two/blocks.bin holding b2 gives "DLC/", "DLC/two/" and
            // "DLC/two/blocks.bin=b2".
            std::string name = entry.path().lexically_relative(folder).generic_string();
            if (entry.is_directory())
                tree.insert(name + "/");
            else if (withText && entry.path().extension() != ".db")
            {
                // The text becomes part of the entry, so a changed file shows up as a different
                // entry. Files ending in .db are listed by name alone, and their rows are checked
                // through queries.
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                tree.insert(name + "=" + text.str());
            }
            else
                tree.insert(name);
        }
        return tree;
    }
    // The data folder without the snapshots' contents and without the live database's journal files.
    std::set<std::string> DataTree() const
    {
        auto tree = Tree(data_);
        std::erase_if(tree,
                      [](const std::string& name)
                      {
                          // The entry "Snapshots/" itself stays, so tests can still see that the
                          // folder exists, while the slots inside it are compared separately
                          // through Tree.
                          return (name.starts_with("Snapshots/") && name != "Snapshots/") ||
                                 name.starts_with("GamePersistence.db-wal") ||
                                 name.starts_with("GamePersistence.db-shm");
                      });
        return tree;
    }
    // Counts the rows through a raw connection of its own. The result is -1 if the file does not
    // open or has no such table, so a failure cannot pass for an empty table.
    static int64_t CountRows(const fs::path& file)
    {
        sqlite3* db = nullptr;
        int64_t count = -1;
        // Without the create flag, a file that is not there is an error and does not come into
        // being through this check.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM ShelfDao", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                count = sqlite3_column_int64(stmt, 0);
            // A statement still open would make sqlite3_close refuse, so it is finalized first;
            // finalizing null after a failed prepare does nothing.
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return count;
    }

    // Declared first and so destroyed last, after the engine and the database that work inside it.
    testing_support::TempFolder root_;
    fs::path data_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<SQLDatabase> database_;
};
} // namespace

TEST_F(DatabaseToolsTest, PanelEntriesCarryTheirTextsColoursAndSlots)
{
    const auto& entries = DatabaseQATools::PanelEntries();
    // Three entries that clear things as a whole, plus a label, a save, a clear and a load entry
    // for each of five slots: 3 + 4 * 5 = 23.
    ASSERT_EQ(entries.size(), 23u);
    for (const auto& entry : entries)
    {
        EXPECT_EQ(entry.category, "database") << entry.method;
        // Compares two yes-or-no answers, so it fails both for a label with another name and for a
        // button named like a label.
        EXPECT_EQ(entry.kind == QAPanelEntry::Kind::Label, entry.method.starts_with("QaToolsLabel")) << entry.method;
        EXPECT_TRUE(entry.kind == QAPanelEntry::Kind::Label ? bool(entry.label) : bool(entry.action)) << entry.method;
        if (entry.kind == QAPanelEntry::Kind::Label)
        {
            EXPECT_FLOAT_EQ(entry.refreshSeconds, 0.03f);
        }
    }
    // Returns a reference into the entries list. An unknown method name throws, which fails the
    // test with that name.
    auto find = [&](const std::string& method) -> const QAPanelEntry&
    {
        for (const auto& entry : entries)
            if (entry.method == method)
                return entry;
        throw std::out_of_range(method);
    };
    struct Case
    {
        const char* method;
        const char* text;
        QuillGames::Database::QAPanelColour colour;
    };
    for (const auto& c :
         {Case{"ClearDbQaTool", "clear databases", {1, 1, 1}},
          Case{"ClearPlayerPreferencesQaTool", "clear PlayerPrefs", {1, 1, 1}},
          Case{"ClearPersistentDataQaTool", "clear All Persistent Data", {1, 0.46f, 0.46f}},
          Case{"QaToolsLabel4", "", {0, 0.24f, 0.5f}}, Case{"QaToolsSave2", "Save 2", {0.88f, 1, 0.76f}},
          Case{"QaToolsClear5", "Clear 5", {1, 0.86f, 0.86f}}, Case{"QaToolsLoad3", "Load 3\n(And quit)", {1, 1, 1}}})
    {
        const auto& entry = find(c.method);
        EXPECT_EQ(entry.text, c.text) << c.method;
        EXPECT_EQ(entry.colour, c.colour) << c.method;
    }

    // Each numbered entry works on its own slot.
    find("QaToolsSave2").action();
    // Only slot 2 was saved, so the others must still read EMPTY; entries that had all been bound
    // to the same number would fail here.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Await(find("QaToolsLabel" + std::to_string(n)).label()), Label(n, n == 2 ? "OK" : "EMPTY"));
    find("QaToolsClear2").action();
    EXPECT_EQ(Await(find("QaToolsLabel2").label()), Label(2, "EMPTY"));
}

TEST_F(DatabaseToolsTest, LabelsShowEmptyUntilSavedAndAfterClearing)
{
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Await(DatabaseQATools::SnapshotQAToolsLabel(n)), Label(n, "EMPTY"));
    // Spelled out once in full, so a mistake in the Label helper cannot hide behind itself.
    EXPECT_EQ(Await(DatabaseQATools::SnapshotQAToolsLabel(3)), "snapshot 3\n<color=\"red\">EMPTY</color>");

    Write("Player.data", "p");
    DatabaseQATools::SaveSnapQaTool(3);
    EXPECT_EQ(Await(DatabaseQATools::SnapshotQAToolsLabel(3)), "snapshot 3\n<color=\"green\">OK</color>");
    EXPECT_EQ(Await(DatabaseQATools::SnapshotQAToolsLabel(1)), Label(1, "EMPTY"));
    // Saving lets the game go on, unlike loading, which asks it to quit.
    EXPECT_FALSE(engine_->QuitRequested());

    DatabaseQATools::ClearSnapQaTool(3);
    DatabaseQATools::ClearSnapQaTool(4); // never saved: nothing happens
    EXPECT_EQ(Await(DatabaseQATools::SnapshotQAToolsLabel(3)), Label(3, "EMPTY"));
    // Clearing a slot leaves the live file and the Snapshots folder itself in place.
    EXPECT_EQ(DataTree(), (std::set<std::string>{"Player.data=p", "Snapshots/"}));
}

TEST_F(DatabaseToolsTest, SavingASlotTwiceKeepsOnlyTheSecondState)
{
    Write("Player.data", "first");
    Write("Gone.data", "old");
    Write("DLC/one/blocks.bin", "b1");
    DatabaseQATools::SaveSnapQaTool(1);

    Write("Player.data", "second");
    fs::remove(data_ / "Gone.data");
    fs::remove_all(data_ / "DLC/one");
    Write("DLC/two/blocks.bin", "b2");
    DatabaseQATools::SaveSnapQaTool(1);

    // The second save replaces the slot and does not merge into it: Gone.data and DLC/one were in
    // the first save and must not linger. The Snapshots folder is not copied into the slot either.
    EXPECT_EQ(Tree(DatabaseTools::GetSnapshotPath(1)),
              (std::set<std::string>{"Player.data=second", "DLC/", "DLC/two/", "DLC/two/blocks.bin=b2"}));
}

TEST_F(DatabaseToolsTest, LoadingRestoresNestedFoldersDatabaseAndPreferencesThenQuits)
{
    Write("Player.data", "saved");
    Write("DLC/digsites/one/blocks.bin", "blocks");
    Write("DLC/empty/.keep", "");
    PutShelves({{"a", 1}, {"b", 2}});
    engine::PlayerPrefs::SetInt("Music", 1);
    DatabaseQATools::SaveSnapQaTool(2);
    // Taken after the save, so it already holds the "Snapshots/" entry that will also be there
    // after the load.
    auto saved = DataTree();
    auto snapshot = Tree(DatabaseTools::GetSnapshotPath(2));

    // The database works on after the snapshot.
    PutShelves({{"a", 10}, {"c", 3}});
    EXPECT_EQ(Shelves(), (std::map<std::string, int32_t>{{"a", 10}, {"b", 2}, {"c", 3}}));
    Write("Player.data", "changed");
    Write("Extra.data", "x");
    fs::remove_all(data_ / "DLC/digsites");
    engine::PlayerPrefs::SetInt("Music", 0); // in memory only: quitting would save it

    DatabaseQATools::LoadSnapQaTool(2);
    EXPECT_TRUE(engine_->QuitRequested());
    // The tool closed this very object, since the file under it was replaced; Database() does not
    // open a new one here.
    EXPECT_FALSE(Database().IsOpen());
    // Extra.data is gone and DLC/digsites is back, so a load replaces the live data and does not
    // just copy over it.
    EXPECT_EQ(DataTree(), saved);
    EXPECT_TRUE(DataTree().count("DLC/digsites/one/blocks.bin=blocks"));
    EXPECT_EQ(Tree(DatabaseTools::GetSnapshotPath(2)), snapshot);

    Restart();
    // The default -1 tells a lost preference apart from a stored 0. Reading 1 shows that the
    // unsaved 0 did not overwrite the restored value on the way out.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 1);
    EXPECT_EQ(Shelves(), (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}}));
}

TEST_F(DatabaseToolsTest, WipingAllPersistentDataKeepsAllFiveSnapshots)
{
    std::map<int, std::set<std::string>> snapshots;
    for (int n = 1; n <= 5; ++n)
    {
        Write("Player.data", "state " + std::to_string(n));
        Write("DLC/pack" + std::to_string(n) + "/a.bin", "a");
        DatabaseQATools::SaveSnapQaTool(n);
        // Remembered for each slot right after its save, because every round adds another pack
        // folder and later slots hold more than earlier ones.
        snapshots[n] = Tree(DatabaseTools::GetSnapshotPath(n));
    }
    PutShelves({{"a", 1}});
    engine::PlayerPrefs::SetString("Quill_CMP_Result", "yes");
    engine::PlayerPrefs::Save();

    DatabaseQATools::ClearPersistentDataQaTool();
    EXPECT_TRUE(engine_->QuitRequested());
    EXPECT_FALSE(Database().IsOpen());
    // Player.data, the pack folders and the database are all gone, leaving the Snapshots folder
    // alone.
    EXPECT_EQ(DataTree(), (std::set<std::string>{"Snapshots/"}));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Tree(DatabaseTools::GetSnapshotPath(n)), snapshots[n]) << n;
    EXPECT_EQ(Await(DatabaseQATools::SnapshotQAToolsLabel(5)), Label(5, "OK"));

    Restart();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Quill_CMP_Result"));
    EXPECT_TRUE(Shelves().empty());
}

TEST_F(DatabaseToolsTest, LoadingASlotNeverSavedKeepsTheStoredDataAndTheGameRunning)
{
    Write("Player.data", "precious");
    Write("DLC/one/a.bin", "a");
    PutShelves({{"a", 7}});
    DatabaseQATools::SaveSnapQaTool(1);
    auto before = DataTree();

    engine::ScopedLogCapture log;
    DatabaseQATools::LoadSnapQaTool(4);
    EXPECT_TRUE(log.Contains("Snapshot 4", engine::LogLevel::Error));
    // The refusal must come before anything is deleted, or an empty slot would cost the player the
    // live data.
    EXPECT_EQ(DataTree(), before);
    EXPECT_FALSE(engine_->QuitRequested());
    EXPECT_TRUE(Database().IsOpen());
    EXPECT_EQ(Shelves(), (std::map<std::string, int32_t>{{"a", 7}}));

    // The file tool on its own refuses as well.
    EXPECT_FALSE(DatabaseTools::LoadSnapshot(4));
    EXPECT_EQ(DataTree(), before);
    EXPECT_EQ(Await(DatabaseQATools::SnapshotQAToolsLabel(4)), Label(4, "EMPTY"));
}

TEST_F(DatabaseToolsTest, OnlyTheSnapshotsFolderItselfIsKeptWhereverTheDataFolderLies)
{
    // The first two locations have a parent folder whose name is or starts with "Snapshots". A
    // check on the whole path would take everything below them for snapshots and would then skip
    // it when saving or clearing.
    for (const char* location : {"home/x/Snapshots2/cretavale", "home/Snapshots/cretavale", "plain"})
    {
        SCOPED_TRACE(location);
        // Start builds the new engine before the old pointer lets go, so without this two engines
        // would be alive at once. It also drops a database opened on the former folder.
        Stop();
        Start(root_.path() / location);
        Write("Player.data", "p");
        // This name and the next contain "Snapshots" but are not that folder, so they are saved
        // and cleared like ordinary data.
        Write("OldSnapshots/a.txt", "stray");
        Write("Snapshots_backup/b.txt", "stray");
        DatabaseQATools::SaveSnapQaTool(1);
        EXPECT_EQ(Tree(DatabaseTools::GetSnapshotPath(1)),
                  (std::set<std::string>{"Player.data=p", "OldSnapshots/", "OldSnapshots/a.txt=stray",
                                         "Snapshots_backup/", "Snapshots_backup/b.txt=stray"}));

        DatabaseTools::ClearPersistentFiles();
        EXPECT_EQ(DataTree(), (std::set<std::string>{"Snapshots/"}));

        EXPECT_TRUE(DatabaseTools::LoadSnapshot(1));
        EXPECT_EQ(DataTree(),
                  (std::set<std::string>{"Player.data=p", "OldSnapshots/", "OldSnapshots/a.txt=stray", "Snapshots/",
                                         "Snapshots_backup/", "Snapshots_backup/b.txt=stray"}));
    }
}

TEST_F(DatabaseToolsTest, ClearingDatabasesDeletesDatabaseFilesAndTheirJournalsOnly)
{
    PutShelves({{"a", 1}});
    // Files are chosen by name and not by content, so this one is deleted although SQLite could
    // not open it.
    Write("Localization.db", "not even sqlite");
    Write("Stale.db", "x");
    Write("Stale.db-wal", "left by a crash");
    Write("Player.data", "p");
    // Ends in .dbx and must stay: the extension has to match as a whole.
    Write("notes.dbx", "n");
    Write("DLC/inner.db", "kept: not directly in the folder");

    engine::ScopedLogCapture log;
    DatabaseQATools::ClearDbQaTool();
    EXPECT_TRUE(engine_->QuitRequested());
    EXPECT_FALSE(Database().IsOpen());
    EXPECT_TRUE(log.Contains((data_ / "GamePersistence.db").string()));
    EXPECT_EQ(DataTree(), (std::set<std::string>{"Player.data=p", "notes.dbx=n", "DLC/", "DLC/inner.db"}));
    // DataTree hides the journals of GamePersistence.db, so they are looked up on disk here.
    for (const char* journal : {"Stale.db-wal", "GamePersistence.db-wal", "GamePersistence.db-shm"})
        EXPECT_FALSE(fs::exists(data_ / journal)) << journal;

    // A write queued after the close waits; it does not make the wiped file again.
    Database().InsertDataAsync(ShelfDao{"late", 1});
    // That something does not happen cannot be awaited, so the queue gets 50 rounds of at least a
    // millisecond each to show a file if it were going to.
    for (int i = 0; i < 50; ++i)
    {
        engine::Executor::OnThisThread()->Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(fs::exists(data_ / "GamePersistence.db"));
}

TEST_F(DatabaseToolsTest, ClearingPreferencesEmptiesThemOnDiskAndQuits)
{
    Write("Player.data", "p");
    engine::PlayerPrefs::SetInt("AudioSFXKey", 0);
    // Saved to disk first, so the key can be absent after the restart only if the clear reached
    // the disk too.
    engine::PlayerPrefs::Save();
    DatabaseQATools::ClearPlayerPreferencesQaTool();
    EXPECT_TRUE(engine_->QuitRequested());
    Restart();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AudioSFXKey"));
    EXPECT_EQ(Read(data_ / "Player.data"), "p");
}

TEST_F(DatabaseToolsTest, SnapshotOfALiveDatabaseIsOneWholeFile)
{
    std::vector<ShelfDao> shelves;
    for (int i = 0; i < 200; ++i)
        shelves.push_back({"shelf" + std::to_string(i), i});
    PutShelves(shelves);
    // Shows that the database keeps a write-ahead journal, where committed rows may still sit;
    // copying the .db file alone could miss them.
    ASSERT_TRUE(fs::exists(data_ / "GamePersistence.db-wal"));

    DatabaseQATools::SaveSnapQaTool(1);
    auto slot = DatabaseTools::GetSnapshotPath(1);
    // The listing comes before CountRows, since opening the copy may put journal files beside it.
    EXPECT_EQ(Tree(slot, false), (std::set<std::string>{"GamePersistence.db"}));
    EXPECT_EQ(CountRows(slot / "GamePersistence.db"), 200);

    EXPECT_TRUE(Database().IsOpen());
    PutShelves({{"after", 1}});
    // The 200 rows from before and the one written after the snapshot: the live database went on
    // working.
    EXPECT_EQ(Shelves().size(), 201u);
}

#endif
