/*
 * Checks the ad policy from start to reporting: initialisation and consent, the interstitial gate,
 * rewarded shows and offers, and the daily hurry limit. A test scripts the network, drives the
 * manager, runs frames so that posted answers arrive, then reads the network's call log, the
 * analytics events and the save data. The save data is static and the logs grow during a test, so
 * table-driven cases set the fields they depend on and compare counts with those taken before the
 * case.
 */
#include "AdsManagerTestSupport.h"
#include "balance/GameBalanceManager.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "framework/build-setup/BuildSettings.h"
#include "prompts/legacy-consent/IPrivacyPolicyGDPR.h"
#include "support/LoopbackServer.h"

#include <cstdlib>

using namespace adstest;
using Cretavale::AdsManager;
using Cretavale::RewardedAdContext;
using Cretavale::SaveManager;
using sdk::ScriptedAdNetwork;

TEST_F(AdsManagerTest, InitStartsThePackageOverTheAdsTableAndEndsOnceBothMediatorsAreThere)
{
    // Set before Init because the start reads it; the refusal is what makes the expected flag
    // false.
    SaveManager::playerData.consentStatus = QuillGames::ConsentStatus::Refused;
    auto init = Manager()->Init(provider, remoteConfig, nullptr);
    EXPECT_FALSE(init.IsCompleted()) << "the network answers on the main thread";
    AwaitFrames(init);
    EXPECT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_TRUE(Manager()->GetRewardedMediator());
    EXPECT_TRUE(Manager()->GetInterstitialMediator());
    EXPECT_FALSE(Manager()->IsAdPlaying());
    // The legacy answer decides the flags while no consent platform is registered.
    EXPECT_EQ(network->CallsStartingWith("SetHasUserConsent"), std::vector<std::string>{"SetHasUserConsent(false)"});
    // The shipped build configuration is a production one.
    EXPECT_EQ(network->Calls().front(), "SetCreativeDebuggerEnabled(false)");
    // The value comes from the remote table the fixture installed, which shows that Init read it.
    EXPECT_EQ(Manager()->Config().InterstitialFreeGameSessions, 2);
}

// Begun from a next-frame resumption, as a start row is: the network's answer is posted to the main thread, and
// the start goes on in the frame that took it instead of polling a frame later.
TEST_F(AdsManagerTest, ANetworkThatAnswersAtOnceEndsInitInTheFrameThatBeganIt)
{
    // Both start at -1 and would compare equal if the row never ran; the completion assertion
    // before the comparison rules that out.
    int64_t begunIn = -1;
    int64_t endedIn = -1;
    // The coroutine uses its captures through this closure object, so the lambda has to stay alive
    // until the run has finished. Calling a temporary lambda here would leave it with dangling
    // captures.
    auto row = [&]() -> engine::Task<void>
    {
        co_await engine::NextFrame();
        begunIn = engine::Time::frameCount();
        co_await Manager()->Init(provider, remoteConfig, nullptr);
        endedIn = engine::Time::frameCount();
    };
    auto run = row();
    AwaitFrames(run);
    ASSERT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(endedIn, begunIn);
    EXPECT_TRUE(Manager()->GetRewardedMediator());
}

// The stored answer is Agreed, which would normally send flags, so the empty call lists can only
// come from the platform handling consent itself.
TEST_F(AdsManagerTest, AConsentPlatformThatHandlesConsentKeepsTheFlagsAway)
{
    struct Platform final : Cretavale::AdsSeams::IConsentPlatformState
    {
        bool IsCMPAvailable() const override { return true; }
    };
    // Registered after SetUp, it takes the place of the fixture's NoConsentForm, and it has to be
    // there before the manager starts.
    ServiceLocator::GameServices::RegisterService<Cretavale::AdsSeams::IConsentPlatformState>(
        std::make_shared<Platform>());
    SaveManager::playerData.consentStatus = QuillGames::ConsentStatus::Agreed;
    StartManager();
    EXPECT_TRUE(network->CallsStartingWith("SetHasUserConsent").empty());
    EXPECT_TRUE(network->CallsStartingWith("SetDoNotSell").empty());
}

