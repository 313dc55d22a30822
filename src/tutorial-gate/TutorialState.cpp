/*
 * Answers the free gate function from the registered ITutorialService, looked up anew at each
 * call.
 */
#include "framework/GameServices.h"
#include "tutorial-gate/ITutorialService.h"

namespace Cretavale
{

bool HasFinishedInitialGuidedOnboarding()
{
    auto tutorial = ServiceLocator::GameServices::GetService<ITutorialService>();
    return !tutorial || tutorial->HasFinishedInitialGuidedOnboarding();
}

} // namespace Cretavale
