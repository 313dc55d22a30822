#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QuillGames::OfferBundles
{

class BundlesSave;

// One thing a bundle grants.
class IBundleReward
{
public:
    virtual ~IBundleReward() = default;
    virtual void Give() = 0;
};

using BundleRewards = std::vector<std::shared_ptr<IBundleReward>>;
// Whether the bundle was taken, and why not when it was refused.
using PurchasedCallback = std::function<void(bool purchased, const std::string& reason)>;

// A fixed set of rewards the player can take, on offer while ShouldBeActive holds.
class IBundle
{
public:
    virtual ~IBundle() = default;
    virtual const BundleRewards& Rewards() const = 0;
    // The player takes the offer. Refused (false) when the bundle is not on offer now.
    virtual void TryPurchase(PurchasedCallback purchasedCallback) = 0;
    // Grants every reward and records the bundle as taken.
    virtual void GiveRewards() = 0;
    virtual std::string GetProductId() const = 0;
    // Whether the bundle is on offer now; may record a first unlock.
    virtual bool ShouldBeActive() = 0;
    // Whole seconds until the window closes; negative once it has closed.
    virtual int64_t GetRemainingSecondsToExpire() = 0;
    // Starts a new window now.
    virtual void ResetTimeToExpire() = 0;
    virtual void SetWasPreviouslyPurchased() = 0;
    virtual void ForgetWasPreviouslyPurchased() = 0;
    virtual bool WasPreviouslyPurchased() = 0;
};

// The game's bundles by id.
class IBundleFactory
{
public:
    virtual ~IBundleFactory() = default;
    virtual std::map<std::string, std::shared_ptr<IBundle>> CreateBundles(std::shared_ptr<BundlesSave> save) = 0;
};

class IBundleService
{
public:
    virtual ~IBundleService() = default;
    // Null (and an error line) for an unknown id.
    virtual std::shared_ptr<IBundle> GetBundleById(const std::string& bundleId) const = 0;
};

// Chooses the one bundle the game presents.
class IBundlePicker
{
public:
    virtual ~IBundlePicker() = default;
    virtual bool TryPickBundle(std::shared_ptr<IBundle>& activeBundle) = 0;
};

} // namespace QuillGames::OfferBundles
