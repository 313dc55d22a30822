/*
 * Turns a DigContent into named builders held by engine::Prefabs, so that a later Instantiate by
 * name can assemble a block, a cover, a buried shape or an effect. Registering makes hardly any
 * geometry: the models of the content wait in a LazyModel until their first instance, and the
 * radar marker's mesh and material are the ones made at once. The builders run long after the call
 * has returned, so they capture copies and shared pointers instead of references into the content.
 * Each registered name is noted down, which lets the next call remove the previous set before it
 * adds its own. What depends on the visit, such as a block's cover, sounds and energy, is set on
 * the instance by whoever asked for it.
 */
#include "digsite/generation/DigContentTemplates.h"

#include "digsite/collectables/DiggingCollectableConfig.h"
#include "digsite/collectables/DiggingCollectableController.h"
#include "digsite/generation/DiggingBlock.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/meshes/SkeletonModel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <map>
#include <mutex>

namespace Cretavale::Digsite
{

using engine::GameObject;

namespace
{
struct BuiltModel
{
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
};

// Each part of the content becomes one entry of the bone layout, in the same order. The name
// labels both the layout and the material, so a template's resources can be told apart.
BuiltModel Build(const ModelContent& model, const std::string& name)
{
    engine::BoneLayout layout;
    layout.name = name;
    for (const ModelPart& part : model.parts)
        layout.parts.push_back({part.position, part.rotation, part.size, part.shape});
    return {engine::BoneMesh(layout, 10), engine::Material::Create(name, model.color)};
}

// A template's mesh and material, made when the first instance of the template is: a dig site pays only for
// the block kinds, covers, props and shapes it shows. Instances of one template share them.
class LazyModel
{
public:
    LazyModel(ModelContent content, std::string name) : content_(std::move(content)), name_(std::move(name)) {}

