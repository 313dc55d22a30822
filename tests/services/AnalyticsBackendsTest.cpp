#include "ServicesTestSupport.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "sdk/common/JsonLinesFile.h"
#include "services/analytics/AppAnalytics.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/SingularAnalytics.h"
#include "services/remote-config/FirebaseInitializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using namespace std::chrono_literals;
using QuillGames::AnalyticsParameter;
using QuillGames::FirebaseAnalytics;
using AuthOutcome = sdk::FakeAuthPlatform::Outcome;

std::vector<AnalyticsParameter> None()
{
    return {};
}

class CloudBackendTest : public ::testing::Test
{
protected:
    std::shared_ptr<FirebaseAnalytics> Make(FirebaseAnalytics::Options options = {})
    {
        return std::make_shared<FirebaseAnalytics>(platform, auth, crash, std::move(options));
    }
    std::vector<std::string> EventNames() const
    {
        std::vector<std::string> names;
        for (const auto& event : platform->Events())
            names.push_back(event.name);
        return names;
    }

    servicestest::ManualFrames frames;
    engine::ScopedLogCapture log;
    std::shared_ptr<sdk::FakeCloudAnalyticsPlatform> platform = std::make_shared<sdk::FakeCloudAnalyticsPlatform>();
    std::shared_ptr<sdk::FakeAuthPlatform> auth = std::make_shared<sdk::FakeAuthPlatform>();
    std::shared_ptr<sdk::FakeCrashReporter> crash = std::make_shared<sdk::FakeCrashReporter>();
};

TEST_F(CloudBackendTest, EventsBeforeSignInAreDeliveredAfterItInOrderWithTheId)
{
    auth->Script({AuthOutcome::Manual});
    auto backend = Make();
    backend->SendEvent("early", {AnalyticsParameter("a", "x")});
    backend->Initialize();
    backend->SendEvent("early_2", None());
    backend->SetUserProperty("p", "v");
    EXPECT_TRUE(platform->Events().empty());
    EXPECT_EQ(backend->GetUserId(), "");
    frames.Advance(2);
    auth->Complete(true); // the sign-in ends on a worker thread
    ASSERT_TRUE(frames.RunUntil([&] { return backend->IsInitialized(); }));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"early", "early_2"}));
    EXPECT_EQ(platform->Events()[0].userId, "fake-user-1");
    EXPECT_EQ(backend->GetUserId(), "fake-user-1");
    EXPECT_TRUE(platform->CollectionEnabled());
    auto entries = crash->Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].kind, "user_id");
    backend->SendEvent("late", None());
    EXPECT_EQ(platform->Events().back().name, "late");
}

TEST_F(CloudBackendTest, SignInOutcomes)
{
    struct Case
    {
        const char* name;
        std::deque<AuthOutcome> script;
        double runSeconds;
        bool ready;
        std::string userId;
        int signIns;
    };
    const Case cases[] = {
        {"network error: ready without id, no retry", {AuthOutcome::FailNetwork}, 400, true, "", 1},
        {"other failure: ready without id, then a retry signs in",
         {AuthOutcome::FailOther, AuthOutcome::Succeed},
         6,
         true,
         "fake-user-1",
         2},
        {"cancelled: retried", {AuthOutcome::Cancel, AuthOutcome::Succeed}, 6, true, "fake-user-1", 2},
        {"never ends: ready after the bound", {AuthOutcome::Never}, 10.5, true, "", 1},
        {"keeps failing: retries stop", {AuthOutcome::FailOther}, 600, true, "", 6},
    };
    for (const auto& c : cases)
    {
        auth = std::make_shared<sdk::FakeAuthPlatform>();
        auth->Script(c.script);
        platform = std::make_shared<sdk::FakeCloudAnalyticsPlatform>();
        auto backend = Make();
        backend->SendEvent("queued", None());
        backend->Initialize();
        frames.Advance(c.runSeconds, 0.25);
        EXPECT_EQ(backend->IsInitialized(), c.ready) << c.name;
        EXPECT_EQ(backend->GetUserId(), c.userId) << c.name;
        EXPECT_EQ(auth->SignInCount(), c.signIns) << c.name;
        ASSERT_EQ(platform->Events().size(), 1u) << c.name;
        EXPECT_EQ(platform->Events()[0].userId, "") << c.name; // delivered before any id existed
    }
    EXPECT_TRUE(log.Contains("SignInAnonymouslyAsync encountered an error: ", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("SignInAnonymouslyAsync was canceled.", engine::LogLevel::Error));
}

TEST_F(CloudBackendTest, ExistingUserIsReadyAtOnce)
{
    auth->SetCurrentUser(sdk::AuthUser{"earlier-run", "Player"});
    auto backend = Make();
    backend->Initialize();
    EXPECT_TRUE(backend->IsInitialized());
    EXPECT_EQ(backend->GetUserId(), "earlier-run");
    EXPECT_EQ(auth->SignInCount(), 0);
    EXPECT_TRUE(log.Contains("User signed in successfully: Player (earlier-run)"));
}

TEST_F(CloudBackendTest, AnAnonymousUserWithoutANameIsLoggedWithoutADoubleSpace)
{
    auth->SetCurrentUser(sdk::AuthUser{"anonymous-id", ""});
    auto backend = Make();
    backend->Initialize();
    EXPECT_TRUE(log.Contains("User signed in successfully: (anonymous-id)"));
    EXPECT_FALSE(log.Contains("  "));
}

TEST_F(CloudBackendTest, WaitingCallsAreCappedDroppingTheOldest)
{
    auth->Script({AuthOutcome::Manual});
    FirebaseAnalytics::Options options;
    options.maxPendingOperations = 3;
    auto backend = Make(options);
    backend->Initialize();
    for (const char* name : {"e1", "e2", "e3", "e4", "e5"})
        backend->SendEvent(name, None());
    EXPECT_EQ(backend->PendingCount(), 3u);
    EXPECT_EQ(backend->DroppedCount(), 2u);
    EXPECT_EQ(log.Count("oldest waiting calls are being dropped", engine::LogLevel::Warning), 1u);
    auth->Complete();
    ASSERT_TRUE(frames.RunUntil([&] { return backend->IsInitialized(); }));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"e3", "e4", "e5"}));
}