namespace
{
// The privacy service's stored answer, changed as the settings' privacy choices would.
struct FakePrivacyPolicy final : QuillGames::IPrivacyPolicyGDPR
{
    // What GetConsent returns. A test may set it directly before the start, which raises no event.
    QuillGames::ConsentStatus status = QuillGames::ConsentStatus::NotAnswered;
    engine::Event<> changed;

    std::string LocalizedPopupTitle() const override { return {}; }
    std::string LocalizedPopupBody() const override { return {}; }
    std::string LocalizedAgreeButtonLabel() const override { return {}; }
    std::string LocalizedRefuseButtonLabel() const override { return {}; }
    std::string LocalizedPrivacyPolicyLabel() const override { return {}; }
    std::string LocalizedTermsOfServiceLabel() const override { return {}; }
    std::string PrivacyPolicyLink() const override { return {}; }
    std::string TermsOfServiceLink() const override { return {}; }
    engine::SubscriptionId AddOnConsentChanged(std::function<void()> handler) override
    {
        // Release hands over the bare id and gives up the owning handle; otherwise the handler
        // would be dropped when the temporary handle dies at the end of this statement.
        return changed.Subscribe(std::move(handler)).Release();
    }
    void RemoveOnConsentChanged(engine::SubscriptionId id) override { changed.Unsubscribe(id); }
    engine::Task<QuillGames::ConsentStatus> GetConsent() override { co_return status; }
    engine::Task<void> SetConsent(bool agree) override
    {
        auto next = agree ? QuillGames::ConsentStatus::Agreed : QuillGames::ConsentStatus::Refused;
        // Compared before the assignment, so giving the same answer twice raises no event.
        bool differs = next != status;
        // Stored before the event is raised, so a handler that calls GetConsent sees the new
        // answer.
        status = next;
        if (differs)
            changed.Invoke();
        co_return;
    }
};
} // namespace

// Runs three pairs of old-save and stored answers through a full start, then flips the answer and
// flips it back. In the first two the pair disagrees, so the expected call shows which source won.
TEST_F(AdsManagerTest, ThePrivacyServicesCurrentAnswerReachesTheNetworkBothWays)
{
    struct Case
    {
        QuillGames::ConsentStatus legacy, stored;
        const char* atStart;
    } cases[] = {
        // An older save said yes and the player has refused since: the refusal holds.
        {QuillGames::ConsentStatus::Agreed, QuillGames::ConsentStatus::Refused, "SetHasUserConsent(false)"},
        {QuillGames::ConsentStatus::Refused, QuillGames::ConsentStatus::Agreed, "SetHasUserConsent(true)"},
        // No answer stored yet: the older save's answer stands in.
        {QuillGames::ConsentStatus::Agreed, QuillGames::ConsentStatus::NotAnswered, "SetHasUserConsent(true)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.atStart);
        // The framework has already run SetUp once and will run TearDown after the body. Tearing
        // down first keeps the pairs matched while each case gets a new start.
        TearDown();
        SetUp();
        auto privacy = std::make_shared<FakePrivacyPolicy>();
        privacy->status = c.stored;
        // The service must be registered before StartManager, since the first flag sent already
        // depends on its answer.
        ServiceLocator::GameServices::RegisterService<QuillGames::IPrivacyPolicyGDPR>(privacy);
        SaveManager::playerData.consentStatus = c.legacy;
        // The calls of this case only (the scripted network keeps every call of the test).
        const size_t before = network->CallsStartingWith("SetHasUserConsent").size();
        auto consentCalls = [&]
        {
            auto calls = network->CallsStartingWith("SetHasUserConsent");
            // Skips the entries counted before the case: with 3 earlier calls, the list begins at
            // the fourth.
            return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end());
        };
        StartManager();
        EXPECT_EQ(consentCalls(), std::vector<std::string>{c.atStart});

        // Every later change, either way, reaches the network.
        const bool agreedAtStart = std::string(c.atStart) == "SetHasUserConsent(true)";
        // The opposite of the starting answer, so the fake sees a difference and raises its event.
        AwaitFrames(privacy->SetConsent(!agreedAtStart));
        Step();
        // The sale flag is the inverse of consent: a player who agreed at the start has just
        // refused, so "do not sell" becomes true.
        EXPECT_EQ(network->CallsStartingWith("SetDoNotSell").back(),
                  agreedAtStart ? "SetDoNotSell(true)" : "SetDoNotSell(false)");
        AwaitFrames(privacy->SetConsent(agreedAtStart));
        Step();
        // Three calls in order: the start, the flip and the flip back. A start of true reads true,
        // false, true; a repeated or lost call would change the list.
        EXPECT_EQ(consentCalls(),
                  (std::vector<std::string>{c.atStart,
                                            agreedAtStart ? "SetHasUserConsent(false)" : "SetHasUserConsent(true)",
                                            c.atStart}));
    }
}

