#pragma once

#include "bundles/IBundle.h"

#include <memory>
#include <string>

namespace Cretavale::Bundles
{

// The starter bundle's events, through the run's analytics (nothing without one).
class StarterBundleAnalytics
{
public:
    static constexpr const char* ActivatedEvent = "bundle_starter_call";
    static constexpr const char* OpenEvent = "bundle_starter_open";
    static constexpr const char* PurchasedEvent = "bundle_starter_buy";

    // The picker's pick changed to `bundle`.
    static void SendActivatedAnalytics(std::shared_ptr<QuillGames::OfferBundles::IBundle> bundle);
    static void SendOpenAnalytics(std::shared_ptr<QuillGames::OfferBundles::IBundle> bundle);
    static void SendPurchasedAnalytics(std::shared_ptr<QuillGames::OfferBundles::IBundle> bundle);
    // The amount of the starter bundle's first currency reward of that currency; 0 when there is none.
    static int GetCurrencyRewardedAmount(const std::string& currencyType,
                                         std::shared_ptr<QuillGames::OfferBundles::IBundle> bundle);
    // The index, from 0, of the last digsite the player's level has opened (0 without the level table).
    static int LastUnlockedDigsite();
};

} // namespace Cretavale::Bundles
