#pragma once

#include "engine/async/Task.h"
#include "engine/net/HttpClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace QuillGames::StorageService
{

// "gs://" + bucket + "/" + object name.
struct StorageAddress
{
    std::string bucket;
    std::string object;

    // None for text that is not a full storage address with a bucket and an object name.
    static std::optional<StorageAddress> Parse(std::string_view address);
    std::string ToString() const { return "gs://" + bucket + "/" + object; }
};

// What the storage service keeps about one object.
struct StorageObjectRecord
{
    std::string bucket;
    std::string name;
    std::string contentType;
    std::string md5Hash;
    int64_t size = 0;
    int64_t generation = 0;
    std::map<std::string, std::string> customMetadata;
};

// A change of an object's custom metadata.
struct MetadataChange
{
    std::map<std::string, std::string> customMetadata;
};

// The storage service reached through its public JSON interface at `endpoint` (the cloud service's own address,
// or a content server of ours speaking the same calls). Object names are escaped into one path segment. Every
// call completes on the main thread; a refused call fails with a StorageException carrying the service's code.
class CloudStorage
{
public:
    struct Options
    {
        // Scheme, host and port, such as "https://storage.googleapis.com"; empty: no storage (every call fails).
        std::string endpoint;
        // The bucket of paths that are not full "gs://" addresses.
        std::string defaultBucket;
        std::shared_ptr<engine::IHttpClient> http;
        int64_t requestTimeoutMs = 30000;
    };

    explicit CloudStorage(Options options);

    // The run's instance (set by the start from the content endpoint setting); an unconfigured one when none.
    static std::shared_ptr<CloudStorage> DefaultInstance();
    static void SetDefaultInstance(std::shared_ptr<CloudStorage> storage);

    bool IsConfigured() const { return !options_.endpoint.empty() && options_.http != nullptr; }
    const Options& Settings() const { return options_; }

    // A full "gs://" address as it is; any other path names an object of the default bucket.
    StorageAddress Reference(std::string_view path) const;

    engine::Task<StorageObjectRecord> GetMetadata(StorageAddress address);
    // An address the bytes of the object's current generation can be fetched from; it goes stale when the object
    // is written again.
    engine::Task<std::string> GetDownloadUrl(StorageAddress address);
    // The object's bytes; an object larger than maxBytes is refused before its bytes are fetched.
    engine::Task<std::string> GetBytes(StorageAddress address, int64_t maxBytes,
                                       std::function<void(int64_t transferred, int64_t total)> progress);
    engine::Task<StorageObjectRecord> PutBytes(StorageAddress address, std::string bytes,
                                               std::optional<MetadataChange> change);
    engine::Task<StorageObjectRecord> UpdateMetadata(StorageAddress address, MetadataChange change);
    engine::Task<void> Delete(StorageAddress address);

    // The object's address in the JSON interface, without a query.
    std::string ObjectUrl(const StorageAddress& address) const;

private:
    engine::Task<engine::HttpResponse> Send(engine::HttpRequest request);

    Options options_;
};

// The record of a JSON object answer; throws StorageException on a malformed answer.
StorageObjectRecord ParseObjectRecord(const std::string& body);

} // namespace QuillGames::StorageService
