/*
 * Checks museum decorations from the balance rows and local configurations through purchase,
 * construction, inauguration and points to the migration of earlier saves. Plain tests cover the
 * catalogue join, the rules and the filter without a grid, while the fixtures run the grid, a
 * database file and a test clock. A fixture test first calls MakeCatalogue, which registers the
 * model, then LoadSaved for the grid, and only then PutDownNew. Time moves when a test advances
 * the clock, so countdowns are exact. The HUD stub stands between the construction controller and
 * the test: it records what the controller asks for and keeps the callback that finishes a hurry.
 */
#include "MuseumTestSupport.h"

#include "balance/ContentNames.h"
#include "database/DatabaseProvider.h"
#include "database/IDatabase.h"
#include "engine/core/FileSystem.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/ThreadingUtility.h"
#include "engine/log/Log.h"
#include "framework/epoch-time/Epoch.h"
#include "legacy-save/LegacyFormat.h"
#include "museum/decorations/DecorationConstruction.h"
#include "museum/decorations/DecorationDataMigrations.h"
#include "museum/decorations/DecorationItemModel.h"
#include "museum/decorations/DecorationPointsService.h"
#include "museum/decorations/DecorationsConstructionSave.h"
#include "museum/grid/MuseumGridObjectConfig.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"
#include "support/FramePump.h"

#include <chrono>

