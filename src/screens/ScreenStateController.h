#pragma once

#include "framework/Singleton.h"

#include <optional>
#include <string>

namespace Cretavale
{

// The screen the player is on, and the two before it, reported to analytics as the screen and as user
// properties.
class ScreenStateController final : public QuillGames::Singleton<ScreenStateController>
{
public:
    void ChangeScreen(std::string newScreen);
    void ReturnToLastScreen();
    const std::optional<std::string>& GetCurrentScreen() const { return currentScreen; }
    const std::optional<std::string>& GetPreviousScreen() const { return lastScreen; }
    const std::optional<std::string>& GetSecondPreviousScreen() const { return secondLastScreen; }

private:
    std::optional<std::string> currentScreen;
    std::optional<std::string> lastScreen;
    std::optional<std::string> secondLastScreen;
};

} // namespace Cretavale
