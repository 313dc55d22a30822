#pragma once

#include "digsite/powerups/PowerUpInventorySave.h"
#include "digsite/powerups/PowerUpRadar.h"
#include "digsite/powerups/PowerUpTypes.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <string>

namespace QuillGames
{
class IRemoteConfig;
}
namespace QuillGames::Database
{
class IDatabaseProvider;
}
namespace Cretavale::Digsite
{
class DigsiteController;
}

namespace Cretavale::PowerUps
{

// The power-ups of the game: the charges the player owns (kept in the game database) and, during a visit, the
// power-ups bound to that visit's dig. Made at start; each visit hands it its controller. Main thread only.
class PowerUpService
{
public:
    static constexpr const char* RadarBuyPlacement = "RadarBuy";

    static engine::Task<std::shared_ptr<PowerUpService>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
           std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig = nullptr);
    PowerUpService(std::shared_ptr<PowerUpInventorySave> save, PowerUpRadarConfig radarConfig);

    engine::Event<> OnPowerUpsInitialized;
    engine::Event<IPowerUp*> OnPowerUpUsed;
    engine::Event<PowerUpType, int32_t, CreditAmount> OnPowerUpBought;

    // The dig scene's grid and finds stand: a new radar for this visit (none, logged, when it cannot be built for
    // it), then, unless the visit is a replay, the marker is made and a due onboarding starts.
    void OnNewDigsiteStart(Digsite::DigsiteController& controller);
    // The dig scene is about to reload itself for a replay.
    void OnDigsiteRestart() { digsiteRestarted = true; }

    // Uses one charge: false without a charge, without a power-up of the type in this visit, or when it cannot be
    // used now.
    bool TryUsePowerUp(PowerUpType type);
    // Throws std::logic_error for a type the visit has no power-up of.
    CreditAmount GetPowerUpPurchaseCost(PowerUpType type) const;
    bool IsPowerUpAvailable(PowerUpType type) const;
    bool IsPowerUpUnlocked(PowerUpType type) const;
    bool IsPowerUpUsable(PowerUpType type) const;
    bool HasPowerUpCharges(PowerUpType type) const { return GetPowerUpAmount(type) > 0; }

    int32_t GetPowerUpAmount(PowerUpType type) const { return inventorySave->GetPowerUpAmount(type); }
    void SetPowerUpAmount(PowerUpType type, int32_t amount) { inventorySave->SetPowerUpAmount(type, amount); }
    int32_t GetPowerUpAmountToMax(PowerUpType type) const { return inventorySave->GetAmountToMax(type); }
    // Also the quests' reward path.
    void AcquirePowerUp(PowerUpType type, int32_t amount) { inventorySave->AcquirePowerUp(type, amount); }
    // A purchase paid for: the charges, OnPowerUpBought and "radar_bought" (bought in the digsite `digsiteId`).
    void AddPurchasedPowerUps(PowerUpType type, int32_t amount, CreditAmount totalCost, int32_t digsiteId);

    void TryShowingAPowerUpOnboarding();

    // The visit's power-up of a type; null when there is none.
    IPowerUp* PowerUp(PowerUpType type) const;
    PowerUpRadarData& RadarData() { return radarData; }
    // The random source of the radar's aim (the game's shared one when unset); for tests.
    void SetRandomSource(engine::IRandom* random) { random_ = random; }

private:
    std::shared_ptr<PowerUpInventorySave> inventorySave;
    std::map<PowerUpType, std::shared_ptr<IPowerUp>> powerUpsDict;
    PowerUpRadarData radarData;
    bool digsiteRestarted = false;
    engine::IRandom* random_ = nullptr;
    engine::Subscription digsiteExit_;
};

} // namespace Cretavale::PowerUps
