/*
 * Tests how poses and skins are unlocked, chosen, stored and turned into museum income. The
 * fixture sets up two dinosaurs and a small remote record, and StartCosmetics builds both services
 * on the same upgrade service, so a cosmetic can be reached by collecting parts, by a direct
 * unlock or by buying its upgrade. Subscriptions write the services' notices into vectors, and a
 * counting income object shows how often a recalculation was asked for. Tests that need other data
 * prepare it before calling StartCosmetics, and persistence is checked by reading the table or by
 * restarting and building the services anew.
 */
#include "GrowthTestSupport.h"
#include "collection/cosmetics/CosmeticsAnalytics.h"
#include "collection/cosmetics/CosmeticsDaos.h"
#include "collection/cosmetics/MuseumIncome.h"
#include "collection/cosmetics/PoseAcquisitionDataMigration.h"
#include "collection/cosmetics/PoseService.h"
#include "collection/cosmetics/SkinService.h"
#include "engine/log/Log.h"
#include "legacy-save/SaveManager.h"
#include "screens/ScreenStateController.h"

#include <gtest/gtest.h>

namespace
{
using namespace growthtest;
using Cretavale::Cosmetics::PoseAcquisitionDao;
using Cretavale::Cosmetics::PoseService;
using Cretavale::Cosmetics::SkinService;

// Takes the place of the museum income and only counts the requests, so a test can tell one
// recalculation from two.
class CountingIncome final : public Cretavale::Cosmetics::IMuseumIncome
{
public:
    void RecalculateIncome() override { ++recalculations; }
    int recalculations = 0;
};

// Raptor (1): its Alert pose needs 10 parts, Amber 10 and Obsidian 20; first pose +3, first skin +4 a minute.
// Horn (2) is not in "DinoCosmetics".
class CosmeticsTest : public GrowthTest
{
protected:
    void SetUp() override
    {
        GrowthTest::SetUp();
        AddDino(GrowthDino(1, "Raptor", AllKinds("Raptor")));
        AddDino(GrowthDino(2, "Horn", AllKinds("Horn")));
        // Dinosaurs are keyed by their id as text, and parts by the piece of the cosmetic id after
        // the dinosaur's name: the entry Alert serves Raptor-Alert.
        remote->typed["DinoCosmetics"] = {
            {"CosmeticsConfigPerDinoDict",
             {{"1",
               {{"FirstPoseUnlockedIncomeBonus", 3},
                {"FirstSkinUnlockedIncomeBonus", 4},
                {"CosmeticToPartsRequiredDict", {{"Alert", 10}, {"Amber", 10}, {"Obsidian", 20}}}}}}}};
        // Registered before StartCosmetics creates the services, so the counter already stands at
        // its place when the first cosmetic is unlocked.
        ServiceLocator::GameServices::RegisterService<Cretavale::Cosmetics::IMuseumIncome>(income);
        StartUpgrades();
    }
    void TearDown() override
    {
        // The handlers write into this fixture's vectors, so they are detached first, while the
        // services they listen to still exist.
        subscriptions.clear();
        poses.reset();
        skins.reset();
        GrowthTest::TearDown();
    }

    // Called by the tests and not by SetUp, so that a test can add dinosaurs or write balance
    // files first, or run without the services as the migration test does. It needs the upgrade
    // service from StartUpgrades and may be called again after a restart.
    void StartCosmetics()
    {
        poses = Await(PoseService::NewAsync(provider_, remote, upgrades));
        skins = Await(SkinService::NewAsync(provider_, remote, upgrades));
        // Each notice is kept as the dinosaur id followed directly by the cosmetic id, for example
        // 1Raptor-Alert, so a single comparison checks both.
        subscriptions.push_back(poses->OnPoseAcquired.Subscribe([this](int32_t dino, const std::string& id)
                                                                { poseNotices.push_back(std::to_string(dino) + id); }));
        subscriptions.push_back(skins->OnSkinAcquired.Subscribe([this](int32_t dino, const std::string& id)
                                                                { skinNotices.push_back(std::to_string(dino) + id); }));
        subscriptions.push_back(skins->OnFeatureUnlocked.Subscribe([this](int32_t dino) { features.push_back(dino); }));
    }
    // Flushes before reading, so the rows reflect what the services have just saved and not only
    // their state in memory.
    std::vector<PoseAcquisitionDao> StoredPoses()
    {
        FlushDatabase();
        return Await(provider_->GetDatabase(false)->GetTable<PoseAcquisitionDao>());
    }