namespace museumtest
{

using QuillGames::EpochTime::Epoch;

// The defaults describe a shop item that costs 100, builds for 60 seconds and gives 10 XP and 5
// NATURE points; a test names only the values it depends on.
DecorationBalanceData Row(std::string id, std::string currency, int cost = 100, int64_t duration = 60, int xp = 10,
                          std::map<std::string, int> points = {{"NATURE", 5}})
{
    DecorationBalanceData row;
    row.id = std::move(id);
    row.currency = std::move(currency);
    row.cost = cost;
    row.constructionDuration = duration;
    // The same rate for each row built here, which the expected hurry costs rest on: 300 seconds
    // left cost 150, 60 seconds left cost 30.
    row.instantConstructionCostPerSecond = 0.5f;
    row.xpGainedWhenPurchased = xp;
    row.CategoryToPointsDict = std::move(points);
    return row;
}

// Sets only what the local asset side knows. Price, XP and the other balance values stay unset
// until a DecorationItemModel joins its rows into the same config object, which is why tests can
// read them back through the cache.
std::shared_ptr<MuseumDecorationConfig> Decoration(std::string id, Vector3Int dimensions = {1, 1, 1})
{
    auto config = std::make_shared<MuseumDecorationConfig>();
    config->SetId(std::move(id));
    config->SetDimensions(dimensions);
    return config;
}

// ---- the catalogue ----

TEST(DecorationCatalogueTest, TheJoinFillsTheConfigurationsAndListsWhatCanBeBoughtOnce)
{
    ServiceLocator::ServiceContainer services;
    auto cache = MuseumDecorationConfigCache::FromConfigs(
        {Decoration("Bench"), Decoration("Statue"), Decoration("Lamp"), Decoration("Orphan"), Decoration("Broken")});
    // The capture has to start before the model is built, because the join and its messages happen
    // in the constructor.
    engine::ScopedLogCapture log;
    // The rows cover each way a join can go: Ghost has a row but no configuration, Orphan a
    // configuration but no row, Broken a row without a usable currency, Statue the collection
    // currency, and Bench two rows that disagree.
    DecorationItemModel model(cache,
                              {Row("Lamp", "SOFT", 250), Row("Statue", "COLLECTION", 0), Row("Ghost", "SOFT"),
                               Row("Bench", "SOFT", 150), Row("Broken", ""), Row("Bench", "HARD", 3)},
                              std::make_shared<DecorationsConstructionSave>(nullptr, std::vector<DecorationConstructionDao>{}));

    struct Case
    {
        const char* text;
        engine::LogLevel level;
    };
    for (const Case& c : {Case{"Could not find remote config for decoration 'Orphan'", engine::LogLevel::Warning},
                          Case{"Could not find local config for remote with id: Ghost", engine::LogLevel::Warning},
                          Case{"Decoration Broken removed because of invalid Remote Config!", engine::LogLevel::Error}})
    {
        SCOPED_TRACE(c.text);
        // Exactly one message for each fault, at its own level: a gap on either side of the join
        // is a warning, an invalid row an error.
        EXPECT_EQ(log.Count(c.text, c.level), 1u);
    }
    EXPECT_FALSE(log.Contains("Statue", engine::LogLevel::Warning)) << "a collection reward is no fault";
    // Of the five configurations two remain. Orphan has no row, Broken was removed and Statue is
    // not for sale, so the shop lists Lamp from the first row and then Bench, once despite its two
    // rows.
    EXPECT_EQ(model.OrderedIdsByUnlockLevel(), (std::vector<std::string>{"Lamp", "Bench"}))
        << "balance order among equal levels, each id once";
    EXPECT_EQ(cache->GetConfig("Bench")->PriceCreditName(), "HARD") << "the last row of an id holds";
    EXPECT_EQ(cache->GetConfig("Bench")->Price(), 3);
    EXPECT_EQ(cache->GetConfig("Statue")->XpGainedWhenPurchased(), 10) << "a collection decoration is filled";
    EXPECT_EQ(cache->GetConfig("Orphan")->PriceCreditName(), "") << "no row: an empty record";
    // A configuration without a row still counts as a decoration; it merely has no price and is
    // missing from the shop list.
    EXPECT_TRUE(model.IsDecoration("Orphan"));
    EXPECT_FALSE(model.IsDecoration("Velociraptor"));
}

TEST(DecorationCatalogueTest, TheShopSortsByTheLevelTableAndALevelLookupCoversEveryConfiguration)
{
    ServiceLocator::ServiceContainer services;
    ProgressionTrack::LevelInfos table;
    table.RewardsList.resize(4);
    // The index in RewardsList is the level minus one, so index 2 is level 3 and the four entries
    // cover levels 1 to 4.
    table.RewardsList[2].SecondaryRewards.Decorations = {"Lamp"}; // level 3
    table.RewardsList[1].SecondaryRewards.Decorations = {"Globe", "Statue"}; // level 2
    // Registered before the model is built, so the unlock levels are available whenever the model
    // needs them for its order.
    ServiceLocator::GameServices::RegisterService<ProgressionTrack::LevelInfosService>(
        std::make_shared<ProgressionTrack::LevelInfosService>(table, 0));
    auto cache = MuseumDecorationConfigCache::FromConfigs(
        {Decoration("Bench"), Decoration("Globe"), Decoration("Lamp"), Decoration("Statue")});
    // The rows stand in the order Lamp, Globe, Bench, the reverse of the expected result, so a
    // list that kept the balance order would fail here.
    DecorationItemModel model(cache,
                              {Row("Lamp", "SOFT"), Row("Globe", "SOFT"), Row("Bench", "SOFT"), Row("Statue", "COLLECTION")},
                              std::make_shared<DecorationsConstructionSave>(nullptr, std::vector<DecorationConstructionDao>{}));
    EXPECT_EQ(model.OrderedIdsByUnlockLevel(), (std::vector<std::string>{"Bench", "Globe", "Lamp"}))
        << "a decoration the table does not list unlocks at level 1";
    std::vector<std::string> atTwo;
    for (const auto& config : model.GetDecorationItemsUnlockedAtLevel(2))
        atTwo.push_back(config->Id());
    // Statue appears here although the shop list leaves it out: the lookup by level goes over the
    // configurations and does not ask whether an item can be bought.
    EXPECT_EQ(atTwo, (std::vector<std::string>{"Globe", "Statue"}));
    EXPECT_TRUE(model.GetDecorationItemsUnlockedAtLevel(4).empty());
    engine::ScopedLogCapture log;
    // An unknown id counts as locked and is logged as an error; the call does not throw.
    EXPECT_FALSE(model.IsDecorationUnlocked("Nessie"));
    EXPECT_TRUE(log.Contains("Could not find museum object config with id 'Nessie'", engine::LogLevel::Error));
}

// Parses the balance the game ships with, so the tests using it check real data. A missing
// "decorations" key throws from at() instead of passing as an empty catalogue.
std::vector<DecorationBalanceData> ShippedBalance()
{
    auto text = engine::FileSystem::ReadFile(std::filesystem::path(CRETAVALE_ASSETS_DIR) / "RemoteConfig" / "Decorations.json");
    return nlohmann::json::parse(*text).at("decorations").get<std::vector<DecorationBalanceData>>();
}

// Adds a real database file, a HUD stub and a level table to the museum fixture. SetUp builds no
// catalogue, because each test chooses its own rows and must call MakeCatalogue before it loads
// the grid.
class DecorationTest : public MuseumTest
{
protected:
    // Stands in for the HUD and charges nothing. Opening the popup only stores the cost and the
    // callback, so a test can look at the price first and then play the player's consent by
    // calling hurry().
    class Hud final : public IDecorationConstructionHud
    {
    public:
        engine::GameObject* layer = nullptr;
        std::function<void()> hurry;
        CreditAmount cost;
        int xpFeedbacks = 0;
        engine::GameObject* ConstructionViewLayer() override { return layer; }
        void OpenConstructionSpeedUpPopup(const CreditAmount& hurryCost, engine::TimeSpan,
                                          std::function<void()> speedUpCallback) override
        {
            cost = hurryCost;
            hurry = std::move(speedUpCallback);
        }
        void GeneratedXpVfx(engine::Vector3) override { ++xpFeedbacks; }
    };

