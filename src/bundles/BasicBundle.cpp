/*
 * Grants a bundle's rewards and keeps its taken flag and window start in the shared save, under
 * the product id. Taking the offer runs the grant first, then sets the flag, sends the analytics
 * event and last calls the caller back.
 */
#include "bundles/BasicBundle.h"

#include "bundles/BundlesSave.h"
#include "engine/time/DateTime.h"
#include "services/analytics/IAnalytics.h"

namespace QuillGames::OfferBundles
{

void BundleAnalytics::SendGiveRewards(const std::string& bundleId) const
{
    // Without an analytics service the event is dropped and the grant goes on.
    if (analytics_)
        analytics_->SendEvent(GiveRewardsEvent, {AnalyticsParameter("bundle_id", bundleId)});
}

BasicBundle::BasicBundle(std::shared_ptr<BundlesSave> save, BundleRewards rewards, std::string bundleProductId,
                         std::shared_ptr<IAnalytics> analytics)
    : save_(std::move(save)), rewards_(std::move(rewards)), bundleProductId_(std::move(bundleProductId)),
      analytics_(std::move(analytics))
{
}

// Makes no offer check of its own; a decorator around it refuses before the call gets here. When
// the callback runs, WasPreviouslyPurchased already reads true.
void BasicBundle::TryPurchase(PurchasedCallback purchasedCallback)
{
    GiveRewards();
    if (purchasedCallback)
        purchasedCallback(true, "");
}

void BasicBundle::GiveRewards()
{
    // Null entries in the reward list are skipped.
    for (const auto& reward : rewards_)
        if (reward)
            reward->Give();
    SetWasPreviouslyPurchased();
    analytics_.SendGiveRewards(bundleProductId_);
}

void BasicBundle::ResetTimeToExpire()
{
    save_->SetBundleLastUnlockTime(bundleProductId_, engine::DateTime::UtcNow());
}

void BasicBundle::SetWasPreviouslyPurchased()
{
    save_->SetBundleWasPreviouslyPurchased(bundleProductId_, true);
}

void BasicBundle::ForgetWasPreviouslyPurchased()
{
    save_->SetBundleWasPreviouslyPurchased(bundleProductId_, false);
}

bool BasicBundle::WasPreviouslyPurchased()
{
    return save_->GetBundleWasPreviouslyPurchased(bundleProductId_);
}

} // namespace QuillGames::OfferBundles
