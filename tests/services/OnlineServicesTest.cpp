/*
 * Brings up the online services as a desktop start would: platforms are created over a data
 * folder, the services are created from them, and frames are stepped until they report ready. The
 * CRETAVALE_REMOTE_CONFIG_SOURCE variable selects the loopback route that supplies the remote set,
 * so a test sets it before StartRemoteConfig. Calling StartRemoteConfig again within one test acts
 * out a later start, because the data folder stays the same. The cooldown value tells where a set
 * came from: 60 is the shipped default and 30 comes from /config.
 */
#include "services/online/OnlineServices.h"

#include "ServicesTestSupport.h"
#include "engine/log/Log.h"
#include "sdk/remote-config/LocalRemoteConfigPlatform.h"
#include "services/analytics/AnalyticsStart.h"
#include "services/analytics/FirebaseManager.h"
#include "services/connectivity/InternetConnectionStart.h"
#include "services/remote-config/RemoteConfigStart.h"
#include "support/LoopbackServer.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using namespace std::chrono_literals;

struct AdAvailability
{
    float InterstitialCooldown = 0;
};
// nlohmann finds this through argument-dependent lookup when it converts to the record. at()
// throws on a missing field, so a wrong document cannot pass as a cooldown of 0.
void from_json(const nlohmann::json& json, AdAvailability& record)
{
    json.at("InterstitialCooldown").get_to(record.InterstitialCooldown);
}

class OnlineServicesTest : public ::testing::Test
{
protected:
    // Clears the source variable first, so a value inherited from the shell cannot turn an offline
    // start into a remote one.
    void SetUp() override
    {
        ::unsetenv("CRETAVALE_REMOTE_CONFIG_SOURCE");
        server.Server().Get("/config",
                            [](const httplib::Request&, httplib::Response& res)
                            {
                                res.set_content(R"({"AdAvailabilityConfig": {"InterstitialCooldown": 30,
                "InterstitialCooldownAfterRewardedWatched": 1, "InterstitialCooldownAfterRewardedOffer": 2}})",
                                                "application/json");
                            });
        // The negative cooldown is what the shipped schema is expected to refuse.
        server.Server().Get(
            "/bad", [](const httplib::Request&, httplib::Response& res)
            { res.set_content(R"({"AdAvailabilityConfig": {"InterstitialCooldown": -5}})", "application/json"); });
        server.Server().Get("/generate_204", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        ASSERT_TRUE(server.Start());
    }
    // The environment belongs to the whole process; left set, the variable would hand later tests
    // the address of a stopped server.
    void TearDown() override { ::unsetenv("CRETAVALE_REMOTE_CONFIG_SOURCE"); }

    // Creates new platforms on each call, so the current source variable and the stored set take
    // effect as on a real start. Returns null if the frames run out before the task completes,
    // which callers catch with ASSERT_TRUE.
    std::shared_ptr<QuillGames::RemoteConfig> StartRemoteConfig()
    {
        auto platforms = QuillGames::CreateDesktopPlatforms(frames.DataFolder());
        auto task = QuillGames::CreateRemoteConfig(platforms);
        EXPECT_TRUE(frames.RunUntil([&] { return task.IsCompleted(); }, 0.005, 1ms));
        return task.IsCompleted() ? task.Result() : nullptr;
    }

    servicestest::ManualFrames frames;
    testsupport::LoopbackServer server;
    engine::ScopedLogCapture log;
};

TEST_F(OnlineServicesTest, OfflineDesktopStartUsesTheShippedDefaultsWellBeforeTheTimeOut)
{
    auto config = StartRemoteConfig();
    ASSERT_TRUE(config);
    // Ten seconds of frame time is where the service stops waiting for a fetch. Ending earlier,
    // with no time-out warning, shows that a missing source ends the fetch by itself.
    EXPECT_LT(frames.Time(), 10.0);
    EXPECT_FALSE(log.Contains(QuillGames::RemoteConfig::TIMEOUT_WARNING));
    EXPECT_EQ(config->GetValue<AdAvailability>("AdAvailabilityConfig")->InterstitialCooldown, 60.0f);
}

TEST_F(OnlineServicesTest, RemoteSetFromTheConfiguredAddress)
{
    ::setenv("CRETAVALE_REMOTE_CONFIG_SOURCE", server.Url("/config").c_str(), 1);
    auto config = StartRemoteConfig();
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->RemoteIsValid());
    EXPECT_EQ(config->GetValue<AdAvailability>("AdAvailabilityConfig")->InterstitialCooldown, 30.0f);
}

TEST_F(OnlineServicesTest, RemoteSetFailingItsSchemaFallsBackToDefaults)
{
    ::setenv("CRETAVALE_REMOTE_CONFIG_SOURCE", server.Url("/bad").c_str(), 1);
    auto config = StartRemoteConfig();
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->RemoteIsValid()) << "the rejected set never became the active one";
    // One report only: the fetched set is checked before activation and then left out, so the set
    // that stays active gives no second reason to complain.
    EXPECT_EQ(log.Count("RemoteConfig Rejected with message:Remote value [AdAvailabilityConfig] rejected:",
                        engine::LogLevel::Error),
              1u);
    EXPECT_EQ(config->GetValue<AdAvailability>("AdAvailabilityConfig")->InterstitialCooldown, 60.0f);
}

