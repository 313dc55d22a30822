#include "services/connectivity/InternetConnection.h"

#include "ServicesTestSupport.h"
#include "engine/log/Log.h"
#include "support/LoopbackServer.h"

#include <atomic>
#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;
using QuillGames::InternetConnection;

enum class Mode
{
    NoContent,
    Ok,
};

// Sends its first `silentLeft` requests to a port that never answers, with a short time-out of their own, so they
// end as a time-out does whatever the load of the machine; the others go where they were meant to, with the time-out
// the monitor gave them (recorded), which a loaded machine never reaches.
class DetouringClient final : public engine::IHttpClient
{
public:
    engine::Task<engine::HttpResponse> Send(engine::HttpRequest request, engine::CancellationToken cancel) override
    {
        timeoutsAsked.push_back(request.timeoutMs);
        if (silentLeft > 0)
        {
            --silentLeft;
            request.url = silent.Url("/generate_204");
            request.timeoutMs = 100;
        }
        return real.Send(std::move(request), std::move(cancel));
    }
    int silentLeft = 0;
    std::vector<int64_t> timeoutsAsked;

private:
    testsupport::SilentServer silent;
    engine::HttpClient real;
};

class InternetConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.Server().Get("/generate_204",
                            [this](const httplib::Request&, httplib::Response& res)
                            {
                                ++hits;
                                Mode current = mode.load();
                                res.status = current == Mode::Ok ? 200 : 204;
                                if (current == Mode::Ok)
                                    res.set_content("<html>login</html>", "text/html");
                            });
        ASSERT_TRUE(server.Start());
    }

    // A server that answers is given all the time it needs (a loaded machine must not turn an answer into a
    // time-out); only the silent port runs into the limit.
    std::unique_ptr<InternetConnection> Make(std::string url = {}, int64_t timeoutMs = 10000)
    {
        InternetConnection::Options options;
        options.connectionTestUrl = url.empty() ? server.Url("/generate_204") : url;
        options.useApplicationQuitToken = false;
        options.quitToken = quit.Token();
        options.requestTimeoutMs = timeoutMs;
        auto monitor = std::make_unique<InternetConnection>(http, reachability, options);
        monitor->AddOnInternetConnected([this] { ++connected; });
        monitor->AddOnInternetDisconnected([this] { ++disconnected; });
        return monitor;
    }

    // Frames of 0.1 s with a real pause while the loopback server answers; bounded by wall-clock time.
    bool RunUntil(const std::function<bool()>& done) { return frames.RunUntil(done, 0.1, 1ms); }

    // Runs until the probe under way (if any) has ended.
    void FinishProbe(InternetConnection& monitor, int requestsBefore)
    {
        ASSERT_TRUE(RunUntil([&] { return monitor.RequestCount() > requestsBefore; }));
        auto probe = monitor.IsInternetCurrentlyAvailable(); // shares the running probe
        ASSERT_TRUE(RunUntil([&] { return probe.IsCompleted(); }));
    }

    servicestest::ManualFrames frames;
    testsupport::LoopbackServer server;
    std::shared_ptr<DetouringClient> http = std::make_shared<DetouringClient>();
    std::shared_ptr<engine::ManualNetworkReachability> reachability =
        std::make_shared<engine::ManualNetworkReachability>();
    engine::CancellationSource quit;
    std::atomic<Mode> mode{Mode::NoContent};
    std::atomic<int> hits{0};
    int connected = 0;
    int disconnected = 0;
    engine::ScopedLogCapture log;
};

TEST_F(InternetConnectionTest, RaisesEachChangeOnceProbingEveryFiveSeconds)
{
    auto monitor = Make();
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }));
    EXPECT_TRUE(monitor->IsInternetAvailable());
    EXPECT_EQ(log.Count(" Connected to the internet!"), 1u);
    EXPECT_EQ(monitor->RequestCount(), 1);

    // The next probe starts five seconds after the last one.
    frames.Advance(4.9);
    EXPECT_EQ(monitor->RequestCount(), 1);
    frames.Advance(0.2);
    EXPECT_EQ(monitor->RequestCount(), 2);
    FinishProbe(*monitor, 1);
    EXPECT_EQ(connected, 1);

    // A captive portal answers 200: three requests, then offline, reported once.
    mode = Mode::Ok;
    int before = monitor->RequestCount();
    ASSERT_TRUE(RunUntil([&] { return disconnected == 1; }));
    EXPECT_EQ(monitor->RequestCount(), before + 3);
    EXPECT_FALSE(monitor->IsInternetAvailable());
    EXPECT_EQ(log.Count(" Disconnected from the internet!"), 1u);
    before = monitor->RequestCount();
    ASSERT_TRUE(RunUntil([&] { return monitor->RequestCount() >= before + 3; }));
    FinishProbe(*monitor, before + 2);
    EXPECT_EQ(disconnected, 1);

    mode = Mode::NoContent;
    ASSERT_TRUE(RunUntil([&] { return connected == 2; }));
    EXPECT_EQ(disconnected, 1);
}

