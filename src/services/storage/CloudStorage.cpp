/*
 * Reads, uploads, changes and deletes stored objects through the storage service's HTTP interface.
 * Each operation builds a request for a StorageAddress and hands it to Send, which adds the common
 * settings; an unexpected status goes to ThrowRefused and becomes a StorageException. Answers
 * describing an object pass through ParseObjectRecord. Downloads read the metadata first, because
 * the generation found there pins the version that is then fetched.
 */
#include "services/storage/CloudStorage.h"

#include "engine/net/Url.h"
#include "framework/ServiceContainer.h"
#include "services/storage/StorageErrors.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace QuillGames::StorageService
{
namespace
{
// Kept in the service container's state, so the default instance is tied to the current container
// and not to a global.
struct DefaultStorage
{
    std::shared_ptr<CloudStorage> storage;
};

// A status without its own case, such as 500, becomes Unknown; the exception still carries the
// HTTP status beside this code.
int CodeOfStatus(long status)
{
    switch (status)
    {
    case 401:
        return StorageErrorCode::Unauthenticated;
    case 403:
        return StorageErrorCode::Unauthorized;
    case 404:
        return StorageErrorCode::ObjectNotFound;
    case 429:
        return StorageErrorCode::QuotaExceeded;
    default:
        return StorageErrorCode::Unknown;
    }
}

// The service's own message ({"error": {"message": ...}}) when it gave one.
std::string ServiceMessage(const std::string& body)
{
    // Parsing without exceptions matters here: an error body may be empty or not JSON, and that
    // must give an empty message instead of hiding the refusal behind a parse error.
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_object() && json.contains("error") && json["error"].is_object())
    {
        // On this non-const value, operator[] adds a null for an absent "message", which the
        // string check then turns away.
        const auto& message = json["error"]["message"];
        if (message.is_string())
            return message.get<std::string>();
    }
    return {};
}

// Never returns, so callers can go on as if the status were good. No answer at all is reported as
// RetryLimitExceeded with status 0, since there is no HTTP status to pass on.
[[noreturn]] void ThrowRefused(const engine::HttpResponse& response, const StorageAddress& address)
{
    if (!response.HasAnswer())
        throw StorageException(StorageErrorCode::RetryLimitExceeded, 0,
                               "The storage service did not answer for " + address.ToString() + ": " + response.error);
    int code = CodeOfStatus(response.status);
    std::string message = ServiceMessage(response.body);
    if (code == StorageErrorCode::ObjectNotFound)
        message = "Object " + address.ToString() + " does not exist." + (message.empty() ? "" : " " + message);
    else if (message.empty())
        message = "The storage service refused the request for " + address.ToString() + " (HTTP " +
                  std::to_string(response.status) + ")";
    throw StorageException(code, response.status, message);
}

// Accepts a JSON integer or a decimal string, the form in which the service sends 64-bit numbers.
// The whole string must be used up: "12" gives 12, while "12a", an empty string and a number
// beyond int64_t throw.
int64_t NumberOf(const nlohmann::json& value)
{
    if (value.is_number_integer())
        return value.get<int64_t>();
    if (value.is_string())
    {
        const auto& text = value.get_ref<const std::string&>();
        int64_t number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size())
            return number;
    }
    throw StorageException(StorageErrorCode::Unknown, 200, "The storage service answered a malformed number");
}

// A text member of an answer; empty when absent.
std::string TextOf(const nlohmann::json& record, const char* name)
{
    auto it = record.find(name);
    if (it == record.end())
        return {};
    if (!it->is_string())
        throw StorageException(StorageErrorCode::Unknown, 200,
                               std::string("The storage service answered a malformed object record (") + name + ")");
    return it->get<std::string>();
}

// A change of a to "1" becomes {"metadata": {"a": "1"}}; no other member is sent.
std::string MetadataBody(const MetadataChange& change)
{
    nlohmann::json custom = nlohmann::json::object();
    for (const auto& [key, value] : change.customMetadata)
        custom[key] = value;
    return nlohmann::json{{"metadata", custom}}.dump();
}
} // namespace

