#pragma once

#include "engine/async/Task.h"
#include "engine/net/HttpClient.h"
#include "engine/time/DateTime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace QuillGames
{

// The time server's clock: GET <base>/resource-status answers 200 with the UTC time in the header
// "X-Quill-ISO-Date" ("yyyy-MM-ddTHH:mm:ssZ"). The request runs off the main thread with a 2 s limit and the
// callback runs once on the main thread. Only informative: nothing may trust this time for anything that
// matters.
class ServerTime
{
public:
    using Callback = std::function<void(engine::DateTime, bool)>;

    static constexpr std::string_view Path = "/resource-status";
    static constexpr std::string_view HeaderName = "X-Quill-ISO-Date";
    static constexpr int64_t TimeoutMs = 2000;

    // The server's base address ("https://host"), from the build setting "TimeServerUrl"; empty when unset.
    static std::string ConfiguredBaseUrl();

    static engine::HttpRequest BuildRequest(std::string_view baseUrl, int64_t timeoutMs = TimeoutMs);
    // The header value as UTC, exactly in the pattern; nothing otherwise.
    static std::optional<engine::DateTime> ParseHeader(std::string_view value);

    // `timeoutMs` is the request's limit (2 s in the game).
    static engine::Task<void> Request(std::shared_ptr<engine::IHttpClient> http, std::string baseUrl, Callback callback,
                                      int64_t timeoutMs = TimeoutMs);
};

} // namespace QuillGames