TEST_F(AdsManagerTest, TheStartDoesNotWaitForEverForANetworkThatNeverAnswers)
{
    // With manual initialisation the network stays silent until CompleteInitialization is called
    // further down.
    network->ScriptInitialization(ScriptedAdNetwork::Initialization::Manual);
    engine::ScopedLogCapture log;
    auto init = Manager()->Init(provider, remoteConfig, nullptr);
    // 36 frames of 0.25 s make 9 s, still under the 10 s limit. The 8 frames after the check add 2
    // s and carry the total to 11 s, past it.
    Engine().RunFrames(9 * 4, 0.25);
    EXPECT_FALSE(init.IsCompleted());
    Engine().RunFrames(8, 0.25);
    // Giving up is a normal completion, not a fault, so the caller's start sequence continues.
    ASSERT_TRUE(init.IsCompletedSuccessfully());
    EXPECT_TRUE(
        log.Contains("The ad network did not initialize within 10 s; the game goes on without ads until it does",
                     engine::LogLevel::Warning));

    // Without ads: nothing shows, a rewarded show ends at once as not paid out.
    EXPECT_FALSE(Manager()->HasRewardedAvailable());
    Manager()->ShowInterstitial("DigsiteFinished");
    EXPECT_FALSE(Manager()->IsAdPlaying());
    std::vector<bool> finished;
    auto listener = Manager()->onAdDidFinish().Subscribe([&](bool paid) { finished.push_back(paid); });
    Manager()->ShowDoubleOfflineIncomeRewardedVideo();
    // No frame runs between the show and this check: the listener has to be answered within the
    // call.
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_FALSE(Manager()->IsAdPlaying());
    EXPECT_EQ(analytics->Named("rewarded_video_fail").size(), 1u);

    // The network answers late: the ads come then.
    network->CompleteInitialization();
    // Completion only queues the work; the mediators are made and their loads answered over the
    // following frames, up to 200 of them here.
    ASSERT_TRUE(RunUntil([&] { return Manager()->HasRewardedAvailable(); }, 200));
    EXPECT_TRUE(Manager()->GetInterstitialMediator());
}

// A configuration error is reported differently from a silent network: the task faults instead of
// completing with a warning.
TEST_F(AdsManagerTest, APackageThatCannotStartFailsInit)
{
    network->SetBuiltInUnits(std::nullopt);
    auto init = Manager()->Init(provider, remoteConfig, nullptr);
    // Checked before a frame has run, so the failure must surface inside the call to Init itself.
    ASSERT_TRUE(init.IsCompleted());
    ASSERT_TRUE(init.IsFaulted());
    try
    {
        // Result rethrows the exception the task holds. IsFaulted was asserted above, so the catch
        // block is certain to be reached if the type matches.
        init.Result();
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "MaxMediator InterstitialUnitId missing in Build Config.");
    }
}

