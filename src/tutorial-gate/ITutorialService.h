#pragma once

#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace Cretavale
{

// What the rest of the game asks of the guided first-time tutorial (the guided onboarding). The tutorial service
// implements it and is registered under it as well as under its own class; features read it, never the
// tutorial's table. Main thread only.
class ITutorialService
{
public:
    virtual ~ITutorialService() = default;

    // The game-wide gate: offers, ads, onboardings, idle cues, novelty messages and notifications wait for it.
    // True once the guided onboarding has ended; it never turns false again.
    virtual bool HasFinishedInitialGuidedOnboarding() const = 0;

    // The tutorial's first dinosaur is complete: more than 6 revealed fossils, of any dinosaur.
    virtual bool HasFinishedFirstDino() const = 0;
    // Raised at most once per run: at the first fossil uncovered once the first dinosaur is complete. A screen
    // that waits for it asks HasFinishedFirstDino first.
    virtual engine::Event<>& OnFirstDinoComplete() = 0;

    // What the tutorial imposes on a digsite visit during its current part.
    virtual int DigsiteEnergyOverride() const = 0;
    // The bones the current part's digsite must place, in order (a name may stand several times).
    virtual std::vector<std::string> GetFossilNamesForCurrentPart() const = 0;
    virtual int GetFossilAmountForCurrentPart() const = 0;
    virtual int GetDigsiteEmptySpaceAmountForCurrentPart() const = 0;
    // The analysis time, in seconds, of the tutorial's lab box.
    virtual int GetBoxOpenTimeOverride() const = 0;
};

// The registered service's answer. A build without the tutorial service has no guided onboarding to wait
// for, so it answers true.
bool HasFinishedInitialGuidedOnboarding();

} // namespace Cretavale
