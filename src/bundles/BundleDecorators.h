#pragma once

#include "bundles/IBundle.h"

#include <functional>
#include <memory>

namespace QuillGames::OfferBundles
{

// The base of every decorator: forwards each operation to the wrapped bundle. Decorators override ShouldBeActive
// and GetRemainingSecondsToExpire, and each asks the wrapped bundle first.
//
// Taking the offer is checked here, at whichever layer the caller holds: a bundle that is not on offer now (already
// taken, expired, still locked) refuses, so a second tap on the take button never grants twice.
class BundleDecorator : public IBundle
{
public:
    static constexpr const char* NotActiveReason = "The bundle is not on offer";

    explicit BundleDecorator(std::shared_ptr<IBundle> source);

    const BundleRewards& Rewards() const override { return rewards_; }
    void TryPurchase(PurchasedCallback purchasedCallback) override;
    void GiveRewards() override { source_->GiveRewards(); }
    std::string GetProductId() const override { return source_->GetProductId(); }
    bool ShouldBeActive() override { return source_->ShouldBeActive(); }
    int64_t GetRemainingSecondsToExpire() override { return source_->GetRemainingSecondsToExpire(); }
    void ResetTimeToExpire() override { source_->ResetTimeToExpire(); }
    void SetWasPreviouslyPurchased() override { source_->SetWasPreviouslyPurchased(); }
    void ForgetWasPreviouslyPurchased() override { source_->ForgetWasPreviouslyPurchased(); }
    bool WasPreviouslyPurchased() override { return source_->WasPreviouslyPurchased(); }

protected:
    std::shared_ptr<IBundle> source_;
    BundleRewards rewards_;
};

// On offer once the show condition has held: the first time it does, the unlock is saved and a new window opens.
class UnlockableDecorator final : public BundleDecorator
{
public:
    UnlockableDecorator(std::shared_ptr<IBundle> source, std::function<bool()> showCondition,
                        std::shared_ptr<BundlesSave> save);

    bool ShouldBeActive() override;
    bool IsUnlocked();

private:
    std::function<bool()> showCondition_;
    std::shared_ptr<BundlesSave> save_;
};

// On offer for `validForSeconds` from the start of the saved window. The first construction without a saved window
// opens one.
class ExpirableDecorator final : public BundleDecorator
{
public:
    ExpirableDecorator(std::shared_ptr<IBundle> source, int validForSeconds, std::shared_ptr<BundlesSave> save);

    bool ShouldBeActive() override;
    // 0 without a saved window; negative once it has closed.
    int64_t GetRemainingSecondsToExpire() override;
    bool IsExpired();

private:
    int validForSeconds_;
    std::shared_ptr<BundlesSave> save_;
};

// On offer until taken.
class OnePurchaseOnlyDecorator final : public BundleDecorator
{
public:
    explicit OnePurchaseOnlyDecorator(std::shared_ptr<IBundle> source) : BundleDecorator(std::move(source)) {}

    bool ShouldBeActive() override;
};

} // namespace QuillGames::OfferBundles
