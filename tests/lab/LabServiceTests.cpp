/*
 * Checks the lab's timing rules against a wall clock that the tests move by hand: how many boxes
 * can be analysed at once, when one finishes, how a hurry or an instant reveal cuts it short, and
 * where the first scientists come from. The usual path is to make a box, start its analysis, move
 * the clock and then run a check, because moving the clock alone changes no box. Restart() puts
 * new services on the same files, so a box needed afterwards is fetched again by its id. The
 * tutorial's hold on the lab is a flag that the tests flip directly.
 */
#include "LabTestSupport.h"
#include "ads/policy/AdsManager.h"
#include "balance/GameBalanceManager.h"
#include "engine/log/Log.h"
#include "support/ScopedTimeZone.h"

#include <filesystem>

namespace
{
using namespace labtest;
using Cretavale::SaveManager;
using namespace std::chrono_literals;

class LabServiceTest : public LabTest
{
protected:
    // The hurry's numbers are the shipped balance file's: 30 minutes, 3 a day.
    void SetUp() override
    {
        // Set before the base set-up, which already builds the services and starts a run.
        Cretavale::GameBalanceManager::useOfflineRemoteConfigValues = true;
        LabTest::SetUp();
    }

    std::shared_ptr<LabBoxFossil> Box(int32_t duration, int32_t dino = 1)
    {
        // One poor bone is enough, since these tests are about time and scientists. Boxes that lie
        // in the lab together get different dinosaurs.
        return FossilBox(dino, {{"Skull", FossilRarity::POOR}}, duration);
    }
    // Sets the wall clock to a UTC time of 2026-01-01 plus seconds.
    void SetClock(int64_t secondsSinceEpoch)
    {
        // The argument is the whole count since the clock's epoch and nothing is added to it:
        // 1767258000 gives 2026-01-01 09:00 UTC.
        clock_->Set(engine::ISystemClock::TimePoint(std::chrono::seconds(secondsSinceEpoch)));
    }
};

TEST_F(LabServiceTest, TwoScientistsAnalyseTwoBoxesAndTheThirdWaitsForAFinish)
{
    // The second level's single scientist in the default remote values is not counted in: a new
    // player gets the first level's 2.
    ASSERT_EQ(lab->GetMaxAvailableScientists(), 2); // the first level's, given to a new player
    EXPECT_EQ(credits->GetCreditAmount(Cretavale::CreditsNames::SCIENTISTS), 2);
    auto a = Box(60), b = Box(120, 2), c = Box(60, 3);
    EXPECT_TRUE(lab->StartAnalysis(a));
    EXPECT_TRUE(lab->StartAnalysis(b));
    EXPECT_EQ(lab->GetAvailableScientistsAmount(), 0);
    EXPECT_FALSE(lab->StartAnalysis(c));
    EXPECT_TRUE(c->WaitingToAnalysis()) << "no queue: the box waits for the player";

    // One second short of the 60 that box a needs, so the check frees nobody and c is refused
    // again.
    Advance(59s);
    lab->UpdateAllBoxesStates();
    EXPECT_FALSE(lab->StartAnalysis(c));
    Advance(1s);
    // Nothing finishes in the background: the box is found finished at the next check.
    EXPECT_TRUE(a->InAnalysis());
    // This question is itself a check: it turns box a from running to finished and so frees its
    // scientist. The line above has to come first to see the box still running.
    EXPECT_TRUE(boxes->HasBoxToCollectInLab());
    EXPECT_TRUE(a->FinishedAnalysis());
    EXPECT_EQ(lab->GetAvailableScientistsAmount(), 1);
    EXPECT_TRUE(lab->StartAnalysis(c));

    const auto placed = analytics->Lines("worker_placed");
    // Three lines for five attempts: the two refused starts of c report nothing.
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0], "worker_placed box_type=fossil total_time=60 workers_left=1 is_new_fossil=1");
    // The count is taken after the placing. Box b still holds the other scientist, so c leaves 0,
    // where the first start left 1.
    EXPECT_EQ(placed[2], "worker_placed box_type=fossil total_time=60 workers_left=0 is_new_fossil=1");
}