    std::shared_ptr<CountingIncome> income = std::make_shared<CountingIncome>();
    std::shared_ptr<PoseService> poses;
    std::shared_ptr<SkinService> skins;
    std::vector<engine::Subscription> subscriptions;
    std::vector<std::string> poseNotices;
    std::vector<std::string> skinNotices;
    std::vector<int32_t> features;
};

TEST_F(CosmeticsTest, PartsReachingTheRequiredNumberUnlockThePoseOnce)
{
    StartCosmetics();
    // Alert needs 10 parts: 7 leave it locked, and the 3 added below reach 10 exactly, which is
    // enough.
    poses->AddPoseAcquisitionProgress(1, "Raptor-Alert", 7);
    EXPECT_EQ(poses->GetPoseAcquisitionProgress("Raptor-Alert"), 7);
    EXPECT_FALSE(poses->IsPoseAcquired("Raptor-Alert"));
    poses->AddPoseAcquisitionProgress(1, "Raptor-Alert", 3);
    EXPECT_TRUE(poses->IsPoseAcquired("Raptor-Alert"));
    EXPECT_TRUE(poses->IsPoseNew("Raptor-Alert"));
    EXPECT_TRUE(poses->HasNewPoseInDino(1));
    EXPECT_EQ(poses->GetPoseAcquisitionProgress("Raptor-Alert"), 10);
    EXPECT_EQ(poseNotices, (std::vector<std::string>{"1Raptor-Alert"}));
    EXPECT_EQ(income->recalculations, 1);
    // More parts, or buying the pose's upgrade, do not unlock it again.
    poses->AddPoseAcquisitionProgress(1, "Raptor-Alert", 5);
    upgrades->AcquireUpgrade(1, "pose01");
    // Both routes lead to a pose that is already owned, so the count of notices stays at the one
    // from the first unlock.
    EXPECT_EQ(poseNotices.size(), 1u);
    EXPECT_EQ(poses->GetAllAcquiredPoses(1), (std::vector<std::string>{"Raptor-Alert"}));
}

// The parts add up to 7 + 2 + 0 = 9, one short of the 10 needed, so nothing may be unlocked,
// marked as new or announced.
TEST_F(CosmeticsTest, PartsShortOfTheRequiredNumberOnlyCount)
{
    StartCosmetics();
    poses->AddPoseAcquisitionProgress(1, "Raptor-Alert", 7);
    poses->AddPoseAcquisitionProgress(1, "Raptor-Alert", 2);
    poses->AddPoseAcquisitionProgress(1, "Raptor-Alert", 0);
    EXPECT_EQ(poses->GetPoseAcquisitionProgress("Raptor-Alert"), 9);
    EXPECT_FALSE(poses->IsPoseAcquired("Raptor-Alert"));
    EXPECT_FALSE(poses->IsPoseNew("Raptor-Alert"));
    EXPECT_FALSE(poses->HasNewPoseInDino(1));
    EXPECT_TRUE(poseNotices.empty());
    auto rows = StoredPoses();
    // Progress is saved before the pose is owned, and the three calls share one row holding the
    // sum.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].DinoId, 1);
    EXPECT_EQ(rows[0].AcquisitionProgress, 9);
}

TEST_F(CosmeticsTest, AcquiringWithoutARowStoresProgressOne)
{
    StartCosmetics();
    // A direct unlock needs no parts. The new row gets progress 1 and not the 10 that collecting
    // would have taken, so stored progress can be below the requirement for an owned pose.
    EXPECT_TRUE(poses->UnlockPose(1, "Raptor-Alert"));
    auto rows = StoredPoses();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].CosmeticId, "Raptor-Alert");
    EXPECT_EQ(rows[0].AcquisitionProgress, 1);
    EXPECT_TRUE(rows[0].IsAcquired);
    EXPECT_TRUE(rows[0].IsNew);
    // A pose the dinosaur does not have is not stored.
    engine::ScopedLogCapture log;
    // The pose belongs to the other dinosaur: the call returns false, logs an error and leaves the
    // single row from above as it was.
    EXPECT_FALSE(poses->UnlockPose(1, "Horn-Alert"));
    EXPECT_TRUE(log.Contains("has no pose Horn-Alert", engine::LogLevel::Error));
    EXPECT_EQ(StoredPoses().size(), 1u);
}

