#pragma once

#include "digsite/powerups/PowerUpTypes.h"
#include "engine/async/Task.h"

#include <map>
#include <memory>

namespace QuillGames::Database
{
class IDatabase;
class IDatabaseProvider;
} // namespace QuillGames::Database

namespace Cretavale::PowerUps
{

// The power-up charges the player owns, the whole table in memory; every change writes its row at once (not
// awaited). Amounts stay within 0 and MAX_POWER_UP_AMOUNT, also when a stored row says otherwise.
class PowerUpInventorySave
{
public:
    static constexpr int32_t MAX_POWER_UP_AMOUNT = 99;

    static engine::Task<std::shared_ptr<PowerUpInventorySave>>
    AsyncInit(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);
    PowerUpInventorySave(std::shared_ptr<QuillGames::Database::IDatabase> database,
                         std::map<PowerUpType, PowerUpInventoryDao> rows);

    bool HasPowerUp(PowerUpType type) const;
    int32_t GetPowerUpAmount(PowerUpType type) const;
    int32_t GetAmountToMax(PowerUpType type) const;
    // Adds charges, up to the maximum; a negative amount adds nothing.
    void AcquirePowerUp(PowerUpType type, int32_t amount);
    // Sets the charges, held within 0 and the maximum.
    void SetPowerUpAmount(PowerUpType type, int32_t amount);
    // One charge less, when there is one.
    void SpendPowerUp(PowerUpType type);

private:
    void Store(PowerUpType type, int32_t amount);

    std::shared_ptr<QuillGames::Database::IDatabase> database;
    std::map<PowerUpType, PowerUpInventoryDao> saveDataCache;
};

} // namespace Cretavale::PowerUps
