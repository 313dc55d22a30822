#include "addressables-storage/DlcAddressablesFirebaseService.h"

#include "addressables-storage/DlcStorageProviders.h"
#include "engine/async/Awaitables.h"
#include "services/remote-config/FirebaseInitializer.h"
#include "services/storage/StorageDownloader.h"
#include "services/storage/StorageErrors.h"

#include <algorithm>
#include <map>

namespace QuillGames::AddressablesStorage
{

DlcAddressablesFirebaseService::DlcAddressablesFirebaseService(std::shared_ptr<ILogger> logger,
                                                               std::shared_ptr<IInternetConnection> internetConnection,
                                                               RemoteCatalogSettings catalog)
    : InternetConnection(std::move(internetConnection)), Logger(std::move(logger)), catalog_(std::move(catalog))
{
}

DlcAddressablesFirebaseService::~DlcAddressablesFirebaseService()
{
    // The resource manager outlives the run: nothing of this service stays plugged into it.
    if (registered_)
        Reset();
}

engine::Task<std::shared_ptr<DlcAddressablesFirebaseService>> DlcAddressablesFirebaseService::Create(
    std::shared_ptr<ILogger> logger, std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
    std::shared_ptr<IInternetConnection> internetConnection, RemoteCatalogSettings catalog)
{
    // Init calls shared_from_this, which throws unless a shared_ptr already owns the object. That
    // is why the setup is a separate step and not part of the constructor.
    auto service = std::make_shared<DlcAddressablesFirebaseService>(std::move(logger), std::move(internetConnection),
                                                                    std::move(catalog));
    co_await service->Init(std::move(databaseProvider));
    co_return service;
}

// Reuses the first provider of type T in the manager's list or appends a new one, so a second
// service does not add duplicates. Either way the provider ends up pointed at this service.
template <class T> void DlcAddressablesFirebaseService::InitProvider()
{
    auto& providers = engine::ResourceManager::Instance().ResourceProviders();
    std::shared_ptr<T> provider;
    for (const auto& candidate : providers)
    {
        if (auto typed = std::dynamic_pointer_cast<T>(candidate))
        {
            provider = typed;
            break;
        }
    }
    if (!provider)
    {
        provider = std::make_shared<T>();
        providers.push_back(provider);
    }
    provider->Init(shared_from_this());
}

engine::Task<void> DlcAddressablesFirebaseService::Init(std::shared_ptr<Database::IDatabaseProvider> databaseProvider)
{
    // Asks again each frame with no limit on the tries, so Create does not finish until the check
    // succeeds.
    while (!co_await FirebaseInitializer::CheckFirebaseDependencies())
        co_await engine::NextFrame();
    // Comes before the registrations below, because providers and transform can be used as soon as
    // the manager has them.
    MetadataCache = co_await DlcStorageAddressablesMetadataCache::Create(std::move(databaseProvider));

    InitProvider<DlcStorageAssetBundleProvider>();
    InitProvider<DlcStorageJsonAssetProvider>();
    InitProvider<DlcStorageHashProvider>();
    auto& manager = engine::ResourceManager::Instance();
    // Kept so that Reset can put it back.
    previousTransform_ = manager.InternalIdTransformFunc;
    // The manager holds the lambda below. A strong pointer in it would keep the service alive, and
    // the destructor that unplugs it would not run.
    std::weak_ptr<DlcAddressablesFirebaseService> weak = shared_from_this();
    manager.InternalIdTransformFunc = [previous = previousTransform_, weak](const engine::ResourceLocation& location)
    {
        if (previous)
            previous(location);
        auto self = weak.lock();
        return self ? self->IdTransformFunc(location) : location.internalId;
    };
    // Tells the destructor there is something to take out. It is set before the catalog is
    // awaited, so the cleanup does not depend on how that load ends.
    registered_ = true;

    if (catalog_.catalogAddress.empty())
        Logger.Log("No content catalog is configured: the game plays with the content it ships");
    else
        co_await TryLoadCatalog();
}

engine::Task<void> DlcAddressablesFirebaseService::TryLoadCatalog()
{
    auto catalog = std::make_shared<engine::ResourceLocation>();
    catalog->primaryKey = "DlcContentCatalog";
    catalog->internalId = catalog_.catalogAddress;
    catalog->providerId = engine::ProviderIds::JsonCatalog;
    catalog->resourceType = engine::ResourceTypes::ContentCatalogData;
    // Stays null when no hash address is configured, and the catalog is then loaded without one.
    std::shared_ptr<engine::ResourceLocation> hash;
    if (!catalog_.hashAddress.empty())
    {
        hash = std::make_shared<engine::ResourceLocation>();
        hash->primaryKey = "DlcContentCatalogHash";
        hash->internalId = catalog_.hashAddress;
        hash->providerId = DlcStorageHashProvider::Id;
        hash->resourceType = engine::ResourceTypes::Text;
    }
    try
    {
        co_await engine::RemoteAddressables::LoadContentCatalogAsync(catalog, hash);
        catalogLoaded_ = true;
    }
    catch (const std::exception& error)
    {
        // The game starts all the same; the catalog is asked for again when a size is needed.
        Logger.LogError(std::string("The content catalog is not available: ") + error.what());
    }
}

std::string DlcAddressablesFirebaseService::IdTransformFunc(const engine::ResourceLocation& location)
{
    const std::string& id = location.internalId;
    if (!IsFirebaseStorageLocation(id))
        return id;
    std::string httpUrl;
    if (MetadataCache && MetadataCache->TryGetHttpUrl(id, httpUrl))
        return httpUrl;
    return id;
}

void DlcAddressablesFirebaseService::Reset()
{
    auto& manager = engine::ResourceManager::Instance();
    manager.InternalIdTransformFunc = previousTransform_;
    auto& providers = manager.ResourceProviders();
    // Matches by type, so the providers go whether Init created them or found them in the list.
    std::erase_if(providers,
                  [](const std::shared_ptr<engine::IResourceProvider>& provider)
                  {
                      return dynamic_cast<DlcStorageAssetBundleProvider*>(provider.get()) ||
                             dynamic_cast<DlcStorageJsonAssetProvider*>(provider.get()) ||
                             dynamic_cast<DlcStorageHashProvider*>(provider.get());
                  });
    // Keeps the destructor from resetting a second time, which would overwrite a transform
    // installed in the meantime.
    registered_ = false;
}

engine::Task<int64_t> DlcAddressablesFirebaseService::GetDownloadSize(std::string downloadAssetKey)
{
    return GetDownloadSizeObject({std::move(downloadAssetKey)});
}
engine::Task<int64_t> DlcAddressablesFirebaseService::GetDownloadSize(engine::AssetReference reference)
{
    return GetDownloadSizeObject({reference.RuntimeKey()});
}
engine::Task<int64_t> DlcAddressablesFirebaseService::GetDownloadSize(std::vector<std::string> keys)
{
    return GetDownloadSizeObject(std::move(keys));
}
engine::Task<bool> DlcAddressablesFirebaseService::IsDownloaded(std::string downloadAssetKey)
{
    return AreDownloadedObject({std::move(downloadAssetKey)});
}
engine::Task<bool> DlcAddressablesFirebaseService::IsDownloaded(engine::AssetReference reference)
{
    return AreDownloadedObject({reference.RuntimeKey()});
}
engine::Task<bool> DlcAddressablesFirebaseService::AreDownloaded(std::vector<std::string> keys)
{
    return AreDownloadedObject(std::move(keys));
}

// One locator that finds the key is enough; the locations it returns are not used here.
bool DlcAddressablesFirebaseService::IsKnownKey(const std::string& key) const
{
    for (const auto& locator : engine::ResourceManager::Instance().ResourceLocators())
    {
        std::vector<engine::ResourceLocationPtr> found;
        if (locator->Locate(key, found))
            return true;
    }
    return false;
}

// Gives the summed bytes still to download, 0 when nothing is missing, or -1 when that cannot be
// told. Online, keys needing 300 and 200 bytes give 500. Offline the answer is just 0 or -1, never
// a byte count. An empty list gives 0.
engine::Task<int64_t> DlcAddressablesFirebaseService::GetDownloadSizeObject(std::vector<std::string> keys)
{
    bool online = InternetConnection && InternetConnection->IsInternetAvailable();
    // Makes up for a catalog load that failed earlier, for instance at a start without a
    // connection. Once loaded, the catalog is not asked for again.
    if (online && !catalogLoaded_ && !catalog_.catalogAddress.empty())
        co_await TryLoadCatalog();
    // A key no catalog knows (no catalog yet, or not in it) cannot be measured: it is not reported as present.
    for (const auto& key : keys)
    {
        if (!IsKnownKey(key))
        {
            Logger.LogWarning("No content catalog knows the key " + key);
            // A single unknown key decides for the whole list, even if the others could be
            // measured.
            co_return UNKNOWN_SIZE;
        }
    }
    if (!online)
        co_return AreAllDependenciesDownloaded(keys) ? DOWNLOADED_SIZE : UNKNOWN_SIZE;
    // The addresses go into the cache first, so the id transform can already answer with them when
    // the sizes are asked for.
    co_await PreWarmDependencies(keys);
    int64_t total = 0;
    for (const auto& key : keys)
        total += co_await engine::RemoteAddressables::GetDownloadSizeAsync(key);
    co_return total;
}

engine::Task<bool> DlcAddressablesFirebaseService::AreDownloadedObject(std::vector<std::string> keys)
{
    // Only 0 counts as downloaded: the -1 of an unknown key gives false just as a positive size
    // does.
    co_return co_await GetDownloadSizeObject(std::move(keys)) == DOWNLOADED_SIZE;
}

std::vector<engine::ResourceLocationPtr> DlcAddressablesFirebaseService::GetFirebaseDependencies(
    const std::vector<std::string>& keys) const
{
    std::map<std::string, engine::ResourceLocationPtr> byId;
    std::vector<std::string> order;
    for (const auto& key : keys)
    {
        for (const auto& locator : engine::ResourceManager::Instance().ResourceLocators())
        {
            std::vector<engine::ResourceLocationPtr> found;
            if (!locator->Locate(key, found))
                continue;
            for (const auto& location : found)
            {
                for (const auto& dependency : location->dependencies)
                {
                    if (!IsFirebaseStorageLocation(dependency->internalId))
                        continue;
                    if (!byId.count(dependency->internalId))
                        order.push_back(dependency->internalId);
                    // A later location with the same id replaces the earlier one but keeps its
                    // place in the order.
                    byId[dependency->internalId] = dependency;
                }
            }
        }
    }
    std::vector<engine::ResourceLocationPtr> result;
    for (const auto& id : order)
        result.push_back(byId[id]);
    return result;
}

bool DlcAddressablesFirebaseService::AreAllDependenciesDownloaded(const std::vector<std::string>& keys) const
{
    for (const auto& location : GetFirebaseDependencies(keys))
    {
        if (!MetadataCache->GetIsDownloaded(location->internalId))
            return false;
    }
    return true;
}

engine::Task<bool> DlcAddressablesFirebaseService::PreWarmDependencies(std::vector<std::string> keys)
{
    std::vector<engine::Task<void>> fetches;
    for (const auto& location : GetFirebaseDependencies(keys))
        fetches.push_back(StartUrlFetch(location->internalId));
    co_await engine::WhenAll(std::move(fetches));
    // Says that the waiting is over, not that each address was found; an address that failed is
    // reported through the log.
    co_return true;
}

// Takes the url by value, because the coroutine can outlive the caller's string.
engine::Task<void> DlcAddressablesFirebaseService::StartUrlFetch(std::string firebaseUrl)
{
    // Keeps the service alive for as long as this coroutine's frame exists.
    auto self = shared_from_this();
    auto agent = StorageService::StorageDownloader::GetDownloadAgent(StorageService::ProviderType::FirebaseSdk,
                                                                     std::nullopt, Logger.InternalLogger);
    // The callbacks are handed to the agent, so they hold the service weakly and do nothing once
    // it is gone.
    std::weak_ptr<DlcAddressablesFirebaseService> weak = self;
    StorageService::UrlCallback onSuccess = [weak, firebaseUrl](const std::string& address)
    {
        if (auto service = weak.lock())
            service->MetadataCache->SetHttpUrl(firebaseUrl, address);
    };
    StorageService::ErrorCallback onFailure = [weak, firebaseUrl](std::exception_ptr error)
    {
        if (auto service = weak.lock())
            service->Logger.LogError("Could not get url for: " + firebaseUrl + ", " + StorageService::FullErrorText(error));
    };
    // Named, not temporaries inside the await: the compiler's coroutine frames keep named values safely.
    engine::Task<std::string> fetch = agent->GetDownloadUrl(firebaseUrl, std::move(onSuccess), std::move(onFailure));
    // Awaited for its completion only: onSuccess is what stores the address in the cache.
    std::string address = co_await fetch;
    (void)address;
}

} // namespace QuillGames::AddressablesStorage