    void SetUp() override
    {
        MuseumTest::SetUp();
        // Kept apart from SetUp because Reload needs the same services again after an engine
        // restart, without going through the whole fixture set-up.
        StartDecorationServices();
    }
    void StartDecorationServices()
    {
        QuillGames::ThreadingUtility::MainThreadInitialize();
        OpenDatabase();
        hud = std::make_shared<Hud>();
        hud->layer = &engine::ui::UiBuilder::CreateCanvas("HudCanvas")->gameObject();
        GameServices::RegisterService<IDecorationConstructionHud>(hud);
        ProgressionTrack::LevelInfos table;
        // Five levels without any rewards: no decoration is listed, so each one unlocks at level 1
        // and none is locked in the fixture tests.
        table.RewardsList.assign(5, ProgressionTrack::LevelInfo{1000, {}, {}});
        GameServices::RegisterService<ProgressionTrack::LevelInfosService>(
            std::make_shared<ProgressionTrack::LevelInfosService>(table, 0));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the database was opened after the base fixture started, so it is
        // closed before the base is torn down.
        CloseDatabase();
        MuseumTest::TearDown();
    }
    void OpenDatabase()
    {
        // The file lies in the test's data directory, so opening it again after Reload finds the
        // construction rows written before.
        provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", (DataDir() / "GamePersistence.db").string(),
            QuillGames::Database::DataMigrationOptions::Ignore, false, QuillGames::Database::DataMigrationSettings{});
        Await(provider->Initialized());
    }
    void CloseDatabase()
    {
        // The statement changes nothing. Awaiting its answer keeps the provider alive until the
        // database has responded, and the check in front allows a call without a provider or an
        // opened database.
        if (provider && provider->CachedDatabase())
            Await(provider->CachedDatabase()->Execute("SELECT 1"));
        provider.reset();
    }
    // The catalogue over the shipped objects, with the rows given (the shipped balance by default).
    void MakeCatalogue(std::vector<DecorationBalanceData> rows = ShippedBalance())
    {
        // Built from the museum's own object configurations, so the joined prices and points land
        // in the very records the grid uses. The provider goes in as well, since construction rows
        // are read from and written to its database.
        decorations = Await(DecorationItemModel::Create(MuseumDecorationConfigCache::FromObjects(*objects), rows, provider));
        // Services are looked up by type, so one instance is registered under the class and under
        // the interface; both kinds of caller then see the same construction state.
        GameServices::RegisterService<DecorationItemModel>(decorations);
        GameServices::RegisterService<IDecorationItemModel>(decorations);
    }
    // Buys `id` from the shop and puts it down with its pivot at cell (x, z).
    MuseumGridObject* PutDownNew(const std::string& id, int x = 0, int z = 0)
    {
        // Customization mode comes first, then the object is added and becomes the selected one;
        // the steps below work on that selection.
        grid->SetCustomizationMode(true);
        Await(grid->AddNewObjectToGrid(id, MuseumObjectSource::DECOR_SHOP, false));
        MuseumGridObject* object = grid->selectedObject;
        // Nothing selected means the object was not added. The caller gets null, and
        // Construction() passes that null on so that the test's own assertion reports it.
        if (!object)
            return nullptr;
        // Cell and world position are set together, as a drag would leave them;
        // PlaceSelectedObject then has to accept that cell. A refusal is recorded as a failure
        // here, but the object is still returned.
        object->currentCoordinates = {x, 0, z};
        object->SetPosition(grid->GetPositionByCoordinates(x, z), true);
        EXPECT_TRUE(grid->PlaceSelectedObject());
        return object;
    }
    // The game closed and started again on the same files, the grid loaded from them.
    void Reload(std::vector<DecorationBalanceData> rows)
    {
        // Saves are flushed and the database is closed before the restart, so everything the
        // second run reads comes from the files and not from memory.
        SaveManager::Flush();
        CloseDatabase();
        decorations.reset();
        // These belong to the run that ends here. Clearing them keeps old objects from being used
        // by mistake, and any MuseumGridObject pointer a test still holds must be given up too;
        // find the object again by its uniqueId.
        grid = nullptr;
        model = nullptr;
        inventory = nullptr;
        RestartEngine();
        StartMuseumServices();
        StartDecorationServices();
        // The same order as a first start: saves, then the catalogue, then the grid, whose
        // decorations look for their construction data while they load.
        Await(SaveManager::LoadAll());
        MakeCatalogue(std::move(rows));
        LoadSaved();
    }
    static DecorationConstructionController* Construction(MuseumGridObject* object)
    {
        return object ? object->gameObject().GetComponent<DecorationConstructionController>() : nullptr;
    }
    void Advance(int64_t seconds)
    {
        // The clock jumps in one go and the frames follow, giving controllers the chance to update
        // texts, bars and readiness. Advancing clock_ alone is enough only for answers worked out
        // from the dates on request.
        clock_->Advance(std::chrono::seconds(seconds));
        for (int i = 0; i < 70; ++i)
            Step();
    }

    std::shared_ptr<QuillGames::Database::DatabaseProvider> provider;
    std::shared_ptr<DecorationItemModel> decorations;
    std::shared_ptr<Hud> hud;
};

