/*
 * Exercises the ads package below the game's policy: its construction, the order of calls to the
 * network, consent flags, cooldowns, music repair and revenue events. A test scripts the network
 * first, then makes the package, because construction already starts initialisation. The answer
 * takes effect on the main thread in a later frame, so tests step before they look at mediators.
 * Only one package may exist at a time, which is why loops dispose of or destroy theirs before the
 * next case.
 */
#include "AdsTestSupport.h"
#include "engine/log/Log.h"

using namespace adstest;
using QuillGames::MaxMediator::Ads;
using sdk::ConsentDialogState;
using sdk::ScriptedAdNetwork;

namespace
{
// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class AdsPackageTest : public AdsTest
{
};

// Works on its own copy, so the caller's list is left alone. `rfind(prefix, 0)` looks only at
// position 0, which makes it a starts-with test.
std::vector<std::string> Without(std::vector<std::string> calls, const std::string& prefix)
{
    std::erase_if(calls, [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    return calls;
}
} // namespace

// Compares whole call lists, so an extra, missing or reordered call fails. The list is checked
// before the step and again after it, which separates what construction does from what the
// network's answer sets off.
TEST_F(AdsPackageTest, StartsTheNetworkInOrderThenMakesTheRewardedMediatorBeforeTheInterstitialOne)
{
    for (auto environment : {QuillGames::BuildSetuper::Runtime::BuildEnvironment::Dev,
                             QuillGames::BuildSetuper::Runtime::BuildEnvironment::Prod})
    {
        // A new network per environment, so its call log starts empty.
        network = std::make_shared<ScriptedAdNetwork>();
        bool dev = environment == QuillGames::BuildSetuper::Runtime::BuildEnvironment::Dev;
        ads = std::make_shared<Ads>(analytics, database, audio, remoteConfig, nullptr, false, true,
                                    Settings(environment));
        // The network answered within InitializeSdk; the answer reaches the package on the main thread.
        EXPECT_EQ(network->Calls(),
                  (std::vector<std::string>{std::string("SetCreativeDebuggerEnabled(") + (dev ? "true" : "false") + ")",
                                            "SetSdkKey", "InitializeSdk"}));
        EXPECT_EQ(network->SdkKey(), "test-sdk-key");
        // The network has answered already, but the package must not act on that before the main
        // thread runs its next frame.
        EXPECT_FALSE(ads->IsInitialized());
        Step();
        ASSERT_TRUE(ads->IsInitialized());
        // Readiness queries beginning with "Is" are dropped, since their number and place are not
        // part of the order under test.
        EXPECT_EQ(Without(network->Calls(), "Is"),
                  (std::vector<std::string>{std::string("SetCreativeDebuggerEnabled(") + (dev ? "true" : "false") + ")",
                                            "SetSdkKey", "InitializeSdk", "SetHasUserConsent(true)",
                                            "SetDoNotSell(false)", "SetIsAgeRestrictedUser(false)",
                                            "LoadRewardedAd(test-rewarded)", "LoadInterstitial(test-interstitial)"}));
        // Needed before the next round, as a second package beside a live one is refused.
        ads->Dispose();
        ads.reset();
    }
}

// With a consent platform no flag is sent. Without one, a dialog that does not apply means consent
// even when the legacy answer is no; in the Applies and Unknown rows the legacy answer decides,
// and the sale flag is its inverse.
TEST_F(AdsPackageTest, ConsentFlagsFollowThePlatformTheDialogStateAndTheLegacyAnswer)
{
    const struct
    {
        bool cmp;
        ConsentDialogState dialog;
        bool legacyConsent;
        std::vector<std::string> flags;
    } cases[] = {
        {true, ConsentDialogState::DoesNotApply, true, {}},
        {true, ConsentDialogState::Applies, false, {}},
        {false,
         ConsentDialogState::DoesNotApply,
         false,
         {"SetHasUserConsent(true)", "SetDoNotSell(false)", "SetIsAgeRestrictedUser(false)"}},
        {false,
         ConsentDialogState::Applies,
         true,
         {"SetHasUserConsent(true)", "SetDoNotSell(false)", "SetIsAgeRestrictedUser(false)"}},
        {false,
         ConsentDialogState::Applies,
         false,
         {"SetHasUserConsent(false)", "SetDoNotSell(true)", "SetIsAgeRestrictedUser(false)"}},
        {false,
         ConsentDialogState::Unknown,
         false,
         {"SetHasUserConsent(false)", "SetDoNotSell(true)", "SetIsAgeRestrictedUser(false)"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.cmp) + " " + std::to_string(static_cast<int>(c.dialog)) + " " +
                     std::to_string(c.legacyConsent));
        network = std::make_shared<ScriptedAdNetwork>();
        // The answer carries the dialog state of this case, so it has to be scripted before the
        // package is made.
        network->ScriptInitialization(ScriptedAdNetwork::Initialization::Immediate, {c.dialog});
        ads = MakeAds(c.cmp, c.legacyConsent);
        Step();
        ASSERT_TRUE(ads->IsInitialized());
        auto flags = network->CallsStartingWith("Set");
        flags.erase(flags.begin(), flags.begin() + 2); // the debugger and the key
        EXPECT_EQ(flags, c.flags);

        // A later legacy answer reaches the network only while the platform does not handle consent.
        ads->SetUserConsent(!c.legacyConsent);
        Step();
        auto later = network->CallsStartingWith("Set");
        // Skips the two setup calls and the flags already checked: with three flags the list
        // starts at index 5, with none at index 2.
        std::vector<std::string> added(later.begin() + 2 + static_cast<long>(c.flags.size()), later.end());
        if (c.cmp)
        {
            EXPECT_TRUE(added.empty());
        }
        else
        {
            // A later answer sends consent and the sale flag only; the age flag is not repeated.
            EXPECT_EQ(added, (std::vector<std::string>{
                                 std::string("SetHasUserConsent(") + (!c.legacyConsent ? "true" : "false") + ")",
                                 std::string("SetDoNotSell(") + (c.legacyConsent ? "true" : "false") + ")"}));
        }
        ads->Dispose();
        ads.reset();
    }
}

// The package is made with a legacy answer of no and told yes while the network is still silent.
// The expected calls contain no "false", so the newer answer has replaced the first one before
// anything is sent.
TEST_F(AdsPackageTest, ALegacyAnswerGivenBeforeTheNetworkInitialisedArrivesOnceItHas)
{
    network->ScriptInitialization(ScriptedAdNetwork::Initialization::Manual);
    ads = MakeAds(false, false);
    ads->SetUserConsent(true);
    Step(1);
    EXPECT_TRUE(network->CallsStartingWith("SetHasUserConsent").empty());
    // With the state Applies the legacy answer decides the flag; DoesNotApply would give true
    // either way and prove nothing.
    network->CompleteInitialization({ConsentDialogState::Applies});
    ASSERT_TRUE(RunUntil([&] { return network->CallsStartingWith("SetHasUserConsent").size() == 2; }));
    // At initialisation with the stored answer, then once more from the wait.
    EXPECT_EQ(network->CallsStartingWith("SetHasUserConsent"),
              (std::vector<std::string>{"SetHasUserConsent(true)", "SetHasUserConsent(true)"}));
}

// Checks the errors a constructor throws, and what state they leave behind. When both units are
// missing the interstitial one is reported, so the order of the checks matters.
TEST_F(AdsPackageTest, MissingUnitsAndASecondPackageFailTheConstruction)
{
    const struct
    {
        const char* interstitial;
        const char* rewarded;
        const char* message;
    } cases[] = {
        {"", "", "MaxMediator InterstitialUnitId missing in Build Config."},
        {"", "r", "MaxMediator InterstitialUnitId missing in Build Config."},
        {"i", "", "MaxMediator RewardedUnitId missing in Build Config."},
    };
    for (const auto& c : cases)
    {
        auto settings = Settings();
        settings.interstitialUnitId = c.interstitial;
        settings.rewardedUnitId = c.rewarded;
        try
        {
            Ads broken(analytics, database, audio, remoteConfig, nullptr, false, true, settings);
            // Reached only if the constructor did not throw, in which case the catch block would
            // be skipped and the test would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.message;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), c.message);
        }
    }

    // This start succeeds after three failed constructions, so a constructor that throws must not
    // leave the package marked as initialised.
    StartAds();
    try
    {
        Ads second(analytics, database, audio, remoteConfig, nullptr, false, true, Settings());
        ADD_FAILURE() << "a second package was made";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Ads was already initialized");
    }
    // Once disposed, the next one may start.
    ads->Dispose();
    EXPECT_NO_THROW(ads = MakeAds());
}

// A stored 0 switches the music off and a stored 1 switches it on. No stored value, or one such as
// 7, leaves the audio untouched.
TEST_F(AdsPackageTest, TheMusicAnEarlierRunLeftMutedComesBackOnceAtConstruction)
{
    const struct
    {
        std::optional<int> stored;
        bool musicBefore;
        std::vector<std::string> calls;
    } cases[] = {
        {std::nullopt, true, {}},
        {0, true, {"off"}},
        {1, false, {"on"}},
        {7, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        // Preferences outlast a case, so the key is cleared first; otherwise the row without a
        // stored value could see an older one.
        engine::PlayerPrefs::DeleteKey(Ads::PreviousBgmStateKey);
        if (c.stored)
            engine::PlayerPrefs::SetInt(Ads::PreviousBgmStateKey, *c.stored);
        audio = std::make_shared<FakeAudio>();
        audio->on = c.musicBefore;
        {
            // The package lives only in this inner block, so it is gone before the next case makes
            // another.
            Ads made(analytics, database, audio, remoteConfig, nullptr, false, true, Settings());
            EXPECT_EQ(audio->calls, c.calls);
        }
        // Repaired: the next start has nothing left to undo.
        if (!c.calls.empty())
        {
            // With the key removed, a later start will not override a choice the player makes in
            // between.
            EXPECT_FALSE(engine::PlayerPrefs::HasKey(Ads::PreviousBgmStateKey));
        }
    }
}

// Before the network has answered, queries log an error and return false, while shows still answer
// their callbacks. Callers waiting on a callback are therefore not left hanging.
TEST_F(AdsPackageTest, BeforeInitialisationQueriesAnswerFalseAndShowsAnswerTheirCallbacksWithoutThrowing)
{
    network->ScriptInitialization(ScriptedAdNetwork::Initialization::Manual);
    ads = MakeAds();
    engine::ScopedLogCapture log;
    EXPECT_FALSE(ads->IsInterstitialImpressionAvailable());
    EXPECT_FALSE(ads->HasInterstitialAvailable());
    EXPECT_FALSE(ads->HasRewardedAvailable());
    // One error for each of the three queries above, so none of them fails silently.
    EXPECT_EQ(log.Count(Ads::NotInitializedAccessError, engine::LogLevel::Error), 3u);

    int interstitialAnswers = 0;
    EXPECT_FALSE(ads->ShowInterstitial(
        "DigsiteFinished", [&] { ++interstitialAnswers; }, false));
    // Exactly one answer, given within the call although the show returned false.
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_TRUE(
        log.Contains(std::string("Exception upon calling to show INTERSTITIAL ad: ") + Ads::NotInitializedAccessError,
                     engine::LogLevel::Error));

    std::vector<bool> rewardedAnswers;
    EXPECT_NO_THROW(ads->ShowRewarded("Lab", [&](bool paid) { rewardedAnswers.push_back(paid); }));
    EXPECT_EQ(rewardedAnswers, std::vector<bool>{false});
    EXPECT_TRUE(
        log.Contains(std::string("Exception upon calling to show REWARDED ad: ") + Ads::NotInitializedAccessError,
                     engine::LogLevel::Error));
    EXPECT_EQ(network->ShowRequests(RewardedUnit), 0);
}

// Starts two waits, one for the package and one for its rewarded mediator, and checks that a late
// answer from another thread ends both.
TEST_F(AdsPackageTest, TheWaitEndsOnlyOnceTheNetworkAnswersOnAnyThread)
{
    network->ScriptInitialization(ScriptedAdNetwork::Initialization::Manual);
    network->SetCallbackThread(ScriptedAdNetwork::CallbackThread::Foreign);
    ads = MakeAds();
    auto wait = ads->WaitForInitialization();
    auto mediator = ads->GetRewardedMediator();
    // 120 frames of 0.1 s are 12 s of silence: the package's own wait has no limit there, unlike
    // the manager's start, which gives up after 10 s.
    Engine().RunFrames(120, 0.1);
    EXPECT_FALSE(wait.IsCompleted());
    EXPECT_FALSE(mediator.IsCompleted());

    network->CompleteInitialization();
    EXPECT_NE(network->LastCallbackThread(), std::this_thread::get_id());
    // Polled every half second.
    Engine().RunFrames(6, 0.1);
    // The six frames cover 0.6 s, just more than one polling interval, so at least one poll has
    // seen the answer.
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    ASSERT_TRUE(mediator.IsCompletedSuccessfully());
    EXPECT_EQ(mediator.Result()->AdUnitId(), RewardedUnit);
}

// The next allowed time is the later of the two cooldowns: 60 and 180 give 180, 500 and 180 give
// 500, and 60 and 0 give 60. A rewarded ad never brings an interstitial forward.
TEST_F(AdsPackageTest, TheInterstitialCooldownStartsOpenAndRewardedAdsOnlyEverLengthenIt)
{
    struct Case
    {
        float interstitialCooldown;
        float afterWatched;
        float expectedNext; // after an interstitial at 0, then a paid-out rewarded ad at 0
    } cases[] = {{60, 180, 180}, {500, 180, 500}, {60, 0, 60}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.interstitialCooldown);
        ads.reset();
        network = std::make_shared<ScriptedAdNetwork>();
        // Written before StartAds so that the package starts with the values of this case.
        remoteConfig->remote["AdAvailabilityConfig"] = nlohmann::json{
            {"InterstitialCooldown", c.interstitialCooldown},
            {"InterstitialCooldownAfterRewardedWatched", c.afterWatched},
            {"InterstitialCooldownAfterRewardedOffer", 0}}.dump();
        StartAds();
        // Times are compared relative to this point on the mediator's own clock, so time elapsed
        // in earlier cases does not matter.
        const float start = interstitial->Now();
        EXPECT_TRUE(ads->IsInterstitialImpressionAvailable());
        EXPECT_TRUE(ads->ShowInterstitial("LevelUpModal", nullptr, false));
        EXPECT_FALSE(ads->IsInterstitialImpressionAvailable());
        EXPECT_FLOAT_EQ(interstitial->NextImpressionTime() - start, c.interstitialCooldown);

        std::vector<bool> answers;
        ads->ShowRewarded("Lab", [&](bool paid) { answers.push_back(paid); });
        // A step of one millisecond delivers the reward almost at time 0; the tolerance of 0.01
        // below absorbs it.
        Step(0.001);
        ASSERT_EQ(answers, std::vector<bool>{true});
        EXPECT_NEAR(interstitial->NextImpressionTime() - start, c.expectedNext, 0.01);
    }
}

TEST_F(AdsPackageTest, ARewardedOfferWithAnAdPushesTheNextInterstitial)
{
    remoteConfig->remote["AdAvailabilityConfig"] = R"({"InterstitialCooldown": 60,
        "InterstitialCooldownAfterRewardedWatched": 180, "InterstitialCooldownAfterRewardedOffer": 30})";
    StartAds();
    const float start = interstitial->Now();
    // An offer made without an ad must leave the cooldown alone.
    ads->OnRewardedAdOffered(false);
    EXPECT_TRUE(ads->IsInterstitialImpressionAvailable());
    ads->OnRewardedAdOffered(true);
    EXPECT_FALSE(ads->IsInterstitialImpressionAvailable());
    // 30 and not 60: no interstitial has been shown, so only the offer's cooldown applies.
    EXPECT_FLOAT_EQ(interstitial->NextImpressionTime() - start, 30);
    // 31 frames of one second carry the clock just past those 30 seconds.
    Engine().RunFrames(31, 1.0);
    EXPECT_TRUE(ads->IsInterstitialImpressionAvailable());
}