    const BuiltModel& Get()
    {
        // A build that throws leaves the flag unset, so the exception reaches whoever wanted the
        // instance and the next Get tries again. After a build that succeeds, the returned
        // reference stays valid for as long as this LazyModel lives.
        std::call_once(once_, [this] { built_ = Build(content_, name_); });
        return built_;
    }

private:
    ModelContent content_;
    std::string name_;
    std::once_flag once_;
    BuiltModel built_;
};

// Held by shared_ptr because a once_flag can be neither copied nor moved. Copies of a builder's
// lambda then still refer to one model and share its single build.
std::shared_ptr<LazyModel> Lazy(const ModelContent& content, std::string name)
{
    return std::make_shared<LazyModel>(content, std::move(name));
}

GameObject* Drawn(const BuiltModel& model, const std::string& name, GameObject* parent, bool collider)
{
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(model.mesh);
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(model.material);
    if (collider)
    {
        // The box is fitted to the bounds of the mesh, centre included, since the parts of a model
        // need not lie evenly around its origin.
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->center = model.mesh->bounds.center;
        box->size = model.mesh->bounds.size();
    }
    return object;
}

// Every name this content registered, so content registered again replaces all of it.
std::vector<std::string>& Registered()
{
    // Reached only from within RegisterDigContentTemplates, whose lock guards it; a new caller
    // would have to hold that lock too.
    static std::vector<std::string> names;
    return names;
}

void Register(const std::string& name, engine::Prefabs::Builder builder)
{
    // Registered first and noted second, so a registration that throws leaves no name in the list.
    engine::Prefabs::Register(name, std::move(builder));
    Registered().push_back(name);
}

// The class of the component is what later tells the finds apart: DigsiteController casts to
// DiggingFossilConfig to hand over the bone's data. A new ShapeKind needs its own case here,
// because the shape builder writes the pivot and effect point into the config it gets back.
Collectables::DiggingCollectableConfig* AddConfig(GameObject& root, ShapeKind kind)
{
    switch (kind)
    {
    case ShapeKind::Fossil:
        return root.AddComponent<Collectables::DiggingFossilConfig>();
    case ShapeKind::Amber:
        return root.AddComponent<Collectables::DiggingAmberConfig>();
    case ShapeKind::CollectionItem:
        return root.AddComponent<Collectables::DiggingCollectionItemConfig>();
    }
    return nullptr;
}
} // namespace

void RegisterDigContentTemplates(std::shared_ptr<const DigContent> content)
{
    static std::mutex mutex;
    // Held for the whole swap, so two calls cannot mix their names in the list or remove each
    // other's half-registered set.
    std::lock_guard lock(mutex);
    // The old names go first. Otherwise a block kind or shape that the new content lacks could
    // still be instantiated from the old one.
    for (const auto& name : Registered())
        engine::Prefabs::Unregister(name);
    Registered().clear();
    // A layer that cannot be named is logged and nothing more; the templates are registered all
    // the same.
    if (!engine::LayerMask::SetLayerName(DigTemplates::RadarLayerNumber, DigTemplates::RadarLayer))
        engine::Log::Error("[DigContentTemplates] The layer \"RadarEffect\" could not be named", "digsite");

    for (const BlockKindContent& kind : content->blocks)
    {
        // One model per damage stage, named by kind and stage number: a kind "clay" with three
        // stages gives clay_0, clay_1 and clay_2.
        std::vector<std::shared_ptr<LazyModel>> stages;
        for (size_t i = 0; i < kind.stages.size(); ++i)
            stages.push_back(Lazy(kind.stages[i], kind.id + "_" + std::to_string(i)));
        const std::string id = kind.id;
        Register(DigTemplates::Block(kind.id),
                 [stages, id](GameObject* parent)
                 {
                     // Stage 0 is what a new block shows, so a kind must have at least one stage.
                     // The collider is fitted to this mesh as well, and DiggingBlock::ShowStage
                     // swaps only the mesh, so the box keeps its size as the block wears down.
                     GameObject* block = Drawn(stages.front()->Get(), id, parent, true);
                     auto* digging = block->AddComponent<DiggingBlock>();
                     digging->kindId = id;
                     digging->hardness = 1; // one tap per damage stage: a kind's hardness is its stage count
                     // Asking for each stage here means that the first block of a kind builds the
                     // meshes of all its stages; a later tap merely swaps one finished mesh for
                     // another.
                     for (const auto& stage : stages)
                         digging->stageMeshes.push_back(stage->Get().mesh);
                     return block;
                 });
    }
    for (const CoverContent& cover : content->covers)
    {
        auto model = Lazy(cover.model, cover.id);
        const std::string id = cover.id;
        // Covers and props are drawn without a collider, which leaves the block's own box as the
        // only one among a block and what stands on it.
        Register(DigTemplates::Cover(cover.id),
                 [model, id](GameObject* parent) { return Drawn(model->Get(), id, parent, false); });
    }
    for (const PropContent& prop : content->props)
    {
        auto model = Lazy(prop.model, prop.id);
        const std::string id = prop.id;
        Register(DigTemplates::Prop(prop.id),
                 [model, id](GameObject* parent) { return Drawn(model->Get(), id, parent, false); });
    }
    for (const ShapeContent& shape : content->shapes)
    {
        auto model = Lazy(shape.model, shape.id);
        // The pivot, the effect point and the cells are needed each time an instance is made, so
        // the builder keeps a copy of the whole shape.
        const ShapeContent copy = shape;
        Register(DigTemplates::Shape(shape.id),
                 [model, copy](GameObject* parent)
                 {
                     GameObject* root = GameObject::Create("Shape_" + copy.id, parent);
                     // The model is a child of an empty root, beside the pivot, the effect point
                     // and the cell markers, so it can be handled without moving them.
                     Drawn(model->Get(), "Model", root, true);
                     auto* config = AddConfig(*root, copy.kind);
                     config->pivotTransform = GameObject::Create("Pivot", root);
                     config->pivotTransform->transform().localPosition = copy.pivot;
                     config->fxTransform = GameObject::Create("Fx", root);
                     config->fxTransform->transform().localPosition = copy.fx;
                     for (size_t i = 0; i < copy.cells.size(); ++i)
                     {
                         const Vector3Int cell = copy.cells[i];
                         GameObject* marker = GameObject::Create("Cell" + std::to_string(i), root);
                         // A marker lies at the pivot plus the offset the config gives for its
                         // cell. With a pivot of (0, 1, 0) and an offset of (1, 0, 0) it lands at
                         // (1, 1, 0). The cell's coordinates are kept beside it, so they need not
                         // be worked back from the position.
                         marker->transform().localPosition =
                             copy.pivot + config->GetGridPosition(cell.x, cell.y, cell.z);
                         marker->AddComponent<Collectables::GridCoordinateData>()->coordinates = cell;
                     }
                     return root;
                 });
    }

    auto crateModel = Lazy(content->crate.model, "Crate");
    const CrateContent crate = content->crate;
    Register(DigTemplates::Crate,
             [crateModel, crate](GameObject* parent)
             {
                 GameObject* root = GameObject::Create("Crate", parent);
                 Drawn(crateModel->Get(), "Box", root, false);
                 auto* controller = root->AddComponent<Collectables::CrateController>();
                 controller->animationSeconds = crate.animationSeconds;
                 // Three empty children, one per layer height and inactive to begin with. They
                 // reach the controller in index order, so layerHeights must hold three values in
                 // the order of height0, height1 and height2.
                 GameObject* parts[3];
                 for (int i = 0; i < 3; ++i)
                 {
                     parts[i] = GameObject::Create("Height" + std::to_string(i), root);
                     parts[i]->transform().localPosition = {0, crate.layerHeights[static_cast<size_t>(i)], 0};
                     parts[i]->SetActive(false);
                 }
                 controller->height0 = parts[0];
                 controller->height1 = parts[1];
                 controller->height2 = parts[2];
                 return root;
             });
    // Loaded once at registration and captured, so the hosts share the two clips and a find loads
    // no sound when it is placed.
    auto reveal = engine::audio::Audio::LoadClip("Audio/RevealFossil");
    auto collect = engine::audio::Audio::LoadClip("Audio/CollectFossil");
    Register(DigTemplates::Collectable,
             [reveal, collect](GameObject* parent)
             {
                 GameObject* root = GameObject::Create("Collectable", parent);
                 auto* controller = root->AddComponent<Collectables::DiggingCollectableController>();
                 auto* view = root->AddComponent<Collectables::DiggingCollectableView>();
                 // The two components refer to each other, so both have to exist before either
                 // link is set.
                 controller->diggingCollectableView = view;
                 view->diggingCollectableController = controller;
                 // Only names are stored here, which is why it does not matter that the particles
                 // are registered further down.
                 view->discoverParticlePrefab = DigTemplates::DiscoverParticles;
                 view->collectBoxPrefab = DigTemplates::Crate;
                 view->revealFossilClip = reveal;
                 view->collectFossilClip = collect;
                 return root;
             });
    Register(DigTemplates::DiscoverParticles,
             [](GameObject* parent)
             {
                 GameObject* dust = GameObject::Create("DiscoverParticles", parent);
                 dust->AddComponentWithInit<engine::ParticleSystem>(
                     [](engine::ParticleSystem& p)
                     {
                         p.main.loop = false;
                         p.main.duration = 0.6f;
                         p.main.startLifetime = 0.8f;
                         p.main.startSpeed = 1.4f;
                         p.main.startSize = 0.1f;
                         p.main.gravityModifier = 0.2f;
                         p.main.startColor = {1.0f, 0.92f, 0.55f, 0.9f};
                         // With a rate of 0 the dust comes from the burst alone: 30 particles,
                         // once, as looping is off as well.
                         p.emission.rateOverTime = 0;
                         p.emission.bursts = {{0, 30}};
                         p.randomSeed = 5;
                     });
                 return dust;
             });
    // The dust of a tap, of a block breaking, and the green bits of a grass cover torn up.
    struct Burst
    {
        const char* name;
        engine::Color color;
        int count;
        float speed;
        float size;
    };
    // The three effects differ only in the values of these rows. Each builder captures its own
    // copy of a row, since the loop variable is long gone when an instance is made.
    for (const Burst burst : {Burst{DigTemplates::HitFx, {0.72f, 0.6f, 0.45f, 0.9f}, 8, 0.9f, 0.06f},
                              Burst{DigTemplates::DestroyFx, {0.62f, 0.5f, 0.38f, 0.95f}, 22, 1.5f, 0.1f},
                              Burst{DigTemplates::GrassFx, {0.36f, 0.62f, 0.25f, 0.95f}, 12, 1.1f, 0.07f}})
        Register(burst.name,
                 [burst](GameObject* parent)
                 {
                     GameObject* dust = GameObject::Create(burst.name, parent);
                     dust->AddComponentWithInit<engine::ParticleSystem>(
                         [&burst](engine::ParticleSystem& p)
                         {
                             // DigEffectPool::Spawn first moves the object to the hit and then
                             // plays it; starting on its own would show the burst before it is in
                             // place.
                             p.main.playOnAwake = false;
                             p.main.loop = false;
                             p.main.duration = 0.4f;
                             p.main.startLifetime = 0.5f;
                             p.main.startSpeed = burst.speed;
                             p.main.startSize = burst.size;
                             p.main.gravityModifier = 0.4f;
                             p.main.startColor = burst.color;
                             p.emission.rateOverTime = 0;
                             p.emission.bursts = {{0, burst.count}};
                             p.randomSeed = 3;
                         });
                     return dust;
                 });

    // Made here and not lazily, as one small mesh and material serve both marker names below.
    BuiltModel marker{
        engine::ShapeMesh("sphere", {0.18f, 0.18f, 0.18f}, "RadarMarker"),
        engine::Material::Create("RadarMarker", {0.2f, 0.95f, 0.85f, 0.8f}, engine::Material::Shader::Unlit)};
    auto radarMarker = [marker](GameObject* parent)
    {
        GameObject* object = Drawn(marker, "RadarMarker", parent, false);
        object->transform().localPosition = {0, 0.6f, 0};
        return object;
    };
    Register(DigTemplates::RadarMarker, radarMarker);
    // The radar power-up's own name for its marker.
    Register(DigTemplates::PowerUpRadarVfx, radarMarker);
}

} // namespace Cretavale::Digsite
