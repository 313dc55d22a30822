/*
 * Stacks offer conditions around a bundle. A query goes down through source_ and a layer adds its
 * own test to the answer, while state changes travel to the innermost bundle. The unlock and
 * expiry layers also read the save directly, so they need the same BundlesSave as the wrapped
 * bundle. Asking whether a bundle is on offer can itself write: a first unlock is saved and
 * restarts the window.
 */
#include "bundles/BundleDecorators.h"

#include "bundles/BundlesSave.h"
#include "engine/log/Log.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

#include <stdexcept>

namespace QuillGames::OfferBundles
{

BundleDecorator::BundleDecorator(std::shared_ptr<IBundle> source) : source_(std::move(source))
{
    // Tests the member, because the parameter has been moved from.
    if (!source_)
        throw std::invalid_argument("A bundle decorator needs a bundle to wrap");
    // A copy of the list taken once; the reward objects themselves are shared with the wrapped
    // bundle.
    rewards_ = source_->Rewards();
}

void BundleDecorator::TryPurchase(PurchasedCallback purchasedCallback)
{
    // The virtual call brings in the derived layer's rule, and wrapped decorators repeat the check
    // with theirs. GiveRewards is forwarded without it.
    if (!ShouldBeActive())
    {
        engine::Log::Warning("The bundle " + GetProductId() + " was not taken: it is not on offer", LogTag);
        if (purchasedCallback)
            purchasedCallback(false, NotActiveReason);
        return;
    }
    source_->TryPurchase(std::move(purchasedCallback));
}

UnlockableDecorator::UnlockableDecorator(std::shared_ptr<IBundle> source, std::function<bool()> showCondition,
                                         std::shared_ptr<BundlesSave> save)
    : BundleDecorator(std::move(source)), showCondition_(std::move(showCondition)), save_(std::move(save))
{
}

bool UnlockableDecorator::ShouldBeActive()
{
    // While the wrapped bundle is off offer the show condition is not asked, so no unlock is
    // recorded.
    return source_->ShouldBeActive() && IsUnlocked();
}

bool UnlockableDecorator::IsUnlocked()
{
    const std::string id = GetProductId();
    if (save_->GetBundleIsUnlocked(id))
        return true;
    if (!showCondition_ || !showCondition_())
        return false;
    // Later calls stop at this flag, so the condition may turn false again without locking the
    // bundle, and the window is not restarted.
    save_->SetBundleIsUnlocked(id, true);
    ResetTimeToExpire();
    return true;
}

ExpirableDecorator::ExpirableDecorator(std::shared_ptr<IBundle> source, int validForSeconds,
                                       std::shared_ptr<BundlesSave> save)
    : BundleDecorator(std::move(source)), validForSeconds_(validForSeconds), save_(std::move(save))
{
    engine::DateTime start;
    if (!save_->TryGetBundleLastUnlockTime(GetProductId(), start))
        ResetTimeToExpire();
}

bool ExpirableDecorator::ShouldBeActive()
{
    // The wrapped bundle goes first because an UnlockableDecorator inside may open a new window in
    // that call; testing the time first would judge the old one.
    return source_->ShouldBeActive() && GetRemainingSecondsToExpire() > 0;
}

int64_t ExpirableDecorator::GetRemainingSecondsToExpire()
{
    engine::DateTime start;
    if (!save_->TryGetBundleLastUnlockTime(GetProductId(), start))
        return 0;
    // With validForSeconds 60 and a start 45 seconds ago the result is 15. With half a second left
    // it is 0, which ShouldBeActive already counts as closed.
    const int64_t endTicks = start.Ticks() + static_cast<int64_t>(validForSeconds_) * engine::TimeSpan::TicksPerSecond;
    // Integer division cuts toward zero.
    return (endTicks - engine::DateTime::UtcNow().Ticks()) / engine::TimeSpan::TicksPerSecond;
}

bool ExpirableDecorator::IsExpired()
{
    return GetRemainingSecondsToExpire() <= 0;
}

bool OnePurchaseOnlyDecorator::ShouldBeActive()
{
    // ForgetWasPreviouslyPurchased puts the bundle back on offer, provided the wrapped one is
    // active.
    return source_->ShouldBeActive() && !WasPreviouslyPurchased();
}

} // namespace QuillGames::OfferBundles
