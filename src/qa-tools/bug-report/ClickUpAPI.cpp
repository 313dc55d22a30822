/*
 * Turns each tracker call into one HTTP request and its answer into a typed record. The calls
 * share networking_, built once with the base address and the token header; each awaits the
 * answer's text and hands it to Parse, which reads the JSON through the records' from_json
 * functions. Ids travel as named path values, and the POST calls add a body. Attachments differ in
 * sending a multipart body under a Content-Type of their own.
 */
#include "qa-tools/bug-report/ClickUpAPI.h"

#include "framework/build-setup/BuildSettings.h"

#include <fmt/format.h>

namespace QuillGames::QATools
{
namespace
{
using Pairs = CustomNetworking::Pairs;

const Pairs& NotArchived()
{
    static const Pairs query{{"archived", "false"}};
    return query;
}

template <class T> T Parse(const std::string& text, const std::string& what)
{
    // With exceptions turned off the parser returns a discarded value, so broken text and valid
    // JSON of the wrong shape get different messages: a bare word fails here, while [] fails in
    // the conversion below.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        throw CustomNetworkingError("[CustomNetworking] The answer to " + what + " is not JSON");
    try
    {
        return json.get<T>();
    }
    catch (const std::exception& error)
    {
        throw CustomNetworkingError("[CustomNetworking] The answer to " + what + " does not read: " + error.what());
    }
}

// A name as a quoted header parameter: quotes and line breaks would end it early.
std::string QuotedName(const std::string& name)
{
    std::string out;
    // Backslashes go too, since they start an escape inside a quoted value; my"shot".png becomes
    // myshot.png.
    for (char c : name)
        if (c != '"' && c != '\r' && c != '\n' && c != '\\')
            out += c;
    return out;
}

Pairs One(const char* key, std::string value)
{
    Pairs pairs;
    pairs.emplace_back(key, std::move(value));
    return pairs;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a shorter
    // text. Case counts: shot.PNG does not end with .png.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

// The token is copied into the header, not moved, because hasToken_ is initialised after
// networking_ and still reads it. An empty token is accepted here and shows in HasToken.
ClickUpAPI::ClickUpAPI(std::shared_ptr<engine::IHttpClient> http, std::string apiBase, std::string token,
                       std::string scheme)
    : networking_(std::move(http), std::move(apiBase),
                  {engine::HttpHeader{"Authorization", token}, engine::HttpHeader{"Content-Type", "application/json"}},
                  std::move(scheme)),
      hasToken_(!token.empty())
{
}

std::string ClickUpAPI::TokenFromSettings() { return BuildSetuper::Runtime::BuildSettings::Get(TokenSetting); }

ClickUpAPI ClickUpAPI::FromSettings(std::shared_ptr<engine::IHttpClient> http)
{
    std::string base = BuildSetuper::Runtime::BuildSettings::Get(ApiBaseSetting);
    // An empty base setting falls back to DefaultApiBase; an empty token is passed on as it is.
    return ClickUpAPI(std::move(http), base.empty() ? DefaultApiBase : base, TokenFromSettings());
}

engine::Task<ClickUp::Teams> ClickUpAPI::GetAuthorizedTeams()
{
    auto text = co_await networking_.Request("GET", "/team", {}, {}, {}, "");
    co_return Parse<ClickUp::Teams>(text, "GET /team");
}

// The id is taken by value so that the coroutine keeps its own copy while it waits. Parse gets the
// route with its placeholder, so its messages name the route and not the id.
engine::Task<ClickUp::Spaces> ClickUpAPI::GetSpaces(std::string teamId)
{
    auto text = co_await networking_.Request("GET", "/team/{teamId}/space", One("teamId", teamId), NotArchived(), {}, "");
    co_return Parse<ClickUp::Spaces>(text, "GET /team/{teamId}/space");
}

engine::Task<ClickUp::Folders> ClickUpAPI::GetFolders(std::string spaceId)
{
    auto text =
        co_await networking_.Request("GET", "/space/{spaceId}/folder", One("spaceId", spaceId), NotArchived(), {}, "");
    co_return Parse<ClickUp::Folders>(text, "GET /space/{spaceId}/folder");
}

engine::Task<ClickUp::Lists> ClickUpAPI::GetFolderlessLists(std::string spaceId)
{
    auto text =
        co_await networking_.Request("GET", "/space/{spaceId}/list", One("spaceId", spaceId), NotArchived(), {}, "");
    co_return Parse<ClickUp::Lists>(text, "GET /space/{spaceId}/list");
}

engine::Task<ClickUp::Lists> ClickUpAPI::GetLists(std::string folderId)
{
    auto text =
        co_await networking_.Request("GET", "/folder/{folderId}/list", One("folderId", folderId), NotArchived(), {}, "");
    co_return Parse<ClickUp::Lists>(text, "GET /folder/{folderId}/list");
}

engine::Task<ClickUp::ClickUpTask> ClickUpAPI::CreateTask(std::string listId, ClickUp::TaskParams taskParams)
{
    std::string body = taskParams.ToJson();
    auto text = co_await networking_.Request("POST", "/list/{listId}/task", One("listId", listId), NotArchived(), {},
                                             std::move(body));
    co_return Parse<ClickUp::ClickUpTask>(text, "POST /list/{listId}/task");
}

std::string ClickUpAPI::MultipartBody(const std::string& fileName, const std::string& data)
{
    const std::string name = QuotedName(fileName);
    const std::string type = EndsWith(fileName, ".png") ? "image/png" : "application/octet-stream";
    std::string body;
    body += fmt::format("--{}\r\n", Boundary);
    body += "Content-Disposition: form-data; name=\"filename\"\r\n";
    body += "Content-Type: multipart/form-data\r\n\r\n";
    body += fileName;
    body += "\r\n";
    body += fmt::format("--{}\r\n", Boundary);
    body += "Content-Disposition: form-data; name=\"attachment\"; filename=\"" + name + "\"\r\n";
    body += "Content-Type: " + type + "\r\n\r\n";
    // The bytes are appended by length, so zeros inside a PNG survive. The line break after them
    // belongs to the next delimiter, not to the file.
    body += data;
    body += "\r\n";
    // The two dashes after the boundary mark the end of the whole body.
    body += fmt::format("--{}--\r\n", Boundary);
    return body;
}

engine::Task<ClickUp::AttachmentPostInfo> ClickUpAPI::AttachFileToTask(std::string taskId, std::string fileName,
                                                                       std::string data)
{
    std::string body = MultipartBody(fileName, data);
    std::vector<engine::HttpHeader> headers;
    // Has to name the same boundary that MultipartBody wrote, or the receiver cannot split the
    // parts.
    headers.push_back({"Content-Type", fmt::format("multipart/form-data; boundary={}", Boundary)});
    auto text = co_await networking_.Request("POST", "/task/{taskId}/attachment", One("taskId", taskId), {},
                                             std::move(headers), std::move(body));
    co_return Parse<ClickUp::AttachmentPostInfo>(text, "POST /task/{taskId}/attachment");
}

} // namespace QuillGames::QATools
