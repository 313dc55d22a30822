/*
 * Follows an expedition from its balance record to the moment the dig scene is requested. The
 * first group checks what a visit contains: ranges, fallbacks between the remote record and the
 * shipped file, the draw of bones, and the unlock levels. The second group presses the entry
 * button and checks the chain of download, build, price, stored visit and scene request, including
 * that a failure along the way costs nothing. Balance data, the level and the current visit are
 * static, so tests reload or reset what they change.
 */
#include "ExpeditionTestSupport.h"
#include "digsite/expedition/DigsiteDlcFetcher.h"
#include "digsite/expedition/ExpeditionAnalytics.h"
#include "digsite/expedition/ExpeditionController.h"
#include "digsite/expedition/ExpeditionManager.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "engine/core/Random.h"
#include "screens/ModalBlocker.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenBlockerManager.h"

#include <set>

namespace
{

using namespace expeditiontest;
using namespace Cretavale::Expedition;
using Cretavale::GameBalanceManager;
using Cretavale::SaveManager;
using Cretavale::SceneLoader;
using ServiceLocator::GameServices;

// A set drops duplicates, so comparing its size with the list's shows whether a bone was drawn
// twice.
std::set<std::string> Names(const std::vector<DigsiteFossilConfig>& bones)
{
    std::set<std::string> names;
    for (const auto& bone : bones)
        names.insert(bone.Name());
    return names;
}

// A digsite record with no blocks and no empty cells, so that the bone draw is the one thing a
// test varies: which dinosaurs, how many bones, and how strongly new bones are preferred.
json Record(std::vector<std::string> dinosaurs, int minFossils, int maxFossils, float preference)
{
    return {{"dinosaurs", dinosaurs},
            {"fossilAmount", {{"min", minFossils}, {"max", maxFossils}}},
            {"blocks", json::array()},
            {"propStats", {{{"id", "Fern"}, {"chanceToSpawn", 1}}}},
            {"depth", 0},
            {"clusterConfig", {{"emptyBlocks", {{"min", 0}, {"max", 0}}}}},
            {"SoftCurrencyCost", 10},
            {"newFossilPreferencePercentage", preference}};
}

// Adds nothing to the base fixture; it keeps the tests of records and visits apart from those of
// entering.
class ExpeditionConfigTest : public ExpeditionTest
{
};

TEST_F(ExpeditionConfigTest, TheVisitFollowsTheRangeRulesOfItsDigsite)
{
    const ExpeditionConfig morrison = *ExpeditionConfig::ShippedById(0);
    const ExpeditionConfig allosaurs = *ExpeditionConfig::ShippedById(1);
    // Repeated because the amounts are random: a range whose top end was handled wrongly could
    // pass a single run by luck.
    for (int run = 0; run < 30; ++run)
    {
        // Fossils 3..3 gives 3 (both ends included); empty cells 2..3 give 2 (the top end excluded), 2..2 give 2.
        ExpeditionData visit = ExpeditionController::GenerateExpeditionData(morrison, 0);
        EXPECT_EQ(visit.fossilConfigList.size(), 3u);
        EXPECT_EQ(visit.emptySpaces, 2);
        EXPECT_EQ(ExpeditionController::GenerateExpeditionData(allosaurs, 0).emptySpaces, 2);
    }
    // The second argument sets the number of fossils; 0 leaves it to the record's range. The rest
    // of the visit still comes from the record.
    ExpeditionData visit = ExpeditionController::GenerateExpeditionData(morrison, 1);
    EXPECT_EQ(visit.fossilConfigList.size(), 1u) << "the tutorial's override";
    EXPECT_EQ(visit.expeditionId, 0);
    EXPECT_EQ(visit.expeditionName, "MorrisonValleyNameLocaleKey");
    EXPECT_EQ(visit.defaultBlock, "Soil");
    EXPECT_EQ(visit.theme, ExpeditionTheme::FOREST);
    EXPECT_EQ(visit.dimensions.x, 5);
    EXPECT_EQ(visit.dimensions.y, 3);
    EXPECT_EQ(visit.dimensions.z, 18);
    // Layers count from 0, so 2 is the deepest of three.
    EXPECT_EQ(visit.fossilMinDepth, 2) << "the remote depth 7 held within the grid's 3 layers";
    EXPECT_FLOAT_EQ(visit.clusterBlockChance, 0.4f);
    EXPECT_FLOAT_EQ(visit.clusterEmptySpaceChance, 0.25f);
    EXPECT_EQ(ExpeditionConfig::OfVisit(visit), morrison);
}

TEST_F(ExpeditionConfigTest, RemoteValuesFallBackAndUnknownBlockKindsNeverBecomeTemplates)
{
    engine::ScopedLogCapture log;
    // Its checks come before digsite 2 is read below, as that read drops the remote values these
    // lines expect.
    const ExpeditionConfig morrison = *ExpeditionConfig::ShippedById(0);
    EXPECT_EQ(morrison.expeditionCost(), 30) << "the remote record";
    // Empty remote props come from the shipped file.
    ASSERT_EQ(morrison.propStats().size(), 2u);
    EXPECT_EQ(morrison.propStats()[0].id, "Fern");
    // The path-like id keeps its place in the list without a template.
    ExpeditionData visit = ExpeditionController::GenerateExpeditionData(morrison, 0);
    ASSERT_EQ(visit.blocksAmountList.size(), 2u);
    EXPECT_EQ(visit.blocksAmountList[0].blockPrefab, "Clay");
    EXPECT_EQ(visit.blocksAmountList[0].amount, 2) << "min 2, max 2";
    // An unknown kind leaves an empty name at its index instead of being removed, so the entries
    // around it do not shift.
    EXPECT_EQ(visit.blocksAmountList[1].blockPrefab, "");
    EXPECT_TRUE(log.Sink().Contains("\"../../Resources/Secret\" is not one the game ships", engine::LogLevel::Error));
    // A dinosaur the catalogue does not have is left out of the pool.
    ASSERT_EQ(morrison.DinossaurConfigList().size(), 1u);
    EXPECT_TRUE(log.Sink().Contains("\"Triceratopsis\"", engine::LogLevel::Error));

    // Digsite 2 lies past the two remote records: the shipped file is read again first.
    const ExpeditionConfig third = *ExpeditionConfig::ShippedById(2);
    EXPECT_EQ(third.expeditionCost(), 300);
    EXPECT_EQ(GameBalanceManager::Digsites().size(), 3u);
    // The config object was made earlier and still answers with the new price, 25 instead of 30,
    // so it looks the record up at each call instead of keeping a copy.
    EXPECT_EQ(morrison.expeditionCost(), 25) << "the remote value was dropped with it";

    // Past the shipped file too: no record, and no visit can be built.
    const ExpeditionConfig fifth = *ExpeditionConfig::ShippedById(4);
    EXPECT_EQ(fifth.expeditionCost(), 0);
    EXPECT_THROW(ExpeditionController::GenerateExpeditionData(fifth, 0), ExpeditionBuildError);
}

TEST_F(ExpeditionConfigTest, TheBoneDrawPrefersNewBonesAndNeverTakesOneTwice)
{
    for (int i = 0; i < 3; ++i)
        Own(1, "StegosaurusBone" + std::to_string(i));
    struct Case
    {
        const char* name;
        json record;
        bool fullOfFossils;
        size_t expected;
    };
    // With preference 1 an owned bone is turned away each time, so three owned Stegosaurus bones
    // give nothing, and a pool with two new Velociraptor bones gives 2 of the 3 asked for. With
    // preference 0 owned bones count like new ones. The debug switch ignores the amount of 2 and
    // takes the whole pool.
    const std::vector<Case> cases = {
        {"every bone owned, preference 1", Record({"Stegosaurus"}, 3, 3, 1.0f), false, 0},
        {"every bone owned, preference 0", Record({"Stegosaurus"}, 2, 2, 0.0f), false, 2},
        {"owned bones are turned away, new ones taken", Record({"Stegosaurus", "Velociraptor"}, 3, 3, 1.0f), false, 2},
        {"a pool of 40 with the debug switch", Record({"Allosaurus"}, 2, 2, 0.5f), true, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        remote->typed["digsites"] = json::array({c.record});
        // Replacing the remote record is not enough: the balance data is loaded again so that
        // digsite 0 is read from the new one.
        GameBalanceManager::LoadDigsiteBalanceData();
#if CRETAVALE_DEV_BUILD
        ExpeditionController::digsiteFullOfFossils = c.fullOfFossils;
#else
        // Without the development build the switch does not exist, so the case that depends on it
        // is skipped.
        if (c.fullOfFossils)
            continue;
#endif
        for (int run = 0; run < 10; ++run)
        {
            auto bones = ExpeditionController::SetFossils(*ExpeditionConfig::ShippedById(0), 0);
            EXPECT_EQ(bones.size(), c.expected);
            EXPECT_EQ(Names(bones).size(), bones.size()) << "a bone twice";
        }
    }
#if CRETAVALE_DEV_BUILD
    // The switch is static and would otherwise fill the digsites of later tests.
    ExpeditionController::digsiteFullOfFossils = false;
#endif
}

// The draw retries when a bone is turned away, so a pool in which nothing is acceptable needs an
// upper bound to end at all.
TEST_F(ExpeditionConfigTest, TheDrawUsesAtMost202DrawsAndTheTutorialChoosesDuringTheOnboarding)
{
    // Every draw lands on an owned bone and is turned away (a draw of 0.5 against a preference of 1).
    for (int i = 0; i < 3; ++i)
        Own(1, "StegosaurusBone" + std::to_string(i));
    remote->typed["digsites"] = json::array({Record({"Stegosaurus"}, 3, 3, 1.0f)});
    GameBalanceManager::LoadDigsiteBalanceData();
    auto random = std::make_shared<collectiontest::ScriptedRandom>();
    // More values than the 202 draws can use, so it is the draw's own bound that ends it and not
    // an empty script.
    random->values.assign(500, 0.5f);
    engine::Random::SetShared(random);
    EXPECT_TRUE(ExpeditionController::SetFossils(*ExpeditionConfig::ShippedById(0), 0).empty());
    EXPECT_EQ(random->rangeCalls, 1 + 202) << "the target, then 202 draws";
    engine::Random::SetShared(nullptr);

    // During the onboarding the tutorial's names are picked from the pool; a name the pool lacks is left out.
    tutorial->finished = false;
    tutorial->fossilNames = {"StegosaurusBone2", "NoSuchBone", "StegosaurusBone0"};
    tutorial->emptySpace = 4;
    engine::ScopedLogCapture log;
    // Three things give way to the tutorial here: the amount of 1 passed in, since two bones come
    // back; the preference for new bones, since both are already owned; and the record's empty
    // cells, 0 there and 4 in the visit. The bones keep the tutorial's order.
    ExpeditionData visit = ExpeditionController::GenerateExpeditionData(*ExpeditionConfig::ShippedById(0), 1);
    ASSERT_EQ(visit.fossilConfigList.size(), 2u);
    EXPECT_EQ(visit.fossilConfigList[0].Name(), "StegosaurusBone2");
    EXPECT_EQ(visit.fossilConfigList[0].DinoId, 1);
    EXPECT_EQ(visit.emptySpaces, 4);
    EXPECT_TRUE(log.Sink().Contains("\"NoSuchBone\"", engine::LogLevel::Error));
}

// Moves through the levels of the fixture's table, then unlocks a digsite and follows the change
// from the event to the stored save.
TEST_F(ExpeditionConfigTest, ADigsiteUnlocksAtExactlyItsLevelAndTheLastUnlockedFollowsTheLevel)
{
    auto model = std::make_shared<ExpeditionModel>();
    ExpeditionController controller(model);
    struct Case
    {
        int level;
        bool second;
        int lastUnlocked;
    };
    for (const Case& c : {Case{1, false, 0}, Case{2, false, 0}, Case{3, true, 1}, Case{5, true, 2}})
    {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetLevel(c.level);
        EXPECT_TRUE(controller.IsExpeditionUnlocked(0));
        EXPECT_EQ(controller.IsExpeditionUnlocked(1), c.second);
        EXPECT_EQ(ExpeditionManager::GetLastUnlockedDigsite(), c.lastUnlocked);
    }
    EXPECT_FALSE(controller.IsExpeditionUnlocked(99));

    // The save holds every digsite with its dinosaurs not found; unlocking writes it.
    SetLevel(2);
    ASSERT_TRUE(SaveManager::expeditionSaveData.locationSaveDict);
    EXPECT_EQ(SaveManager::expeditionSaveData.locationSaveDict->size(), 14u);
    std::vector<int32_t> unlocked;
    auto subscription = controller.CardUnlocked.Subscribe([&](int32_t id) { unlocked.push_back(id); });
    EXPECT_FALSE(controller.OnUnlockCardPressed(1));
    EXPECT_TRUE(controller.OnUnlockCardPressed(0));
    // One entry for two presses: the refused one does not raise the event.
    EXPECT_EQ(unlocked, std::vector<int32_t>{0});
    EXPECT_TRUE(model->GetLocationSaveData(0)->isUnlocked);
    EXPECT_EQ(model->GetLocationSaveData(0)->dinossaurIdFoundDict, (std::map<int32_t, bool>{{1, false}}));
    // The save is written out first, because the next lines load a second save object that can see
    // just what was stored.
    SaveManager::Flush();
    Cretavale::ExpeditionSaveData reread;
    reread.Load();
    EXPECT_TRUE(reread.GetLocationSaveData(0)->isUnlocked);
    EXPECT_FALSE(reread.GetLocationSaveData(1)->isUnlocked);

    std::vector<int32_t> atThree;
    for (const auto& config : model->GetUnlockedExpeditionsAtLevel(3))
        atThree.push_back(config.expeditionId);
    // Only the digsites that open at exactly this level are listed; digsite 0, open since level 1,
    // is not among them.
    EXPECT_EQ(atThree, std::vector<int32_t>{1});
}

TEST_F(ExpeditionConfigTest, TheFinishedEventReportsAnAdOnlyForARefillPaidByAnAdvertisement)
{
    // A refill bought with hard currency is a refill too, so the event must look at its source and
    // not merely at whether there was one.
    for (auto [refill, expected] : {std::pair{EnergyRefillSource::NONE, "0"},
                                    {EnergyRefillSource::REWARDED_AD, "1"},
                                    {EnergyRefillSource::HARD_CURRENCY, "0"}})
    {
        analytics->events.clear();
        ExpeditionAnalytics::SendExpeditionFinishedEvent("2", 3, 5, 60, refill, 120, "objective", 10, 1);
        ASSERT_EQ(analytics->events.size(), 1u);
        EXPECT_EQ(analytics->Texts()[0].parameters.at("ads_watched"), expected);
        EXPECT_EQ(analytics->Texts()[0].parameters.at("expedition_level"), "2");
        EXPECT_EQ(analytics->Texts()[0].parameters.size(), 9u);
    }
}

// The content fetcher as a test sets it.
class FakeFetcher final : public IDigsiteDlcFetcher
{
public:
    // Not a coroutine, so with throwOnAsk the exception leaves the call itself and no task is
    // returned. The question is counted before that.
    engine::Task<bool> IsDigsiteDownloaded(int32_t) override
    {
        ++asked;
        if (throwOnAsk)
            throw std::runtime_error("storage unreachable");
        return engine::Task<bool>::FromResult(downloaded);
    }
    engine::Task<bool> DownloadDigsite(int32_t, Cretavale::Modal*) override
    {
        ++downloads;
        // The downloaded flag stays as it was, so an entry that goes on after this relies on the
        // result of the download.
        return engine::Task<bool>::FromResult(downloadSucceeds);
    }
    bool downloaded = true;
    bool downloadSucceeds = false;
    bool throwOnAsk = false;
    int asked = 0;
    int downloads = 0;
};

// A player with 100 soft currency in front of a map of two digsites, with a content fetcher the
// test controls.
class ExpeditionEntryTest : public ExpeditionTest
{
protected:
    void SetUp() override
    {
        ExpeditionTest::SetUp();
        // Registered before the controller is created.
        GameServices::RegisterService<IDigsiteDlcFetcher>(fetcher);
        credits->AddCredits(Cretavale::CreditsNames::SC, 100, "Test");
        controller = std::make_unique<ExpeditionController>(MapOf(2));
    }
    void TearDown() override
    {
        controller.reset();
        ExpeditionTest::TearDown();
    }
    // The first shipped digsites (the remote records cover two: a map of more reads past them, which drops them).
    static std::shared_ptr<ExpeditionModel> MapOf(size_t count)
    {
        auto shipped = ExpeditionConfig::Shipped();
        shipped.resize(count);
        return std::make_shared<ExpeditionModel>(shipped);
    }
    // Presses and waits for the outcome. Tests about a second press call the controller directly,
    // so that they can press again before waiting for the first.
    ExpeditionEntryResult Enter(int32_t id) { return Await(controller->OnEnterExpeditionPressed(id)); }
    int Soft() const { return credits->GetCreditAmount(Cretavale::CreditsNames::SC); }
    bool BlockerUp() const
    {
        // The blocker object may not exist yet, which counts as not blocking.
        auto* blocker = Cretavale::ScreenBlockerManager::Instance()->modalBlocker;
        return blocker && blocker->gameObject().activeSelf();
    }
    bool SceneAsked() const { return SceneLoader::NextScene().has_value(); }

    std::shared_ptr<FakeFetcher> fetcher = std::make_shared<FakeFetcher>();
    std::unique_ptr<ExpeditionController> controller;
};

// The price is taken last, so every failure before it must leave the balance, the stored visit,
// the scene and the screen blocker untouched, and the controller ready for another press.
TEST_F(ExpeditionEntryTest, AnEntryThatFailsBeforeThePricePaysNothingAndLoadsNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        int32_t digsite;
        ExpeditionEntryResult expected;
    };
    // The cases share one wallet. The third spends 80 of the 100 and leaves 20, too little for the
    // price of 30, so a case placed after it that should succeed would first need money.
    const std::vector<Case> cases = {
        {"a failed download", [this] { fetcher->downloaded = false; }, 0, ExpeditionEntryResult::NOT_DOWNLOADED},
        {"the fetcher throws", [this] { fetcher->throwOnAsk = true; }, 0, ExpeditionEntryResult::FAILED},
        {"a price above the balance", [this] { credits->SpendCredits(Cretavale::CreditsNames::SC, 80, "Test"); }, 0,
         ExpeditionEntryResult::NOT_ENOUGH_CURRENCY},
        {"a digsite the map lacks", [] {}, 42, ExpeditionEntryResult::UNKNOWN_DIGSITE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        *fetcher = FakeFetcher{};
        c.arrange();
        // Read after the arrangement, so what a case spends to prepare itself is not mistaken for
        // the price.
        const int before = Soft();
        engine::ScopedLogCapture log;
        EXPECT_EQ(Enter(c.digsite), c.expected);
        EXPECT_EQ(Soft(), before);
        EXPECT_FALSE(SceneAsked());
        EXPECT_FALSE(ExpeditionModel::CurrentExpeditionData());
        EXPECT_FALSE(BlockerUp()) << "the blocker is released";
        EXPECT_FALSE(controller->IsEntering());
        EXPECT_TRUE(analytics->Texts("expedition_started").empty());
    }

    // A digsite on the map without balance data.
    controller = std::make_unique<ExpeditionController>(MapOf(4));
    *fetcher = FakeFetcher{};
    const int before = Soft();
    // Digsite 3 is on this map of four but past the three records of the balance file, so the
    // visit cannot be built. The failure comes before the price is taken, as with the cases above.
    EXPECT_EQ(Enter(3), ExpeditionEntryResult::CANNOT_BUILD);
    EXPECT_EQ(Soft(), before);
    EXPECT_FALSE(SceneAsked());
    EXPECT_FALSE(BlockerUp());
}

TEST_F(ExpeditionEntryTest, ADownloadedDigsiteIsEnteredAfterItsDownload)
{
    fetcher->downloaded = false;
    fetcher->downloadSucceeds = true;
    EXPECT_EQ(Enter(0), ExpeditionEntryResult::ENTERED);
    EXPECT_EQ(fetcher->downloads, 1);
    // The price of 30 is paid once, after the download: 100 - 30 = 70.
    EXPECT_EQ(Soft(), 70);
}

TEST_F(ExpeditionEntryTest, AnEntryPaysOnceStoresTheVisitReportsItAndAsksForTheDigScene)
{
    // Two of the three Stegosaurus bones are owned, one of them as a superb find. That leaves 1
    // bone to find and 2 still without a superb copy, the two numbers in the event below.
    Own(1, "StegosaurusBone0", Cretavale::Inventory::FossilRarity::SUPERB);
    Own(1, "StegosaurusBone1");
    // Kept without waiting for it, so that the next press comes while this entry has not been
    // answered.
    auto first = controller->OnEnterExpeditionPressed(0);
    // A second press before the scene has changed pays nothing.
    EXPECT_EQ(Await(controller->OnEnterExpeditionPressed(0)), ExpeditionEntryResult::BUSY);
    EXPECT_EQ(Await(first), ExpeditionEntryResult::ENTERED);
    // Being done with the entry does not free the button: until the new scene has loaded, further
    // presses are refused, and the balance below shows one price for three presses.
    EXPECT_EQ(Await(controller->OnEnterExpeditionPressed(0)), ExpeditionEntryResult::BUSY);
    EXPECT_EQ(Soft(), 70);
    EXPECT_FALSE(BlockerUp());

    ASSERT_TRUE(ExpeditionModel::CurrentExpeditionData());
    EXPECT_EQ(ExpeditionModel::CurrentExpeditionData()->expeditionId, 0);
    EXPECT_EQ(ExpeditionModel::CurrentExpeditionData()->fossilConfigList.size(), 1u) << "the one bone not owned";
    EXPECT_EQ(SceneLoader::NextScene(), "Digsite");

    auto started = analytics->Texts("expedition_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(
        started[0].parameters,
        (std::map<std::string, std::string>{
            {"expedition_level", "0"}, {"total_fossils_left", "1"}, {"superb_fossils_left", "2"}, {"dig_again", "0"}}));

    // Once the scene has changed the map takes presses again.
    SceneLoader::OnSceneLoaded().Invoke("Digsite");
    EXPECT_FALSE(controller->IsEntering());
}

TEST_F(ExpeditionEntryTest, WithoutAFetcherTheShippedDigsitesAreOnTheDevice)
{
    // With no fetcher registered the entry still goes through, so the service is optional.
    GameServices::DeregisterService<IDigsiteDlcFetcher>();
    EXPECT_EQ(Enter(0), ExpeditionEntryResult::ENTERED);
    ShippedDigsiteContent shipped;
    // The content that comes with the game reaches up to digsite 9; 10 is the first one it does
    // not claim to have.
    EXPECT_TRUE(Await(shipped.IsDigsiteDownloaded(9)));
    EXPECT_FALSE(Await(shipped.IsDigsiteDownloaded(10)));
}

} // namespace