TEST_F(AdsManagerTest, TheBuildsKeyAndUnitsReachTheNetworkAndTheKeyNoLogLine)
{
    // A long run of one letter will not turn up in a log line by chance, so a match below means
    // the key was written out.
    const std::string key(86, 'K');
    ::setenv("CRETAVALE_MAX_SDK_KEY", key.c_str(), 1);
    ::setenv("CRETAVALE_MAX_INTERSTITIAL_UNIT_ID_ANDROID", "build-interstitial", 1);
    ::setenv("CRETAVALE_MAX_REWARDED_UNIT_ID_ANDROID", "build-rewarded", 1);
    // Capture begins before Init so that the lines logged during the start are included.
    engine::ScopedLogCapture log;
    auto init = Manager()->Init(provider, remoteConfig, nullptr);
    AwaitFrames(init);
    ::unsetenv("CRETAVALE_MAX_SDK_KEY");
    ::unsetenv("CRETAVALE_MAX_INTERSTITIAL_UNIT_ID_ANDROID");
    ::unsetenv("CRETAVALE_MAX_REWARDED_UNIT_ID_ANDROID");
    // The variables stay set until Init has finished and are removed before the checks, so a
    // failing expectation cannot leave them behind for later tests.
    EXPECT_EQ(network->SdkKey(), key);
    // The fixture lent the network its own units, such as "test-rewarded"; the environment's
    // values win over them.
    EXPECT_EQ(Manager()->GetRewardedMediator()->AdUnitId(), "build-rewarded");
    EXPECT_EQ(Manager()->GetInterstitialMediator()->AdUnitId(), "build-interstitial");
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find(key), std::string::npos) << entry.message;
}

