/*
 * Drives the rewarded and interstitial mediators against the scripted network and checks what
 * callers, analytics, music and the database get from each kind of ending. A show is answered
 * through its callback: at once when it is refused or the network throws, otherwise when a later
 * event is handled in a frame, so a test raises an event and then calls Step. Scripts set the
 * network's behaviour per unit; with Manual nothing happens until the test completes the load or
 * raises the event. Where a test builds a second package in a loop, the analytics recorder is
 * carried over.
 */
#include "AdsTestSupport.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <regex>

using namespace adstest;
using QuillGames::MaxMediator::AdTypeMediator;
using QuillGames::MaxMediator::InterstitialOutcome;
using sdk::ScriptedAdNetwork;

namespace
{
class MediatorTest : public AdsTest
{
protected:
    // Runs frames of `frame` seconds until the unit has been asked to load `count` times; the game time of each
    // request after the first.
    std::vector<double> LoadTimes(const std::string& unit, int count, double frame = 0.25)
    {
        std::vector<double> times;
        // Requests made before the call are not counted. Times fall on frame boundaries, so a
        // retry due between two frames is read up to one frame late, and two requests in the same
        // frame would give one entry.
        int seen = network->LoadRequests(unit);
        // 4000 frames of 0.25 s are 1000 s of game time, well over the 254 s that eight retries
        // take (2+4+8+16+32+64+64+64). On running out the list comes back short, so callers check
        // its size first.
        for (int i = 0; i < 4000 && static_cast<int>(times.size()) < count; ++i)
        {
            Step(frame);
            if (network->LoadRequests(unit) > seen)
            {
                seen = network->LoadRequests(unit);
                times.push_back(engine::Time::time());
            }
        }
        return times;
    }
    // Counts from the start of the test, across a restart of the run, as the recorder outlives it.
    size_t Impressions() const { return analytics->Named("ql_ads_impression").size(); }
};
} // namespace

TEST_F(MediatorTest, FailedLoadsRetryAfterTwoToSixtyFourSecondsOfGameTimeAndASuccessStartsOver)
{
    for (bool isRewarded : {true, false})
    {
        SCOPED_TRACE(isRewarded ? "rewarded" : "interstitial");
        ads.reset();
        network = std::make_shared<ScriptedAdNetwork>();
        const std::string unit = isRewarded ? RewardedUnit : InterstitialUnit;
        // Scripted before StartAds, because the first load is part of the start. The single entry
        // keeps answering the loads that follow until another script is set.
        network->ScriptLoads(unit, {ScriptedAdNetwork::Load::Fail});
        StartAds();
        ASSERT_EQ(network->LoadRequests(unit), 1);
        const double failedAt = engine::Time::time();

        std::vector<double> times = LoadTimes(unit, 8);
        ASSERT_EQ(times.size(), 8u);
        // The wait doubles with each failure in a row and stops growing at 64 s: the sixth failure
        // gives 64, and so do the seventh and eighth.
        const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
        double previous = failedAt;
        for (size_t i = 0; i < times.size(); ++i)
        {
            // The failure reaches the mediator in the frame of the load (the network's answer is posted to the main
            // thread and taken in that frame); the retry resumes on a frame boundary. The times carry the start's
            // 1/60 s frames, so a wait of exactly its length may read a hair short.
            EXPECT_GE(times[i] - previous, expected[i] - 1e-6) << i;
            EXPECT_LE(times[i] - previous, expected[i] + 0.6) << i;
            previous = times[i];
        }
        // The eighth retry has failed too, and its failure has reached the mediator.
        const int attempts = isRewarded ? rewarded->RetryAttempt() : interstitial->RetryAttempt();
        // The first load and eight retries make nine failures; the count goes on past the point
        // where the wait stops growing.
        EXPECT_EQ(attempts, 9);
        auto failures = analytics->Named("ql_ads_cache_completed");
        std::erase_if(failures, [&](const auto& e) { return e.Number("qcache_completed") != 0; });
        // A lower bound, because the recorder still holds the rewarded pass's failures when the
        // interstitial pass gets here.
        EXPECT_GE(failures.size(), 8u);

        // A success sets the count back: the next failure waits 2 s again.
        network->ScriptLoads(unit, {ScriptedAdNetwork::Load::Succeed});
        // The wait of 64 s after the ninth failure is still running, so LoadTimes has to play it
        // out before the successful load is asked for.
        ASSERT_EQ(LoadTimes(unit, 1).size(), 1u);
        Step();
        EXPECT_EQ(isRewarded ? rewarded->RetryAttempt() : interstitial->RetryAttempt(), 0);
        // Takes the loaded ad away, scripts a failure and asks for a load by hand. That request is
        // made before LoadTimes starts counting, so the one time it returns is that of the retry.
        network->SetReady(unit, isRewarded, false);
        network->ScriptLoads(unit, {ScriptedAdNetwork::Load::Fail});
        if (isRewarded)
            rewarded->LoadRewardedAd();
        else
            interstitial->LoadInterstitial();
        const double again = engine::Time::time();
        auto next = LoadTimes(unit, 1);
        ASSERT_EQ(next.size(), 1u);
        EXPECT_GE(next[0] - again, 2);
        EXPECT_LE(next[0] - again, 2.6);
    }
}

