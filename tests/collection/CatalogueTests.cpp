/*
 * Checks the dinosaur catalogue on a small invented set: which configurations are let in, and what
 * completeness, rarity, income, status and analytics come to for given fossils. The fixture writes
 * the balance files, starts the inventory and passes it to the catalogue manager with three
 * configurations. Tests then put revealed fossils into the inventory, or keep box finds outside it
 * and pass them in as extras, and compare the answers. The last test needs no fixture: it reads
 * configurations from JSON along two routes and expects the same result and the same errors from
 * both.
 */
#include "CollectionTestSupport.h"
#include "collection/catalogue/DinoIncomeSources.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/catalogue/FossilAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "engine/time/DateTime.h"
#include "localization/ILocalization.h"

#include <gtest/gtest.h>

namespace
{
using namespace collectiontest;
using namespace Cretavale::Catalogue;
using Cretavale::SaveManager;
using nlohmann::json;
using State = CollectableAnalysisState;

// Builds the configuration by way of JSON, so it passes through the same reader as an asset. Each
// bone goes into both the fossil list and the skeleton under one name; they all share a position,
// because these tests depend on names alone.
std::shared_ptr<DinossaurConfig> Config(int id, const std::string& name, std::vector<std::string> bones)
{
    json asset = {{"id", id}, {"dinossaurName", name}, {"nameLocaleKey", "DinoName_" + name}};
    json skeleton = {{"name", name}, {"bones", json::array()}};
    for (const auto& bone : bones)
    {
        // The key does not exist at the first bone: operator[] adds a null, and push_back turns
        // that null into an array. With no bones the key would stay absent.
        asset["fossilConfigs"].push_back({{"name", bone}});
        skeleton["bones"].push_back({{"name", bone}, {"position", {0, 1, 0}}});
    }
    asset["skeleton"] = skeleton;
    return std::make_shared<DinossaurConfig>(asset.get<DinossaurConfig>());
}

// The record carries no id; its name is what ties it to a configuration.
json Balance(const std::string& name, int perMinute)
{
    return {{"name", name}, {"softCurrencyPerMinute", perMinute}, {"expPerNewFossil", 12}};
}

// Ignores the dinosaur's id and answers by level alone. Levels index multipliers, so 0 to 2 are
// valid and at() throws for anything beyond.
class FakePedestal final : public IPedestalService
{
public:
    int GetCurrentPedestalLevel(int32_t) const override { return level; }
    float GetIncomeMultiplier(int32_t, int upgradeLevel) const override { return multipliers.at(upgradeLevel); }
    int level = 0;
    std::vector<float> multipliers = {1.0f, 1.5f, 2.0f};
};

// The bonus is an amount of income and not a percentage: it takes 75 to 85. It counts only while
// available is true.
class FakeCosmetics final : public IPoseService
{
public:
    bool IsFeatureAvailable(int32_t) const override { return available; }
    int GetFirstCosmeticIncomeBonus(int32_t) const override { return 10; }
    bool available = false;
};

// Two dinosaurs with balance records (income 100 and 40 a minute), one configuration without a record, and a
// digsite naming a dinosaur nobody has; rarity multipliers 1, 1.5 and 2.
class CatalogueTest : public CollectionTest
{
protected:
    void SetUp() override
    {
        CollectionTest::SetUp();
        // The files are written first, because the manager checks its configurations against them.
        // The digsite names Raptor twice and also Ghost, which has no configuration, so that tests
        // can see how duplicates and unknown names are treated.
        WriteBalanceFiles(folder_ / "assets", json::array({Balance("Raptor", 100), Balance("Horn", 40)}),
                          json::array({{{"dinosaurs", {"Raptor", "Ghost", "Horn", "Raptor"}}}}),
                          {{"fossilRarityMultiplier", {1.0, 1.5, 2.0, 1.0}}});
        inventory = StartInventory();
        manager = DinossaurFossilManager::Instance();
        // The capture starts before Initialize, so that what is reported about Orphan and Ghost
        // during it can still be counted.
        log = std::make_unique<engine::ScopedLogCapture>();
        manager->Initialize(inventory,
                            std::vector<std::shared_ptr<DinossaurConfig>>{
                                Config(1, "Raptor", {"Skull", "Spine", "Tail", "Legs"}),
                                Config(2, "Horn", {"Skull", "Frill", "Legs"}), Config(3, "Orphan", {"Skull"})});
    }
    void TearDown() override
    {
        // Goes back through the setup in reverse: the manager is let go before the inventory it
        // was given, and the base fixture comes last.
        log.reset();
        manager.reset();
        inventory.reset();
        CollectionTest::TearDown();
    }

