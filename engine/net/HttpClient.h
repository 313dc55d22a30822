#pragma once

// HTTP for the game: requests run on one network thread (libcurl multi interface) and complete a Task that
// resumes its awaiters on the main thread. A request never throws: a missing answer (time-out, refused,
// DNS failure, cancelled, shut down) is status 0 with a reason in `error`.
//
//   engine::HttpClient http;
//   engine::HttpResponse r = co_await http.Get("https://example.org/ping", 5000);
//   if (r.status == 204) ...
//
// Only http and https are allowed; redirects are followed only when the request asks for it.

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct HttpHeader
{
    std::string name;
    std::string value;
};

struct HttpRequest
{
    std::string method = "GET";
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
    // The whole transfer, connection included; 0 means no limit (avoid).
    int64_t timeoutMs = 10000;
    // Asks every cache on the way for a fresh answer.
    bool noCache = false;
    bool followRedirects = false;
    // A bigger answer is dropped (status 0), so a hostile server cannot fill the memory.
    size_t maxBodyBytes = 16 * 1024 * 1024;
};

struct HttpResponse
{
    // The HTTP status code; 0 when no complete answer came.
    long status = 0;
    std::vector<HttpHeader> headers;
    std::string body;
    // Why there is no answer; empty when there is one.
    std::string error;

    bool HasAnswer() const { return status != 0; }
    // The first header of that name, compared without case.
    std::optional<std::string> Header(std::string_view name) const;
};

class IHttpClient
{
public:
    virtual ~IHttpClient() = default;

    // Starts the request at once. The task always completes, with the answer or with status 0.
    virtual Task<HttpResponse> Send(HttpRequest request, CancellationToken cancel = {}) = 0;

    Task<HttpResponse> Get(std::string url, int64_t timeoutMs, std::vector<HttpHeader> headers = {},
                           CancellationToken cancel = {});
    Task<HttpResponse> Post(std::string url, std::string body, std::string contentType, int64_t timeoutMs,
                            std::vector<HttpHeader> headers = {}, CancellationToken cancel = {});

    // For good, at the end of the run: requests under way complete with status 0, later ones at once, and the
    // client's threads end. The owner calls it even while a pending request still holds the client.
    virtual void Shutdown() {}
};

// libcurl client with its own network thread. Requests still running when it is destroyed complete with
// status 0.
class HttpClient final : public IHttpClient
{
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Task<HttpResponse> Send(HttpRequest request, CancellationToken cancel = {}) override;
    void Shutdown() override;

    // Requests started and not yet completed.
    size_t InFlightCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
