/*
 * Builds one HTTP request from a path template, parameter pairs and headers, and hands back the
 * body text of a 2xx answer. Request gets its address from Url, which escapes what it fills in
 * through Escape, then suspends until the client answers. A missing answer or any other status
 * leaves the coroutine as a CustomNetworkingError, so the awaiting caller sees an exception.
 */
#include "qa-tools/bug-report/CustomNetworking.h"

#include "qa-tools/panel/QAHelpers.h"

#include <algorithm>
#include <fmt/format.h>
#include <regex>
#include <strings.h>

namespace QuillGames::QATools
{

CustomNetworking::CustomNetworking(std::shared_ptr<engine::IHttpClient> http, std::string base,
                                   std::vector<engine::HttpHeader> headers, std::string scheme)
    : baseUrl(std::move(base)), baseHeaders(std::move(headers)), http_(std::move(http)), scheme_(std::move(scheme))
{
}

std::string CustomNetworking::Escape(const std::string& text) { return PercentEscape(text); }

std::string CustomNetworking::Url(const std::string& path, const Pairs& pathParams, const Pairs& queryParams) const
{
    // Static, so the pattern is compiled on the first call only.
    static const std::regex placeholder(R"(\{([A-Za-z0-9_-]+)\})");
    std::string filled;
    auto begin = std::sregex_iterator(path.begin(), path.end(), placeholder);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it)
    {
        const auto& match = *it;
        // Copies the literal text since the previous placeholder: for "list/{id}/task" that is
        // "list/", and "/task" is left for the tail after the loop.
        filled += path.substr(last, static_cast<size_t>(match.position()) - last);
        const std::string name = match[1].str();
        auto value = std::find_if(pathParams.begin(), pathParams.end(),
                                  [&name](const auto& pair) { return pair.first == name; });
        // A name without a pair stays as written, braces included; among duplicate names the first
        // pair wins. Escaping turns "/" in a value into %2F, which keeps it within one path
        // segment.
        filled += value != pathParams.end() ? Escape(value->second) : match.str();
        last = static_cast<size_t>(match.position() + match.length());
    }
    filled += path.substr(last);
    std::string url = scheme_ + baseUrl + filled;
    if (!queryParams.empty())
    {
        url += "?";
        for (size_t i = 0; i < queryParams.size(); ++i)
            url += (i ? "&" : "") + Escape(queryParams[i].first) + "=" + Escape(queryParams[i].second);
    }
    return url;
}

engine::Task<std::string> CustomNetworking::Request(std::string method, std::string path, Pairs pathParams,
                                                    Pairs queryParams, std::vector<engine::HttpHeader> headers,
                                                    std::string body)
{
    engine::HttpRequest request;
    request.method = std::move(method);
    request.url = Url(path, pathParams, queryParams);
    request.timeoutMs = timeoutMs;
    request.headers = baseHeaders;
    for (auto& header : headers)
    {
        // HTTP header names ignore case, so "content-type" displaces "Content-Type". Headers added
        // in earlier rounds are searched too, so the later of two equal names in one call wins.
        std::erase_if(request.headers, [&header](const engine::HttpHeader& base)
                      { return strcasecmp(base.name.c_str(), header.name.c_str()) == 0; });
        request.headers.push_back(std::move(header));
    }
    request.body = std::move(body);
    // Copied because the request is moved into Send and the error text still needs the address.
    const std::string url = request.url;
    // Nothing of this object is touched after the wait: the answer may come after it went.
    auto sending = http_->Send(std::move(request));
    auto answer = co_await std::move(sending);
    if (!answer.HasAnswer() || answer.status < 200 || answer.status >= 300)
    {
        const std::string reason = answer.HasAnswer() ? fmt::format("HTTP status {}", answer.status) : answer.error;
        throw CustomNetworkingError(fmt::format("[CustomNetworking] Error (code {0}) in Request '{1}': {2}",
                                                answer.status, url, reason) +
                                    "\nErrorResponse: " + answer.body);
    }
    // A member is not moved implicitly on return; without std::move the whole body would be
    // copied.
    co_return std::move(answer.body);
}

} // namespace QuillGames::QATools