TEST_F(DecorationTest, EveryShippedDecorationHasABalanceRowAndTheShopSellsAllButTheCollectionsStatue)
{
    engine::ScopedLogCapture log;
    MakeCatalogue();
    // The one text covers both directions of the join, a configuration without a row and a row
    // without a configuration, so the shipped assets and the shipped balance must match id for id.
    EXPECT_FALSE(log.Contains("Could not find", engine::LogLevel::Warning));
    std::vector<std::string> expected;
    for (std::string_view id : ContentNames::Decorations)
    {
        SCOPED_TRACE(id);
        auto config = decorations->FindConfig(std::string(id));
        ASSERT_NE(config, nullptr);
        EXPECT_FALSE(config->PriceCreditName().empty());
        if (config->PriceCreditName() != DecorationItemModel::CollectionCurrency)
        {
            EXPECT_GT(config->Price(), 0);
            expected.push_back(std::string(id));
        }
        // Compares pointers, not values: a copy with equal contents would fail, since later
        // changes to the one would not reach the other.
        EXPECT_EQ(objects->GetConfig(std::string(id)).get(), config.get()) << "the grid sees the same record";
    }
    std::vector<std::string> listed = decorations->OrderedIdsByUnlockLevel();
    // Both sides are sorted because only the set of ids matters here; the order by level has its
    // own test.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

// ---- the rules ----

TEST(DecorationConstructionRulesTest, HurryCostsAndTimeTexts)
{
    using engine::TimeSpan;
    struct Cost
    {
        double seconds;
        float perSecond;
        int32_t amount;
    };
    // Cost is seconds times rate in HARD, with 1 as the least: 90 x 0.5 = 45, while 1 x 0.1, zero
    // and negative times all give 1. The huge case does not fit an int32 and also ends at 1. As a
    // float 0.02 lies slightly below its decimal value, so cutting off the double product for 3600
    // seconds would give 71 instead of 72.
    for (const Cost& c : {Cost{90, 0.5f, 45}, Cost{1, 0.1f, 1}, Cost{1.5, 0.5f, 1}, Cost{0, 0.5f, 1}, Cost{-30, 0.5f, 1},
                          Cost{1e30, 1e30f, 1}, Cost{3600, 0.02f, 72}})
    {
        SCOPED_TRACE(c.seconds);
        const CreditAmount cost =
            DecorationConstructionRules::GetAccelerateConstructionCost(c.perSecond, TimeSpan::FromSeconds(c.seconds));
        EXPECT_EQ(cost, CreditAmount("HARD", c.amount));
    }
    struct Text
    {
        int64_t seconds;
        const char* text;
    };
    // Below an hour the text has two parts, so 309 seconds read 05:09; from an hour on a third
    // part is put in front, as in 2:00:00 for 7200 seconds.
    for (const Text& t : {Text{25 * 3600, "1:00:00"}, Text{5 * 60 + 9, "05:09"}, Text{0, "00:00"}, Text{7200, "2:00:00"}})
    {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(DecorationConstructionRules::TimeText(Epoch::ToSpan(t.seconds)), t.text);
    }
}

TEST(DecorationConstructionRulesTest, EachFootprintFindsItsFenceOrNone)
{
    struct Case
    {
        Vector3Int dimensions;
        const char* address;
        float rotation;
    };
    // Only x and z count, the height is ignored. The larger side comes first in the name, and a
    // footprint deeper than wide takes the same fence turned by 90 degrees: 1 by 2 uses the 2x1
    // fence. A 4 by 4 footprint has none.
    for (const Case& c : {Case{{1, 1, 1}, "1x1ConstructionFence", 0}, Case{{2, 1, 1}, "2x1ConstructionFence", 0},
                          Case{{2, 2, 2}, "2x2ConstructionFence", 0}, Case{{3, 1, 2}, "3x2ConstructionFence", 0},
                          Case{{3, 1, 1}, "3x1ConstructionFence", 0}, Case{{3, 1, 3}, "3x3ConstructionFence", 0},
                          Case{{1, 2, 2}, "2x1ConstructionFence", 90}, Case{{2, 1, 3}, "3x2ConstructionFence", 90},
                          Case{{1, 1, 3}, "3x1ConstructionFence", 90}, Case{{4, 1, 4}, "", 0}})
    {
        SCOPED_TRACE(testing::Message() << c.dimensions.x << "x" << c.dimensions.z);
        std::string address;
        // Starts at a value no case expects, so a rotation that was never written shows up as a
        // failure.
        float rotation = -1;
        EXPECT_EQ(DecorationConstructionRules::TryGetKeyForFenceForObjectDimensions(c.dimensions, address, rotation),
                  std::string(c.address) != "");
        if (std::string(c.address) != "")
        {
            EXPECT_EQ(address, c.address);
            EXPECT_EQ(rotation, c.rotation);
        }
    }
}

} // namespace museumtest