TEST_F(LabServiceTest, StartingARunningOrFinishedBoxChangesNothing)
{
    auto box = Box(3600);
    ASSERT_TRUE(lab->StartAnalysis(box));
    const int64_t started = box->StartAnalysisTimeTicks();
    Advance(1800s);
    // Refused halfway through. Had the start been taken again, the time left would be back at 3600
    // and not 1800.
    EXPECT_FALSE(lab->StartAnalysis(box));
    EXPECT_EQ(box->StartAnalysisTimeTicks(), started);
    EXPECT_EQ(lab->GetAnalysisTimeLeft(*box), 1800);
    Advance(1800s);
    lab->UpdateAllBoxesStates();
    ASSERT_TRUE(box->FinishedAnalysis());
    EXPECT_FALSE(lab->StartAnalysis(box));
    EXPECT_TRUE(box->FinishedAnalysis());
    EXPECT_EQ(analytics->Lines("worker_placed").size(), 1u);
}

TEST_F(LabServiceTest, ABoxFinishesAtTheFirstCheckAtOrAfterItsTimeAlsoAcrossARestart)
{
    // With an offset other than zero, a mix-up of local time and UTC would show as an error of a
    // whole hour.
    clock_->SetUtcOffset(3600s); // a local clock an hour ahead of UTC
    SetClock(1767258000);        // 2026-01-01 10:00 local, 09:00 UTC
    auto box = Box(3600);
    ASSERT_TRUE(lab->StartAnalysis(box));
    const int32_t id = box->Id();
    EXPECT_EQ(lab->GetAnalysisFinishTime(*box).ToString("yyyy-MM-dd HH:mm:ss"), "2026-01-01 11:00:00");

    // The game is closed at 10:20 and opened again at 11:00.
    Advance(1200s);
    Restart();
    // The hour's offset has to hold again before the next check, as the times expected below are
    // on the same local clock as the start.
    clock_->SetUtcOffset(3600s);
    // 1200 seconds before the restart and 2399 after it make 3599 of the 3600, which leaves the 1
    // second expected below.
    Advance(2399s);
    lab->UpdateAllBoxesStates();
    EXPECT_TRUE(boxes->GetBox(id)->InAnalysis()) << "10:59:59";
    EXPECT_EQ(lab->GetAnalysisTimeLeft(*boxes->GetBox(id)), 1);
    Advance(1s);
    lab->UpdateAllBoxesStates();
    EXPECT_TRUE(boxes->GetBox(id)->FinishedAnalysis()) << "11:00:00";
    Restart();
    EXPECT_TRUE(boxes->GetBox(id)->FinishedAnalysis()) << "the finish is stored";
}

TEST_F(LabServiceTest, AClockSetBackRestartsTheAnalysisAndNeverShowsANegativeTimeLeft)
{
    auto running = Box(600), waiting = Box(600, 2);
    ASSERT_TRUE(lab->StartAnalysis(running));
    Advance(300s);
    // The clock now stands 3300 seconds before the start of the analysis: 300 forward, then 3600
    // back.
    clock_->Advance(-std::chrono::seconds(3600));
    // No check has run since the clock went back. Asking for the time left is enough to move the
    // start to now, which the next line confirms.
    EXPECT_EQ(lab->GetAnalysisTimeLeft(*running), 600) << "the whole duration again, from now";
    EXPECT_EQ(running->StartAnalysisTimeTicks(), NowTicks());
    EXPECT_TRUE(waiting->WaitingToAnalysis());
    // A box that has not been started keeps 0 as its start, and the clock going back must not give
    // it one.
    EXPECT_EQ(waiting->StartAnalysisTimeTicks(), 0);
    lab->UpdateAllBoxesStates();
    EXPECT_TRUE(running->InAnalysis());
    Advance(600s);
    lab->UpdateAllBoxesStates();
    EXPECT_TRUE(running->FinishedAnalysis());

    // Past its finish but not checked yet: 0 left, not below.
    auto late = Box(10, 3);
    ASSERT_TRUE(lab->StartAnalysis(late));
    Advance(100s);
    // 100 seconds into a box of 10 the plain difference would be -90.
    EXPECT_EQ(lab->GetAnalysisTimeLeft(*late), 0);
}

