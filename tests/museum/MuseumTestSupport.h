/*
 * Provides the fixture for museum tests: SetUp registers the services the grid needs, and the grid
 * itself is built on demand. A test puts entries into the in-memory save with Save, then LoadSaved
 * builds the grid if there is none and waits for the objects to load. GridFile and StashFile flush
 * the saves and read the records back from disk, so checks see what was written and not what is in
 * memory.
 */
#pragma once

#include "balance/GameBalanceManager.h"
#include "collection/catalogue/DinosaurConfigCache.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/cosmetics/MuseumIncome.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridModel.h"
#include "museum/grid/MuseumGridObject.h"
#include "museum/grid/MuseumInventoryManager.h"
#include "support/RecordingAnalytics.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>
#include <memory>

namespace museumtest
{

using namespace Cretavale;
using namespace Cretavale::Museum;
using ServiceLocator::GameServices;

// Takes the place of the income service and counts the requests to recalculate, so a test can
// check how often an action asked for one.
class CountingIncome final : public Cosmetics::IMuseumIncome
{
public:
    void RecalculateIncome() override { ++recalculations; }
    int recalculations = 0;
};

// A museum scene object with the stash, the grid model and the grid, over the shipped catalogue, on a grid of
// 10 × 6 cells: "ROOM_1" the columns 0-4, "ROOM_2" the columns 5-9, the first current.
class MuseumTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        StartMuseumServices();
    }
    // The services the grid needs, again after a RestartEngine.
    void StartMuseumServices()
    {
        analytics = std::make_shared<testing_support::RecordingAnalytics>();
        GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        income = std::make_shared<CountingIncome>();
        GameServices::RegisterService<Cosmetics::IMuseumIncome>(income);
        GameBalanceManager::LoadAtStart();
        objects = Await(Museum::MuseumObjectConfigCache::Create());
        GameServices::RegisterService<Museum::MuseumObjectConfigCache>(objects);
        auto dinos = Await(Catalogue::DinosaurConfigCache::Create());
        GameServices::RegisterService<Catalogue::DinosaurConfigCache>(dinos);
        Catalogue::DinossaurFossilManager::Instance()->Initialize(nullptr, dinos);
    }

    // Steps the engine until the task completes, then hands out its result. A timeout is reported
    // with EXPECT_TRUE, since gtest's ASSERT macros return without a value and do not compile in a
    // function that returns T; the code therefore goes on to Result() even then.
    template <class T> T Await(engine::Task<T> task)
    {
        EXPECT_TRUE(Engine().RunUntil([&] { return task.IsCompleted(); }, 600));
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }

    // The scene object and the open rooms; the saved objects are loaded by LoadSaved.
    void MakeGrid()
    {
        engine::GameObject* object = engine::GameObject::Create("MuseumGrid");
        inventory = object->AddComponent<MuseumInventoryManager>();
        model = object->AddComponent<MuseumGridModel>();
        grid = object->AddComponent<MuseumGrid>();
        grid->InitializeMuseumGrid({10, 6}, nullptr);
        grid->SetOpenRoom({5, 6}, {0, 0}, "ROOM_1");
        // The arguments are the size, then the first cell: 5 columns starting at column 5 give the
        // columns 5-9.
        grid->SetOpenRoom({5, 6}, {5, 0}, "ROOM_2");
        grid->SetCurrentRoom("ROOM_1", {2, 0, 3}, {5, 6}, {0, 0});
    }
    void LoadSaved()
    {
        // A grid the test made earlier is kept. StartMuseumServices does not reset this pointer,
        // so after an engine restart it has to be null again before a new grid is built here.
        if (!grid)
            MakeGrid();
        Await(grid->SetMuseumObjects());
        Step(); // the components' Start
    }
    // Entries as the game writes them: decorations marked.
    static void Save(std::vector<MuseumGridObjectSaveData> entries)
    {
        // Sets the flag on the copied entries from the object id, replacing a value the test gave;
        // a missing id is looked up as an empty string.
        for (auto& entry : entries)
            entry.isDecoration = MuseumInventoryManager::IsDecoration(entry.objectId.value_or(""));
        SaveManager::museumGridSaveData.museumObjectsList = std::move(entries);
        SaveManager::museumGridSaveData.isInitialized = true;
    }
    static MuseumGridObjectSaveData Entry(std::string uniqueId, std::string objectId, int32_t x, int32_t z,
                                          int32_t rotation = 0, std::string roomId = "ROOM_1")
    {
        MuseumGridObjectSaveData entry;
        entry.uniqueId = std::move(uniqueId);
        entry.objectId = std::move(objectId);
        entry.roomId = std::move(roomId);
        entry.rotation = rotation;
        entry.x = x;
        entry.z = z;
        return entry;
    }
    // The two files as they are on disk now.
    static MuseumGridSaveData GridFile()
    {
        // Pending saves have to reach the disk first, or the read below could return an older
        // record.
        SaveManager::Flush();
        MuseumGridSaveData record;
        LoadUtils::TryLoad(SaveManager::PathOf(MuseumGridSaveData::FileName), record);
        return record;
    }
    static MuseumInventorySaveData StashFile()
    {
        SaveManager::Flush();
        MuseumInventorySaveData record;
        LoadUtils::TryLoad(SaveManager::PathOf(MuseumInventorySaveData::FileName), record);
        return record;
    }
    // Keeps the record's order. A missing list gives an empty result, and an entry without an id
    // still takes its place as an empty string.
    static std::vector<std::string> UniqueIds(const MuseumGridSaveData& record)
    {
        std::vector<std::string> ids;
        if (record.museumObjectsList)
            for (const auto& entry : *record.museumObjectsList)
                ids.push_back(entry.uniqueId.value_or(""));
        return ids;
    }
    // Needs a grid that has been made and a cell inside it, as neither pointer is checked.
    bool Occupied(int32_t x, int32_t z) const { return !grid->Cell(x, z)->empty; }

    std::shared_ptr<testing_support::RecordingAnalytics> analytics;
    std::shared_ptr<CountingIncome> income;
    std::shared_ptr<Museum::MuseumObjectConfigCache> objects;
    // Null until MakeGrid runs; the components belong to the scene object, not to the fixture.
    MuseumInventoryManager* inventory = nullptr;
    MuseumGridModel* model = nullptr;
    MuseumGrid* grid = nullptr;
};

} // namespace museumtest
