/*
 * Looks the tutorial up on every call, so the answer follows whatever is registered at that
 * moment.
 */
#include "framework/GameServices.h"
#include "progression/ITutorialService.h"

namespace Cretavale
{

bool HasFinishedInitialGuidedOnboarding()
{
    auto tutorial = ServiceLocator::GameServices::GetService<ITutorialService>();
    return !tutorial || tutorial->HasFinishedInitialGuidedOnboarding();
}

} // namespace Cretavale
