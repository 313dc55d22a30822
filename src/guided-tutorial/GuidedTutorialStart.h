#pragma once

#include "engine/async/Task.h"

namespace Cretavale::GuidedTutorial
{

// The start's row of the tutorial finger and the tutorial controller: the finger's template and service
// (TutorialFingerService, and for the radar's onboarding PowerUps::ITutorialFinger), then the controller over the tutorial service with the dig's and the museum's halves,
// registered as ITutorialController and TutorialController, and its hold on the lab as Lab::ILabAnalysisLock. The
// controller's Init sets the first scene to the stored part's. Fails when the tutorial service is not registered.
engine::Task<void> StartTutorialController();

// The start's last row: marks the first session once. A new player (guided onboarding not finished, the player record's
// firstSessionPassed not set) gets the first session's user properties, and firstSessionPassed is stored, so a later
// start (a restart during the tutorial among them) grants the tutorial's starting coins no second time.
engine::Task<void> TryStartTutorial();

} // namespace Cretavale::GuidedTutorial
