/*
 * Keeps a history of three screens and sends it to analytics on every accepted change.
 */
#include "screens/ScreenStateController.h"

#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"

namespace Cretavale
{

void ScreenStateController::ChangeScreen(std::string newScreen)
{
    auto analytics = ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>();
    // Without analytics the history doesn't move either.
    if (newScreen.empty() || !analytics || currentScreen == newScreen)
        return;
    // Oldest first, or values would be lost: from Museum then Lab, opening Shop leaves Shop, Lab,
    // Museum.
    secondLastScreen = lastScreen;
    lastScreen = currentScreen;
    currentScreen = newScreen;

    analytics->SetScreen(newScreen);
    analytics->SetUserProperty("current_screen", currentScreen.value_or(""));
    analytics->SetUserProperty("screen_previous1", lastScreen.value_or(""));
    analytics->SetUserProperty("screen_previous2", secondLastScreen.value_or(""));
}

void ScreenStateController::ReturnToLastScreen()
{
    // Going back is itself a change, so repeated calls alternate between two screens.
    if (lastScreen)
        ChangeScreen(*lastScreen);
}

} // namespace Cretavale