std::optional<StorageAddress> StorageAddress::Parse(std::string_view address)
{
    constexpr std::string_view prefix = "gs://";
    if (!address.starts_with(prefix))
        return std::nullopt;
    address.remove_prefix(prefix.size());
    // The first slash ends the bucket, later ones belong to the object: "b/dir/x" after the prefix
    // gives "b" and "dir/x". "/x", "b" and "b/" are refused, as bucket or object would be missing.
    auto slash = address.find('/');
    if (slash == 0 || slash == std::string_view::npos || slash + 1 == address.size())
        return std::nullopt;
    return StorageAddress{std::string(address.substr(0, slash)), std::string(address.substr(slash + 1))};
}

// Only "name" is mandatory; other absent members leave their fields empty or at the record's
// defaults. The exceptions carry 200 because callers in this file parse a body only after that
// status.
StorageObjectRecord ParseObjectRecord(const std::string& body)
{
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object() || !json.contains("name") || !json["name"].is_string())
        throw StorageException(StorageErrorCode::Unknown, 200, "The storage service answered a malformed object record");
    StorageObjectRecord record;
    record.name = json["name"].get<std::string>();
    record.bucket = TextOf(json, "bucket");
    record.contentType = TextOf(json, "contentType");
    record.md5Hash = TextOf(json, "md5Hash");
    if (json.contains("size"))
        record.size = NumberOf(json["size"]);
    if (json.contains("generation"))
        record.generation = NumberOf(json["generation"]);
    if (json.contains("metadata") && json["metadata"].is_object())
    {
        for (const auto& [key, value] : json["metadata"].items())
        {
            // Custom metadata values that are not strings are skipped without failing the record.
            if (value.is_string())
                record.customMetadata[key] = value.get<std::string>();
        }
    }
    // NumberOf accepts "-1", and a negative size would slip under the limit check in GetBytes.
    if (record.size < 0)
        throw StorageException(StorageErrorCode::Unknown, 200, "The storage service answered a negative size");
    return record;
}

CloudStorage::CloudStorage(Options options) : options_(std::move(options))
{
    // The request paths begin with a slash, so trailing ones on the endpoint would double it.
    while (!options_.endpoint.empty() && options_.endpoint.back() == '/')
        options_.endpoint.pop_back();
}

std::shared_ptr<CloudStorage> CloudStorage::DefaultInstance()
{
    auto* container = ServiceLocator::ServiceContainer::Current();
    if (container)
    {
        auto& state = container->State<DefaultStorage>();
        if (!state.storage)
            state.storage = std::make_shared<CloudStorage>(Options{});
        return state.storage;
    }
    // With no current container there is nowhere to keep the instance, so each call returns a new
    // one.
    return std::make_shared<CloudStorage>(Options{});
}

void CloudStorage::SetDefaultInstance(std::shared_ptr<CloudStorage> storage)
{
    // Unlike DefaultInstance(), this goes through Require, as the instance needs a container to
    // live in. After a null is set, the next DefaultInstance() creates a fresh one.
    ServiceLocator::ServiceContainer::Require("CloudStorage").State<DefaultStorage>().storage = std::move(storage);
}

// A full address keeps its own bucket; any other path is an object in the default bucket, so
// "/dir/x" and "dir/x" name the same object.
StorageAddress CloudStorage::Reference(std::string_view path) const
{
    if (auto full = StorageAddress::Parse(path))
        return *full;
    while (path.starts_with('/'))
        path.remove_prefix(1);
    return StorageAddress{options_.defaultBucket, std::string(path)};
}

std::string CloudStorage::ObjectUrl(const StorageAddress& address) const
{
    // The object name may hold slashes but has to fit in the one path segment after "/o/", hence
    // the escaping.
    return options_.endpoint + "/storage/v1/b/" + engine::QueryEscape(address.bucket) + "/o/" +
           engine::QueryEscape(address.object);
}

engine::Task<engine::HttpResponse> CloudStorage::Send(engine::HttpRequest request)
{
    // Checked before the client is touched, so an unconfigured storage fails with status 0 and
    // sends nothing.
    if (!IsConfigured())
        throw StorageException(StorageErrorCode::Unknown, 0, "No content endpoint is configured");
    request.timeoutMs = options_.requestTimeoutMs;
    request.noCache = true;
    auto http = options_.http;
    co_return co_await http->Send(std::move(request));
}

