/*
 * Carries out the three kinds of amber reward, whose amounts are set at construction and paid
 * through the collection by ApplyReward. DNA and pose parts may hold a replacement, and then
 * RewardToApply and ApplyReward both follow it, so the reward a card describes is the one that is
 * paid. Pose parts also move the streaks of the pose choice and can be applied only once.
 */
#include "digsite/expedition/amber/AmberRewards.h"

#include "digsite/expedition/amber/AmberCollection.h"
#include "digsite/expedition/amber/AmberSaves.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"

namespace Cretavale::AmberSystem
{

using QuillGames::TolmarLocalization::TextKey;

namespace
{
std::string Localized(const char* key)
{
    auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto text = localization ? localization->Get(key) : std::nullopt;
    return text ? *text : key;
}
} // namespace

AmberRewardCurrency::AmberRewardCurrency(std::shared_ptr<IAmberCollection> collection, std::string currencyId,
                                         int32_t amount)
    : collection_(std::move(collection)), currencyId_(std::move(currencyId)), amount_(amount)
{
}

std::string AmberRewardCurrency::Name() const
{
    return Localized(TextKey("CurrencyLocaleKey"));
}

void AmberRewardCurrency::ApplyReward()
{
    collection_->AddCredits(currencyId_, amount_, Placement);
}

AmberRewardDna::AmberRewardDna(std::shared_ptr<IAmberCollection> collection, int32_t dinoId, int32_t amount,
                               std::shared_ptr<IAmberReward> replacement)
    : collection_(std::move(collection)), dinoId_(dinoId), amount_(amount), replacement_(std::move(replacement))
{
}

const IAmberReward& AmberRewardDna::RewardToApply() const
{
    // The replacement is asked in turn, so a chain resolves to its last link: parts replaced by
    // DNA that is itself replaced by currency would return the currency. The reference points into
    // this reward or its replacement, so it must not outlive them.
    return replacement_ ? replacement_->RewardToApply() : *this;
}

void AmberRewardDna::ApplyReward()
{
    // The replacement is paid instead of the DNA, not on top of it.
    if (replacement_)
        replacement_->ApplyReward();
    else
        collection_->AddDna(dinoId_, amount_);
}

AmberRewardCosmeticParts::AmberRewardCosmeticParts(std::shared_ptr<IAmberCollection> collection,
                                                   std::shared_ptr<AmberRewardStreakSave> streaks, int32_t dinoId,
                                                   int32_t digsiteId, std::string chosenPose, bool chosenAmongAcquired,
                                                   int32_t partsToGive, bool givenDnaWillMaxOutResearch,
                                                   std::shared_ptr<IAmberReward> replacement)
    : collection_(std::move(collection)), streaks_(std::move(streaks)), dinoId_(dinoId), digsiteId_(digsiteId),
      chosenPose_(std::move(chosenPose)), chosenAmongAcquired_(chosenAmongAcquired), partsToGive_(partsToGive),
      givenDnaWillMaxOutResearch_(givenDnaWillMaxOutResearch), replacement_(std::move(replacement))
{
}

const IAmberReward& AmberRewardCosmeticParts::RewardToApply() const
{
    return replacement_ ? replacement_->RewardToApply() : *this;
}

std::string AmberRewardCosmeticParts::Name() const
{
    return Localized(TextKey("PoseLocaleKey"));
}

void AmberRewardCosmeticParts::ApplyReward()
{
    if (applied_)
    {
        engine::Log::Warning("[AmberRewardCosmeticParts] The pose reward was applied already", "amber");
        return;
    }
    // Set before anything is recorded or paid, so a call that comes in during the payment, or
    // after one that threw, does not pay again.
    applied_ = true;
    // The streak moves with what the player is given, not with what a reveal showed.
    if (streaks_)
        streaks_->RegisterRewardReceived(chosenPose_, chosenAmongAcquired_);
    // The streak above counts the chosen pose even when a replacement is paid and the pose itself
    // gains no parts.
    if (replacement_)
        replacement_->ApplyReward();
    else
        collection_->AddPoseAcquisitionProgress(dinoId_, chosenPose_, partsToGive_);
}

} // namespace Cretavale::AmberSystem
