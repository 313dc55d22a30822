#pragma once

#include "progression/tutorial/TutorialAnalytics.h"

#include <string>

namespace Cretavale::Tutorial
{

// What the scenes' tutorial routines ask of the tutorial controller, which owns the guided onboarding's step
// counter and its current scene-related part (parts 0 and 2 are digs, 1 and 3 lab visits in the museum). Step
// advances the counter and runs the current part's routine again, so each routine run performs one step.
class ITutorialController
{
public:
    virtual ~ITutorialController() = default;

    virtual int CurrentStep() const = 0;
    virtual int CurrentPart() const = 0;
    // The current section's name ("First Expedition", ...), as the tutorial events report it.
    virtual std::string CurrentSectionName() const = 0;

    // Step counter + 1, then the current part's routine again.
    virtual void Step() = 0;
    // Stores the section as current, reports its start and saves everything the tutorial held back.
    virtual void StartNewTutorialSection(const std::string& section) = 0;
    // Step counter 0, part + 1; with `save` the part is stored.
    virtual void ChangeTutorialSceneRelatedPart(bool save) = 0;
    // Turns the input blocker the museum's half put up for the second dig on or off.
    virtual void SetInputBlocked(bool blocked) = 0;

    virtual TutorialAnalytics& Analytics() = 0;
};

} // namespace Cretavale::Tutorial
