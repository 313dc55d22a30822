#pragma once

#include "addressables-storage/DlcAddressablesFirebaseService.h"
#include "engine/assets/ResourceManager.h"

#include <map>
#include <memory>
#include <string>

namespace QuillGames::AddressablesStorage
{

class DlcStorageAssetBundleRequest;

// Packs at "gs://" addresses: through the remembered download address (one retry with a fresh one when it
// fails), else a freshly resolved one; the pack itself is loaded and checked by the standard pack provider.
class DlcStorageAssetBundleProvider final : public engine::IResourceProvider, public IDlcStorageProvider
{
public:
    static constexpr const char* Id = "QuillGames.AddressablesStorage.DlcStorageAssetBundleProvider";

    std::string ProviderId() const override { return Id; }
    void Init(std::shared_ptr<DlcAddressablesFirebaseService> dlcService) override { dlcService_ = dlcService; }
    void Provide(engine::ProvideHandle handle) override;
    void Release(const engine::ResourceLocation& location, const std::shared_ptr<void>& asset) override;
    size_t LiveRequests() const { return bundleRequests_.size(); }

private:
    std::weak_ptr<DlcAddressablesFirebaseService> dlcService_;
    std::map<std::string, std::shared_ptr<DlcStorageAssetBundleRequest>> bundleRequests_;
};

class DlcStorageAssetBundleRequest : public std::enable_shared_from_this<DlcStorageAssetBundleRequest>
{
public:
    DlcStorageAssetBundleRequest(engine::ProvideHandle handle, std::shared_ptr<DlcAddressablesFirebaseService> dlcService);
    void Start();
    void ProvideBundle(engine::ProvideHandle handle);
    void ProvideThroughBase(engine::ProvideHandle handle, std::string firebaseUrl, std::string url, bool isCachedUrl);
    void OnProvideOperationCompleted(const engine::ResourceHandle& inner, engine::ProvideHandle handle,
                                     const std::string& firebaseUrl, bool isCachedUrl);
    void Release();
    float PercentComplete() const;
    engine::DownloadStatus GetDownloadStatus() const;

private:
    engine::ProvideHandle handle_;
    // Weak: the inner load's completion handler holds this request, and the inner load's provider owns it.
    engine::WeakResourceHandle assetDownloadHandle_;
    bool innerStarted_ = false;
    bool markedToRelease_ = false;
    std::shared_ptr<DlcAddressablesFirebaseService> dlcService_;
};

// Content catalogs: takes the place of the standard catalog provider; a "gs://" catalog is resolved first (its
// address is not remembered).
class DlcStorageJsonAssetProvider final : public engine::IResourceProvider, public IDlcStorageProvider
{
public:
    std::string ProviderId() const override { return engine::ProviderIds::JsonCatalog; }
    void Init(std::shared_ptr<DlcAddressablesFirebaseService> dlcService) override { dlcService_ = dlcService; }
    void Provide(engine::ProvideHandle handle) override;

private:
    void LoadManifest(engine::ProvideHandle handle, std::string id);
    std::weak_ptr<DlcAddressablesFirebaseService> dlcService_;
};

// Catalog hash texts at "gs://" addresses.
class DlcStorageHashProvider final : public engine::IResourceProvider, public IDlcStorageProvider
{
public:
    static constexpr const char* Id = "QuillGames.AddressablesStorage.DlcStorageHashProvider";

    std::string ProviderId() const override { return Id; }
    void Init(std::shared_ptr<DlcAddressablesFirebaseService> dlcService) override;
    void Provide(engine::ProvideHandle handle) override;

private:
    static engine::Task<void> LoadManifest(engine::ProvideHandle handle, std::shared_ptr<ILogger> logger);
    std::shared_ptr<ILogger> logger_;
};

} // namespace QuillGames::AddressablesStorage
