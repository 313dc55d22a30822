/*
 * Checks that the shipped upgrades, pedestals, poses, skins and quality weights agree with each
 * other for each dinosaur of the content list. The fixture loads the texts, the remote defaults
 * and the catalogue, then opens the database and creates the upgrade service that the other
 * services are built on. One test walks through the whole content, another checks the cost of the
 * first steps and the better-chance upgrades, and the last feeds small JSON values to the remote
 * config validator to see which are accepted.
 */
#include "CollectionTestSupport.h"
#include "balance/ContentNames.h"
#include "collection/catalogue/DinosaurConfigCache.h"
#include "collection/cosmetics/PoseService.h"
#include "collection/cosmetics/SkinService.h"
#include "collection/pedestals/PedestalService.h"
#include "collection/quality/FossilQualityService.h"
#include "collection/research/DnaResearchService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/meshes/SkeletonModel.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Renderer.h"
#include "engine/ui/drawing/Sprite.h"
#include "localization/LocalizationUtils.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/RemoteConfigValidator.h"
#include "shell/InitializationConfig.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
using namespace collectiontest;
using namespace Cretavale;
using namespace Cretavale::Catalogue;
using QuillGames::TolmarLocalization::LocalizationTables;
using QuillGames::TolmarLocalization::LocalizationUtils;

// The shipped dinosaurs with the shipped remote defaults, loaded as the start loads them.
class GrowthContentTest : public CollectionTest
{
protected:
    void SetUp() override
    {
        CollectionTest::SetUp();
        auto config = engine::Resources::Load<InitializationConfig>("InitializationConfig");
        // Fatal, since the next line reads through the provider. A failure in SetUp skips the test
        // body, while TearDown still runs and copes with empty pointers.
        ASSERT_TRUE(config && config->textAssetProvider);
        for (const auto& asset : config->textAssetProvider->GetLocalizationStrings())
            LocalizationUtils::MergeDictionaries(texts, LocalizationUtils::ParseJson(*asset));
        english = texts.Find("en");
        spanish = texts.Find("es");
        ASSERT_TRUE(english && spanish);
        // Parsing does not throw: malformed text is stored as a discarded value and fails later,
        // in the test that reads the record.
        for (const auto& [key, text] : QuillGames::ConfigDefaults::GetDefaultValues())
            remote->typed[key] = nlohmann::json::parse(text, nullptr, false);
        cache = Await(DinosaurConfigCache::Create());
        ASSERT_FALSE(cache->LoadFailed());
        // The catalogue is registered before the upgrade service is created. That service and the
        // ones in the tests are not handed the catalogue as an argument, so keep this order.
        ServiceLocator::GameServices::RegisterService<DinosaurConfigCache>(cache);
        OpenDatabase();
        upgrades = Await(Upgrades::DinoUpgradeService::Create(provider_));
    }
    void TearDown() override
    {
        // Released in the reverse order of creation, before the base fixture is taken down.
        upgrades.reset();
        cache.reset();
        CollectionTest::TearDown();
    }

    // Non-fatal, so a single run lists each text that is absent in either language.
    void ExpectTexts(const std::string& key, const std::string& what)
    {
        EXPECT_FALSE(key.empty()) << what << " has no text key";
        EXPECT_TRUE(english->Find(key)) << what << ": \"" << key << "\" has no English text";
        EXPECT_TRUE(spanish->Find(key)) << what << ": \"" << key << "\" has no Spanish text";
    }

    LocalizationTables texts;
    const QuillGames::TolmarLocalization::TextTable* english = nullptr;
    const QuillGames::TolmarLocalization::TextTable* spanish = nullptr;
    // One remote config is shared by the services of a test, so they are all checked against the
    // same set of records.
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
    std::shared_ptr<DinosaurConfigCache> cache;
    std::shared_ptr<Upgrades::DinoUpgradeService> upgrades;
};