TEST_F(MediatorTest, AnInterstitialInsideTheCooldownIsRefusedUnlessBypassed)
{
    StartAds();
    int answers = 0;
    ASSERT_TRUE(interstitial->Show(
        "DigsiteFinished", [&] { ++answers; }, false));
    Step();
    EXPECT_EQ(answers, 1) << "answered when it closed";
    EXPECT_EQ(interstitial->LastOutcome(), InterstitialOutcome::Closed);
    Step(); // the next ad loads on closing
    ASSERT_TRUE(interstitial->HasInterstitialLoaded());

    {
        engine::ScopedLogCapture log;
        // The first ad has only just been shown, so this one falls inside the cooldown although an
        // ad is loaded. The refusal answers the caller within the call, without a frame.
        EXPECT_FALSE(interstitial->Show(
            "DigsiteDigAgain", [&] { ++answers; }, false));
        EXPECT_EQ(answers, 2) << "answered at once";
        EXPECT_EQ(interstitial->LastOutcome(), InterstitialOutcome::Refused);
        EXPECT_TRUE(log.Contains("MaxSdk LoadInterstitial"));
    }
    auto lost = analytics->Named("ql_ads_lost_impression");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].Keys(), (std::vector<std::string>{"qadlocation", "qadtype"}));
    EXPECT_EQ(lost[0].Text("qadlocation"), "DigsiteDigAgain");
    EXPECT_EQ(lost[0].Text("qadtype"), "interstitial");
    EXPECT_EQ(network->ShowRequests(InterstitialUnit), 1);

    EXPECT_TRUE(interstitial->Show(
        "DigsiteDigAgain", [&] { ++answers; }, true));
    EXPECT_EQ(network->ShowRequests(InterstitialUnit), 2);
    Step();
    EXPECT_EQ(answers, 3);

    // 60 s after the last impression the cooldown is over.
    Engine().RunFrames(59, 1.0);
    // 59 s and a short frame or two fall just short of 60 s; the 1 s frame further down passes it.
    Step();
    // IsInterstitialOnCooldown is false while the wait still runs and true once it is over, when a
    // show without bypass is accepted again. Read it as "may show", not as "must wait".
    EXPECT_FALSE(interstitial->IsInterstitialOnCooldown());
    Step(1.0);
    EXPECT_TRUE(interstitial->IsInterstitialOnCooldown());
    EXPECT_TRUE(interstitial->Show("LevelUpModal", nullptr, false));
}

