#include "units/UnitSystemStart.h"

#include "persistent-data/PersistentData.h"
#include "shell/GameInitialization.h"
#include "units/UnitSystemLocalization.h"

namespace Cretavale::UnitSystem
{

engine::Task<void> InitializeUnitSystem(std::shared_ptr<BootContext> context)
{
    UnitSystemLocalization::Initialize(context->persistentData);
    co_return;
}

} // namespace Cretavale::UnitSystem
