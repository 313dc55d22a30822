/*
 * Shows one dinosaur's skeleton on its pedestal, with the bones the player owns visible and the
 * others hidden by an invisible material. Init takes the configuration, adopts or builds the
 * skeleton, then applies the current pose and skin. UpdateDinossaur is the shared repaint that
 * Init, a skin change and a pose change end in, and it does nothing before Init has run. While
 * enabled, the slot listens to the upgrade, skin, pose and reward services, and its handlers drop
 * events meant for another dinosaur.
 */
#include "collection-screens/DinossaurSlot.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/cosmetics/PoseService.h"
#include "collection/cosmetics/SkinService.h"
#include "collection/inventory/InventoryService.h"
#include "collection/pedestals/PedestalQualitySelector.h"
#include "collection/pedestals/PedestalService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/meshes/SkeletonModel.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/GameServices.h"
#include "framework/utility/PoolManager.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/grid/MuseumObjectRewardPersistence.h"

#include <algorithm>

namespace Cretavale::CollectionScreens
{

using ServiceLocator::GameServices;

std::shared_ptr<engine::Material> SkeletonEmptyMaterial()
{
    // Created on the first call and then shared by all slots, so a change to this material would
    // show in each of them.
    static const auto material =
        engine::Material::Create(DinossaurSlot::InvisibleMaterialName, {1, 1, 1, 0}, engine::Material::Shader::Invisible);
    return material;
}

void DinossaurSlot::Init(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig)
{
    dinossaurConfig = std::move(dinoConfig);
    if (!dinossaurConfig)
        return;
    invisibleMaterial = SkeletonEmptyMaterial();
    // A selector assigned beforehand is kept; the search is only for a slot without one.
    if (!pedestalQualitySelector)
        pedestalQualitySelector = gameObject().GetComponentInChildren<Pedestals::PedestalQualitySelector>(true);
    // A skeleton assigned beforehand is used as it is. Only one built here sets ownSkeleton_,
    // which SetPose requires before it replaces anything.
    if (dinossaurSkeleton)
        fossilsMesh = dinossaurSkeleton->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    else
    {
        ownSkeleton_ = true;
        BuildSkeleton(dinossaurConfig->skeleton);
    }
    // Set before the pose and the skin, because both end in UpdateDinossaur, which returns at once
    // on an uninitialized slot.
    isInitialized = true;
    auto poses = GameServices::GetService<Cosmetics::PoseService>();
    auto skins = GameServices::GetService<Cosmetics::SkinService>();
    if (poses && !dinossaurConfig->poseConfigs.empty())
        SetPose(dinossaurConfig->id, poses->GetCurrentPose(dinossaurConfig->id));
    if (skins && !dinossaurConfig->skinConfigs.empty())
        SetSkin(dinossaurConfig->id, skins->GetActiveSkin(dinossaurConfig->id));
    // Still needed after the two calls above: a dinosaur without poses and skins, or a SetPose
    // that returned early, has not been painted yet.
    UpdateDinossaur();
    // Rewards stored before this slot began to listen raise no new event for it, so they are
    // looked up here and handled as if the event had just come.
    if (auto rewards = GameServices::GetService<Museum::IMuseumObjectRewardPersistence>();
        rewards && rewards->HasRewardsForObject(dinossaurConfig->dinossaurName))
        OnRewardUpdated(dinossaurConfig->dinossaurName);
}

// Replaces the skeleton and collects its renderers. The new bones carry whatever materials they
// were built with, so the caller has to run UpdateDinossaur afterwards, as Init and SetPose do.
void DinossaurSlot::BuildSkeleton(const engine::SkeletonLayout& layout)
{
    if (dinossaurSkeleton)
        engine::GameObject::Destroy(dinossaurSkeleton);
    dinossaurSkeleton = layout.bones.empty() ? nullptr : engine::BuildSkeleton(layout, &gameObject(), {});
    // The old entries point into the skeleton just destroyed. An empty layout leaves no skeleton
    // and an empty list.
    fossilsMesh.clear();
    if (dinossaurSkeleton)
        fossilsMesh = dinossaurSkeleton->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
}

std::shared_ptr<engine::Material> DinossaurSlot::BoneMaterial(Inventory::FossilRarity rarity) const
{
    // The rarity's number is the index into the skin's materials. With two materials in the list,
    // a rarity numbered 2 fails 2 < 2 and gets the configuration's own material, as do NONE and an
    // empty entry. The configuration must be set before this is called.
    const auto index = static_cast<size_t>(rarity);
    if (rarity != Inventory::FossilRarity::NONE && index < skinMaterials_.size() && skinMaterials_[index])
        return skinMaterials_[index];
    return dinossaurConfig->MaterialOf(rarity);
}

void DinossaurSlot::SetSkin(int32_t dinoId, const std::string& skinId)
{
    auto skins = GameServices::GetService<Cosmetics::SkinService>();
    if (!dinossaurConfig || dinoId != dinossaurConfig->id || !skins)
        return;
    try
    {
        std::string shown = skinId;
        if (!skins->GetIsSkinDefault(dinoId, shown) && !skins->IsSkinAcquired(shown))
            shown = skins->GetDefaultSkin(dinoId); // never a skin the dinosaur does not have
        // For the default skin the list stays empty, which makes BoneMaterial fall back to the
        // configuration's materials.
        skinMaterials_.clear();
        if (!skins->GetIsSkinDefault(dinoId, shown))
            skinMaterials_ = skins->GetSkinMaterials(dinoId, shown);
        // Recorded only once the materials have been fetched, since that call may throw.
        shownSkin_ = shown;
    }
    catch (const std::exception& error)
    {
        // A skin the catalogue cannot draw: the bones' own materials, and the default skin becomes the choice.
        engine::Log::Error(std::string(error.what()) + " Using default skin instead! (Skinless)");
        skinMaterials_.clear();
        shownSkin_.clear();
        // Finding the default skin can fail too. That error is only logged, so the bones are still
        // painted below with their own materials.
        try
        {
            const auto fallback = skins->GetDefaultSkin(dinoId);
            shownSkin_ = fallback;
            // Compared first, so a choice that already is the default is not set again.
            if (skins->GetActiveSkin(dinoId) != fallback)
                skins->SetActiveSkin(dinoId, fallback);
        }
        catch (const std::exception& missing)
        {
            engine::Log::Error(missing.what());
        }
    }
    UpdateDinossaur();
}

void DinossaurSlot::SetPose(int32_t dinoId, const std::string& poseId)
{
    auto poses = GameServices::GetService<Cosmetics::PoseService>();
    // A pose swaps the entire skeleton, so it is refused for one that this slot did not build.
    if (!dinossaurConfig || dinoId != dinossaurConfig->id || !poses || !ownSkeleton_)
        return;
    try
    {
        std::string shown = poseId;
        if (!poses->GetIsPoseDefault(dinoId, shown) && !poses->IsPoseAcquired(shown))
            shown = poses->GetDefaultPose(dinoId); // never a pose the dinosaur does not have
        // Spares a rebuild when the pose asked for, or the default put in its place, is already
        // standing.
        if (shown == shownPose_)
            return;
        // The layout is fetched before BuildSkeleton starts destroying anything, so if fetching
        // throws, the old skeleton stays up and shownPose_ still names its pose.
        BuildSkeleton(poses->GetPoseLayout(dinoId, shown));
        shownPose_ = shown;
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(error.what());
        return;
    }
    UpdateDinossaur();
}

// Matches the whole object name. Several renderers may share a bone's name, and an unknown bone
// gives an empty list.
std::vector<engine::SkinnedMeshRenderer*> DinossaurSlot::MeshesOf(const std::string& bone) const
{
    std::vector<engine::SkinnedMeshRenderer*> meshes;
    for (auto* mesh : fossilsMesh)
        if (mesh && mesh->gameObject().name() == bone)
            meshes.push_back(mesh);
    return meshes;
}

void DinossaurSlot::UpdateDinossaur()
{
    if (!isInitialized)
        return;
    UpdatePedestal();
    // Hiding everything first means a bone whose fossil is no longer owned disappears. Without an
    // inventory the skeleton stays fully hidden.
    for (auto* mesh : fossilsMesh)
        if (mesh)
            mesh->SetSharedMaterial(invisibleMaterial);
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    if (!inventory)
        return;
    // If two owned fossils name the same bone, the later one in the list decides its material.
    for (const auto& fossil : inventory->GetOwnedFossils(false, true, dinossaurConfig->id))
    {
        auto material = BoneMaterial(fossil->Rarity());
        // A rarity without a material leaves its bone hidden.
        if (!material)
            continue;
        for (auto* mesh : MeshesOf(fossil->Fossil().value_or("")))
            mesh->SetSharedMaterial(material);
    }
}

void DinossaurSlot::UpdatePedestal()
{
    if (!pedestalQualitySelector || !dinossaurConfig)
        return;
    auto pedestals = GameServices::GetService<Pedestals::PedestalService>();
    // Wood stands in when there is no pedestal service to ask.
    pedestalQualitySelector->SetPedestalByType(pedestals ? pedestals->GetCurrentPedestalType(dinossaurConfig->id)
                                                         : Pedestals::PedestalType::WOOD);
}

void DinossaurSlot::SetPedestalVisible(bool visible)
{
    if (pedestalQualitySelector)
        pedestalQualitySelector->gameObject().SetActive(visible);
}

// Shows or hides a single bone without touching the inventory, so the next UpdateDinossaur
// overrides it. Unlike that repaint, it changes only the first renderer with the bone's name.
void DinossaurSlot::ToggleFossil(const Inventory::FossilData& fossil, bool enable, engine::GameObject* effect)
{
    auto meshes = MeshesOf(fossil.Fossil().value_or(""));
    if (meshes.empty())
        return;
    if (!enable)
    {
        meshes.front()->SetSharedMaterial(invisibleMaterial);
        return;
    }
    if (effect)
        ShowVfxAtFossil(*effect, *meshes.front());
    // Without a configuration or a material the bone keeps its present look, although the effect
    // has already been spawned.
    if (auto material = dinossaurConfig ? BoneMaterial(fossil.Rarity()) : nullptr)
        meshes.front()->SetSharedMaterial(material);
}

engine::GameObject* DinossaurSlot::ShowVfxAtFossil(engine::GameObject& effect, engine::SkinnedMeshRenderer& mesh)
{
    auto* spawned = Utility::PoolManager::SpawnObject(&effect);
    if (!spawned)
        return nullptr;
    auto* formerParent = spawned->parent();
    auto& bone = mesh.gameObject();
    // The bone is a parent only for the moment, to turn the mesh's centre into a world position;
    // the effect then returns to its former parent and does not follow the bone.
    spawned->SetParent(&bone);
    const auto scale = bone.transform().localScale;
    const auto centre = mesh.sharedMesh ? mesh.sharedMesh->bounds.center : engine::Vector3{};
    // Cancels the bone's own scale, which the parent link multiplies in again: a centre at x = 2
    // under a scale of 4 becomes 0.5, and 0.5 * 4 is 2. An axis scaled to zero is left undivided.
    auto divided = [](float value, float by) { return by != 0 ? value / by : value; };
    spawned->transform().localPosition = {divided(centre.x, scale.x), divided(centre.y, scale.y),
                                          divided(centre.z, scale.z)};
    // Read before the parent changes and written back after, since the local position means
    // another place under another parent.
    const auto world = spawned->transform().position();
    spawned->SetParent(formerParent);
    spawned->transform().SetPosition(world);
    return spawned;
}

engine::GameObject* DinossaurSlot::GetRandomFossilCenter()
{
    // The fallback for each failure below: the skeleton, or the slot's own object without one, so
    // the result is never null.
    engine::GameObject* skeleton = dinossaurSkeleton ? dinossaurSkeleton : &gameObject();
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    if (!inventory || !dinossaurConfig)
        return skeleton;
    const auto revealed = inventory->GetOwnedFossils(false, true, dinossaurConfig->id);
    if (revealed.empty())
        return skeleton;
    // The list is not empty here. Five fossils ask for Range(0, 5), and the index has to stay
    // within 0 to 4.
    const auto& fossil = revealed[static_cast<size_t>(
        engine::Random::Shared().Range(0, static_cast<int32_t>(revealed.size())))];
    const auto meshes = MeshesOf(fossil->Fossil().value_or(""));
    if (meshes.empty())
        return skeleton;
    auto* root = meshes.front()->rootBone.Get();
    // Prefers the renderer's root bone, and takes the renderer's own object when there is none.
    return root ? root : &meshes.front()->gameObject();
}

void DinossaurSlot::TryShowCompletedVfx()
{
    // Repeated reward updates keep the one effect instead of stacking new ones.
    if (completedVfx_ || !dinossaurConfig)
        return;
    if (completedVfxPrefab)
        completedVfx_ = engine::GameObject::Instantiate(*completedVfxPrefab, &gameObject());
    else
    {
        completedVfx_ = engine::GameObject::Create("CompletedVfx", &gameObject());
        auto* sparkle = completedVfx_->AddComponent<engine::ParticleSystem>();
        sparkle->main.startColor = {1, 0.85f, 0.35f, 1};
        sparkle->main.startLifetime = 1.6f;
        sparkle->main.startSpeed = 0.6f;
        sparkle->emission.rateOverTime = 14;
        sparkle->shape = engine::ParticleSystem::Shape::Sphere;
    }
    if (!completedVfx_)
        return;
    // Sized to the dinosaur's footprint on the museum grid: a wider animal sparkles over more cells.
    Museum::Vector3Int dimensions{1, 1, 1};
    if (auto caches = GameServices::GetService<Museum::MuseumDinoConfigCache>())
        if (auto museumDino = caches->GetConfig(dinossaurConfig->dinossaurName))
            dimensions = museumDino->Dimensions();
    // The longer ground side counts and the height y is ignored. A 3 by 2 dinosaur gives 3, hence
    // a radius of 1.5 and a particle size of 0.36. The 1 is the floor, and also the result when no
    // museum configuration is found.
    const float footprint = static_cast<float>(std::max({dimensions.x, dimensions.z, 1}));
    for (auto* particles : completedVfx_->GetComponentsInChildren<engine::ParticleSystem>(true))
    {
        particles->shapeRadius = footprint * 0.5f;
        particles->main.startSize = 0.12f * footprint;
    }
}

void DinossaurSlot::RemoveCompletedVfx()
{
    if (completedVfx_)
        engine::GameObject::Destroy(completedVfx_);
    // Cleared so that TryShowCompletedVfx can make the effect again for a later reward.
    completedVfx_ = nullptr;
}

void DinossaurSlot::OnRewardUpdated(const std::string& objectId)
{
    if (!dinossaurConfig || objectId != dinossaurConfig->dinossaurName)
        return;
    auto fossils = Catalogue::DinossaurFossilManager::Instance();
    // A rarity of NONE shows no effect, even with a reward waiting.
    if (fossils && fossils->GetDinossaurRarity(dinossaurConfig->id) != Inventory::FossilRarity::NONE)
        TryShowCompletedVfx();
}

void DinossaurSlot::OnRewardDeleted(const std::string& objectId)
{
    if (dinossaurConfig && objectId == dinossaurConfig->dinossaurName)
        RemoveCompletedVfx();
}

void DinossaurSlot::OnEnable()
{
    // Events are not heard while the slot is disabled, so the bones and the pedestal are brought
    // up to date first. On a slot not yet initialized this does nothing.
    UpdateDinossaur();
    if (auto upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>())
        upgradeAcquired_ = upgrades->OnUpgradeAcquired.Subscribe(
            [this](const std::string& upgradeId, int32_t dinoId) { OnUpgradeAcquired(upgradeId, dinoId); });
    // The listeners capture `this`, so the subscriptions must not outlast the slot; OnDisable
    // empties them.
    if (auto skins = GameServices::GetService<Cosmetics::SkinService>())
        skinChanged_ = skins->OnSkinChanged.Subscribe([this](int32_t dinoId, const std::string& skinId)
                                                      { SetSkin(dinoId, skinId); });
    if (auto poses = GameServices::GetService<Cosmetics::PoseService>())
        poseChanged_ = poses->OnPoseChanged.Subscribe([this](int32_t dinoId, const std::string& poseId)
                                                      { SetPose(dinoId, poseId); });
    if (auto rewards = GameServices::GetService<Museum::IMuseumObjectRewardPersistence>())
    {
        rewardUpdated_ = rewards->OnRewardUpdated().Subscribe([this](const std::string& id) { OnRewardUpdated(id); });
        rewardDeleted_ = rewards->OnRewardDeleted().Subscribe([this](const std::string& id) { OnRewardDeleted(id); });
    }
}

void DinossaurSlot::OnDisable()
{
    upgradeAcquired_ = {};
    skinChanged_ = {};
    poseChanged_ = {};
    rewardUpdated_ = {};
    rewardDeleted_ = {};
}

void DinossaurSlot::OnUpgradeAcquired(const std::string& upgradeId, int32_t dinoId)
{
    if (!dinossaurConfig || dinoId != dinossaurConfig->id)
        return;
    // Of the upgrade kinds only a pedestal changes the slot here; an id the configuration does not
    // know gives null and is ignored.
    if (const auto* upgrade = dinossaurConfig->FindUpgrade(upgradeId);
        upgrade && upgrade->type == Catalogue::UpgradeType::Pedestal)
        UpdatePedestal();
}

} // namespace Cretavale::CollectionScreens