TEST_F(InternetConnectionTest, OverlappingProbesReportTheChangeOnce)
{
    auto monitor = Make();
    // The loop's first probe is under way; a forced probe now shares it.
    auto forced = monitor->IsInternetCurrentlyAvailable();
    auto again = monitor->IsInternetCurrentlyAvailable();
    ASSERT_TRUE(RunUntil([&] { return forced.IsCompleted() && again.IsCompleted(); }));
    EXPECT_TRUE(forced.Result());
    EXPECT_EQ(monitor->RequestCount(), 1);
    EXPECT_EQ(connected, 1);
}

TEST_F(InternetConnectionTest, FirstRequestTimesOutAndTheSecondAnswers)
{
    http->silentLeft = 1;
    auto monitor = Make({}, 4321);
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }));
    EXPECT_EQ(monitor->RequestCount(), 2);
    EXPECT_EQ(http->timeoutsAsked, (std::vector<int64_t>{4321, 4321})) << "each request carries the monitor's limit";
}

TEST_F(InternetConnectionTest, RefusedEndpointStartsOfflineWithoutEvents)
{
    auto monitor = Make(testsupport::LoopbackServer::RefusedUrl("/generate_204"));
    ASSERT_TRUE(RunUntil([&] { return monitor->RequestCount() == 3; }));
    auto probe = monitor->IsInternetCurrentlyAvailable();
    ASSERT_TRUE(RunUntil([&] { return probe.IsCompleted(); }));
    EXPECT_FALSE(probe.Result());
    EXPECT_FALSE(monitor->IsInternetAvailable());
    EXPECT_EQ(connected + disconnected, 0);
}

TEST_F(InternetConnectionTest, WithoutNetworkNoRequestIsNeeded)
{
    auto monitor = Make();
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }));
    reachability->Set(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(monitor->IsInternetAvailable());
    EXPECT_FALSE(monitor->IsInternetReachable());
    frames.Advance(1.0); // no probe due
    int before = monitor->RequestCount();
    auto probe = monitor->IsInternetCurrentlyAvailable();
    ASSERT_TRUE(probe.IsCompleted());
    EXPECT_FALSE(probe.Result());
    EXPECT_EQ(monitor->RequestCount(), before);
    reachability->Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(monitor->IsInternetReachableViaMobileData());
    EXPECT_FALSE(monitor->IsInternetReachableViaWiFi());
}

// A client that fails outright once, then behaves.
class FlakyClient final : public engine::IHttpClient
{
public:
    explicit FlakyClient(std::shared_ptr<engine::IHttpClient> real) : real_(std::move(real)) {}
    engine::Task<engine::HttpResponse> Send(engine::HttpRequest request, engine::CancellationToken cancel) override
    {
        if (failures_-- > 0)
            throw std::runtime_error("resolver exploded");
        return real_->Send(std::move(request), std::move(cancel));
    }

private:
    std::shared_ptr<engine::IHttpClient> real_;
    int failures_ = 1;
};

TEST_F(InternetConnectionTest, AnUnexpectedProbeErrorDoesNotEndTheLoop)
{
    http = nullptr;
    InternetConnection::Options options;
    options.connectionTestUrl = server.Url("/generate_204");
    options.useApplicationQuitToken = false;
    auto monitor = std::make_unique<InternetConnection>(
        std::make_shared<FlakyClient>(std::make_shared<engine::HttpClient>()), reachability, options);
    monitor->AddOnInternetConnected([this] { ++connected; });
    EXPECT_TRUE(log.Contains("resolver exploded", engine::LogLevel::Error));
    EXPECT_TRUE(monitor->IsLoopRunning());
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }));
}

TEST_F(InternetConnectionTest, QuitEndsTheLoop)
{
    auto monitor = Make();
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }));
    quit.Cancel();
    ASSERT_TRUE(RunUntil([&] { return !monitor->IsLoopRunning(); }));
    int before = monitor->RequestCount();
    frames.Advance(12);
    EXPECT_EQ(monitor->RequestCount(), before);
}

} // namespace