// The first row meets the conditions at their edges, the next five break one each, and the last
// breaks them together. A failing row therefore names the condition that is no longer checked.
TEST_F(AdsManagerTest, TheInterstitialGateNeedsEveryCondition)
{
    StartManager();
    struct Case
    {
        const char* what;
        bool onboardingDone;
        int session;
        bool noAds;
        double secondsIntoSession;
        int revealed;
        bool open;
    } cases[] = {
        {"all met", true, 3, false, 181, 10, true},
        {"onboarding under way", false, 3, false, 181, 10, false},
        {"a free session", true, 2, false, 181, 10, false},
        {"no ads bought", true, 3, true, 181, 10, false},
        {"session too young", true, 3, false, 179, 10, false},
        {"too few fossils", true, 3, false, 181, 9, false},
        {"nothing met", false, 1, true, 10, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        tutorial->finished = c.onboardingDone;
        auto& session = SaveManager::userInfoSaveData;
        session.sessionsPlayed = c.session;
        session.hasNoAds = c.noAds;
        // Recomputed for each case relative to now. The values 181 and 179 lie one second to
        // either side of the configured 180.
        session.lastSessionStartTime = engine::DateTime::Now() - engine::TimeSpan::FromSeconds(c.secondsIntoSession);
        // 10 is exactly the configured minimum and passes, while 9 fails: the comparison includes
        // the limit.
        fossils->revealed = c.revealed;
        EXPECT_EQ(Manager()->CanShowInterstitials(), c.open);

        // The network counts requests over the whole test, so the case compares against the count
        // before it.
        const int shows = network->ShowRequests(InterstitialUnit);
        // An ad is ready in every case, so a show that does not happen is the gate's doing and not
        // a lack of ads.
        network->SetReady(InterstitialUnit, false, true);
        // Without this the show made by the first case would start a cooldown that could block
        // later ones for another reason.
        Manager()->GetInterstitialMediator()->SetCooldownTime(0);
        Manager()->ShowInterstitial("DigsiteFinished");
        EXPECT_EQ(network->ShowRequests(InterstitialUnit), shows + (c.open ? 1 : 0));
        // Lets an ad that was shown close before the next case begins.
        Step();
    }
    // The fossils are asked for as the inventory counts them: revealed, of every dinosaur.
    EXPECT_EQ(fossils->asked.back(), std::make_tuple(true, false, -1));
}

// Separates three ends of a show: closed after display, failed to display, and never begun for
// lack of an ad. Only the first may raise the saved counter.
TEST_F(AdsManagerTest, OnlyAnInterstitialSeenAndClosedCountsAsWatched)
{
    StartManager();
    struct Case
    {
        const char* what;
        bool loaded;
        ScriptedAdNetwork::Show outcome;
        int watched;
    } cases[] = {
        {"closed", true, ScriptedAdNetwork::Show::Close, 1},
        {"failed to display", true, ScriptedAdNetwork::Show::DisplayFail, 0},
        {"refused without an ad", false, ScriptedAdNetwork::Show::Close, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int before = SaveManager::userInfoSaveData.GetInterstitialAdsWatched();
        network->ScriptShow(InterstitialUnit, c.outcome);
        // Manual loads keep the network from filling the unit by itself, so the readiness set on
        // the next line stays as the case wants it.
        network->ScriptLoads(InterstitialUnit, {ScriptedAdNetwork::Load::Manual});
        network->SetReady(InterstitialUnit, false, c.loaded);
        Manager()->GetInterstitialMediator()->SetCooldownTime(0);
        Manager()->ShowInterstitial("FossilRevealNewFossil");
        // A display failure arrives only with the next Step, so until then that show counts as
        // playing, just like one that succeeds.
        EXPECT_EQ(Manager()->IsAdPlaying(), c.loaded);
        Step();
        EXPECT_FALSE(Manager()->IsAdPlaying());
        EXPECT_EQ(SaveManager::userInfoSaveData.GetInterstitialAdsWatched(), before + c.watched);
    }
    // One case of the three counted, so the analytics property stands at 1; the two failures did
    // not push a new value.
    EXPECT_EQ(analytics->properties["interstitialAds_watched"], "1");
}

// Ties each context to the location sent to the network and to the location and subType sent to
// analytics. Two contexts share "MuseumPanel", so only the subType tells their reports apart.
TEST_F(AdsManagerTest, EachRewardedContextPlaysAtItsLocationAndReportsItsEnd)
{
    StartManager();
    struct Case
    {
        RewardedAdContext context;
        const char* location;
        const char* subType;
    } cases[] = {
        {RewardedAdContext::MORE_ENERGY, "NoEnergy", "digsite-3"},
        {RewardedAdContext::DOUBLE_OFFLINE_INCOME, "DoubleOfflineIncome", "OfflineIncome"},
        {RewardedAdContext::VISITORS_BOOST, "MuseumPanel", "VisitorsBoost"},
        {RewardedAdContext::HURRY_LAB, "Lab", "HurryLab"},
        {RewardedAdContext::HURRY_DECOR, "Decoration", "HurryDecorationConstruction"},
        {RewardedAdContext::FAMOUS_VISITOR, "MuseumPanel", "FamousVisitor"},
    };
    // Collects each end in order. The subscription handle is kept in a local because the listener
    // lasts as long as the handle.
    std::vector<bool> finished;
    auto listener = Manager()->onAdDidFinish().Subscribe([&](bool paid) { finished.push_back(paid); });
    int watched = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.location);
        network->SetReady(RewardedUnit, true, true);
        // The digsite id is passed for each context, but only MORE_ENERGY is expected to report it
        // as its subType; the others keep their fixed names.
        Manager()->ShowRewardedVideo(c.context, "digsite-3");
        EXPECT_TRUE(Manager()->IsAdPlaying());
        EXPECT_EQ(network->CallsStartingWith("ShowRewardedAd").back(),
                  std::string("ShowRewardedAd(test-rewarded, ") + c.location + ")");
        // The reward and the close arrive on this step. Before it the ad counts as playing, after
        // it the end has been reported.
        Step();
        EXPECT_FALSE(Manager()->IsAdPlaying());
        auto complete = analytics->Named("rewarded_video_complete").back();
        EXPECT_EQ(complete.Keys(), (std::vector<std::string>{"location", "subType"}));
        EXPECT_EQ(complete.Text("location"), c.location);
        EXPECT_EQ(complete.Text("subType"), c.subType);
        ++watched;
    }
    // One paid end for each of the six cases, with no duplicates and no failures among them.
    EXPECT_EQ(finished, std::vector<bool>(std::size(cases), true));
    EXPECT_EQ(SaveManager::userInfoSaveData.GetRewardedAdsWatched(), watched);
    EXPECT_EQ(analytics->properties["rewardedAds_watched"], std::to_string(watched));

    // Closed before the reward, or with no ad at all: reported as a failure.
    network->ScriptShow(RewardedUnit, ScriptedAdNetwork::Show::Close);
    network->SetReady(RewardedUnit, true, true);
    Manager()->ShowVisitorsBoostRewardedVideo();
    Step();
    // Stops the automatic reload, so the unit remains empty for the show that should find no ad.
    network->ScriptLoads(RewardedUnit, {ScriptedAdNetwork::Load::Manual});
    network->SetReady(RewardedUnit, true, false);
    Manager()->ShowFamousVisitorRewardedVideo();
    // No step is needed after the last show: with no ad available the failure is reported within
    // the call, whereas the closed ad above needed one.
    auto failures = analytics->Named("rewarded_video_fail");
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].Keys(), (std::vector<std::string>{"status", "location", "subType"}));
    EXPECT_EQ(failures[0].Text("status"), "unkown");
    EXPECT_EQ(failures[0].Text("subType"), "VisitorsBoost");
    EXPECT_EQ(failures[1].Text("subType"), "FamousVisitor");
    // Six paid ends and two failures make eight: a failed show also answers its listeners exactly
    // once.
    EXPECT_EQ(finished.size(), std::size(cases) + 2);
    EXPECT_FALSE(finished.back());
    EXPECT_FALSE(Manager()->IsAdPlaying());
}