namespace museumtest
{

TEST_F(DecorationTest, ABoughtDecorationBuildsBehindItsFenceAndIsInauguratedOnceWithItsXp)
{
    // 90 seconds of building make the later numbers easy to follow: 01:30 at the start, a third
    // done after 30 seconds, ready after 90.
    MakeCatalogue({Row("Bench_Oak", "SOFT", 150, 90, 10)});
    LoadSaved();
    const int xpBefore = ProgressionTrack::ExperienceManager::Instance()->GetCurrentXp();
    MuseumGridObject* bench = PutDownNew("Bench_Oak");
    DecorationConstructionController* construction = Construction(bench);
    ASSERT_NE(construction, nullptr);
    const std::string id = bench->uniqueId;
    EXPECT_TRUE(decorations->GetIsInConstruction(id));
    // Both dates are in whole seconds, so their difference is the duration of the balance row.
    EXPECT_EQ(decorations->GetConstructionFinishDate(id) - decorations->GetConstructionStartDate(id), 90);
    ASSERT_NE(construction->Fence(), nullptr);
    EXPECT_EQ(construction->Fence()->name(), "2x1ConstructionFence");
    EXPECT_FALSE(bench->gridObjectConfig->DecorationGameObject()->activeSelf()) << "the fence stands in its place";
    ASSERT_NE(construction->View(), nullptr);
    EXPECT_EQ(construction->View()->text->text(), "01:30");

    Advance(30);
    EXPECT_EQ(construction->View()->text->text(), "01:00");
    // 30 of 90 seconds have passed, so the bar stands at a third; the tolerance leaves room for
    // the time the frames take.
    EXPECT_NEAR(construction->View()->loadBarSlider->fillAmount(), 1.0f / 3, 0.02f);
    // A tap while it builds asks for a hurry: 60 s left at 0.5 a second.
    construction->View()->inaugurateButton->onClick.Invoke();
    EXPECT_EQ(hud->cost, CreditAmount("HARD", 30));

    // 30 + 61 = 91 seconds, one past the finish, so the check does not hang on the exact boundary.
    Advance(61);
    EXPECT_TRUE(construction->IsReady());
    // Ready and inaugurated are two separate states: time alone leads to the first, and with XP to
    // give the second needs the player's tap.
    EXPECT_FALSE(decorations->GetIsDecorationInaugurated(id));
    std::vector<std::string> inaugurated;
    // Subscribed before the taps, so a second event from the double tap would be caught in the
    // list.
    auto subscription = decorations->OnDecorationInaugurated.Subscribe([&](const std::string& u) { inaugurated.push_back(u); });
    construction->View()->inaugurateButton->onClick.Invoke();
    construction->View()->inaugurateButton->onClick.Invoke(); // a double tap
    EXPECT_EQ(inaugurated, std::vector<std::string>{id});
    EXPECT_TRUE(decorations->GetIsDecorationInaugurated(id));
    EXPECT_EQ(hud->xpFeedbacks, 1);
    EXPECT_EQ(ProgressionTrack::ExperienceManager::Instance()->GetLastXpGained(), 10);
    (void)xpBefore;
    // The tap leaves fence and view in place for the feedback. Code holding the controller must
    // therefore expect Fence() and View() to turn null some frames after the inauguration.
    Advance(2);
    EXPECT_EQ(construction->Fence(), nullptr) << "the fence goes after the feedback";
    EXPECT_EQ(construction->View(), nullptr);
    EXPECT_TRUE(bench->gridObjectConfig->DecorationGameObject()->activeSelf());
}

TEST_F(DecorationTest, AZeroTimeDecorationIsBuiltAtOnceAndItsXpIsPaidOnceEvenOnADoubleTap)
{
    struct Case
    {
        int xp;
        bool inauguratedAtOnce;
    };
    // With no building time the XP decides: at 0 there is nothing to collect and the decoration is
    // inaugurated on placement, at 25 it waits, ready, for a tap.
    for (const Case& c : {Case{0, true}, Case{25, false}})
    {
        SCOPED_TRACE(c.xp);
        MakeCatalogue({Row("Fern_Planter", "SOFT", 120, 0, c.xp)});
        // The second round gets a new catalogue but keeps the grid of the first, which is why the
        // new planter goes to x = 2, clear of the one at x = 0.
        if (!grid)
            LoadSaved();
        MuseumGridObject* fern = PutDownNew("Fern_Planter", c.xp == 0 ? 0 : 2, 0);
        DecorationConstructionController* construction = Construction(fern);
        ASSERT_NE(construction, nullptr);
        EXPECT_EQ(decorations->GetIsDecorationInaugurated(fern->uniqueId), c.inauguratedAtOnce);
        EXPECT_EQ(construction->View() != nullptr, !c.inauguratedAtOnce) << "the canvas only when there is XP to give";
        if (c.inauguratedAtOnce)
            continue;
        EXPECT_TRUE(construction->IsReady()) << "it comes up ready";
        // Counted against the value before the taps, because the HUD stub lives through both
        // rounds of the loop.
        int feedbacks = hud->xpFeedbacks;
        construction->OnModalClicked();
        construction->OnModalClicked();
        EXPECT_EQ(hud->xpFeedbacks, feedbacks + 1);
        EXPECT_TRUE(decorations->GetIsDecorationInaugurated(fern->uniqueId));
    }
}

TEST_F(DecorationTest, AReloadDuringTheConstructionKeepsItsStartAndFinish)
{
    MakeCatalogue({Row("Lamp_Brass", "SOFT", 250, 600, 20)});
    LoadSaved();
    MuseumGridObject* lamp = PutDownNew("Lamp_Brass");
    // Copied as a string, since the object itself does not outlive Reload and the id is what links
    // the two runs.
    const std::string id = lamp->uniqueId;
    const int64_t start = decorations->GetConstructionStartDate(id);
    const int64_t finish = decorations->GetConstructionFinishDate(id);
    // The rows are the same as before, and 600 seconds are far from over, so the construction must
    // come back unfinished and with its fence.
    Reload({Row("Lamp_Brass", "SOFT", 250, 600, 20)});
    EXPECT_EQ(decorations->GetConstructionStartDate(id), start);
    EXPECT_EQ(decorations->GetConstructionFinishDate(id), finish);
    MuseumGridObject* again = nullptr;
    for (MuseumGridObject* object : grid->gridObjectsList)
        if (object->uniqueId == id)
            again = object;
    ASSERT_NE(again, nullptr);
    ASSERT_NE(Construction(again), nullptr);
    EXPECT_FALSE(Construction(again)->IsReady());
    EXPECT_NE(Construction(again)->Fence(), nullptr);

    // Closed until past the finish: ready at once on the next load.
    clock_->Advance(std::chrono::seconds(700));
    // No frame has run since the clock moved: 700 seconds lie past the 600 of the construction,
    // and the answer follows from the stored finish date.
    EXPECT_TRUE(decorations->GetIsConstructionDone(id));
}

TEST_F(DecorationTest, AHurryFinishesTheConstructionAndReportsIt)
{
    MakeCatalogue({Row("Info_Panel", "SOFT", 200, 300, 20)});
    LoadSaved();
    MuseumGridObject* panel = PutDownNew("Info_Panel");
    DecorationConstructionController* construction = Construction(panel);
    construction->OnModalClicked();
    // Stops the test if no popup was opened, because calling an empty std::function would throw.
    ASSERT_TRUE(hud->hurry);
    // No time has passed since placement, so all 300 seconds are charged at 0.5 each.
    EXPECT_EQ(hud->cost, CreditAmount("HARD", 150));
    // The callback alone must complete the construction: no clock change or frame comes between it
    // and the checks.
    hud->hurry();
    EXPECT_TRUE(construction->IsReady());
    EXPECT_TRUE(decorations->GetIsConstructionDone(panel->uniqueId));
    ASSERT_EQ(analytics->Named("decor_accelerated").size(), 1u);
}

TEST_F(DecorationTest, StashingABuiltDecorationDropsItsRowAndPlacingItBackRecordsItBuilt)
{
    // Zero time and zero XP make the planter inaugurated on placement, a state the stash test
    // needs without any waiting or tapping.
    MakeCatalogue({Row("Fern_Planter", "SOFT", 120, 0, 0)});
    LoadSaved();
    MuseumGridObject* fern = PutDownNew("Fern_Planter");
    const std::string first = fern->uniqueId;
    ASSERT_TRUE(decorations->GetIsDecorationInaugurated(first));
    // Stashing works on the selected object, so the placed planter has to be touched first to
    // become the selection again.
    fern->OnTouchObject();
    ASSERT_TRUE(grid->CanStashSelectedObject());
    grid->StashObject();
    // The row is keyed by the uniqueId of the placed object, so it must go with that object or it
    // would stay behind without an owner.
    EXPECT_FALSE(decorations->DecorationHasEntryInSave(first));
    Await(grid->AddNewObjectToGrid("Fern_Planter", MuseumObjectSource::INVENTORY, false));
    MuseumGridObject* back = grid->selectedObject;
    ASSERT_NE(back, nullptr);
    // Holds while the planter is still the selected object; the test makes no PlaceSelectedObject
    // call before asking.
    EXPECT_TRUE(decorations->GetIsDecorationInaugurated(back->uniqueId));
}

TEST_F(DecorationTest, TheDateGettersFailForAnIdWithoutRowWhichCountsAsInConstruction)
{
    MakeCatalogue();
    // A missing row does not raise an error here but reads as still building, whereas the date
    // getters throw. Code that wants the dates of an uncertain id should ask
    // DecorationHasEntryInSave first.
    EXPECT_TRUE(decorations->GetIsInConstruction("404"));
    EXPECT_THROW(decorations->GetConstructionFinishDate("404"), std::out_of_range);
    EXPECT_THROW(decorations->GetConstructionStartDate("404"), std::out_of_range);
}

} // namespace museumtest

