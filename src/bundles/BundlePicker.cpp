/*
 * Picks one active bundle by priority and reports changes of pick. Ids are resolved to bundles
 * once, at construction, and a TryPickBundle call then walks that list and compares the winner
 * with the remembered pick. The query is not read-only, since asking a bundle whether it is active
 * can save an unlock and restart its window.
 */
#include "bundles/BundlePicker.h"

namespace QuillGames::OfferBundles
{

BaseBundlePicker::BaseBundlePicker(std::shared_ptr<IBundleService> bundleService, BundlePriorities priorities,
                                   BundlePickedChanged callback)
    : bundleService_(std::move(bundleService)), bundlesIdsPriority_(std::move(priorities)),
      OnChangedPickedBundle(std::move(callback))
{
}

void BaseBundlePicker::SetPicked(std::shared_ptr<IBundle> picked)
{
    // Compares pointers, so picking the same bundle object again stays silent.
    if (picked == pickedBundle_)
        return;
    // Stored before the callback runs, so a callback that picks again compares against the new
    // bundle.
    pickedBundle_ = std::move(picked);
    if (pickedBundle_ && OnChangedPickedBundle)
        OnChangedPickedBundle(pickedBundle_);
}

std::shared_ptr<IBundlePicker>
BundlePicker_ActiveHighestPriority::Create(std::shared_ptr<IBundleService> bundleService,
                                           BundlePriorities bundlesIdsPriority,
                                           BundlePickedChanged bundlePickedChangedCallback)
{
    return std::make_shared<BundlePicker_ActiveHighestPriority>(std::move(bundleService), std::move(bundlesIdsPriority),
                                                                std::move(bundlePickedChangedCallback));
}

BundlePicker_ActiveHighestPriority::BundlePicker_ActiveHighestPriority(std::shared_ptr<IBundleService> bundleService,
                                                                       BundlePriorities priorities,
                                                                       BundlePickedChanged callback)
    : BaseBundlePicker(std::move(bundleService), std::move(priorities), std::move(callback))
{
    // Without a service the list stays empty and TryPickBundle returns false.
    if (!bundleService_)
        return;
    for (const auto& [id, priority] : bundlesIdsPriority_)
        if (auto bundle = bundleService_->GetBundleById(id))
            bundles_.emplace_back(std::move(bundle), priority);
}

bool BundlePicker_ActiveHighestPriority::TryPickBundle(std::shared_ptr<IBundle>& activeBundle)
{
    std::shared_ptr<IBundle> best;
    int bestPriority = -1;
    for (const auto& [bundle, priority] : bundles_)
    {
        // Asked for every bundle, even after a pick, so each one's first unlock is recorded.
        const bool active = bundle->ShouldBeActive();
        // Strictly greater, so with active priorities 3, 7 and 7 the second bundle wins and the
        // third does not replace it.
        if (active && priority > bestPriority)
        {
            best = bundle;
            bestPriority = priority;
        }
    }
    // Overwrites the caller's pointer even on failure, where it becomes null.
    activeBundle = best;
    if (!best)
    {
        // Clears the pick without a callback. If the same bundle becomes active later, SetPicked
        // sees a change and announces it again.
        pickedBundle_.reset();
        return false;
    }
    SetPicked(best);
    return true;
}

} // namespace QuillGames::OfferBundles
