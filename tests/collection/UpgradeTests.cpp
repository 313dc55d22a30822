/*
 * Checks how the upgrade manager acquires, stores, numbers and looks up dinosaur upgrades. SetUp
 * adds two dinosaurs with a full set of definitions; a test then calls StartUpgrades itself, so it
 * can put rows into the database first. Acquisitions show up in three places that have to agree:
 * the OnUpgradeAcquired notices, the lists kept per dinosaur and the rows read through StoredRows.
 * Two further tests cover the path and locale key rules of DinoUpgradeConfig and the older
 * level-based upgrade data.
 */
#include "GrowthTestSupport.h"
#include "collection/upgrades/DinossaurUpgradeManager.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace
{
using namespace growthtest;
using Cretavale::Catalogue::DinoUpgradeConfig;
using Cretavale::Upgrades::DinoUpgradeDao;

class UpgradeTest : public GrowthTest
{
protected:
    void SetUp() override
    {
        GrowthTest::SetUp();
        AddDino(GrowthDino(1, "Raptor", AllKinds("Raptor")));
        AddDino(GrowthDino(2, "Horn", AllKinds("Horn")));
    }
    // AcquireUpgrade is not awaited by the tests, so pending writes are flushed before the read.
    // Without that the table could be read before the newest rows are in it.
    std::vector<DinoUpgradeDao> StoredRows()
    {
        FlushDatabase();
        return Await(provider_->GetDatabase(false)->GetTable<DinoUpgradeDao>());
    }
};

TEST_F(UpgradeTest, AcquisitionsOfTwoDinosaursInterleavedNumberOnAcrossBothAndKeepEachOnesOrder)
{
    StartUpgrades();
    std::vector<std::pair<std::string, int32_t>> notices;
    auto subscription = upgrades->OnUpgradeAcquired.Subscribe([&](const std::string& upgradeId, int32_t dinoId)
                                                              { notices.emplace_back(upgradeId, dinoId); });
    upgrades->AcquireUpgrade(1, "chance01");
    upgrades->AcquireUpgrade(2, "pedestal01");
    upgrades->AcquireUpgrade(1, "pedestal01");
    upgrades->AcquireUpgrade(2, "skin01");
    EXPECT_EQ(notices, (std::vector<std::pair<std::string, int32_t>>{
                           {"chance01", 1}, {"pedestal01", 2}, {"pedestal01", 1}, {"skin01", 2}}));
    EXPECT_EQ(upgrades->GetAllAcquiredUpgrades(1), (std::vector<std::string>{"chance01", "pedestal01"}));
    EXPECT_EQ(upgrades->GetAllAcquiredUpgrades(2), (std::vector<std::string>{"pedestal01", "skin01"}));
    auto rows = StoredRows();
    ASSERT_EQ(rows.size(), 4u);
    // UnlockOrder counts across both dinosaurs: chance01 gets 0, pedestal01 of dinosaur 2 gets 1,
    // pedestal01 of dinosaur 1 gets 2 and skin01 gets 3. The order for one dinosaur is what
    // remains after leaving out the other's rows.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(i)].UnlockOrder, i);
    EXPECT_EQ(rows[2].DinoId, 1);
    EXPECT_EQ(rows[2].UpgradeId, "pedestal01");

    // The next run reads them back and numbers on.
    subscription.Reset();
    Restart();
    StartUpgrades();
    EXPECT_TRUE(upgrades->IsUpgradeAcquired(2, "skin01"));
    EXPECT_FALSE(upgrades->IsUpgradeAcquired(1, "skin01"));
    upgrades->AcquireUpgrade(1, "pose01");
    // The stored rows hold 0 to 3, so a manager that read them back goes on with 4. Starting again
    // at 0 would clash with the first row.
    EXPECT_EQ(StoredRows().back().UnlockOrder, 4);
}

TEST_F(UpgradeTest, AnUpgradeAlreadyAcquiredIsNotAcquiredAgain)
{
    StartUpgrades();
    int notices = 0;
    auto subscription = upgrades->OnUpgradeAcquired.Subscribe([&](const std::string&, int32_t) { ++notices; });
    EXPECT_TRUE(upgrades->AcquireUpgrade(1, "pedestal01"));
    engine::ScopedLogCapture log;
    // The second call must fail without side effects: no further notice, no second row, only the
    // warning.
    EXPECT_FALSE(upgrades->AcquireUpgrade(1, "pedestal01"));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(StoredRows().size(), 1u);
    EXPECT_TRUE(log.Contains("already has pedestal01", engine::LogLevel::Warning));
}

TEST_F(UpgradeTest, AGapInTheStoredNumbersNeverLetsANewRowReplaceAnOlderOne)
{
    auto database = provider_->GetDatabase(false);
    // The loop copies each row because elements of an initializer list are const and couldn't be
    // moved from. The rows go in before StartUpgrades, so the manager finds them when it starts.
    for (DinoUpgradeDao row : {DinoUpgradeDao{0, 1, "pedestal01"}, DinoUpgradeDao{5, 1, "chance01"}})
        Await(database->InsertData(std::move(row)));
    StartUpgrades();
    upgrades->AcquireUpgrade(1, "pose01");
    auto rows = StoredRows();
    ASSERT_EQ(rows.size(), 3u);
    // The next number is the highest stored one plus one, 5 + 1 = 6. Counting the rows would give
    // 2 and, three acquisitions later, run into the stored 5.
    EXPECT_EQ(rows.back().UnlockOrder, 6);
    EXPECT_EQ(upgrades->GetAllAcquiredUpgrades(1), (std::vector<std::string>{"pedestal01", "chance01", "pose01"}));
}

TEST_F(UpgradeTest, TheKindFilterKeepsAcquisitionOrderAndLeavesOutIdsWithoutADefinition)
{
    StartUpgrades();
    // "ghost01" has no definition for this dinosaur but is acquired all the same; the gap only
    // shows once its type is looked up. pedestal02 comes before pedestal01 so that acquisition
    // order differs from id order.
    for (const char* id : {"pedestal02", "chance01", "ghost01", "pedestal01", "skin01"})
        upgrades->AcquireUpgrade(1, id);
    engine::ScopedLogCapture log;
    EXPECT_EQ(upgrades->GetAllAcquiredUpgradesByType(1, UpgradeType::Pedestal),
              (std::vector<std::string>{"pedestal02", "pedestal01"}));
    EXPECT_EQ(upgrades->GetAllAcquiredUpgradesByType(1, UpgradeType::ChanceModifier),
              (std::vector<std::string>{"chance01"}));
    EXPECT_TRUE(upgrades->GetAllAcquiredUpgradesByType(1, UpgradeType::PoseFeature).empty());
    EXPECT_TRUE(log.Contains("Asked for a DinoUpgradeConfig that doesn't exist for Raptor", engine::LogLevel::Error));
    // An unknown type is an empty optional, not a default kind. This is the fourth lookup to meet
    // ghost01, after the three filter calls, yet the error is logged once.
    EXPECT_FALSE(upgrades->GetUpgradeType(1, "ghost01"));
    // Once per dinosaur and id, however often it is asked for (every income query asks).
    EXPECT_EQ(log.Count("doesn't exist for Raptor (ghost01)", engine::LogLevel::Error), 1u);
    EXPECT_EQ(upgrades->GetUpgradeType(1, "skin01"), UpgradeType::SkinFeature);
    EXPECT_EQ(upgrades->GetNameLocaleKey(1, "skin01"), "Name_skin01");
    EXPECT_EQ(upgrades->GetDescriptionLocaleKey(1, "skin01"), "Description_skin01");
    // Lists the definitions in their own order, whatever has been acquired. An unknown dinosaur
    // gives an empty list.
    EXPECT_EQ(upgrades->GetAllUpgradeIds(1),
              (std::vector<std::string>{"pedestal01", "chance01", "pose01", "skin01", "pedestal02", "skin02"}));
    EXPECT_TRUE(upgrades->GetAllUpgradeIds(9).empty());
}

TEST_F(UpgradeTest, DefinitionsKnowTheirImagePathsAndLevelledLocaleKeys)
{
    DinoUpgradeConfig config;
    config.upgradeId = "chance02";
    config.type = UpgradeType::ChanceModifier;
    config.upgradeIconImageFileName = "BetterChances_2";
    // The level goes in front of the "LocaleKey" ending, and without the leading zero of
    // "chance02".
    EXPECT_EQ(config.GetLocaleKeyWithLevel("BetterChancesLevelLocaleKey"), "BetterChancesLevel2LocaleKey");
    config.SetUpgradeLocaleKeys();
    EXPECT_EQ(config.nameLocaleKey, "BetterChancesLevel2LocaleKey");
    EXPECT_EQ(config.descriptionLocaleKey, "BetterChancesLevel2DescriptionLocaleKey");
    EXPECT_EQ(config.GetDnaResearchUpgradeIconPath(), "UpgradeIcons/ResearchTimeline/BetterChances_2");
    config.upgradePreviewIconImageFileName = "Chances";
    EXPECT_EQ(config.GetPreviewIconResourcesPath(), ""); // chances have no preview

    DinoUpgradeConfig pose;
    pose.upgradeId = "pose01";
    pose.type = UpgradeType::PoseFeature;
    pose.nameLocaleKey = "Mine";
    pose.upgradePreviewIconImageFileName = "Pose_Alert";
    EXPECT_EQ(pose.GetPreviewIconResourcesPath(), "UpgradeIcons/UpgradePreview/PoseFeature/Pose_Alert");
    pose.SetUpgradeLocaleKeys();
    // A name key that the definition brings along is kept.
    EXPECT_EQ(pose.nameLocaleKey, "Mine");
    DinoUpgradeConfig plain;
    plain.upgradeId = "pedestal";
    // With no number in the id there is no level to insert, and the key comes back unchanged.
    EXPECT_EQ(plain.GetLocaleKeyWithLevel("BetterChancesLevelLocaleKey"), "BetterChancesLevelLocaleKey");
}

TEST_F(UpgradeTest, AMissingIconIsReportedOnceAndGivesNothing)
{
    StartUpgrades();
    engine::ScopedLogCapture log;
    EXPECT_EQ(upgrades->GetIconSprite(1, "pedestal01"), nullptr);
    EXPECT_EQ(upgrades->GetIconSprite(1, "pedestal01"), nullptr);
    EXPECT_EQ(log.Count("Couldn't load image Icon_pedestal01 in path UpgradeIcons/ResearchTimeline/Icon_pedestal01. "
                        "Are you certain the path is correct?",
                        engine::LogLevel::Error),
              1u);
    // Asked for after the count above, so whatever this call logs can't disturb it.
    EXPECT_EQ(upgrades->GetUpgradePreviewImage(1, "chance01"), nullptr);
}

TEST_F(UpgradeTest, TheOlderUpgradeDataOfALevel)
{
    WriteBalanceFiles(
        folder_ / "assets",
        json::array(
            {{{"name", "Raptor"}, {"softCurrencyPerMinute", 100}, {"upgrades", {{{"cost", 15}}, {{"cost", 45}}}}}}),
        json::array(), {{"fossilRarityMultiplier", {1.0, 1.0, 1.0, 1.0}}});
    // The level picks the entry in the upgrades list by index: at level 1 the next step costs 45,
    // the second entry, and the list's length of 2 is the highest level.
    auto raptor = dinos.at(1);
    auto data = Cretavale::Upgrades::DinossaurUpgradeManager::GetUpgradeData(raptor, 1);
    EXPECT_EQ(data.currentLevel, 1);
    EXPECT_EQ(data.maxLevel, 2);
    EXPECT_EQ(data.costToUpgrade, 45);
    EXPECT_EQ(data.currentEarning, 0); // nothing revealed yet
    EXPECT_EQ(data.nextLevelIncome, 0);
    auto last = Cretavale::Upgrades::DinossaurUpgradeManager::GetUpgradeData(raptor, 2);
    // At the highest level there is no next step, so cost and next income are empty instead of 0.
    // A 0 would read as a free upgrade.
    EXPECT_FALSE(last.costToUpgrade);
    EXPECT_FALSE(last.nextLevelIncome);
    EXPECT_EQ(last.dinossaur, raptor);
}

} // namespace
