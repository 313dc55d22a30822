#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace Cretavale
{

// The start's localization row: the wrapper over the shipped texts and the language database, registered as
// ILocalization. It waits for the stored language, so the texts of the start already speak the player's.
engine::Task<void> CreateLocalization();

// The start's last step: the current language written with its own value, which stores it and has every
// localized text shown again.
void RefreshLanguage();

} // namespace Cretavale