namespace museumtest
{

TEST_F(DecorationTest, PointsCountInauguratedDecorationsAndRecountOnlyTellsWhatChanged)
{
    // The bench takes 60 seconds and the display none, so one test sees a decoration that waits
    // for its points and one that brings them at once.
    MakeCatalogue({Row("Bench_Oak", "SOFT", 150, 60, 10, {{"FURNITURE", 5}}),
                   Row("Amber_Display", "SOFT", 200, 0, 0, {{"EXPOSITION", 15}, {"NATURE", 5}, {"Comfort", 9}})});
    LoadSaved();
    auto filter = std::make_shared<MuseumDecorationPointsSingleFilter>();
    DecorationPointsService points(decorations, filter);
    points.RegisterToMuseumGridEvents(*grid);
    for (DecorationPointCategory category : points.GetValidCategoriesIterator())
        EXPECT_EQ(points.GetCategoryPoints(category), 0);
    std::vector<std::pair<DecorationPointCategory, int32_t>> changes;
    int recounts = 0;
    auto a = points.OnCategoryPointsChanged().Subscribe([&](DecorationPointCategory c, int32_t v) { changes.emplace_back(c, v); });
    auto b = points.OnPointsChanged().Subscribe([&] { ++recounts; });

    MuseumGridObject* bench = PutDownNew("Bench_Oak");
    EXPECT_TRUE(changes.empty()) << "a decoration under construction adds nothing yet";
    EXPECT_EQ(recounts, 0);

    // Placement and inauguration both reach the points service here, yet the totals change once,
    // so a single recount is expected below.
    PutDownNew("Amber_Display", 3, 0); // built at once: placed, then inaugurated
    EXPECT_EQ(points.GetCategoryPoints(DecorationPointCategory::EXPOSITION), 15);
    EXPECT_EQ(points.GetCategoryPoints(DecorationPointCategory::NATURE), 5);
    // The events do not follow the key order of the row's map, where EXPOSITION comes before
    // NATURE; a listener sees NATURE first.
    EXPECT_EQ(changes, (std::vector<std::pair<DecorationPointCategory, int32_t>>{
                           {DecorationPointCategory::NATURE, 5}, {DecorationPointCategory::EXPOSITION, 15}}))
        << "two categories: two events, an unknown category counts nowhere";
    EXPECT_EQ(recounts, 1);

    Advance(61);
    // The 60 seconds are over, but only this tap makes the bench count: FURNITURE goes from 0 to 5
    // and the second recount is reported.
    Construction(bench)->OnModalClicked();
    EXPECT_EQ(points.GetCategoryPoints(DecorationPointCategory::FURNITURE), 5);
    EXPECT_EQ(recounts, 2);
    // The requirement is inclusive: 5 points meet a demand for 5, while 6 NATURE points are not
    // met by the 5 that are there.
    EXPECT_TRUE(points.HasEnoughDecorationPoints({{DecorationPointCategory::FURNITURE, 5}}));
    EXPECT_FALSE(points.HasEnoughDecorationPoints({{DecorationPointCategory::NATURE, 6}}));
}

TEST(DecorationPointsFilterTest, TappingTheHighlightedCategoryAgainSwitchesItOff)
{
    MuseumDecorationPointsSingleFilter filter;
    using C = DecorationPointCategory;
    struct Step
    {
        C tapped;
        C result;
    };
    // The steps share one filter, so each result depends on the tap before: the second NATURE
    // clears the first, and FURNITURE replaces STAR directly without passing through NONE.
    for (const Step& s : {Step{C::NATURE, C::NATURE}, Step{C::NATURE, C::NONE}, Step{C::STAR, C::STAR},
                          Step{C::FURNITURE, C::FURNITURE}})
        EXPECT_EQ(filter.GetCategoryToFilter(s.tapped), s.result);
    // Unloading another scene leaves the choice alone; unloading the museum resets it to NONE, so
    // the next visit starts without a highlight.
    filter.OnSceneUnloaded("Digsite");
    EXPECT_EQ(filter.CurrentSetCategory(), C::FURNITURE);
    filter.OnSceneUnloaded("Museum");
    EXPECT_EQ(filter.CurrentSetCategory(), C::NONE);
}

// ---- the migrations of earlier versions ----

class DecorationMigrationTest : public DecorationTest
{
protected:
    // Writes saves in the earlier format for a migration to find. Passing nullopt for the stash
    // leaves that file out altogether, which is not the same as a file with an empty list. The
    // final flush puts the files on disk before the migration runs.
    static void WriteFiles(std::vector<MuseumGridObjectSaveData> grid, std::optional<std::vector<std::string>> stash)
    {
        MuseumGridSaveData record;
        record.museumObjectsList = std::move(grid);
        record.isInitialized = true;
        SaveManager::Write(MuseumGridSaveData::FileName, LegacyFormat::Encode(record));
        if (stash)
        {
            MuseumInventorySaveData inventory;
            inventory.museumInventoryIdList = std::move(stash);
            inventory.isInitialized = true;
            SaveManager::Write(MuseumInventorySaveData::FileName, LegacyFormat::Encode(inventory));
        }
        SaveManager::Flush();
    }
    // Each entry gets the same two zeros for its place, which is enough because the migration
    // tests read the saved lists and do not load the grid.
    static MuseumGridObjectSaveData Placed(std::string uniqueId, std::string objectId, bool isDecoration)
    {
        MuseumGridObjectSaveData entry = Entry(std::move(uniqueId), std::move(objectId), 0, 0);
        entry.isDecoration = isDecoration;
        return entry;
    }
    // Reads the table directly instead of asking a DecorationItemModel, so the result shows what
    // the migration stored and nothing a model might add.
    std::vector<DecorationConstructionDao> ConstructionRows()
    {
        return Await(provider->GetDatabase(false)->GetTable<DecorationConstructionDao>());
    }
};

TEST_F(DecorationMigrationTest, EarlierPlacedDecorationsBecomeBuiltAndInaugurated)
{
    WriteFiles({Placed("1", "Bench_Oak", true), Placed("2", "Velociraptor", false), Placed("3", "Lamp_Brass", true),
                Placed("4", "Oviraptor", false), Placed("5", "Info_Panel", true)},
               std::nullopt);
    // No catalogue has been made: the migration has to manage with the provider and the saved
    // files.
    Await(DecorationConstructionDataMigration::MigrateData(provider.get()));
    std::vector<DecorationConstructionDao> rows = ConstructionRows();
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.DecorationUniqueId);
        EXPECT_TRUE(row.IsConstructionDone);
        EXPECT_TRUE(row.IsConstructionInaugurated);
        // An exact comparison is possible because the test clock stands still unless a test
        // advances it. Start equals finish, so the row describes a construction of no length,
        // already over.
        EXPECT_EQ(row.StartDate, Epoch::Now());
        EXPECT_EQ(row.FinishDate, row.StartDate);
    }
    // Joins the three ids in row order: the decorations 1, 3 and 5 keep the order of the save, and
    // the dinosaurs 2 and 4 get no row.
    EXPECT_EQ(rows[0].DecorationUniqueId + rows[1].DecorationUniqueId + rows[2].DecorationUniqueId, "135");
}

