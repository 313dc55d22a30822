#pragma once

// Remote content for Addressables: resource locations with their dependencies (content packs), the providers that
// load them by provider id, a transform of internal ids, content catalogs that locate keys, and the on-device
// cache of downloaded packs. Main thread only.
//
// A pack ("AssetBundle" location) is a JSON document {"assets": {"<address>": <asset data>}}; its location's data
// carries {"hash": "<sha-256 hex>", "size": <bytes>}. A pack is used only once its bytes match both: a partial or
// corrupt download is dropped, logged, and fetched again by the next request.

#include "engine/async/Task.h"
#include "engine/net/HttpClient.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

namespace ResourceTypes
{
inline constexpr const char* AssetBundle = "AssetBundle";
inline constexpr const char* ContentCatalogData = "ContentCatalogData";
inline constexpr const char* ResourceLocator = "ResourceLocator";
inline constexpr const char* Text = "Text";
} // namespace ResourceTypes

namespace ProviderIds
{
inline constexpr const char* AssetBundle = "engine.AssetBundleProvider";
inline constexpr const char* JsonCatalog = "engine.JsonCatalogProvider";
inline constexpr const char* Text = "engine.TextDataProvider";
} // namespace ProviderIds

struct ResourceLocation;
using ResourceLocationPtr = std::shared_ptr<const ResourceLocation>;

struct ResourceLocation
{
    std::string primaryKey;
    std::string internalId;
    std::string providerId;
    std::string resourceType;
    std::vector<ResourceLocationPtr> dependencies;
    nlohmann::json data;

    bool HasDependencies() const { return !dependencies.empty(); }
};

struct DownloadStatus
{
    int64_t totalBytes = 0;
    int64_t downloadedBytes = 0;
    bool isDone = false;
};

// What a downloaded pack holds.
struct AssetBundle
{
    std::string name;
    nlohmann::json assets; // address -> asset data
};

struct ContentCatalogData
{
    nlohmann::json json;
};

namespace detail
{
struct ResourceOperation;
}

// One provide request: its result, progress and completion. Copies share the request.
class ResourceHandle
{
public:
    ResourceHandle() = default;
    explicit ResourceHandle(std::shared_ptr<detail::ResourceOperation> op) : op_(std::move(op)) {}

    bool IsValid() const;
    bool IsDone() const;
    bool Succeeded() const;
    const std::string& Error() const;
    std::shared_ptr<void> Result() const;
    template <class T> std::shared_ptr<T> ResultAs() const { return std::static_pointer_cast<T>(Result()); }
    float PercentComplete() const;
    DownloadStatus GetDownloadStatus() const;
    const ResourceLocationPtr& Location() const;
    // Runs when the request completes (at once when it has); not after release.
    void OnCompleted(std::function<void(const ResourceHandle&)> handler) const;
    // Completes with the request (never fails; read Succeeded()).
    engine::Task<void> Task() const;

    const std::shared_ptr<detail::ResourceOperation>& Operation() const { return op_; }

private:
    std::shared_ptr<detail::ResourceOperation> op_;
};

// A handle that does not keep its request alive: for holders that the request's own completion handlers keep
// alive, so that a request nobody can finish any more (its provider gone, the run ended) frees its handlers.
class WeakResourceHandle
{
public:
    WeakResourceHandle() = default;
    explicit WeakResourceHandle(const ResourceHandle& handle) : op_(handle.Operation()) {}

    // The request while it lives; an empty handle after.
    ResourceHandle Lock() const { return ResourceHandle(op_.lock()); }

private:
    std::weak_ptr<detail::ResourceOperation> op_;
};

class ResourceManager;

// What a provider gets for one request.
class ProvideHandle
{
public:
    ProvideHandle(ResourceHandle handle, ResourceManager* manager) : handle_(std::move(handle)), manager_(manager) {}

    const ResourceLocation& Location() const { return *handle_.Location(); }
    const ResourceLocationPtr& LocationPtr() const { return handle_.Location(); }
    ResourceManager& Manager() const { return *manager_; }
    const ResourceHandle& Handle() const { return handle_; }
    // Completes the request once; later calls are ignored.
    void Complete(std::shared_ptr<void> result, bool succeeded, std::string error) const;
    void SetProgressCallback(std::function<float()> progress) const;
    void SetDownloadStatusCallback(std::function<DownloadStatus()> status) const;

private:
    ResourceHandle handle_;
    ResourceManager* manager_;
};

class IResourceProvider
{
public:
    virtual ~IResourceProvider() = default;
    virtual std::string ProviderId() const = 0;
    virtual bool CanProvide(const ResourceLocation& location) const { return location.providerId == ProviderId(); }
    virtual void Provide(ProvideHandle handle) = 0;
    virtual void Release(const ResourceLocation& location, const std::shared_ptr<void>& asset);
};

// What the standard catalog and text providers do: the text at a web address or in a file, as a string or as
// ContentCatalogData. Fails the request with "Unable to load <id>: <why>".
Task<void> ProvideTextResource(ProvideHandle handle, std::string id, bool asCatalog);

