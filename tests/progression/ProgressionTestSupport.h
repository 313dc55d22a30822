#pragma once

#include "database/DatabaseProvider.h"
#include "engine/async/Executor.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "legacy-save/SaveManager.h"
#include "progression/tutorial/ITutorialInventory.h"
#include "support/FakeRemoteConfig.h"
#include "support/TestServices.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace progressiontest
{

// The shipped defaults of every key, as the remote configuration serves them offline, with remote texts laid
// over them per test.
inline std::shared_ptr<testing_support::FakeRemoteConfig> ShippedRemoteConfig()
{
    auto remote = std::make_shared<testing_support::FakeRemoteConfig>();
    remote->shippedDefaults = true;
    return remote;
}

// One line per thing that happened, in order, each with the state the level-up has written so far.
using Journal = std::vector<std::string>;

// The player's finds as the tutorial sees them: revealed fossils counted, each uncovered fossil announced.
class FakeInventory final : public Cretavale::Tutorial::ITutorialInventory
{
public:
    explicit FakeInventory(Journal* journal) : journal_(journal) {}

    int GetRevealedFossilsCount() const override { return revealed; }
    engine::Subscription SubscribeFossilUncovered(std::function<void()> handler) override
    {
        return uncovered.Subscribe([handler](int) { handler(); });
    }
    void SaveAllInventoryToDatabase() override
    {
        journal_->push_back("inventory saved, saving " + std::to_string(Cretavale::SaveManager::onboardingAllowSave));
    }

    // A fossil revealed in the lab.
    void Reveal(int dinoId = 1)
    {
        ++revealed;
        uncovered.Invoke(dinoId);
    }

    int revealed = 0;
    engine::Event<int> uncovered;

private:
    Journal* journal_;
};

// A headless run with the main thread initialised and a game database in the data folder.
class ProgressionTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
    }
    void TearDown() override
    {
        CloseDatabase();
        ServicesTest::TearDown();
    }

    std::shared_ptr<QuillGames::Database::DatabaseProvider> OpenDatabase(
        QuillGames::Database::DataMigrationSettings settings = {},
        QuillGames::Database::DataMigrationOptions options = QuillGames::Database::DataMigrationOptions::Ignore)
    {
        provider = std::make_shared<QuillGames::Database::DatabaseProvider>("GamePersistence", DatabasePath(), options,
                                                                            false, std::move(settings));
        Await(provider->Initialized());
        return provider;
    }
    void CloseDatabase()
    {
        if (!provider)
            return;
        if (provider->CachedDatabase())
            Flush();
        provider.reset();
    }
    void Flush() { Await(provider->CachedDatabase()->Execute("SELECT 1")); }

    std::string DatabasePath() const { return (DataDir() / "GamePersistence.db").string(); }

    // Runs the main thread's inbox until the task ends.
    template <class T> static void Pump(const engine::Task<T>& task)
    {
        for (int i = 0; i < 200000 && !task.IsCompleted(); ++i)
        {
            if (engine::Executor::OnThisThread()->Drain() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        ASSERT_TRUE(task.IsCompleted()) << "the task did not end";
    }
    template <class T> static T Await(const engine::Task<T>& task)
    {
        Pump(task);
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }

    // Runs SQL through a separate connection (tables of other features, seeding); -1 when it fails.
    int64_t Sql(const std::string& statement) const
    {
        sqlite3* db = nullptr;
        sqlite3_open(DatabasePath().c_str(), &db);
        int64_t result = -1;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, statement.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        {
            int step = sqlite3_step(stmt);
            if (step == SQLITE_ROW)
                result = sqlite3_column_int64(stmt, 0);
            else if (step == SQLITE_DONE)
                result = 0;
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return result;
    }
    int64_t CountRows(const std::string& table) const { return Sql("SELECT count(*) FROM \"" + table + "\""); }
    bool TableExists(const std::string& table) const
    {
        return Sql("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'") == 1;
    }

    std::shared_ptr<QuillGames::Database::DatabaseProvider> provider;
};

} // namespace progressiontest