TEST_F(CloudBackendTest, IncrementKeepsTheRunningTotalInPreferences)
{
    auth->SetCurrentUser(sdk::AuthUser{"u", ""});
    auto backend = Make();
    backend->Initialize();
    backend->IncrementUserProperty("p", 2);
    backend->IncrementUserProperty("p", 2);
    auto properties = platform->UserProperties();
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].second, "2");
    EXPECT_EQ(properties[1].second, "4");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("user_property_p"), 4);
}

TEST_F(CloudBackendTest, ScreenViewCarriesTheScreenAndTheActiveScene)
{
    auth->SetCurrentUser(sdk::AuthUser{"u", ""});
    auto backend = Make();
    backend->Initialize();
    backend->SetScreen("Shop");
    auto events = platform->Events();
    ASSERT_EQ(events.size(), 1u);
    const auto& event = events[0];
    EXPECT_EQ(event.name, "screen_view");
    ASSERT_EQ(event.parameters.size(), 2u);
    EXPECT_EQ(event.parameters[0].name, "screen_name");
    EXPECT_EQ(std::get<std::string>(event.parameters[0].value), "Shop");
    EXPECT_EQ(event.parameters[1].name, "screen_class");
}

TEST_F(CloudBackendTest, ErrorLinesGoToCrashReportingAndWarningsDoNot)
{
    auto backend = Make();
    engine::Log::Warning("just a warning");
    std::thread([] { engine::Log::Error("broken from a worker"); }).join();
    auto entries = crash->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, "log");
    EXPECT_EQ(entries[0].text, "broken from a worker");
    EXPECT_EQ(entries[1].kind, "exception");
    backend.reset();
    engine::Log::Error("after the backend went");
    EXPECT_EQ(crash->Entries().size(), 2u);
}

TEST_F(CloudBackendTest, UserIdHolderGivesUpAfterItsBound)
{
    auth->Script({AuthOutcome::FailNetwork});
    auto backend = Make();
    backend->Initialize();
    auto* manager = Cretavale::FirebaseManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->Init(backend);
    auto id = manager->GetUserId({}, 3);
    ASSERT_TRUE(frames.RunUntil([&] { return id.IsCompleted(); }, 0.1));
    EXPECT_EQ(id.Result(), "");

    auto signedIn = Make();
    signedIn->Initialize();
    auth->SetCurrentUser(sdk::AuthUser{"later", ""});
    auto other = Make();
    other->Initialize();
    manager->Init(other);
    auto second = manager->GetUserId();
    ASSERT_TRUE(frames.RunUntil([&] { return second.IsCompleted(); }));
    EXPECT_EQ(second.Result(), "later");
}

class AttributionBackendTest : public ::testing::Test
{
protected:
    servicestest::ManualFrames frames;
    engine::ScopedLogCapture log;
    std::shared_ptr<sdk::FakeAttributionSdk> sdk = std::make_shared<sdk::FakeAttributionSdk>();
    sdk::AttributionSecrets secrets{"studio_name_0a1b2c3d", "0123456789abcdef0123456789abcdef"};
};

