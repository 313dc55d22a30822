/*
 * Follows the starter bundle from its remote configuration to its rewards. A JSON value under
 * "StarterBundle" must be in the remote values before StartBundles runs; the picker taken from the
 * service locator then hands out the bundle, or null when there is none to offer. Tests reveal
 * fossils, pick and purchase, and read the outcome from the credits, the lab, the user save file
 * and the analytics lines. The reward table and the timer text are checked directly, without
 * starting the bundles.
 */
#include "BundlesTestSupport.h"
#include "bundles/starter/BundleFactory.h"
#include "bundles/starter/BundleIds.h"
#include "bundles/starter/BundleRewards.h"
#include "bundles/starter/BundleStart.h"
#include "bundles/starter/StarterBundleAnalytics.h"
#include "bundles/ui/BundleUi.h"
#include "economy/game-credits/CreditsNames.h"

namespace bundlestest
{
namespace
{

using Cretavale::SaveManager;
using namespace Cretavale::Bundles;
using labtest::FossilRarity;

// One entry in the shape BundleRewardConfig is read from. The amount is passed on unchecked, so
// cases can feed in 0 or a negative number.
nlohmann::json Reward(std::string type, std::string currency, int amount)
{
    return {{"Type", std::move(type)}, {"CurrencyType", std::move(currency)}, {"Amount", amount}};
}

// The scientists entry asks for 5 while the tests expect 2, so a grant that followed the
// configured amount would fail them.
nlohmann::json StarterConfig()
{
    return {{"FossilsRequiredToUnlock", 3},
            {"AvailableTimeInMinutes", 120},
            {"HCRewardNoAds", 20},
            {"RewardConfigs",
             {Reward("CURRENCY", "SOFT", 600), Reward("CURRENCY", "HARD", 15), Reward("SCIENTISTS", "", 5),
              Reward("NO_ADS", "", 1)}}};
}

// What a reward list gives, as text.
std::vector<std::string> Describe(const BundleRewards& rewards)
{
    std::vector<std::string> lines;
    for (const auto& reward : rewards)
    {
        // The rewards share one base pointer, so the concrete type is found by cast. A reward of
        // any other type adds no line and shows up as a missing entry in the comparison.
        if (auto* currency = dynamic_cast<BundleRewardCurrency*>(reward.get()))
            lines.push_back(currency->GetCreditReward().Name + " " +
                            std::to_string(currency->GetCreditReward().Amount));
        else if (auto* scientists = dynamic_cast<BundleRewardMaxScientists*>(reward.get()))
            lines.push_back("SCIENTISTS " + std::to_string(scientists->IncreaseAmount()));
        else if (dynamic_cast<BundleRewardNoAds*>(reward.get()))
            lines.push_back("NO_ADS");
    }
    return lines;
}

class StarterBundleTest : public BundlesTest
{
protected:
    void SetUp() override
    {
        // Must come first: the base set-up assigns the whole remote table, which would wipe a
        // starter value added earlier.
        BundlesTest::SetUp();
        remote->typed["StarterBundle"] = StarterConfig();
    }
    void StartBundles()
    {
        ServiceLocator::GameServices::RegisterService<QuillGames::Database::IDatabaseProvider>(provider);
        Await(Cretavale::Bundles::StartBundles());
        picker = ServiceLocator::GameServices::GetService<IBundlePicker>();
        ASSERT_TRUE(picker);
    }
    // The result of TryPickBundle is dropped; the pointer starts out null, and tests read null as
    // nothing being offered.
    std::shared_ptr<IBundle> Pick()
    {
        std::shared_ptr<IBundle> bundle;
        picker->TryPickBundle(bundle);
        return bundle;
    }
    void RevealFossils(int count)
    {
        // The counter runs on across calls, so names never repeat within a test: 2 fossils and
        // then 1 more give Bone0, Bone1 and Bone2.
        for (int i = 0; i < count; ++i)
            OwnedFossil(1, "Bone" + std::to_string(revealed++), FossilRarity::POOR);
    }
    // Flushes first, then reads the file into a fresh object, so the flag held in memory cannot
    // answer for the one on disk.
    bool FileHasNoAds()
    {
        SaveManager::Flush();
        Cretavale::UserInfoSaveData stored;
        Cretavale::LoadUtils::TryLoad(SaveManager::PathOf(Cretavale::UserInfoSaveData::FileName), stored);
        return stored.hasNoAds;
    }

