/*
 * Turns the remote starter offer into one live bundle: a plain bundle holding the rewards, wrapped
 * by an unlock condition, an expiry window and a one-purchase limit. The configuration is read
 * once, in the constructor, and later builds work from that copy, so a bad remote value shows up
 * as an empty map and not as an exception. The save given to the build is shared by the plain
 * bundle and the unlock and expiry wrappers.
 */
#include "bundles/starter/BundleFactory.h"

#include "bundles/BasicBundle.h"
#include "bundles/BundleDecorators.h"
#include "bundles/starter/BundleIds.h"
#include "bundles/starter/BundleRewards.h"
#include "collection/inventory/InventoryService.h"
#include "economy/game-credits/CreditsNames.h"
#include "engine/log/Log.h"
#include "legacy-save/SaveManager.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>
#include <limits>

namespace Cretavale::Bundles
{

using namespace QuillGames::OfferBundles;

namespace
{
constexpr const char* Channel = "QLOfferBundles";
}

BundleFactory::BundleFactory(std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig,
                             std::shared_ptr<QuillGames::IAnalytics> analytics,
                             std::shared_ptr<Inventory::InventoryService> inventory)
    : analytics_(std::move(analytics)), inventory_(std::move(inventory))
{
    if (remoteConfig)
    {
        // An exception here skips the assignment, so config_ stays empty and construction still
        // finishes. The check below then logs a second line; a null remoteConfig logs only that
        // one.
        try
        {
            config_ = remoteConfig->GetValue<StarterBundleConfig>(StarterBundleConfig::Key);
        }
        catch (const std::exception& error)
        {
            engine::Log::Error(std::string("The remote value \"StarterBundle\" does not read: ") + error.what(),
                               Channel);
        }
    }
    if (!config_)
        engine::Log::Error("There is no remote value \"StarterBundle\": the starter bundle is not offered", Channel);
}

std::map<std::string, std::shared_ptr<IBundle>> BundleFactory::CreateBundles(std::shared_ptr<BundlesSave> save)
{
    std::map<std::string, std::shared_ptr<IBundle>> bundles;
    // A null bundle stays out of the map, so a caller finds either a usable starter or no entry.
    if (auto starter = CreateStarterBundle(std::move(save)))
        bundles.emplace(BundleIds::STARTER(), std::move(starter));
    return bundles;
}

std::shared_ptr<IBundle> BundleFactory::CreateStarterBundle(std::shared_ptr<BundlesSave> save)
{
    if (!config_ || !save)
        return nullptr;
    const StarterBundleConfig& config = *config_;
    auto rewards = GetRewardsFromRemoteConfig(config.RewardConfigs, config.HCRewardNoAds);
    const int fossilsRequired = config.FossilsRequiredToUnlock;
    // Each wrapper takes the bundle made before it, so callers hold the outermost one, the
    // purchase limit, and reach the rest through it.
    std::shared_ptr<IBundle> bundle =
        std::make_shared<BasicBundle>(save, std::move(rewards), BundleIds::STARTER(), analytics_);
    // The condition keeps what it reads, not the factory, which goes after the start.
    bundle = std::make_shared<UnlockableDecorator>(
        bundle,
        [inventory = inventory_, fossilsRequired] { return HasEnoughFossils(inventory.get(), fossilsRequired); }, save);
    // Minutes to seconds without overflow.
    const int64_t seconds =
        std::clamp<int64_t>(int64_t{config.AvailableTimeInMinutes} * 60, 0, std::numeric_limits<int>::max());
    // The clamp makes this cast lossless: 2880 minutes give 172800 seconds, 40000000 minutes would
    // give 2400000000 and are cut to 2147483647, and a negative window becomes 0.
    bundle = std::make_shared<ExpirableDecorator>(bundle, static_cast<int>(seconds), save);
    return std::make_shared<OnePurchaseOnlyDecorator>(bundle);
}

BundleRewards BundleFactory::GetRewardsFromRemoteConfig(const std::vector<BundleRewardConfig>& configs,
                                                        int hcRewardNoAds)
{
    BundleRewards rewards;
    for (const auto& config : configs)
    {
        if (config.Type == BundleRewardConfig::Currency)
        {
            // Only this entry is dropped; the rewards after it are still built.
            if (config.Amount < 1 || config.CurrencyType.empty())
            {
                engine::Log::Error("A starter bundle reward of " + std::to_string(config.Amount) + " \"" +
                                       config.CurrencyType + "\" gives nothing",
                                   Channel);
                continue;
            }
            rewards.push_back(std::make_shared<BundleRewardCurrency>(config.CurrencyType, config.Amount));
        }
        else if (config.Type == BundleRewardConfig::Scientists)
        {
            rewards.push_back(std::make_shared<BundleRewardMaxScientists>(StarterScientists));
        }
        else if (config.Type == BundleRewardConfig::NoAds)
        {
            // The flag is read while the bundle is built, so the choice is fixed until the next
            // build. A player who already has no ads gets hcRewardNoAds of hard currency; when
            // that is 0 or less the entry adds nothing and logs nothing.
            if (!SaveManager::userInfoSaveData.HasNoAds())
                rewards.push_back(std::make_shared<BundleRewardNoAds>());
            else if (hcRewardNoAds > 0)
                rewards.push_back(std::make_shared<BundleRewardCurrency>(CreditsNames::HC, hcRewardNoAds));
        }
        else
        {
            engine::Log::Warning("A starter bundle reward of the unknown type \"" + config.Type + "\" gives nothing",
                                 Channel);
        }
    }
    return rewards;
}

bool BundleFactory::HasEnoughFossils(int fossils) const
{
    return HasEnoughFossils(inventory_.get(), fossils);
}

// Static, so the unlock condition can use it without a factory. A null inventory is not enough
// even for a requirement of 0, while an owned count of 0 meets it.
bool BundleFactory::HasEnoughFossils(const Inventory::InventoryService* inventory, int fossils)
{
    return inventory && inventory->GetOwnedFossilsCount(true, false, -1) >= fossils;
}

} // namespace Cretavale::Bundles