// Runs an offer and then a full paid-out show through the manager, and requires the interstitial
// mediator's next allowed time to stay the same value.
TEST_F(AdsManagerTest, ARewardedAdWatchedOrOfferedLeavesTheInterstitialCooldownAsItWas)
{
    StartManager();
    auto& mediator = Manager()->GetInterstitialMediator();
    const float next = mediator->NextImpressionTime();
    network->SetReady(RewardedUnit, true, true);
    Manager()->OfferHurryDecorationRewardedVideo();
    Manager()->ShowHurryDecorationRewardedVideo();
    Step();
    // Proves that the ad really played to its end; otherwise the unchanged time would say nothing.
    EXPECT_EQ(analytics->Named("rewarded_video_complete").size(), 1u);
    EXPECT_EQ(mediator->NextImpressionTime(), next);
}

// Uses a real HTTP client against a local server, because the reported status depends on an actual
// connectivity request. Offline outranks the ad state: both unreachable rows expect "Offline",
// whether or not an ad is loaded.
TEST_F(AdsManagerTest, AnOfferReportsOfflineSuccessOrNoAdAfterItsConnectivityCheck)
{
    testsupport::LoopbackServer server;
    server.Server().Get("/generate_204",
                        [](const httplib::Request&, httplib::Response& res)
                        {
                            res.status = 204;
                            // No kept-alive connection for the server to wait on when it stops.
                            res.set_header("Connection", "close");
                        });
    ASSERT_TRUE(server.Start());
    // Kept in the fixture's member, so TearDown shuts the client down after the test body has
    // ended.
    http = std::make_shared<engine::HttpClient>();
    Cretavale::GameBalanceManager::LoadAtStart();
    // One ad used out of a limit of three gives the "2" expected for adsLeft below.
    SaveManager::userInfoSaveData.hurryAdCounter = 1;
    // A refresh date still ahead keeps that count in force; once it has passed, the full limit
    // would be reported.
    SaveManager::userInfoSaveData.hurryAdRefreshDate = engine::DateTime::Now() + engine::TimeSpan::FromHours(3);

    struct Case
    {
        const char* what;
        bool reachable;
        bool loaded;
        const char* status;
    } cases[] = {
        {"online with an ad", true, true, "success"},
        {"online without an ad", true, false, "NoAd"},
        {"offline with an ad", false, true, "Offline"},
        {"offline without an ad", false, false, "Offline"},
    };
    StartManager();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Exchanged after the manager has started, so the check has to take the URL in force at
        // the time of the offer.
        UsePlatforms(http, c.reachable ? server.Url("/generate_204") : testsupport::LoopbackServer::RefusedUrl());
        network->SetReady(RewardedUnit, true, c.loaded);
        const size_t before = analytics->Named("rewarded_video_offered").size();
        Manager()->OfferHurryLabRewardedVideo();
        // Taken right after the offer, because the next offer replaces it with its own report.
        auto report = Manager()->LastOfferReport();
        // The request is real input and output, so its frame count is not fixed. The wait runs
        // until the report is complete, with 2000 as the upper bound.
        ASSERT_TRUE(RunUntil([&] { return report.IsCompleted(); }, 2000));
        auto offers = analytics->Named("rewarded_video_offered");
        // Exactly one new event per offer, which also makes back() the event of this case.
        ASSERT_EQ(offers.size(), before + 1);
        EXPECT_EQ(offers.back().Keys(),
                  (std::vector<std::string>{"status", "location", "subType", "adsLeft", "speeduptime"}));
        EXPECT_EQ(offers.back().Text("status"), c.status);
        EXPECT_EQ(offers.back().Text("location"), "Lab");
        EXPECT_EQ(offers.back().Text("subType"), "HurryLab");
        EXPECT_EQ(offers.back().Text("adsLeft"), "2");
        EXPECT_EQ(offers.back().Text("speeduptime"), "30");
    }

    // Other contexts carry no hurry figures.
    Manager()->OfferNoEnergyRewardedVideo("digsite-1");
    auto report = Manager()->LastOfferReport();
    ASSERT_TRUE(RunUntil([&] { return report.IsCompleted(); }, 2000));
    auto last = analytics->Named("rewarded_video_offered").back();
    // The exact key list shows that adsLeft and speeduptime are left out entirely, not sent empty.
    EXPECT_EQ(last.Keys(), (std::vector<std::string>{"status", "location", "subType"}));
    EXPECT_EQ(last.Text("location"), "NoEnergy");
    EXPECT_EQ(last.Text("subType"), "digsite-1");
}

