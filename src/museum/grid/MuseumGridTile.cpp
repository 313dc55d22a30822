/*
 * Switches a grid tile between its plain, free and occupied marks and registers the prefab that
 * builds it. The three marks are flat planes under one root, which carries the tile's layer and
 * its only collider. The methods just toggle these objects, and a mark that is not set is skipped.
 */
#include "museum/grid/MuseumGridTile.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefabs.h"
#include "engine/meshes/Primitives.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/Material.h"

namespace Cretavale::Museum
{

// One of the two feedback marks shows at a time: free for true, occupied for false. Another call
// with the other value swaps them, with no need to hide the feedback first.
void MuseumGridTile::ShowPositioningFeedback(bool isFree)
{
    if (defaultTile)
        defaultTile->SetActive(false);
    if (freeObject)
        freeObject->SetActive(isFree);
    if (occupiedObject)
        occupiedObject->SetActive(!isFree);
}

void MuseumGridTile::HidePositioningFeedback()
{
    if (defaultTile)
        defaultTile->SetActive(true);
    if (freeObject)
        freeObject->SetActive(false);
    if (occupiedObject)
        occupiedObject->SetActive(false);
}

void MuseumGridTile::SetTileVisible(bool state)
{
    // Hiding switches off the root too. Either way the feedback is cleared, so a tile shown again
    // starts plain.
    gameObject().SetActive(state);
    if (defaultTile)
        defaultTile->SetActive(state);
    if (freeObject)
        freeObject->SetActive(false);
    if (occupiedObject)
        occupiedObject->SetActive(false);
}

int MuseumGridTile::TileLayer()
{
    // A negative number means that the name is not assigned yet; it is then given to
    // TileLayerNumber, so no other layer may use that number. Later calls find it by name.
    int layer = engine::LayerMask::NameToLayer(Layer);
    if (layer < 0)
    {
        engine::LayerMask::SetLayerName(TileLayerNumber, Layer);
        layer = TileLayerNumber;
    }
    return layer;
}

void MuseumGridTile::RegisterPrefab()
{
    if (engine::Prefabs::Has(PrefabName))
        return;
    engine::Prefabs::Register(PrefabName, [](engine::GameObject* parent)
    {
        static const auto plain = engine::Material::Create("TilePlain", {0.93f, 0.90f, 0.80f, 0.45f}, engine::Material::Shader::Unlit);
        static const auto free = engine::Material::Create("TileFree", {0.30f, 0.85f, 0.35f, 0.75f}, engine::Material::Shader::Unlit);
        static const auto blocked = engine::Material::Create("TileBlocked", {0.90f, 0.25f, 0.20f, 0.75f}, engine::Material::Shader::Unlit);
        engine::GameObject* root = engine::GameObject::Create("MuseumGridTile", parent);
        root->SetLayer(TileLayer());
        auto* collider = root->AddComponent<engine::PlaneCollider>();
        collider->size = {1, 1};
        auto mark = [&](const char* name, const std::shared_ptr<engine::Material>& material)
        {
            engine::GameObject* quad = engine::CreatePrimitive(engine::PrimitiveType::Plane, name, root, material);
            // The device engine's plane is 10 units across; a tile is 0.92 of a cell, just above the floor.
            quad->transform().localScale = {0.092f, 1, 0.092f};
            quad->transform().localPosition = {0, 0.01f, 0};
            // Only the root's collider is kept, so a hit lands on the tile and not on one of its
            // marks.
            if (auto* c = quad->GetComponent<engine::Collider>())
                engine::GameObject::Destroy(c);
            return quad;
        };
        auto* tile = root->AddComponent<MuseumGridTile>();
        tile->defaultTile = mark("Default", plain);
        tile->freeObject = mark("Free", free);
        tile->occupiedObject = mark("Occupied", blocked);
        // A new tile starts in the state HidePositioningFeedback restores: the plain mark on, the
        // other two off.
        tile->freeObject->SetActive(false);
        tile->occupiedObject->SetActive(false);
        return root;
    });
}

} // namespace Cretavale::Museum
