// Quitting never loses a write: the game runs in a child process, queues writes and quits as a player would.
#include "database/DataMigrationDao.h"
#include "database/GameDatabaseStart.h"
#include "database/IDatabaseProvider.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "localization/Localization.h"
#include "persistent-data/IPersistentData.h"
#include "shell/GameApplication.h"
#include "shell/GameInitialization.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;
constexpr int Writes = 300;

struct QuitNoteDao
{
    std::string Id;
    std::string Text;

    static const QuillGames::Database::TableMapping<QuitNoteDao>& Mapping()
    {
        static const auto mapping = QuillGames::Database::TableMapping<QuitNoteDao>("QuitNoteDao")
                                        .PrimaryKey("Id", &QuitNoteDao::Id)
                                        .Column("Text", &QuitNoteDao::Text);
        return mapping;
    }
};

// Offline, and the connectivity probe goes nowhere.
void QuietNetwork()
{
    ::unsetenv("CRETAVALE_REMOTE_CONFIG_SOURCE");
    ::setenv("CRETAVALE_CONNECTIVITY_URL", "http://127.0.0.1:9/generate_204", 1);
}

// The child: the game's own run object, started, then writes of every kind queued, then a normal quit.
int PlayQueueAndQuit(const fs::path& folder)
{
    engine::Log::SetConsoleEnabled(false);
    engine::EngineOptions options;
    options.dataDir = folder;
    options.headless = true;
    Cretavale::GameApplication game(options);
    game.Start();
    auto initialized = Cretavale::GameInitialization::Initialized();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!initialized.IsCompleted() && std::chrono::steady_clock::now() < deadline)
    {
        game.Engine().Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!initialized.IsCompletedSuccessfully())
        return 3;
    using ServiceLocator::GameServices;
    auto database = GameServices::GetService<QuillGames::Database::IDatabaseProvider>()->GetDatabase(false);
    auto store = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    for (int i = 0; i < Writes; ++i)
    {
        database->InsertDataAsync(QuitNoteDao{"note-" + std::to_string(i), std::string(50 + i % 7, 'x')});
        store->SetValue("quit-key-" + std::to_string(i), i);
        engine::PlayerPrefs::SetInt("quit-pref-" + std::to_string(i), i);
    }
    // The player closes the game: the quitting signal, then the run goes.
    game.Engine().Quit();
    return 0;
}

int64_t Count(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    int64_t count = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return count;
}

// Opens read-only without leaving journal files behind.
sqlite3* OpenReadOnly(const fs::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(("file:" + file.string() + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                    nullptr);
    return db;
}

void ExpectNoJournal(const fs::path& folder, const std::string& when)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(folder / (std::string(QuillGames::Database::GameDatabaseFile) + suffix)))
            << suffix << " left " << when;
}

TEST(QuitTest, EveryWriteQueuedBeforeAQuitIsStored)
{
    testing_support::TempFolder folder;
    QuietNetwork();
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        std::exit(PlayQueueAndQuit(folder.path()));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    ExpectNoJournal(folder.path(), "after the quit");
    sqlite3* db = OpenReadOnly(folder.path() / QuillGames::Database::GameDatabaseFile);
    EXPECT_EQ(Count(db, "SELECT count(*) FROM QuitNoteDao"), Writes) << "rows";
    EXPECT_EQ(Count(db, "SELECT count(*) FROM PersistentDataDAO WHERE Id LIKE 'quit-key-%'"), Writes)
        << "key-value entries";
    EXPECT_EQ(Count(db, "SELECT count(*) FROM DataMigrationDao WHERE Package = 'Application'"), 1);
    sqlite3_close(db);
    std::ifstream prefsFile(folder.path() / "playerprefs.json");
    auto prefs = nlohmann::json::parse(prefsFile, nullptr, false);
    int stored = 0;
    for (int i = 0; i < Writes; ++i)
        stored += prefs.dump().find("\"quit-pref-" + std::to_string(i) + "\"") != std::string::npos;
    EXPECT_EQ(stored, Writes) << "prefs";
}

