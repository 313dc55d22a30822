#include "collection-screens/DinossaurSlot.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/InventoryService.h"
#include "collection/pedestals/PedestalQualitySelector.h"
#include "collection/pedestals/PedestalService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "engine/core/GameObject.h"
#include "engine/meshes/SkeletonModel.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/GameServices.h"

namespace Cretavale::CollectionScreens
{

using ServiceLocator::GameServices;

std::shared_ptr<engine::Material> SkeletonEmptyMaterial()
{
    static const auto material =
        engine::Material::Create(DinossaurSlot::InvisibleMaterialName, {1, 1, 1, 0}, engine::Material::Shader::Invisible);
    return material;
}

void DinossaurSlot::Init(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig)
{
    dinossaurConfig = std::move(dinoConfig);
    if (!dinossaurConfig)
        return;
    if (!dinossaurSkeleton && !dinossaurConfig->skeleton.bones.empty())
        dinossaurSkeleton = engine::BuildSkeleton(dinossaurConfig->skeleton, &gameObject(), {});
    fossilsMesh.clear();
    if (dinossaurSkeleton)
        fossilsMesh = dinossaurSkeleton->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    invisibleMaterial = SkeletonEmptyMaterial();
    if (!pedestalQualitySelector)
        pedestalQualitySelector = gameObject().GetComponentInChildren<Pedestals::PedestalQualitySelector>(true);
    isInitialized = true;
    UpdateDinossaur();
}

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
    for (auto* mesh : fossilsMesh)
        if (mesh)
            mesh->SetSharedMaterial(invisibleMaterial);
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    if (!inventory)
        return;
    for (const auto& fossil : inventory->GetOwnedFossils(false, true, dinossaurConfig->id))
    {
        auto material = dinossaurConfig->MaterialOf(fossil->Rarity());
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
    pedestalQualitySelector->SetPedestalByType(pedestals ? pedestals->GetCurrentPedestalType(dinossaurConfig->id)
                                                         : Pedestals::PedestalType::WOOD);
}

void DinossaurSlot::SetPedestalVisible(bool visible)
{
    if (pedestalQualitySelector)
        pedestalQualitySelector->gameObject().SetActive(visible);
}

void DinossaurSlot::ToggleFossil(const Inventory::FossilData& fossil, bool enable)
{
    auto meshes = MeshesOf(fossil.Fossil().value_or(""));
    if (meshes.empty())
        return;
    if (!enable)
    {
        meshes.front()->SetSharedMaterial(invisibleMaterial);
        return;
    }
    if (auto material = dinossaurConfig ? dinossaurConfig->MaterialOf(fossil.Rarity()) : nullptr)
        meshes.front()->SetSharedMaterial(material);
}

void DinossaurSlot::OnEnable()
{
    UpdateDinossaur();
    if (auto upgrades = GameServices::GetService<Upgrades::DinoUpgradeService>())
        upgradeAcquired_ = upgrades->OnUpgradeAcquired.Subscribe(
            [this](const std::string& upgradeId, int32_t dinoId) { OnUpgradeAcquired(upgradeId, dinoId); });
}

void DinossaurSlot::OnDisable() { upgradeAcquired_ = {}; }

void DinossaurSlot::OnUpgradeAcquired(const std::string& upgradeId, int32_t dinoId)
{
    if (!dinossaurConfig || dinoId != dinossaurConfig->id)
        return;
    if (const auto* upgrade = dinossaurConfig->FindUpgrade(upgradeId);
        upgrade && upgrade->type == Catalogue::UpgradeType::Pedestal)
        UpdatePedestal();
}

} // namespace Cretavale::CollectionScreens
