/*
 * Exercises the bundle service, its picker, the stored rows and the migration, with a clock that
 * the tests move by hand. Add queues entries in the factory, Start builds the service from them,
 * and Picker and Pick ask which bundle is on offer, so the calls have to come in that order.
 * Unlocking happens on being asked: the first look at a bundle whose condition holds stamps the
 * time from which its window is counted. RestartAll begins a new run over the same stored rows,
 * after which factory and service are built afresh.
 */
#include "BundlesTestSupport.h"
#include "bundles/BundleDataMigration.h"
#include "engine/log/Log.h"

namespace bundlestest
{
namespace
{

class BundlesPackageTest : public BundlesTest
{
protected:
    // Returns the entry stored in the factory. The condition and the reward are pointers, so the
    // copy a test keeps still steers or observes the bundle after Start. Take that copy at once,
    // before another Add can move the entries.
    ChainFactory::Entry& Add(std::string id, int validForSeconds = 3600, bool condition = true)
    {
        ChainFactory::Entry entry;
        entry.id = std::move(id);
        entry.validForSeconds = validForSeconds;
        *entry.condition = condition;
        factory->entries.push_back(entry);
        return factory->entries.back();
    }
    std::shared_ptr<BundleService> Start()
    {
        // Handed over before the service is created, because the factory is put to use during that
        // call.
        factory->analytics = analytics;
        service = CreateService(factory);
        return service;
    }
    std::shared_ptr<IBundlePicker> Picker(BundlePriorities priorities)
    {
        // Each reported change is recorded as a product id, with empty text standing for no
        // bundle, so the tests can compare the whole sequence.
        return BundlePicker_ActiveHighestPriority::Create(service, std::move(priorities),
                                                          [this](std::shared_ptr<IBundle> bundle)
                                                          { changes.push_back(bundle ? bundle->GetProductId() : ""); });
    }
    // Empty text means that nothing is on offer.
    std::string Pick(IBundlePicker& picker)
    {
        std::shared_ptr<IBundle> bundle;
        return picker.TryPickBundle(bundle) ? bundle->GetProductId() : "";
    }

    std::shared_ptr<ChainFactory> factory = std::make_shared<ChainFactory>();
    std::shared_ptr<BundleService> service;
    std::vector<std::string> changes;
};

TEST_F(BundlesPackageTest, AFreshInstallOpensTheWindowAtTheFirstConstructionAndStoresTheRow)
{
    Add("a", 600);
    // Taken before Start and compared exactly later, which works because the clock stands still
    // unless a test advances it.
    const int64_t start = NowEpoch();
    Start();
    EXPECT_FALSE(factory->rowsSeenAtConstruction["a"]);
    EXPECT_TRUE(factory->rowsAfterConstruction["a"]) << "the row comes before the service fills in the rest";
    auto rows = StoredRows<OfferBundleDao>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (OfferBundleDao{"a", false, false, start}));

    auto bundle = service->GetBundleById("a");
    Advance(100s);
    EXPECT_TRUE(bundle->ShouldBeActive());
    // The condition held at the first look: unlocked now, and the window opened again from this moment.
    EXPECT_EQ(bundle->GetRemainingSecondsToExpire(), 600);
    // The first look comes 100 seconds after construction, so the stamp moves from start to start
    // + 100. Without that move 500 of the 600 seconds would be left.
    EXPECT_EQ(StoredRows<OfferBundleDao>()[0], (OfferBundleDao{"a", true, false, start + 100}));
}

TEST_F(BundlesPackageTest, ALateUnlockIsOnOfferForItsWholeWindowFromThatMoment)
{
    auto condition = Add("late", 3600, false).condition;
    Start();
    auto bundle = service->GetBundleById("late");
    EXPECT_FALSE(bundle->ShouldBeActive());
    // Ten days are far more than the 3600 seconds of the window, which must not run while the
    // bundle is locked.
    Advance(std::chrono::hours(24 * 10));
    EXPECT_FALSE(bundle->ShouldBeActive()) << "still locked";
    *condition = true;
    EXPECT_TRUE(bundle->ShouldBeActive());
    EXPECT_EQ(bundle->GetRemainingSecondsToExpire(), 3600);
    // The unlock holds even when the condition no longer does, until the window closes.
    *condition = false;
    Advance(3599s);
    EXPECT_TRUE(bundle->ShouldBeActive());
    // After 3599 seconds one is left and the bundle is active; at exactly 0 it is not. The end of
    // the window is therefore exclusive.
    Advance(1s);
    EXPECT_FALSE(bundle->ShouldBeActive());
}

TEST_F(BundlesPackageTest, AClosedWindowHasNegativeSecondsLeftAndSurvivesARestart)
{
    Add("short", 60);
    Start();
    auto bundle = service->GetBundleById("short");
    // This look unlocks the bundle and starts its 60 seconds, so 75 seconds later 60 - 75 = -15
    // remain. The count is not held at zero.
    ASSERT_TRUE(bundle->ShouldBeActive());
    Advance(75s);
    EXPECT_EQ(bundle->GetRemainingSecondsToExpire(), -15);
    EXPECT_FALSE(bundle->ShouldBeActive());

    // A window that closed while the game was not running is closed at the next start.
    RestartAll();
    // Same id and length in a new factory, so just the stored row can tell that the window has
    // closed. The clock has not moved, hence -15 again.
    factory = std::make_shared<ChainFactory>();
    Add("short", 60);
    Start();
    EXPECT_FALSE(service->GetBundleById("short")->ShouldBeActive());
    EXPECT_EQ(service->GetBundleById("short")->GetRemainingSecondsToExpire(), -15);
}

TEST_F(BundlesPackageTest, ATakenBundleGrantsOnceAndIsNeverPickedAgain)
{
    auto reward = Add("once", 3600).reward;
    Start();
    auto picker = Picker({{"once", 0}});
    ASSERT_EQ(Pick(*picker), "once");
    auto bundle = service->GetBundleById("once");

    // Both calls must answer, in order, and the second must say why it refused.
    std::vector<std::pair<bool, std::string>> answers;
    auto record = [&answers](bool taken, const std::string& reason) { answers.emplace_back(taken, reason); };
    bundle->TryPurchase(record);
    bundle->TryPurchase(record); // the second tap
    EXPECT_EQ(reward->given, 1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].first);
    EXPECT_FALSE(answers[1].first);
    EXPECT_EQ(answers[1].second, BundleDecorator::NotActiveReason);
    EXPECT_EQ(analytics->Lines("bundle_give_rewards"), std::vector<std::string>{"bundle_give_rewards bundle_id=once"});