// One revenue callback must yield two analytics events with identical parameters, and one
// impression record that also carries the placement.
TEST_F(AdsPackageTest, RevenueGoesOutTwiceWithOneListAndAsAnAdImpression)
{
    StartAds();
    // The ad stays open under manual control, so the revenue is raised while it is still showing.
    network->ScriptShow(InterstitialUnit, ScriptedAdNetwork::Show::Manual);
    ASSERT_TRUE(ads->ShowInterstitial("DigsiteFinished", nullptr, false));
    network->RaiseRevenue(InterstitialUnit, 0.0125);
    // Revenue is handled on the main thread, so the events exist only after this frame.
    Step();
    auto revenue = analytics->Named("ql_ad_impression_revenue");
    auto impression = analytics->Named("ad_impression");
    ASSERT_EQ(revenue.size(), 1u);
    ASSERT_EQ(impression.size(), 1u);
    EXPECT_EQ(revenue[0].Keys(),
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value"}));
    // The key lists must match in order as well as in content, since they are compared as vectors.
    EXPECT_EQ(revenue[0].Keys(), impression[0].Keys());
    for (const auto& key : revenue[0].Keys())
        EXPECT_EQ(revenue[0].Find(key)->ToString(), impression[0].Find(key)->ToString());
    EXPECT_EQ(revenue[0].Text("ad_platform"), "MaxSdk");
    EXPECT_EQ(revenue[0].Text("ad_source"), ScriptedAdNetwork::NetworkName);
    EXPECT_EQ(revenue[0].Text("ad_unit_name"), InterstitialUnit);
    EXPECT_EQ(revenue[0].Text("ad_format"), "interstitial");
    EXPECT_EQ(revenue[0].Text("currency"), "USD");
    EXPECT_DOUBLE_EQ(revenue[0].Number("value"), 0.0125);
    ASSERT_EQ(analytics->impressions.size(), 1u);
    EXPECT_DOUBLE_EQ(analytics->impressions[0].value, 0.0125);
    EXPECT_EQ(analytics->impressions[0].currency, "USD");
    EXPECT_EQ(analytics->impressions[0].unitId, InterstitialUnit);
    // The placement given to ShowInterstitial is remembered until the revenue arrives;
    // RaiseRevenue passes only the unit and the value.
    EXPECT_EQ(analytics->impressions[0].placement, "DigsiteFinished");
}
