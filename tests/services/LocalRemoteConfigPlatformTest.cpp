/*
 * Drives the local remote-config platform against a loopback HTTP server and a temporary data
 * folder, checking what a fetch, an activation and a restart leave visible. The server answers
 * /config from the fixture's `status` and `body`, so a test scripts an answer by setting them
 * before it fetches. Frames are stepped by hand until the fetch task completes, and results are
 * read after that. A second platform built on the same data folder plays the next start of the
 * program.
 */
#include "sdk/remote-config/LocalRemoteConfigPlatform.h"

#include "ServicesTestSupport.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "support/LoopbackServer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using sdk::LocalRemoteConfigPlatform;
using sdk::LocalRemoteConfigSettings;

class LocalRemoteConfigPlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler reads the fixture's members when a request arrives, so a test can change the
        // answer between fetches without registering the route again.
        server.Server().Get("/config",
                            [this](const httplib::Request& req, httplib::Response& res)
                            {
                                sawNoCache = req.get_header_value("Cache-Control") == "no-cache";
                                // Loaded once, so the status sent and the decision to attach a
                                // body agree.
                                int code = status.load();
                                res.status = code;
                                if (code == 200)
                                    res.set_content(body, "application/json");
                            });
        ASSERT_TRUE(server.Start());
    }

    // Runs the fetch to its end and says whether it succeeded.
    bool Fetch(LocalRemoteConfigPlatform& platform)
    {
        auto task = platform.FetchAsync(std::chrono::seconds(0));
        // EXPECT, because the ASSERT macros need a function returning void. If the frames run out,
        // the failure is recorded and the caller gets the task's state as it stands.
        EXPECT_TRUE(frames.RunUntil([&] { return task.IsCompleted(); }, 0.016, std::chrono::milliseconds(2)));
        return task.IsCompletedSuccessfully();
    }

    LocalRemoteConfigSettings Settings()
    {
        LocalRemoteConfigSettings settings;
        settings.source = server.Url("/config");
        settings.dataFolder = data.path();
        return settings;
    }

    servicestest::ManualFrames frames;
    servicestest::TempFolder data;
    testsupport::LoopbackServer server;
    std::shared_ptr<engine::HttpClient> http = std::make_shared<engine::HttpClient>();
    std::atomic<int> status{200};
    // One object and one string, so both text forms show up: the object comes back as compact
    // JSON, {"Slots":4}, and the string without its quotes.
    std::string body = R"({"Lab": {"Slots": 4}, "Title": "Spring"})";
    std::atomic<bool> sawNoCache{false};
    // Being a fixture member, it is already capturing when a test body constructs its platform, so
    // messages logged by the constructor are seen too.
    engine::ScopedLogCapture log;
};

TEST_F(LocalRemoteConfigPlatformTest, FetchActivateAndKeepForTheNextRun)
{
    {
        // The scope destroys this platform before the next one is built, so "Spring" has to reach
        // the second one through the shared data folder.
        LocalRemoteConfigPlatform platform(Settings(), http);
        (void)platform.SetDefaultsAsync({{"Lab", "{}"}, {"Extra", "1"}});
        ASSERT_TRUE(Fetch(platform));
        EXPECT_TRUE(sawNoCache);
        EXPECT_EQ(platform.GetLastFetchStatus(), sdk::LastFetchStatus::Success);
        EXPECT_EQ(platform.GetValue("Lab").source, sdk::ValueSource::DefaultValue); // not yet active
        EXPECT_TRUE(platform.ActivateAsync().Result());
        EXPECT_EQ(platform.GetValue("Lab").text, R"({"Slots":4})");
        EXPECT_EQ(platform.GetValue("Lab").source, sdk::ValueSource::RemoteValue);
        EXPECT_EQ(platform.GetValue("Title").text, "Spring");
        EXPECT_EQ(platform.GetValue("Extra").source, sdk::ValueSource::DefaultValue);
        EXPECT_EQ(platform.GetValue("None").source, sdk::ValueSource::StaticValue);
        // The union of default and remote keys in sorted order: "Lab" is in both sets but listed
        // once, and asking for "None" has not added it.
        EXPECT_EQ(platform.GetKeys(), (std::vector<std::string>{"Extra", "Lab", "Title"}));
    }
    // A later run that cannot fetch still has the values it activated last time.
    status = 503;
    LocalRemoteConfigPlatform next(Settings(), http);
    EXPECT_FALSE(Fetch(next));
    EXPECT_EQ(next.GetLastFetchStatus(), sdk::LastFetchStatus::Failure);
    EXPECT_EQ(next.GetLastFetchFailureReason(), "Error");
    EXPECT_EQ(next.GetValue("Title").text, "Spring");
}

