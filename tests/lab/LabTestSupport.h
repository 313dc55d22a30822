/*
 * Gives the lab tests a small running game: real inventory, credits and lab services over a
 * database file, with fakes for what surrounds them. SetUp starts a run and TearDown ends it.
 * Within a run each service is built from the ones before it and registered, and the end lets them
 * go in the opposite order. The work is asynchronous, so the helpers wait by running this thread's
 * executor until a task is complete. The fakes belong to the test and not to the run, so what they
 * hold outlasts a Restart().
 */
#pragma once

#include "collection/inventory/InventoryService.h"
#include "database/DatabaseProvider.h"
#include "database/SQLDatabase.h"
#include "economy/credits/Credits.h"
#include "economy/credits/ICreditsConfigProvider.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/async/Executor.h"
#include "framework/GameServices.h"
#include "lab/LabBoxPersistence.h"
#include "lab/LabBoxService.h"
#include "lab/LabClock.h"
#include "lab/LabSeams.h"
#include "lab/LabService.h"
#include "legacy-save/SaveManager.h"
#include "support/FakeRemoteConfig.h"
#include "support/FakeTutorial.h"
#include "support/RecordingAnalytics.h"
#include "support/TestServices.h"

#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace labtest
{

using namespace Cretavale::Lab;
using Cretavale::Inventory::AmberData;
using Cretavale::Inventory::CollectableAnalysisState;
using Cretavale::Inventory::CollectedAmbersDao;
using Cretavale::Inventory::CollectedCollectionItemsDao;
using Cretavale::Inventory::CollectedFossilsDao;
using Cretavale::Inventory::CollectionItemData;
using Cretavale::Inventory::FossilData;
using Cretavale::Inventory::FossilRarity;
using Cretavale::Inventory::InventoryService;
using State = Cretavale::Inventory::CollectableAnalysisState;
using testing_support::FakeRemoteConfig;
using testing_support::RecordingAnalytics;

// The tutorial controller's hold on the lab.
class FakeLabLock final : public ILabAnalysisLock
{
public:
    bool IsLabAnalysisLocked() const override { return locked; }
    // Open to the tests, which flip it in the middle of a run. The same object is registered in
    // each run, so the value outlasts a restart.
    bool locked = false;
};

class FakeAmberRecord final : public IAmberAnalysisRecord
{
public:
    bool GetHasAnalyzedAnAmber() const override { return analyzed; }
    void SetHasAnalyzedAnAmber(bool value) override
    {
        analyzed = value;
        // Counts each call, also one that repeats the value, so that a test can tell a second
        // write from none.
        ++sets;
    }
    bool analyzed = false;
    int sets = 0;
};

class Wallet final : public QuillGames::Persistence::ICreditsConfigProvider
{
public:
    std::shared_ptr<const QuillGames::Persistence::CreditConfig> GetCreditsConfig() override
    {
        // A configuration as its constructor leaves it, made anew for each call.
        return std::make_shared<QuillGames::Persistence::CreditConfig>();
    }
};

// One run of the game per test on the manual wall clock: a game database in the data folder (no migrations),
// the inventory, the credits, fake remote values and analytics, and the three lab services, registered as the
// start registers them. Restart() ends the run and starts the next on the same files, with the clock running on.
class LabTest : public testing_support::ServicesTest
{
protected:
    static constexpr int64_t Second = LabClock::TicksPerSecond;

    void SetUp() override
    {
        ServicesTest::SetUp();
        // Local time equals UTC unless a test says otherwise, so the results do not depend on the
        // machine's zone.
        clock_->SetUtcOffset(std::chrono::seconds(0));
        // Filled before the run starts, because the lab takes its first scientists from these
        // values.
        remote->typed = DefaultRemote();
        StartRun();
    }
    void TearDown() override
    {
        // The run ends while the base fixture's services still stand, since its last writes need
        // them.
        EndRun();
        ServicesTest::TearDown();
    }

    static nlohmann::json DefaultRemote()
    {
        // With nested braces the JSON library makes an object where each element is a pair that
        // begins with a string, and an array otherwise. The levels have to stay an array of
        // objects: the first gives 2 scientists, the second 1.
        return {{"Lab",
                 {{"AmberInstantRevealHCCostPerSecond", 0.02},
                  {"FossilInstantRevealHCCostPerSecond", 0.01},
                  {"CollectionItemInstantRevealHCCostPerSecond", 0.1}}},
                {"Amber",
                 {{"DigsiteAmberSettings",
                   {{{"DigsiteId", 0}, {"AnalysisTimeInSeconds", 60}},
                    {{"DigsiteId", 1}, {"AnalysisTimeInSeconds", 150}}}}}},
                {"LevelUpRewards",
                 {{"RewardsList",
                   {{{"SecondaryRewards", {{"Scientists", 2}}}}, {{"SecondaryRewards", {{"Scientists", 1}}}}}}}}};
    }

    void StartRun()
    {
        // The save folder comes first, so that whatever the services load or save lands in this
        // test's data folder.
        Cretavale::SaveManager::SetFolder(DataDir());
        ServiceLocator::GameServices::RegisterService<QuillGames::IRemoteConfig>(remote);
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        ServiceLocator::GameServices::RegisterService<Cretavale::ITutorialService>(tutorial);
        ServiceLocator::GameServices::RegisterService<ILabAnalysisLock>(labLock);
        provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", (DataDir() / "GamePersistence.db").string(),
            QuillGames::Database::DataMigrationOptions::Ignore, false, QuillGames::Database::DataMigrationSettings{});
        // The inventory is created on this provider, so the database has to be ready before the
        // next line.
        EXPECT_TRUE(Await(provider->Initialized()));
        inventory = Await(InventoryService::Create(provider));
        ServiceLocator::GameServices::RegisterService<InventoryService>(inventory);
        // The ledger stays a local variable; the credits service made from it is what the test and
        // the lab use.
        auto ledger = Await(QuillGames::Credits::Create(std::make_shared<Wallet>(), provider, analytics));
        credits = std::make_shared<Cretavale::CreditsService>(ledger);
        ServiceLocator::GameServices::RegisterService<Cretavale::CreditsService>(credits);
        StartLab();
    }
    void StartLab()
    {
        // The order is fixed by what each one takes: the box service needs the persistence, and
        // the lab needs the box service.
        persistence = Await(LabBoxPersistence::Create(provider));
        ServiceLocator::GameServices::RegisterService<LabBoxPersistence>(persistence);
        boxes = std::make_shared<LabBoxService>(inventory, persistence);
        ServiceLocator::GameServices::RegisterService<LabBoxService>(boxes);
        lab = std::make_shared<LabService>(inventory, boxes, credits, remote);
        ServiceLocator::GameServices::RegisterService<LabService>(lab);
    }
    // Everything queued is written, then the run's services go, as the game quitting.
    void EndRun()
    {
        // The provider doubles as the sign that a run is on. A second call does nothing, as in
        // TearDown after a test that has ended its run itself.
        if (!provider)
            return;
        // Both stores are written out while the services still exist; after the resets there would
        // be nothing left to write them with.
        FlushDatabase();
        Cretavale::SaveManager::Flush();
        lab.reset();
        boxes.reset();
        persistence.reset();
        credits.reset();
        inventory.reset();
        // The registry holds references of its own, so the resets above do not yet free the
        // services. The provider goes last, because the others were built on it.
        ServiceLocator::GameServices::Clear();
        provider.reset();
    }
    // The files, the clock and the fakes stay, so analytics lines from before the restart are
    // still counted. The service members point to new objects afterwards.
    void Restart()
    {
        EndRun();
        RestartEngine();
        StartRun();
    }

    // Returns nothing because ASSERT_TRUE can be used only in a void function, which is why the
    // waiting is kept apart from Await.
    template <class T> void Pump(const engine::Task<T>& task)
    {
        // The limit turns a task that hangs into a failed test. With nothing to run, 200000 rounds
        // of 50 microseconds are at least 10 seconds.
        for (int i = 0; i < 200000 && !task.IsCompleted(); ++i)
        {
            // Steps that are due on this thread run only when it drains its executor, so a plain
            // wait could block the very task it waits for. It sleeps only when there was nothing
            // to do.
            if (engine::Executor::OnThisThread()->Drain() == 0)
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
    // The result does not matter. The query queues behind the writes already given to this
    // connection, so once it is back they are done.
    void FlushDatabase() { Await(provider->CachedDatabase()->Execute("SELECT 1")); }

    // The rows of a table as the file holds them (a second connection on the same file).
    template <class Row> std::vector<Row> StoredRows()
    {
        // Without the flush the second connection could read the file before the queued writes
        // have reached it.
        FlushDatabase();
        QuillGames::Database::SQLDatabase reader("reader", (DataDir() / "GamePersistence.db").string());
        return Await(reader.GetTable<Row>());
    }

    // Moves the clock and nothing else; a box changes its state at the next check.
    void Advance(std::chrono::seconds by) { clock_->Advance(by); }
    // The local wall clock now, in ticks.
    int64_t NowTicks() const { return LabClock::NowLocalTicks(); }

    // Makes a find without putting it into the inventory; OwnedFossil does that as a further step.
    // The find gets the current inventory as a plain pointer, so it belongs to this run.
    std::shared_ptr<FossilData> NewFossil(int32_t dinoId, std::string bone, FossilRarity rarity = FossilRarity::POOR)
    {
        CollectedFossilsDao row;
        row.Dinosaur = "Dino" + std::to_string(dinoId);
        row.DinosaurId = dinoId;
        // Built from the name set above, so it has to come after it: dinosaur 3 gives Dino3 and
        // DinoName_Dino3.
        row.NameLocaleKey = "DinoName_" + row.Dinosaur;
        row.Fossil = std::move(bone);
        row.Rarity = rarity;
        return FossilData::Create(std::move(row), -1, inventory.get());
    }
    std::shared_ptr<AmberData> NewAmber(int32_t dinoId)
    {
        CollectedAmbersDao row;
        row.DinosaurId = dinoId;
        return AmberData::Create(std::move(row), -1, inventory.get());
    }
    std::shared_ptr<CollectionItemData> NewItem(std::string collection, std::string item)
    {
        CollectedCollectionItemsDao row;
        row.CollectionId = std::move(collection);
        row.ItemId = std::move(item);
        return CollectionItemData::Create(std::move(row), -1, inventory.get());
    }

    // A fossil box of the given duration holding these bones, each find recorded as the digsite records it.
    std::shared_ptr<LabBoxFossil> FossilBox(int32_t dinoId, std::vector<std::pair<std::string, FossilRarity>> bones,
                                            int32_t duration = 60, int32_t expedition = 0)
    {
        // Needs a started run, as the box is created through the current box service.
        auto box = LabBoxFossil::Create(*boxes, dinoId, expedition, duration);
        for (auto& [bone, rarity] : bones)
        {
            auto fossil = NewFossil(dinoId, bone, rarity);
            // Each find goes to two places: the box that holds it and the lab's own record. A test
            // that skips the second has a box whose bones the lab was not told about.
            box->AddCollectable(fossil);
            lab->AddCollectableToLab(fossil);
        }
        return box;
    }
    // A revealed fossil owned already.
    std::shared_ptr<FossilData> OwnedFossil(int32_t dinoId, std::string bone, FossilRarity rarity)
    {
        auto fossil = NewFossil(dinoId, std::move(bone), rarity);
        // Revealed before it is added, so that the inventory receives it in its final state.
        fossil->UpdateStatus(State::REVEALED);
        inventory->AddCollectableToInventory(fossil);
        inventory->TryMarkDinoAsUnlocked(dinoId);
        return fossil;
    }
    // Finished at once and revealed; the reveal's result.
    bool FinishAndReveal(const std::shared_ptr<LabBoxBase>& box)
    {
        // The box has to be finished before it can be revealed, and this does so without moving
        // the clock, whether the box was waiting or running.
        lab->RevealBoxInstantly(box);
        return Await(box->Reveal());
    }

    // Made together with the fixture, before SetUp, so a test's changes to these fakes carry over
    // into its later runs.
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    // Past the tutorial's first dinosaur, unless a test says otherwise.
    std::shared_ptr<testing_support::FakeTutorial> tutorial = MadeTutorial();
    std::shared_ptr<FakeLabLock> labLock = std::make_shared<FakeLabLock>();

    static std::shared_ptr<testing_support::FakeTutorial> MadeTutorial()
    {
        auto made = std::make_shared<testing_support::FakeTutorial>(true);
        made->firstDinoDone = true;
        return made;
    }
    // Set by StartRun and empty once EndRun is through. After a restart a copy taken earlier still
    // points to the old run's object, so tests go through these members again.
    std::shared_ptr<QuillGames::Database::DatabaseProvider> provider;
    std::shared_ptr<InventoryService> inventory;
    std::shared_ptr<Cretavale::CreditsService> credits;
    std::shared_ptr<LabBoxPersistence> persistence;
    std::shared_ptr<LabBoxService> boxes;
    std::shared_ptr<LabService> lab;
};

} // namespace labtest
