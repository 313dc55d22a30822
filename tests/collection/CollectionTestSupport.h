/*
 * Gives collection tests balance files in a folder, a real game database in the test's data
 * folder, and helpers that build collectables for an inventory. Work on the database is
 * asynchronous, so the helpers step frames until a task ends. A test normally begins with
 * StartInventory, which opens the database when none is open; a restart closes it and builds a new
 * inventory over the same file. provider_ is the shared state that tells whether a database is
 * open.
 */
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
#include "support/FakeRemoteConfig.h"
#include "support/RecordingAnalytics.h"
#include "support/ScriptedRandom.h"
#include "support/TestServices.h"

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace collectiontest
{

using namespace Cretavale::Inventory;
using testing_support::FakeRemoteConfig;
using testing_support::RecordingAnalytics;
using testing_support::ScriptedRandom;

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
    // The root is switched only after all four files are written, so nothing read through it meets
    // a half-filled folder.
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
        // Closing awaits a query by stepping frames, so it has to come before the base class ends
        // the run. A test that opened no database has no provider_, and CloseDatabase would
        // dereference null.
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
        // At most 200000 rounds with a sleep of 50 microseconds each, so a stuck task fails after
        // 10 seconds or more. The sleep gives other threads time to work; a finished task skips
        // it.
        for (int i = 0; i < 200000 && !task.IsCompleted(); ++i)
        {
            Step();
            if (!task.IsCompleted())
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        // ASSERT_TRUE returns without a value and so compiles only in a void function, which is
        // why the waiting is kept apart from Await.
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
        // The path is the same at each call within a test, so reopening after CloseDatabase finds
        // the rows written before.
        provider_ = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", PathOf("GamePersistence.db"), QuillGames::Database::DataMigrationOptions::Ignore, false,
            QuillGames::Database::DataMigrationSettings{});
        EXPECT_TRUE(Await(provider_->Initialized()));
        return provider_;
    }
    // Everything queued is carried out, then the database closes: as the game quitting.
    void CloseDatabase()
    {
        // Flushing comes first, so that writes still queued are carried out before the provider is
        // let go. Without a cached database there is nothing to wait for.
        if (auto database = provider_->CachedDatabase())
            Flush(*database);
        // Drops the container's references to services built over the provider. A shared_ptr held
        // by a test keeps its service alive beyond this, so fixtures have to reset their own.
        ServiceLocator::GameServices::Clear();
        provider_.reset();
    }
    void FlushDatabase() { Flush(*provider_->CachedDatabase()); }

    // The inventory over the test database, registered as the start does.
    std::shared_ptr<InventoryService> StartInventory()
    {
        // After CloseDatabase provider_ is null, so the same method serves the first start and a
        // restart.
        if (!provider_)
            OpenDatabase();
        auto inventory = Await(InventoryService::Create(provider_));
        ServiceLocator::GameServices::RegisterService<InventoryService>(inventory);
        return inventory;
    }
    // Pointers to the old inventory are not updated; callers must take the returned one.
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
        // Names derive from the id: 7 gives "Dino7" here and "DinoName_Dino7" below, so this line
        // must come before the locale key.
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
    // Unlike Fossil, the default state is WAITING, so a test that needs a revealed item has to say
    // so.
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