TEST_F(MediatorTest, ACallerRefusedForWantOfAnAdIsAnsweredOnceAndNotAgainByALaterAd)
{
    // The load stays open until CompleteLoad, so the first show finds no ad.
    network->ScriptLoads(InterstitialUnit, {ScriptedAdNetwork::Load::Manual});
    StartAds();
    int first = 0, second = 0;
    EXPECT_FALSE(interstitial->Show(
        "FossilRevealNewFossil", [&] { ++first; }, false));
    EXPECT_EQ(first, 1);
    network->CompleteLoad(InterstitialUnit, true);
    Step();
    EXPECT_TRUE(interstitial->Show(
        "FossilRevealNewFossil", [&] { ++second; }, false));
    Step();
    // Still 1: a refused callback left among the pending ones would be called again when the
    // second ad closes.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(MediatorTest, OneOutcomeAnswersEveryPendingCallbackAndAPaidOutAdAnswersTrueOnce)
{
    StartAds();
    // Manual keeps the first ad open, so both callbacks are waiting when the reward arrives.
    network->ScriptShow(RewardedUnit, ScriptedAdNetwork::Show::Manual);
    std::vector<std::pair<int, bool>> answers;
    rewarded->Show("Lab", [&](bool paid) { answers.emplace_back(1, paid); });
    // The network still has an ad for the second show: both are on its way.
    network->SetReady(RewardedUnit, true, true);
    rewarded->Show("MuseumPanel", [&](bool paid) { answers.emplace_back(2, paid); });
    EXPECT_EQ(network->ShowRequests(RewardedUnit), 2);
    EXPECT_EQ(rewarded->PendingCallbacks(), 2u);

    // The reward answers both callbacks with true and clears them, so the hidden event that
    // follows finds nobody left to answer with false.
    network->RaiseReward(RewardedUnit);
    Step();
    network->RaiseHidden(RewardedUnit);
    Step();
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
    // Kept as it was: a paid-out ad reports complete 1, then 0 when it closes.
    auto completed = analytics->Named("ql_ads_impression_completed");
    ASSERT_EQ(completed.size(), 2u);
    EXPECT_EQ(completed[0].Number("complete"), 1);
    EXPECT_EQ(completed[1].Number("complete"), 0);
}

TEST_F(MediatorTest, AShowRefusedWhileAnAdIsOnScreenAnswersOnlyItself)
{
    StartAds();
    network->ScriptShow(RewardedUnit, ScriptedAdNetwork::Show::Manual);
    std::vector<std::pair<int, bool>> answers;
    rewarded->Show("Lab", [&](bool paid) { answers.emplace_back(1, paid); });
    // The first show has used up the loaded ad and, unlike in the test above, SetReady does not
    // offer another, so the second caller is turned down at once.
    rewarded->Show("Lab", [&](bool paid) { answers.emplace_back(2, paid); });
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{2, false}}));
    network->RaiseReward(RewardedUnit);
    network->RaiseHidden(RewardedUnit);
    Step();
    // The reward and the closing are handled in the same frame, in the order raised. A closing
    // handled first would have answered the first caller with false.
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{2, false}, {1, true}}));

    // The same for interstitials: the one on screen is answered when it closes.
    network->ScriptShow(InterstitialUnit, ScriptedAdNetwork::Show::Manual);
    int onScreen = 0, refused = 0;
    ASSERT_TRUE(interstitial->Show(
        "DigsiteFinished", [&] { ++onScreen; }, true));
    EXPECT_FALSE(interstitial->Show(
        "DigsiteFinished", [&] { ++refused; }, true));
    EXPECT_EQ(onScreen, 0);
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(audio->on) << "the ad on screen still holds the music";
    network->RaiseHidden(InterstitialUnit);
    Step();
    EXPECT_EQ(onScreen, 1);
    EXPECT_TRUE(audio->on);
}

TEST_F(MediatorTest, ARewardedAdClosedBeforeItsRewardOrFailingToDisplayAnswersFalse)
{
    StartAds();
    for (auto outcome : {ScriptedAdNetwork::Show::Close, ScriptedAdNetwork::Show::DisplayFail})
    {
        network->ScriptShow(RewardedUnit, outcome);
        network->SetReady(RewardedUnit, true, true);
        // Taken before the show, so the check below proves exactly one new request for each
        // ending.
        const int loads = network->LoadRequests(RewardedUnit);
        std::vector<bool> answers;
        engine::ScopedLogCapture log;
        rewarded->Show("NoEnergy", [&](bool paid) { answers.push_back(paid); });
        Step();
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_TRUE(audio->on);
        EXPECT_EQ(network->LoadRequests(RewardedUnit), loads + 1) << "a new ad is asked for";
        if (outcome == ScriptedAdNetwork::Show::DisplayFail)
        {
            EXPECT_TRUE(log.Contains("MaxSdk OnRewardedAdFailedToDisplayEvent: Code: -23, Message: Display failed \n ",
                                     engine::LogLevel::Error));
        }
    }
}

TEST_F(MediatorTest, AShowTheNetworkFailsAnswersFalseRestoresTheMusicAndLeavesNoCallbackForALaterAd)
{
    StartAds();
    int earlier = 0;
    int later = 0;
    {
        engine::ScopedLogCapture log;
        network->ThrowOnNext("ShowRewardedAd", "renderer lost");
        // Adds 10 for a paid answer and 1 for an unpaid one, so one number shows both how often
        // and how the caller was answered: 1 is a single false, 10 a single true, 11 one of each.
        rewarded->Show("HurryLab", [&](bool paid) { earlier += paid ? 10 : 1; });
        EXPECT_TRUE(log.Contains("MaxSdk Error - Show RewardedAd: renderer lost", engine::LogLevel::Error));
    }
    // No frame has run: the exception is caught inside Show, which logs it, answers false, empties
    // the pending list and restores the music before it returns.
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(rewarded->PendingCallbacks(), 0u);
    EXPECT_TRUE(audio->on);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AdTypeMediator::PreviousBgmStateKey));

    network->SetReady(RewardedUnit, true, true);
    rewarded->Show("HurryLab", [&](bool paid) { later += paid ? 10 : 1; });
    Step();
    // Had the failed show's callback stayed pending, the later paid ad would have raised this to
    // 11.
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(later, 10);

    int interstitialAnswers = 0;
    {
        engine::ScopedLogCapture log;
        network->ThrowOnNext("ShowInterstitial", "no activity");
        EXPECT_FALSE(interstitial->Show(
            "LevelUpModal", [&] { ++interstitialAnswers; }, true));
        EXPECT_TRUE(log.Contains("MaxSdk Error - Fail to Show interstitial: no activity", engine::LogLevel::Error));
    }
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_EQ(interstitial->LastOutcome(), InterstitialOutcome::Error);
    EXPECT_TRUE(audio->on);
}