    // The fossil counts as owned from here on. The returned pointer is the very object that was
    // added, for tests that ask about it later.
    std::shared_ptr<FossilData> Reveal(int32_t dino, const std::string& bone, FossilRarity rarity)
    {
        auto fossil = Fossil(*inventory, dino, bone, rarity, State::REVEALED);
        inventory->AddCollectableToInventory(fossil);
        return fossil;
    }
    // A find of a box not yet revealed (not in the inventory).
    std::shared_ptr<FossilData> BoxFind(int32_t dino, const std::string& bone, FossilRarity rarity)
    {
        return Fossil(*inventory, dino, bone, rarity, State::FINISHED_ANALYSIS);
    }
    // GetDino(1) is not null here, because Raptor has a balance record and so is in the catalogue.
    const DinossaurConfig& Raptor() { return *manager->GetDino(1); }

    std::shared_ptr<InventoryService> inventory;
    std::shared_ptr<DinossaurFossilManager> manager;
    std::unique_ptr<engine::ScopedLogCapture> log;
};

TEST_F(CatalogueTest, ADinosaurWithoutBalanceAndADigsiteNamingAnUnknownOneAreReportedOnceAndLeftOut)
{
    EXPECT_EQ(log->Count("\"Orphan\" (id 3) has no balance record; it is left out", engine::LogLevel::Error), 1u);
    EXPECT_EQ(log->Count("The digsite 0 names the dinosaur \"Ghost\"", engine::LogLevel::Error), 1u);
    auto all = manager->GetAllDinos();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->dinossaurName, "Raptor");
    // Config gives the bones only a name; the dinosaur's id is filled in on the way into the
    // catalogue.
    EXPECT_EQ(all[0]->fossilConfigs[2].DinoId, 1);
    EXPECT_EQ(manager->GetDino(3), nullptr);
    EXPECT_EQ(manager->GetDino("Ghost"), nullptr);
    // Queries about them answer without failing.
    EXPECT_EQ(manager->GetDinoFossilTotal(3), 0);
    EXPECT_FALSE(manager->IsDinossaurComplete(3));
    EXPECT_EQ(manager->GetDinossaurRarity("Ghost"), FossilRarity::NONE);
    EXPECT_FALSE(manager->WillCompleteDino(3, {}));
    std::vector<std::string> names;
    // False because nothing is unlocked yet, not because the digsite is unknown: the same call
    // succeeds further down once dinosaurs are unlocked.
    EXPECT_FALSE(manager->TryGetRevealedDinoNamesInDigsite(0, names));
    auto inDigsite = manager->GetDinosInDigsite(0);
    ASSERT_EQ(inDigsite.size(), 3u); // Raptor, Horn, Raptor: the digsite's order, the unknown one left out
    EXPECT_EQ(inDigsite[1]->dinossaurName, "Horn");
    // A configuration outside the catalogue reports its missing record and earns nothing.
    auto orphan = Config(3, "Orphan", {"Skull"});
    EXPECT_EQ(orphan->GetDinoIncome(0), 0);
    // The message lists the record names in alphabetical order, Horn before Raptor, although the
    // file has Raptor first. Its length of 0 is not the number of configured bones, which is 1.
    EXPECT_TRUE(
        log->Contains("GetDinossaurIncome: Error trying to access dinosaur Orphan in DinossaurBalanceData.Keys:\n"
                      "Horn,\nRaptor\nand GetFossils.Length of: 0",
                      engine::LogLevel::Error));
}

