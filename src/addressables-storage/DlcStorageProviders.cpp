/*
 * Loads packs, catalogs and catalog hashes that lie at cloud storage addresses. The storage
 * address is resolved to a download address, a second location is built around that, and the
 * resource manager loads it as an inner request whose outcome ends the outer handle. Packs get a
 * request object that also reads and updates the shared metadata cache, tries a fresh address
 * after a remembered one fails, and deals with a release that arrives during loading. Catalogs and
 * hashes keep no such state.
 */
#include "addressables-storage/DlcStorageProviders.h"

#include "services/storage/StorageDownloader.h"
#include "services/storage/StorageErrors.h"

#include <stdexcept>

namespace QuillGames::AddressablesStorage
{
using StorageService::ProviderType;
using StorageService::StorageDownloader;

namespace
{
// A resolution whose failure was already handed to its failure callback.
engine::Task<void> Settle(engine::Task<std::string> resolution)
{
    // Awaiting the task here takes up its exception, so the task that callers forget ends normally
    // after a std::exception.
    try
    {
        std::string address = co_await resolution;
        (void)address;
    }
    catch (const std::exception&)
    {
    }
}
} // namespace

void DlcStorageAssetBundleProvider::Provide(engine::ProvideHandle handle)
{
    const std::string& id = handle.Location().internalId;
    auto service = dlcService_.lock();
    if (!DlcAddressablesFirebaseService::IsFirebaseStorageLocation(id) || !service)
    {
        std::string message = "Bundle with id '" + id +
                              "' is not assigned to remote paths, so 'Firebase AssetBundle Provider' could not load it.";
        // The log line needs a living service; the handle gets the message either way.
        if (service)
            service->Logger.LogError(message);
        // Ended at once, so that nobody waits for it.
        return handle.Complete(nullptr, false, message);
    }
    auto request = std::make_shared<DlcStorageAssetBundleRequest>(handle, service);
    // Stored before Start, which may complete the handle at once, for example without internet.
    // The map entry is also what owns the request, as the callbacks set in Start hold it weakly.
    bundleRequests_[id] = request;
    request->Start();
}

void DlcStorageAssetBundleProvider::Release(const engine::ResourceLocation& location, const std::shared_ptr<void>& asset)
{
    engine::IResourceProvider::Release(location, asset);
    auto it = bundleRequests_.find(location.internalId);
    // Nothing is found for a location that Provide turned down, since no request was made for it.
    if (it == bundleRequests_.end())
        return;
    // The local pointer keeps the request alive after its map entry is erased, until its own
    // Release has run.
    auto request = it->second;
    bundleRequests_.erase(it);
    request->Release();
}

DlcStorageAssetBundleRequest::DlcStorageAssetBundleRequest(engine::ProvideHandle handle,
                                                           std::shared_ptr<DlcAddressablesFirebaseService> dlcService)
    : handle_(std::move(handle)), dlcService_(std::move(dlcService))
{
}

void DlcStorageAssetBundleRequest::Start()
{
    // Done here and not in the constructor, because shared_from_this needs a shared_ptr that
    // already owns the object. Strong captures could let the request and its handle keep each
    // other alive; with weak ones, a request that is gone reports 0 and an empty status.
    std::weak_ptr<DlcStorageAssetBundleRequest> weak = shared_from_this();
    handle_.SetProgressCallback([weak] { auto self = weak.lock(); return self ? self->PercentComplete() : 0.0f; });
    handle_.SetDownloadStatusCallback(
        [weak] { auto self = weak.lock(); return self ? self->GetDownloadStatus() : engine::DownloadStatus{}; });
    ProvideBundle(handle_);
}

void DlcStorageAssetBundleRequest::ProvideBundle(engine::ProvideHandle handle)
{
    std::string firebaseUrl = handle.Location().internalId;
    auto& cache = *dlcService_->MetadataCache;
    bool downloaded = cache.GetIsDownloaded(firebaseUrl);
    std::string httpUrl;
    bool remembered = cache.TryGetHttpUrl(firebaseUrl, httpUrl);
    // The last argument marks the address as coming from the cache, which is what permits a second
    // round. If this load fails, OnProvideOperationCompleted clears the record and calls this
    // method again; it then finds neither value and resolves a fresh address, passed on with
    // false.
    if (downloaded || remembered)
        return ProvideThroughBase(handle, firebaseUrl, httpUrl, true);
    // A service without a connection checker counts as offline.
    if (dlcService_->InternetConnection && dlcService_->InternetConnection->IsInternetAvailable())
    {
        auto agent = StorageDownloader::GetDownloadAgent(ProviderType::FirebaseSdk, std::nullopt,
                                                         dlcService_->Logger.InternalLogger);
        // A strong reference, so the request survives the resolution even when Release has already
        // dropped it from the provider's map.
        auto self = shared_from_this();
        Settle(agent->GetDownloadUrl(
                firebaseUrl,
                [self, handle, firebaseUrl](const std::string& address)
                {
                    // Remembered before the load's outcome is known. If this load fails, the
                    // address stays in the cache, and the next request tries it as a cached one
                    // before it resolves another.
                    self->dlcService_->MetadataCache->SetHttpUrl(firebaseUrl, address);
                    self->ProvideThroughBase(handle, firebaseUrl, address, false);
                },
                [handle](std::exception_ptr error)
                { handle.Complete(nullptr, false, StorageService::FullErrorText(error)); }))
            .Forget();
        return;
    }
    handle.Complete(nullptr, false,
                    "Could not get download URL for bundle '" + firebaseUrl + "': No internet available");
}

void DlcStorageAssetBundleRequest::ProvideThroughBase(engine::ProvideHandle handle, std::string firebaseUrl,
                                                      std::string url, bool isCachedUrl)
{
    const auto& requested = handle.Location();
    auto location = std::make_shared<engine::ResourceLocation>();
    location->primaryKey = requested.primaryKey;
    location->internalId = url;
    // This provider id sends the inner load to the standard pack provider; with the requested
    // location's id it would come back to this class.
    location->providerId = engine::ProviderIds::AssetBundle;
    location->resourceType = engine::ResourceTypes::AssetBundle;
    location->data = requested.data;
    auto inner = handle.Manager().ProvideResource(location);
    assetDownloadHandle_ = engine::WeakResourceHandle(inner);
    // Set before the handler is attached. After a failed cached address the handler sets it back
    // to false, and setting it later would undo that if the load had already ended.
    innerStarted_ = true;
    auto self = shared_from_this();
    inner.OnCompleted([self, handle, firebaseUrl, isCachedUrl](const engine::ResourceHandle& done)
                      { self->OnProvideOperationCompleted(done, handle, firebaseUrl, isCachedUrl); });
}

void DlcStorageAssetBundleRequest::OnProvideOperationCompleted(const engine::ResourceHandle& inner,
                                                               engine::ProvideHandle handle,
                                                               const std::string& firebaseUrl, bool isCachedUrl)
{
    auto& cache = *dlcService_->MetadataCache;
    if (!inner.Succeeded())
    {
        dlcService_->Logger.LogException(std::runtime_error(inner.Error()));
        if (!isCachedUrl)
            return handle.Complete(nullptr, false, inner.Error());
        // A stale remembered address: forgotten, and one more try with a fresh one.
        cache.RemoveHttpUrl(firebaseUrl);
        // Both values have to go: ProvideBundle takes the cached path when either is set, so a
        // leftover flag would repeat the failing load instead of resolving a new address.
        cache.SetIsDownloaded(firebaseUrl, false);
        // While the fresh address is being resolved there is no inner load to give back, so a
        // Release in that time must take the deferred path.
        innerStarted_ = false;
        return ProvideBundle(handle);
    }
    if (!markedToRelease_)
    {
        dlcService_->Logger.Log("Completed providing '" + firebaseUrl + "'");
        cache.SetIsDownloaded(firebaseUrl, true);
        return handle.Complete(inner.Result(), true, {});
    }
    dlcService_->Logger.LogWarning("Released just-loaded asset because it will not be used anymore: " + firebaseUrl);
    // The release came during loading and its map entry is gone, so no later call would return
    // this pack. It goes back to the manager here, and the outer handle ends without a result.
    handle.Manager().Release(inner);
    handle.Complete(nullptr, false, {});
}

void DlcStorageAssetBundleRequest::Release()
{
    auto inner = assetDownloadHandle_.Lock();
    // For example, a release during address resolution finds innerStarted_ false and only sets the
    // mark; the load that starts afterwards is given back by OnProvideOperationCompleted when it
    // succeeds.
    if (!innerStarted_ || (inner.IsValid() && !inner.IsDone()))
    {
        // Still loading (or still waiting for its address): the completion gives it back.
        markedToRelease_ = true;
        return;
    }
    // An inner load that ended and is gone has nothing left to give back.
    if (inner.IsValid())
        handle_.Manager().Release(inner);
}

float DlcStorageAssetBundleRequest::PercentComplete() const
{
    auto inner = assetDownloadHandle_.Lock();
    // Stays at 0 while the address is being resolved, since there is no inner load to ask yet.
    return inner.IsValid() ? inner.PercentComplete() : 0.0f;
}

engine::DownloadStatus DlcStorageAssetBundleRequest::GetDownloadStatus() const
{
    auto inner = assetDownloadHandle_.Lock();
    return inner.IsValid() ? inner.GetDownloadStatus() : engine::DownloadStatus{};
}

void DlcStorageJsonAssetProvider::Provide(engine::ProvideHandle handle)
{
    // The path is chosen by the transformed id, so a transform that yields a storage address leads
    // to LoadManifest, and one that replaces it leads to the plain text load.
    std::string id = handle.Manager().TransformInternalId(handle.Location());
    if (DlcAddressablesFirebaseService::IsFirebaseStorageLocation(id))
        return LoadManifest(handle, id);
    engine::ProvideTextResource(handle, id, true).Forget();
}

void DlcStorageJsonAssetProvider::LoadManifest(engine::ProvideHandle handle, std::string id)
{
    auto service = dlcService_.lock();
    if (!service)
        return handle.Complete(nullptr, false, "The content service has ended");
    service->Logger.Log("Loading Json at: " + id);
    auto agent =
        StorageDownloader::GetDownloadAgent(ProviderType::FirebaseSdk, std::nullopt, service->Logger.InternalLogger);
    // Held weakly so that a resolution under way does not prolong the service's life. Without the
    // service the log lines are skipped, but the handle is still completed.
    std::weak_ptr<DlcAddressablesFirebaseService> weak = service;
    Settle(agent->GetDownloadUrl(
            id,
            [weak, handle](const std::string& address)
            {
                auto owner = weak.lock();
                if (owner)
                    owner->Logger.Log("Got URL: " + address);
                // Another requested type ends with an empty error text, so the reason appears only
                // in the log.
                if (handle.Location().resourceType != engine::ResourceTypes::ContentCatalogData)
                {
                    if (owner)
                        owner->Logger.LogError(
                            "Could not convert type because function is private. Please add own type here");
                    return handle.Complete(nullptr, false, {});
                }
                auto location = std::make_shared<engine::ResourceLocation>();
                location->primaryKey = address;
                location->internalId = address;
                // JsonCatalog is also this class's own id, so with this provider registered the
                // inner load comes back to Provide. The resolved address is no longer a storage
                // location, and that second round takes the text path instead of resolving again.
                location->providerId = engine::ProviderIds::JsonCatalog;
                location->resourceType = engine::ResourceTypes::ResourceLocator;
                auto inner = handle.Manager().ProvideResource(location);
                inner.OnCompleted(
                    [handle](const engine::ResourceHandle& done)
                    {
                        // A catalog that did not arrive fails the request (it is not reported as loaded).
                        handle.Complete(done.Result(), done.Succeeded(), done.Error());
                        // Released last, after the result and error have been read from the inner
                        // handle and passed on.
                        handle.Manager().Release(done);
                    });
            },
            [weak, handle](std::exception_ptr error)
            {
                std::string text = StorageService::FullErrorText(error);
                if (auto owner = weak.lock())
                    owner->Logger.LogError("Could not load manifest: " + text);
                handle.Complete(nullptr, false, text);
            }))
        .Forget();
}

void DlcStorageHashProvider::Init(std::shared_ptr<DlcAddressablesFirebaseService> dlcService)
{
    // Only the logger is kept, because the hash is resolved through the default storage instance.
    // Without a service the logger is null.
    logger_ = dlcService ? dlcService->Logger.InternalLogger : nullptr;
}

void DlcStorageHashProvider::Provide(engine::ProvideHandle handle)
{
    // The forgotten task is static and has its own copies of the handle and logger, so it does not
    // touch this provider and may outlive it.
    LoadManifest(handle, logger_).Forget();
}

engine::Task<void> DlcStorageHashProvider::LoadManifest(engine::ProvideHandle handle, std::shared_ptr<ILogger> logger)
{
    DlcStorageAddressablesLogger log(logger);
    std::string id = handle.Location().internalId;
    log.Log("Loading manifest: " + id);
    auto storage = StorageService::CloudStorage::DefaultInstance();
    std::string address;
    // Nobody awaits this task, so an exception leaving it would not reach the requester; a failed
    // resolution is turned into a failed completion instead.
    try
    {
        address = co_await storage->GetDownloadUrl(storage->Reference(id));
    }
    catch (const std::exception& error)
    {
        log.LogError(std::string("Could not load hash: ") + error.what());
        handle.Complete(nullptr, false, error.what());
        co_return;
    }
    log.Log("Loading via URL: " + address);
    auto location = std::make_shared<engine::ResourceLocation>();
    location->primaryKey = address;
    location->internalId = address;
    location->providerId = engine::ProviderIds::Text;
    location->resourceType = engine::ResourceTypes::Text;
    auto inner = handle.Manager().ProvideResource(location);
    co_await inner.Task();
    // A failed text load shows in the handle's state and is checked here; this path releases the
    // inner handle just as the successful one does.
    if (!inner.Succeeded())
    {
        log.LogError("Could not load hash: " + inner.Error());
        handle.Complete(nullptr, false, inner.Error());
        handle.Manager().Release(inner);
        co_return;
    }
    auto text = inner.ResultAs<std::string>();
    log.Log("Got hash for catalog: " + *text);
    handle.Complete(text, true, {});
    handle.Manager().Release(inner);
}

} // namespace QuillGames::AddressablesStorage
