/*
 * Hands the registered persistent data to UnitSystemLocalization::Initialize; the work finishes
 * without suspending, and co_return makes the function a coroutine.
 */
#include "units/UnitSystemStart.h"

#include "framework/GameServices.h"
#include "persistent-data/IPersistentData.h"
#include "units/UnitSystemLocalization.h"

namespace Cretavale::UnitSystem
{

engine::Task<void> InitializeUnitSystem()
{
    UnitSystemLocalization::Initialize(
        ServiceLocator::GameServices::GetService<QuillGames::Persistence::IPersistentData>());
    co_return;
}

} // namespace Cretavale::UnitSystem
