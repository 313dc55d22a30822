#pragma once

#include "collection/catalogue/DinossaurConfig.h"
#include "collection/pedestals/DinosaurDisplay.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class SkinnedMeshRenderer;
struct Material;
} // namespace engine
namespace Cretavale::Pedestals
{
class PedestalQualitySelector;
}
namespace engine
{
struct SkeletonLayout;
}

namespace Cretavale::CollectionScreens
{

// A dinosaur's skeleton on its pedestal, as the museum, the lab's reveal and the skeleton viewer show it: one mesh
// per bone (named after it), each bone the player has not found drawn with the invisible material "Skeleton Empty",
// each revealed one in the material of its rarity. The pedestal model of the dinosaur's current pedestal type shows.
class DinossaurSlot final : public Pedestals::DinosaurSlotView
{
public:
    static constexpr const char* InvisibleMaterialName = "Skeleton Empty";

    // Set where the slot is built; the skeleton is built from the dinosaur's layout under the slot when unset.
    engine::GameObject* dinossaurSkeleton = nullptr;
    Pedestals::PedestalQualitySelector* pedestalQualitySelector = nullptr; // found among the children when unset

    std::shared_ptr<const Catalogue::DinossaurConfig> dinossaurConfig;
    std::vector<engine::SkinnedMeshRenderer*> fossilsMesh;
    std::shared_ptr<engine::Material> invisibleMaterial;

    void Init(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig) override;
    // Every bone mesh invisible, then each revealed fossil's meshes (every mesh of its bone's name) in the material
    // of its rarity.
    void UpdateDinossaur();
    void UpdatePedestal();
    void SetPedestalVisible(bool visible);
    // The first mesh of the fossil's bone: its rarity's material when enabling (unchanged when the dinosaur has
    // none for it), with the effect played at the bone when one is given; the invisible material when disabling.
    // A bone without a mesh: nothing.
    void ToggleFossil(const Inventory::FossilData& fossil, bool enable, engine::GameObject* effect = nullptr);
    // A pooled copy of the effect at the middle of the mesh, left where it stands under its pool.
    static engine::GameObject* ShowVfxAtFossil(engine::GameObject& effect, engine::SkinnedMeshRenderer& mesh);
    // Where visitors look: the bone of a revealed fossil picked at random (each alike), the skeleton when no mesh
    // carries that bone or nothing is revealed.
    engine::GameObject* GetRandomFossilCenter();

    // The sparkle over a dinosaur with rewards waiting on its museum object, sized to its footprint; made once.
    engine::GameObject* completedVfxPrefab = nullptr; // a built-in sparkle when unset
    void TryShowCompletedVfx();
    void RemoveCompletedVfx();
    engine::GameObject* CompletedVfx() const { return completedVfx_; }
    // The museum's object rewards of a dinosaur (by its balance name): waiting ones show the sparkle while the
    // dinosaur has a rarity, paid ones take it away. The slot follows the reward store while it is enabled, and
    // Init shows the sparkle for rewards already waiting.
    void OnRewardUpdated(const std::string& objectId);
    void OnRewardDeleted(const std::string& objectId);

    int32_t DinoId() const { return dinossaurConfig ? dinossaurConfig->id : -1; }
    std::string GetFossilId() const { return dinossaurConfig ? dinossaurConfig->dinossaurName : ""; }
    bool IsInitialized() const { return isInitialized; }
    // The meshes named like a bone.
    std::vector<engine::SkinnedMeshRenderer*> MeshesOf(const std::string& bone) const;

    // The skin and the pose the skeleton wears: the dinosaur's active ones when it owns them, its defaults
    // otherwise, so a cosmetic it does not have never shows. A skin puts its material of each bone's rarity on the
    // revealed bones; a pose lays the skeleton out again. Both follow the services' change events while shown.
    void SetSkin(int32_t dinoId, const std::string& skinId);
    void SetPose(int32_t dinoId, const std::string& poseId);
    const std::string& ShownSkin() const { return shownSkin_; }
    const std::string& ShownPose() const { return shownPose_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpgradeAcquired(const std::string& upgradeId, int32_t dinoId);
    void BuildSkeleton(const engine::SkeletonLayout& layout);
    // The material of a revealed bone of that rarity: the shown skin's, else the dinosaur's own.
    std::shared_ptr<engine::Material> BoneMaterial(Inventory::FossilRarity rarity) const;

    engine::GameObject* completedVfx_ = nullptr;
    bool isInitialized = false;
    bool ownSkeleton_ = false;
    std::string shownSkin_;
    std::string shownPose_;
    std::vector<std::shared_ptr<engine::Material>> skinMaterials_;
    engine::Subscription upgradeAcquired_;
    engine::Subscription skinChanged_;
    engine::Subscription poseChanged_;
    engine::Subscription rewardUpdated_;
    engine::Subscription rewardDeleted_;
};

// The material a missing bone is drawn with.
std::shared_ptr<engine::Material> SkeletonEmptyMaterial();

} // namespace Cretavale::CollectionScreens