TEST_F(CosmeticsTest, TheFirstSkinOpensTheFeatureAndAddsItsBonusTheSecondDoesNot)
{
    StartCosmetics();
    EXPECT_FALSE(skins->IsFeatureAvailable(1));
    // With no skin acquired the default one is active, although it is not counted as acquired.
    EXPECT_EQ(skins->GetActiveSkin(1), "Raptor-Natural");
    // Bought on the research timeline.
    upgrades->AcquireUpgrade(1, "skin01");
    EXPECT_EQ(features, (std::vector<int32_t>{1}));
    EXPECT_EQ(skinNotices, (std::vector<std::string>{"1Raptor-Amber"}));
    EXPECT_TRUE(skins->IsFeatureAvailable(1));
    // The bonus belongs to the first skin alone, so the count must still be 1 after the second
    // skin below.
    EXPECT_EQ(income->recalculations, 1);
    // Obsidian needs exactly 20 parts. It is announced like the first skin, but the feature is
    // already open and is not announced again.
    skins->AddSkinAcquisitionProgress(1, "Raptor-Obsidian", 20);
    EXPECT_EQ(features.size(), 1u);
    EXPECT_EQ(skinNotices.size(), 2u);
    EXPECT_EQ(income->recalculations, 1);
    EXPECT_EQ(skins->GetAllAcquiredSkins(1), (std::vector<std::string>{"Raptor-Amber", "Raptor-Obsidian"}));
    EXPECT_EQ(skins->GetFirstCosmeticIncomeBonus(1), 4);
    EXPECT_EQ(skins->GetSkinMaterials(1, "Raptor-Amber").size(), 3u);
    EXPECT_FALSE(skins->GetIsSkinDefault(1, "Raptor-Amber"));
    EXPECT_TRUE(skins->GetIsSkinDefault(1, "Raptor-Natural"));
}

