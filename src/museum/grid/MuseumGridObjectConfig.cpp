/*
 * Builds the look and the cell footprint of one museum object under a pivot that can be turned.
 * Init makes a marker for each covered cell, then either a pedestal carrying a scaled skeleton or
 * a decoration. The footprint lives as integer offsets on the markers, is read into a list on
 * first use and is turned by Rotate apart from the pivot. Skeletons and decorations share meshes
 * through a static map of weak references, which lets a mesh go once no model uses it.
 */
#include "museum/grid/MuseumGridObjectConfig.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/meshes/Primitives.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/GameServices.h"
#include "collection/cosmetics/PoseService.h"
#include "collection/cosmetics/SkinService.h"
#include "museum/grid/PedestalLayout.h"

#include <algorithm>
#include <limits>

namespace Cretavale::Museum
{

using engine::GameObject;
using engine::Vector3;

namespace
{

constexpr float PedestalHeight = 0.35f;

std::shared_ptr<engine::Material> BoneMaterial()
{
    static const auto material = engine::Material::Create("MuseumBone", {0.90f, 0.86f, 0.74f, 1});
    return material;
}

std::shared_ptr<engine::Material> PedestalMaterial()
{
    static const auto material = engine::Material::Create("MuseumPedestal", {0.55f, 0.52f, 0.50f, 1});
    return material;
}

std::shared_ptr<engine::Material> TrimMaterial()
{
    static const auto material = engine::Material::Create("MuseumPedestalTrim", {0.36f, 0.33f, 0.31f, 1});
    return material;
}

std::shared_ptr<engine::Material> PlaqueMaterial()
{
    static const auto material = engine::Material::Create("MuseumPedestalPlaque", {0.52f, 0.34f, 0.18f, 1});
    return material;
}

std::shared_ptr<engine::Material> RockMaterial()
{
    static const auto material = engine::Material::Create("MuseumPedestalRock", {0.63f, 0.55f, 0.44f, 1});
    return material;
}

std::shared_ptr<engine::Material> GlowMaterial()
{
    static const auto material = engine::Material::Create("MuseumPedestalGlow", {0.98f, 0.93f, 0.72f, 1});
    return material;
}

std::shared_ptr<engine::Material> AlertMaterial()
{
    static const auto material = engine::Material::Create("MuseumPedestalAlert", {1.0f, 0.76f, 0.1f, 1});
    return material;
}

// One material per decoration kind, shared by its copies.
std::shared_ptr<engine::Material> DecorationMaterial(const MuseumObjectConfig& config)
{
    // The references are weak, so a material is released when the last decoration using it goes,
    // while its entry stays. A new id gets an empty entry below, and lock() then yields null just
    // as for an expired one.
    static std::map<std::string, std::weak_ptr<engine::Material>> materials;
    auto& shared = materials[config.Id()];
    auto material = shared.lock();
    if (!material || material->color != config.color)
    {
        material = engine::Material::Create(config.Id(), config.color);
        shared = material;
    }
    return material;
}

// The box the layout's bones span, from their positions (parents' offsets added) and half their sizes; turns
// are left out, which is near enough to frame a skeleton on its pedestal.
struct Extent
{
    // The box starts inside out so that the first bone sets both ends. A layout without bones
    // leaves it that way, which is why UpdateDinossaur returns before measuring one.
    Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
    Vector3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                -std::numeric_limits<float>::max()};
};

Extent ExtentOf(const engine::SkeletonLayout& layout)
{
    Extent extent;
    // Positions found so far, by bone name. A parent has to come before its children in the
    // layout, because one not found here adds no offset. A root at y 1 with a child at y 0.5 puts
    // the child at 1.5.
    std::map<std::string, Vector3> at;
    for (const auto& bone : layout.bones)
    {
        Vector3 base;
        if (auto it = at.find(bone.parent); !bone.parent.empty() && it != at.end())
            base = it->second;
        const Vector3 p = base + bone.position;
        at[bone.name] = p;
        // The largest side counts on all three axes: a bone of 0.2 x 1 x 0.2 reaches 0.5 from its
        // centre each way, so it still fits after a quarter turn.
        const float half = std::max({bone.size.x, bone.size.y, bone.size.z}) / 2;
        extent.min = {std::min(extent.min.x, p.x - half), std::min(extent.min.y, p.y - half),
                      std::min(extent.min.z, p.z - half)};
        extent.max = {std::max(extent.max.x, p.x + half), std::max(extent.max.y, p.y + half),
                      std::max(extent.max.z, p.z + half)};
    }
    return extent;
}

// The model of a layout under `parent`, its meshes shared by every model of the same layout (by the layout's and
// the part's names), so that the window draws the copies of a skeleton or a decoration as one instanced draw each.
engine::GameObject* BuildSharedModel(const engine::SkeletonLayout& layout, engine::GameObject* parent,
                                     std::shared_ptr<engine::Material> material)
{
    static std::map<std::string, std::weak_ptr<engine::Mesh>> meshes;
    GameObject* model = engine::BuildSkeleton(layout, parent, {.material = std::move(material), .colliders = false});
    for (auto* part : model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    {
        // The first model built for a name lends its mesh to the map; later ones drop their own
        // and take that one. Different layouts therefore need different names, or they would show
        // the same meshes.
        auto& shared = meshes[layout.name + "/" + part->gameObject().name()];
        if (auto mesh = shared.lock())
            part->sharedMesh = mesh;
        else
            shared = part->sharedMesh;
    }
    return model;
}

} // namespace

void MuseumDinosaurSlot::Init(std::shared_ptr<const Catalogue::DinossaurConfig> dinoConfig)
{
    config_ = std::move(dinoConfig);
    UpdateDinossaur();
}

// Replaces the skeleton and fits it to the pedestal's top, whose size must be set before. With no
// config or no bones the slot ends up empty.
void MuseumDinosaurSlot::UpdateDinossaur()
{
    // The pointer is cleared along with the object, because the return below can leave without a
    // new one and Skeleton() would then hand out a destroyed object.
    if (skeleton_)
    {
        GameObject::Destroy(skeleton_);
        skeleton_ = nullptr;
    }
    if (!config_ || config_->skeleton.bones.empty())
        return;
    // Stays null without an inventory, with rarity NONE or when MaterialOf gives none; the plain
    // bone material then steps in.
    std::shared_ptr<engine::Material> material;
    auto manager = Catalogue::DinossaurFossilManager::Instance();
    if (manager->Inventory())
        if (const auto rarity = manager->GetDinossaurRarity(config_->dinossaurName);
            rarity != Catalogue::FossilRarity::NONE)
            material = config_->MaterialOf(rarity);
    if (!material)
        material = BoneMaterial();
    skeleton_ = BuildSharedModel(config_->skeleton, &gameObject(), material);
    const Extent extent = ExtentOf(config_->skeleton);
    // The floor of 0.01 prevents a division by zero below for a skeleton with no span on an axis.
    const float width = std::max(extent.max.x - extent.min.x, 0.01f);
    const float depth = std::max(extent.max.z - extent.min.z, 0.01f);
    // The smaller ratio fits both directions. On a 2 x 1 pedestal the top is 1.7 x 0.7; a skeleton
    // spanning 3.4 x 0.7 gives ratios 0.5 and 1, so it is halved. Height is not limited.
    const float scale = std::min(topWidth / width, topDepth / depth);
    skeleton_->transform().localScale = {scale, scale, scale};
    // The extent is unscaled, so the offsets are multiplied by the scale. With x from -1 to 3 at
    // scale 0.5 the shift is -0.5, which centres the skeleton, and its lowest point comes to rest
    // at the slot's y 0.
    skeleton_->transform().localPosition = {-(extent.min.x + extent.max.x) / 2 * scale, -extent.min.y * scale,
                                            -(extent.min.z + extent.max.z) / 2 * scale};
}

// Height plays no part, and a size of zero or less counts as one cell, so the result holds at
// least {0, 0, 0}. Dimensions 2 x 1 x 2 give the x, z pairs (0,0), (0,1), (1,0), (1,1).
std::vector<Vector3Int> MuseumGridObjectConfig::FootprintOf(Vector3Int dimensions)
{
    std::vector<Vector3Int> offsets;
    for (int32_t x = 0; x < std::max(dimensions.x, 1); ++x)
        for (int32_t z = 0; z < std::max(dimensions.z, 1); ++z)
            offsets.push_back({x, 0, z});
    return offsets;
}

// Markers and look are added to what is there, so one object takes one config. A null config is
// stored and builds nothing.
void MuseumGridObjectConfig::Init(std::shared_ptr<MuseumObjectConfig> config)
{
    museumObjectConfig = std::move(config);
    if (!museumObjectConfig)
        return;
    if (!pivotTransform)
        pivotTransform = &GameObject::Create("Pivot", &gameObject())->transform();
    // The markers, one per covered cell, at their cells under the pivot.
    for (const Vector3Int offset : FootprintOf(museumObjectConfig->Dimensions()))
    {
        GameObject* marker = GameObject::Create("Cell", &pivotTransform->gameObject());
        marker->transform().localPosition = {offset.x * CELL_SIZE, 0, offset.z * CELL_SIZE};
        marker->AddComponent<GridCoordinateData>()->coordinates = offset;
    }
    isListInitialized = false;
    if (museumObjectConfig->IsDecorationItem())
        BuildDecoration(*museumObjectConfig);
    else
        BuildPedestal(*museumObjectConfig);
}

void MuseumGridObjectConfig::BuildPedestal(const MuseumObjectConfig& config)
{
    const Vector3Int d = config.Dimensions();
    GameObject* look = GameObject::Create("Pedestal", &pivotTransform->gameObject());
    // The pivot is at the centre of the first cell, so the look moves half the remaining cells
    // along: 3 cells wide gives (3 - 1) * 1 / 2 = 1, the middle of cells 0, 1 and 2.
    look->transform().localPosition = {(d.x - 1) * CELL_SIZE / 2, 0, (d.z - 1) * CELL_SIZE / 2};
    BuildPedestalPieces(*look, {d.x * CELL_SIZE - 0.15f, 1, d.z * CELL_SIZE - 0.15f}, d.x >= 2);
    pedestalEffect = look->GetComponent<PedestalEffectsController>();
    auto* box = look->AddComponent<engine::BoxCollider>();
    // The box stays 0.1 short of the cells, which leaves a gap to a neighbour's box, and is at
    // least one cell high. Dimensions 2 x 0 x 1 give 1.9 x 1 x 0.9, centred at y 0.5 so that its
    // base is at 0.
    box->size = {d.x * CELL_SIZE - 0.1f, std::max(1, d.y) * CELL_SIZE, d.z * CELL_SIZE - 0.1f};
    box->center = {0, box->size.y / 2, 0};
    GameObject* slotObject = GameObject::Create("DinosaurSlot", look);
    slotObject->transform().localPosition = {0, PedestalHeight, 0};
    dinoSlot = slotObject->AddComponent<MuseumDinosaurSlot>();
    // Both sizes are set before Init, which scales the skeleton by them.
    dinoSlot->topWidth = d.x * CELL_SIZE - 0.3f;
    dinoSlot->topDepth = d.z * CELL_SIZE - 0.3f;
    if (auto dino = GetDinoConfig())
    {
        // Set before the refresh, which does nothing while the id is negative. An id the catalogue
        // lacks leaves it at -1 and the pedestal empty.
        dinoId = dino->id;
        dinoSlot->Init(dino);
        RefreshPedestalAlert();
    }
    else
        engine::Log::Error("[MuseumGridObjectConfig] The dinosaur catalogue has no " + config.Id(), "museum");
}

void MuseumGridObjectConfig::RefreshPedestalAlert()
{
    if (!pedestalEffect || dinoId < 0)
        return;
    // Either service may be absent: a missing one counts as nothing new, and without the pose
    // service the alert visibility is left as it was.
    auto poses = ServiceLocator::GameServices::GetService<Cosmetics::PoseService>();
    auto skins = ServiceLocator::GameServices::GetService<Cosmetics::SkinService>();
    if (poses)
        pedestalEffect->UpdateAlertVisibility(poses->AlertVisibility());
    pedestalEffect->SetAlert((poses && poses->HasNewPoseInDino(dinoId)) || (skins && skins->HasNewSkinInDino(dinoId)));
}

void BuildPedestalPieces(GameObject& root, Vector3 proportions, bool withPlaques)
{
    // Offset and size go on the mesh, while the returned transform is that of its holder; whatever
    // later moves, turns or scales the holder applies on top of them.
    auto piece = [](const char* name, GameObject* parent, engine::PrimitiveType type, Vector3 offset, Vector3 size,
                     std::shared_ptr<engine::Material> material)
    {
        GameObject* holder = GameObject::Create(name, parent);
        GameObject* mesh = engine::CreatePrimitive(type, std::string(name) + "Mesh", holder, std::move(material));
        // Taps on the pedestal go to the look's one box; the pieces take none.
        if (auto* collider = mesh->GetComponent<engine::Collider>())
            GameObject::Destroy(collider);
        mesh->transform().localPosition = offset;
        mesh->transform().localScale = size;
        return &holder->transform();
    };
    auto* layout = root.AddComponent<SetPedestalProportions>();
    layout->proportions = proportions;
    GameObject* variant = GameObject::Create("PedestalLook", &root);
    auto* pieces = variant->AddComponent<PedestalProportions>();
    pieces->center_t = piece("Centre", variant, engine::PrimitiveType::Cube, {0, PedestalHeight / 2, 0},
                             {1, PedestalHeight, 1}, PedestalMaterial());
    constexpr float trim = 0.07f;
    for (int i = 0; i < 4; ++i)
        pieces->sides_t.push_back(piece("Side", variant, engine::PrimitiveType::Cube, {0, PedestalHeight, 0},
                                        {1, trim, trim}, TrimMaterial()));
    // The sides along x are turned a quarter so their length (x) runs along the edge.
    pieces->sides_t[1]->localRotation = pieces->sides_t[3]->localRotation = engine::Quaternion::Euler(0, 90, 0);
    for (int i = 0; i < 4; ++i)
        pieces->corners_t.push_back(piece("Corner", variant, engine::PrimitiveType::Cube, {0, PedestalHeight - 0.5f, 0},
                                          {0.12f, 0.12f, 0.12f}, TrimMaterial()));
    if (withPlaques)
        for (float side : {1.0f, -1.0f})
            pieces->woodenPlaque_t.push_back(piece("Plaque", variant, engine::PrimitiveType::Cube,
                                                   {0.03f * side, PedestalHeight / 2, 0}, {0.05f, 0.2f, 0.45f},
                                                   PlaqueMaterial()));
    pieces->rock_t = piece("Rock", variant, engine::PrimitiveType::Sphere, {0, PedestalHeight, 0}, {1, 0.08f, 1},
                           RockMaterial());
    layout->center_t.push_back(pieces->center_t);
    layout->pedestalProportions.push_back(pieces);
    // The plane primitive is 10 units across: the glow reaches a little past the pedestal.
    layout->glow_t = piece("Glow", &root, engine::PrimitiveType::Plane, {0, 0.01f, 0}, {0.115f, 1, 0.115f},
                           GlowMaterial());
    // Called once the component holds the centre, the pieces and the glow; anything handed to it
    // later would miss this call.
    layout->Layout();

    auto* effects = root.AddComponent<PedestalEffectsController>();
    effects->alertObject = &piece("Alert", &root, engine::PrimitiveType::Sphere, {0, 2.3f, 0}, {0.3f, 0.3f, 0.3f},
                                  AlertMaterial())->gameObject();
    effects->alertObject->SetActive(false);
    effects->setPoseEffectObject = &piece("SetPoseEffect", &root, engine::PrimitiveType::Sphere, {0, 1, 0},
                                          {0.2f, 0.2f, 0.2f}, GlowMaterial())->gameObject();
    effects->setPoseEffectObject->SetActive(false);
}

void MuseumGridObjectConfig::BuildDecoration(const MuseumObjectConfig& config)
{
    const Vector3Int d = config.Dimensions();
    decorationGameObject = GameObject::Create("Decoration", &pivotTransform->gameObject());
    decorationGameObject->transform().localPosition = {(d.x - 1) * CELL_SIZE / 2, 0, (d.z - 1) * CELL_SIZE / 2};
    // Without bones no model is built, but the object keeps its footprint and its box.
    if (!config.model.bones.empty())
        BuildSharedModel(config.model, decorationGameObject, DecorationMaterial(config));
    auto* box = decorationGameObject->AddComponent<engine::BoxCollider>();
    box->size = {d.x * CELL_SIZE - 0.1f, std::max(1, d.y) * CELL_SIZE, d.z * CELL_SIZE - 0.1f};
    box->center = {0, box->size.y / 2, 0};
}

void MuseumGridObjectConfig::ReadFootprint()
{
    if (isListInitialized)
        return;
    coordinateDataList = gameObject().GetComponentsInChildren<GridCoordinateData>(true);
    coordinatesList.clear();
    for (auto* marker : coordinateDataList)
        coordinatesList.push_back(marker->coordinates);
    isListInitialized = true;
}

// The reference is to the member itself, which Rotate refills, so a caller comparing the cells
// before and after a turn needs a copy.
const std::vector<Vector3Int>& MuseumGridObjectConfig::GetCoordinates()
{
    ReadFootprint();
    return coordinatesList;
}

// The angle is the pivot's absolute target, while the footprint takes one quarter turn from where
// it is, so going from 90 to 180 needs the direction that matches. Clockwise turns (1, 0, 0) into
// (0, 0, -1), and four turns in one direction restore it.
void MuseumGridObjectConfig::Rotate(bool clockwise, int angle, float duration)
{
    if (pivotTransform)
    {
        // A turn still running is dropped first, or two tweens would set the same rotation at
        // once.
        engine::Tweens::Kill(pivotTransform);
        if (duration > 0)
            engine::Tweens::LocalRotateTo(*pivotTransform, {0, static_cast<float>(angle), 0}, duration)
                .SetEase(engine::Ease::OutBack);
        else
            pivotTransform->localRotation = engine::Quaternion::Euler(0, static_cast<float>(angle), 0);
    }
    // Needed before the loop: if nothing has asked for the footprint yet, the marker list is empty
    // and no offset would turn.
    ReadFootprint();
    coordinatesList.clear();
    for (auto* marker : coordinateDataList)
    {
        marker->coordinates = clockwise ? TurnClockwise(marker->coordinates) : TurnCounterClockwise(marker->coordinates);
        coordinatesList.push_back(marker->coordinates);
    }
}

std::string MuseumGridObjectConfig::GetId() const
{
    return museumObjectConfig ? museumObjectConfig->Id() : std::string();
}

std::shared_ptr<Catalogue::DinossaurConfig> MuseumGridObjectConfig::GetDinoConfig() const
{
    if (!museumObjectConfig || museumObjectConfig->IsDecorationItem())
        return nullptr;
    return Catalogue::DinossaurFossilManager::Instance()->FindDino(museumObjectConfig->Id());
}

void MuseumGridObjectConfig::RegisterPrefab()
{
    if (engine::Prefabs::Has(PrefabName))
        return;
    engine::Prefabs::Register(PrefabName, [](GameObject* parent)
    {
        GameObject* root = GameObject::Create("MuseumObjectVisual", parent);
        GameObject* pivot = GameObject::Create("Pivot", root);
        // The pivot is set here so that Init finds it and does not make another.
        root->AddComponent<MuseumGridObjectConfig>()->pivotTransform = &pivot->transform();
        return root;
    });
}

} // namespace Cretavale::Museum
