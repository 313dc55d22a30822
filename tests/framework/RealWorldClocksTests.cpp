/*
 * Tests clocks that run on wall time and are stored in a SQLite file. The fixture opens the
 * database, creates the store over it through a TimerListener, and moves a test-controlled clock
 * by hand, so remaining and elapsed times can be compared exactly. Writes are queued, so a test
 * must call Flush before it reads the rows through a second connection. Closing and reopening both
 * objects over the same file plays the part of a restart.
 */
#include "clock/ClocksDatabase.h"
#include "clock/RealWorldClocks.h"
#include "database/SQLDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "support/FramePump.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using QuillGames::TimerListener;
using QuillGames::Clock::ClockInfo;
using QuillGames::Clock::RealWorldClocks;
using QuillGames::Database::SQLDatabase;
using QuillGames::Persistence::ClockMap;
using QuillGames::Persistence::ClocksDatabase;
using QuillGames::Persistence::IClocksDatabase;

namespace
{
class RealWorldClocksTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto* object = engine::GameObject::Create("Timer");
        // Keeps the listener alive across scene loads; the store is handed a plain pointer to it.
        engine::GameObject::DontDestroyOnLoad(object);
        listener = object->AddComponent<TimerListener>();
    }
    void TearDown() override
    {
        // The store goes before the database it writes to, and both go before the engine that runs
        // their tasks.
        store.reset();
        database.reset();
        EngineTest::TearDown();
    }

    // Steps frames until the task ends, because its continuations may need the main thread. A task
    // that never ends is reported as a failure.
    template <class T> T Await(const engine::Task<T>& task)
    {
        EXPECT_TRUE(testing_support::StepUntil([&] { return task.IsCompleted(); }, [this] { Step(); },
                                               std::chrono::microseconds(100)))
            << "the task did not end";
        // A void task has no value to return, so its Result is not read here and a failure in it
        // would go unnoticed.
        if constexpr (!std::is_void_v<T>)
            return task.Result();
    }

    // The game database on its file in the data folder, and a store over it.
    void Open()
    {
        database =
            std::make_shared<SQLDatabase>("GamePersistence", DatabaseFile().string(), engine::CancellationToken());
        store = Await(RealWorldClocks::Create(listener, std::make_shared<ClocksDatabase>(database)));
        // Stops here if the store was not created. This leaves only Open itself, not the test that
        // called it.
        ASSERT_TRUE(store);
    }
    // Waits for every queued write, then closes the file, as the end of a run does.
    void Close()
    {
        // Must come first: it waits for writes that are still queued before the objects that own
        // them are released.
        Flush();
        store.reset();
        database.reset();
    }
    // Statements run in the order they were queued, so once this one has completed, all earlier
    // writes are done too.
    void Flush() { Await(database->Execute("SELECT 1")); }

    std::filesystem::path DatabaseFile() const { return DataDir() / "GamePersistence.db"; }

    // The stored rows as "Id StartTime EndTime", read with a connection of its own.
    std::vector<std::string> StoredRows() const
    {
        std::vector<std::string> rows;
        // A separate connection sees only what has been committed to the file, not what the store
        // holds in memory.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(DatabaseFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT Id, StartTime, EndTime FROM ClocksDAO ORDER BY Id", -1, &stmt,
                                   nullptr) == SQLITE_OK)
            {
                while (sqlite3_step(stmt) == SQLITE_ROW)
                {
                    std::string row;
                    for (int c = 0; c < 3; ++c)
                        row +=
                            std::string(c ? " | " : "") + reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    rows.push_back(row);
                }
            }
            // SQLite accepts a null statement here, so this is also right when preparing failed.
            sqlite3_finalize(stmt);
        }
        // Closed even when opening failed, as SQLite can hand out a connection object in that case
        // as well.
        sqlite3_close(db);
        return rows;
    }

    void Advance(double seconds)
    {
        // Converts fractional seconds such as 0.75 to whole ticks of the system clock.
        clock_->Advance(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
    }
    static engine::DateTime Now() { return engine::DateTime::UtcNow(); }

    TimerListener* listener = nullptr;
    std::shared_ptr<SQLDatabase> database;
    std::shared_ptr<RealWorldClocks> store;
};