    // Only 60 of 3600 seconds have passed, so an empty pick can come from the purchase alone.
    Advance(60s); // the window is still open
    EXPECT_EQ(Pick(*picker), "");
    RestartAll();
    factory = std::make_shared<ChainFactory>();
    Add("once", 3600);
    Start();
    EXPECT_EQ(Pick(*Picker({{"once", 0}})), "") << "taken is stored";
    EXPECT_TRUE(StoredRows<OfferBundleDao>()[0].WasPreviouslyPurchased);
}

TEST_F(BundlesPackageTest, ABundleNotOnOfferRefusesToBeTaken)
{
    auto locked = Add("locked", 3600, false).reward;
    auto expired = Add("expired", 10).reward;
    Start();
    ASSERT_TRUE(service->GetBundleById("expired")->ShouldBeActive()); // its first unlock opens the window
    Advance(20s);
    for (const char* id : {"locked", "expired"})
    {
        bool answered = false;
        // Becomes true only if the callback runs and reports a refusal, so a callback that never
        // comes fails the test too.
        service->GetBundleById(id)->TryPurchase([&answered](bool taken, const std::string&) { answered = !taken; });
        EXPECT_TRUE(answered) << id;
    }
    EXPECT_EQ(locked->given + expired->given, 0);
    EXPECT_TRUE(analytics->Lines("bundle_give_rewards").empty());
}

TEST_F(BundlesPackageTest, ThePickerTakesTheHighestActivePriorityAndTheFirstAddedOfEquals)
{
    Add("first");
    Add("second");
    Add("high");
    Add("never", 3600);
    Start();
    struct Case
    {
        BundlePriorities priorities;
        std::string picked;
    };
    // Among equal priorities the order of this list decides, not the order of the Add calls: with
    // "second" listed before "first", "second" wins. A negative priority keeps a bundle from being
    // picked even when nothing else is on offer, and an id the service does not know is passed
    // over in spite of its priority of 9.
    const std::vector<Case> cases = {
        {{{"first", 0}, {"second", 0}}, "first"},
        {{{"second", 0}, {"first", 0}}, "second"},
        {{{"first", 1}, {"high", 5}, {"second", 5}}, "high"},
        {{{"never", -1}}, ""},
        {{{"never", -3}, {"second", 0}}, "second"},
        {{{"unknown", 9}, {"first", 0}}, "first"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pick(*Picker(c.priorities)), c.picked) << c.picked;
}

TEST_F(BundlesPackageTest, ThePickerSkipsInactiveBundlesAndStillRecordsTheirFirstUnlock)
{
    Add("taken");
    auto laterCondition = Add("later", 3600, false).condition;
    Start();
    // A null callback is allowed when the answer does not matter.
    service->GetBundleById("taken")->TryPurchase(nullptr);
    auto picker = Picker({{"taken", 5}, {"later", 1}});
    EXPECT_EQ(Pick(*picker), "");
    *laterCondition = true;
    // The bundle was never asked directly in this test, so the unlock checked below was recorded
    // by picking alone.
    EXPECT_EQ(Pick(*picker), "later");
    EXPECT_TRUE(service->Save()->GetBundleIsUnlocked("later"));
}

TEST_F(BundlesPackageTest, TheChangeCallbackRunsOncePerNewPick)
{
    Add("a", 100);
    Start();
    auto picker = Picker({{"a", 0}});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Pick(*picker), "a");
    EXPECT_EQ(changes, std::vector<std::string>{"a"});

    // Twice the window of 100 seconds, so the bundle drops out and the next pick finds nothing.
    Advance(200s);
    EXPECT_EQ(Pick(*picker), "");
    service->GetBundleById("a")->ResetTimeToExpire(); // a new window
    EXPECT_EQ(Pick(*picker), "a");
    EXPECT_EQ(Pick(*picker), "a");
    // The empty pick in between added no entry of its own, yet it made the next pick of the same
    // bundle count as new.
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "a"}));
}

