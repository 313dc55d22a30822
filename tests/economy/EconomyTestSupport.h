#pragma once

#include "database/DatabaseProvider.h"
#include "economy/vault-upgrades/IVaultUpgrade.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/async/Executor.h"
#include "engine/core/GameObject.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerListener.h"
#include "services/analytics/IAnalytics.h"
#include "support/FramePump.h"
#include "support/RecordingAnalytics.h"
#include "support/TestServices.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace economytest
{

using testing_support::RecordingAnalytics;

// A capacity the test sets by hand.
class FixedCapacity final : public QuillGames::IncomeVault::IVaultUpgrade
{
public:
    explicit FixedCapacity(int32_t theValue) : value(theValue) {}
    const std::string& Id() const override { return id; }
    int32_t GetUpgradeLevel() const override { return 0; }
    int32_t GetValueAtCurrentLevel() const override { return value; }
    bool TryUpgrade(int32_t) override { return false; }
    bool IsUpgradeAvailable() const override { return false; }
    bool IsAtMaxLevel() const override { return true; }
    bool TryGetValueAtLevel(int32_t, int32_t& v) const override
    {
        v = value;
        return true;
    }
    bool TryGetUpgradeCost(int32_t& cost) const override
    {
        cost = 0;
        return false;
    }
    int32_t value;
    std::string id = "Capacity";
};


// A headless run on a manual wall clock, the main thread initialised, a game database in the data folder,
// recording analytics in the run's services, and a timer listener for the frame-clock timers.
class EconomyTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        StartEconomy();
    }
    void TearDown() override
    {
        CloseDatabase();
        engine::Addressables::Reset();
        ServicesTest::TearDown();
    }

    void StartEconomy()
    {
        QuillGames::ThreadingUtility::MainThreadInitialize();
        analytics = std::make_shared<RecordingAnalytics>();
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        OpenDatabase();
    }

    void OpenDatabase()
    {
        provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", DatabasePath(), QuillGames::Database::DataMigrationOptions::Ignore, false,
            QuillGames::Database::DataMigrationSettings{});
        Await(provider->Initialized());
    }
    // Waits for every queued write, then lets the database go (its worker ends).
    void CloseDatabase()
    {
        if (!provider)
            return;
        if (auto db = provider->CachedDatabase())
            Flush();
        provider.reset();
    }
    // A restart of the game on the same data folder: new engine, new services, database opened again.
    void Restart()
    {
        CloseDatabase();
        RestartEngine();
        StartEconomy();
    }

    std::string DatabasePath() const { return (DataDir() / "GamePersistence.db").string(); }

    void StartTimers()
    {
        auto* holder = engine::GameObject::Create("QlTimerListener");
        auto* listener = holder->AddComponent<QuillGames::TimerListener>();
        engine::GameObject::DontDestroyOnLoad(holder);
        ServiceLocator::GameServices::RegisterService<QuillGames::ITimerFactory>(
            std::make_shared<QuillGames::Timer>(listener));
    }

    // Runs the main thread's inbox (no frames, so game time stands still) until the task ends.
    template <class T> static void Pump(const engine::Task<T>& task)
    {
        ASSERT_TRUE(testing_support::DrainUntilDone(task)) << "the task did not end";
    }
    template <class T> static T Await(const engine::Task<T>& task)
    {
        Pump(task);
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    // The same with frames of 1/60 s, for waits on asset loads; game time moves.
    template <class T> T AwaitFrames(const engine::Task<T>& task)
    {
        EXPECT_TRUE(testing_support::StepUntil([&] { return task.IsCompleted(); }, [this] { Step(); },
                                               std::chrono::microseconds(50)))
            << "the task did not end";
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    // Everything queued on the game database so far has been carried out.
    void Flush() { Await(provider->CachedDatabase()->Execute("SELECT 1")); }

    // Rows of a table through a separate connection: column 0 as text, column 1 as a number.
    std::map<std::string, double> Rows(const std::string& table, const std::string& key, const std::string& value)
    {
        Flush();
        std::map<std::string, double> rows;
        sqlite3* db = nullptr;
        sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        std::string sql = "SELECT \"" + key + "\", \"" + value + "\" FROM \"" + table + "\"";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_double(stmt, 1);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }
    std::map<std::string, double> CreditRows() { return Rows("CreditsDAO", "CreditId", "CreditValue"); }

    // Frames of `seconds` each, with no real pause: the frame clock only.
    void Frames(int count, double seconds) { Engine().RunFrames(count, seconds); }

    void Write(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<QuillGames::Database::DatabaseProvider> provider;
};

} // namespace economytest
