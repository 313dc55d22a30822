/*
 * Loads the power-up rows into a map once, through AsyncInit, and answers reads from that map
 * alone. The changing methods work out a new amount and hand it to Store, which updates the map
 * before it starts the write, so a read right after a change sees the new amount.
 */
#include "digsite/powerups/PowerUpInventorySave.h"

#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace Cretavale::PowerUps
{

using QuillGames::Database::IDatabase;
using QuillGames::Database::IDatabaseProvider;

namespace
{
constexpr const char* Channel = "powerups";

int32_t Held(int32_t amount)
{
    return std::clamp(amount, 0, PowerUpInventorySave::MAX_POWER_UP_AMOUNT);
}
} // namespace

std::string PowerUpTypeName(PowerUpType type)
{
    switch (type)
    {
    case PowerUpType::RADAR:
        return "RADAR";
    }
    return std::to_string(static_cast<int32_t>(type));
}

engine::Task<std::shared_ptr<PowerUpInventorySave>>
PowerUpInventorySave::AsyncInit(std::shared_ptr<IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<IDatabase> database = databaseProvider->GetDatabase(false);
    // The provider is let go before the wait; only the database has to live across it.
    databaseProvider.reset();
    std::vector<PowerUpInventoryDao> rows = co_await database->GetTable<PowerUpInventoryDao>();
    std::map<PowerUpType, PowerUpInventoryDao> cache;
    for (PowerUpInventoryDao row : rows)
    {
        if (row.OwnedAmount != Held(row.OwnedAmount))
        {
            // Read as held; the row is written right the next time it changes.
            engine::Log::Error("[PowerUpInventorySave] Power-up " + std::to_string(row.Type) + " has " +
                                   std::to_string(row.OwnedAmount) + " charges stored; " +
                                   std::to_string(Held(row.OwnedAmount)) + " are counted",
                               Channel);
            row.OwnedAmount = Held(row.OwnedAmount);
        }
        // If two rows carry the same type, the later one wins.
        cache[static_cast<PowerUpType>(row.Type)] = row;
    }
    co_return std::make_shared<PowerUpInventorySave>(std::move(database), std::move(cache));
}

PowerUpInventorySave::PowerUpInventorySave(std::shared_ptr<IDatabase> db, std::map<PowerUpType, PowerUpInventoryDao> rows)
    : database(std::move(db)), saveDataCache(std::move(rows))
{
}

bool PowerUpInventorySave::HasPowerUp(PowerUpType type) const
{
    return GetPowerUpAmount(type) > 0;
}

int32_t PowerUpInventorySave::GetPowerUpAmount(PowerUpType type) const
{
    auto found = saveDataCache.find(type);
    return found == saveDataCache.end() ? 0 : found->second.OwnedAmount;
}

int32_t PowerUpInventorySave::GetAmountToMax(PowerUpType type) const
{
    return MAX_POWER_UP_AMOUNT - GetPowerUpAmount(type);
}

void PowerUpInventorySave::AcquirePowerUp(PowerUpType type, int32_t amount)
{
    // Summed in 64 bits, because 99 plus the largest int32_t would overflow before the cap
    // applies. With 90 owned, acquiring 20 gives 110 and stores 99.
    const int64_t sum = static_cast<int64_t>(GetPowerUpAmount(type)) + std::max(amount, 0);
    Store(type, static_cast<int32_t>(std::min<int64_t>(sum, MAX_POWER_UP_AMOUNT)));
}

void PowerUpInventorySave::SetPowerUpAmount(PowerUpType type, int32_t amount)
{
    Store(type, Held(amount));
}

void PowerUpInventorySave::SpendPowerUp(PowerUpType type)
{
    auto found = saveDataCache.find(type);
    // Without this check, spending at zero would pass -1 to Store, which does not clamp.
    if (found == saveDataCache.end() || found->second.OwnedAmount < 1)
        return;
    Store(type, found->second.OwnedAmount - 1);
}

void PowerUpInventorySave::Store(PowerUpType type, int32_t amount)
{
    PowerUpInventoryDao row{static_cast<int32_t>(type), amount};
    // Compares with the amount in memory, not the stored one. A row of 150 was read as 99, so
    // acquiring more writes nothing; spending one writes 98. Setting an unowned type to 0 adds a
    // map entry but no row.
    if (GetPowerUpAmount(type) == amount)
    {
        saveDataCache.try_emplace(type, row); // nothing changed: nothing to write
        return;
    }
    saveDataCache[type] = row;
    // Without a database the inventory works in memory only.
    if (database)
        database->InsertDataAsync(row);
}

} // namespace Cretavale::PowerUps
