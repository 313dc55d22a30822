/*
 * Sets up a headless run of the game in which the ad package works against a scripted network, a
 * fake music switch and recorded analytics, but with a database kept in a real file. SetUp opens a
 * run, and a test then calls StartAds to make the package and fetch its two mediators. RestartRun
 * closes the run and opens another on the same data folder, so that totals kept on disk can be
 * told from counts kept in memory. Answers posted to the main thread arrive while Pump,
 * AwaitFrames or RunUntil drains its queue or plays frames.
 */
#pragma once

#include "ads/Ads.h"
#include "ads/AdsDAO.h"
#include "audio/IAudioControlSystem.h"
#include "database/DatabaseProvider.h"
#include "engine/async/Executor.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "sdk/ads/ScriptedAdNetwork.h"
#include "services/analytics/IAnalytics.h"
#include "support/FakeRemoteConfig.h"
#include "support/RecordingAnalytics.h"
#include "support/TestServices.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace adstest
{

using testing_support::RecordingAnalytics;

// The game's music switch: on or off, every call kept.
class FakeAudio final : public QuillGames::Ads::IAudioControlSystem
{
public:
    void TurnMusicOn() override
    {
        on = true;
        calls.push_back("on");
    }
    void TurnMusicOff() override
    {
        on = false;
        calls.push_back("off");
    }
    bool IsMusicEnabled() override { return on; }

    // Tests also set this directly to choose the state before an ad, which adds nothing to calls.
    bool on = true;
    std::vector<std::string> calls;
};

using testing_support::FakeRemoteConfig;

inline constexpr const char* InterstitialUnit = "test-interstitial";
inline constexpr const char* RewardedUnit = "test-rewarded";

// A headless run with a game database in the data folder, recording analytics, a music switch and a scripted
// network whose units are InterstitialUnit and RewardedUnit.
class AdsTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        OpenRun();
    }
    // What a run of the game has when the ads start: the main thread, analytics, the game database.
    void OpenRun()
    {
        QuillGames::ThreadingUtility::MainThreadInitialize();
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", (DataDir() / "GamePersistence.db").string(),
            QuillGames::Database::DataMigrationOptions::Ignore, false, QuillGames::Database::DataMigrationSettings{});
        // The database is fetched only once the provider has finished starting. No frames are
        // needed for that, so Await just drains the queue.
        Await(provider->Initialized());
        database = provider->GetDatabase({std::type_index(typeid(QuillGames::MaxMediator::AdsDAO))}, false);
    }
    void TearDown() override
    {
        CloseRun();
        ServicesTest::TearDown();
    }
    // Lets go of the package before the database it was given. The fixture's own mediator pointers
    // go too, since holding them would keep the mediators alive past the package. Flush needs the
    // provider, so it runs before both are dropped, and it is skipped when there is no database,
    // as on a second call.
    void CloseRun()
    {
        ads.reset();
        rewarded.reset();
        interstitial.reset();
        if (database)
            Flush();
        database.reset();
        provider.reset();
    }
    // The game started again on the same data folder, with a fresh network.
    void RestartRun()
    {
        // The old run is closed first, as the new one opens the same file. Analytics, audio and
        // remote config live on, so events recorded before the restart still count afterwards,
        // while scripts given to the old network are gone.
        CloseRun();
        RestartEngine();
        network = std::make_shared<sdk::ScriptedAdNetwork>();
        OpenRun();
    }

    QuillGames::MaxMediator::AdsSdkSettings Settings(QuillGames::BuildSetuper::Runtime::BuildEnvironment environment =
                                                         QuillGames::BuildSetuper::Runtime::BuildEnvironment::Prod)
    {
        QuillGames::MaxMediator::AdsSdkSettings settings;
        settings.network = network;
        settings.sdkKey = "test-sdk-key";
        settings.interstitialUnitId = InterstitialUnit;
        settings.rewardedUnitId = RewardedUnit;
        settings.environment = environment;
        return settings;
    }
    std::shared_ptr<QuillGames::MaxMediator::Ads> MakeAds(bool cmp = false, bool consent = true)
    {
        return std::make_shared<QuillGames::MaxMediator::Ads>(analytics, database, audio, remoteConfig, nullptr, cmp,
                                                              consent, Settings());
    }
    // Makes the package and lets the network's answer reach the main thread.
    void StartAds(bool cmp = false, bool consent = true)
    {
        ads = MakeAds(cmp, consent);
        Step();
        ASSERT_TRUE(ads->IsInitialized());
        rewarded = AwaitFrames(ads->GetRewardedMediator());
        interstitial = AwaitFrames(ads->GetInterstitialMediator());
    }

    template <class T> static void Pump(const engine::Task<T>& task)
    {
        // Sleeps only when the queue was empty, so a busy queue is worked off without delay, and
        // 200000 idle turns of 50 microseconds give a task at least 10 s of real time.
        for (int i = 0; i < 200000 && !task.IsCompleted(); ++i)
        {
            if (engine::Executor::OnThisThread()->Drain() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        ASSERT_TRUE(task.IsCompleted()) << "the task did not end";
    }
    template <class T> static T Await(const engine::Task<T>& task)
    {
        Pump(task);
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    template <class T> T AwaitFrames(const engine::Task<T>& task, double frame = 1.0 / 60)
    {
        // Each turn advances game time, so a task that waits on frames or on the game clock can
        // end here. The limit of 20000 frames at 1/60 s is about 333 s of game time.
        for (int i = 0; i < 20000 && !task.IsCompleted(); ++i)
        {
            Step(frame);
            if (!task.IsCompleted())
                std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        EXPECT_TRUE(task.IsCompleted()) << "the task did not end";
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    // Frames with a short real pause, until `done` holds: events and database answers come in.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600, double frame = 1.0 / 60)
    {
        // Looks before each frame, so a condition that already holds costs no game time, and once
        // more after the last. The defaults allow 600 frames of 1/60 s, that is 10 s of game time.
        for (int i = 0; i < maxFrames; ++i)
        {
            if (done())
                return true;
            Step(frame);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    }
    // Waits for the answer to a trivial query. The callers count on writes queued before it being
    // done by then.
    void Flush() { Await(provider->CachedDatabase()->Execute("SELECT 1")); }

    // The stored impressions per format, read through a separate connection.
    std::map<std::string, int> StoredImpressions()
    {
        Flush();
        std::map<std::string, int> rows;
        sqlite3* db = nullptr;
        sqlite3_open_v2((DataDir() / "GamePersistence.db").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        // When the query cannot be prepared the map stays empty, and the caller's comparison is
        // what reports it.
        if (sqlite3_prepare_v2(db, "SELECT AdType, TotalImpressions FROM AdsDAO", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int(stmt, 1);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
    std::shared_ptr<FakeRemoteConfig> remoteConfig = std::make_shared<FakeRemoteConfig>();
    // Made before SetUp, so a test can script loads or choose the callback thread before it calls
    // StartAds.
    std::shared_ptr<sdk::ScriptedAdNetwork> network = std::make_shared<sdk::ScriptedAdNetwork>();
    std::shared_ptr<QuillGames::Database::DatabaseProvider> provider;
    std::shared_ptr<QuillGames::Database::IDatabase> database;
    std::shared_ptr<QuillGames::MaxMediator::Ads> ads;
    std::shared_ptr<QuillGames::MaxMediator::RewardedMediator> rewarded;
    std::shared_ptr<QuillGames::MaxMediator::InterstitialMediator> interstitial;
};

} // namespace adstest
