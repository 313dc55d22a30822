#pragma once

#include "services/ServiceLog.h"
#include "services/storage/CloudStorage.h"
#include "services/storage/StorageTypes.h"

#include "engine/async/Task.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace QuillGames::StorageService
{

using UrlCallback = std::function<void(const std::string& address)>;
using ErrorCallback = std::function<void(std::exception_ptr error)>;

class IDownloadAgent
{
public:
    virtual ~IDownloadAgent() = default;
    virtual float DownloadProgress() const = 0;
    // The bytes of an object of the default bucket; none when no attempt succeeded.
    virtual engine::Task<std::optional<std::string>> DownloadData(std::string path) = 0;
    virtual engine::Task<std::shared_ptr<IStorageFileMetadata>> GetFileMetadata(std::string path) = 0;
    virtual engine::Task<FileExistsResult> FileExist(std::string path) = 0;
    // "gs://bucket/object" to an address its bytes can be fetched from. The callbacks run before the task ends.
    virtual engine::Task<std::string> GetDownloadUrl(std::string path, UrlCallback onSuccess, ErrorCallback onFailure) = 0;
};

// The agent over the run's storage (CloudStorage::DefaultInstance() when it is made). It serves one operation at a
// time and stays alive while a transfer it abandoned still runs.
class FirebaseSdkDownloadAgent final : public IDownloadAgent, public std::enable_shared_from_this<FirebaseSdkDownloadAgent>
{
public:
    static constexpr const char* FileDownloadStartMessage = "Starting file download...";
    static constexpr const char* MetadataDownloadStartMessage = "Starting metadata download...";
    static constexpr int delayBaseTime = 1000;

    FirebaseSdkDownloadAgent(std::optional<DownloadProperties> downloadProperties, std::shared_ptr<ILogger> logger,
                             std::shared_ptr<CloudStorage> storage = nullptr);

    float DownloadProgress() const override
    {
        return static_cast<float>(bytesTransferred_) / static_cast<float>(totalBytes_);
    }
    bool IsDownloadComplete() const { return totalBytes_ == bytesTransferred_; }

    engine::Task<std::optional<std::string>> DownloadData(std::string path) override;
    engine::Task<std::shared_ptr<IStorageFileMetadata>> GetFileMetadata(std::string path) override;
    engine::Task<FileExistsResult> FileExist(std::string path) override;
    engine::Task<std::string> GetDownloadUrl(std::string path, UrlCallback onSuccess, ErrorCallback onFailure) override;

private:
    void SetBytesTransferred(int64_t value);
    void SetMetadataProgress(float value);
    // One transfer; its completion stores the bytes even after the wait gave up on it.
    static engine::Task<void> Transfer(std::shared_ptr<FirebaseSdkDownloadAgent> self, StorageAddress address);
    static engine::Task<void> ReadMetadata(std::shared_ptr<FirebaseSdkDownloadAgent> self, StorageAddress address);
    // Logs the attempt's error; true when asking again cannot help.
    bool LogAttemptError(const std::exception_ptr& error) const;

    std::shared_ptr<CloudStorage> firebaseStorage_;
    DownloadProperties downloadProperties_;
    ServiceLog log_;
    int64_t totalBytes_ = 0;
    int64_t bytesTransferred_ = 0;
    float metadataProgress_ = 0;
    std::optional<std::string> result_;
    std::optional<StorageObjectRecord> metadata_;
};

// The entry to the client's downloads; each wrapper makes a fresh agent.
class StorageDownloader
{
public:
    // None for a provider type without an agent.
    static std::shared_ptr<IDownloadAgent> GetDownloadAgent(ProviderType providerType,
                                                            std::optional<DownloadProperties> downloadProperties,
                                                            std::shared_ptr<ILogger> logger);
    static engine::Task<std::optional<std::string>> Download(std::string path, ProviderType providerType,
                                                             DownloadProperties downloadProperties,
                                                             std::shared_ptr<ILogger> logger);
    static engine::Task<std::shared_ptr<IStorageFileMetadata>> GetFileMetadata(std::string path, ProviderType providerType,
                                                                               DownloadProperties downloadProperties,
                                                                               std::shared_ptr<ILogger> logger);
    static engine::Task<FileExistsResult> FileExistInRemoteServer(std::string path, ProviderType providerType,
                                                                  std::shared_ptr<ILogger> logger);
};

} // namespace QuillGames::StorageService