TEST_F(CatalogueTest, SkeletonStateRarityAndStars)
{
    // Four bones, three revealed (and one more waiting in the lab).
    Reveal(1, "Skull", FossilRarity::SUPERB);
    Reveal(1, "Spine", FossilRarity::SUPERB);
    Reveal(1, "Tail", FossilRarity::AVERAGE);
    inventory->AddCollectableToInventory(Fossil(*inventory, 1, "Legs", FossilRarity::POOR, State::WAITING));
    int revealed = 0;
    // This overload also writes the number of different bones revealed; the waiting Legs is not
    // among them.
    EXPECT_FALSE(manager->IsDinossaurComplete(1, revealed));
    EXPECT_EQ(revealed, 3);
    // There is no rarity until the skeleton is complete, however good the bones found so far.
    EXPECT_EQ(manager->GetDinossaurRarity(Raptor()), FossilRarity::NONE);
    EXPECT_EQ(manager->GetFossilState(1), ExpeditionFossilState::INCOMPLETE);
    EXPECT_EQ(manager->GetMissingFossilCount(Raptor()), 0); // the lab's find counts
    // With true only revealed bones count. At POOR just Legs is missing; at SUPERB the AVERAGE
    // Tail falls short too, which makes 2. With false the waiting Legs counts as well, and nothing
    // is missing at POOR.
    EXPECT_EQ(manager->GetMissingRarityFossilCount(1, FossilRarity::POOR, true), 1);
    EXPECT_EQ(manager->GetMissingRarityFossilCount(1, FossilRarity::SUPERB, true), 2);
    EXPECT_EQ(manager->GetMissingRarityFossilCount(1, FossilRarity::POOR, false), 0);
    EXPECT_EQ(manager->GetUnrevealedFossilCount(), 1);
    EXPECT_EQ(DinossaurFossilManager::RarityToStars.at(FossilRarity::NONE), 0);

    // Complete at SUPERB, SUPERB, AVERAGE, SUPERB: as rare as its worst bone.
    Reveal(1, "Legs", FossilRarity::SUPERB);
    EXPECT_TRUE(manager->IsDinossaurComplete(1));
    // The POOR Legs is still waiting in the inventory and must not pull the result down; Tail's
    // AVERAGE is the worst of the revealed bones.
    EXPECT_EQ(manager->GetDinossaurRarity(1), FossilRarity::AVERAGE);
    EXPECT_EQ(manager->GetFossilState(1), ExpeditionFossilState::COMPLETE);
    EXPECT_EQ(DinossaurFossilManager::RarityToStars.at(manager->GetDinossaurRarity(1)), 2);

    // A better tail makes it perfect; a second record of one bone does not count twice.
    Reveal(1, "Tail", FossilRarity::SUPERB);
    Reveal(1, "Skull", FossilRarity::POOR);
    // Each bone counts at its best record, whichever came first: Tail has AVERAGE and SUPERB,
    // Skull has SUPERB and POOR, and both count as SUPERB.
    EXPECT_EQ(manager->GetDinossaurRarity(1), FossilRarity::SUPERB);
    EXPECT_EQ(manager->GetFossilState(1), ExpeditionFossilState::PERFECT);
    EXPECT_EQ(DinossaurFossilManager::RarityToStars.at(FossilRarity::SUPERB), 3);

    // Two records of one bone make no skeleton complete.
    Reveal(2, "Skull", FossilRarity::POOR);
    Reveal(2, "Skull", FossilRarity::AVERAGE);
    Reveal(2, "Frill", FossilRarity::POOR);
    // There are as many fossils as bones, three, but Legs is not among them; counting records in
    // place of bones would call this complete.
    EXPECT_FALSE(manager->IsDinossaurComplete(2, revealed));
    EXPECT_EQ(revealed, 2);
}