TEST_F(MediatorTest, TheMusicComesBackAsItWasOnlyAfterTheLastOfOverlappingShows)
{
    for (bool musicBefore : {true, false})
    {
        SCOPED_TRACE(musicBefore);
        ads.reset();
        network = std::make_shared<ScriptedAdNetwork>();
        StartAds();
        audio->on = musicBefore;
        network->ScriptShow(RewardedUnit, ScriptedAdNetwork::Show::Manual);
        network->ScriptShow(InterstitialUnit, ScriptedAdNetwork::Show::Manual);

        rewarded->Show("Lab", nullptr);
        EXPECT_FALSE(audio->on);
        // The default of -1 sets a missing key apart from a saved "off", which is 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(AdTypeMediator::PreviousBgmStateKey, -1), musicBefore ? 1 : 0);
        ASSERT_TRUE(interstitial->Show("DigsiteFinished", nullptr, true));
        network->SetReady(RewardedUnit, true, true);
        // Were the state saved again here, the muted music would be stored as 0 and would stay off
        // after the last ad.
        rewarded->Show("Lab", nullptr);
        // The later shows found the music muted and did not record that.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(AdTypeMediator::PreviousBgmStateKey, -1), musicBefore ? 1 : 0);

        network->RaiseHidden(InterstitialUnit);
        Step();
        EXPECT_FALSE(audio->on) << "the rewarded ad still plays";
        network->RaiseReward(RewardedUnit);
        Step();
        EXPECT_FALSE(audio->on) << "a reward does not end the ad";
        // One hidden event ends both rewarded shows, so the music is not held once per show call.
        network->RaiseHidden(RewardedUnit);
        Step();
        EXPECT_EQ(audio->on, musicBefore);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(AdTypeMediator::PreviousBgmStateKey));
    }
}

TEST_F(MediatorTest, ImpressionsCountPerProcessPerPlacementAndOverTheInstall)
{
    StartAds();
    const char* placements[] = {"Lab", "MuseumPanel", "Lab"};
    for (size_t i = 0; i < std::size(placements); ++i)
    {
        // Showing uses up the ad, so each round puts one on offer rather than wait for the next
        // load.
        network->SetReady(RewardedUnit, true, true);
        rewarded->Show(placements[i], nullptr);
        // The event carries the install's total and may take several frames. Waiting for it before
        // the next show keeps events and placements in step for the comparison by index below.
        ASSERT_TRUE(RunUntil([&] { return Impressions() == i + 1; }));
    }
    auto events = analytics->Named("ql_ads_impression");
    // The placement row counts each place by itself: the third show is the second in Lab, hence 1,
    // 1, 2.
    const int session[] = {1, 2, 3}, placement[] = {1, 1, 2}, user[] = {1, 2, 3};
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(events[i].Keys(), (std::vector<std::string>{"qadnetwork", "qadnetwork_order", "qadtype",
                                                              "qadlocation", "qadsession_order", "qadsession_loc_order",
                                                              "qaduser_order", "qimpression_id"}));
        EXPECT_EQ(events[i].Text("qadnetwork"), "MaxSdk");
        EXPECT_EQ(events[i].Number("qadnetwork_order"), 0);
        EXPECT_EQ(events[i].Text("qadtype"), "incentivizedInterstitial");
        EXPECT_EQ(events[i].Text("qadlocation"), placements[i]);
        EXPECT_EQ(events[i].Number("qadsession_order"), session[i]);
        EXPECT_EQ(events[i].Number("qadsession_loc_order"), placement[i]);
        EXPECT_EQ(events[i].Number("qaduser_order"), user[i]);
    }
    EXPECT_EQ(rewarded->GetImpressionsByLocationInSession(),
              (std::map<std::string, int>{{"Lab", 2}, {"MuseumPanel", 1}}));
    EXPECT_EQ(StoredImpressions(), (std::map<std::string, int>{{"incentivizedInterstitial", 3}}));

    // The next process starts its own counts; the install's total goes on.
    RestartRun();
    StartAds();
    rewarded->Show("Lab", nullptr);
    // The recorder kept the first three events, so the new one is the fourth, while the session
    // counts begin at 1 again.
    ASSERT_TRUE(RunUntil([&] { return Impressions() == 4; }));
    auto next = analytics->Named("ql_ads_impression").back();
    EXPECT_EQ(next.Number("qadsession_order"), 1);
    EXPECT_EQ(next.Number("qadsession_loc_order"), 1);
    EXPECT_EQ(next.Number("qaduser_order"), 4);
    EXPECT_EQ(StoredImpressions(), (std::map<std::string, int>{{"incentivizedInterstitial", 4}}));
}