TEST_F(LabServiceTest, ADaylightSavingChangeNeitherRestartsNorFinishesABox)
{
    // The zone is spelled out as a rule, so the result does not depend on where the test machine
    // stands.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    clock_->SetUtcOffset(std::nullopt); // the machine's zone, with its changes
    struct Case
    {
        const char* name;
        int64_t startUtc; // seconds since 1970
        int duration;
    };
    // Autumn: 2026-10-25 03:00 CEST goes back to 02:00 CET (01:00 UTC). Spring: 2026-03-29 02:00 CET jumps to
    // 03:00 CEST (01:00 UTC).
    const std::vector<Case> cases = {
        {"started an hour and a half before the clock goes back", 1792890000 - 5400, 7200},
        {"started in the hour shown twice, first time", 1792890000 - 1200, 3600},
        {"started half an hour before the clock jumps ahead", 1774746000 - 1800, 7200},
    };
    // Local readings mislead in each case. In the second, the box starts at 02:40 CEST and is
    // looked at 30 minutes later, at 02:10 CET, which reads as a clock set back. In the third, it
    // starts at 01:30 CET and an hour later the clock shows 03:30 CEST, which reads as the full
    // two hours gone.
    int32_t dino = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetClock(c.startUtc);
        auto box = Box(c.duration, ++dino);
        ASSERT_TRUE(lab->StartAnalysis(box));
        const int32_t id = box->Id();
        // Across the change, with a restart of the game in between.
        SetClock(c.startUtc + c.duration / 2);
        Restart();
        lab->UpdateAllBoxesStates();
        auto loaded = boxes->GetBox(id);
        EXPECT_TRUE(loaded->InAnalysis());
        // The old box object is still held here and serves as the record of the start before the
        // restart, while the loaded one comes from the new run.
        EXPECT_EQ(loaded->StartAnalysisTimeTicks(), box->StartAnalysisTimeTicks()) << "not restarted";
        EXPECT_EQ(lab->GetAnalysisTimeLeft(*loaded), c.duration - c.duration / 2);
        SetClock(c.startUtc + c.duration - 1);
        lab->UpdateAllBoxesStates();
        EXPECT_TRUE(loaded->InAnalysis()) << "a second before its time";
        SetClock(c.startUtc + c.duration);
        lab->UpdateAllBoxesStates();
        EXPECT_TRUE(loaded->FinishedAnalysis());
        // The third case lies in March, before the two in October, so the clock goes back between
        // them. No earlier box may be left to see that.
        loaded->DeleteBox();
    }
}