    std::shared_ptr<IBundlePicker> picker;
    int revealed = 0;
};

TEST_F(StarterBundleTest, TheRewardTableFollowsTheConfiguredEntries)
{
    struct Case
    {
        const char* what;
        std::vector<nlohmann::json> entries;
        bool alreadyNoAds;
        int hcRewardNoAds;
        std::vector<std::string> rewards;
    };
    // hcRewardNoAds matters only when the player already has no ads: the NO_ADS entry then becomes
    // that much hard currency, so 20 gives "HARD 20" and 0 gives no reward at all.
    const std::vector<Case> cases = {
        {"every kind, scientists always 2",
         StarterConfig()["RewardConfigs"].get<std::vector<nlohmann::json>>(),
         false,
         20,
         {"SOFT 600", "HARD 15", "SCIENTISTS 2", "NO_ADS"}},
        {"no ads already: hard currency instead", {Reward("NO_ADS", "", 1)}, true, 20, {"HARD 20"}},
        {"no ads already and no hard currency for it", {Reward("NO_ADS", "", 1)}, true, 0, {}},
        {"unknown type", {Reward("GEMS", "HARD", 5), Reward("CURRENCY", "SOFT", 1)}, false, 20, {"SOFT 1"}},
        {"amount below 1 or no currency",
         {Reward("CURRENCY", "SOFT", 0), Reward("CURRENCY", "HARD", -5), Reward("CURRENCY", "", 5)},
         false,
         20,
         {}},
        {"in order",
         {Reward("SCIENTISTS", "", 0), Reward("CURRENCY", "RESEARCH", 7)},
         false,
         20,
         {"SCIENTISTS 2", "RESEARCH 7"}},
    };
    for (const auto& c : cases)
    {
        // This flag is global and changes the result, so each case sets it rather than inherit it
        // from the case before.
        SaveManager::userInfoSaveData.hasNoAds = c.alreadyNoAds;
        std::vector<BundleRewardConfig> configs;
        for (const auto& entry : c.entries)
            configs.push_back(entry.get<BundleRewardConfig>());
        EXPECT_EQ(Describe(BundleFactory::GetRewardsFromRemoteConfig(configs, c.hcRewardNoAds)), c.rewards) << c.what;
    }
}

TEST_F(StarterBundleTest, ItUnlocksAtTheRevealedFossilsItNeeds)
{
    StartBundles();
    RevealFossils(2);
    FossilBox(2, {{"Skull", FossilRarity::POOR}}); // in the lab, not revealed: does not count
    EXPECT_EQ(Pick(), nullptr);
    EXPECT_TRUE(analytics->Lines("bundle_starter_call").empty());
    RevealFossils(1);
    auto bundle = Pick();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetProductId(), BundleIds::DefaultStarter);
    EXPECT_EQ(bundle->GetRemainingSecondsToExpire(), 120 * 60);
    // Picking the same bundle again must not send the call event a second time.
    Pick();
    EXPECT_EQ(analytics->Lines("bundle_starter_call").size(), 1u);
}

TEST_F(StarterBundleTest, TakingItGrantsEveryRewardOnce)
{
    StartBundles();
    RevealFossils(3);
    auto bundle = Pick();
    ASSERT_NE(bundle, nullptr);
    // Only the rise is checked for scientists, because the player may hold some already. The
    // credit and the lab's maximum must both end 2 higher.
    const int scientistsBefore = credits->GetCreditAmount(Cretavale::CreditsNames::SCIENTISTS);
    bundle->TryPurchase(nullptr);
    // The repeat must change nothing: a second grant would show as 1200 soft currency, 30 hard
    // currency and a second line for each event.
    bundle->TryPurchase(nullptr);
    EXPECT_EQ(credits->GetCreditAmount(Cretavale::CreditsNames::SC), 600);
    EXPECT_EQ(credits->GetCreditAmount(Cretavale::CreditsNames::HC), 15);
    EXPECT_EQ(credits->GetCreditAmount(Cretavale::CreditsNames::SCIENTISTS), scientistsBefore + 2);
    EXPECT_EQ(lab->GetMaxAvailableScientists(), scientistsBefore + 2);
    EXPECT_TRUE(SaveManager::userInfoSaveData.HasNoAds());
    EXPECT_TRUE(FileHasNoAds());
    EXPECT_EQ(analytics->Lines("moreworkers_confirmed"),
              std::vector<std::string>{"moreworkers_confirmed purchase_location=Bundle workers_source=2"});
    EXPECT_EQ(analytics->Lines("bundle_give_rewards"),
              std::vector<std::string>{std::string("bundle_give_rewards bundle_id=") + BundleIds::DefaultStarter});
    EXPECT_EQ(Pick(), nullptr);
}

TEST_F(StarterBundleTest, ANoAdsRewardTakenWhileTheSavesAreHeldBackReachesTheFileAtTheNextStart)
{
    StartBundles();
    RevealFossils(3);
    SaveManager::onboardingAllowSave = false; // a tutorial section
    Pick()->TryPurchase(nullptr);
    EXPECT_TRUE(SaveManager::userInfoSaveData.HasNoAds()) << "ads are off at once";
    EXPECT_FALSE(FileHasNoAds());

    // The game ends before the tutorial lets the saves go.
    RestartAll();
    // The save data is static and outlives RestartAll, so loading it again replaces the flag in
    // memory with the file's. The assertion after it proves the flag was really lost before the
    // bundles start.
    SaveManager::userInfoSaveData.Load();
    ASSERT_FALSE(SaveManager::userInfoSaveData.HasNoAds());
    // Starting the bundles is what brings the flag back, from the purchase kept across the
    // restart.
    StartBundles();
    EXPECT_TRUE(SaveManager::userInfoSaveData.HasNoAds());
    EXPECT_TRUE(FileHasNoAds());
    EXPECT_EQ(Pick(), nullptr) << "still taken";
}

TEST_F(StarterBundleTest, WithoutAStarterValueNothingIsOffered)
{
    remote->typed.erase("StarterBundle");
    // Capturing begins before the start so that an error logged there is seen.
    engine::ScopedLogCapture log;
    StartBundles();
    // Far more than the 3 fossils the usual configuration needs, so a locked bundle cannot be the
    // reason for the null pick.
    RevealFossils(20);
    EXPECT_EQ(Pick(), nullptr);
    EXPECT_TRUE(log.Contains("the starter bundle is not offered", engine::LogLevel::Error));
}

TEST_F(StarterBundleTest, TheOpenAndBuyEventsCarryTheTimeLeftAndTheCurrencies)
{
    StartBundles();
    RevealFossils(3);
    auto bundle = Pick();
    // 7200 seconds less 90 leaves 7110, which is 118.5 minutes; the events carry whole minutes,
    // hence 118.
    Advance(90s);
    StarterBundleAnalytics::SendOpenAnalytics(bundle);
    StarterBundleAnalytics::SendPurchasedAnalytics(bundle);
    EXPECT_EQ(analytics->Lines("bundle_starter_open"),
              std::vector<std::string>{"bundle_starter_open time_remaining=118 last_expedition_unlocked=0"});
    EXPECT_EQ(analytics->Lines("bundle_starter_buy"),
              std::vector<std::string>{
                  "bundle_starter_buy time_remaining=118 last_expedition_unlocked=0 hc_source=15 sc_source=600"});
    EXPECT_EQ(StarterBundleAnalytics::GetCurrencyRewardedAmount("RESEARCH", bundle), 0);
}

TEST(BundleTimerText, ShowsHoursUnderADayAndDaysFromADayOn)
{
    // 90061 is one day, one hour, one minute and one second; from 86400 on the seconds are
    // dropped, giving 01d01h01m. Negative time shows as zero.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {90061, "01d01h01m"}, {3661, "01:01:01"},    {0, "00:00:00"},  {59, "00:00:59"},      {86399, "23:59:59"},
        {86400, "01d00h00m"}, {172800, "02d00h00m"}, {-5, "00:00:00"}, {360000, "04d04h00m"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(BundleTimer::FormatRemaining(seconds), text) << seconds;
}

} // namespace
} // namespace bundlestest
