#pragma once

#include <cstdint>
#include <string>

namespace QuillGames::IncomeVault
{

// An upgradable value of a vault (its capacity): a level table, the stored level, and the next level's unlock
// condition and price. The upgrade does not charge the price: its caller pays first, then upgrades.
class IVaultUpgrade
{
public:
    virtual ~IVaultUpgrade() = default;
    virtual const std::string& Id() const = 0;
    virtual int32_t GetUpgradeLevel() const = 0;
    virtual int32_t GetValueAtCurrentLevel() const = 0;
    virtual bool TryUpgrade(int32_t howManyTimes) = 0;
    virtual bool IsUpgradeAvailable() const = 0;
    virtual bool IsAtMaxLevel() const = 0;
    virtual bool TryGetValueAtLevel(int32_t level, int32_t& value) const = 0;
    virtual bool TryGetUpgradeCost(int32_t& cost) const = 0;
};

struct UpgradeIds
{
    static constexpr const char* CAPACITY = "Capacity";
};

} // namespace QuillGames::IncomeVault
