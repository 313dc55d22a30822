#pragma once

#include "bundles/IBundle.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuillGames::OfferBundles
{

// Bundle ids with their priorities, in the order they were added.
using BundlePriorities = std::vector<std::pair<std::string, int>>;
using BundlePickedChanged = std::function<void(std::shared_ptr<IBundle>)>;

class BaseBundlePicker : public IBundlePicker
{
protected:
    BaseBundlePicker(std::shared_ptr<IBundleService> bundleService, BundlePriorities priorities,
                     BundlePickedChanged callback);
    // Remembers the pick and tells the callback when it differs from the one before.
    void SetPicked(std::shared_ptr<IBundle> picked);

    std::shared_ptr<IBundleService> bundleService_;
    BundlePriorities bundlesIdsPriority_;
    BundlePickedChanged OnChangedPickedBundle;
    std::shared_ptr<IBundle> pickedBundle_;
};

// The active bundle of the highest priority; equal priorities keep the one added first, and a priority of -1 or
// below is never picked. Every bundle's ShouldBeActive is asked on each pick, so first unlocks are found.
class BundlePicker_ActiveHighestPriority final : public BaseBundlePicker
{
public:
    // Ids the service does not know are left out (the service logs them).
    static std::shared_ptr<IBundlePicker> Create(std::shared_ptr<IBundleService> bundleService,
                                                 BundlePriorities bundlesIdsPriority,
                                                 BundlePickedChanged bundlePickedChangedCallback);
    BundlePicker_ActiveHighestPriority(std::shared_ptr<IBundleService> bundleService, BundlePriorities priorities,
                                       BundlePickedChanged callback);

    bool TryPickBundle(std::shared_ptr<IBundle>& activeBundle) override;

private:
    std::vector<std::pair<std::shared_ptr<IBundle>, int>> bundles_;
};

} // namespace QuillGames::OfferBundles
