/*
 * Checks how play sessions, days played, ad counters, wallet amounts and popup lists are counted,
 * reported as analytics properties and kept in the saved user record. The fixture works on a
 * manual clock and restarts the engine over one data folder, so a test can play several starts in
 * a row. UserInfoController changes the record and writes the properties, and the tests read these
 * back from the record, the recorder or the file. A start must load the record before the session
 * begins, or the counts would go on from empty values.
 */
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "ql-manager/QLManager.h"
#include "services/analytics/IAnalytics.h"
#include "session/ICurrencyBalances.h"
#include "session/UserInfoController.h"
#include "support/RecordingAnalytics.h"
#include "support/TestEngine.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

using namespace Cretavale;
using namespace std::chrono_literals;

using testing_support::RecordingAnalytics;

// An in-memory credits service whose amounts a test can change while a session listens. Its
// subscriber count also shows whether a finished run has let go of it.
class FakeCredits final : public ICurrencyBalances
{
public:
    // A name that was never set reads as 0, and the lookup adds it to the map.
    int GetCreditAmount(const std::string& creditName) override { return balances[creditName]; }
    engine::SubscriptionId ListenToCurrencyChange(std::function<void(const std::string&)> listener) override
    {
        // Release hands out the bare id, so the listener outlives the temporary subscription
        // object and stays until StopListeningToCurrencyChange gets that id.
        return changed.Subscribe(std::move(listener)).Release();
    }
    void StopListeningToCurrencyChange(engine::SubscriptionId id) override { changed.Unsubscribe(id); }
    void Set(const std::string& creditName, int amount)
    {
        // Stored before the event goes out, so a listener that asks for the amount gets the new
        // one.
        balances[creditName] = amount;
        changed.Invoke(creditName);
    }

    std::map<std::string, int> balances;
    engine::Event<const std::string&> changed;
};

// Each start is a fresh run on the same data folder: records empty until the session file is read.
class SessionTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        // Local time is UTC+2 on this clock; 2026-03-10 21:00 UTC is 23:00 local.
        clock_->Set(std::chrono::sys_days(std::chrono::year(2026) / 3 / 10) + 21h);
        clock_->SetUtcOffset(2h);
        // The clock is set first, so whatever the base class starts already sees this date and
        // offset.
        ServicesTest::SetUp();
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
    }

    // A new run (the last one's records go with it), with the analytics and, when given, the credits service.
    void NewRun(std::shared_ptr<ICurrencyBalances> credits = nullptr)
    {
        RestartEngine();
        // The same recorder is registered after each restart, so its properties carry over from
        // run to run.
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        if (credits)
            ServiceLocator::GameServices::RegisterService<ICurrencyBalances>(std::move(credits));
    }
    void StartGame(std::shared_ptr<ICurrencyBalances> credits = nullptr)
    {
        NewRun(std::move(credits));
        SaveManager::userInfoSaveData.Load();
        UserInfoController::Instance()->StartSession();
    }

    const UserInfoSaveData& Record() const { return SaveManager::userInfoSaveData; }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

