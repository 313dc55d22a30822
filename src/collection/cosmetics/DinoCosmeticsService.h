#pragma once

#include "collection/cosmetics/CosmeticsConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale::Cosmetics
{

// What the skin and pose services share: "DinoCosmetics", read once, and the parts each cosmetic needs.
class DinoCosmeticsService
{
public:
    virtual ~DinoCosmeticsService() = default;

    // The parts the cosmetic needs, by its part key in the dinosaur's entry. False with 0 and the error "ERROR!
    // Part <id> is not registered in the config json" when the id has no part key, the dinosaur no entry or the
    // entry not that key: such a cosmetic is never unlocked by parts.
    bool TryGetPartsNeededToAcquireCosmetic(int32_t dinoId, const std::string& cosmeticId, int& partsRequired) const;
    // The flat income bonus of the dinosaur's first cosmetic of this kind; 0 for a dinosaur without an entry.
    virtual int GetFirstCosmeticIncomeBonus(int32_t dinoId) const = 0;

    const CosmeticsConfig& Config() const { return cosmeticsConfig; }

protected:
    // Reads "DinoCosmetics" unless read already (the registered remote config when none is given); a missing
    // record is an error and an empty one.
    void InitializeCosmeticsConfig(std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig);
    void InitializeCosmeticsConfig(CosmeticsConfig config);
    // The dinosaur's entry, or null.
    const DinoCosmeticsConfig* EntryOf(int32_t dinoId) const;

    CosmeticsConfig cosmeticsConfig;

private:
    bool configRead_ = false;
};

} // namespace Cretavale::Cosmetics