TEST_F(OnlineServicesTest, ARejectedSetIsNeitherActivatedNorKeptAndTheLastGoodSetServesLaterStarts)
{
    ::setenv("CRETAVALE_REMOTE_CONFIG_SOURCE", server.Url("/config").c_str(), 1);
    // The first of three starts: it activates the good set and leaves it in the data folder for
    // the two that follow.
    ASSERT_TRUE(StartRemoteConfig());
    auto active = frames.DataFolder() / sdk::LocalRemoteConfigPlatform::ActiveFileName;
    std::string good = servicestest::ReadText(active);
    // Guards the comparison further down: if the file were empty both times, the two texts would
    // be equal and prove nothing.
    ASSERT_NE(good.find("30"), std::string::npos);

    ::setenv("CRETAVALE_REMOTE_CONFIG_SOURCE", server.Url("/bad").c_str(), 1);
    auto rejected = StartRemoteConfig();
    ASSERT_TRUE(rejected);
    EXPECT_TRUE(log.Contains("RemoteConfig Rejected with message:", engine::LogLevel::Error));
    EXPECT_TRUE(rejected->RemoteIsValid()) << "the last good set stays the active one";
    EXPECT_EQ(rejected->GetValue<AdAvailability>("AdAvailabilityConfig")->InterstitialCooldown, 30.0f);
    EXPECT_EQ(servicestest::ReadText(active), good) << "the rejected set is not kept for the next run";

    ::unsetenv("CRETAVALE_REMOTE_CONFIG_SOURCE");
    auto offline = StartRemoteConfig();
    ASSERT_TRUE(offline);
    // No source is set now, so 30 has to come from the file kept by the first start; the shipped
    // default would give 60.
    EXPECT_EQ(offline->GetValue<AdAvailability>("AdAvailabilityConfig")->InterstitialCooldown, 30.0f);
}

TEST_F(OnlineServicesTest, AnalyticsAndConnectivityComeUp)
{
    auto platforms = QuillGames::CreateDesktopPlatforms(frames.DataFolder());
    // Set before the platforms are handed to CreateInternetConnection, so the monitor asks the
    // loopback server and the test needs no outside network.
    platforms.connectivityUrl = server.Url("/generate_204");
    auto analytics = QuillGames::CreateAnalytics(platforms);
    ASSERT_TRUE(frames.RunUntil([&] { return analytics.cloud->IsInitialized(); }));
    EXPECT_FALSE(analytics.cloud->GetUserId().empty());
    ASSERT_TRUE(frames.RunUntil([&] { return analytics.attribution->IsInitialized(); }));
    // Attribution reports the same user id as the cloud analytics, which is why the cloud side is
    // awaited first.
    EXPECT_EQ(analytics.attribution->GetUserId(), analytics.cloud->GetUserId());
    // Compares addresses: the manager must expose the very instance that CreateAnalytics returned,
    // not a second one.
    EXPECT_EQ(Cretavale::FirebaseManager::Instance()->Analytics(), analytics.cloud.get());

    auto monitor = QuillGames::CreateInternetConnection(platforms);
    ASSERT_TRUE(frames.RunUntil([&] { return monitor->IsInternetAvailable(); }, 0.1, 1ms));
}

// Records what the services write through the tagged logger.
class RecordingLogger final : public QuillGames::ILogger
{
public:
    // The overloads taking an enum turn the tag into text first, so both kinds of call end up in
    // one list and can be searched by name.
    void Log(QuillGames::PackageLogTags tag, std::string_view message) override
    {
        Add(QuillGames::ToString(tag), message);
    }
    void Log(std::string_view tag, std::string_view message) override { Add(tag, message); }
    void LogWarning(QuillGames::PackageLogTags tag, std::string_view message) override
    {
        Add(QuillGames::ToString(tag), message);
    }
    void LogWarning(std::string_view tag, std::string_view message) override { Add(tag, message); }
    void LogError(QuillGames::PackageLogTags tag, std::string_view message) override
    {
        Add(QuillGames::ToString(tag), message);
    }
    void LogError(std::string_view tag, std::string_view message) override { Add(tag, message); }
    // Keeps the exception's what() text only; its type is not recorded.
    void LogException(QuillGames::PackageLogTags tag, const std::exception& error) override
    {
        Add(QuillGames::ToString(tag), error.what());
    }
    void LogException(std::string_view tag, const std::exception& error) override { Add(tag, error.what()); }

    // The tag must match exactly, while the text may appear anywhere in the message.
    bool Has(const std::string& tag, const std::string& text) const
    {
        for (const auto& [t, m] : lines)
        {
            if (t == tag && m.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // Tag and message in order of arrival. The level is not stored, so Has cannot tell a warning
    // from an error.
    std::vector<std::pair<std::string, std::string>> lines;

private:
    // emplace_back builds strings from the views, so the entries stay valid after the caller's
    // buffers are gone.
    void Add(std::string_view tag, std::string_view message) { lines.emplace_back(tag, message); }
};

TEST_F(OnlineServicesTest, ServicesWriteThroughTheTaggedLoggerWhenGivenOne)
{
    auto platforms = QuillGames::CreateDesktopPlatforms(frames.DataFolder());
    auto logger = std::make_shared<RecordingLogger>();
    // Assigned before any service is created from these platforms. The test keeps its own pointer
    // of the concrete type, because ILogger is used here for writing and Has belongs to the
    // recorder.
    platforms.logger = logger;
    platforms.connectivityUrl = server.Url("/generate_204");
    auto config = QuillGames::CreateRemoteConfig(platforms);
    ASSERT_TRUE(frames.RunUntil([&] { return config.IsCompleted(); }));
    auto analytics = QuillGames::CreateAnalytics(platforms);
    auto monitor = QuillGames::CreateInternetConnection(platforms);
    ASSERT_TRUE(frames.RunUntil([&] { return monitor->IsInternetAvailable(); }, 0.1, 1ms));
    EXPECT_TRUE(logger->Has("RemoteConfig", "Fetch Completed. Timeout: False."));
    EXPECT_TRUE(logger->Has("Analytics", "[ql_install:"));
    EXPECT_TRUE(logger->Has("InternetConnection", " Connected to the internet!"));
}

} // namespace
