/*
 * Creates one income manager, waits for its vault to be set up, and registers that shared instance
 * under three service types. A small adapter, registered last, answers the fill-time question
 * through a weak reference, so it does not keep the manager alive.
 */
#include "museum/safe/MuseumSafeStart.h"

#include "framework/GameServices.h"
#include "museum/safe/IncomeManager.h"
#include "notification-schedule/LocalNotificationsController.h"

namespace Cretavale::Museum
{

namespace
{
// The full-safe reminder's time, from the safe's own income and capacity when the player leaves.
class SafeFillTime final : public NotificationSchedule::IMuseumSafeFillTime
{
public:
    explicit SafeFillTime(std::weak_ptr<IncomeManager> theManager) : manager_(std::move(theManager)) {}
    double GetMinutesUntilVaultIsFull() const override
    {
        auto income = manager_.lock();
        // Once the manager is gone, its constant serves as the answer.
        return income ? income->GetMinutesUntilVaultIsFull() : IncomeManager::TimeUntilFullVault;
    }

private:
    std::weak_ptr<IncomeManager> manager_;
};
} // namespace

engine::Task<void> StartIncomeManager()
{
    auto manager = std::make_shared<IncomeManager>();
    // Registration waits for this, so these entries cannot hand out a manager still setting up.
    co_await manager->InitializeIncomeVaultService();
    ServiceLocator::GameServices::RegisterService<IncomeManager>(manager);
    ServiceLocator::GameServices::RegisterService<Cosmetics::IMuseumIncome>(manager);
    ServiceLocator::GameServices::RegisterService<Widgets::IMuseumIncome>(manager);
    ServiceLocator::GameServices::RegisterService<NotificationSchedule::IMuseumSafeFillTime>(
        std::make_shared<SafeFillTime>(manager));
}

} // namespace Cretavale::Museum
