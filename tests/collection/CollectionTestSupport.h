#pragma once

#include "balance/GameBalanceManager.h"
#include "collection/inventory/InventoryService.h"
#include "database/DatabaseProvider.h"
#include "database/SQLDatabase.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Random.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/IRemoteConfig.h"
#include "support/TestServices.h"

#include <chrono>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace collectiontest
{

using namespace Cretavale::Inventory;

// Remote values as records given by the test; no text of its own.
class FakeRemoteConfig final : public QuillGames::IRemoteConfig
{
public:
    engine::SubscriptionId AddFinishedInitialization(std::function<void()>) override { return 1; }
    void RemoveFinishedInitialization(engine::SubscriptionId) override {}
    engine::Task<bool> Initialized() const override { return engine::Task<bool>::FromResult(true); }
    using IRemoteConfig::GetValue;
    std::string GetValue(const std::string& key) override { return typed.contains(key) ? typed[key].dump() : ""; }
    std::string GetRemoteValue(const std::string&) override { return {}; }
    std::string GetDefaultValue(const std::string&) override { return {}; }

    nlohmann::json typed = nlohmann::json::object();

protected:
    void ReadTyped(const std::string& key, const std::function<void(const nlohmann::json&)>& read) override
    {
        if (typed.contains(key))
            read(typed[key]);
    }
};

// Draws from the test's lists, in order: Value() for chances, Range() for picks (the offset from the minimum).
class ScriptedRandom final : public engine::IRandom
{
public:
    float Value() override
    {
        if (values.empty())
            throw std::logic_error("the test gave no more chance draws");
        float v = values.front();
        values.pop_front();
        return v;
    }
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override
    {
        ++rangeCalls;
        if (picks.empty())
            return minInclusive;
        int32_t v = picks.front();
        picks.pop_front();
        return std::min(minInclusive + v, maxExclusive - 1);
    }
    std::deque<float> values;
    std::deque<int32_t> picks;
    int rangeCalls = 0;
};

// Every event sent, as "name key=value ...", parameters in order.
class RecordingAnalytics final : public QuillGames::IAnalytics
{
public:
    void SetScreen(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string& name, const std::vector<QuillGames::AnalyticsParameter>& parameters) override
    {
        std::string line = name;
        for (const auto& parameter : parameters)
            line += " " + parameter.ToString();
        events.push_back(line);
    }
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override
    {
    }
    void SetUserId(const std::string&) override {}
    std::vector<std::string> GetUserIds() override { return {}; }
    std::string GenerateUniqueString() override { return {}; }
    void SetUserTrackingConsent(bool) override {}
    std::vector<std::string> events;
};

// Balance files of the test's own, in a folder that stands for the assets.
inline void WriteBalanceFiles(const std::filesystem::path& assets, const nlohmann::json& dinosaurs,
                              const nlohmann::json& digsites, const nlohmann::json& constants)
{
    auto folder = assets / Cretavale::GameBalanceManager::Folder;
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, const nlohmann::json& value)
    { engine::FileSystem::WriteFileAtomic(folder / name, value.dump()); };
    write(Cretavale::GameBalanceManager::DinossaursFile, {{"dinossaurs", dinosaurs}});
    write(Cretavale::GameBalanceManager::DigsiteFile, {{"digsites", digsites}});
    write(Cretavale::GameBalanceManager::ConstantsFile, constants);
    write(Cretavale::GameBalanceManager::StoreFile, nlohmann::json::object());
    engine::AssetPaths::SetRoot(assets.string());
    Cretavale::GameBalanceManager::Reset();
    Cretavale::GameBalanceManager::useOfflineRemoteConfigValues = true;
}

// A fresh run per test (headless engine, services container, data folder) with a game database in that folder
// (no migrations), saving allowed and the shipped balance data without remote overrides. The run's end drops the
// older save files' and the balance data's state.
class CollectionTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        folder_ = DataDir();
        Cretavale::SaveManager::SetFolder(folder_);
        Cretavale::GameBalanceManager::useOfflineRemoteConfigValues = true;
    }
    void TearDown() override
    {
        if (provider_)
            CloseDatabase();
        Cretavale::SaveManager::Flush();
        engine::Random::SetShared(nullptr);
        engine::AssetPaths::SetRoot("");
        ServicesTest::TearDown();
    }

    std::string PathOf(const std::string& file) const { return (folder_ / file).string(); }

    // Runs frames of 1/60 s (the main thread's inbox, asset loads) until the task ends; fails the test instead of
    // hanging.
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
    template <class T> T Await(const engine::Task<T>& task)
    {
        Pump(task);
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    // Waits until everything queued so far on the database has been carried out.
    void Flush(QuillGames::Database::SQLDatabase& database) { Await(database.Execute("SELECT 1")); }

    std::shared_ptr<QuillGames::Database::DatabaseProvider> OpenDatabase()
    {
        provider_ = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", PathOf("GamePersistence.db"), QuillGames::Database::DataMigrationOptions::Ignore, false,
            QuillGames::Database::DataMigrationSettings{});
        EXPECT_TRUE(Await(provider_->Initialized()));
        return provider_;
    }
    // Everything queued is carried out, then the database closes: as the game quitting.
    void CloseDatabase()
    {
        if (auto database = provider_->CachedDatabase())
            Flush(*database);
        ServiceLocator::GameServices::Clear();
        provider_.reset();
    }
    void FlushDatabase() { Flush(*provider_->CachedDatabase()); }

    // The inventory over the test database, registered as the start does.
    std::shared_ptr<InventoryService> StartInventory()
    {
        if (!provider_)
            OpenDatabase();
        auto inventory = Await(InventoryService::Create(provider_));
        ServiceLocator::GameServices::RegisterService<InventoryService>(inventory);
        return inventory;
    }
    std::shared_ptr<InventoryService> RestartInventory()
    {
        CloseDatabase();
        return StartInventory();
    }

    static std::shared_ptr<FossilData> Fossil(InventoryService& inventory, int32_t dinoId, std::string bone,
                                              FossilRarity rarity = FossilRarity::POOR,
                                              CollectableAnalysisState state = CollectableAnalysisState::REVEALED,
                                              int32_t box = 1)
    {
        CollectedFossilsDao row;
        row.Dinosaur = "Dino" + std::to_string(dinoId);
        row.DinosaurId = dinoId;
        row.NameLocaleKey = "DinoName_" + row.Dinosaur;
        row.Fossil = std::move(bone);
        row.Rarity = rarity;
        row.AnalysisState = state;
        row.BoxId = box;
        return FossilData::Create(std::move(row), -1, &inventory);
    }
    static std::shared_ptr<AmberData> Amber(InventoryService& inventory, int32_t dinoId, int32_t box = 1)
    {
        CollectedAmbersDao row;
        row.DinosaurId = dinoId;
        row.BoxId = box;
        return AmberData::Create(std::move(row), -1, &inventory);
    }
    static std::shared_ptr<CollectionItemData> Item(InventoryService& inventory, std::string collection,
                                                    std::string item,
                                                    CollectableAnalysisState state = CollectableAnalysisState::WAITING,
                                                    int32_t box = 1)
    {
        CollectedCollectionItemsDao row;
        row.CollectionId = std::move(collection);
        row.ItemId = std::move(item);
        row.AnalysisState = state;
        row.BoxId = box;
        return CollectionItemData::Create(std::move(row), -1, &inventory);
    }

    std::filesystem::path folder_;
    std::shared_ptr<QuillGames::Database::DatabaseProvider> provider_;
};

} // namespace collectiontest
