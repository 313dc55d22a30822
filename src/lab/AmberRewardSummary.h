#pragma once

#include <cstdint>
#include <string>

namespace Cretavale::Lab
{

enum class AmberRewardKind : int32_t
{
    COSMETIC_PARTS = 0,
    DNA = 1,
    CURRENCY = 2,
};

// What the lab reads of one reward of an analysed amber box. The amber feature's rewards (built above the lab)
// are these; the lab reports them in the box's analytics.
class IAmberRewardSummary
{
public:
    virtual ~IAmberRewardSummary() = default;
    virtual AmberRewardKind Kind() const = 0;
    // What the player actually gets: this reward, or the one given in its place.
    virtual const IAmberRewardSummary& RewardToApply() const = 0;
    // DNA and currency: the amount; pose parts: the parts given of the chosen pose.
    virtual int32_t Amount() const = 0;
    // Pose parts: the chosen pose's id; empty for the other kinds.
    virtual std::string PoseId() const { return {}; }
};

} // namespace Cretavale::Lab