TEST_F(LocalRemoteConfigPlatformTest, BadAnswersFailTheFetchAndChangeNothing)
{
    struct Case
    {
        const char* name;
        int status;
        std::string body;
        // Empty keeps the fixture's address, "none" clears the source, and other text replaces it.
        // In the last two cases the row's status and body play no part.
        std::string source;
    };
    const Case cases[] = {
        {"server error", 500, "", ""},
        {"not json", 200, "{oops", ""},
        {"not an object", 200, "[1,2]", ""},
        {"refused", 200, "", testsupport::LoopbackServer::RefusedUrl("/config")},
        {"offline", 200, "", "none"},
        // Deeper than any record: refused before anything walks it (it overflowed the stack at every start).
        {"nested 40,000 deep", 200, R"({"Lab": )" + std::string(40000, '[') + std::string(40000, ']') + "}", ""},
    };
    for (const auto& c : cases)
    {
        status = c.status;
        body = c.body;
        auto settings = Settings();
        // With no data folder and no defaults set, the empty key list expected at the end shows
        // that nothing of the bad answer got through.
        settings.dataFolder.clear();
        if (c.source == "none")
            settings.source.clear();
        else if (!c.source.empty())
            settings.source = c.source;
        LocalRemoteConfigPlatform platform(settings, http);
        // The task is kept instead of calling Fetch, because its fault and exception type are
        // checked too.
        auto task = platform.FetchAsync(std::chrono::seconds(0));
        ASSERT_TRUE(frames.RunUntil([&] { return task.IsCompleted(); }, 0.016, std::chrono::milliseconds(2)));
        EXPECT_TRUE(task.IsFaulted()) << c.name;
        EXPECT_THROW(task.Result(), sdk::FetchError) << c.name;
        EXPECT_EQ(platform.GetLastFetchStatus(), sdk::LastFetchStatus::Failure) << c.name;
        EXPECT_FALSE(platform.ActivateAsync().Result()) << c.name;
        EXPECT_TRUE(platform.GetKeys().empty()) << c.name;
    }
}

TEST_F(LocalRemoteConfigPlatformTest, LocalFileSourceAndDamagedStoredSet)
{
    data.Write("remote.json", R"({"Title": "From file"})");
    // Written before the platform exists, since the constructor reads the stored set and moves a
    // damaged one aside.
    data.Write(LocalRemoteConfigPlatform::ActiveFileName, "{damaged");
    LocalRemoteConfigSettings settings;
    settings.source = (data.path() / "remote.json").string();
    settings.dataFolder = data.path();
    LocalRemoteConfigPlatform platform(settings, nullptr);
    EXPECT_TRUE(log.Contains("Ignoring the stored remote configuration", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("; it is kept as remote_config_active.json.bak", engine::LogLevel::Error));
    EXPECT_EQ(*engine::FileSystem::ReadFile(data.path() / "remote_config_active.json.bak"), "{damaged");
    EXPECT_FALSE(std::filesystem::exists(data.path() / LocalRemoteConfigPlatform::ActiveFileName));
    EXPECT_TRUE(platform.GetKeys().empty());
    {
        // Once: the next start has nothing damaged to read.
        log.Sink().Clear();
        LocalRemoteConfigPlatform next(settings, nullptr);
        EXPECT_FALSE(log.Contains("Ignoring the stored remote configuration"));
    }
    // The platform that found its stored set damaged still works: it fetches from a plain file
    // path, without an HTTP client.
    ASSERT_TRUE(Fetch(platform));
    EXPECT_TRUE(platform.ActivateAsync().Result());
    EXPECT_EQ(platform.GetValue("Title").text, "From file");

    // A stored set holding a value too deep to walk is ignored like a damaged one.
    nlohmann::json stored{{"values", {{"Lab", std::string(40000, '[') + std::string(40000, ']')}}}};
    // The brackets sit inside a JSON string, so the stored file itself is shallow and parses; it
    // is the text of "Lab" that nests too deeply.
    data.Write(LocalRemoteConfigPlatform::ActiveFileName, stored.dump());
    log.Sink().Clear();
    LocalRemoteConfigPlatform deep(settings, nullptr);
    EXPECT_TRUE(log.Contains("Ignoring the stored remote configuration", engine::LogLevel::Error));
    EXPECT_TRUE(deep.GetKeys().empty());
}

TEST_F(LocalRemoteConfigPlatformTest, AFetchedSetCanBeSeenBeforeActivationAndDiscarded)
{
    LocalRemoteConfigPlatform platform(Settings(), http);
    (void)platform.SetDefaultsAsync({{"Title", "Default"}, {"Other", "1"}});
    EXPECT_FALSE(platform.GetFetchedView()) << "nothing fetched yet";
    ASSERT_TRUE(Fetch(platform));
    // Shows the set as activation would make it: "Title" from the fetch and "Other" from the
    // defaults, while GetValue still answers from the old state.
    auto view = platform.GetFetchedView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->at("Title"), "Spring") << "fetched values over the defaults";
    EXPECT_EQ(view->at("Other"), "1");
    EXPECT_EQ(platform.GetValue("Title").text, "Default") << "not active yet";
    platform.DiscardFetched();
    // With the fetched set dropped there is nothing to activate, so the call yields false and no
    // active file is written.
    EXPECT_FALSE(platform.ActivateAsync().Result());
    EXPECT_EQ(platform.GetValue("Title").text, "Default");
    EXPECT_FALSE(std::filesystem::exists(data.path() / LocalRemoteConfigPlatform::ActiveFileName));
}

} // namespace
