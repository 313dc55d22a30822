#pragma once

#include "database/TableMapping.h"
#include "economy/game-credits/CreditAmount.h"

#include <cstdint>
#include <string>

namespace Cretavale::PowerUps
{

// The consumable helpers of a dig. One kind so far.
enum class PowerUpType : int32_t
{
    RADAR = 0,
};

std::string PowerUpTypeName(PowerUpType type);

// One power-up of a visit: what using it does, its price and whether it can be used now.
class IPowerUp
{
public:
    virtual ~IPowerUp() = default;
    virtual void Use() = 0;
    virtual PowerUpType Type() const = 0;
    virtual CreditAmount GetPurchaseCost() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool IsUnlocked() const = 0;
    // Starts the power-up's first-use onboarding when it is due; true when it started.
    virtual bool TryShowingOnboarding() = 0;
};

// The charges owned of one kind: one row per kind.
struct PowerUpInventoryDao
{
    int32_t Type = 0;
    int32_t OwnedAmount = 0;

    static const QuillGames::Database::TableMapping<PowerUpInventoryDao>& Mapping()
    {
        static const auto mapping = QuillGames::Database::TableMapping<PowerUpInventoryDao>("PowerUpInventoryDao")
                                        .PrimaryKey("Type", &PowerUpInventoryDao::Type)
                                        .Column("OwnedAmount", &PowerUpInventoryDao::OwnedAmount);
        return mapping;
    }
};

} // namespace Cretavale::PowerUps
