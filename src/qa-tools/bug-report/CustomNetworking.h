#pragma once

#include "engine/async/Task.h"
#include "engine/net/HttpClient.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace QuillGames::QATools
{

// A failed request: transport, HTTP status or an answer that does not read.
class CustomNetworkingError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A small JSON-over-HTTPS helper: requests against one base address with a set of base headers, the answer's
// text in memory.
class CustomNetworking
{
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // `baseUrl` is host and path without the scheme ("api.example.com/api/v2"); `scheme` is "https://" except
    // for tests against a local server.
    CustomNetworking(std::shared_ptr<engine::IHttpClient> http, std::string baseUrl, std::vector<engine::HttpHeader> baseHeaders,
                     std::string scheme = "https://");

    // scheme + base + path with its "{name}" placeholders replaced by the escaped values of `pathParams`, then "?"
    // and the escaped query pairs joined by "&" when there are any.
    std::string Url(const std::string& path, const Pairs& pathParams, const Pairs& queryParams) const;

    // The answer's text of a 2xx status; fails with "[CustomNetworking] Error (code {0}) in Request '{1}': {2}"
    // and "\nErrorResponse: " with the answer otherwise. A call's header replaces a base header of the same name.
    engine::Task<std::string> Request(std::string method, std::string path, Pairs pathParams, Pairs queryParams,
                                      std::vector<engine::HttpHeader> headers, std::string body);

    // Letters, digits and -._~ stay, every other byte is %XX.
    static std::string Escape(const std::string& text);

    std::string baseUrl;
    std::vector<engine::HttpHeader> baseHeaders;
    int64_t timeoutMs = 30000;

private:
    std::shared_ptr<engine::IHttpClient> http_;
    std::string scheme_;
};

} // namespace QuillGames::QATools
