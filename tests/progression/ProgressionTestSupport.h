#pragma once

#include "database/DatabaseProvider.h"
#include "engine/async/Executor.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "legacy-save/SaveManager.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/IRemoteConfig.h"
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
// over them per test. A remote text that does not read as the record falls back to the default, as the real
// service does.
class ShippedRemoteConfig final : public QuillGames::IRemoteConfig
{
public:
    engine::SubscriptionId AddFinishedInitialization(std::function<void()>) override { return 0; }
    void RemoveFinishedInitialization(engine::SubscriptionId) override {}
    engine::Task<bool> Initialized() const override { return engine::Task<bool>::FromResult(true); }
    std::string GetValue(const std::string& key) override
    {
        auto it = remote.find(key);
        return it != remote.end() ? it->second : GetDefaultValue(key);
    }
    std::string GetRemoteValue(const std::string& key) override
    {
        auto it = remote.find(key);
        return it == remote.end() ? std::string() : it->second;
    }
    std::string GetDefaultValue(const std::string& key) override
    {
        const auto& defaults = QuillGames::ConfigDefaults::GetDefaultValues();
        auto it = defaults.find(key);
        return it == defaults.end() ? std::string() : it->second;
    }

    std::map<std::string, std::string> remote;

protected:
    void ReadTyped(const std::string& key, const std::function<void(const nlohmann::json&)>& read) override
    {
        if (auto it = remote.find(key); it != remote.end())
        {
            try
            {
                read(nlohmann::json::parse(it->second));
                return;
            }
            catch (const std::exception& error)
            {
                engine::Log::Error("remote " + key + " does not read: " + error.what());
            }
        }
        std::string text = GetDefaultValue(key);
        if (!text.empty())
            read(nlohmann::json::parse(text));
    }
};

// One line per thing that happened, in order, each with the state the level-up has written so far.
using Journal = std::vector<std::string>;

// Events and user properties go to the journal (and are kept).
class RecordingAnalytics final : public QuillGames::IAnalytics
{
public:
    struct Event
    {
        std::string name;
        std::vector<QuillGames::AnalyticsParameter> parameters;
        std::vector<std::string> Keys() const
        {
            std::vector<std::string> keys;
            for (const auto& p : parameters)
                keys.push_back(p.parameterKey);
            return keys;
        }
        double Number(const std::string& key) const
        {
            for (const auto& p : parameters)
                if (p.parameterKey == key)
                    return std::get<double>(p.parameterValue);
            return -12345;
        }
    };

    explicit RecordingAnalytics(Journal* journal = nullptr) : journal_(journal) {}

    void SetScreen(const std::string&) override {}
    void SetUserProperty(const std::string& name, const std::string& value) override
    {
        properties.emplace_back(name, value);
        Note("property " + name + "=" + value);
    }
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string& eventName,
                   const std::vector<QuillGames::AnalyticsParameter>& eventParameters) override
    {
        events.push_back({eventName, eventParameters});
        Note("event " + eventName);
    }
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override
    {
    }
    void SetUserId(const std::string&) override {}
    std::vector<std::string> GetUserIds() override { return {}; }
    std::string GenerateUniqueString() override { return "tx-" + std::to_string(++ids_); }
    void SetUserTrackingConsent(bool) override {}

    std::vector<std::string> EventNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e.name);
        return names;
    }

    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> properties;
    std::function<std::string()> state; // appended to each journal line

private:
    void Note(const std::string& line)
    {
        if (journal_)
            journal_->push_back(line + (state ? " | " + state() : ""));
    }
    Journal* journal_;
    int ids_ = 0;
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
