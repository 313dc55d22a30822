/*
 * Fills the shop's catalogue with the assets that carry the buyables label. It first asks the
 * asset catalogue whether the label holds a buyable at all, then loads them together and adds each
 * to the caller's map by id.
 */
#include "economy/shop/AddressableBuyablesProvider.h"

#include "engine/assets/Addressables.h"

namespace QuillGames::Shop
{

AddressableBuyablesProvider::AddressableBuyablesProvider(std::shared_ptr<ILogger> theLogger)
    : logger(ShopConstants::PackageName, std::nullopt, std::move(theLogger))
{
}

engine::Task<void> AddressableBuyablesProvider::Populate(std::shared_ptr<BuyableMap> buyables)
{
    // Load is static and takes its own copies of the logger and the map pointer, so the running
    // coroutine does not depend on this provider staying alive.
    return Load(logger, std::move(buyables));
}

engine::Task<void> AddressableBuyablesProvider::Load(ServiceLog logger, std::shared_ptr<BuyableMap> buyables)
{
    const std::string label = ShopConstants::BuyablesAddressableLabelName;
    logger.Info("Reading buyables from Buyables Addressable group...");
    bool any = false;
    for (const auto* entry : engine::AssetCatalog::Current().Resolve(label))
        any |= engine::AssetType<Buyable>::Accepts(entry->type);
    if (!any)
    {
        logger.Warning("No buyables carry the label \"" + label + "\": the catalogue is empty.");
        logger.Info("Done.");
        co_return;
    }

    auto handle = engine::Addressables::LoadAssetsAsync<Buyable>(label, nullptr, false);
    std::vector<std::shared_ptr<Buyable>> loaded = co_await handle.Task();
    // A failed status does not end the load: the buyables that were read are still added below.
    if (handle.Status() == engine::AsyncOperationStatus::Failed)
        logger.Error("Some buyables could not be read and are left out: " + handle.Error());
    for (const auto& buyable : loaded)
    {
        logger.Info("Buyable: " + buyable->ToString() + ".");
        // emplace keeps the entry already in the map, so of two buyables with the same id the
        // first stays and the second is only logged.
        if (!buyables->emplace(buyable->Id(), buyable).second)
            logger.Error("Error while adding Buyable " + buyable->ToString() + " to dictionary.");
    }
    logger.Info("Done.");
    engine::Addressables::Release(handle);
}

} // namespace QuillGames::Shop
