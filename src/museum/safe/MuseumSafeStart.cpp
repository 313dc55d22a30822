#include "museum/safe/MuseumSafeStart.h"

#include "framework/GameServices.h"
#include "museum/safe/IncomeManager.h"

namespace Cretavale::Museum
{

engine::Task<void> StartIncomeManager()
{
    auto manager = std::make_shared<IncomeManager>();
    co_await manager->InitializeIncomeVaultService();
    ServiceLocator::GameServices::RegisterService<IncomeManager>(manager);
    ServiceLocator::GameServices::RegisterService<Cosmetics::IMuseumIncome>(manager);
    ServiceLocator::GameServices::RegisterService<Widgets::IMuseumIncome>(manager);
}

} // namespace Cretavale::Museum
