#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Museum
{

// The start's row of the famous visitor and the visitor boost: both offers over the key-value store and their
// remote values, registered as FamousVisitorService (and Widgets::IFamousVisitorCooldown) and VisitorsBoostService
// (and, for the daily quests' boost reward, DailyQuest::IVisitorBoostReward).
engine::Task<void> StartVisitorOffers();

} // namespace Cretavale::Museum