TEST_F(DecorationMigrationTest, WithoutAnEarlierGridNothingIsRecorded)
{
    // No files are written first, as for a new player; the migration must complete without an
    // error and leave the table empty.
    Await(DecorationConstructionDataMigration::MigrateData(provider.get()));
    EXPECT_TRUE(ConstructionRows().empty());
}

TEST_F(DecorationMigrationTest, CarpetsLeaveTheGridTheStashAndTheirRowsAndAreCountedForTheRefund)
{
    WriteFiles({Placed("1", "carpetId", true), Placed("2", "Bench_Oak", true), Placed("3", "carpetId", true),
                Placed("4", "Velociraptor", false)},
               std::vector<std::string>{"carpetId", "Lamp_Brass"});
    // The order matters: the first migration records rows for 1, 2 and 3, so the second has carpet
    // rows to delete and must leave only 2.
    Await(DecorationConstructionDataMigration::MigrateData(provider.get()));
    Await(CarpetRemovalDataMigration::MigrateData(provider.get()));

    EXPECT_EQ(UniqueIds(GridFile()), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(StashFile().museumInventoryIdList, std::vector<std::string>{"Lamp_Brass"});
    std::vector<std::string> kept;
    for (const auto& row : ConstructionRows())
        kept.push_back(row.DecorationUniqueId);
    EXPECT_EQ(kept, std::vector<std::string>{"2"});
    // Two carpets on the grid and one in the stash make 3; at 2 credits each the refund comes to
    // 6.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CarpetRemovalDataMigration::CARPET_REFUND_AMOUNT_KEY), 3);
    EXPECT_EQ(CarpetRemovalDataMigration::GetCreditAmountToRefund(), 6);
    EXPECT_FALSE(CarpetRemovalDataMigration::ShouldShowRefundPopup(false)) << "not before the guided onboarding ends";
    EXPECT_TRUE(CarpetRemovalDataMigration::ShouldShowRefundPopup(true));

    // Run again after a stop half-way: the count stays.
    Await(CarpetRemovalDataMigration::MigrateData(provider.get()));
    // The second run finds no carpets left. Storing that zero would lose the refund, so a count
    // already saved has to survive.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CarpetRemovalDataMigration::CARPET_REFUND_AMOUNT_KEY), 3);
}

TEST_F(DecorationMigrationTest, WithoutCarpetsTheGridIsNotRewrittenAndNoRefundIsOffered)
{
    WriteFiles({Placed("2", "Bench_Oak", true)}, std::vector<std::string>{"Lamp_Brass"});
    // Taken after WriteFiles has flushed, so any later change of the time stamp must come from the
    // migration.
    const auto written = std::filesystem::last_write_time(SaveManager::PathOf(MuseumGridSaveData::FileName));
    Await(CarpetRemovalDataMigration::MigrateData(provider.get()));
    EXPECT_EQ(std::filesystem::last_write_time(SaveManager::PathOf(MuseumGridSaveData::FileName)), written);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(CarpetRemovalDataMigration::CARPET_REFUND_AMOUNT_KEY));
    // The fallback of -1 tells a stored 0 from a missing key: the migration records that it ran
    // even when it found nothing, and a count of 0 offers no popup.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CarpetRemovalDataMigration::CARPET_REFUND_AMOUNT_KEY, -1), 0);
    EXPECT_FALSE(CarpetRemovalDataMigration::ShouldShowRefundPopup(true));
}

} // namespace museumtest
