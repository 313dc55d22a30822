#pragma once

#include "collection/catalogue/DinoIncomeSources.h"
#include "collection/cosmetics/CosmeticsSaves.h"
#include "collection/cosmetics/DinoCosmeticsService.h"
#include "engine/async/Life.h"
#include "engine/core/Event.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace Cretavale::Catalogue
{
struct SkinConfig;
class DinossaurConfig;
} // namespace Cretavale::Catalogue

namespace Cretavale::Upgrades
{
class DinoUpgradeService;
}

namespace Cretavale::Cosmetics
{

// The skins each dinosaur can wear (the skin configurations of its catalogue entry): acquired by buying the skin
// upgrade of the research timeline or by parts, the one chosen, and which are new. The first skin a dinosaur
// acquires opens the skin feature for it and adds FirstSkinUnlockedIncomeBonus to its income. Registered under its
// own type and under Catalogue::ISkinService by the start. Main thread only.
class SkinService final : public DinoCosmeticsService, public Catalogue::ISkinService
{
public:
    // Loads the acquisition table, then the choice table.
    static engine::Task<std::shared_ptr<SkinService>>
    NewAsync(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
             std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig = nullptr,
             std::shared_ptr<Upgrades::DinoUpgradeService> upgrades = nullptr);
    // Listens to the upgrade service's acquisitions from here on (std::logic_error without one).
    SkinService(std::shared_ptr<SkinAcquisitionSave> acquisitions, std::shared_ptr<DinoActiveSkinSave> choices,
                std::shared_ptr<Upgrades::DinoUpgradeService> upgrades,
                std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig = nullptr);

    // The dinosaur has at least one acquired skin.
    bool IsFeatureAvailable(int32_t dinoId) const override;
    int GetFirstCosmeticIncomeBonus(int32_t dinoId) const override;

    // Adds parts; once they reach the parts required the skin is unlocked. A skin whose part key is not in
    // "DinoCosmetics" keeps its parts and is never unlocked by them. Nothing for an amount below 1.
    void AddSkinAcquisitionProgress(int32_t dinoId, const std::string& skinId, int amount);
    // Acquires the skin (new); the dinosaur's first raises OnFeatureUnlocked and recomputes the museum income;
    // then OnSkinAcquired. A skin already acquired, or one the dinosaur does not have, is not unlocked: false.
    bool UnlockSkin(int32_t dinoId, const std::string& skinId);

    // The saved choice, else the default.
    std::string GetActiveSkin(int32_t dinoId) const;
    // Saves the choice, clears the skin's new state, raises OnSkinChanged.
    void SetActiveSkin(int32_t dinoId, const std::string& skinId);
    // The first skin marked default; throws std::runtime_error when there is none.
    std::string GetDefaultSkin(int32_t dinoId) const;
    // Throws std::runtime_error for a skin the dinosaur does not have.
    bool GetIsSkinDefault(int32_t dinoId, const std::string& skinId) const;
    // The bone materials by rarity (poor, average, superb); throws std::runtime_error for an unknown skin.
    std::vector<std::shared_ptr<engine::Material>> GetSkinMaterials(int32_t dinoId, const std::string& skinId) const;
    // Every skin of the dinosaur, in catalogue order.
    std::vector<std::string> GetAllSkins(int32_t dinoId) const;
    std::vector<std::string> GetAllAcquiredSkins(int32_t dinoId) const;

    bool IsSkinAcquired(const std::string& skinId) const { return acquisitions_->IsAcquired(skinId); }
    bool IsSkinNew(const std::string& skinId) const { return acquisitions_->IsNew(skinId); }
    void RemoveNewSkinState(const std::string& skinId) { acquisitions_->RemoveNewState(skinId); }
    int GetSkinAcquisitionProgress(const std::string& skinId) const { return acquisitions_->GetProgress(skinId); }
    // Some acquired skin of the dinosaur is new.
    bool HasNewSkinInDino(int32_t dinoId) const { return acquisitions_->HasNew(dinoId); }

    bool AlertVisibility() const { return alertVisibility_; }
    void SetSkinAlertVisibility(bool visible);

    engine::Event<int32_t, const std::string&> OnSkinChanged;
    engine::Event<int32_t, const std::string&> OnSkinAcquired;
    engine::Event<int32_t> OnFeatureUnlocked;
    engine::Event<bool> OnAlertVisibilityChanged;

    const engine::LifePtr& Life() const { return life_.Life(); }

private:
    void OnUpgradeAcquired(const std::string& upgradeId, int32_t dinoId);
    std::shared_ptr<const Catalogue::DinossaurConfig> Dino(int32_t dinoId) const;
    std::string DinoName(int32_t dinoId) const;

    std::shared_ptr<SkinAcquisitionSave> acquisitions_;
    std::shared_ptr<DinoActiveSkinSave> choices_;
    std::shared_ptr<Upgrades::DinoUpgradeService> upgrades_;
    bool alertVisibility_ = true;
    engine::Subscription upgradeAcquired_;
    engine::LifeOwner life_;
};

} // namespace Cretavale::Cosmetics
