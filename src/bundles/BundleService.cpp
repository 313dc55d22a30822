/*
 * Builds the bundle registry on top of a loaded save and looks bundles up by id. Startup is a
 * fixed sequence in Create: load the save, build the bundles, fill in missing rows, then hand the
 * save and the bundles to the service.
 */
#include "bundles/BundleService.h"

#include "bundles/BundlesSave.h"
#include "database/IDatabaseProvider.h"
#include "engine/log/Log.h"
#include "framework/logging/ILogger.h"

#include <stdexcept>
#include <vector>

namespace QuillGames::OfferBundles
{

engine::Task<std::shared_ptr<BundleService>>
BundleService::Create(std::shared_ptr<IBundleFactory> bundleFactory,
                      std::shared_ptr<Database::IDatabaseProvider> provider, std::shared_ptr<ILogger> logger)
{
    if (!bundleFactory || !provider)
        throw std::invalid_argument("The bundle service needs a factory and a database");
    std::shared_ptr<BundlesSave> save = co_await BundlesSave::Create(std::move(provider), logger);
    auto bundles = bundleFactory->CreateBundles(save);
    std::vector<std::string> ids;
    for (const auto& [id, bundle] : bundles)
        ids.push_back(id);
    // Has to come after the factory. It would otherwise give new ids a row with start 0, and an
    // ExpirableDecorator, finding a row, would not open its window.
    save->InitializeBundlesSave(ids);
    co_return std::make_shared<BundleService>(std::move(save), std::move(bundles), std::move(logger));
}

BundleService::BundleService(std::shared_ptr<BundlesSave> save, std::map<std::string, std::shared_ptr<IBundle>> bundles,
                             std::shared_ptr<ILogger> logger)
    : save_(std::move(save)), bundles_(std::move(bundles)), logger_(std::move(logger))
{
}

std::shared_ptr<IBundle> BundleService::GetBundleById(const std::string& bundleId) const
{
    auto it = bundles_.find(bundleId);
    // An id mapped to a null bundle is treated as unknown.
    if (it != bundles_.end() && it->second)
        return it->second;
    const std::string line = CouldNotGetBundle + bundleId;
    if (logger_)
        logger_->LogError(LogTag, line);
    else
        engine::Log::Error(line, LogTag);
    return nullptr;
}

} // namespace QuillGames::OfferBundles
