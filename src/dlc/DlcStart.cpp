/*
 * Brings up downloadable content in two steps. StartDlcFetcher prepares storage and network access
 * and registers the fetcher service; StartDigsiteDlc, which needs that service, connects the
 * digsite rules to the player's level and inventory. The second step then waits for the required
 * content, behind a popup if something is missing, and leaves the optional content to the
 * background.
 */
#include "dlc/DlcStart.h"

#include "balance/GameBalanceManager.h"
#include "collection/inventory/InventoryService.h"
#include "database/IDatabaseProvider.h"
#include "dlc/DigsiteDlcFetcher.h"
#include "dlc/DlcDownloadModal.h"
#include "engine/assets/ResourceManager.h"
#include "framework/GameServices.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"
#include "screens/ModalService.h"
#include "services/ServiceLog.h"
#include "services/platforms/OnlinePlatforms.h"
#include "services/storage/CloudStorage.h"

#include <algorithm>

namespace Cretavale::DlcFetcher
{
using ServiceLocator::GameServices;

namespace
{
// The run's packs are read by the run's network client, through the run's catalog; nothing of the run stays in
// the resource manager after it (a later run in the same process starts from the standard providers).
struct ContentRun
{
    void Shutdown() { engine::ResourceManager::Instance().Reset(); }
};

// Copies the lists in the order of Digsites(), so a position in the result is the digsite's
// position in the balance.
std::vector<std::vector<std::string>> BalanceDinosaurs()
{
    std::vector<std::vector<std::string>> digsites;
    for (const auto& digsite : GameBalanceManager::Digsites())
        digsites.push_back(digsite.dinosaurs);
    return digsites;
}
} // namespace

engine::Task<void> StartDlcFetcher()
{
    auto platforms = QuillGames::RunPlatforms();
    QuillGames::ServiceLog log("DLC", std::nullopt, platforms.logger);
    QuillGames::AddressablesStorage::RemoteCatalogSettings catalog;
    std::string bucket = "cretavale-content";
    // Without an endpoint the catalog settings stay at their defaults and the bucket keeps its
    // preset name, yet the storage and the fetcher are still created, so StartDigsiteDlc finds its
    // service.
    if (platforms.contentEndpoint.empty())
        log.Info("No content endpoint is set (CRETAVALE_CONTENT_ENDPOINT): the game stays offline and plays the "
                 "digsites it ships");
    else
    {
        catalog.catalogAddress = platforms.contentCatalog.empty() ? DefaultContentCatalog : platforms.contentCatalog;
        // The hash is expected beside the catalog: content/main.json gives content/main.hash, 5
        // being the length of ".json". With another ending, hashAddress is not set here.
        if (catalog.catalogAddress.ends_with(".json"))
            catalog.hashAddress = catalog.catalogAddress.substr(0, catalog.catalogAddress.size() - 5) + ".hash";
        // An address that does not parse leaves the preset bucket in place.
        if (auto address = QuillGames::StorageService::StorageAddress::Parse(catalog.catalogAddress))
            bucket = address->bucket;
        log.Info("Downloadable content from " + platforms.contentEndpoint + ", catalog " + catalog.catalogAddress);
    }
    QuillGames::StorageService::CloudStorage::SetDefaultInstance(std::make_shared<QuillGames::StorageService::CloudStorage>(
        QuillGames::StorageService::CloudStorage::Options{platforms.contentEndpoint, bucket, platforms.http, 30000}));
    ServiceLocator::ServiceContainer::Require("the downloadable content").State<ContentRun>();
    engine::ResourceManager::Instance().SetHttpClient(platforms.http);

    // The default storage instance and the HTTP client are set before this call, so both are in
    // place while the content service is created.
    auto fetcher = co_await DlcFetcherService::Create(platforms.logger,
                                                      GameServices::GetService<QuillGames::Database::IDatabaseProvider>(),
                                                      GameServices::GetService<QuillGames::IInternetConnection>(),
                                                      std::move(catalog));
    GameServices::RegisterService<DlcFetcherService>(fetcher);
}

engine::Task<void> StartDigsiteDlc()
{
    auto dlcFetcher = GameServices::GetService<DlcFetcherService>();
    if (!dlcFetcher)
        throw std::runtime_error("The digsite content needs the DLC fetcher, which did not start");
    DigsiteDlcFetcher::Sources sources;
    sources.inventoryService = GameServices::GetService<Inventory::InventoryService>();
    sources.levelInfosService = GameServices::GetService<ProgressionTrack::LevelInfosService>();
    // Looks up the manager on each call, so the fetcher sees the level of that moment and not the
    // one at start.
    sources.currentLevel = [] { return ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel(); };
    sources.digsiteDinosaurs = &BalanceDinosaurs;
    auto digsites = std::make_shared<DigsiteDlcFetcher>(dlcFetcher, std::move(sources));
    digsites->FollowLevelUps(ProgressionTrack::ExperienceManager::Instance()->OnLevelUp);
    // The same object is registered under its own type and under the interface, so users of either
    // share one instance and one level-up subscription.
    GameServices::RegisterService<DigsiteDlcFetcher>(digsites);
    GameServices::RegisterService<Expedition::IDigsiteDlcFetcher>(digsites);

    auto required = digsites->GetRequiredDlcs();
    if (!co_await dlcFetcher->AreDlcsDownloaded(required))
    {
        auto modals = GameServices::GetService<ModalService>();
        if (!modals)
            throw std::runtime_error("The required content needs the modal service to show its download");
        // The false parameter becomes canCancel_ in OpenModal, so an error here leads to a notice
        // and another try, not to a choice to give up. The start therefore waits on the required
        // content until it is present or the game quits.
        modals->LoadAndOpenModal<Expedition::DlcDownloadModal>(Expedition::DlcDownloadModal::Address, true, nullptr,
                                                               nullptr, nullptr, {std::any(false)});
        auto instance = modals->GetModalInstance<Expedition::DlcDownloadModal>(Expedition::DlcDownloadModal::Address);
        modals.reset();
        auto* modal = co_await instance;
        co_await dlcFetcher->DownloadDlcs(required, Expedition::DlcDownloadModal::AsUi(modal));
    }
    // Required keys were dealt with above and need no second request: with Digsite10_DLC required,
    // and Digsite10_DLC and Digsite11_DLC optional, only Digsite11_DLC remains.
    auto optional = digsites->GetOptionalDlcs();
    std::erase_if(optional, [&](const std::string& key)
                  { return std::find(required.begin(), required.end(), key) != required.end(); });
    // Forget lets the start finish without waiting for these downloads. An empty list ends at once
    // in DownloadDlcs.
    dlcFetcher->DownloadDlcsInBackground(optional, true).Forget();
}

} // namespace Cretavale::DlcFetcher