// Where keys (addresses, labels) lead: a list of locations.
class IResourceLocator
{
public:
    virtual ~IResourceLocator() = default;
    virtual std::string LocatorId() const = 0;
    virtual bool Locate(std::string_view key, std::vector<ResourceLocationPtr>& locations) const = 0;
};

// A content catalog: {"packs": [{"name", "id", "hash", "size"}], "assets": [{"address", "type", "labels", "pack"}]}.
// A pack name must be a plain file name; an entry naming anything else is dropped with an error.
class ContentCatalog final : public IResourceLocator
{
public:
    static std::shared_ptr<ContentCatalog> Parse(const nlohmann::json& json, std::string locatorId);

    std::string LocatorId() const override { return locatorId_; }
    bool Locate(std::string_view key, std::vector<ResourceLocationPtr>& locations) const override;
    const std::vector<ResourceLocationPtr>& Packs() const { return packs_; }

private:
    struct Entry
    {
        std::string address;
        std::string type;
        std::vector<std::string> labels;
        ResourceLocationPtr location;
    };
    std::string locatorId_;
    std::vector<ResourceLocationPtr> packs_;
    std::vector<Entry> entries_;
};

// True for a name of letters, digits, "_", "-" and "." that is not "." or "..": a file name that stays in its folder.
bool IsPlainFileName(std::string_view name);

class ResourceManager
{
public:
    // The process's manager, with the three standard providers.
    static ResourceManager& Instance();

    std::vector<std::shared_ptr<IResourceProvider>>& ResourceProviders() { return providers_; }
    std::function<std::string(const ResourceLocation&)> InternalIdTransformFunc;
    std::string TransformInternalId(const ResourceLocation& location) const;

    // Starts the request with the newest provider that can provide the location (one registered later takes the
    // place of a standard one with the same id); a failed request when none can.
    ResourceHandle ProvideResource(ResourceLocationPtr location);
    // Gives the request's result back to its provider.
    void Release(const ResourceHandle& handle);

    std::vector<std::shared_ptr<IResourceLocator>>& ResourceLocators() { return locators_; }

    // HTTP for the standard providers; null: remote locations fail.
    void SetHttpClient(std::shared_ptr<IHttpClient> http) { http_ = std::move(http); }
    const std::shared_ptr<IHttpClient>& Http() const { return http_; }

    // Downloaded packs: <data folder>/content/packs unless set.
    std::filesystem::path PackCacheFolder() const;
    void SetPackCacheFolder(std::filesystem::path folder) { packCache_ = std::move(folder); }
    // The cached file of a pack location, or none when its name is not a plain file name.
    std::optional<std::filesystem::path> CachedPackPath(const ResourceLocation& pack) const;
    // The pack is on the device with the bytes its catalog names.
    bool IsPackCached(const ResourceLocation& pack) const;

    // Bytes the key's packs still need (0 when every one is cached). Each pack counts once.
    int64_t GetDownloadSize(std::string_view key) const;
    // The distinct packs the key's locations depend on, in first-seen order.
    std::vector<ResourceLocationPtr> PacksOf(std::string_view key) const;

    // Standard providers back, no transform, no locators, no http client, the default cache folder.
    void Reset();

private:
    ResourceManager();

    std::vector<std::shared_ptr<IResourceProvider>> providers_;
    std::vector<std::shared_ptr<IResourceLocator>> locators_;
    std::shared_ptr<IHttpClient> http_;
    std::filesystem::path packCache_;
};

// A handle over the downloads of every pack of a key.
class DownloadHandle
{
public:
    struct State;
    DownloadHandle() = default;
    explicit DownloadHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const;
    // The first failure, empty when none.
    const std::string& Error() const;
    float PercentComplete() const;
    void OnCompleted(std::function<void(const DownloadHandle&)> handler) const;

private:
    std::shared_ptr<State> state_;
};

// The remote side of Addressables.
class RemoteAddressables
{
public:
    // Loads a content catalog through its location's provider and adds it as a locator (replacing one of the same
    // id). With a hash location, a catalog whose hash equals the cached copy's is taken from the cache. A catalog
    // that cannot be fetched falls back to the cached copy of an earlier run; with none it fails with the
    // provider's error.
    static Task<std::shared_ptr<IResourceLocator>> LoadContentCatalogAsync(ResourceLocationPtr catalog,
                                                                           ResourceLocationPtr hash);
    static Task<int64_t> GetDownloadSizeAsync(std::string key);
    // Provides every pack of the key. With autoRelease the packs are given back when done (the cache stays).
    static DownloadHandle DownloadDependenciesAsync(std::string key, bool autoReleaseHandle);
    // The data of an asset of a downloaded pack (its pack is loaded from the cache, or downloaded).
    static Task<nlohmann::json> LoadAssetDataAsync(std::string address);
};

} // namespace engine
