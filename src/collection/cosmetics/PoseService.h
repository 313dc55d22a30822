#pragma once

#include "collection/catalogue/DinoIncomeSources.h"
#include "collection/cosmetics/CosmeticsSaves.h"
#include "collection/cosmetics/DinoCosmeticsService.h"
#include "engine/async/Life.h"
#include "engine/core/Event.h"
#include "engine/meshes/SkeletonModel.h"

#include <memory>
#include <string>
#include <vector>

namespace Cretavale::Catalogue
{
struct PoseConfig;
class DinossaurConfig;
} // namespace Cretavale::Catalogue

namespace Cretavale::Upgrades
{
class DinoUpgradeService;
}

namespace Cretavale::Cosmetics
{

// The poses each dinosaur can stand in (the pose configurations of its catalogue entry): acquired by buying a
// pose upgrade of the research timeline or by parts from amber, the one chosen, and which are new. The pose
// feature is open for a dinosaur once it has a pose upgrade; it adds FirstPoseUnlockedIncomeBonus to its income.
// Registered under its own type and under Catalogue::IPoseService by the start. Main thread only.
class PoseService final : public DinoCosmeticsService, public Catalogue::IPoseService
{
public:
    // Loads the acquisition table, then the choice table.
    static engine::Task<std::shared_ptr<PoseService>>
    NewAsync(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
             std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig = nullptr,
             std::shared_ptr<Upgrades::DinoUpgradeService> upgrades = nullptr);
    // Listens to the upgrade service's acquisitions from here on (std::logic_error without one).
    PoseService(std::shared_ptr<PoseAcquisitionSave> acquisitions, std::shared_ptr<DinoPoseSave> choices,
                std::shared_ptr<Upgrades::DinoUpgradeService> upgrades,
                std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig = nullptr);

    // The dinosaur has acquired at least one upgrade of kind PoseFeature.
    bool IsPoseFeatureAvailable(int32_t dinoId) const;
    bool IsFeatureAvailable(int32_t dinoId) const override { return IsPoseFeatureAvailable(dinoId); }
    int GetFirstCosmeticIncomeBonus(int32_t dinoId) const override;

    // Adds parts; once they reach the parts required the pose is unlocked. A pose whose part key is not in
    // "DinoCosmetics" keeps its parts and is never unlocked by them. Nothing for an amount below 1.
    void AddPoseAcquisitionProgress(int32_t dinoId, const std::string& poseId, int amount);
    // Acquires the pose (new), raises OnPoseAcquired and recomputes the museum income. A pose already acquired, or
    // one the dinosaur does not have, is not unlocked: false.
    bool UnlockPose(int32_t dinoId, const std::string& poseId);

    // The saved choice, else the default.
    std::string GetCurrentPose(int32_t dinoId) const;
    // Saves the choice, clears the pose's new state, raises OnPoseChanged.
    void SetCurrentPose(int32_t dinoId, const std::string& poseId);
    // The first pose marked default; throws std::runtime_error when there is none.
    std::string GetDefaultPose(int32_t dinoId) const;
    // Throws std::runtime_error for a pose the dinosaur does not have.
    bool GetIsPoseDefault(int32_t dinoId, const std::string& poseId) const;
    // The animation of the pose whose id matches ignoring case; throws std::runtime_error when none does.
    std::string GetPoseAnimation(int32_t dinoId, const std::string& poseId) const;
    // The skeleton as the pose lays it out (the same match); throws std::runtime_error when none does.
    engine::SkeletonLayout GetPoseLayout(int32_t dinoId, const std::string& poseId) const;
    // Every pose of the dinosaur, in catalogue order.
    std::vector<std::string> GetAllPoses(int32_t dinoId) const;
    std::vector<std::string> GetAllAcquiredPoses(int32_t dinoId) const;
    // The pose the dinosaur's first pose-feature upgrade unlocks; throws std::runtime_error ("Dino does not have a
    // pose upgrade!") when it has none.
    std::string GetDinoPoseWhenUnlockPoseFeature(int32_t dinoId) const;

    bool IsPoseAcquired(const std::string& poseId) const { return acquisitions_->IsAcquired(poseId); }
    bool IsPoseNew(const std::string& poseId) const { return acquisitions_->IsNew(poseId); }
    void RemoveNewPoseState(const std::string& poseId) { acquisitions_->RemoveNewState(poseId); }
    int GetPoseAcquisitionProgress(const std::string& poseId) const { return acquisitions_->GetProgress(poseId); }
    // Some acquired pose of the dinosaur is new.
    bool HasNewPoseInDino(int32_t dinoId) const { return acquisitions_->HasNew(dinoId); }

    bool AlertVisibility() const { return alertVisibility_; }
    void SetPoseAlertVisibility(bool visible);

    engine::Event<int32_t, const std::string&> OnPoseChanged;
    engine::Event<int32_t, const std::string&> OnPoseAcquired;
    engine::Event<bool> OnAlertVisibilityChanged;

    const engine::LifePtr& Life() const { return life_.Life(); }

private:
    void OnUpgradeAcquired(const std::string& upgradeId, int32_t dinoId);
    std::shared_ptr<const Catalogue::DinossaurConfig> Dino(int32_t dinoId) const;
    const Catalogue::PoseConfig* FindPoseIgnoringCase(const Catalogue::DinossaurConfig& dino,
                                                      const std::string& poseId) const;
    std::string DinoName(int32_t dinoId) const;

    std::shared_ptr<PoseAcquisitionSave> acquisitions_;
    std::shared_ptr<DinoPoseSave> choices_;
    std::shared_ptr<Upgrades::DinoUpgradeService> upgrades_;
    bool alertVisibility_ = true;
    engine::Subscription upgradeAcquired_;
    engine::LifeOwner life_;
};

} // namespace Cretavale::Cosmetics
