#pragma once

#include "lab/AmberRewardSummary.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Cretavale::AmberSystem
{

class IAmberCollection;
class AmberRewardStreakSave;

using Lab::AmberRewardKind;

// One reward of an analysed amber. RewardToApply is what the player actually gets: the reward itself, or the
// one that replaces it (a DNA replacement may itself be replaced by currency). ApplyReward grants that. The lab
// reads the rewards as summaries for the box's analytics.
class IAmberReward : public Lab::IAmberRewardSummary
{
public:
    const IAmberReward& RewardToApply() const override = 0;
    virtual std::string Name() const = 0;
    virtual void ApplyReward() = 0;
    bool ReplacedPartsWithOtherReward() const { return &RewardToApply() != this; }
};

class AmberRewardCurrency final : public IAmberReward
{
public:
    static constexpr const char* Placement = "Amber";
    AmberRewardCurrency(std::shared_ptr<IAmberCollection> collection, std::string currencyId, int32_t amount);
    const IAmberReward& RewardToApply() const override { return *this; }
    std::string Name() const override;
    void ApplyReward() override;
    AmberRewardKind Kind() const override { return AmberRewardKind::CURRENCY; }
    const std::string& CurrencyId() const { return currencyId_; }
    int32_t Amount() const override { return amount_; }

private:
    std::shared_ptr<IAmberCollection> collection_;
    std::string currencyId_;
    int32_t amount_;
};

class AmberRewardDna final : public IAmberReward
{
public:
    // `replacement`: the currency given instead, when the dinosaur's research is already full.
    AmberRewardDna(std::shared_ptr<IAmberCollection> collection, int32_t dinoId, int32_t amount,
                   std::shared_ptr<IAmberReward> replacement);
    const IAmberReward& RewardToApply() const override;
    std::string Name() const override { return "DNA"; }
    void ApplyReward() override;
    AmberRewardKind Kind() const override { return AmberRewardKind::DNA; }
    int32_t DinoId() const { return dinoId_; }
    int32_t Amount() const override { return amount_; }

private:
    std::shared_ptr<IAmberCollection> collection_;
    int32_t dinoId_;
    int32_t amount_;
    std::shared_ptr<IAmberReward> replacement_;
};

class AmberRewardCosmeticParts final : public IAmberReward
{
public:
    // `replacement`: what is given instead when the chosen pose is already acquired by then. The pick's streak
    // step is recorded when the reward is applied.
    AmberRewardCosmeticParts(std::shared_ptr<IAmberCollection> collection,
                             std::shared_ptr<AmberRewardStreakSave> streaks, int32_t dinoId, int32_t digsiteId,
                             std::string chosenPose, bool chosenAmongAcquired, int32_t partsToGive,
                             bool givenDnaWillMaxOutResearch, std::shared_ptr<IAmberReward> replacement);
    const IAmberReward& RewardToApply() const override;
    std::string Name() const override;
    void ApplyReward() override;
    AmberRewardKind Kind() const override { return AmberRewardKind::COSMETIC_PARTS; }

    int32_t DinoId() const { return dinoId_; }
    int32_t DigsiteId() const { return digsiteId_; }
    const std::string& ChosenPose() const { return chosenPose_; }
    bool ChosenAmongAcquired() const { return chosenAmongAcquired_; }
    int32_t PartsToGive() const { return partsToGive_; }
    int32_t Amount() const override { return partsToGive_; }
    std::string PoseId() const override { return chosenPose_; }
    bool GivenDnaWillMaxOutResearch() const { return givenDnaWillMaxOutResearch_; }
    bool Applied() const { return applied_; }

private:
    std::shared_ptr<IAmberCollection> collection_;
    std::shared_ptr<AmberRewardStreakSave> streaks_;
    int32_t dinoId_;
    int32_t digsiteId_;
    std::string chosenPose_;
    bool chosenAmongAcquired_;
    int32_t partsToGive_;
    bool givenDnaWillMaxOutResearch_;
    std::shared_ptr<IAmberReward> replacement_;
    bool applied_ = false;
};

} // namespace Cretavale::AmberSystem
