#pragma once

#include "qa-tools/panel/QAToolsRegistry.h"

namespace Cretavale
{

// Every QA hook of the game, in the panel's order: the bug report ("ClickUp"), the log console's export
// ("Debug Console"), the build's information ("BuildInfo"), the game clock's speed ("Time Scale"), the stored
// state ("database"), then the debug switches ("Debug Switches": a label with the switch's state and a button
// that flips it, per switch).
void RegisterGameQATools(QuillGames::QATools::QAToolsRegistry& registry);

// The label text of a debug switch: its name and ON or OFF in colour.
std::string DebugSwitchLabel(const std::string& name);

} // namespace Cretavale