TEST_F(LabServiceTest, AHurryShortensRunningAnalysesOnly)
{
    struct Case
    {
        const char* name;
        int duration;
        int runFor; // -1 waiting
        bool finishedAtOnce;
        bool finishedAtNextCheck;
        int durationAfter;
    };
    // A hurry takes 1800 seconds off the duration and stops at 0; the start stays. An hour becomes
    // 1800, which 2400 seconds of running already exceed, so the next check finishes it. Two hours
    // become 5400 with nothing run yet, so that box goes on. A waiting box keeps its 1200.
    const std::vector<Case> cases = {
        {"20 minutes left of an hour", 3600, 2400, false, true, 1800},
        {"the whole duration is 30 minutes", 1800, 0, true, true, 0},
        {"the whole duration is under 30 minutes", 600, 0, true, true, 0},
        {"two hours left", 7200, 0, false, false, 5400},
        {"a waiting box", 1200, -1, false, false, 1200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        lab->IncreasePurchasedScientists(1, "Debug");
        auto box = Box(c.duration);
        if (c.runFor >= 0)
        {
            ASSERT_TRUE(lab->StartAnalysis(box));
            Advance(std::chrono::seconds(c.runFor));
        }
        // The lock also separates the two ways to finish. In the first case the shortened time is
        // over but the box has to wait for a check after the unlocking, while a duration of 0
        // finishes inside the hurry itself.
        labLock->locked = true; // a hurry to 0 finishes even while the tutorial holds the lab
        lab->HurryLab(false);
        EXPECT_EQ(box->FinishedAnalysis(), c.finishedAtOnce);
        labLock->locked = false;
        lab->UpdateAllBoxesStates();
        EXPECT_EQ(box->FinishedAnalysis(), c.finishedAtNextCheck);
        EXPECT_EQ(box->AnalysisDurationInSeconds(), c.durationAfter);
        EXPECT_EQ(box->WaitingToAnalysis(), c.runFor < 0);
        box->DeleteBox();
    }
    // Each hurry above was called with false; the test below passes true, and those are counted.
    EXPECT_EQ(SaveManager::userInfoSaveData.hurryAdCounter, 0) << "the tutorial's free hurries do not count";
}

TEST_F(LabServiceTest, ThreeHurriesADayAndANewWindowOnceItHasPassed)
{
    // The advertising offers the hurry while the window has some left.
    auto ads = Cretavale::AdsManager::Instance();
    EXPECT_EQ(ads->GetTotalHurryLabAdsLimit(), 3);
    EXPECT_EQ(ads->GetHurryLabAdsLeft(), 3);
    // Taken before the first hurry while the clock stands still, so it is exactly the moment at
    // which the window opens.
    const engine::DateTime first = engine::DateTime::Now();
    // The hurries fall at 0, 1 and 2 hours, and the loop ends at 3 hours.
    for (int i = 0; i < 3; ++i)
    {
        lab->HurryLab(true);
        Advance(3600s);
    }
    EXPECT_EQ(ads->GetHurryLabAdsLeft(), 0);
    // The window is counted from its first hurry. Counted from the third it would end two hours
    // later.
    EXPECT_EQ(ads->GetHurryLabRefreshDate(), first.AddDays(1));
    // 3 and 21 hours make exactly 24. The limit itself still belongs to the old window, so one
    // more second is needed.
    Advance(21h);
    EXPECT_EQ(ads->GetHurryLabAdsLeft(), 0) << "24 hours after the first hurry of the window, not yet past";
    Advance(1s);
    EXPECT_EQ(ads->GetHurryLabAdsLeft(), 3);
    lab->HurryLab(true);
    // The first hurry after the window has passed starts the count again at 1 and does not go on
    // to 4, and the new refresh date runs from this hurry.
    EXPECT_EQ(SaveManager::userInfoSaveData.hurryAdCounter, 1);
    EXPECT_EQ(ads->GetHurryLabRefreshDate(), engine::DateTime::Now().AddDays(1));
    EXPECT_EQ(ads->GetHurryLabAdsLeft(), 2);
    // The counters are in the older session file.
    SaveManager::Flush();
    Cretavale::UserInfoSaveData stored;
    // Read from disk into a record of its own, so that the values in memory cannot hide a missing
    // write.
    ASSERT_TRUE(Cretavale::LoadUtils::TryLoad(SaveManager::PathOf(Cretavale::UserInfoSaveData::FileName), stored));
    EXPECT_EQ(stored.hurryAdCounter, 1);
}

TEST_F(LabServiceTest, AnInstantFinishOfAWaitingBoxTakesNoScientist)
{
    auto waiting = Box(600), running = Box(600, 2);
    ASSERT_TRUE(lab->StartAnalysis(running));
    EXPECT_EQ(lab->GetAvailableScientistsAmount(), 1);
    int finished = 0;
    auto subscription = lab->OnFinishedAnalysis.Subscribe([&](std::shared_ptr<LabBoxBase>) { ++finished; });
    // The box goes straight from waiting to finished: its duration becomes 0 and its start stays
    // 0. The one free scientist is still free afterwards.
    lab->RevealBoxInstantly(waiting);
    EXPECT_TRUE(waiting->FinishedAnalysis());
    EXPECT_EQ(waiting->AnalysisDurationInSeconds(), 0);
    EXPECT_EQ(waiting->StartAnalysisTimeTicks(), 0);
    EXPECT_EQ(lab->GetAvailableScientistsAmount(), 1);
    // This box did hold a scientist, so finishing it brings the free ones from 1 to 2.
    lab->RevealBoxInstantly(running);
    EXPECT_EQ(lab->GetAvailableScientistsAmount(), 2);
    // The event comes once for each box, whether it was running or waiting.
    EXPECT_EQ(finished, 2);
    Restart();
    EXPECT_TRUE(boxes->GetBox(waiting->Id())->FinishedAnalysis());
    EXPECT_EQ(lab->GetAvailableScientistsAmount(), 2);
}

TEST_F(LabServiceTest, WhileTheTutorialHoldsTheLabNothingFinishes)
{
    auto box = Box(60);
    ASSERT_TRUE(lab->StartAnalysis(box));
    labLock->locked = true;
    Advance(3600s);
    // The box is 3540 seconds past its time, yet the check neither reports nor finishes it under
    // the lock.
    EXPECT_FALSE(boxes->HasBoxToCollectInLab());
    labLock->locked = false;
    // No time passes between the two questions, so the lock alone made the difference.
    EXPECT_TRUE(boxes->HasBoxToCollectInLab());
}

TEST_F(LabServiceTest, ScientistsFollowTheCreditUpToNinetyNine)
{
    int updates = 0;
    auto subscription = lab->OnAvailableScientistsUpdated.Subscribe([&] { ++updates; });
    // A level-up reward adds to the credit; the lab counts again.
    credits->AddCredits(Cretavale::CreditsNames::SCIENTISTS, 1, "LevelUp");
    EXPECT_EQ(lab->GetMaxAvailableScientists(), 3);
    // At least one, because the test does not fix how often the lab counts again for one change of
    // the credit.
    EXPECT_GE(updates, 1);
    // 2 first ones, 1 from the level-up and 117 here make 120. The purchased amount keeps the full
    // number, and the limit of 99 applies to those who can work.
    lab->IncreasePurchasedScientists(117, "Bundle");
    EXPECT_EQ(lab->GetPurchasedScientistsAmount(), 120);
    EXPECT_EQ(lab->GetMaxAvailableScientists(), 99);
    EXPECT_EQ(lab->GetAvailableScientistsAmount(), 99);
    Scientist scientist;
    EXPECT_TRUE(lab->labScientistsManager().TryGetNextAvailableScientist(scientist));
    EXPECT_EQ(scientist.type, ScientistType::PERMANENT);
    // The first scientists are given only to a player who has none.
    Restart();
    // 120 and not 122: the start of the second run adds no first scientists.
    EXPECT_EQ(lab->GetPurchasedScientistsAmount(), 120);
}

TEST_F(LabServiceTest, WithoutALevelTableTheLabStillStartsWithScientists)
{
    struct Case
    {
        const char* name;
        nlohmann::json levels; // null: no record
        int expected;
        bool logged;
    };
    // A first level with 0 scientists counts as giving none, so it falls back to the default and
    // logs the error just like a missing table.
    const std::vector<Case> cases = {
        {"no record", nullptr, LabScientistsManager::DEFAULT_FIRST_SCIENTISTS, true},
        {"no levels", {{"RewardsList", nlohmann::json::array()}}, LabScientistsManager::DEFAULT_FIRST_SCIENTISTS, true},
        {"a first level without scientists",
         {{"RewardsList", {{{"SecondaryRewards", {{"Scientists", 0}}}}}}},
         LabScientistsManager::DEFAULT_FIRST_SCIENTISTS,
         true},
        {"four at the first level", {{"RewardsList", {{{"SecondaryRewards", {{"Scientists", 4}}}}}}}, 4, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // SetUp has already started a run. It has to let go of the database before the files can
        // be removed.
        EndRun();
        // Without its database the player is new again. With the old credits still stored, no
        // first scientists would be given and the level table would not matter. The -wal and -shm
        // files are SQLite's companions to the database and go with it.
        std::filesystem::remove_all(DataDir() / "GamePersistence.db");
        std::filesystem::remove(DataDir() / "GamePersistence.db-wal");
        std::filesystem::remove(DataDir() / "GamePersistence.db-shm");
        RestartEngine();
        // The remote values are changed between the runs, because the start of the lab reads them
        // to give the first scientists.
        if (c.levels.is_null())
            remote->typed.erase("LevelUpRewards");
        else
            remote->typed["LevelUpRewards"] = c.levels;
        // Capturing begins before the run, since the error is logged while the run starts.
        engine::ScopedLogCapture log;
        StartRun();
        EXPECT_EQ(lab->GetMaxAvailableScientists(), c.expected);
        EXPECT_EQ(log.Contains("The level table gives no first scientists", engine::LogLevel::Error), c.logged);
    }
}

} // namespace
