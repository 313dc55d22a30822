#pragma once

#include "addressables-storage/DlcStorageAddressablesMetadataCache.h"
#include "database/IDatabaseProvider.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/ResourceManager.h"
#include "engine/async/Task.h"
#include "framework/logging/ILogger.h"
#include "services/ServiceLog.h"
#include "services/connectivity/IInternetConnection.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames::AddressablesStorage
{

// The content service's log, under the tag "AddressablesDLC"; the storage agents get the wrapped logger.
class DlcStorageAddressablesLogger
{
public:
    static constexpr const char* LOGGER_TAG = "AddressablesDLC";

    explicit DlcStorageAddressablesLogger(std::shared_ptr<ILogger> logger)
        : InternalLogger(logger), log_(LOGGER_TAG, std::nullopt, std::move(logger))
    {
    }
    void Log(std::string_view message) const { log_.Info(message); }
    void LogWarning(std::string_view message) const { log_.Warning(message); }
    void LogError(std::string_view message) const { log_.Error(message); }
    void LogException(const std::exception& exception) const { log_.Error(exception.what()); }

    std::shared_ptr<ILogger> InternalLogger;

private:
    ServiceLog log_;
};

// How many bytes keys of downloadable content still need, and whether they are on the device.
class IDlcAddressablesService
{
public:
    virtual ~IDlcAddressablesService() = default;
    virtual void Reset() = 0;
    virtual engine::Task<int64_t> GetDownloadSize(std::string downloadAssetKey) = 0;
    virtual engine::Task<int64_t> GetDownloadSize(engine::AssetReference reference) = 0;
    virtual engine::Task<int64_t> GetDownloadSize(std::vector<std::string> keys) = 0;
    virtual engine::Task<bool> IsDownloaded(std::string downloadAssetKey) = 0;
    virtual engine::Task<bool> IsDownloaded(engine::AssetReference reference) = 0;
    virtual engine::Task<bool> AreDownloaded(std::vector<std::string> keys) = 0;
};

class DlcAddressablesFirebaseService;

class IDlcStorageProvider
{
public:
    virtual ~IDlcStorageProvider() = default;
    virtual void Init(std::shared_ptr<DlcAddressablesFirebaseService> dlcService) = 0;
};

// Where the content catalog of the downloadable content lies; empty: none (the game has only what it ships).
struct RemoteCatalogSettings
{
    std::string catalogAddress; // "gs://bucket/.../catalog.json"
    std::string hashAddress;    // "gs://bucket/.../catalog.hash"; may be empty
};

// Makes "gs://" locations loadable: resolves them through the storage client, remembers the answers (metadata
// cache), registers the three providers and the location transform with the resource manager, loads the content
// catalog, and answers sizes. One per run; leaving the run takes its providers and transform out again.
class DlcAddressablesFirebaseService final : public IDlcAddressablesService,
                                             public std::enable_shared_from_this<DlcAddressablesFirebaseService>
{
public:
    static constexpr const char* GS_URL_START = "gs://";
    static constexpr int64_t DOWNLOADED_SIZE = 0;
    static constexpr int64_t UNKNOWN_SIZE = -1;

    DlcAddressablesFirebaseService(std::shared_ptr<ILogger> logger, std::shared_ptr<IInternetConnection> internetConnection,
                                   RemoteCatalogSettings catalog);
    ~DlcAddressablesFirebaseService() override;

    static engine::Task<std::shared_ptr<DlcAddressablesFirebaseService>> Create(
        std::shared_ptr<ILogger> logger, std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
        std::shared_ptr<IInternetConnection> internetConnection, RemoteCatalogSettings catalog);

    // Case matters; nothing may stand before the prefix.
    static bool IsFirebaseStorageLocation(std::string_view internalId) { return internalId.starts_with(GS_URL_START); }

    void Reset() override;
    engine::Task<int64_t> GetDownloadSize(std::string downloadAssetKey) override;
    engine::Task<int64_t> GetDownloadSize(engine::AssetReference reference) override;
    engine::Task<int64_t> GetDownloadSize(std::vector<std::string> keys) override;
    engine::Task<bool> IsDownloaded(std::string downloadAssetKey) override;
    engine::Task<bool> IsDownloaded(engine::AssetReference reference) override;
    engine::Task<bool> AreDownloaded(std::vector<std::string> keys) override;

    std::string IdTransformFunc(const engine::ResourceLocation& location);
    // Whether the content catalog is loaded (from the server or the copy of an earlier run).
    bool HasCatalog() const { return catalogLoaded_; }

    std::shared_ptr<IInternetConnection> InternetConnection;
    DlcStorageAddressablesLogger Logger;
    std::shared_ptr<DlcStorageAddressablesMetadataCache> MetadataCache;

private:
    engine::Task<void> Init(std::shared_ptr<Database::IDatabaseProvider> databaseProvider);
    template <class T> void InitProvider();
    engine::Task<void> TryLoadCatalog();
    engine::Task<int64_t> GetDownloadSizeObject(std::vector<std::string> keys);
    engine::Task<bool> AreDownloadedObject(std::vector<std::string> keys);
    engine::Task<bool> PreWarmDependencies(std::vector<std::string> keys);
    bool AreAllDependenciesDownloaded(const std::vector<std::string>& keys) const;
    std::vector<engine::ResourceLocationPtr> GetFirebaseDependencies(const std::vector<std::string>& keys) const;
    bool IsKnownKey(const std::string& key) const;
    engine::Task<void> StartUrlFetch(std::string firebaseUrl);

    RemoteCatalogSettings catalog_;
    bool catalogLoaded_ = false;
    bool registered_ = false;
    std::function<std::string(const engine::ResourceLocation&)> previousTransform_;
};

} // namespace QuillGames::AddressablesStorage
