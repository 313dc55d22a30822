/*
 * Checks the shipped dinosaurs, digsites and collections against the name lists in ContentNames,
 * against each other and against the English and Spanish texts. The fixture loads the texts, the
 * dinosaur catalogue and the balance data before each test, and the tests then read them through
 * the game's own managers and services. Remote defaults are parsed into a fake remote config, so
 * the collection test runs on the values the game ships. Log captures are opened before the code
 * under test starts, which turns a complaint logged during loading into a test failure.
 */
#include "CollectionTestSupport.h"
#include "balance/ContentNames.h"
#include "collection/catalogue/DinosaurConfigCache.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/collections/CollectionSaves.h"
#include "collection/collections/CollectionService.h"
#include "collection/quality/FossilQualityService.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/meshes/SkeletonModel.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "localization/LocalizationUtils.h"
#include "services/remote-config/ConfigDefaults.h"
#include "shell/InitializationConfig.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace
{
using namespace collectiontest;
using namespace Cretavale;
using namespace Cretavale::Catalogue;
using QuillGames::TolmarLocalization::LocalizationTables;
using QuillGames::TolmarLocalization::LocalizationUtils;

// Parses each localization asset and merges it into one set of tables. Without the config or its
// text provider the result is empty, and the fixture's language check reports that before any test
// body runs.
LocalizationTables ShippedTexts()
{
    LocalizationTables tables;
    auto config = engine::Resources::Load<InitializationConfig>("InitializationConfig");
    if (!config || !config->textAssetProvider)
        return tables;
    for (const auto& asset : config->textAssetProvider->GetLocalizationStrings())
        LocalizationUtils::MergeDictionaries(tables, LocalizationUtils::ParseJson(*asset));
    return tables;
}

// The shipped content, loaded the way the game loads it.
class ShippedContentTest : public CollectionTest
{
protected:
    void SetUp() override
    {
        CollectionTest::SetUp();
        texts = ShippedTexts();
        // Both pointers are looked up in the member texts, which has to stay unchanged while they
        // are in use.
        english = texts.Find("en");
        spanish = texts.Find("es");
        // A fatal failure in SetUp skips the test body, so the tests may use both languages and
        // the cache without checking them again. TearDown still runs, and resetting an empty cache
        // there does nothing.
        ASSERT_TRUE(english && spanish);
        cache = Await(DinosaurConfigCache::Create());
        ASSERT_FALSE(cache->LoadFailed());
        GameBalanceManager::LoadAtStart();
    }
    void TearDown() override
    {
        // The catalogue is let go before the base fixture takes down what it set up.
        cache.reset();
        CollectionTest::TearDown();
    }

    // Uses non-fatal checks so that one run lists each text that is absent, in either language.
    // The second argument only says in the failure message whose text it is.
    void ExpectTexts(const std::string& key, const std::string& what)
    {
        EXPECT_FALSE(key.empty()) << what << " has no text key";
        EXPECT_TRUE(english->Find(key)) << what << ": \"" << key << "\" has no English text";
        EXPECT_TRUE(spanish->Find(key)) << what << ": \"" << key << "\" has no Spanish text";
    }

    // The shipped remote defaults as records.
    std::shared_ptr<FakeRemoteConfig> ShippedRemoteDefaults()
    {
        auto remote = std::make_shared<FakeRemoteConfig>();
        // With exceptions switched off, malformed JSON becomes a discarded value instead of
        // throwing here, so the failure shows up where a test reads that record.
        for (const auto& [key, text] : QuillGames::ConfigDefaults::GetDefaultValues())
            remote->typed[key] = nlohmann::json::parse(text, nullptr, false);
        return remote;
    }

    LocalizationTables texts;
    const QuillGames::TolmarLocalization::TextTable* english = nullptr;
    const QuillGames::TolmarLocalization::TextTable* spanish = nullptr;
    std::shared_ptr<DinosaurConfigCache> cache;
};

TEST_F(ShippedContentTest, EveryDinosaurIsOneOfTheContentListWithItsBonesLaidOutAndItsTexts)
{
    auto configs = cache->GetConfigsEnumerable();
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(configs.size(), ContentNames::Dinosaurs.size());
    // Expected number of bones by digsite number: a dinosaur of digsite 0 has 5, one of digsite 2
    // has 8, and from digsite 3 on it is 10. A digsite added to the content needs an entry here,
    // since at() throws for a number outside the map.
    const std::map<int, int> bonesPerDigsite = {{0, 5},   {1, 6},   {2, 8},   {3, 10},  {4, 10},
                                                {5, 10},  {6, 10},  {7, 10},  {8, 10},  {9, 10},
                                                {10, 10}, {11, 10}, {12, 10}, {13, 10}};
    for (size_t i = 0; i < configs.size(); ++i)
    {
        const DinossaurConfig& config = *configs[i];
        // The catalogue has to keep the order of the content list: entry i of one is compared with
        // entry i of the other, so swapping two dinosaurs fails even when both are present.
        const ContentNames::Dinosaur& named = ContentNames::Dinosaurs[i];
        SCOPED_TRACE(config.dinossaurName);
        EXPECT_EQ(config.id, named.id);
        EXPECT_EQ(config.dinossaurName, named.name);
        EXPECT_TRUE(GameBalanceManager::DinossaurBalanceData().contains(config.dinossaurName));
        EXPECT_EQ(config.NumberOfBones(), bonesPerDigsite.at(named.digsite));
        ExpectTexts(config.nameString, "the name");
        ExpectTexts(config.GetDinossaurDietLocalizationKey(), "the diet");
        for (const auto* key : {&config.dinopediaInformation.weight, &config.dinopediaInformation.length,
                                &config.dinopediaInformation.period, &config.dinopediaInformation.description})
            ExpectTexts(*key, "a fact");
        for (auto rarity : {FossilRarity::POOR, FossilRarity::AVERAGE, FossilRarity::SUPERB})
            EXPECT_TRUE(config.MaterialOf(rarity)) << Inventory::ToString(rarity);

        // One mesh per bone, named after it, and nothing else in the model.
        ASSERT_EQ(config.skeleton.bones.size(), config.fossilConfigs.size());
        // The model is built only to be measured. The boxes are copied out by value, so it can be
        // destroyed before the shape checks.
        engine::GameObject* model = engine::BuildSkeleton(config.skeleton);
        EXPECT_EQ(model->GetComponentsInChildren<engine::SkinnedMeshRenderer>().size(), config.fossilConfigs.size());
        engine::Bounds whole;
        bool first = true;
        std::map<std::string, engine::Bounds> boxes;
        for (const auto& bone : config.fossilConfigs)
        {
            ExpectTexts(bone.nameLocaleKey, "the bone " + bone.name);
            EXPECT_TRUE(config.LayoutOf(bone.name)) << bone.name << " has no place in the skeleton";
            engine::Renderer* part = engine::FindPart(*model, bone.name);
            ASSERT_NE(part, nullptr) << bone.name;
            boxes[bone.name] = part->bounds();
            // The first part replaces the default-constructed box instead of growing it; otherwise
            // that box would count as part of the animal.
            if (first)
                whole = part->bounds();
            else
                whole.Encapsulate(part->bounds());
            first = false;
        }
        engine::GameObject::Destroy(model);

        // The animal's shape: standing on the ground, about as long as its length says, head in front and
        // tail behind.
        std::smatch number;
        // The expected size comes from the English length text: a metre tag holding 12.5 gives a
        // length of 12.5. The text is kept in a named variable because the match results point
        // into it.
        const std::string lengthText = *english->Find(config.dinopediaInformation.length);
        ASSERT_TRUE(std::regex_search(lengthText, number, std::regex(R"(<unit=m>([0-9.]+)</unit>)")));
        const float length = std::stof(number[1].str());
        // The tolerances grow with the animal. For a length of 10 the lowest point may be 0.5 off
        // the ground, the extent along z must lie between 7 and 12, and the height must exceed 1.
        EXPECT_NEAR(whole.min().y, 0, 0.05f * length);
        EXPECT_GT(whole.size().z, 0.7f * length);
        EXPECT_LT(whole.size().z, 1.2f * length);
        EXPECT_GT(whole.size().y, 0.1f * length);
        const engine::Bounds& skull = boxes.at("Skull");
        const engine::Bounds& tail = boxes.at("Tail");
        // The head points towards positive z. For a length of 10 the skull must reach to within
        // 1.5 of the foremost point and the tail to within 0.5 of the rearmost one.
        EXPECT_GT(skull.max().z, whole.max().z - 0.15f * length);
        EXPECT_LT(tail.min().z, whole.min().z + 0.05f * length);
        EXPECT_GT(skull.center.y, 0.3f * whole.size().y);
    }
}

TEST_F(ShippedContentTest, EveryDigsiteNamesDinosaursOfTheCatalogue)
{
    auto inventory = StartInventory();
    // Opened before Initialize, so warnings logged while the digsites are matched with the
    // catalogue are counted.
    engine::ScopedLogCapture log;
    auto manager = DinossaurFossilManager::Instance();
    manager->Initialize(inventory, cache);
    EXPECT_EQ(log.Count("", engine::LogLevel::Warning), 0u);
    const auto& digsites = GameBalanceManager::Digsites();
    ASSERT_EQ(digsites.size(), ContentNames::Digsites.size());
    for (size_t id = 0; id < digsites.size(); ++id)
    {
        auto dinos = manager->GetDinosInDigsite(static_cast<int32_t>(id));
        // A listed dinosaur that the manager does not return makes the two counts differ.
        ASSERT_EQ(dinos.size(), digsites[id].dinosaurs.size()) << "digsite " << id;
        // The lookup by id - 1 relies on ids running from 1 in the order of the content list: id 3
        // is read at index 2.
        for (const auto& dino : dinos)
            EXPECT_EQ(ContentNames::Dinosaurs[static_cast<size_t>(dino->id - 1)].digsite, static_cast<int>(id));
    }
    // Every dinosaur earns something once it is revealed.
    for (const auto& dino : manager->GetAllDinos())
    {
        // One fossil of each bone is added, which is what completes the dinosaur for the last
        // check of the loop.
        for (const auto& bone : dino->fossilConfigs)
            inventory->AddCollectableToInventory(Fossil(*inventory, dino->id, bone.name, FossilRarity::AVERAGE));
        EXPECT_GT(dino->GetCurrentIncome(), 0) << dino->dinossaurName;
        EXPECT_TRUE(manager->IsDinossaurComplete(dino->id));
    }
}

TEST_F(ShippedContentTest, EveryCollectionAndItemHasItsRecordsItsTextsAndPlacesToBeFound)
{
    auto remote = ShippedRemoteDefaults();
    auto inventory = StartInventory();
    auto save = Await(Collection::CollectionSave::Create(provider_));
    // Stays open to the end of the test: first it must be empty after the collection service has
    // started, and at the end it must hold no error from the later calls either.
    engine::ScopedLogCapture log;
    auto service = Await(Collection::CollectionService::Create(inventory, provider_, remote));
    EXPECT_EQ(log.Count(""), 0u) << "every remote collection and item has its local record";

    const auto config = remote->GetValue<Collection::AvailableCollectionsConfig>("AvailableCollections");
    ASSERT_TRUE(config);
    // Fatal, because the loop below pairs the service's collections with the remote records by
    // index.
    ASSERT_EQ(service->GetCollections().size(), config->CollectionConfigs.size());
    EXPECT_GE(service->DigsiteToUnlock(), 1);
    EXPECT_LE(service->DigsiteToUnlock(), static_cast<int>(ContentNames::Digsites.size()));
    std::set<std::string_view> decorations(ContentNames::Decorations.begin(), ContentNames::Decorations.end());
    const std::set<std::string> currencies = {"SOFT", "HARD", "RESEARCH"};
    EXPECT_TRUE(currencies.contains(service->RepeatedObjectReward().CreditId));
    // Shared by all collections, so two items with the same name key fail even when they belong to
    // different collections.
    std::set<std::string> itemKeys;
    for (size_t i = 0; i < config->CollectionConfigs.size(); ++i)
    {
        const auto& collection = *service->GetCollections()[i];
        SCOPED_TRACE(collection.Id());
        EXPECT_EQ(collection.Items().size(), config->CollectionConfigs[i].CollectionItemsItemConfigs.size());
        EXPECT_TRUE(decorations.contains(collection.DecorationRewardId()));
        EXPECT_FALSE(collection.RewardCredits().empty());
        for (const auto& reward : collection.RewardCredits())
            EXPECT_TRUE(currencies.contains(reward.Name)) << reward.Name;
        ExpectTexts(collection.NameLocaleKey(), "the collection");
        for (const auto& item : collection.Items())
        {
            ExpectTexts(item->NameLocaleKey(), "the item " + item->Id());
            EXPECT_TRUE(itemKeys.insert(item->NameLocaleKey()).second);
            ASSERT_FALSE(item->AvailableInDigsites().empty()) << item->Id();
            // The cast also catches negative numbers: -1 becomes the largest size_t and fails the
            // comparison.
            for (int32_t digsite : item->AvailableInDigsites())
                EXPECT_LT(static_cast<size_t>(digsite), ContentNames::Digsites.size()) << item->Id();
        }
    }
    // Every digsite with candidates has its chances; the unlocking digsite has candidates.
    for (size_t id = 0; id < ContentNames::Digsites.size(); ++id)
    {
        // A digsite without item candidates needs no chances and is passed over.
        if (service->GetItemCandidatesCountInDigsite(static_cast<int32_t>(id)) > 0)
        {
            EXPECT_TRUE(service->BalancingConfig().ChancesOf(static_cast<int32_t>(id))) << "digsite " << id;
        }
    }
    // DigsiteToUnlock counts from 1 while the candidate lookup counts from 0, so a value of 3 asks
    // for digsite 2.
    EXPECT_GT(service->GetItemCandidatesCountInDigsite(service->DigsiteToUnlock() - 1), 0);

    // Every dinosaur has fossil-quality weights.
    Quality::FossilQualityService quality(remote, nullptr);
    for (const auto& dinosaur : ContentNames::Dinosaurs)
        EXPECT_TRUE(quality.Config().FossilQualityConfigDict.contains(dinosaur.id)) << dinosaur.name;
    EXPECT_EQ(log.Count("", engine::LogLevel::Error), 0u);
}

} // namespace