TEST_F(CosmeticsTest, SelectingClearsTheNewFlagAndTellsTheDisplays)
{
    StartCosmetics();
    std::vector<std::string> changes;
    auto changed = poses->OnPoseChanged.Subscribe([&](int32_t dino, const std::string& id)
                                                  { changes.push_back(std::to_string(dino) + id); });
    // Buying the upgrade does two things at once: it opens the pose feature for the dinosaur and
    // acquires the Alert pose.
    upgrades->AcquireUpgrade(1, "pose01");
    EXPECT_TRUE(poses->IsPoseFeatureAvailable(1));
    EXPECT_TRUE(poses->IsPoseNew("Raptor-Alert"));
    // Acquiring a pose does not put it on display; the default stays until SetCurrentPose is
    // called.
    EXPECT_EQ(poses->GetCurrentPose(1), "Raptor-Standing");
    poses->SetCurrentPose(1, "Raptor-Alert");
    EXPECT_FALSE(poses->IsPoseNew("Raptor-Alert"));
    EXPECT_FALSE(poses->HasNewPoseInDino(1));
    EXPECT_EQ(changes, (std::vector<std::string>{"1Raptor-Alert"}));
    // The pose is found although the id is written in lower case, so the lookup must go on
    // ignoring case.
    EXPECT_EQ(poses->GetPoseAnimation(1, "raptor-alert"), "Alert");
    EXPECT_EQ(poses->GetPoseLayout(1, "Raptor-Alert").bones[0].position.y, 2);
    EXPECT_EQ(poses->GetDinoPoseWhenUnlockPoseFeature(1), "Raptor-Alert");

    // The choice and the cleared flag are stored.
    changed.Reset();
    // The handlers and both services go before the restart, so the values checked at the end can
    // only come from storage.
    subscriptions.clear();
    poses.reset();
    skins.reset();
    Restart();
    // The upgrade service comes first because StartCosmetics hands it to both new services.
    StartUpgrades();
    StartCosmetics();
    EXPECT_EQ(poses->GetCurrentPose(1), "Raptor-Alert");
    EXPECT_TRUE(poses->IsPoseAcquired("Raptor-Alert"));
    EXPECT_FALSE(poses->IsPoseNew("Raptor-Alert"));
}

