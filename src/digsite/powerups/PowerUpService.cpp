/*
 * Serves the game's power-ups by joining two states: charges in the inventory save, which outlive
 * a visit, and a map of power-up objects built for the current dig and cleared at its exit. Create
 * reads the radar config, awaits the save and builds the service; OnNewDigsiteStart then fills the
 * map and announces it. Queries go through PowerUp, so they answer null or false between visits,
 * while the price query throws. For a replay, OnDigsiteRestart must run before the old dig exits,
 * because both the exit handler and the next start read its flag.
 */
#include "digsite/powerups/PowerUpService.h"

#include "database/IDatabaseProvider.h"
#include "digsite/generation/DigsiteController.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/analytics/SendAnalyticsEvent.h"
#include "services/remote-config/IRemoteConfig.h"

#include <stdexcept>

namespace Cretavale::PowerUps
{

using QuillGames::AnalyticsParameter;

namespace
{
constexpr const char* Channel = "powerups";
}

engine::Task<std::shared_ptr<PowerUpService>>
PowerUpService::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                       std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig)
{
    if (!remoteConfig)
        remoteConfig = ServiceLocator::GameServices::GetService<QuillGames::IRemoteConfig>();
    PowerUpRadarConfig config = PowerUpRadarConfig::Read(remoteConfig.get());
    // The config is already a value of its own, so this reference is dropped before the wait
    // rather than held in the suspended coroutine.
    remoteConfig.reset();
    std::shared_ptr<PowerUpInventorySave> save = co_await PowerUpInventorySave::AsyncInit(std::move(databaseProvider));
    co_return std::make_shared<PowerUpService>(std::move(save), std::move(config));
}

PowerUpService::PowerUpService(std::shared_ptr<PowerUpInventorySave> save, PowerUpRadarConfig radarConfig)
    : inventorySave(std::move(save))
{
    radarData.config = std::move(radarConfig);
}

void PowerUpService::OnNewDigsiteStart(Digsite::DigsiteController& controller)
{
    powerUpsDict.erase(PowerUpType::RADAR);
    try
    {
        // The right side of the assignment is evaluated first, so a constructor that throws
        // inserts no null entry, which the onboarding loop would dereference.
        powerUpsDict[PowerUpType::RADAR] = std::make_shared<PowerUpRadar>(controller, radarData, random_);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("[PowerUpService] This visit has no radar: " + std::string(error.what()), Channel);
    }
    digsiteExit_ = controller.onDigsiteExit.Subscribe(
        [this]
        {
            // A replay keeps the marker; leaving for the museum lets it go. The visit's power-ups end with it.
            if (!digsiteRestarted)
                radarData.ReleaseVfx();
            powerUpsDict.clear();
        });
    // Raised even when the radar could not be built, so handlers must cope with PowerUp returning
    // null.
    OnPowerUpsInitialized.Invoke();
    if (digsiteRestarted)
    {
        // The exit handler needed the flag still set; clearing it here makes one restart cover
        // exactly one exit and one start. A replay stops here because its marker was kept.
        digsiteRestarted = false;
        return;
    }
    radarData.LoadVfx();
    TryShowingAPowerUpOnboarding();
}

IPowerUp* PowerUpService::PowerUp(PowerUpType type) const
{
    auto found = powerUpsDict.find(type);
    return found == powerUpsDict.end() ? nullptr : found->second.get();
}

bool PowerUpService::TryUsePowerUp(PowerUpType type)
{
    IPowerUp* powerUp = PowerUp(type);
    if (!inventorySave->HasPowerUp(type) || !powerUp || !powerUp->IsAvailable())
        return false;
    // Kept alive through the use: a handler of the use may end the visit.
    std::shared_ptr<IPowerUp> keep = powerUpsDict[type];
    // The charge is spent after the use, so a Use that throws costs nothing, and handlers of
    // OnPowerUpUsed run after the spending.
    keep->Use();
    inventorySave->SpendPowerUp(type);
    OnPowerUpUsed.Invoke(keep.get());
    return true;
}

CreditAmount PowerUpService::GetPowerUpPurchaseCost(PowerUpType type) const
{
    IPowerUp* powerUp = PowerUp(type);
    if (!powerUp)
        throw std::logic_error("[PowerUpService] GetPowerUpPurchaseCost: Trying to get cost for a PowerUpType (" +
                               PowerUpTypeName(type) + ") not set in powerUpsDict");
    return powerUp->GetPurchaseCost();
}

bool PowerUpService::IsPowerUpAvailable(PowerUpType type) const
{
    IPowerUp* powerUp = PowerUp(type);
    return powerUp && powerUp->IsAvailable();
}

bool PowerUpService::IsPowerUpUnlocked(PowerUpType type) const
{
    IPowerUp* powerUp = PowerUp(type);
    return powerUp && powerUp->IsUnlocked();
}

bool PowerUpService::IsPowerUpUsable(PowerUpType type) const
{
    return IsPowerUpAvailable(type) && HasPowerUpCharges(type) && IsPowerUpUnlocked(type);
}

void PowerUpService::AddPurchasedPowerUps(PowerUpType type, int32_t amount, CreditAmount totalCost, int32_t digsiteId)
{
    // Charges come first, so handlers of the purchase event run when the inventory has already
    // been asked to add them.
    AcquirePowerUp(type, amount);
    OnPowerUpBought.Invoke(type, amount, totalCost);
    QuillGames::SendAnalyticsEvent("radar_bought", {AnalyticsParameter("currency_type", totalCost.Name),
                                                    AnalyticsParameter("currency_qty", totalCost.Amount),
                                                    AnalyticsParameter("buy_location", std::to_string(digsiteId))});
}

void PowerUpService::TryShowingAPowerUpOnboarding()
{
    // Goes in the order of the enum values and stops at the first power-up that starts one, so two
    // onboardings never start together.
    for (auto& [type, powerUp] : powerUpsDict)
        if (powerUp->TryShowingOnboarding())
            return;
}

} // namespace Cretavale::PowerUps