TEST_F(CatalogueTest, IncomeIsEachBonesShareAtItsRarityWithCosmeticsAndPedestal)
{
    // 100 a minute over 4 bones: POOR (x1) and SUPERB (x2) revealed give 25 + 50.
    Reveal(1, "Skull", FossilRarity::POOR);
    Reveal(1, "Tail", FossilRarity::SUPERB);
    EXPECT_EQ(Raptor().GetDinoIncome(0), 75);
    // GetDinoIncome is given the pedestal level, while GetCurrentIncome finds it out; with neither
    // service registered both give the plain 75.
    EXPECT_EQ(Raptor().GetCurrentIncome(), 75);

    // The preview with a box: a new bone adds its share; a worse find of an owned bone changes nothing.
    std::vector<std::shared_ptr<FossilData>> box = {BoxFind(1, "Spine", FossilRarity::AVERAGE),
                                                    BoxFind(1, "Tail", FossilRarity::POOR)};
    // The AVERAGE Spine is worth 25 * 1.5 = 37.5, of which 37 counts, so the total is 112. The
    // POOR Tail loses to the SUPERB one already owned.
    EXPECT_EQ(Raptor().GetPreviewIncomeWithAdditionalFossils(box), 75 + 37);
    // Owned bones and the box together make three of the four, so there is still no rarity.
    EXPECT_EQ(manager->GetDinossaurRarity(Raptor(), box), FossilRarity::NONE);
    box.push_back(BoxFind(1, "Legs", FossilRarity::SUPERB));
    // Legs fills the last gap. The best per bone are now POOR, AVERAGE, SUPERB and SUPERB, and the
    // owned Skull decides.
    EXPECT_EQ(manager->GetDinossaurRarity(Raptor(), box), FossilRarity::POOR);

    // A cosmetic bonus, then a pedestal multiplier of the current level on the whole.
    auto pose = std::make_shared<FakeCosmetics>();
    auto pedestal = std::make_shared<FakePedestal>();
    ServiceLocator::GameServices::RegisterService<IPoseService>(pose);
    ServiceLocator::GameServices::RegisterService<IPedestalService>(pedestal);
    // Registering the services changes nothing by itself: the cosmetic is not available, and
    // pedestal level 0 multiplies by 1.
    EXPECT_EQ(Raptor().GetCurrentIncome(), 75);
    pose->available = true;
    EXPECT_EQ(Raptor().GetCurrentIncome(), 85);
    pedestal->level = 1;
    // The bonus goes in before the multiplier. Added afterwards, it would give 112.5 + 10, which
    // is 122 and not 127.
    EXPECT_EQ(Raptor().GetCurrentIncome(), 127); // floor(85 * 1.5)
    // The level passed in is used and not the pedestal's current level 1: 85 * 2 = 170.
    EXPECT_EQ(Raptor().GetDinoIncome(2), 170);
}

