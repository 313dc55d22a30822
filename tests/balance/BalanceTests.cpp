/*
 * Checks the balance data that GameBalanceManager serves, first as it stands in the JSON asset
 * files and then with remote configuration values laid over it. A test puts overrides into the
 * fake configuration, calls a Load method or simply reads an accessor, and compares the result
 * with the file's own JSON or with fixed numbers. Log captures count the errors and warnings that
 * a fallback has to leave. Overrides must be in place before the load or first read that should
 * see them. The last tests cover faulty data: repeated names, broken files, numbers out of range
 * and short arrays.
 */
#include "balance/ContentNames.h"
#include "balance/GameBalanceManager.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "ql-manager/QLManager.h"
#include "services/remote-config/IRemoteConfig.h"
#include "services/remote-config/IRemoteConfig.h"
#include "support/FakeRemoteConfig.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace
{

using namespace Cretavale;
using nlohmann::json;

using testing_support::FakeRemoteConfig;

// Parses the file's own JSON, with no remote value applied, so expectations built from it follow
// the file when its numbers change. Malformed text makes json::parse throw, which fails the
// calling test.
json ShippedFile(const std::string& name)
{
    return json::parse(GameBalanceManager::GetJsonFile(name));
}

// Takes the assets folder as a parameter, so the real files can still be read while the asset root
// points at a temporary folder. The text is returned unparsed. The file must exist, because the
// result of ReadFile is dereferenced directly.
std::string ShippedFileFrom(const std::filesystem::path& assets, const std::string& name)
{
    return *engine::FileSystem::ReadFile(assets / GameBalanceManager::Folder / name);
}

// A fresh run per test: its container holds the remote configuration, and takes the balance data with it.
class BalanceTest : public ::testing::Test
{
protected:
    // Registered under the interface type, so that code asking for IRemoteConfig gets the fake.
    void SetUp() override { ServiceLocator::GameServices::RegisterService<QuillGames::IRemoteConfig>(remote); }
    // One test points the asset root at a temporary folder that lives no longer than the test
    // body, so the root is set anew after each test. gtest runs TearDown even when an ASSERT has
    // left the body early.
    void TearDown() override { engine::AssetPaths::SetRoot(""); }

    ServiceLocator::ServiceContainer services;
    // Shared with the container, so a test can go on changing values after the registration. The
    // remote map takes raw text per key, typed takes parsed JSON, and defaults takes the text used
    // when the remote one is rejected.
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
};

TEST_F(BalanceTest, TheShippedFilesHoldTheGamesContentUnderTheNamesOfTheContentList)
{
    GameBalanceManager::LoadAtStart();
    const auto& digsites = GameBalanceManager::Digsites();
    // The sizes are asserted, not just expected, because the index of a digsite is compared with
    // the content list further down.
    ASSERT_EQ(digsites.size(), ContentNames::Digsites.size());
    ASSERT_GE(digsites.size(), 5u);

    std::set<std::string_view> blockKinds(ContentNames::BlockKinds.begin(), ContentNames::BlockKinds.end());
    std::set<std::string_view> props(ContentNames::Props.begin(), ContentNames::Props.end());
    // The downloaded digsites may use their packs' own kinds and props; the shipped ones only the shipped.
    std::set<std::string_view> downloadedBlockKinds(ContentNames::DownloadedBlockKinds.begin(),
                                                    ContentNames::DownloadedBlockKinds.end());
    std::set<std::string_view> downloadedProps(ContentNames::DownloadedProps.begin(), ContentNames::DownloadedProps.end());
    ASSERT_EQ(digsites.size(), 14u);
    // Filled while walking the digsites and read again in the dinosaur loop, where each name must
    // map to the digsite number of the content list. emplace reports false for a name already
    // present, which is how a dinosaur buried twice shows up.
    std::map<std::string, int> digsiteOf;
    // Starts at -1 so that a first digsite costing 0 would pass the check for rising costs. From
    // then on each cost must be strictly higher than the one before, so 25 followed by 25 fails.
    int previousCost = -1;
    for (size_t id = 0; id < digsites.size(); ++id)
    {
        SCOPED_TRACE("digsite " + std::to_string(id));
        const DigsiteBalanceData& digsite = digsites[id];
        EXPECT_FALSE(digsite.dinosaurs.empty());
        for (auto& name : digsite.dinosaurs)
            EXPECT_TRUE(digsiteOf.emplace(name, static_cast<int>(id)).second) << name << " buried in two digsites";
        EXPECT_GE(digsite.fossilAmount.min, 1);
        EXPECT_LE(digsite.fossilAmount.min, digsite.fossilAmount.max);
        EXPECT_FALSE(digsite.blocks.empty());
        for (auto& block : digsite.blocks)
        {
            // Digsites count from 0, so the first downloaded one has exactly the index
            // ShippedDigsites.
            const bool downloaded = static_cast<int>(id) >= ContentNames::ShippedDigsites;
            EXPECT_TRUE(blockKinds.count(block.id) || (downloaded && downloadedBlockKinds.count(block.id))) << block.id;
            EXPECT_LE(block.min, block.max);
        }
        EXPECT_FALSE(digsite.propStats.empty());
        for (auto& prop : digsite.propStats)
        {
            const bool downloaded = static_cast<int>(id) >= ContentNames::ShippedDigsites;
            EXPECT_TRUE(props.count(prop.id) || (downloaded && downloadedProps.count(prop.id))) << prop.id;
            EXPECT_GT(prop.chanceToSpawn, 0);
        }
        EXPECT_GE(digsite.depth, 0);
        EXPECT_LT(digsite.depth, 18); // the grid is 18 deep
        EXPECT_LE(digsite.clusterConfig.emptyBlocks.min, digsite.clusterConfig.emptyBlocks.max);
        // These chances are fractions above 0 and up to 1: 0.25 passes, while 25 and 0 both fail.
        // The same range holds for newFossilPreferencePercentage below, in spite of its name.
        EXPECT_GT(digsite.clusterConfig.clusterBlockChance, 0);
        EXPECT_LE(digsite.clusterConfig.clusterBlockChance, 1);
        EXPECT_GT(digsite.clusterConfig.clusterEmptyChance, 0);
        EXPECT_LE(digsite.clusterConfig.clusterEmptyChance, 1);
        EXPECT_GT(digsite.SoftCurrencyCost, previousCost);
        previousCost = digsite.SoftCurrencyCost;
        EXPECT_GT(digsite.newFossilPreferencePercentage, 0);
        EXPECT_LE(digsite.newFossilPreferencePercentage, 1);
    }

    const auto& dinosaurs = GameBalanceManager::DinossaurBalanceData();
    ASSERT_GE(ContentNames::Dinosaurs.size(), 12u);
    EXPECT_EQ(dinosaurs.size(), ContentNames::Dinosaurs.size());
    std::set<int> ids;
    for (const auto& dinosaur : ContentNames::Dinosaurs)
    {
        SCOPED_TRACE(std::string(dinosaur.name));
        EXPECT_TRUE(ids.insert(dinosaur.id).second);
        EXPECT_EQ(digsiteOf[std::string(dinosaur.name)], dinosaur.digsite);
        auto it = dinosaurs.find(std::string(dinosaur.name));
        // Has to stop the test before the next line, since end() has no record to read.
        ASSERT_NE(it, dinosaurs.end());
        const DinossaurBalanceData& record = it->second;
        EXPECT_GT(record.expPerNewFossil, 0);
        EXPECT_GT(record.softCurrencyPerMinute, 0);
        EXPECT_GT(record.museumCurrencyOnRepeated, 0);
        EXPECT_GT(record.labAnalysisTimeInSeconds, 0);
        ASSERT_FALSE(record.upgrades.empty());
        // The comparison is a strict less-than, so neighbours of equal cost count as sorted: 10,
        // 10, 20 passes and 20, 10 fails.
        EXPECT_TRUE(std::is_sorted(record.upgrades.begin(), record.upgrades.end(),
                                   [](auto& a, auto& b) { return a.cost < b.cost; }));
        EXPECT_GT(record.completionReward.softCurrency, 0);
        EXPECT_GT(record.completionReward.exp, 0);
        EXPECT_GT(record.revealReward.exp, 0);
    }
    // The file lists the catalogue in its order.
    auto shipped = ShippedFile(GameBalanceManager::DinossaursFile)["dinossaurs"];
    // The order is checked on the raw JSON because the loaded records are looked up by name. Equal
    // sizes keep the index of the loop below within both lists.
    ASSERT_EQ(shipped.size(), ContentNames::Dinosaurs.size());
    for (size_t i = 0; i < shipped.size(); ++i)
        EXPECT_EQ(shipped[i]["name"], ContentNames::Dinosaurs[i].name);

    auto constants = GameBalanceManager::GameConstants();
    EXPECT_EQ(constants.fossilRarityMultiplier.size(), 4u); // poor, average, superb, none (the rarity numbers)
    EXPECT_EQ(constants.museumUnlockCost.size(), ContentNames::Rooms.size());
    // Strictly more, so a new player can pay for the first digsite and has something left.
    EXPECT_GT(constants.initialSoftCurrency, digsites[0].SoftCurrencyCost);
    EXPECT_GT(constants.digsiteStartEnergy, 0);
    EXPECT_GT(constants.hurryLabRewardedVideoLimit, 0);
    for (auto& locale : constants.surveyLocaleSettings)
        EXPECT_TRUE(!locale.isEnabled || locale.link.rfind("https://", 0) == 0) << locale.language;

    auto store = GameBalanceManager::Store();
    // Pack count, minutes and costs must agree in length, so that each pack index finds an entry
    // in both lists.
    EXPECT_EQ(store.SoftCurrencyPackCount(), store.softCurrencyPackMinutes.size());
    EXPECT_EQ(store.softCurrencyPackMinutes.size(), store.softCurrencyPackCost.size());
    EXPECT_EQ(store.museumCurrencyPack.size(), store.museumCurrencyCost.size());
    EXPECT_FALSE(store.museumCurrencyPack.empty());
}

TEST_F(BalanceTest, TheShippedDecorationDefaultsNameEveryDecorationOfTheContentList)
{
    // Read straight from the assets directory and handed over already parsed through typed, unlike
    // the overrides below, which are raw text.
    auto defaults = json::parse(*engine::FileSystem::ReadFile(std::filesystem::path(CRETAVALE_ASSETS_DIR) /
                                                              "RemoteConfig" / "Decorations.json"));
    remote->typed["decorations"] = defaults["decorations"];
    const auto& decorations = GameBalanceManager::DecorationsBalance();
    std::set<std::string_view> categories(ContentNames::DecorationCategories.begin(),
                                          ContentNames::DecorationCategories.end());
    // Collected in the order served, so the comparison at the end also catches a wrong order or a
    // repeated id, not just a missing one.
    std::vector<std::string> ids;
    for (const auto& decoration : decorations)
    {
        SCOPED_TRACE(decoration.id);
        ids.push_back(decoration.id);
        EXPECT_TRUE(decoration.currency == "SOFT" || decoration.currency == "HARD" ||
                    decoration.currency == "COLLECTION");
        EXPECT_GT(decoration.constructionDuration, 0);
        EXPECT_TRUE(categories.count(decoration.Category));
        for (auto& [category, points] : decoration.CategoryToPointsDict)
        {
            EXPECT_TRUE(categories.count(category));
            EXPECT_GT(points, 0);
        }
    }
    EXPECT_EQ(ids, std::vector<std::string>(ContentNames::Decorations.begin(), ContentNames::Decorations.end()));
}

// ---- remote overrides ----

TEST_F(BalanceTest, AWholeRemoteDigsiteArrayReplacesTheFileAndAShortOneFallsBackToIt)
{
    // Starts from a shipped entry so that the record stays complete. Just the cost and the props
    // are changed, and each is checked on its own below.
    json one = ShippedFile(GameBalanceManager::DigsiteFile)["digsites"][0];
    one["SoftCurrencyCost"] = 5;
    one["propStats"] = json::array();
    remote->remote["digsites"] = json::array({one}).dump();
    GameBalanceManager::LoadDigsiteBalanceData();
    ASSERT_EQ(GameBalanceManager::Digsites().size(), 1u);
    EXPECT_EQ(GameBalanceManager::Digsites()[0].SoftCurrencyCost, 5);
    // Missing props come from the file.
    EXPECT_EQ(GameBalanceManager::GetDigsite(0)->propStats, GameBalanceManager::GetDefaultPropStats(0));

    // A digsite the remote array does not reach restores the shipped array.
    auto third = GameBalanceManager::GetDigsite(2);
    // The remote array has one entry, so index 2 lies outside it. The lookup brings back the whole
    // shipped array and does not merge: digsite 0 returns from the remote cost of 5 to the file's
    // 25.
    ASSERT_TRUE(third);
    EXPECT_EQ(GameBalanceManager::Digsites().size(), ContentNames::Digsites.size());
    EXPECT_EQ(GameBalanceManager::Digsites()[0].SoftCurrencyCost, 25);

    // Opened after the restore above, so it counts the failed lookups alone: 99 and -1 as digsites
    // and 99 for the default props, one error each.
    engine::ScopedLogCapture log;
    EXPECT_FALSE(GameBalanceManager::GetDigsite(99));
    EXPECT_FALSE(GameBalanceManager::GetDigsite(-1));
    EXPECT_TRUE(GameBalanceManager::GetDefaultPropStats(99).empty());
    EXPECT_EQ(log.Sink().Count("[GameBalanceManager]", engine::LogLevel::Error), 3u);
}

TEST_F(BalanceTest, ASingleRemoteConstantChangesOnlyThatConstant)
{
    GameConstantsBalance shipped = ShippedFile(GameBalanceManager::ConstantsFile).get<GameConstantsBalance>();
    remote->remote["initialSoftCurrency"] = "999";
    remote->remote["fossilRarityMultiplier"] = "[1, 0.5, 1, 2.5]";
    // A copy of the file's record with two fields changed. Comparing whole records then proves
    // that the other constants kept their file values.
    GameConstantsBalance expected = shipped;
    expected.initialSoftCurrency = 999;
    expected.fossilRarityMultiplier = {1.0f, 0.5f, 1.0f, 2.5f};
    // No Load method is called in this test, so the accessor itself has to bring the overrides in.
    EXPECT_EQ(GameBalanceManager::GameConstants(), expected);
}

TEST_F(BalanceTest, ARemoteDinosaurArrayMissingANameGetsTheFilesEntryAndKeepsTheRemoteOnes)
{
    json dinosaurs = ShippedFile(GameBalanceManager::DinossaursFile)["dinossaurs"];
    json remoteArray = json::array();
    for (auto& entry : dinosaurs)
    {
        // One dinosaur is left out to provoke the fallback and another gets a new income, which
        // shows whether the fallback overwrites what the remote array did supply.
        if (entry["name"] == "Tyrannosaurus")
            continue;
        if (entry["name"] == "Stegosaurus")
            entry["softCurrencyPerMinute"] = 77;
        remoteArray.push_back(entry);
    }
    remote->remote["dinossaurs"] = remoteArray.dump();
    // Loading the array must not fill the gap by itself. The missing entry is added when
    // GetDinossaur asks for it.
    EXPECT_FALSE(GameBalanceManager::DinossaurBalanceData().count("Tyrannosaurus"));

    auto rex = GameBalanceManager::GetDinossaur("Tyrannosaurus");
    ASSERT_TRUE(rex);
    // 30 is the file's number. Only the missing entry is taken from the file, so Stegosaurus keeps
    // its remote 77 while the size returns to the full list.
    EXPECT_EQ(rex->softCurrencyPerMinute, 30);
    EXPECT_EQ(GameBalanceManager::DinossaurBalanceData().at("Stegosaurus").softCurrencyPerMinute, 77);
    EXPECT_EQ(GameBalanceManager::DinossaurBalanceData().size(), ContentNames::Dinosaurs.size());
    // A name that is in neither the remote array nor the file gives an empty result.
    EXPECT_FALSE(GameBalanceManager::GetDinossaur("Brontosaurus"));
}

TEST_F(BalanceTest, AMalformedOrMisshapenOverrideKeepsTheFileValueWithOneErrorPerKey)
{
    GameConstantsBalance shipped = ShippedFile(GameBalanceManager::ConstantsFile).get<GameConstantsBalance>();
    struct Bad
    {
        const char* key;
        const char* raw;
    };
    // The rows spread over digsites, dinosaurs, constants and store, so each way of loading meets
    // a bad value. The fifth text would turn into two members if it were pasted into an object; it
    // must be refused as a whole and leave both constants alone.
    const Bad bad[] = {
        {"digsites", "[{\"dinosaurs\": ["},                  // does not parse
        {"dinossaurs", "{\"name\": \"Stegosaurus\"}"},        // an object where the array belongs
        {"digsiteStartEnergy", "\"sixty\""},                 // text for a number
        {"museumUnlockCost", "[0, \"free\"]"},               // a wrong element
        {"initialSoftCurrency", "1, \"digsiteStartEnergy\": 2"}, // no member can be slipped in
        {"softCurrencyPackCost", "null"},
    };
    for (const Bad& entry : bad)
        remote->remote[entry.key] = entry.raw;

    // Constants and store are loaded by their first read further down, so the capture has to be
    // open before those reads as well as before the two Load calls.
    engine::ScopedLogCapture log;
    GameBalanceManager::LoadDigsiteBalanceData();
    GameBalanceManager::LoadDinossaurBalanceData();
    EXPECT_EQ(GameBalanceManager::GameConstants(), shipped);
    // Kept in a variable and compared with the file's record as a whole, so a rejected list must
    // not disturb its neighbours.
    auto store = GameBalanceManager::Store();
    EXPECT_EQ(store, ShippedFile(GameBalanceManager::StoreFile).get<StoreBalanceData>());
    EXPECT_EQ(GameBalanceManager::Digsites().size(), ContentNames::Digsites.size());
    EXPECT_EQ(GameBalanceManager::DinossaurBalanceData().size(), ContentNames::Dinosaurs.size());
    for (const Bad& entry : bad)
        EXPECT_EQ(log.Sink().Count("The remote value of \"" + std::string(entry.key) + "\"", engine::LogLevel::Error),
                  1u)
            << entry.key;
    // Six bad keys, six errors: together with the check per key, this shows that nothing else was
    // reported as an error.
    EXPECT_EQ(log.Sink().Count("", engine::LogLevel::Error), std::size(bad));
}

TEST_F(BalanceTest, RemoteNumbersAreReadStrictlyAndAnyOtherKeepsTheFileValueWithOneErrorPerKey)
{
    GameConstantsBalance shipped = ShippedFile(GameBalanceManager::ConstantsFile).get<GameConstantsBalance>();
    json digsites = ShippedFile(GameBalanceManager::DigsiteFile)["digsites"];
    // The change sits in the second digsite of an otherwise valid array, so the whole array
    // depends on one number.
    digsites[1]["SoftCurrencyCost"] = 4294967296u; // would wrap to 0: a free digsite
    struct Bad
    {
        const char* key;
        std::string raw;
    };
    // The rows step past one limit after another. 4294967296 is 2^32, -9223372036854775809 is one
    // below the smallest signed 64-bit number, and 18446744073709551615 is the largest unsigned
    // 64-bit one. A flag and a number must not stand in for each other in either direction.
    const Bad bad[] = {
        {"initialSoftCurrency", "true"},           // a flag is no number
        {"digsiteStartEnergy", "4294967296"},      // beyond a 32-bit member
        {"priceToRefillEnergy", "1e20"},           // beyond any whole member
        {"rateUsMinLevel", "2.5"},                 // a fraction for a whole number
        {"hurryLabTotalMinutes", "-9223372036854775809"},
        {"rateUsShowPreFlow", "1"},                // a number is no flag
        {"museumUnlockCost", "[0, 1500, false]"},  // inside an array too
        {"softCurrencyPackCost", "[18446744073709551615]"},
        {"digsites", digsites.dump()},
    };
    for (const Bad& entry : bad)
        remote->remote[entry.key] = entry.raw;
    // Whole floats within range are whole numbers, and whole numbers fit a float member.
    remote->remote["rateUsBadReviewCooldown"] = "7.0";
    // These two good overrides travel with nine bad ones, to show that a refused key does not keep
    // the others from being applied.
    remote->remote["fossilRarityMultiplier"] = "[1, 0.1, 2, 3]";

    engine::ScopedLogCapture log;
    GameBalanceManager::LoadDigsiteBalanceData();
    GameConstantsBalance expected = shipped;
    expected.rateUsBadReviewCooldown = 7;
    expected.fossilRarityMultiplier = {1.0f, 0.1f, 2.0f, 3.0f};
    EXPECT_EQ(GameBalanceManager::GameConstants(), expected);
    EXPECT_EQ(GameBalanceManager::Store(), ShippedFile(GameBalanceManager::StoreFile).get<StoreBalanceData>());
    // One number out of range refuses the complete digsite array, so the second digsite shows the
    // file's cost again.
    EXPECT_EQ(GameBalanceManager::Digsites()[1].SoftCurrencyCost,
              ShippedFile(GameBalanceManager::DigsiteFile)["digsites"][1]["SoftCurrencyCost"].get<int>());
    for (const Bad& entry : bad)
        EXPECT_EQ(log.Sink().Count("The remote value of \"" + std::string(entry.key) + "\"", engine::LogLevel::Error),
                  1u)
            << entry.key;
    EXPECT_EQ(log.Sink().Count("", engine::LogLevel::Error), std::size(bad));
    // The message gives the path inside the value, the number sent and what it would have become:
    // the low 32 bits of 2^32 are all zero, hence 0.
    EXPECT_TRUE(log.Contains(".digsites[1].SoftCurrencyCost holds 4294967296, which the balance data would read as 0",
                             engine::LogLevel::Error));
}

TEST_F(BalanceTest, WithOfflineValuesEverySetEqualsItsFileWithOneLinePerKey)
{
    // Each of these three would visibly change the result if it were read: no digsites, a
    // different starting balance and a shorter pack list.
    remote->remote["digsites"] = "[]";
    remote->remote["initialSoftCurrency"] = "1";
    remote->remote["museumCurrencyPack"] = "[1]";
    // Has to be set before the loads, which choose the source for each key as they run.
    GameBalanceManager::useOfflineRemoteConfigValues = true;
    engine::ScopedLogCapture log;
    GameBalanceManager::LoadAtStart();
    GameBalanceManager::LoadStoreBalanceData();
    EXPECT_EQ(GameBalanceManager::Digsites(), ShippedFile(GameBalanceManager::DigsiteFile)
                                                  .get<DigsitesBalanceData>()
                                                  .digsites);
    EXPECT_EQ(GameBalanceManager::GameConstants(),
              ShippedFile(GameBalanceManager::ConstantsFile).get<GameConstantsBalance>());
    EXPECT_EQ(GameBalanceManager::Store(), ShippedFile(GameBalanceManager::StoreFile).get<StoreBalanceData>());
    for (const char* key : {"digsites", "dinossaurs", "initialSoftCurrency", "hurryLabTotalMinutes",
                            "museumCurrencyPack"})
        EXPECT_EQ(log.Sink().Count(std::string("Use default value for: ") + key), 1u) << key;
    // Two whole arrays, thirteen constants and four store lists make nineteen lines. A constant or
    // store list added to the remote keys changes this sum.
    EXPECT_EQ(log.Sink().Count("Use default value for: "), 2u + 13u + 4u);
    // Using the files on purpose is not the same as missing a key, so the warning of the next test
    // must not appear here.
    EXPECT_EQ(log.Sink().Count("", engine::LogLevel::Warning), 0u);
}

TEST_F(BalanceTest, AMissingRemoteValueFallsBackToTheFileWithAWarning)
{
    engine::ScopedLogCapture log;
    GameBalanceManager::LoadDigsiteBalanceData();
    // An absent key is a warning, whereas a value that is present but unusable was an error in the
    // tests above.
    EXPECT_TRUE(log.Sink().Contains("RemoteConfig key NOT FOUND: digsites", engine::LogLevel::Warning));
    EXPECT_EQ(GameBalanceManager::Digsites().size(), ContentNames::Digsites.size());
}

// ---- faults of the data ----

TEST_F(BalanceTest, ARepeatedDinosaurNameKeepsTheFirstEntryWithALogLine)
{
    json dinosaurs = ShippedFile(GameBalanceManager::DinossaursFile)["dinossaurs"];
    // The copy goes to the end of the array with an income of 1000, so the number read back tells
    // which entry won: 6 belongs to the first.
    json copy = dinosaurs[0];
    copy["softCurrencyPerMinute"] = 1000;
    dinosaurs.push_back(copy);
    remote->remote["dinossaurs"] = dinosaurs.dump();
    engine::ScopedLogCapture log;
    GameBalanceManager::LoadDinossaurBalanceData();
    EXPECT_EQ(GameBalanceManager::DinossaurBalanceData().at("Stegosaurus").softCurrencyPerMinute, 6);
    EXPECT_EQ(log.Sink().Count("\"Stegosaurus\" stands twice", engine::LogLevel::Warning), 1u);
}

TEST_F(BalanceTest, AMissingShippedFileStopsTheStartWithItsName)
{
    // Becomes the asset root with nothing in it but the balance folder, so that files can be
    // supplied step by step and each failure seen alone.
    testing_support::TempFolder assets;
    std::filesystem::create_directories(assets.path() / GameBalanceManager::Folder);
    engine::AssetPaths::SetRoot(assets.path().string());
    // Opening the stream truncates the file, so a copy also replaces a broken version. The stream
    // is a temporary that closes at the end of the statement, which puts the text on disk before
    // the next attempt to start.
    auto copy = [&](const char* name)
    {
        std::ofstream(assets.path() / GameBalanceManager::Folder / name)
            << ShippedFileFrom(std::filesystem::path(CRETAVALE_ASSETS_DIR), name);
    };
    // Turns each attempt into a text that can be compared: the message of the exception, or
    // "started". Only BalanceFileError is caught, so an exception of another type would fail the
    // test.
    auto startMessage = []
    {
        try
        {
            GameBalanceManager::LoadAtStart();
        }
        catch (const BalanceFileError& error)
        {
            return std::string(error.what());
        }
        return std::string("started");
    };

    // All files are absent at this point, and the message names Digsite.json first.
    EXPECT_EQ(startMessage(), "the shipped balance file \"Digsite.json\" is missing");
    copy(GameBalanceManager::DigsiteFile);
    copy(GameBalanceManager::ConstantsFile);
    copy(GameBalanceManager::DinossaursFile);
    EXPECT_EQ(startMessage(), "the shipped balance file \"Store.json\" is missing");
    // The text breaks off inside a key, so parsing fails. The next content parses but has a number
    // where the record wants a list, which must give a different message.
    std::ofstream(assets.path() / GameBalanceManager::Folder / GameBalanceManager::StoreFile) << "{\"softCurrency";
    EXPECT_EQ(startMessage(), "the shipped balance file \"Store.json\" is not valid JSON");
    std::ofstream(assets.path() / GameBalanceManager::Folder / GameBalanceManager::StoreFile)
        << "{\"softCurrencyPackCost\": 3}";
    EXPECT_NE(startMessage().find("\"Store.json\" does not fit its record"), std::string::npos);
    copy(GameBalanceManager::StoreFile);
    EXPECT_EQ(startMessage(), "started");
    // A number no whole member can hold (cast before, undefined behaviour) is a file that does not fit.
    std::ofstream(assets.path() / GameBalanceManager::Folder / GameBalanceManager::DigsiteFile)
        << R"({"digsites": [{"depth": 1e30}]})";
    // A start has succeeded just before, so this also shows that LoadAtStart reads the files again
    // and does not keep the earlier records.
    EXPECT_NE(startMessage().find("\"Digsite.json\" does not fit its record"), std::string::npos);
}

TEST_F(BalanceTest, ARemoteDecorationWithANumberBeyondTheRangeIsNotRead)
{
    // The cost of 150 marks the default. Finding it after a load proves that the remote list was
    // dropped as a whole.
    remote->defaults["decorations"] = R"([{"id": "Bench_Oak", "cost": 150}])";
    // Each number beyond the 32-bit range, or in a list or table member; cast before (undefined behaviour).
    for (const char* value : {R"([{"id": "Bench_Oak", "cost": 1e30}])", R"([{"id": "A", "xpGainedWhenPurchased": -3e9}])",
                              R"([{"id": "A", "CategoryToPointsDict": {"FURNITURE": 1e20}}])"})
    {
        SCOPED_TRACE(value);
        remote->remote["decorations"] = value;
        engine::ScopedLogCapture log;
        GameBalanceManager::LoadDecorationsBalanceData();
        // Asserted before front() is used, which needs a list that is not empty.
        ASSERT_EQ(GameBalanceManager::DecorationsBalance().size(), 1u);
        EXPECT_EQ(GameBalanceManager::DecorationsBalance().front().cost, 150);
        EXPECT_TRUE(log.Contains("beyond the range of the balance numbers", engine::LogLevel::Error));
    }
    // The largest signed 32-bit number, written as a float. It is whole and within range, so it is
    // accepted; a double holds it exactly.
    remote->remote["decorations"] = R"([{"id": "Fern", "cost": 2147483647.0}])";
    GameBalanceManager::LoadDecorationsBalanceData();
    EXPECT_EQ(GameBalanceManager::DecorationsBalance().front().cost, 2147483647);
}

TEST_F(BalanceTest, ShortArraysAreReadWithinTheirBounds)
{
    remote->remote["fossilRarityMultiplier"] = "[1, 0.5]";
    remote->remote["softCurrencyPackCost"] = "[10]";
    // The record is loaded before the capture opens, so the count below covers the lookups alone.
    auto constants = GameBalanceManager::GameConstants();
    engine::ScopedLogCapture log;
    EXPECT_EQ(constants.FossilRarityMultiplier(1), 0.5f);
    // Index 3 lies beyond the two entries and gives the neutral factor 1. The museum cost instead
    // returns the fallback passed by the caller, here -1. Each of the two lookups logs one error.
    EXPECT_EQ(constants.FossilRarityMultiplier(3), 1.0f);
    EXPECT_EQ(constants.MuseumUnlockCost(40, -1), -1);
    EXPECT_EQ(log.Sink().Count("has no entry", engine::LogLevel::Error), 2u);
    // The override leaves a single cost, so just one pack can be offered, whatever the list of
    // minutes holds.
    EXPECT_EQ(GameBalanceManager::Store().SoftCurrencyPackCount(), 1u);
}

} // namespace
