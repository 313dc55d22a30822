#pragma once

#include "collection/catalogue/DinoIncomeSources.h"
#include "collection/pedestals/PedestalConfig.h"
#include "engine/async/Life.h"
#include "engine/async/Task.h"

#include <memory>
#include <set>
#include <string>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale::Upgrades
{
class DinoUpgradeService;
}

namespace Cretavale::Pedestals
{

// A dinosaur's pedestal: its level is the number of pedestal upgrades it has acquired, and the level selects,
// from "Pedestal", the factor on its income and the pedestal's look. Registered under its own type and under
// Catalogue::IPedestalService (the income reads it) by the start. Main thread only.
//
// The record should hold, for every dinosaur shown in the museum, one entry per level from 0 up to its number of
// pedestal upgrades. Where it does not: a level past the dinosaur's entries uses its last entry, and a dinosaur
// without entries earns with factor 1 on a wooden pedestal (one error each).
class PedestalService final : public Catalogue::IPedestalService
{
public:
    // Reads "Pedestal" (the registered remote config unless given) and takes the upgrade service given or
    // registered (std::logic_error when there is none).
    explicit PedestalService(std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig = nullptr,
                             std::shared_ptr<Upgrades::DinoUpgradeService> upgrades = nullptr);
    PedestalService(PedestalConfig config, std::shared_ptr<Upgrades::DinoUpgradeService> upgrades);

    engine::Task<void> Initialized() const { return engine::CompletedTask(); }

    int GetCurrentPedestalLevel(int32_t dinoId) const override;
    float GetIncomeMultiplier(int32_t dinoId, int upgradeLevel) const override;
    PedestalType GetCurrentPedestalType(int32_t dinoId) const;
    // The level a pedestal upgrade stands for: characters 8 and 9 of its id as a decimal number. An upgrade of
    // another kind, or an id without those two digits, throws std::invalid_argument
    // ("[PedestalService] GetPedestalLevel: Invalid upgradeId", naming the id).
    int GetPedestalLevel(int32_t dinoId, const std::string& upgradeId) const;

    const PedestalConfig& Config() const { return config_; }
    const engine::LifePtr& Life() const { return life_.Life(); }

private:
    // The entry of a level (held within the dinosaur's entries), or null when the dinosaur has none.
    const PedestalUpgradeConfig* EntryOf(int32_t dinoId, int level) const;

    PedestalConfig config_;
    std::shared_ptr<Upgrades::DinoUpgradeService> upgrades_;
    mutable std::set<int32_t> reported_;
    engine::LifeOwner life_;
};

} // namespace Cretavale::Pedestals
