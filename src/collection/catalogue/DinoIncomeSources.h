#pragma once

#include "collection/catalogue/DinoUpgradeTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// What the catalogue and the fossil-quality rule read of services that come with the pedestals, the cosmetics
// and the upgrades. Each of those services registers itself under the interface here as well as under its own
// type; while one is not registered the catalogue uses the neutral value (pedestal level 0 with multiplier 1,
// no cosmetic bonus, no acquired upgrade).
namespace Cretavale::Catalogue
{

class IPedestalService
{
public:
    virtual ~IPedestalService() = default;
    // The number of acquired pedestal upgrades of the dinosaur.
    virtual int GetCurrentPedestalLevel(int32_t dinoId) const = 0;
    // The factor on the dinosaur's income at that pedestal level.
    virtual float GetIncomeMultiplier(int32_t dinoId, int upgradeLevel) const = 0;
};

// The shared part of the pose and skin services that income needs.
class IDinoCosmeticsService
{
public:
    virtual ~IDinoCosmeticsService() = default;
    virtual bool IsFeatureAvailable(int32_t dinoId) const = 0;
    // The flat income bonus of the first cosmetic of this kind.
    virtual int GetFirstCosmeticIncomeBonus(int32_t dinoId) const = 0;
};

class IPoseService : public IDinoCosmeticsService
{
};

class ISkinService : public IDinoCosmeticsService
{
};

class IDinoUpgradeService
{
public:
    virtual ~IDinoUpgradeService() = default;
    // The dinosaur's acquired upgrades of one kind, in the order they were acquired.
    virtual std::vector<std::string> GetAllAcquiredUpgradesByType(int32_t dinoId, UpgradeType type) const = 0;
};

} // namespace Cretavale::Catalogue
