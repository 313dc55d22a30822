#pragma once

#include "bundles/IBundle.h"
#include "engine/async/Task.h"

#include <map>
#include <memory>
#include <string>

namespace QuillGames
{
class ILogger;
namespace Database
{
class IDatabaseProvider;
}
} // namespace QuillGames

namespace QuillGames::OfferBundles
{

// The registry of the game's bundles over their save.
class BundleService final : public IBundleService
{
public:
    // Loads the save, asks the factory for the bundles, then gives every bundle id a row. The factory runs first,
    // so rows its decorators write at construction are already there. A read error of the save fails the task.
    static engine::Task<std::shared_ptr<BundleService>> Create(std::shared_ptr<IBundleFactory> bundleFactory,
                                                               std::shared_ptr<Database::IDatabaseProvider> provider,
                                                               std::shared_ptr<ILogger> logger);
    BundleService(std::shared_ptr<BundlesSave> save, std::map<std::string, std::shared_ptr<IBundle>> bundles,
                  std::shared_ptr<ILogger> logger);

    std::shared_ptr<IBundle> GetBundleById(const std::string& bundleId) const override;
    const std::map<std::string, std::shared_ptr<IBundle>>& Bundles() const { return bundles_; }
    const std::shared_ptr<BundlesSave>& Save() const { return save_; }

private:
    std::shared_ptr<BundlesSave> save_;
    std::map<std::string, std::shared_ptr<IBundle>> bundles_;
    std::shared_ptr<ILogger> logger_;
};

} // namespace QuillGames::OfferBundles