TEST_F(CatalogueTest, WhatAnAnalysedFossilMeansForItsDinosaur)
{
    auto skull = BoxFind(1, "Skull", FossilRarity::AVERAGE);
    // A dinosaur not unlocked is new whatever the inventory holds.
    Reveal(1, "Skull", FossilRarity::POOR);
    EXPECT_EQ(manager->GetFossilStatus(*skull), ResearchFossilStatus::NEW_DINO);
    inventory->TryMarkDinoAsUnlocked(1);
    EXPECT_EQ(manager->GetFossilStatus(*BoxFind(1, "Tail", FossilRarity::POOR)), ResearchFossilStatus::NEW_FOSSIL);
    // The only Skull owned is POOR, so an AVERAGE one improves on it.
    EXPECT_EQ(manager->GetFossilStatus(*skull), ResearchFossilStatus::BETTER_FOSSIL);
    EXPECT_TRUE(log->Contains("Current rarity: POOR new Rarity  AVERAGE Fossil Count 1"));
    // Equal rarity is no improvement: POOR against an owned POOR is a repeat.
    EXPECT_EQ(manager->GetFossilStatus(*BoxFind(1, "Skull", FossilRarity::POOR)),
              ResearchFossilStatus::REPEATED_FOSSIL);
    // True for a better find as well, not just for a bone nobody has yet: Skull is already owned,
    // but at a lower rarity.
    EXPECT_TRUE(manager->IsNewFossil(*skull));
    EXPECT_FALSE(manager->IsNewFossil(*BoxFind(1, "Skull", FossilRarity::POOR)));
}

TEST_F(CatalogueTest, AFossilReadThroughACopyOfItsRowIsStillItself)
{
    inventory->TryMarkDinoAsUnlocked(1);
    auto skull = Reveal(1, "Skull", FossilRarity::AVERAGE);
    const FossilData copy(*skull); // another object, the same stored row
    // The fossil is already in the inventory when its status is asked. Its own record has to be
    // left out of the comparison, or it would be a repeat of itself.
    EXPECT_EQ(manager->GetFossilStatus(*skull), ResearchFossilStatus::NEW_FOSSIL);
    // The copy has another address, so comparing pointers would not recognise it; the stored row
    // has to decide.
    EXPECT_EQ(manager->GetFossilStatus(copy), ResearchFossilStatus::NEW_FOSSIL);
    // Another fossil of the same bone still counts.
    Reveal(1, "Skull", FossilRarity::POOR);
    EXPECT_EQ(manager->GetFossilStatus(copy), ResearchFossilStatus::BETTER_FOSSIL);
}

TEST_F(CatalogueTest, WillCompleteOnlyWhenTheExtraFossilsBringTheLastBones)
{
    Reveal(1, "Skull", FossilRarity::POOR);
    Reveal(1, "Spine", FossilRarity::POOR);
    Reveal(1, "Tail", FossilRarity::POOR);
    // Only Legs is missing. A better Skull raises the quality of an owned bone but brings no new
    // one, so this list completes nothing.
    const std::vector<std::shared_ptr<FossilData>> repeats = {BoxFind(1, "Skull", FossilRarity::SUPERB)};
    const std::vector<std::shared_ptr<FossilData>> last = {BoxFind(1, "Skull", FossilRarity::SUPERB),
                                                           BoxFind(1, "Legs", FossilRarity::POOR)};
    EXPECT_FALSE(manager->WillCompleteDino(1, repeats));
    EXPECT_TRUE(manager->WillCompleteDino(1, last));
    Reveal(1, "Legs", FossilRarity::POOR);
    // Already complete: only repeats, so not "will complete".
    EXPECT_FALSE(manager->WillCompleteDino(1, repeats));
    EXPECT_FALSE(manager->WillCompleteDino(1, last));
}

TEST_F(CatalogueTest, RevealedDinosaursInCatalogueAndDigsiteOrder)
{
    // Unlocked as 2 and then 1, so that the results show the catalogue's and the digsite's order
    // and not the order of unlocking.
    inventory->TryMarkDinoAsUnlocked(2);
    inventory->TryMarkDinoAsUnlocked(1);
    inventory->TryMarkDinoAsUnlocked(3); // outside the catalogue
    auto revealed = manager->GetAllRevealedDinoConfigs();
    ASSERT_EQ(revealed.size(), 2u);
    EXPECT_EQ(revealed[0]->id, 1);
    std::vector<std::string> names;
    EXPECT_TRUE(manager->TryGetRevealedDinoNamesInDigsite(0, names));
    // Raptor appears once although the digsite names it twice; GetDinosInDigsite keeps the
    // duplicate.
    EXPECT_EQ(names, (std::vector<std::string>{"Raptor", "Horn"}));
    // The balance file has only digsite 0; an index beyond it answers false and does not throw.
    EXPECT_FALSE(manager->TryGetRevealedDinoNamesInDigsite(9, names));
}

