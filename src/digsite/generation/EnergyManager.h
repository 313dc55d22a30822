#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <cstdint>

namespace Cretavale::Digsite
{

// The energy of one visit: every completed tap on a block costs 1. Not stored: each visit starts full, with
// the balance's digsiteStartEnergy unless the tutorial or the test digsite set another amount before the start.
// Energy never goes below 0: a spend at 0 is refused. Main thread only.
class EnergyManager final : public engine::Behaviour
{
public:
    int32_t startEnergy = -1; // -1 until set: the balance's amount at the start

    // Raised when energy has run out (after a spend that reached 0, or VerifyLeftEnergy at 0).
    engine::Event<> OnEnergyOver;
    // (current, start) after every change.
    engine::Event<int32_t, int32_t> OnEnergySpent;

    // Spends 1; false, and nothing changes, at 0. With triggerEnergyOver, reaching 0 raises OnEnergyOver.
    bool SpendEnergy(bool triggerEnergyOver);
    // Full again; the visit has had its refill.
    void RefillEnergy();
    // Start and current energy both (the tutorial, before the start).
    void OverrideMaximumEnergy(int32_t value);
    // Raises OnEnergyOver when nothing is left.
    void VerifyLeftEnergy();
    // Starts the visit's energy now rather than at the first frame (idempotent).
    void StartEnergy();

    int32_t GetSpentEnergy() const { return spentEnergy_; }
    int32_t GetCurrentEnergy() const { return currentEnergy_; }
    int32_t GetStartEnergy() const { return startEnergy; }
    bool GotRefill() const { return hadRefill_; }
    bool HasStarted() const { return started_; }

protected:
    void Start() override;

private:
    int32_t currentEnergy_ = 0;
    int32_t spentEnergy_ = 0;
    bool hadRefill_ = false;
    bool started_ = false;
};

} // namespace Cretavale::Digsite
