#include "database/SQLDatabase.h"
#include "engine/async/Executor.h"
#include "engine/core/Engine.h"
#include "framework/ServiceContainer.h"
#include "support/TempFolder.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using QuillGames::Database::SQLDatabase;

namespace
{
template <class T> engine::Task<void> SetFlagAfter(engine::Task<T> awaited, bool* ran)
{
    try
    {
        co_await awaited;
    }
    catch (const engine::OperationCanceled&)
    {
    }
    *ran = true;
}

// A database completion in flight while the engine goes: one already posted to the executor, one that arrives
// after the engine is gone. Neither waiter runs, neither frame is freed on the worker, and none is left once a
// main thread is back.
TEST(EngineTeardownTest, DatabaseCompletionsInFlightEndTheirWaitersCancelledAndRunNothing)
{
    testing_support::TempFolder folder;
    size_t before = engine::detail::LiveCoroutineCount();
    bool ran[2] = {};
    engine::EngineOptions options;
    options.dataDir = folder.path();
    options.crashLog = false;
    auto game = std::make_unique<engine::Engine>(options);
    auto db = std::make_shared<SQLDatabase>("Teardown", (folder.path() / "Teardown.db").string(),
                                            engine::CancellationToken());

    // The worker is held while both waits are set up, so neither request can finish before its waiter is there.
    std::promise<void> releaseFirst;
    std::shared_future<void> first = releaseFirst.get_future().share();
    db->EnqueueIORequest([first] { first.wait(); });
    auto posted = SetFlagAfter(db->Execute("SELECT 1"), &ran[0]);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    auto io = db->EnqueueIORequest([gate] { gate.wait(); });
    auto late = SetFlagAfter(io->WaitSuccess(), &ran[1]);
    releaseFirst.set_value();
    // The first completion is waiting in the executor's queue; the second request is still running.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (game->GetExecutor().PendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(game->GetExecutor().PendingCount(), 1u);

    game.reset();
    EXPECT_FALSE(ran[0]);
    EXPECT_TRUE(posted.IsCanceled()) << "a completion posted just before the teardown is not dropped unseen";

    release.set_value();
    db->Shutdown(); // the worker completes the second one now, with no engine
    EXPECT_FALSE(ran[1]) << "never resumed on the worker";
    EXPECT_FALSE(late.IsCompleted()) << "nor freed there: its frame's locals belong to the main thread";
    EXPECT_EQ(engine::Executor::OrphanCount(), 1u);

    // The next main thread frees it, running nothing of it.
    game = std::make_unique<engine::Engine>(options);
    EXPECT_FALSE(ran[1]);
    EXPECT_TRUE(late.IsCanceled());
    EXPECT_EQ(engine::detail::LiveCoroutineCount(), before) << "no frame is left";
}

std::vector<std::string> NamesOfTheRunsDatabases()
{
    std::vector<std::string> names;
    SQLDatabase::ForEachInstance([&](SQLDatabase& database) { names.push_back(database.DatabaseName()); });
    return names;
}

// The run owns the list of its databases and the lock their requests take; each database holds them too. One
// that outlives its run still carries out its requests under that run's lock, and the next run lists only its own.
TEST(EngineTeardownTest, ADatabaseThatOutlivesItsRunKeepsItsLockAndTheNextRunListsOnlyItsOwn)
{
    testing_support::TempFolder folder;
    engine::EngineOptions options;
    options.dataDir = folder.path();
    options.crashLog = false;
    engine::Engine game(options);
    std::shared_ptr<SQLDatabase> kept;
    {
        ServiceLocator::ServiceContainer run;
        kept = std::make_shared<SQLDatabase>("Kept", (folder.path() / "Kept.db").string(), engine::CancellationToken());
        EXPECT_EQ(NamesOfTheRunsDatabases(), std::vector<std::string>{"Kept"});
    }
    ServiceLocator::ServiceContainer next;
    EXPECT_TRUE(NamesOfTheRunsDatabases().empty());
    auto fresh =
        std::make_shared<SQLDatabase>("Fresh", (folder.path() / "Fresh.db").string(), engine::CancellationToken());
    EXPECT_EQ(NamesOfTheRunsDatabases(), std::vector<std::string>{"Fresh"});

    auto count = kept->Execute("SELECT 1");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!count.IsCompleted() && std::chrono::steady_clock::now() < deadline)
    {
        game.GetExecutor().Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(count.IsCompletedSuccessfully());
    kept->Shutdown();
    fresh->Shutdown();
}
} // namespace