TEST_F(CatalogueTest, AnalysedFossilEvents)
{
    auto analytics = std::make_shared<RecordingAnalytics>();
    ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
    inventory->TryMarkDinoAsUnlocked(1);
    Reveal(1, "Skull", FossilRarity::SUPERB);
    auto fresh = BoxFind(1, "Tail", FossilRarity::AVERAGE);
    // Found 90 seconds ago, at ten million ticks a second. The time to collect is measured against
    // the running clock, so the line is matched only up to the first digit: 90 and 91 would both
    // pass.
    fresh->SetTimeFoundTicks(engine::DateTime::Now().Ticks() - 90 * 10'000'000LL);
    // The three numbers come back in the event as mc_source, expedition_level and time_to_analyze,
    // in that order.
    FossilAnalytics::SendAnalyzedAnalyticsEvents(*fresh, 12, 2, 30);
    // A new bone is both analysed and placed, hence two events. Tail itself is not in the
    // inventory, so Skull is the only revealed bone and three are missing at each star count.
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_TRUE(analytics->Lines()[0].starts_with(
        "fossil_analyzed dino_name=Dino1 fossil_name=Tail time_to_analyze=30 time_to_collect=9"))
        << analytics->Lines()[0];
    EXPECT_TRUE(analytics->Lines()[0].ends_with("already_found=False mc_source=12 expedition_level=2"))
        << analytics->Lines()[0];
    // Bones still missing among the revealed ones, at one, two and three stars.
    EXPECT_EQ(analytics->Lines()[1], "fossil_placed dino_name=Dino1 fossils_left_star_1=3 fossils_left_star_2=3 "
                                    "fossils_left_star_3=3");

    analytics->events.clear();
    FossilAnalytics::SendAnalyzedAnalyticsEvents(*BoxFind(1, "Skull", FossilRarity::POOR), 3, 0, 20);
    // A POOR Skull does not improve on the SUPERB one, so nothing is placed and only the analysis
    // is sent.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_NE(analytics->Lines()[0].find("already_found=True"), std::string::npos);
}

TEST_F(CatalogueTest, AFirstBoxPutsTheDinosaurInTheMuseumStashAndMarksItsCard)
{
    // Starts from a default record, so the single entry found below can only come from this call.
    SaveManager::museumInventorySaveData = {};
    manager->TryAddToMuseumInventory(2, "Horn");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DinopediaHorn"), 1);
    ASSERT_TRUE(SaveManager::museumInventorySaveData.museumInventoryIdList);
    EXPECT_EQ(*SaveManager::museumInventorySaveData.museumInventoryIdList, std::vector<std::string>{"Horn"});
    // Once unlocked, a later box adds nothing.
    inventory->TryMarkDinoAsUnlocked(2);
    // Set back by hand: if it is still 0 after the second call, the mark was not written again.
    engine::PlayerPrefs::SetInt("DinopediaHorn", 0);
    manager->TryAddToMuseumInventory(2, "Horn");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DinopediaHorn"), 0);
    EXPECT_EQ(SaveManager::museumInventorySaveData.museumInventoryIdList->size(), 1u);

    // The digsite's record of found dinosaurs, and the museum's refresh of an unlocked one.
    SaveManager::expeditionSaveData.locationSaveDict = std::map<int32_t, Cretavale::ExpeditionLocationSaveData>{
        {0, Cretavale::ExpeditionLocationSaveData{std::map<int32_t, bool>{{2, false}}, true}}};
    // The dinosaur comes first and the digsite second: the entry for dinosaur 2 under digsite 0
    // turns from false to true.
    manager->UpdateExpeditionFossil(2, 0);
    EXPECT_TRUE(SaveManager::expeditionSaveData.locationSaveDict->at(0).dinossaurIdFoundDict->at(2));
    std::vector<std::string> refreshed;
    // Held in a named variable so that it lasts through both calls below; the attribute stops a
    // warning that it is never read.
    [[maybe_unused]] auto refresh =
        manager->OnDinossaurSlotsUpdate.Subscribe([&](int32_t, const std::string& name) { refreshed.push_back(name); });
    manager->UpdateDinossaurSlots(1, "Raptor"); // not unlocked
    manager->UpdateDinossaurSlots(2, "Horn");
    EXPECT_EQ(refreshed, std::vector<std::string>{"Horn"});
    SaveManager::Flush();
}