// Its Load returns a task that has already failed, which lets a test reach the error path of
// Create without a damaged file.
class FailingClocksDatabase final : public IClocksDatabase
{
public:
    engine::Task<ClockMap> Load() override
    {
        return engine::Task<ClockMap>::FromException(std::make_exception_ptr(std::runtime_error("disk gone")));
    }
    void SaveClocks(const ClockMap&) override {}
    void DeleteClock(const std::string&) override {}
};
} // namespace

TEST_F(RealWorldClocksTest, FifteenSecondsIntoAMinuteClock)
{
    Open();
    ClockInfo set = store->SetClock("a", 60);
    // Exact equality works because time moves only through Advance and stands on a whole second
    // here; a start is otherwise cut to whole seconds.
    EXPECT_EQ(set.StartTime(), Now());
    EXPECT_EQ(set.StartTime().Kind(), engine::DateTimeKind::Utc);
    EXPECT_EQ(set.CycleTime(), engine::TimeSpan::FromSeconds(60));

    Advance(15);
    auto clock = store->GetClock("a");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->RemainingTime(), engine::TimeSpan::FromSeconds(45));
    EXPECT_EQ(clock->ElapsedTime(), engine::TimeSpan::FromSeconds(15));
    // 15 of 60 seconds have passed, which is a quarter.
    EXPECT_DOUBLE_EQ(clock->Progress(), 0.25);
}

TEST_F(RealWorldClocksTest, CycleValuesRepeatTheCycleAndStayFiniteWithoutOne)
{
    struct Case
    {
        double startOffset; // start relative to now, seconds
        double cycle;
        double elapsedCycle;
        double remainingCycle;
        double progress;
    };
    // Cycle values wrap while progress does not: 150 s into a 60 s cycle is two full cycles plus
    // 30 s, so 30 remain and progress is 2.5. A cycle of zero or less must not lead to a division
    // by it; progress is then 0 before the end and 1 after it.
    const Case cases[] = {
        {-150, 60, 30, 30, 2.5},       // two and a half cycles in
        {-15, 60, 15, 45, 0.25},       // in the first cycle
        {-60, 60, 0, 60, 1.0},         // exactly at the end: a new cycle begins
        {10, 60, -10, 70, -10.0 / 60}, // not begun yet
        {-5, 0, 0, 0, 1.0},            // no cycle, past its end
        {5, 0, 0, 5, 0.0},             // no cycle, end ahead
        {-5, -30, 0, 0, 1.0},          // end before start
    };
    Open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "start " << c.startOffset << " cycle " << c.cycle);
        auto start = Now().AddSeconds(c.startOffset);
        // The same id is used for every row, so each case replaces the clock of the one before.
        ClockInfo clock = store->SetClock("c", start, start.AddSeconds(c.cycle));
        EXPECT_DOUBLE_EQ(clock.ElapsedCycleTimeInSeconds(), c.elapsedCycle);
        EXPECT_DOUBLE_EQ(clock.RemainingCycleTimeInSeconds(), c.remainingCycle);
        EXPECT_DOUBLE_EQ(clock.Progress(), c.progress);
    }
}

TEST_F(RealWorldClocksTest, SettingAnExistingIdReplacesTheClockAndItsOneRow)
{
    Open();
    store->SetClock("lab", 60);
    Advance(5);
    ClockInfo second = store->SetClock("lab", 120);
    Flush();

    // Both copies are checked, the map in memory here and the rows on disk below, since either
    // could keep the old clock.
    ASSERT_EQ(store->Clocks().size(), 1u);
    EXPECT_EQ(store->GetClock("lab"), second);
    // 2026-01-01 00:00:00 moved 5 s on, for 120 s.
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"lab | 2026-01-01 00:00:05 | 2026-01-01 00:02:05"}));
}

