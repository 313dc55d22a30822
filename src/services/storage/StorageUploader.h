/*
 * Declares the agents that carry out uploads and deletes, and the static entry points that choose
 * an agent by provider type. A caller can use StorageUploader or StorageDeleter for a single
 * operation, or take an agent from them and read UploadProgress while it works. Agents are handed
 * out as shared pointers because their coroutines hold on to them while a request is pending.
 */
#pragma once

#include "services/ServiceLog.h"
#include "services/storage/CloudStorage.h"
#include "services/storage/StorageTypes.h"

#include "engine/async/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace QuillGames::StorageService
{

// One transfer to storage: progress and result belong to the agent, not to a call.
class IUploadAgent
{
public:
    virtual ~IUploadAgent() = default;
    virtual float UploadProgress() const = 0;
    // Fails with the collected errors of every attempt (newest first) when the attempts run out.
    virtual engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadData(std::string path, std::string data,
                                                                           std::shared_ptr<IStorageFileMetadata> metadata) = 0;
    // Sends only the metadata's pending change and leaves the object's bytes alone. When the
    // attempts run out it fails like UploadData.
    virtual engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadMetadata(
        std::string path, std::shared_ptr<IStorageFileMetadata> modifiedMetadata) = 0;
};

// Serves one successful transfer. Once the progress is 1, a further upload call on the same agent
// skips its loop and returns the metadata already stored.
class FirebaseSdkUploadAgent final : public IUploadAgent, public std::enable_shared_from_this<FirebaseSdkUploadAgent>
{
public:
    // In milliseconds. UploadData multiplies it by 2^(n+2) and divides by 1000, so the wait is 8
    // seconds when n is 1 and 16 seconds when n is 2.
    static constexpr int delayBaseTime = 1000;

    // Create it through make_shared: both upload methods call shared_from_this.
    FirebaseSdkUploadAgent(UploadProperties uploadProperties, std::shared_ptr<ILogger> logger,
                           std::shared_ptr<CloudStorage> storage = nullptr);

    float UploadProgress() const override { return uploadProgress_; }
    engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadData(std::string path, std::string data,
                                                                   std::shared_ptr<IStorageFileMetadata> metadata) override;
    engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadMetadata(
        std::string path, std::shared_ptr<IStorageFileMetadata> modifiedMetadata) override;

private:
    void SetUploadProgress(float value);
    std::optional<MetadataChange> GetMetadataChanges(const std::shared_ptr<IStorageFileMetadata>& metadata) const;
    // Upload and Update take everything by value, because a coroutine keeps its own copies of
    // value parameters and so does not depend on the caller's variables.
    static engine::Task<void> Upload(std::shared_ptr<FirebaseSdkUploadAgent> self, StorageAddress address,
                                     std::string data, std::optional<MetadataChange> change);
    static engine::Task<void> Update(std::shared_ptr<FirebaseSdkUploadAgent> self, StorageAddress address,
                                     MetadataChange change);
    void LogError(const std::exception_ptr& error) const;

    std::shared_ptr<CloudStorage> firebaseStorage_;
    UploadProperties uploadProperties_;
    ServiceLog log_;
    // 0 until an attempt succeeds, then 1. It is both the loop condition of the upload methods and
    // the value their timeout check watches.
    float uploadProgress_ = 0;
    // The record from the successful attempt; null before that.
    std::shared_ptr<IStorageFileMetadata> downloadedMetadata_;
};

class IDeleteAgent
{
public:
    virtual ~IDeleteAgent() = default;
    // True when the object is gone; false on any error (logged). Never fails.
    virtual engine::Task<bool> DeleteAsync(std::string filePath) = 0;
};

// Needs shared ownership too, since DeleteAsync takes a shared pointer to itself before it awaits.
class FirebaseSdkDeleteAgent final : public IDeleteAgent, public std::enable_shared_from_this<FirebaseSdkDeleteAgent>
{
public:
    explicit FirebaseSdkDeleteAgent(std::shared_ptr<ILogger> logger, std::shared_ptr<CloudStorage> storage = nullptr);
    engine::Task<bool> DeleteAsync(std::string filePath) override;

private:
    std::shared_ptr<CloudStorage> firebaseStorage_;
    ServiceLog log_;
};

// Stateless. UploadData and UploadMetadata make a new agent for each call, so parallel uploads
// share no progress.
class StorageUploader
{
public:
    // Null when the provider has no agent, so a direct caller has to check the result.
    static std::shared_ptr<IUploadAgent> GetUploadAgent(ProviderType providerType, UploadProperties uploadProperties,
                                                        std::shared_ptr<ILogger> logger);
    static engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadData(std::string path, std::string data,
                                                                          ProviderType providerType,
                                                                          UploadProperties uploadProperties,
                                                                          std::shared_ptr<ILogger> logger,
                                                                          std::shared_ptr<IStorageFileMetadata> metadata);
    static engine::Task<std::shared_ptr<IStorageFileMetadata>> UploadMetadata(
        std::string path, std::shared_ptr<IStorageFileMetadata> metadata, ProviderType providerType,
        UploadProperties uploadProperties, std::shared_ptr<ILogger> logger);
};

// The same pattern for deletes: GetDeleteAgent may return null, while Delete throws in that case.
class StorageDeleter
{
public:
    static std::shared_ptr<IDeleteAgent> GetDeleteAgent(ProviderType providerType, std::shared_ptr<ILogger> logger);
    static engine::Task<bool> Delete(std::string path, ProviderType providerType, std::shared_ptr<ILogger> logger);
};

} // namespace QuillGames::StorageService
