/*
 * Declares the innermost bundle, which decorators wrap, and the small analytics sender it holds by
 * value. Rewards and product id stay fixed from construction, while the taken flag and window
 * start go straight to the save, so other layers on the same save see a change at once.
 */
#pragma once

#include "bundles/IBundle.h"

#include <memory>
#include <string>

namespace QuillGames
{
class IAnalytics;
}

namespace QuillGames::OfferBundles
{

// The package's own analytics.
class BundleAnalytics
{
public:
    static constexpr const char* GiveRewardsEvent = "bundle_give_rewards";

    explicit BundleAnalytics(std::shared_ptr<IAnalytics> analytics) : analytics_(std::move(analytics)) {}
    void SendGiveRewards(const std::string& bundleId) const;

private:
    std::shared_ptr<IAnalytics> analytics_;
};

// The core of every bundle: always on offer, no window of its own; its flags live in the save.
class BasicBundle final : public IBundle
{
public:
    BasicBundle(std::shared_ptr<BundlesSave> save, BundleRewards rewards, std::string bundleProductId,
                std::shared_ptr<IAnalytics> analytics);

    const BundleRewards& Rewards() const override { return rewards_; }
    void TryPurchase(PurchasedCallback purchasedCallback) override;
    void GiveRewards() override;
    std::string GetProductId() const override { return bundleProductId_; }
    bool ShouldBeActive() override { return true; }
    // The 0 means that this layer keeps no window, not that the offer has run out: ShouldBeActive
    // stays true. ExpirableDecorator works out a real figure from the start that ResetTimeToExpire
    // saves.
    int64_t GetRemainingSecondsToExpire() override { return 0; }
    void ResetTimeToExpire() override;
    void SetWasPreviouslyPurchased() override;
    void ForgetWasPreviouslyPurchased() override;
    bool WasPreviouslyPurchased() override;

private:
    // Must not be null: the flag and window methods use it unchecked.
    std::shared_ptr<BundlesSave> save_;
    BundleRewards rewards_;
    // Key of this bundle's row in the save, and the id sent with the analytics event.
    std::string bundleProductId_;
    BundleAnalytics analytics_;
};

} // namespace QuillGames::OfferBundles
