#pragma once
// Development builds: `--open-screen NAME` starts the game as a player who has been through the guided tutorial,
// at the level the quests open, and once the Museum shows presses the button of the named screen as a player's
// tap (through the engine's event system). Screenshots of every main screen are made with it.
#if CRETAVALE_DEV_BUILD

#include <string>
#include <string_view>
#include <vector>

namespace Cretavale::DevStart
{

// The names `--open-screen` takes, in the order --help lists them.
const std::vector<std::string>& OpenableScreens();
bool IsOpenableScreen(std::string_view name);

// Before GameApplication::Start: sets the start's hook that ends the guided tutorial and raises the level, and
// leaves an object in the surviving scene that presses the screen's button once the Museum is ready.
void OpenScreenAfterStart(std::string screen);

} // namespace Cretavale::DevStart

#endif
