#pragma once

#include "bundles/IBundle.h"
#include "bundles/starter/StarterBundleConfig.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuillGames
{
class IAnalytics;
class IRemoteConfig;
} // namespace QuillGames

namespace Cretavale::Inventory
{
class InventoryService;
}

namespace Cretavale::Bundles
{

// The game's bundles: the starter bundle, built from the remote value "StarterBundle".
class BundleFactory final : public QuillGames::OfferBundles::IBundleFactory
{
public:
    // The scientists reward's size (the configured amount is not used).
    static constexpr int StarterScientists = 2;

    // Reads "StarterBundle"; without a value (or one that does not read) there is no starter bundle.
    BundleFactory(std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig,
                  std::shared_ptr<QuillGames::IAnalytics> analytics,
                  std::shared_ptr<Inventory::InventoryService> inventory);

    std::map<std::string, std::shared_ptr<QuillGames::OfferBundles::IBundle>>
    CreateBundles(std::shared_ptr<QuillGames::OfferBundles::BundlesSave> save) override;
    std::shared_ptr<QuillGames::OfferBundles::IBundle>
    CreateStarterBundle(std::shared_ptr<QuillGames::OfferBundles::BundlesSave> save);

    // The rewards in order. An entry of an unknown type, or with an amount below 1, gives nothing (logged).
    static QuillGames::OfferBundles::BundleRewards
    GetRewardsFromRemoteConfig(const std::vector<BundleRewardConfig>& configs, int hcRewardNoAds);
    // The player owns at least this many revealed fossils, over all dinosaurs.
    bool HasEnoughFossils(int fossils) const;
    static bool HasEnoughFossils(const Inventory::InventoryService* inventory, int fossils);

    const std::optional<StarterBundleConfig>& Config() const { return config_; }

private:
    std::optional<StarterBundleConfig> config_;
    std::shared_ptr<QuillGames::IAnalytics> analytics_;
    std::shared_ptr<Inventory::InventoryService> inventory_;
};

} // namespace Cretavale::Bundles
