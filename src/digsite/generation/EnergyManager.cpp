/*
 * Keeps one visit's energy count and reports it through two events: StartEnergy fills it once,
 * spends lower it, and a refill or override sets it again.
 */
#include "digsite/generation/EnergyManager.h"

#include "balance/GameBalanceManager.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace Cretavale::Digsite
{

void EnergyManager::Start()
{
    StartEnergy();
}

void EnergyManager::StartEnergy()
{
    if (started_)
        return;
    // Set before the event is raised, so a listener that calls StartEnergy again returns at once.
    started_ = true;
    if (startEnergy == -1)
        startEnergy = GameBalanceManager::GameConstants().digsiteStartEnergy;
    if (startEnergy < 0)
    {
        engine::Log::Error("[EnergyManager] A start energy of " + std::to_string(startEnergy) +
                               " cannot be dug with; the visit starts with 0",
                           "digsite");
        startEnergy = 0;
    }
    currentEnergy_ = startEnergy;
    spentEnergy_ = 0;
    hadRefill_ = false;
    OnEnergySpent.Invoke(startEnergy, startEnergy);
}

bool EnergyManager::SpendEnergy(bool triggerEnergyOver)
{
    if (currentEnergy_ <= 0)
        return false;
    --currentEnergy_;
    ++spentEnergy_;
    // Listeners get the new count before OnEnergyOver: from 1, they see (0, start) first.
    OnEnergySpent.Invoke(currentEnergy_, startEnergy);
    if (currentEnergy_ <= 0 && triggerEnergyOver)
        OnEnergyOver.Invoke();
    return true;
}

void EnergyManager::RefillEnergy()
{
    hadRefill_ = true;
    currentEnergy_ = std::max(startEnergy, 0);
    OnEnergySpent.Invoke(currentEnergy_, startEnergy);
}

void EnergyManager::OverrideMaximumEnergy(int32_t value)
{
    // Held at 0 or more, so an override of -1 becomes 0 and StartEnergy does not take it for
    // unset.
    startEnergy = std::max(value, 0);
    currentEnergy_ = startEnergy;
    if (started_)
        OnEnergySpent.Invoke(currentEnergy_, startEnergy);
}

void EnergyManager::VerifyLeftEnergy()
{
    if (currentEnergy_ <= 0)
        OnEnergyOver.Invoke();
}

} // namespace Cretavale::Digsite
