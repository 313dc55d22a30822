/*
 * Checks how ServerTime turns the date header of a "/resource-status" answer into a UTC time, and
 * how it reports failure. Ask sends one request through a real HttpClient, steps frames until the
 * task completes and gathers what the callback received in an Outcome. Loopback, refused and
 * silent servers play the other end, while CapturingClient replaces the network where only the
 * request's shape matters. Good or bad, a request with a callback must call it exactly once.
 */
#include "engine/log/Log.h"
#include "framework/timer/ServerTime.h"
#include "support/FramePump.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <optional>

using QuillGames::ServerTime;

namespace
{
// The defaults read as failure, so a callback that never ran cannot pass for a good answer; calls
// tells one callback from none or several.
struct Outcome
{
    engine::DateTime value;
    bool ok = false;
    int calls = 0;
};

class ServerTimeTest : public testing_support::EngineTest
{
protected:
    // The callback writes into a local by reference, which is why the task is stepped to its end
    // before the outcome is returned.
    Outcome Ask(const std::string& base, int64_t timeoutMs = ServerTime::TimeoutMs)
    {
        Outcome outcome;
        auto task = ServerTime::Request(
            http, base,
            [&outcome](engine::DateTime value, bool ok)
            {
                outcome.value = value;
                outcome.ok = ok;
                ++outcome.calls;
            },
            timeoutMs);
        // The answer comes back on the main thread; frames drain it.
        EXPECT_TRUE(testing_support::StepUntil([&] { return task.IsCompleted(); }, [this] { Step(); },
                                               std::chrono::milliseconds(2)));
        return outcome;
    }

    std::shared_ptr<engine::IHttpClient> http = std::make_shared<engine::HttpClient>();
};

// Answers at once with a default response, so a test can look at the request without stepping any
// frame.
class CapturingClient final : public engine::IHttpClient
{
public:
    engine::Task<engine::HttpResponse> Send(engine::HttpRequest request, engine::CancellationToken) override
    {
        sent = request;
        return engine::Task<engine::HttpResponse>::FromResult(engine::HttpResponse{});
    }
    // Empty until Send runs, which lets a test assert that a request was made at all; a later Send
    // overwrites it.
    std::optional<engine::HttpRequest> sent;
};
} // namespace

TEST_F(ServerTimeTest, AnswersFromTheLoopbackServer)
{
    testsupport::LoopbackServer server;
    server.Server().Get("/resource-status", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Quill-ISO-Date", "2024-03-05T10:20:30Z");
        res.set_content("{}", "application/json");
    });
    // Same date as the good answer but without the closing "Z"; the time is refused rather than
    // read with an assumed zone.
    server.Server().Get("/bad/resource-status", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Quill-ISO-Date", "2024-03-05T10:20:30");
    });
    server.Server().Get("/none/resource-status", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    // Closed connections let the server stop at once at the end.
    server.Server().set_keep_alive_max_count(1);
    ASSERT_TRUE(server.Start());
    std::string base = server.Url("");

    Outcome good = Ask(base);
    EXPECT_EQ(good.calls, 1);
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.value, engine::DateTime(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(good.value.Kind(), engine::DateTimeKind::Utc);

    struct Case
    {
        std::string base;
        bool logged;
    };
    // "/missing" has no handler, so the server answers 404; that case must fail without the log
    // line, unlike the two answers that arrive with an unusable or absent header.
    for (const auto& c : {Case{base + "/bad", true}, Case{base + "/none", true}, Case{base + "/missing", false}})
    {
        // A new capture for each case keeps one case's message from satisfying the next.
        engine::ScopedLogCapture log;
        Outcome failed = Ask(c.base);
        EXPECT_EQ(failed.calls, 1) << c.base;
        EXPECT_FALSE(failed.ok) << c.base;
        EXPECT_EQ(failed.value, engine::DateTime::MinValue());
        EXPECT_EQ(log.Contains("Was not possible to receive answer"), c.logged) << c.base;
    }
}

TEST_F(ServerTimeTest, RefusedAndSilentServersGiveUp)
{
    // One capture spans both requests, so the count of 2 below is one line from the refused
    // connection and one from the timeout.
    engine::ScopedLogCapture log;
    Outcome refused = Ask(testsupport::LoopbackServer::RefusedUrl(""));
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.ok);

    // A server that never answers: the limit ends the request (a short one here; the game's is 2 s).
    testsupport::SilentServer silent;
    ASSERT_TRUE(silent.Listening());
    Outcome late = Ask(silent.Url(""), 150);
    EXPECT_EQ(late.calls, 1);
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(log.Count("Was not possible to receive answer"), 2u);
}

TEST_F(ServerTimeTest, RequestShapeAndMissingHost)
{
    auto client = std::make_shared<CapturingClient>();
    // The base ends in a slash, yet the expected URL has just one before "resource-status". A null
    // callback is accepted.
    ServerTime::Request(client, "https://time.example/", nullptr).Forget();
    ASSERT_TRUE(client->sent);
    EXPECT_EQ(client->sent->url, "https://time.example/resource-status");
    EXPECT_EQ(client->sent->timeoutMs, 2000);
    EXPECT_TRUE(client->sent->noCache);
    // Gives an empty string for an absent header, so a missing one fails the comparisons below.
    auto header = [&](const std::string& name) {
        for (const auto& h : client->sent->headers)
            if (h.name == name)
                return h.value;
        return std::string();
    };
    EXPECT_EQ(header("Accept"), "application/json");
    EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(header("User-Agent"), "Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.1; Trident/6.0)");

    Outcome none;
    // With an empty base no frame is stepped, so the single failing callback has to come from
    // within the call.
    ServerTime::Request(client, "", [&](engine::DateTime, bool ok) {
        none.ok = ok;
        ++none.calls;
    }).Forget();
    EXPECT_EQ(none.calls, 1);
    EXPECT_FALSE(none.ok);
    // Month 13 has the right shape but is no date, so the parser must check ranges as well as
    // layout.
    EXPECT_FALSE(ServerTime::ParseHeader("2024-13-05T10:20:30Z"));
}