// A cloud backend whose user id a test sets.
class IdSource final : public QuillGames::IAnalyticsSystem
{
public:
    void Initialize() override {}
    void SendEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
    void SendEvent(const std::string&, const std::map<std::string, std::string>&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetScreen(const std::string&) override {}
    std::string GetUserId() override { return id; }
    void SetUserId(const std::string& value) override { id = value; }
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override
    {
    }
    void IncrementUserProperty(const std::string&, int) override {}
    void SetUserTrackingConsent(bool) override {}
    std::string id;
};

TEST_F(AttributionBackendTest, StartsWithTheCloudIdWhenItArrives)
{
    auto cloud = std::make_shared<IdSource>();
    QuillGames::SingularAnalytics backend(sdk, secrets, cloud);
    backend.Initialize();
    frames.Advance(5);
    EXPECT_FALSE(sdk->IsStarted());
    cloud->id = "cloud-id";
    frames.Step();
    EXPECT_TRUE(sdk->IsStarted());
    EXPECT_EQ(sdk->CustomUserId(), "cloud-id");
    EXPECT_EQ(sdk->Config().apiKey, secrets.apiKey);
    EXPECT_FALSE(sdk->Config().initializeOnAwake);
    EXPECT_FALSE(sdk->Config().enableLogging);
    EXPECT_FALSE(log.Contains(secrets.apiKey));
    EXPECT_FALSE(log.Contains(secrets.apiSecret));

    backend.SetUserId("other");
    EXPECT_TRUE(
        log.Contains("[Singular] SDK does not allow setting user id after initialization", engine::LogLevel::Error));
    EXPECT_EQ(backend.GetUserId(), "cloud-id");
}

TEST_F(AttributionBackendTest, NoCloudIdWithinThirtySecondsStartsWithAnEmptyId)
{
    auto cloud = std::make_shared<IdSource>();
    QuillGames::SingularAnalytics backend(sdk, secrets, cloud);
    backend.Initialize();
    frames.Advance(29.5, 0.5);
    EXPECT_FALSE(sdk->IsStarted());
    frames.Advance(1, 0.5);
    EXPECT_TRUE(sdk->IsStarted());
    EXPECT_EQ(sdk->CustomUserId(), "");
}

TEST_F(AttributionBackendTest, AGivenIdSkipsTheWaitAndStartsOneFrameLater)
{
    QuillGames::SingularAnalytics backend(sdk, secrets, std::make_shared<IdSource>());
    backend.SetUserId("mine");
    backend.Initialize();
    EXPECT_FALSE(sdk->IsStarted());
    frames.Step();
    EXPECT_TRUE(sdk->IsStarted());
    EXPECT_EQ(sdk->CustomUserId(), "mine");
}

TEST_F(AttributionBackendTest, EventsScreensRevenueAndConsent)
{
    QuillGames::SingularAnalytics backend(sdk, secrets, nullptr);
    backend.SendEvent("dig", {AnalyticsParameter("depth", 1.0), AnalyticsParameter("depth", 2.0),
                              AnalyticsParameter("site", "cliff")});
    backend.SetScreen("Lab");
    backend.LogAdImpression(0.02, "USD", "netA", "unit1", "place1");
    backend.SetUserTrackingConsent(false);
    backend.SetUserTrackingConsent(true);
    const auto& calls = sdk->Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, "custom_event");
    EXPECT_EQ(std::get<double>(calls[0].values.at("depth")), 2.0);
    EXPECT_EQ(calls[1].kind, "event");
    EXPECT_EQ(calls[1].name, "set_screen");
    EXPECT_EQ(std::get<std::string>(calls[1].arguments.at(0).at("screen_name")), "Lab");
    EXPECT_EQ(calls[2].revenue.adUnitId, "unit1");
    EXPECT_EQ(calls[2].revenue.placementId, "place1");
    EXPECT_TRUE(calls[3].flag);  // limited
    EXPECT_FALSE(calls[4].flag); // lifted
    EXPECT_EQ(calls[5].kind, "tracking_opt_in");
    EXPECT_TRUE(log.Contains("[Singular] Sending event dig"));
    EXPECT_TRUE(log.Contains("[Singular] Logging ad of network netA"));
}

TEST(AttributionSecretsTest, FromAnUntrackedFileAndBrokenFileGivesNoKey)
{
    servicestest::TempFolder folder;
    EXPECT_TRUE(sdk::AttributionSecrets::Load(folder.path()).apiKey.empty());
    folder.Write(sdk::AttributionSecrets::FileName, R"({"key": "k_12345678", "secret": "s"})");
    auto secrets = sdk::AttributionSecrets::Load(folder.path());
    EXPECT_EQ(secrets.apiKey, "k_12345678");
    EXPECT_EQ(secrets.apiSecret, "s");
    engine::ScopedLogCapture log;
    folder.Write(sdk::AttributionSecrets::FileName, R"({"key": "leaky-secret-value)");
    EXPECT_TRUE(sdk::AttributionSecrets::Load(folder.path()).apiKey.empty());
    EXPECT_FALSE(log.Contains("leaky-secret-value"));
}

