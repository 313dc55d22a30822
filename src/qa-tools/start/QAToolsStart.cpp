/*
 * Starts the log console, collects the game's hooks in a registry and creates the panel from the
 * catalogue built out of it.
 */
#include "qa-tools/start/QAToolsStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "qa-tools/panel/LogConsole.h"
#include "qa-tools/panel/QAToolsPanel.h"
#include "qa-tools/start/GameQATools.h"

namespace Cretavale
{

void RegisterQATools(engine::Scene& persistentScene)
{
    // Called only to bring the console up; coming first, it can receive what the steps below log.
    QuillGames::QATools::LogConsole::Instance();
    QuillGames::QATools::QAToolsRegistry registry;
    RegisterGameQATools(registry);
    QuillGames::QATools::QAToolsPanel::Create(persistentScene,
                                              QuillGames::QATools::QAToolsCatalog::Build(registry));
}

} // namespace Cretavale