TEST_F(RealWorldClocksTest, ARestartKeepsExactlyTheClocksSetAndNotRemovedWithTheirInstants)
{
    Open();
    Advance(0.75); // the wall clock is rarely on a whole second
    store->SetClock("a", 60);
    // The 400 ms in the start are there to be dropped: the stored text has whole seconds only.
    store->SetClock("b", engine::DateTime(2025, 6, 1, 8, 30, 0, 400, engine::DateTimeKind::Utc),
                    engine::DateTime(2027, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc));
    store->SetClock("c", 30);
    store->SetClock("d", 10);
    // Setting, replacing, removing and setting again are mixed, so a write or delete applied out
    // of order would leave the wrong rows.
    store->RemoveClock("c");
    store->SetClock("d", 20);
    store->RemoveClock("a");
    store->SetClock("a", 90); // set again after removal
    // Taken before closing. It can equal the reloaded map only if the clocks in memory were
    // already cut to whole seconds when they were set.
    ClockMap before = store->Clocks();
    Close();

    // Time passes while the store is closed, and the clocks must count it, as they keep instants
    // and not running counters.
    Advance(40);
    Open();
    EXPECT_EQ(store->Clocks(), before);
    std::vector<std::string> ids;
    for (const auto& [id, clock] : store->Clocks())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(store->GetClock("b")->StartTime(), engine::DateTime(2025, 6, 1, 8, 30, 0, 0, engine::DateTimeKind::Utc));
    // Set 0.75 s past a whole second, kept from that whole second.
    EXPECT_DOUBLE_EQ(store->GetClock("a")->ElapsedCycleTimeInSeconds(), 40.75);
    EXPECT_EQ(StoredRows().size(), 3u);
}

TEST_F(RealWorldClocksTest, UnknownIdsAreLoggedAndChangeNothing)
{
    Open();
    store->SetClock("a", 60);
    Flush();
    // Read before the unknown ids are used, to serve as the reference for an unchanged table.
    auto rows = StoredRows();

    engine::ScopedLogCapture log;
    store->RemoveClock("zzz");
    EXPECT_FALSE(store->GetClock("yyy"));
    Flush();
    EXPECT_TRUE(log.Contains("Cant remove unknown clock: zzz"));
    EXPECT_TRUE(log.Contains("Cant get unknown clock: yyy"));
    EXPECT_EQ(store->Clocks().size(), 1u);
    EXPECT_EQ(StoredRows(), rows);
}

TEST_F(RealWorldClocksTest, TheListenersShutdownSavesAfterItsEarlierAction)
{
    int earlier = 0;
    // Installed before the store is created, so Create finds an action already there and must
    // extend it, not replace it.
    listener->OnShutdown = [&earlier] { ++earlier; };
    Open();
    store->SetClock("a", 60);
    // Empties the table behind the store's back. A row that appears afterwards can only come from
    // the save at shutdown.
    Await(database->Execute("DELETE FROM ClocksDAO"));
    ASSERT_TRUE(StoredRows().empty());

    listener->Dispose();
    // The save at shutdown is queued like any other write, so it has to finish before the rows are
    // read.
    Flush();
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(StoredRows().size(), 1u);

    // A store that is gone no longer saves.
    store.reset();
    // The listener outlives the store here, so the action added by the store must cope with its
    // absence while the earlier action still runs.
    listener->Dispose();
    EXPECT_EQ(earlier, 2);
}

TEST_F(RealWorldClocksTest, AFailedLoadFailsCreate)
{
    auto created = RealWorldClocks::Create(listener, std::make_shared<FailingClocksDatabase>());
    // At most ten frames, so a Create that never completes fails the check below and does not
    // hang.
    for (int i = 0; i < 10 && !created.IsCompleted(); ++i)
        Step();
    EXPECT_TRUE(created.IsFaulted());
    // Reading the result rethrows the exception from Load with its type intact.
    EXPECT_THROW(created.Result(), std::runtime_error);
}
