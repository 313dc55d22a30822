/*
 * Runs engine::HttpClient against real loopback sockets: one server with fixed routes and one that
 * never answers. Requests return tasks, which Wait turns into plain responses without pumping
 * frames. A response from the server carries its HTTP status, while a request that ends without a
 * usable one must give status 0, a reason in error and no body. The last test uses no fixture,
 * because it has to destroy the client while a request is pending.
 */
#include "engine/net/HttpClient.h"

#include "support/FramePump.h"
#include "support/LoopbackServer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// Waits (bounded) for a request task without any frame loop.
engine::HttpResponse Wait(const engine::Task<engine::HttpResponse>& task)
{
    // EXPECT lets the function go on after a failed wait, so the check below returns a default
    // response instead of asking an unfinished task for its result.
    EXPECT_TRUE(testing_support::StepUntil([&] { return task.IsCompleted(); }, [] {}, 5ms));
    if (!task.IsCompleted())
        return {};
    return task.Result();
}

class HttpClientTest : public ::testing::Test
{
protected:
    // Routes are registered before Start, so no request can arrive ahead of its handler. A failed
    // start is fatal here, and the test body is then skipped.
    void SetUp() override
    {
        server.Server().Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        server.Server().Get("/time",
                            [this](const httplib::Request& req, httplib::Response& res)
                            {
                                sawNoCache = req.get_header_value("Cache-Control") == "no-cache";
                                sawCustom = req.get_header_value("X-Probe");
                                res.set_header("X-Quill-ISO-Date", "2024-05-01T10:00:00Z");
                                res.set_content("hello", "text/plain");
                            });
        server.Server().Post("/echo", [](const httplib::Request& req, httplib::Response& res)
                             { res.set_content(req.body, req.get_header_value("Content-Type").c_str()); });
        server.Server().Get("/big", [](const httplib::Request&, httplib::Response& res)
                            { res.set_content(std::string(4096, 'x'), "text/plain"); });
        server.Server().Get("/moved",
                            [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ping"); });
        ASSERT_TRUE(server.Start());
    }

    testsupport::LoopbackServer server;
    testsupport::SilentServer silent;
    // Declared after both servers and therefore destroyed before them.
    engine::HttpClient client;
    std::atomic<bool> sawNoCache{false};
    std::string sawCustom;
};

TEST_F(HttpClientTest, GetReturnsStatusHeadersAndBody)
{
    engine::HttpRequest request;
    request.url = server.Url("/time");
    request.noCache = true;
    request.headers.push_back({"X-Probe", "yes"});
    auto response = Wait(client.Send(request));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hello");
    // The lookup ignores case: the handler set "X-Quill-ISO-Date". A missing header becomes an
    // empty string and fails the comparison.
    EXPECT_EQ(response.Header("x-quill-iso-date").value_or(""), "2024-05-01T10:00:00Z");
    EXPECT_TRUE(response.error.empty());
    EXPECT_TRUE(sawNoCache);
    EXPECT_EQ(sawCustom, "yes");

    EXPECT_EQ(Wait(client.Get(server.Url("/ping"), 2000)).status, 204);
}

TEST_F(HttpClientTest, PostSendsBody)
{
    auto response = Wait(client.Post(server.Url("/echo"), R"({"a":1})", "application/json", 2000));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"a":1})");
}

// Five ways to end without a usable response, all held to the same three checks.
TEST_F(HttpClientTest, NoAnswerIsStatusZeroWithReason)
{
    struct Case
    {
        const char* name;
        engine::HttpRequest request;
    };
    engine::HttpRequest slow;
    slow.url = silent.Url("/slow");
    slow.timeoutMs = 200;
    engine::HttpRequest refused;
    refused.url = testsupport::LoopbackServer::RefusedUrl("/ping");
    engine::HttpRequest big;
    big.url = server.Url("/big");
    // The route sends 4096 bytes. Going over the cap fails the whole request, so the body must be
    // empty, not cut to 100 bytes.
    big.maxBodyBytes = 100;
    engine::HttpRequest fileUrl;
    fileUrl.url = "file:///etc/hostname";
    engine::HttpRequest injected;
    injected.url = server.Url("/ping");
    // The line break inside the value would start a second header line. The request must end with
    // status 0, not with the 204 that /ping gives.
    injected.headers.push_back({"X-A", "b\r\nX-Evil: 1"});
    for (auto& c : {Case{"time-out", slow}, Case{"refused", refused}, Case{"too large", big}, Case{"not http", fileUrl},
                    Case{"header injection", injected}})
    {
        auto response = Wait(client.Send(c.request));
        EXPECT_EQ(response.status, 0) << c.name;
        EXPECT_FALSE(response.error.empty()) << c.name;
        EXPECT_TRUE(response.body.empty()) << c.name;
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenAsked)
{
    engine::HttpRequest request;
    request.url = server.Url("/moved");
    // followRedirects is still at its default here, so the redirect itself comes back. With the
    // flag set, the same request goes on from /moved to /ping and ends with 204.
    EXPECT_EQ(Wait(client.Send(request)).status, 302);
    request.followRedirects = true;
    EXPECT_EQ(Wait(client.Send(request)).status, 204);
}

TEST_F(HttpClientTest, CancelEndsARequestInFlight)
{
    engine::CancellationSource cancel;
    engine::HttpRequest request;
    request.url = silent.Url("/slow");
    // Long enough that the time-out does not end the request first; the "canceled" text checked
    // below tells the two endings apart.
    request.timeoutMs = 10000;
    auto task = client.Send(request, cancel.Token());
    cancel.Cancel();
    auto response = Wait(task);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("canceled"), std::string::npos);
}

TEST(HttpClientShutdown, PendingRequestsCompleteWhenTheClientGoes)
{
    testsupport::SilentServer silent;
    // If nothing were listening, the request could fail by itself and the test would not show what
    // destroying the client does.
    ASSERT_TRUE(silent.Listening());
    // Lives outside the inner block, so the result can be read after the client is gone.
    engine::Task<engine::HttpResponse> task;
    {
        engine::HttpClient client;
        task = client.Get(silent.Url("/slow"), 10000);
    }
    // Checked at once, without Wait: the client's destructor must have completed the pending task
    // before it returned.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result().status, 0);
}

} // namespace