TEST_F(CosmeticsTest, ACosmeticWithoutRegisteredPartsIsNeverUnlockedByThemAndAnUnlistedDinosaurEarnsNoBonus)
{
    StartCosmetics();
    engine::ScopedLogCapture log;
    // Horn has no record at all, and the next id lacks the dash that separates the dinosaur from
    // the cosmetic. In both cases no required number is found, so the 50 parts are counted and an
    // error is logged, but nothing unlocks.
    skins->AddSkinAcquisitionProgress(2, "Horn-Amber", 50);
    poses->AddPoseAcquisitionProgress(1, "RaptorAlert", 50);
    EXPECT_FALSE(skins->IsSkinAcquired("Horn-Amber"));
    EXPECT_EQ(skins->GetSkinAcquisitionProgress("Horn-Amber"), 50);
    EXPECT_FALSE(poses->IsPoseAcquired("RaptorAlert"));
    EXPECT_TRUE(log.Contains("ERROR! Part Horn-Amber is not registered in the config json", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("ERROR! Part RaptorAlert is not registered in the config json", engine::LogLevel::Error));
    EXPECT_EQ(skins->GetFirstCosmeticIncomeBonus(2), 0);
    EXPECT_EQ(poses->GetFirstCosmeticIncomeBonus(2), 0);
    // This is the configured amount and not an earned one: it is 3 although no pose has been
    // acquired in this test.
    EXPECT_EQ(poses->GetFirstCosmeticIncomeBonus(1), 3);
    // Starts at -1 so that the 0 checked below proves the failed lookup wrote to it.
    int parts = -1;
    EXPECT_FALSE(poses->TryGetPartsNeededToAcquireCosmetic(1, "Raptor-Dancing", parts));
    EXPECT_EQ(parts, 0);
    // The piece after the first dash decides: Raptor-Obsidian-Old is looked up as Obsidian and
    // gives 20, and the ending is ignored.
    EXPECT_TRUE(poses->TryGetPartsNeededToAcquireCosmetic(1, "Raptor-Obsidian-Old", parts));
    EXPECT_EQ(parts, 20);
}

TEST_F(CosmeticsTest, TheFirstCosmeticsAddTheirBonusToTheIncome)
{
    // The balance files have to be in place before the inventory and the services start. The flat
    // rarity multipliers keep the fossil's rarity from changing the income.
    WriteBalanceFiles(folder_ / "assets",
                      json::array({{{"name", "Raptor"}, {"softCurrencyPerMinute", 100}, {"expPerNewFossil", 10}}}),
                      json::array(), {{"fossilRarityMultiplier", {1.0, 1.0, 1.0, 1.0}}});
    auto inventory = StartInventory();
    inventory->AddCollectableToInventory(Fossil(*inventory, 1, "Skull", FossilRarity::AVERAGE));
    StartCosmetics();
    // The dinosaur's income takes no services as arguments, so they are registered here, before it
    // is first read. With nothing unlocked it stays at the plain 50.
    ServiceLocator::GameServices::RegisterService<Cretavale::Catalogue::IPoseService>(poses);
    ServiceLocator::GameServices::RegisterService<Cretavale::Catalogue::ISkinService>(skins);
    const DinossaurConfig& raptor = *dinos.at(1);
    EXPECT_EQ(raptor.GetCurrentIncome(), 50);
    skins->UnlockSkin(1, "Raptor-Amber");
    // The first skin adds its flat 4 a minute: 50 + 4 = 54.
    EXPECT_EQ(raptor.GetCurrentIncome(), 54);
    // Parts alone do not open the pose feature; its upgrade does.
    poses->AddPoseAcquisitionProgress(1, "Raptor-Alert", 10);
    EXPECT_EQ(raptor.GetCurrentIncome(), 54);
    upgrades->AcquireUpgrade(1, "pose01");
    // Now the pose is owned and its feature is open, so its 3 are added as well: 54 + 3 = 57.
    EXPECT_EQ(raptor.GetCurrentIncome(), 57);
}

TEST_F(CosmeticsTest, UnknownCosmeticsAndMissingDefaultsAreReportedWithTheirMessages)
{
    // This dinosaur is stripped of its poses and skins before the services start, so asking for a
    // default has to fail.
    AddDino(GrowthDino(3, "Bare", json::array()));
    dinos.at(3)->poseConfigs.clear();
    dinos.at(3)->skinConfigs.clear();
    StartCosmetics();
    // Turns a call into the text of the runtime_error it throws. A call that does not throw gives
    // "no error", which fails the comparison instead of passing unnoticed; other exception types
    // are not caught and end the test as a failure.
    auto message = [](auto&& call)
    {
        try
        {
            call();
        }
        catch (const std::runtime_error& error)
        {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { skins->GetDefaultSkin(3); }),
              "[SkinService] GetDefaultSkin(int dinoId: 3): Error trying to get Bare default skin");
    EXPECT_EQ(message([&] { poses->GetDefaultPose(3); }),
              "[PoseService] GetDefaultPose(int dinoId: 3): Error trying to get Bare default pose");
    EXPECT_EQ(message([&] { skins->GetIsSkinDefault(1, "Raptor-Gold"); }),
              "[SkinService] GetIsSkinDefault: Couldn't find skin Raptor-Gold for dino Raptor");
    EXPECT_EQ(message([&] { poses->GetIsPoseDefault(1, "Raptor-Sitting"); }),
              "[PoseService] GetIsPoseDefault: Couldn't find pose Raptor-Sitting for dino Raptor");
    EXPECT_EQ(message([&] { skins->GetSkinMaterials(1, "Raptor-Gold"); }),
              "[SkinService] GetSkinMaterial (int dinoId: 1, string Raptor-Gold): Error trying to get Material for "
              "Raptor-Gold skin");
    EXPECT_EQ(message([&] { poses->GetPoseAnimation(1, "Raptor-Sitting"); }),
              "[PoseService] GetPoseAnimation(int dinoId: 1, poseId: Raptor-Sitting): Error trying get Raptor pose "
              "animation");
    EXPECT_EQ(message([&] { poses->GetDinoPoseWhenUnlockPoseFeature(3); }), "Dino does not have a pose upgrade!");
    // The lists keep a fixed order with the default first, and include cosmetics that have not
    // been acquired.
    EXPECT_EQ(skins->GetAllSkins(1), (std::vector<std::string>{"Raptor-Natural", "Raptor-Amber", "Raptor-Obsidian"}));
    EXPECT_EQ(poses->GetAllPoses(1), (std::vector<std::string>{"Raptor-Standing", "Raptor-Alert"}));
}

TEST_F(CosmeticsTest, TheAlertVisibilityAndThePanelEvents)
{
    StartCosmetics();
    std::vector<bool> shown;
    auto alert = poses->OnAlertVisibilityChanged.Subscribe([&](bool visible) { shown.push_back(visible); });
    EXPECT_TRUE(poses->AlertVisibility());
    poses->SetPoseAlertVisibility(false);
    EXPECT_FALSE(poses->AlertVisibility());
    EXPECT_EQ(shown, (std::vector<bool>{false}));

    Cretavale::SaveManager::userInfoSaveData.CreateNewSave();
    // The events must name the screen from which the panel was opened: the current screen is
    // MuseumSkinPanel, yet the location reported is Museum.
    Cretavale::ScreenStateController::Instance()->ChangeScreen("Museum");
    Cretavale::ScreenStateController::Instance()->ChangeScreen("MuseumSkinPanel");
    // Opened twice on purpose: first_time is 1 and then 0. The pose panel opened afterwards still
    // reports 1, so each panel keeps its own mark.
    Cretavale::Cosmetics::SkinAnalytics::OpenSkinPanelAnalytics(1);
    Cretavale::Cosmetics::SkinAnalytics::OpenSkinPanelAnalytics(1);
    Cretavale::Cosmetics::PoseAnalytics::OpenPosePanelAnalytics(1);
    Cretavale::Cosmetics::SkinAnalytics::SkinSelectedAnalytics(1, "Raptor-Amber");
    Cretavale::Cosmetics::PoseAnalytics::PoseSelectedAnalytics(1, "Raptor-Alert");
    EXPECT_EQ(Events("skin_popup"),
              (std::vector<std::string>{"skin_popup location=Museum first_time=1 dino_name=Raptor",
                                        "skin_popup location=Museum first_time=0 dino_name=Raptor"}));
    EXPECT_EQ(Events("pose_popup"),
              (std::vector<std::string>{"pose_popup location=Museum first_time=1 dino_name=Raptor"}));
    EXPECT_EQ(Events("skin_selected"),
              (std::vector<std::string>{"skin_selected skin_id=Raptor-Amber dino_name=Raptor"}));
    EXPECT_EQ(Events("pose_selected"),
              (std::vector<std::string>{"pose_selected pose_id=Raptor-Alert dino_name=Raptor"}));
}

TEST_F(CosmeticsTest, MigrationOneTenCountsAcquiredPosesAsOneAndTheOthersAsNothing)
{
    {
        // The inner scope releases this database handle before the migration opens the data
        // through the provider.
        auto database = provider_->GetDatabase(true);
        std::vector<PoseAcquisitionDao> rows = {
            {"Raptor-Alert", 1, true, true, 5}, {"Raptor-Standing", 1, false, false, 3}, {"", 1, true, false, 2}};
        Await(database->InsertData(std::move(rows)));
    }
    engine::ScopedLogCapture log;
    // Run directly on the stored rows, without the services, and awaited before they are read
    // back.
    Await(Cretavale::Cosmetics::PoseAcquisitionDataMigration::MigrateData(provider_.get()));
    EXPECT_EQ(log.Count("has no pose id; it is skipped", engine::LogLevel::Warning), 1u);
    std::map<std::string, int> progress;
    for (const auto& row : StoredPoses())
        progress[row.CosmeticId] = row.AcquisitionProgress;
    // The acquired pose goes from 5 to 1 and the other from 3 to 0. The row without a pose id is
    // skipped with one warning and keeps its 2.
    EXPECT_EQ(progress, (std::map<std::string, int>{{"", 2}, {"Raptor-Alert", 1}, {"Raptor-Standing", 0}}));
}

} // namespace
