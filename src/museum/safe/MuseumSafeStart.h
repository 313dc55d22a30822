#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Museum
{

// Start row 24, "museum income vault", after the online monitor: the income manager with its vault, registered
// as IncomeManager, Cosmetics::IMuseumIncome and Widgets::IMuseumIncome (IncomeService comes with the vault), and
// the full-safe reminder's fill time (NotificationSchedule::IMuseumSafeFillTime).
engine::Task<void> StartIncomeManager();

} // namespace Cretavale::Museum