// A day counts when the local date differs from the last session's date, in either direction. From
// 23:30 on March 10, one hour leads to 00:30 on March 11, which is still March 10 in UTC, yet days
// go from 1 to 2. Going back 75 hours from 03:30 on March 12 gives 00:30 on March 9 and counts day
// 4; returning to March 12 counts day 5, although that date was played before.
TEST_F(SessionTest, SessionsAndDaysAcrossStarts)
{
    struct Start
    {
        const char* what;
        std::chrono::minutes move;
        int sessions;
        int days;
    };
    const Start starts[] = {
        {"first start", 0min, 1, 1},
        {"same day, later", 30min, 2, 1},
        {"an hour later, past local midnight", 60min, 3, 2},
        {"next day", 24h, 4, 3},
        {"same day again", 3h, 5, 3},
        {"clock moved back three days", -75h, 6, 4},
        {"back to the last day played", 72h, 7, 5},
    };
    for (const Start& start : starts)
    {
        SCOPED_TRACE(start.what);
        clock_->Advance(start.move);
        StartGame();
        EXPECT_EQ(Record().sessionsPlayed, start.sessions);
        EXPECT_EQ(Record().daysPlayed, start.days);
        EXPECT_EQ(Record().lastSessionDate, engine::DateTime::Today());
        EXPECT_EQ(Record().lastSessionDate.Kind(), engine::DateTimeKind::Local);
        EXPECT_EQ(analytics->properties[UserInfoController::CumulativeSessions], std::to_string(start.sessions));
        EXPECT_EQ(analytics->properties[UserInfoController::CumulativeDaysPlayed], std::to_string(start.days));
        EXPECT_EQ(UserInfoController::Instance()->GetCurrentSessionNumber(), start.sessions);
    }
}

// The comparisons with Now can be exact because the manual clock stands still between the start
// and the checks; the 90 s advance is then the whole session time.
TEST_F(SessionTest, AFirstStartSetsTheRecordUpAndTimesTheSession)
{
    StartGame();
    EXPECT_TRUE(Record().isInitialized);
    EXPECT_EQ(Record().inAppReviewShowDate, engine::DateTime::Now());
    EXPECT_EQ(Record().hurryAdRefreshDate, engine::DateTime::Now());
    EXPECT_EQ(Record().dinosThatHaveShownPosePopup, std::vector<int32_t>{});
    EXPECT_EQ(Record().GetSessionTime().Ticks(), 0);
    clock_->Advance(90s);
    EXPECT_EQ(Record().GetSessionTime().TotalSeconds(), 90);
    SaveManager::Flush();
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "UserInfoSaveData.data"));
}

TEST_F(SessionTest, AdCountersAndTheirProperties)
{
    StartGame();
    auto* controller = UserInfoController::Instance();
    controller->SetFirstSession();
    EXPECT_EQ(analytics->properties[UserInfoController::CurrentXpLevel], "1");
    EXPECT_EQ(analytics->properties[UserInfoController::LastExpeditionUnlocked], "0");

    controller->AddRewardedAdWatched();
    controller->AddRewardedAdWatched();
    controller->AddInterstitialAdWatched();
    EXPECT_EQ(analytics->properties[UserInfoController::RewardedAdsWatched], "2");
    EXPECT_EQ(analytics->properties[UserInfoController::InterstitialAdsWatched], "1");
    EXPECT_EQ(controller->GetInterstitialAdWatched(), 1);
    controller->ResetInterstitialAdWatched();
    EXPECT_EQ(controller->GetInterstitialAdWatched(), 0);
    EXPECT_EQ(analytics->properties[UserInfoController::InterstitialAdsWatched], "0");

    // The counters were saved as they changed.
    NewRun();
    // No session is started here, so the values are those from the file. Had the reset not been
    // saved, the interstitial count would read 1.
    SaveManager::userInfoSaveData.Load();
    EXPECT_EQ(Record().totalRewardedVideosWatched, 2);
    EXPECT_EQ(Record().totalInterstitialsWatched, 0);
}