class AppAnalyticsTest : public ::testing::Test
{
protected:
    servicestest::ManualFrames frames;
    engine::ScopedLogCapture log;
};

TEST_F(AppAnalyticsTest, InstallOnceAndTheFirstRunDateIsKept)
{
    auto reachability = std::make_shared<engine::ManualNetworkReachability>(engine::NetworkReachability::NotReachable);
    {
        QuillGames::AppAnalytics app(reachability);
        auto cloud = std::make_shared<IdSource>();
        app.AddAnalyticsSystem(cloud);
        app.Init();
    }
    EXPECT_EQ(log.Count("[ql_install:"), 1u);
    EXPECT_TRUE(log.Contains("device_status=Offline"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("QLFirebaseNotFirstSession"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("ql_creation_date"), "20260101");

    frames.Clock().Advance(std::chrono::hours(24 * 3));
    QuillGames::AppAnalytics again(reachability);
    auto recorder = std::make_shared<sdk::FakeCloudAnalyticsPlatform>();
    again.Init();
    EXPECT_EQ(log.Count("[ql_install:"), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetString("ql_creation_date"), "20260101");
    again.LogSessionStart(false);
    EXPECT_TRUE(log.Contains("[ql_session_start:\n    device_status=Offline,\n    resumed_app=0,"));
}

TEST(AppAnalyticsRounding, MillisecondsRoundHalfToEven)
{
    using D = std::chrono::duration<double>;
    EXPECT_EQ(QuillGames::AppAnalytics::TimeToMilliseconds(D(0.0025)), 2);
    EXPECT_EQ(QuillGames::AppAnalytics::TimeToMilliseconds(D(0.0035)), 4);
    EXPECT_EQ(QuillGames::AppAnalytics::TimeToMilliseconds(D(1.2344)), 1234);
}

// The desktop pipeline end to end: both backends write JSON lines in the data folder.
TEST(AnalyticsFiles, EventsInOrderWithTheUserIdOnceSignedIn)
{
    servicestest::ManualFrames frames;
    auto folder = frames.DataFolder();
    QuillGames::AppAnalytics app;
    auto cloudPlatform = std::make_shared<sdk::LocalCloudAnalyticsPlatform>(folder);
    auto auth = std::make_shared<sdk::LocalAuthPlatform>(folder);
    auto cloud =
        std::make_shared<FirebaseAnalytics>(cloudPlatform, auth, std::make_shared<sdk::LocalCrashReporter>(folder));
    app.AddAnalyticsSystem(cloud);
    auto attribution = std::make_shared<QuillGames::SingularAnalytics>(
        std::make_shared<sdk::LocalAttributionSdk>(folder), sdk::AttributionSecrets{"key_0000", "secret_1111"}, cloud);
    app.AddAnalyticsSystem(attribution);
    app.Analytics().SendEvent("before_init", {AnalyticsParameter("n", 1)});
    app.Init();
    ASSERT_TRUE(frames.RunUntil([&] { return cloud->IsInitialized() && attribution->IsInitialized(); }));
    app.Analytics().SendEvent("after_init", {AnalyticsParameter("n", 2)});
    engine::Log::Error("a crash-worthy line");

    auto lines = sdk::JsonLinesFile::ReadAll(folder / sdk::LocalCloudAnalyticsPlatform::FileName);
    std::vector<std::string> events;
    std::string userId = cloud->GetUserId();
    ASSERT_FALSE(userId.empty());
    for (const auto& line : lines)
    {
        if (line["kind"] != "event")
            continue;
        events.push_back(line["name"]);
        EXPECT_EQ(line.value("user_id", ""), userId) << line.dump();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"before_init", "ql_install", "after_init"}));

    auto attributionLines = sdk::JsonLinesFile::ReadAll(folder / sdk::LocalAttributionSdk::FileName);
    std::vector<std::string> custom;
    for (const auto& line : attributionLines)
    {
        if (line["kind"] == "custom_event")
            custom.push_back(line["name"]);
        EXPECT_EQ(line.dump().find("secret_1111"), std::string::npos);
        EXPECT_EQ(line.dump().find("key_0000"), std::string::npos);
    }
    EXPECT_EQ(custom, (std::vector<std::string>{"before_init", "ql_install", "after_init"}));

    bool crashLine = false;
    for (const auto& line : sdk::JsonLinesFile::ReadAll(folder / sdk::LocalCrashReporter::FileName))
        crashLine = crashLine || line.value("text", "") == "a crash-worthy line";
    EXPECT_TRUE(crashLine);

    // The anonymous id is stable across runs.
    EXPECT_EQ(sdk::LocalAuthPlatform(folder).CurrentUser()->userId, userId);
}

} // namespace
