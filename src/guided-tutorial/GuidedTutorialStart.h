#pragma once

#include "engine/async/Task.h"

namespace Cretavale::GuidedTutorial
{

// The start's row of the tutorial finger and the tutorial controller: the finger's template and service
// (TutorialFingerService, and for the radar's onboarding PowerUps::ITutorialFinger), then the controller over the tutorial service with the dig's and the museum's halves,
// registered as ITutorialController and TutorialController, and its hold on the lab as Lab::ILabAnalysisLock. The
// controller's Init sets the first scene to the stored part's. Fails when the tutorial service is not registered.
engine::Task<void> StartTutorialController();

} // namespace Cretavale::GuidedTutorial
