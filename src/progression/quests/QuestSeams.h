#pragma once

#include <cstdint>

namespace Cretavale::DailyQuest
{

// What the quests' rewards need of features built elsewhere; each registers its answer under the interface
// (ServiceLocator::GameServices). The rewards look it up when they are built or given.

// The radar power-ups of the dig (its power-up service).
class IQuestPowerUps
{
public:
    virtual ~IQuestPowerUps() = default;
    virtual void AcquireRadar(int32_t amount) = 0;
};

// What the museum's visitor boost pays at the player's current level, in soft currency.
class IVisitorBoostReward
{
public:
    virtual ~IVisitorBoostReward() = default;
    virtual int32_t CurrentBoostReward() const = 0;
};

} // namespace Cretavale::DailyQuest