// A bad configuration names what is wrong; the asset load (which takes its tree apart) and a read of a kept tree
// give the same record and the same message.
TEST(DinosaurConfigReading, BadFieldsAreNamedTheSameWhetherTheTreeIsKeptOrTakenApart)
{
    // A tree that reads without error. The cases each damage one spot in a copy of it, so the
    // message can come only from that spot.
    const json good = {
        {"id", 1},
        {"dinossaurName", "Raptor"},
        {"nameLocaleKey", "DinoName_Raptor"},
        {"fossilConfigs", {{{"name", "skull"}, {"nameLocaleKey", "Bone_Skull_Raptor"}}, {{"name", "tail"}}}},
        {"upgradeConfigs", {{{"upgradeId", "pose01"}, {"type", "PoseFeature"}, {"nameLocaleKey", "PoseUpgradeKey"}}}},
        {"skinConfigs",
         {{{"skinId", "Raptor-Natural"},
           {"skinName", "SkinNaturalKey"},
           {"skinMaterials", {{{"name", "bone"}, {"color", {1, 1, 1}}}}}}}},
        {"dinopediaInformation", {{"foodType", "CARNIVORE"}, {"periodLocaleKey", "PeriodCretaceousLocaleKey"}}},
        {"skeleton",
         {{"name", "Raptor"},
          {"bones",
           {{{"name", "skull"}, {"position", {0, 1, 0}}},
            {{"name", "tail"}, {"parent", "skull"}, {"position", {0, 0, 1}}}}}}},
        {"poseConfigs",
         {{{"poseId", "Raptor-Standing"}, {"isDefault", true}},
          {{"poseId", "Raptor-Alert"},
           {"animationName", "alert"},
           {"boneOverrides", {{{"name", "tail"}, {"position", {0, 2, 1}}, {"shape", "box"}}}}}}}};

    // Reads through a const reference, so the tree stays whole. readTaken gets a copy of its own
    // and moves it into from_json, which is free to empty it.
    auto readKept = [](const json& tree) { return tree.get<DinossaurConfig>(); };
    auto readTaken = [](json tree)
    {
        DinossaurConfig config;
        from_json(std::move(tree), config);
        return config;
    };
    for (const auto& config : {readKept(good), readTaken(good)})
    {
        EXPECT_EQ(config.nameString, "DinoName_Raptor");
        ASSERT_EQ(config.fossilConfigs.size(), 2u);
        EXPECT_EQ(config.fossilConfigs[0].nameLocaleKey, "Bone_Skull_Raptor");
        EXPECT_EQ(config.upgradeConfigs.at(0).nameLocaleKey, "PoseUpgradeKey");
        EXPECT_EQ(config.skinConfigs.at(0).skinName, "SkinNaturalKey");
        EXPECT_EQ(config.skinConfigs.at(0).skinMaterials.size(), 1u);
        EXPECT_EQ(config.dinopediaInformation.foodType, DinoFoodType::CARNIVORE);
        EXPECT_EQ(config.dinopediaInformation.period, "PeriodCretaceousLocaleKey");
        ASSERT_EQ(config.poseConfigs.size(), 2u);
        // The poses in the tree carry no dinosaur id; they take it from the configuration they
        // belong to.
        EXPECT_EQ(config.poseConfigs[0].dinoId, 1);
        // A pose's skeleton is the dinosaur's own with the overrides laid over it: tail keeps its
        // parent from the skeleton and takes position and shape from the override.
        const auto& tail = config.poseConfigs[1].skeleton.bones.at(1);
        EXPECT_EQ(config.poseConfigs[1].skeleton.name, "Raptor_Raptor-Alert");
        EXPECT_EQ(tail.parent, "skull");
        EXPECT_EQ(tail.shape, "box");
        EXPECT_FLOAT_EQ(tail.position.y, 2);
        // The standing pose overrides nothing, so its tail has the default shape; the box of the
        // alert pose has not spread to it.
        EXPECT_EQ(config.poseConfigs[0].skeleton.bones.at(1).shape, "bone");
    }

    // The pointer names the spot in the good tree, the value is what is put there, and the message
    // is the whole expected text.
    struct Case
    {
        const char* pointer;
        json value;
        std::string message;
    };
    // Most pointers replace a value. Some, such as /icon and the override's parent, add a key that
    // the good tree does not have.
    const Case cases[] = {
        {"/id", nullptr, "[json.exception.type_error.302] type must be number, but is null"},
        {"/dinossaurName", 7, "[json.exception.type_error.302] type must be string, but is number"},
        {"/icon", 7, "[json.exception.type_error.302] type must be string, but is number"},
        {"/fossilConfigs", json::object(), "[json.exception.type_error.302] type must be array, but is object"},
        {"/fossilConfigs/1/nameLocaleKey", false, "[json.exception.type_error.302] type must be string, but is boolean"},
        {"/fossilConfigs/1/name", "skull", "the dinosaur Raptor lists the bone skull twice"},
        {"/upgradeConfigs/0/type", "Statue", "unknown upgrade type \"Statue\""},
        {"/skinConfigs", "Raptor-Natural", "[json.exception.type_error.302] type must be array, but is string"},
        {"/skinConfigs/0/skinMaterials/0/color", {1, 1}, "a colour is [r, g, b] or [r, g, b, a]"},
        {"/dinopediaInformation", json::array(), "[json.exception.type_error.306] cannot use value() with array"},
        {"/poseConfigs/0", json::object(), "[json.exception.out_of_range.403] key 'poseId' not found"},
        {"/poseConfigs/1/poseId", "Raptor-Standing", "the dinosaur Raptor lists the pose Raptor-Standing twice"},
        {"/poseConfigs/1/boneOverrides/0/parent", "skull",
         "the pose Raptor-Alert gives a bone a parent; a pose keeps them"},
        {"/poseConfigs/1/boneOverrides/0/name", "wing",
         "the pose Raptor-Alert moves the bone wing, which the skeleton does not have"},
        {"/poseConfigs/1/boneOverrides/0/shape", "cone",
         "Skeleton bone \"tail\": unknown shape \"cone\""},
    };
    for (const auto& [pointer, value, message] : cases)
    {
        // A fresh copy for each case, so that damage does not add up.
        json bad = good;
        bad[json::json_pointer(pointer)] = value;
        for (bool taken : {false, true})
        {
            // Stays in place when nothing is thrown, so a bad tree that is accepted shows up as a
            // readable mismatch.
            std::string what = "no error";
            try
            {
                // Neither reader changes bad, since one takes a const reference and the other a
                // copy, so the second pass sees the same tree as the first.
                taken ? readTaken(bad) : readKept(bad);
            }
            catch (const std::exception& error)
            {
                what = error.what();
            }
            EXPECT_EQ(what, message) << pointer << (taken ? " (taken apart)" : " (kept)");
        }
    }
}

} // namespace