#ifdef CRETAVALE_GAME_BINARY
// The built game, stopped after N frames: whatever the start had queued by then is stored, the file is closed.
TEST(QuitTest, TheGameStoppedAfterAnyNumberOfFramesLeavesItsDatabaseWhole)
{
    QuietNetwork();
    for (int frames = 1; frames <= 30; ++frames)
    {
        testing_support::TempFolder folder;
        std::string framesText = std::to_string(frames);
        std::string dataDir = folder.path().string();
        std::vector<const char*> argv = {CRETAVALE_GAME_BINARY, "--headless",    "--frames", framesText.c_str(),
                                         "--data-dir",          dataDir.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        auto log = (folder.path() / "stderr.txt").string();
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        int spawned =
            posix_spawn(&child, CRETAVALE_GAME_BINARY, &actions, nullptr, const_cast<char**>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0) << CRETAVALE_GAME_BINARY;
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::ifstream errors(log);
        std::string text((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(WIFEXITED(status)) << "--frames " << frames << "\n" << text;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "--frames " << frames << "\n" << text;
        ExpectNoJournal(folder.path(), "after --frames " + framesText);
        auto file = folder.path() / QuillGames::Database::GameDatabaseFile;
        if (!fs::exists(file))
            continue; // the start had not reached the database yet
        sqlite3* db = OpenReadOnly(file);
        EXPECT_EQ(Count(db, "SELECT count(*) FROM DataMigrationDao WHERE Package = 'Application'"), 1)
            << "--frames " << frames;
        sqlite3_close(db);
    }
}
#endif

} // namespace

namespace
{
// Whenever the run ends, in whatever step the start is, no coroutine frame of it is left.
TEST(QuitTest, ARunEndedAtAnyFrameOfTheStartLeavesNoCoroutineFrame)
{
    QuietNetwork();
    engine::Log::SetConsoleEnabled(false);
    size_t before = engine::detail::LiveCoroutineCount();
    for (int frames = 0; frames <= 60; ++frames)
    {
        testing_support::TempFolder folder;
        {
            engine::EngineOptions options;
            options.dataDir = folder.path();
            Cretavale::GameApplication game(options);
            game.Start();
            for (int i = 0; i < frames; ++i)
            {
                game.Engine().Step(1.0 / 60.0);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        }
        EXPECT_EQ(engine::detail::LiveCoroutineCount(), before) << "after " << frames << " frames";
    }
    engine::Log::SetConsoleEnabled(true);
}

void Exec(sqlite3* db, const char* sql)
{
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
}

// The run ends while the start waits for the stored language: tearing the run down ends that wait, and the start
// must not take it as a reason to go on. No row begins once the game quits, so the game's database is never made
// after the quit (a file made then would stay without its tables).
TEST(QuitTest, AStartWaitingWhenTheRunEndsBeginsNoFurtherRow)
{
    QuietNetwork();
    engine::Log::SetConsoleEnabled(false);
    testing_support::TempFolder folder;
    // Another connection holds the language database's write lock, so the store's first read (which makes its
    // table) waits for as long as the test likes.
    sqlite3* holder = nullptr;
    auto languageFile = folder.path() / (std::string(QuillGames::TolmarLocalization::Localization::DatabaseName) +
                                         QuillGames::TolmarLocalization::Localization::DatabaseExtension);
    ASSERT_EQ(sqlite3_open(languageFile.c_str(), &holder), SQLITE_OK);
    Exec(holder, "PRAGMA journal_mode=WAL");
    Exec(holder, "BEGIN IMMEDIATE");
    std::vector<std::string> begun;
    std::vector<std::string> begunAfterQuit;
    {
        engine::EngineOptions options;
        options.dataDir = folder.path();
        options.headless = true;
        Cretavale::GameApplication game(options);
        // Declared after the run, so the lock goes before it even when an assertion below ends the test.
        struct Unlock
        {
            explicit Unlock(sqlite3*& held) : db(held) {}
            Unlock(const Unlock&) = delete;
            Unlock& operator=(const Unlock&) = delete;
            sqlite3*& db;
            ~Unlock()
            {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                sqlite3_close(db);
                db = nullptr;
            }
        };
        std::optional<Unlock> unlock;
        unlock.emplace(holder);
        Cretavale::GameInitialization::Configure({nullptr, [&](const Cretavale::BootRow& row)
                                                  {
                                                      begun.emplace_back(row.what);
                                                      if (game.Engine().App().isQuitting)
                                                          begunAfterQuit.emplace_back(row.what);
                                                  }});
        game.Start();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((begun.empty() || begun.back() != "localization") && std::chrono::steady_clock::now() < deadline)
        {
            game.Engine().Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        for (int frame = 0; frame < 10; ++frame)
            game.Engine().Step(1.0 / 60.0);
        ASSERT_FALSE(begun.empty());
        ASSERT_EQ(begun.back(), "localization") << "the start waits for the stored language";
        game.Engine().Quit();
        // The store's read is carried out during the teardown instead of waiting out its busy retries.
        unlock.reset();
    }
    EXPECT_TRUE(begunAfterQuit.empty()) << "first row begun after the quit: " << begunAfterQuit.front();
    EXPECT_FALSE(fs::exists(folder.path() / QuillGames::Database::GameDatabaseFile));
    engine::Log::SetConsoleEnabled(true);
}
} // namespace
