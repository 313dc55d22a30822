#pragma once

#include "services/storage/CloudStorage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace QuillGames::StorageService
{

enum class ProviderType
{
    FirebaseSdk = 0,
};

enum class StorageEnvironment
{
    Development = 0,
    Production = 1,
};

enum class FileExistsResult
{
    NotExists = 0,
    Exists = 1,
    Unknown = 2,
};

// One agent's settings for downloads.
struct DownloadProperties
{
    float TimeOut = 0;         // seconds without progress before an attempt counts as timed out
    int32_t MaxRetryCount = 0; // attempts
    int32_t MaxMbDownloadAmount = 100; // handed to the service as the largest number of bytes a download may return
    std::function<void(float)> OnProgressUpdate;
};

// One agent's settings for uploads.
struct UploadProperties
{
    float TimeOut = 0;
    int32_t MaxRetryCount = 0;
    std::function<void(float)> OnProgressUpdate;
};

// The client's build settings (no operation of the game reads them).
struct StorageConfig
{
    ProviderType providerType = ProviderType::FirebaseSdk;
    float timeOut = 10;
    int32_t retryCount = 3;
    ProviderType GetProviderType() const { return providerType; }
    float TimeOut() const { return timeOut; }
    int32_t RetryCount() const { return retryCount; }
    static constexpr int32_t MaxMbDownloadAmount = 2147483647;
};

class IStorageFileMetadata
{
public:
    virtual ~IStorageFileMetadata() = default;
    virtual std::string Name() const = 0;
    virtual int64_t FileSizeInBytes() const = 0;
    virtual std::string ContentType() const = 0;
    virtual std::string HashCode() const = 0;
    virtual bool TryGetCustomMetadata(const std::string& key, std::string& value) const = 0;
    virtual void SetCustomMetadata(const std::string& key, const std::string& value) = 0;
};

// The metadata of one stored object, with the change of its custom metadata the caller made.
class FirebaseSdkFileMetadata final : public IStorageFileMetadata
{
public:
    explicit FirebaseSdkFileMetadata(StorageObjectRecord record);

    std::string Name() const override { return originalMetadata_.name; }
    int64_t FileSizeInBytes() const override { return originalMetadata_.size; }
    std::string ContentType() const override { return originalMetadata_.contentType; }
    std::string HashCode() const override { return originalMetadata_.md5Hash; }
    bool TryGetCustomMetadata(const std::string& key, std::string& value) const override;
    void SetCustomMetadata(const std::string& key, const std::string& value) override;

    // The pending change; none until SetCustomMetadata.
    const std::optional<MetadataChange>& GetChanges() const { return changes_; }
    const StorageObjectRecord& Record() const { return originalMetadata_; }

private:
    StorageObjectRecord originalMetadata_;
    std::map<std::string, std::string> customMetadata_;
    std::optional<MetadataChange> changes_;
};

} // namespace QuillGames::StorageService