engine::Task<StorageObjectRecord> CloudStorage::GetMetadata(StorageAddress address)
{
    engine::HttpRequest request;
    request.url = ObjectUrl(address);
    request.maxBodyBytes = 1024 * 1024;
    auto response = co_await Send(std::move(request));
    if (response.status != 200)
        ThrowRefused(response, address);
    co_return ParseObjectRecord(response.body);
}

engine::Task<std::string> CloudStorage::GetDownloadUrl(StorageAddress address)
{
    // Built from our endpoint and the object's generation, never taken from the answer, so that a server cannot
    // send the game to another host.
    auto record = co_await GetMetadata(address);
    co_return ObjectUrl(address) + "?alt=media&generation=" + std::to_string(record.generation);
}

engine::Task<std::string> CloudStorage::GetBytes(StorageAddress address, int64_t maxBytes,
                                                 std::function<void(int64_t, int64_t)> progress)
{
    auto record = co_await GetMetadata(address);
    // Checked before any content is requested: with maxBytes 100, a size of 101 costs only the
    // metadata call and throws, while 100 goes through.
    if (record.size > maxBytes)
        throw StorageException(StorageErrorCode::DownloadSizeExceeded, 200,
                               "Object " + address.ToString() + " has " + std::to_string(record.size) +
                                   " bytes, more than the " + std::to_string(maxBytes) + " allowed");
    // Progress comes at most twice: zero of the recorded size before the download, then the
    // received length as both numbers once it has succeeded.
    if (progress)
        progress(0, record.size);
    engine::HttpRequest request;
    request.url = ObjectUrl(address) + "?alt=media&generation=" + std::to_string(record.generation);
    // The clamp keeps a negative limit from becoming a huge size_t.
    request.maxBodyBytes = static_cast<size_t>(std::max<int64_t>(maxBytes, 0));
    auto response = co_await Send(std::move(request));
    if (response.status != 200)
        ThrowRefused(response, address);
    if (progress)
        progress(static_cast<int64_t>(response.body.size()), static_cast<int64_t>(response.body.size()));
    co_return std::move(response.body);
}

engine::Task<StorageObjectRecord> CloudStorage::PutBytes(StorageAddress address, std::string bytes,
                                                         std::optional<MetadataChange> change)
{
    engine::HttpRequest request;
    request.method = "POST";
    request.url = options_.endpoint + "/upload/storage/v1/b/" + engine::QueryEscape(address.bucket) +
                  "/o?uploadType=media&name=" + engine::QueryEscape(address.object);
    request.headers.push_back({"Content-Type", "application/octet-stream"});
    request.body = std::move(bytes);
    request.maxBodyBytes = 1024 * 1024;
    auto response = co_await Send(std::move(request));
    if (response.status != 200)
        ThrowRefused(response, address);
    auto record = ParseObjectRecord(response.body);
    // The media upload carries no custom metadata, so it needs a second request. If that one
    // throws, the bytes are already stored.
    if (change && !change->customMetadata.empty())
        record = co_await UpdateMetadata(address, *change);
    co_return record;
}

engine::Task<StorageObjectRecord> CloudStorage::UpdateMetadata(StorageAddress address, MetadataChange change)
{
    engine::HttpRequest request;
    request.method = "PATCH";
    request.url = ObjectUrl(address);
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = MetadataBody(change);
    request.maxBodyBytes = 1024 * 1024;
    auto response = co_await Send(std::move(request));
    if (response.status != 200)
        ThrowRefused(response, address);
    co_return ParseObjectRecord(response.body);
}

engine::Task<void> CloudStorage::Delete(StorageAddress address)
{
    engine::HttpRequest request;
    request.method = "DELETE";
    request.url = ObjectUrl(address);
    request.maxBodyBytes = 64 * 1024;
    auto response = co_await Send(std::move(request));
    // A successful delete may come without a body as 204, so both codes count; a missing object
    // throws ObjectNotFound.
    if (response.status != 204 && response.status != 200)
        ThrowRefused(response, address);
}

} // namespace QuillGames::StorageService
