/*
 * Creates the back-key service and registers it by interface, without waiting for anything.
 */
#include "back-key/BackKeyStart.h"

#include "back-key/BackKeyService.h"
#include "framework/GameServices.h"

namespace BackKey
{

engine::Task<void> CreateBackKeyService()
{
    ServiceLocator::GameServices::RegisterService<IBackKeyService>(BackKeyService::Create());
    co_return;
}

} // namespace BackKey
