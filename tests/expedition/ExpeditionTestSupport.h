/*
 * Sets up a small game for the expedition and amber tests: balance files in a temporary folder, a
 * fake remote config, an inventory, credits, a level table, three dinosaurs and a finished
 * tutorial. The services go into the global locator, where the code under test can find them, and
 * the fixture keeps pointers so a test can change or inspect them. Derived fixtures call SetUp
 * here first and then add their own services. The level lives in static save data, so SetUp puts
 * it back to 1 for every test.
 */
#pragma once

#include "tests/collection/CollectionTestSupport.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "economy/credits/Credits.h"
#include "economy/credits/ICreditsConfigProvider.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "progression/levels/LevelInfosService.h"
#include "support/FakeTutorial.h"
#include "support/RecordingAnalytics.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace expeditiontest
{

using Cretavale::Catalogue::DinossaurConfig;
using Cretavale::Catalogue::DinossaurFossilManager;
using nlohmann::json;
using testing_support::FakeRemoteConfig;

// A missing fixture file does not pass for an empty one: parsing the failed stream throws, and the
// test stops there.
inline json DataFile(const std::string& name)
{
    std::ifstream file(std::string(CRETAVALE_TEST_DATA_DIR) + "/expedition/" + name);
    return json::parse(file);
}

// An empty credit configuration, enough to build the ledger. Tests that need money add it
// themselves.
class Wallet final : public QuillGames::Persistence::ICreditsConfigProvider
{
public:
    std::shared_ptr<const QuillGames::Persistence::CreditConfig> GetCreditsConfig() override
    {
        return std::make_shared<QuillGames::Persistence::CreditConfig>();
    }
};

// A dinosaur of the catalogue with `bones` bones named "<name>Bone<i>".
inline std::shared_ptr<DinossaurConfig> Dino(int id, const std::string& name, int bones)
{
    auto dino = std::make_shared<DinossaurConfig>();
    dino->id = id;
    dino->dinossaurName = name;
    dino->nameString = "DinoName_" + name;
    for (int i = 0; i < bones; ++i)
    {
        Cretavale::Expedition::DigsiteFossilConfig bone;
        bone.name = name + "Bone" + std::to_string(i);
        dino->fossilConfigs.push_back(bone);
    }
    // Init comes last, once the id, the names and the bones are in place.
    dino->Init();
    return dino;
}

// A run with the test's own balance files (the fixture "Digsite.json") and the remote override of "digsites", a
// catalogue of three dinosaurs (Stegosaurus 3 bones, Allosaurus 40, Velociraptor 2), the inventory, the credits,
// a level table (digsite 1 at level 1, 2 at level 3, 3 at level 5) and a finished onboarding.
class ExpeditionTest : public collectiontest::CollectionTest
{
protected:
    void SetUp() override
    {
        CollectionTest::SetUp();
        json dinosaurs = json::array();
        for (const char* name : {"Stegosaurus", "Allosaurus", "Velociraptor"})
            dinosaurs.push_back({{"name", name}, {"labAnalysisTimeInSeconds", 20}, {"softCurrencyPerMinute", 5}});
        // The balance files are written before any service is created. The digsites come from the
        // fixture file, the dinosaurs from the short list above.
        collectiontest::WriteBalanceFiles(assets.path(), dinosaurs, DataFile("Digsite.json")["digsites"],
                                          json::object());
        // A static switch. With it off, the "digsites" override on the next line takes part, which
        // is why tests see a remote price of 30 where the file says 25.
        Cretavale::GameBalanceManager::useOfflineRemoteConfigValues = false;
        remote->typed["digsites"] = DataFile("digsites-remote.json");

        using ServiceLocator::GameServices;
        GameServices::RegisterService<QuillGames::IRemoteConfig>(remote);
        GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        GameServices::RegisterService<Cretavale::ITutorialService>(tutorial);
        inventory = StartInventory();
        auto ledger = Await(QuillGames::Credits::Create(std::make_shared<Wallet>(), provider_, analytics));
        credits = std::make_shared<Cretavale::CreditsService>(ledger);
        GameServices::RegisterService<Cretavale::CreditsService>(credits);

        // Index 0 stands for level 1. The table numbers digsites from 1 while the expedition ids
        // start at 0: the entry at index 2 names digsite 2, and so expedition 1 opens at level 3.
        Cretavale::ProgressionTrack::LevelInfos table;
        table.RewardsList.resize(6);
        table.RewardsList[0].MainRewards.Digsites = {1};
        table.RewardsList[2].MainRewards.Digsites = {2};
        table.RewardsList[4].MainRewards.Digsites = {3};
        // The amber feature opens at level 5, together with the third digsite.
        table.RewardsList[4].MainRewards.Features = {"Amber"};
        levels = std::make_shared<Cretavale::ProgressionTrack::LevelInfosService>(table, 0);
        GameServices::RegisterService<Cretavale::ProgressionTrack::LevelInfosService>(levels);

        // The ids have a gap on purpose of the catalogue given here: the Velociraptor is 4, so an
        // id is not a position in the list.
        DinossaurFossilManager::Instance()->Initialize(
            inventory, {Dino(1, "Stegosaurus", 3), Dino(2, "Allosaurus", 40), Dino(4, "Velociraptor", 2)});
        Engine().Scenes().Register("LoadScreen", [](engine::Scene&) {});
        SetLevel(1);
    }

    // The save counts levels from 0, so level 3 is stored as 2.
    static void SetLevel(int level) { Cretavale::SaveManager::experienceSaveData.currentLevelIndex = level - 1; }

    // The bone as a revealed find of the inventory.
    void Own(int dinoId, const std::string& bone,
             Cretavale::Inventory::FossilRarity rarity = Cretavale::Inventory::FossilRarity::AVERAGE)
    {
        inventory->AddCollectableToInventory(Fossil(*inventory, dinoId, bone, rarity));
    }

    // Declared first, and therefore destroyed last among these members: the folder is still there
    // while the services below go away.
    testing_support::TempFolder assets;
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    // True means that the onboarding is over. A test that needs the tutorial's own digsite sets
    // finished to false.
    std::shared_ptr<testing_support::FakeTutorial> tutorial = std::make_shared<testing_support::FakeTutorial>(true);
    std::shared_ptr<Cretavale::Inventory::InventoryService> inventory;
    std::shared_ptr<Cretavale::CreditsService> credits;
    std::shared_ptr<Cretavale::ProgressionTrack::LevelInfosService> levels;
};

} // namespace expeditiontest
