/*
 * Asks the time server for the current UTC time and reports it through a callback.
 * Timer::GetDateTimeOnUTC takes the client kept in the services container, reads the configured
 * address and starts ServerTime::Request without waiting for it. Request builds and sends the GET,
 * then reads the time from a response header; the body is not used. Each way out of Request
 * answers the callback, with MinValue and false on failure.
 */
#include "framework/timer/ServerTime.h"

#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "framework/build-setup/BuildSettings.h"
#include "framework/timer/Timer.h"

namespace QuillGames
{
namespace
{
// The time requests' client, one per run; its thread ends with the run even while a request still holds it.
struct ServerTimeClient
{
    std::shared_ptr<engine::IHttpClient> client = std::make_shared<engine::HttpClient>();
    void Shutdown() { client->Shutdown(); }
};

void Answer(const ServerTime::Callback& callback, engine::DateTime value, bool ok)
{
    // An empty std::function throws when called, so a caller that passes no callback is skipped
    // here.
    if (callback)
        callback(value, ok);
}
} // namespace

std::string ServerTime::ConfiguredBaseUrl() { return BuildSetuper::Runtime::BuildSettings::Get("TimeServerUrl"); }

engine::HttpRequest ServerTime::BuildRequest(std::string_view baseUrl, int64_t timeoutMs)
{
    engine::HttpRequest request;
    request.method = "GET";
    std::string base(baseUrl);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    request.url = base + std::string(Path);
    request.headers = {{"Accept", "application/json"},
                       {"User-Agent", "Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.1; Trident/6.0)"},
                       {"Content-Type", "application/x-www-form-urlencoded"},
                       {"Cache-Control", "no-cache, no-store"}};
    request.timeoutMs = timeoutMs;
    request.noCache = true;
    // Limits the body to 65536 bytes; the answer that matters is in a header.
    request.maxBodyBytes = 64 * 1024;
    return request;
}

std::optional<engine::DateTime> ServerTime::ParseHeader(std::string_view value)
{
    auto parsed = engine::DateTime::TryParseExact(value, "yyyy-MM-ddTHH:mm:ssZ");
    // A text that does not fit the pattern yields nothing rather than an exception, and Request
    // treats that like a missing header.
    if (!parsed)
        return std::nullopt;
    return engine::DateTime::SpecifyKind(*parsed, engine::DateTimeKind::Utc);
}

// The client, address and callback are taken by value, since the task outlives the call that
// started it and references to the caller's arguments would dangle across the co_await.
engine::Task<void> ServerTime::Request(std::shared_ptr<engine::IHttpClient> http, std::string baseUrl,
                                       Callback callback, int64_t timeoutMs)
{
    // An unset build setting arrives here as an empty address and is answered at once, without a
    // request.
    if (!http || baseUrl.empty())
    {
        engine::Log::Info("Was not possible to receive answer");
        Answer(callback, engine::DateTime::MinValue(), false);
        co_return;
    }
    engine::HttpResponse response = co_await http->Send(BuildRequest(baseUrl, timeoutMs));
    if (response.status != 200)
    {
        // No answer at all is a failure worth a line; another status is only a false flag.
        if (!response.HasAnswer())
            engine::Log::Info("Was not possible to receive answer");
        Answer(callback, engine::DateTime::MinValue(), false);
        co_return;
    }
    auto header = response.Header(HeaderName);
    // A missing header and an unreadable one both end as an empty value, so one branch below
    // handles them.
    auto value = header ? ParseHeader(*header) : std::nullopt;
    if (!value)
    {
        engine::Log::Info("Was not possible to receive answer");
        Answer(callback, engine::DateTime::MinValue(), false);
        co_return;
    }
    Answer(callback, *value, true);
}

void Timer::GetDateTimeOnUTC(std::function<void(engine::DateTime, bool)> callback)
{
    auto* services = ServiceLocator::ServiceContainer::Current();
    // The HTTP client lives in the container, so without one the failure is answered directly,
    // before this function returns.
    if (!services)
    {
        engine::Log::Error("GetDateTimeOnUTC needs a running game (a services container); there is none");
        Answer(callback, engine::DateTime::MinValue(), false);
        return;
    }
    ServerTime::Request(services->State<ServerTimeClient>().client, ServerTime::ConfiguredBaseUrl(),
                        std::move(callback))
        .Forget();
}

} // namespace QuillGames