TEST_F(BundlesPackageTest, ForgettingTheTakenFlagOffersTheBundleAgainWithinItsWindow)
{
    auto reward = Add("again", 3600).reward;
    Start();
    auto bundle = service->GetBundleById("again");
    bundle->TryPurchase(nullptr);
    ASSERT_FALSE(bundle->ShouldBeActive());
    // No time has passed, so the window is still open and the flag was the one thing holding the
    // bundle back. The second purchase therefore grants again and the count reaches 2.
    bundle->ForgetWasPreviouslyPurchased();
    EXPECT_TRUE(bundle->ShouldBeActive());
    bundle->TryPurchase(nullptr);
    EXPECT_EQ(reward->given, 2);
}

TEST_F(BundlesPackageTest, UnknownIdsAreLoggedAndAnsweredWithFalseOrNull)
{
    Start();
    engine::ScopedLogCapture log;
    EXPECT_EQ(service->GetBundleById("nope"), nullptr);
    EXPECT_FALSE(service->Save()->GetBundleIsUnlocked("nope"));
    EXPECT_FALSE(service->Save()->GetBundleWasPreviouslyPurchased("nope"));
    // Starts at the current time so that the check below can show the failed lookup overwriting it
    // with MinValue.
    engine::DateTime time = Now();
    EXPECT_FALSE(service->Save()->TryGetBundleLastUnlockTime("nope", time));
    EXPECT_EQ(time, engine::DateTime::MinValue());
    // Four lookups are made above, but this text is expected three times.
    EXPECT_EQ(log.Count("Could not get Bundle with id: nope", engine::LogLevel::Error), 3u);
}

TEST_F(BundlesPackageTest, TheSaveFillsMissingRowsAndKeepsWhatItHas)
{
    Add("built");
    Start();
    auto save = service->Save();
    // "built" already has its row from Start and must keep its time, while "other" has none and
    // gets one with an unlock time of 0.
    save->InitializeBundlesSave({"built", "other"});
    EXPECT_EQ(save->Row("other"), (OfferBundleDao{"other", false, false, 0}));
    EXPECT_EQ(save->Row("built")->LastUnlockEpochTime, NowEpoch());

    // A setter on a missing row makes it with the window from now.
    save->SetBundleIsUnlocked("new", true);
    EXPECT_EQ(save->Row("new"), (OfferBundleDao{"new", true, false, NowEpoch()}));
    // Local times are stored as the UTC instant they stand for.
    clock_->SetUtcOffset(std::chrono::hours(2));
    // Local time now runs two hours ahead of UTC. Storing it without conversion would put the row
    // 7200 seconds off.
    save->SetBundleLastUnlockTime("new", engine::DateTime::Now());
    EXPECT_EQ(save->Row("new")->LastUnlockEpochTime, NowEpoch());
    clock_->SetUtcOffset(0s);
    // One row each for "built", "other" and "new": the setters changed rows in place and made no
    // duplicates.
    EXPECT_EQ(StoredRows<OfferBundleDao>().size(), 3u);
}

TEST_F(BundlesPackageTest, TheMigrationCopiesTheOlderRowsWithTheirWindowInEpochSeconds)
{
    auto database = provider->GetDatabase(true);
    using Utils::BundleDao;
    std::vector<BundleDao> older = {
        {"starter", true, false, engine::DateTime::FromUnixSeconds(1700000000)},
        {"taken", true, true, engine::DateTime::FromUnixSeconds(1600000000)},
    };
    // The older rows must be stored before the migration runs, as it copies what it finds at that
    // moment.
    Await(database->InsertData(older));
    Await(BundleDataMigration::MigrateData(provider.get()));
    auto rows = StoredRows<OfferBundleDao>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (OfferBundleDao{"starter", true, false, 1700000000}));
    EXPECT_EQ(rows[1], (OfferBundleDao{"taken", true, true, 1600000000}));
    EXPECT_EQ(StoredRows<BundleDao>().size(), 2u) << "the older table stays";

    // The migrated rows are what the service reads.
    Advance(0s);
    Add("starter", 3600);
    Start();
    // A bundle without a row would get the current time at construction, as in the first test. The
    // old number shows that the migrated row was found and kept.
    EXPECT_EQ(service->Save()->Row("starter")->LastUnlockEpochTime, 1700000000);
}

TEST_F(BundlesPackageTest, TheMigrationOfAnEmptyOlderTableWritesNothing)
{
    // No older rows were inserted in this test, so the migration has nothing to copy and must
    // finish without adding a row.
    Await(BundleDataMigration::MigrateData(provider.get()));
    EXPECT_TRUE(StoredRows<OfferBundleDao>().empty());
}

} // namespace
} // namespace bundlestest