TEST_F(GrowthContentTest, EveryDinosaurHasItsWholeTimelinePedestalLevelsAndCosmeticsWithTextsAndImages)
{
    // Opened before the services are created, because a record that does not fit may be reported
    // while they load. The two counts at the end of the test cover everything from here on.
    engine::ScopedLogCapture log;
    auto research = Await(Research::DnaResearchService::Create(provider_, remote, upgrades));
    Pedestals::PedestalService pedestals(remote, upgrades);
    auto poses = Await(Cosmetics::PoseService::NewAsync(provider_, remote, upgrades));
    auto skins = Await(Cosmetics::SkinService::NewAsync(provider_, remote, upgrades));
    Quality::FossilQualityService quality(remote, upgrades);
    const auto& record = research->Config();

    for (const auto& named : ContentNames::Dinosaurs)
    {
        SCOPED_TRACE(std::string(named.name));
        auto dino = cache->GetConfig(named.id);
        ASSERT_TRUE(dino);
        // The timeline holds every upgrade of the dinosaur once, and nothing was dropped from it.
        const auto& steps = research->GetSortedUpgradeList(named.id);
        // Two comparisons work together. Counting distinct steps reveals a repeat, since five
        // steps with one repeated give only four; comparing the plain length with the remote list
        // reveals a step that was dropped on the way.
        EXPECT_EQ(std::set<std::string>(steps.begin(), steps.end()).size(), dino->upgradeConfigs.size());
        EXPECT_EQ(steps.size(), record.DinoDnaResearchConfigDict.at(named.id).UpgradesPriority.size());
        EXPECT_GT(research->GetMaxDna(named.id), 0);
        int pedestalUpgrades = 0;
        for (const auto& id : steps)
        {
            auto cost = research->GetPurchaseCost(named.id, id);
            // Fatal, because the cost is dereferenced right after.
            ASSERT_TRUE(cost);
            EXPECT_GT(cost->Amount, 0) << id;
            const DinoUpgradeConfig* upgrade = dino->FindUpgrade(id);
            ASSERT_TRUE(upgrade) << id;
            ExpectTexts(upgrade->nameLocaleKey, "the upgrade " + id);
            ExpectTexts(upgrade->descriptionLocaleKey, "the upgrade " + id);
            EXPECT_TRUE(upgrades->GetIconSprite(named.id, id)) << id;
            // Upgrades that only change chances have nothing to preview and need just their icon.
            if (upgrade->type != UpgradeType::ChanceModifier)
            {
                EXPECT_TRUE(upgrades->GetUpgradePreviewImage(named.id, id)) << id;
            }
            if (upgrade->type == UpgradeType::Pedestal)
            {
                ++pedestalUpgrades;
                // Level 0 is the pedestal a dinosaur has without any upgrade, so a bought one must
                // lie above it.
                EXPECT_GT(pedestals.GetPedestalLevel(named.id, id), 0);
            }
            if (upgrade->type == UpgradeType::ChanceModifier)
            {
                // Each chance upgrade needs its own weights in the quality record, under the same
                // id as in the timeline.
                const auto& modifiers =
                    quality.Config().FossilQualityConfigDict.at(named.id).ChanceModifierUpgradesDict;
                EXPECT_TRUE(modifiers.contains(id)) << id << " has no weights";
            }
        }
        // One pedestal entry per level, each a better look and factor than the one before.
        const auto& levels = pedestals.Config().dinoConfigs.at(named.id);
        // The extra entry is the starting level: three pedestal upgrades need four entries. Fatal,
        // as the comparisons below make sense only for a full list.
        ASSERT_EQ(static_cast<int>(levels.size()), pedestalUpgrades + 1);
        // Starts at 1 because each level is compared with the one before it. The type comparison
        // relies on the pedestal types being declared from the plainest to the best.
        for (size_t level = 1; level < levels.size(); ++level)
        {
            EXPECT_GT(levels[level].scMultiplier, levels[level - 1].scMultiplier);
            EXPECT_GT(Pedestals::ParsePedestalType(levels[level].pedestalType),
                      Pedestals::ParsePedestalType(levels[level - 1].pedestalType));
        }

        // Poses: a default, each laid out over the dinosaur's own bones, standing on the ground.
        EXPECT_EQ(poses->GetDefaultPose(named.id), std::string(named.name) + "-Standing");
        EXPECT_GT(poses->GetFirstCosmeticIncomeBonus(named.id), 0);
        for (const auto& pose : dino->poseConfigs)
        {
            ExpectTexts(pose.poseNameString, "the pose " + pose.poseId);
            EXPECT_TRUE(engine::Resources::Load<engine::ui::Sprite>(pose.poseSprite)) << pose.poseId;
            EXPECT_FALSE(pose.animationName.empty());
            // A pose must place as many bones as the dinosaur has fossils, and the loop below then
            // finds each of them by name.
            ASSERT_EQ(pose.skeleton.bones.size(), dino->fossilConfigs.size());
            engine::GameObject* model = engine::BuildSkeleton(pose.skeleton);
            for (const auto& bone : dino->fossilConfigs)
            {
                engine::Renderer* part = engine::FindPart(*model, bone.name);
                ASSERT_TRUE(part) << pose.poseId << " " << bone.name;
                // Each bone is checked on its own, so the message names the one that sinks into
                // the ground. A tenth of a unit below zero is tolerated.
                EXPECT_GT(part->bounds().min().y, -0.1f) << pose.poseId << " " << bone.name;
            }
            engine::GameObject::Destroy(model);
            int parts = 0;
            // The default pose is owned from the start and needs no number of parts. For the
            // others only the presence of a number is checked, not its size.
            if (!pose.isDefault)
            {
                EXPECT_TRUE(poses->TryGetPartsNeededToAcquireCosmetic(named.id, pose.poseId, parts)) << pose.poseId;
            }
        }
        // Skins: a default, each with a bone material per rarity.
        EXPECT_EQ(skins->GetDefaultSkin(named.id), std::string(named.name) + "-Natural");
        EXPECT_GT(skins->GetFirstCosmeticIncomeBonus(named.id), 0);
        for (const auto& skin : dino->skinConfigs)
        {
            ExpectTexts(skin.skinName, "the skin " + skin.skinId);
            EXPECT_TRUE(engine::Resources::Load<engine::ui::Sprite>(skin.skinSprite)) << skin.skinId;
            // Three materials, one for each of POOR, AVERAGE and SUPERB.
            EXPECT_EQ(skin.skinMaterials.size(), 3u) << skin.skinId;
            int parts = 0;
            if (!skin.isDefault)
            {
                EXPECT_TRUE(skins->TryGetPartsNeededToAcquireCosmetic(named.id, skin.skinId, parts)) << skin.skinId;
            }
        }
    }
    EXPECT_EQ(log.Count("", engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count("", engine::LogLevel::Error), 0u);
}

// What docs/growth.md promises of the first hour: the first step of an early dinosaur takes two ordinary repeats
// and costs what a handful of repeats bring in research currency; the better-chance steps really are better.
TEST_F(GrowthContentTest, TheFirstStepsAreWithinReachOfTheFirstHour)
{
    auto research = Await(Research::DnaResearchService::Create(provider_, remote, upgrades));
    Quality::FossilQualityService quality(remote, upgrades);
    // The false asks for the value of a repeated fossil, not a new one, and POOR is the lowest
    // quality, so the limit below is measured with the weakest find.
    const int repeat = research->GetDnaValue(Inventory::FossilRarity::POOR, false);
    // With a value of 0 the limit of two repeats would be 0 as well and would say nothing about
    // how far away the first step is.
    ASSERT_GT(repeat, 0);
    for (const auto& named : ContentNames::Dinosaurs)
    {
        SCOPED_TRACE(std::string(named.name));
        const std::string& first = research->GetSortedUpgradeList(named.id).front();
        // Only the dinosaurs of the first digsite have to be within early reach; the chance steps
        // below are checked for the others too. If a repeat gives 5, the first step may need at
        // most 10.
        if (named.digsite == 0)
        {
            EXPECT_LE(research->GetDnaNeeded(named.id, first), 2 * repeat);
            EXPECT_EQ(research->GetPurchaseCost(named.id, first)->Name, "RESEARCH");
            EXPECT_LE(research->GetPurchaseCost(named.id, first)->Amount, 30);
        }
        const auto& entry = quality.Config().FossilQualityConfigDict.at(named.id);
        // A copy, because it moves along with the loop: chance01 is compared with the base chances
        // and chance02 with chance01, so each step has to improve on the last.
        std::vector<float> previous = entry.BaseQualityChances;
        for (const char* step : {"chance01", "chance02"})
        {
            const auto& weights = entry.ChanceModifierUpgradesDict.at(step);
            // The weight of the lowest quality has to fall and that of the highest has to rise.
            // The middle one is left free, since it may go either way while the balance improves.
            EXPECT_LT(weights[0], previous[0]) << step;
            EXPECT_GT(weights[2], previous[2]) << step;
            previous = weights;
        }
    }
}

// A remote value the growth cannot use is refused as a whole, so the shipped default stays.
TEST_F(GrowthContentTest, TheSchemasRefuseValuesTheGrowthCannotUse)
{
    QuillGames::RemoteConfigValidator validator;
    // Fatal, because without loaded schemas none of the cases below would mean anything.
    ASSERT_NO_THROW(validator.Init());
    const std::string step = R"({"UpgradesPriority": ["pedestal01"], "DnaUnlockRequirementsArray": [%s]})";
    // Builds a complete research record around one requirement, so a case can spoil a single thing
    // while the rest stays valid. The key is the dinosaur id as text and can be replaced to test a
    // key that is not a number.
    auto research = [&](const std::string& requirement, const std::string& key = "1")
    {
        std::string timeline = step;
        // Replaces the two characters of the placeholder with the requirement's JSON.
        timeline.replace(timeline.find("%s"), 2, requirement);
        return R"({"DinoDnaResearchConfigDict": {")" + key + R"(": )" + timeline +
               R"(}, "NewFossil1StarDnaAmount": 1, "NewFossil2StarDnaAmount": 1, "NewFossil3StarDnaAmount": 1,
                  "RepeatedFossil1StarDnaAmount": 1, "RepeatedFossil2StarDnaAmount": 1,
                  "RepeatedFossil3StarDnaAmount": 1})";
    };
    const std::string good = R"({"DnaNeeded": 10, "PurchaseCost": 15, "CurrencyType": "RESEARCH"})";
    struct Case
    {
        const char* key;
        std::string text;
        bool valid;
    };
    // The refused values stay close to an accepted one, so the rule under test is easy to see: a
    // negative amount, an unknown currency, an absent field, a name used as key, an empty level
    // list or a requirement of 0 parts. The accepted pedestal case uses a lower-case type on
    // purpose, so the schema must not insist on capitals.
    const Case cases[] = {
        {"DnaResearch", research(good), true},
        {"DnaResearch", research(R"({"DnaNeeded": -1, "PurchaseCost": 15, "CurrencyType": "RESEARCH"})"), false},
        {"DnaResearch", research(R"({"DnaNeeded": 10, "PurchaseCost": 15, "CurrencyType": "GEMS"})"), false},
        {"DnaResearch", research(R"({"DnaNeeded": 10, "CurrencyType": "SOFT"})"), false},
        {"DnaResearch", research(good, "Raptor"), false},
        {"Pedestal", R"({"dinoConfigs": {"1": [{"scMultiplier": 1, "pedestalType": "wood"}]}})", true},
        {"Pedestal", R"({"dinoConfigs": {"1": []}})", false},
        {"Pedestal", R"({"dinoConfigs": {"1": [{"scMultiplier": -1, "pedestalType": "WOOD"}]}})", false},
        {"Pedestal", R"({"dinoConfigs": {"1": [{"pedestalType": "WOOD"}]}})", false},
        {"DinoCosmetics",
         R"({"CosmeticsConfigPerDinoDict": {"1": {"FirstPoseUnlockedIncomeBonus": 1,
             "FirstSkinUnlockedIncomeBonus": 2, "CosmeticToPartsRequiredDict": {"Alert": 10}}}})",
         true},
        {"DinoCosmetics",
         R"({"CosmeticsConfigPerDinoDict": {"1": {"FirstPoseUnlockedIncomeBonus": 1,
             "FirstSkinUnlockedIncomeBonus": 2, "CosmeticToPartsRequiredDict": {"Alert": 0}}}})",
         false},
        {"DinoCosmetics", R"({"CosmeticsConfigPerDinoDict": {"1": {"FirstPoseUnlockedIncomeBonus": 1}}})", false},
    };
    for (const auto& c : cases)
    {
        // Fresh for each case, so messages from one value do not pile up in the next.
        std::vector<std::string> errors;
        // The key and the text are printed on failure because the cases have no names of their
        // own.
        EXPECT_EQ(validator.ValidateValue(c.key, c.text, errors), c.valid) << c.key << " " << c.text;
    }
}

} // namespace