TEST_F(SessionTest, TheWalletFollowsTheCreditsService)
{
    auto credits = std::make_shared<FakeCredits>();
    // Filled directly, without an event, so the three properties below must come from the session
    // reading the balances as it starts.
    credits->balances = {{"SOFT", 250}, {"HARD", 12}, {"RESEARCH", 3}};
    StartGame(credits);
    EXPECT_EQ(analytics->properties["current_wallet_gold"], "250");
    EXPECT_EQ(analytics->properties["current_wallet_gems"], "12");
    EXPECT_EQ(analytics->properties["current_wallet_museum"], "3");

    credits->Set("SOFT", 400);
    EXPECT_EQ(analytics->properties["current_wallet_gold"], "400");
    // The number of writes is compared because the property map alone would not show a repeated
    // write of the same value.
    size_t writes = analytics->propertyWrites.size();
    credits->Set("SCIENTISTS", 2);
    EXPECT_EQ(analytics->propertyWrites.size(), writes);

    // Without the credits service the session still counts, and the missing wallet is said.
    engine::ScopedLogCapture log;
    StartGame();
    EXPECT_TRUE(log.Contains("[UserInfoController] No credits service: the wallet user properties are not set",
                             engine::LogLevel::Error));
    // The local pointer keeps the fake alive past the restart, so it can show that the first run's
    // listener was removed.
    EXPECT_EQ(credits->changed.Count(), 0u);
    EXPECT_EQ(Record().sessionsPlayed, 2);
}

// Marking dinosaur 4 twice keeps one entry, and the pose and skin lists are independent: 4 counts
// as shown for the pose popup but not for the skin popup.
TEST_F(SessionTest, OnceOnlyPopupsPerDinosaur)
{
    StartGame();
    UserInfoSaveData& record = SaveManager::userInfoSaveData;
    EXPECT_TRUE(record.GetIsFirstTimeShowingPosePopupForThisDino(4));
    record.SetDinoToHaveShownPosePopup(4);
    record.SetDinoToHaveShownPosePopup(4);
    EXPECT_EQ(record.dinosThatHaveShownPosePopup, std::vector<int32_t>{4});
    EXPECT_FALSE(record.GetIsFirstTimeShowingPosePopupForThisDino(4));
    EXPECT_TRUE(record.GetIsFirstTimeShowingSkinPopupForThisDino(4));
    record.SetDinoToHaveShownSkinPopup(9);

    NewRun();
    SaveManager::userInfoSaveData.Load();
    EXPECT_EQ(Record().dinosThatHaveShownPosePopup, std::vector<int32_t>{4});
    EXPECT_EQ(Record().dinosThatHaveShownSkinPopup, std::vector<int32_t>{9});
}

TEST_F(SessionTest, AnOldRecordWithoutPopupListsGetsThemAndIsSaved)
{
    UserInfoSaveData old;
    old.isInitialized = true;
    old.sessionsPlayed = 7;
    SaveManager::SetFolder(DataDir());
    engine::FileSystem::WriteFileAtomic(DataDir() / "UserInfoSaveData.data", LegacyFormat::Encode(old));
    // Load alone has to fill in the lists, since no session is started; that is also why the count
    // stays at 7.
    SaveManager::userInfoSaveData.Load();
    EXPECT_EQ(Record().sessionsPlayed, 7);
    SaveManager::Flush();
    // Decoded straight from the file, so the check covers what was written and not just the record
    // in memory.
    auto stored =
        LegacyFormat::Decode<UserInfoSaveData>(*engine::FileSystem::ReadFile(DataDir() / "UserInfoSaveData.data"));
    EXPECT_EQ(stored.dinosThatHaveShownPosePopup, std::vector<int32_t>{});
    EXPECT_EQ(stored.dinosThatHaveShownSkinPopup, std::vector<int32_t>{});
}

TEST_F(SessionTest, DuringTheOnboardingCountersChangeInMemoryOnly)
{
    StartGame();
    // Writes out what the start changed, so the bytes read next are a settled baseline to compare
    // with.
    SaveManager::Flush();
    auto before = *engine::FileSystem::ReadFile(DataDir() / "UserInfoSaveData.data");
    SaveManager::onboardingAllowSave = false;
    UserInfoController::Instance()->AddRewardedAdWatched();
    EXPECT_EQ(Record().totalRewardedVideosWatched, 1);
    SaveManager::Flush();
    EXPECT_TRUE(*engine::FileSystem::ReadFile(DataDir() / "UserInfoSaveData.data") == before);
}

} // namespace
