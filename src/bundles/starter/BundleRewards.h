#pragma once

#include "bundles/IBundle.h"
#include "economy/game-credits/CreditAmount.h"

#include <string>

namespace Cretavale::Bundles
{

// A currency amount, added through the game's credits service with the placement "Bundle".
class BundleRewardCurrency final : public QuillGames::OfferBundles::IBundleReward
{
public:
    BundleRewardCurrency(std::string currencyId, int32_t amount) : reward_(std::move(currencyId), amount) {}
    const CreditAmount& GetCreditReward() const { return reward_; }
    void Give() override;

private:
    CreditAmount reward_;
};

// More scientists in the lab, from the source "Bundle".
class BundleRewardMaxScientists final : public QuillGames::OfferBundles::IBundleReward
{
public:
    explicit BundleRewardMaxScientists(int increaseAmount) : increaseAmount_(increaseAmount) {}
    int IncreaseAmount() const { return increaseAmount_; }
    void Give() override;

private:
    int increaseAmount_;
};

// Interstitial ads off: the older session record's no-ads flag.
//
// That record is not written while the tutorial holds the older saves back, but the bundle's row (in the database)
// is, so the grant is also kept in the key-value store and applied again at the next start when the flag did not
// reach the file (RestoreNoAdsGrant).
class BundleRewardNoAds final : public QuillGames::OfferBundles::IBundleReward
{
public:
    static constexpr const char* GrantKey = "StarterBundleNoAdsGranted";
    void Give() override;
};

// At start, before the bundles are built: a no-ads grant kept in the key-value store whose flag is missing from the
// session record sets it again (written, since nothing holds the saves back at start). True when it did.
bool RestoreNoAdsGrant();

} // namespace Cretavale::Bundles