TEST_F(MediatorTest, TwoImpressionsCloseTogetherStoreDifferentTotals)
{
    StartAds();
    network->ScriptShow(InterstitialUnit, ScriptedAdNetwork::Show::Manual);
    ASSERT_TRUE(interstitial->Show("DigsiteFinished", nullptr, true));
    network->SetReady(InterstitialUnit, false, true);
    // No frame runs between the two shows, so the first total may not be stored yet. If both
    // worked from the old total, each would report 1 and the table would end at 1 instead of 2.
    ASSERT_TRUE(interstitial->Show("DigsiteDigAgain", nullptr, true));
    ASSERT_TRUE(RunUntil([&] { return Impressions() == 2; }));
    auto events = analytics->Named("ql_ads_impression");
    EXPECT_EQ(events[0].Number("qaduser_order"), 1);
    EXPECT_EQ(events[1].Number("qaduser_order"), 2);
    EXPECT_EQ(StoredImpressions(), (std::map<std::string, int>{{"interstitial", 2}}));
}

TEST_F(MediatorTest, EventsFromAnotherThreadAreHandledOnTheMainThread)
{
    network->SetCallbackThread(ScriptedAdNetwork::CallbackThread::Foreign);
    StartAds();
    std::vector<bool> answers;
    std::thread::id answeredOn;
    rewarded->Show("DoubleOfflineIncome",
                   [&](bool paid)
                   {
                       answers.push_back(paid);
                       answeredOn = std::this_thread::get_id();
                   });
    // The network has raised its event by now, on another thread, but it is only queued. The
    // callback runs in the Step below, so answers needs no lock.
    EXPECT_NE(network->LastCallbackThread(), std::this_thread::get_id());
    EXPECT_TRUE(answers.empty()) << "nothing runs on the network's thread";
    Step();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(MediatorTest, ClicksAndCompletionsCarryTheImpressionIdAndLoadsReportTheirOutcome)
{
    StartAds();
    Step();
    auto cache = analytics->Named("ql_ads_cache_completed");
    ASSERT_EQ(cache.size(), 2u); // the first load of each format
    EXPECT_EQ(cache[0].Keys(), (std::vector<std::string>{"qadnetwork", "qadtype", "qcache_load_time",
                                                         "qcache_completed", "qcache_request_id", "qbackfill_index"}));
    EXPECT_EQ(cache[0].Text("qadtype"), "incentivizedInterstitial");
    EXPECT_EQ(cache[1].Text("qadtype"), "interstitial");
    EXPECT_EQ(cache[0].Number("qcache_completed"), 1);
    EXPECT_GE(cache[0].Number("qcache_load_time"), 0);
    EXPECT_NE(cache[0].Text("qcache_request_id"), cache[1].Text("qcache_request_id"));
    EXPECT_EQ(cache[0].Number("qbackfill_index"), 0);

    network->ScriptShow(RewardedUnit, ScriptedAdNetwork::Show::Manual);
    rewarded->Show("FamousVisitor", nullptr);
    // The id is read from the impression event, so that event must be recorded before the click
    // and the reward can be compared with it.
    ASSERT_TRUE(RunUntil([&] { return Impressions() == 1; }));
    std::string id = analytics->Named("ql_ads_impression")[0].Text("qimpression_id");
    // The pattern is a lower-case random UUID: the third group starts with the version digit 4 and
    // the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    network->RaiseClicked(RewardedUnit);
    network->RaiseReward(RewardedUnit);
    Step();
    EXPECT_EQ(analytics->Named("ql_ads_impression_clicked").at(0).Text("qimpression_id"), id);
    EXPECT_EQ(analytics->Named("ql_ads_impression_completed").at(0).Text("qimpression_id"), id);
}