// The number left is the limit minus the count, never below 0, while the refresh date lies ahead.
// Once it has passed, the old count is ignored: 3 - 1 gives 2, 3 - 7 gives 0, and a count of 50
// past the date gives 3.
TEST_F(AdsManagerTest, TheHurryLimitIsAWindowOfOneDayFromItsRefreshDate)
{
    Cretavale::GameBalanceManager::LoadAtStart();
    StartManager();
    // The expected values in the table rest on this limit, so a changed balance stops the test
    // here instead of failing row by row.
    ASSERT_EQ(Manager()->GetTotalHurryLabAdsLimit(), 3);
    struct Case
    {
        const char* what;
        double hoursToRefresh;
        int counter;
        int left;
    } cases[] = {
        {"inside the window", 5, 1, 2},
        {"all used", 5, 3, 0},
        {"a lowered limit", 5, 7, 0},
        {"past the refresh date", -1, 3, 3},
        {"past it with a large count", -0.01, 50, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& session = SaveManager::userInfoSaveData;
        session.hurryAdCounter = c.counter;
        // Negative hours put the date in the past; -0.01 is 36 seconds ago.
        session.hurryAdRefreshDate = engine::DateTime::Now() + engine::TimeSpan::FromHours(c.hoursToRefresh);
        EXPECT_EQ(Manager()->GetHurryLabAdsLeft(), c.left);
        EXPECT_EQ(Manager()->HasRewardedHurryVideoAd(), c.left > 0);
        // Asking for the ads left must not move the date, even when the window has already ended.
        EXPECT_EQ(Manager()->GetHurryLabRefreshDate(), session.hurryAdRefreshDate);
    }
}

#if CRETAVALE_DEV_BUILD
// With the switch on, a show pays out within the call and reports completion as a watched ad
// would, yet the network gets no request.
TEST_F(AdsManagerTest, TheSkipSwitchOfDevelopmentBuildsPaysOutWithoutTheNetwork)
{
    ::setenv("CRETAVALE_SKIP_VIDEO_ADS", "1", 1);
    StartManager();
    ::unsetenv("CRETAVALE_SKIP_VIDEO_ADS");
    // The variable is already removed, so the switch was read during the start and is held by the
    // manager.
    ASSERT_TRUE(Manager()->skipVideoAd);
    std::vector<bool> finished;
    auto listener = Manager()->onAdDidFinish().Subscribe([&](bool paid) { finished.push_back(paid); });
    Manager()->ShowHurryLabRewardedVideo();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(network->ShowRequests(RewardedUnit), 0);
    EXPECT_EQ(analytics->Named("rewarded_video_complete").size(), 1u);
    EXPECT_FALSE(Manager()->IsAdPlaying());

    // The switch can also be changed while running: the next show goes to the network again, which
    // raises its request count from 0 to 1.
    Manager()->skipVideoAd = false;
    Manager()->ShowHurryLabRewardedVideo();
    EXPECT_EQ(network->ShowRequests(RewardedUnit), 1);
}
#endif
