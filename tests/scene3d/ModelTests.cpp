/*
 * Checks how models are made and how they behave in a scene, from generated shapes and JSON meshes
 * to skeletons, materials, lights and particles. Skeleton tests parse a layout, hand it to
 * BuildSkeleton, find the parts by name and then measure their bounds or hit them with a ray. Mesh
 * tests work on plain data and need no scene. The render world, the ambient light and the shared
 * random generator are global, so a test that replaces one of them affects code well beyond its
 * own objects.
 */
#include "Scene3dTestSupport.h"
#include "engine/core/Random.h"
#include "engine/meshes/MeshBuilder.h"
#include "engine/meshes/PrimitiveMeshes.h"
#include "engine/meshes/Primitives.h"
#include "engine/meshes/SkeletonModel.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelParts.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

using namespace engine;
using scene3d_test::ExpectNear;

namespace
{

// Every triangle of a closed convex shape faces away from its centre, and agrees with the stored normals.
void ExpectOutwardFaces(const Mesh& mesh)
{
    // A failed ASSERT leaves only this helper and not the calling test. It still keeps the loop
    // below from indexing into a broken mesh.
    ASSERT_TRUE(mesh.IsValid()) << mesh.name;
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    // Without this count a mesh with no usable triangles would pass, because the loop would check
    // nothing.
    int checked = 0;
    for (size_t i = 0; i < mesh.triangles.size(); i += 3)
    {
        const Vector3 a = mesh.vertices[mesh.triangles[i]], b = mesh.vertices[mesh.triangles[i + 1]],
                      c = mesh.vertices[mesh.triangles[i + 2]];
        // The order of the corners decides which way this vector points, and its length is twice
        // the triangle's area. Near zero area it has no usable direction, hence the skip below.
        const Vector3 face = Vector3::Cross(b - a, c - a);
        if (face.Magnitude() < 1e-7f)
            continue; // a pole's sliver
        const Vector3 middle = (a + b + c) / 3.0f;
        // This works only for convex shapes, where the centre of the bounds lies behind every
        // face.
        EXPECT_GT(Vector3::Dot(face, middle - mesh.bounds.center), 0) << mesh.name << " triangle " << i / 3;
        EXPECT_GT(Vector3::Dot(face, mesh.normals[mesh.triangles[i]]), 0) << mesh.name << " triangle " << i / 3;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(PrimitiveMeshesTest, GeneratedShapesAreClosedOutwardsAndOfTheirSize)
{
    ExpectOutwardFaces(*PrimitiveMeshes::Box({2, 1, 3}));
    ExpectOutwardFaces(*PrimitiveMeshes::Cylinder(0.5f, 2));
    ExpectOutwardFaces(*PrimitiveMeshes::Capsule(0.5f, 2));
    ExpectOutwardFaces(*PrimitiveMeshes::Sphere(0.5f));
    ExpectNear(PrimitiveMeshes::Box({2, 1, 3})->bounds.size(), {2, 1, 3});
    // Six faces with four corners each. Corners are not shared between faces, so each face can
    // keep its own flat normal.
    EXPECT_EQ(PrimitiveMeshes::Box()->vertices.size(), 24u);
    // The height of 2 includes the round caps, and the width is twice the radius.
    ExpectNear(PrimitiveMeshes::Capsule(0.5f, 2)->bounds.size(), {1, 2, 1}, 1e-3f);
    ExpectNear(PrimitiveMeshes::Cylinder(0.25f, 3)->bounds.size(), {0.5f, 3, 0.5f}, 1e-3f);
    auto plane = PrimitiveMeshes::Plane(10, 10, 10);
    // Ten by ten cells with two triangles each.
    EXPECT_EQ(plane->triangleCount(), 200u);
    ExpectNear(plane->bounds.size(), {10, 0, 10});
    // The plane cannot use ExpectOutwardFaces: its centre lies in the same plane as the triangles,
    // so the dot product there would be zero.
    for (size_t i = 0; i < plane->triangles.size(); i += 3)
    {
        Vector3 a = plane->vertices[plane->triangles[i]], b = plane->vertices[plane->triangles[i + 1]],
                c = plane->vertices[plane->triangles[i + 2]];
        ASSERT_GT(Vector3::Cross(b - a, c - a).y, 0) << "the plane faces up";
    }
    auto bone = PrimitiveMeshes::Bone(1, 0.12f);
    EXPECT_TRUE(bone->IsValid());
    EXPECT_NEAR(bone->bounds.size().y, 1, 1e-3f);
    EXPECT_GT(bone->bounds.size().x, 0.12f) << "the knobs are wider than the shaft";
}

TEST(MeshTest, JsonMeshesAreCheckedAndGetBoundsAndNormals)
{
    // The JSON gives neither normals nor bounds, so the conversion to Mesh has to work them out.
    Mesh mesh =
        nlohmann::json::parse(R"({"name": "Tri", "vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})");
    ExpectNear(mesh.bounds.size(), {1, 1, 0});
    ASSERT_EQ(mesh.normals.size(), 3u);
    ExpectNear(mesh.normals[0], {0, 0, -1}); // clockwise from -z: it faces -z
    // In order: a vertex with two numbers, an index count that is no multiple of three, an index
    // past the only vertex, and two uv pairs for one vertex. std::exception covers the JSON
    // library's own errors as well.
    for (const char* bad :
         {R"({"vertices": [[0,0]], "triangles": []})", R"({"vertices": [[0,0,0]], "triangles": [0,0]})",
          R"({"vertices": [[0,0,0]], "triangles": [0,0,1]})",
          R"({"vertices": [[0,0,0]], "normals": [], "uv": [[0,0],[1,1]], "triangles": []})"})
        EXPECT_THROW((void)nlohmann::json::parse(bad).get<Mesh>(), std::exception) << bad;
}

class ModelTest : public scene3d_test::SceneTest
{
};

// Positions and rotations are relative to the parent bone. Femur appears twice on purpose, as the
// test below first needs the layout to be refused.
constexpr const char* kLayout = R"({
  "name": "Raptor",
  "bones": [
    {"name": "Pelvis", "position": [0, 1, 0], "size": [0.3, 0.25, 0.4], "shape": "box"},
    {"name": "Spine", "parent": "Pelvis", "position": [0, 0.1, 0.4], "rotation": [90, 0, 0], "size": [0.12, 0.8, 0.12]},
    {"name": "Skull", "parent": "Spine", "position": [0, 0.6, 0], "size": [0.2, 0.2, 0.35], "shape": "sphere"},
    {"name": "Femur", "parent": "Pelvis", "position": [0.15, -0.35, 0], "size": [0.1, 0.6, 0.1]},
    {"name": "Femur", "parent": "Pelvis", "position": [-0.15, -0.35, 0], "size": [0.1, 0.6, 0.1]}
  ]
})";

TEST_F(ModelTest, ASkeletonFromALayoutHasItsBonesFoundByName)
{
    auto json = nlohmann::json::parse(kLayout);
    // Two bones of the same name are refused in a layout file; a model may still have two parts of one name.
    EXPECT_THROW(json.get<SkeletonLayout>(), std::runtime_error);
    // The rename lets the layout pass the check for unique names. The old name is then put back on
    // the parsed struct, which gives a model with two parts called Femur.
    json["bones"][4]["name"] = "FemurLeft";
    SkeletonLayout layout = json.get<SkeletonLayout>();
    layout.bones[4].name = "Femur";
    GameObject* skeleton = BuildSkeleton(
        layout, nullptr, {.material = Material::Create("Bone", {0.9f, 0.85f, 0.7f, 1}), .colliders = true});
    EXPECT_EQ(skeleton->name(), "Raptor");
    EXPECT_EQ(skeleton->GetComponentsInChildren<SkinnedMeshRenderer>().size(), 5u);
    // The skull's offset of 0.6 is along the spine's y, which the turn lays along world z. The
    // spine starts at (0, 1.1, 0.4), so the skull ends up at z = 1.0.
    Renderer* skull = FindPart(*skeleton, "Skull");
    ASSERT_NE(skull, nullptr);
    EXPECT_EQ(skull->gameObject().parent()->name(), "Spine");
    // Spine turned 90 degrees about x: its length runs along +z from the pelvis, the skull at its far end.
    ExpectNear(skull->bounds().center, {0, 1.1f, 1.0f}, 1e-3f);
    EXPECT_EQ(FindParts(*skeleton, "Femur").size(), 2u);

    // The invisible material hides a bone and leaves the others as they were.
    for (Renderer* femur : FindParts(*skeleton, "Femur"))
        femur->SetSharedMaterial(Material::Invisible());
    EXPECT_EQ(FindPart(*skeleton, "Femur")->DrawMaterial().shader, Material::Shader::Invisible);
    // Hiding swaps the material a renderer points to. Changing the shared material itself would
    // have hidden the skull too.
    EXPECT_EQ(skull->DrawMaterial().name, "Bone");

    // Colliders on the bones make them pickable.
    auto hit = Physics::Raycast(Ray({0, 1.1f, 5}, {0, 0, -1}));
    ASSERT_TRUE(hit);
    // The ray runs towards -z at y = 1.1, in line with skull and spine alike, so the nearest hit
    // must win.
    EXPECT_EQ(hit->gameObject()->name(), "Skull");
}

TEST_F(ModelTest, BadLayoutsAreRefusedWithTheirReason)
{
    // The cases are a missing name, an unknown parent, an unknown shape, a zero size, a position
    // of two numbers, an empty list of parts, and a part with a zero size or an unknown shape. The
    // JSON library's exceptions do not derive from std::runtime_error, so the layout code must
    // raise each of these itself.
    for (const char* bad :
         {R"({"bones": [{"position": [0,0,0]}]})", R"({"bones": [{"name": "A", "parent": "B"}]})",
          R"({"bones": [{"name": "A", "shape": "tentacle"}]})", R"({"bones": [{"name": "A", "size": [0, 1, 1]}]})",
          R"({"bones": [{"name": "A", "position": [0, 1]}]})", R"({"bones": [{"name": "A", "parts": []}]})",
          R"({"bones": [{"name": "A", "parts": [{"size": [1, 0, 1]}]}]})",
          R"({"bones": [{"name": "A", "parts": [{"shape": "fin"}]}]})"})
        EXPECT_THROW((void)nlohmann::json::parse(bad).get<SkeletonLayout>(), std::runtime_error) << bad;
}

TEST_F(ModelTest, ABoneOfSeveralPartsIsOneMeshCoveringThemAll)
{
    // A pair of legs as one bone: two shapes side by side, the right one turned, in the bone's own space.
    auto layout = nlohmann::json::parse(R"({"name": "Legs", "bones": [
      {"name": "Hindlimbs", "position": [0, 1, 0], "parts": [
        {"position": [0.3, -0.5, 0], "size": [0.1, 1, 0.1]},
        {"position": [-0.3, -0.5, 0], "rotation": [0, 0, 90], "size": [0.1, 1, 0.1], "shape": "box"}]}]})")
                      .get<SkeletonLayout>();
    GameObject* model = BuildSkeleton(layout);
    // Two parts but one renderer: parts are merged into the bone's mesh and do not become objects
    // of their own.
    ASSERT_EQ(model->GetComponentsInChildren<SkinnedMeshRenderer>().size(), 1u);
    Renderer* legs = FindPart(*model, "Hindlimbs");
    ASSERT_NE(legs, nullptr);
    // Left leg upright around x = 0.3; the right one lies along x around -0.3 (from -0.8 to 0.2).
    const Bounds box = legs->bounds();
    // The bone is at y = 1 and both parts hang half a unit below it. The upright leg spans y from
    // 0 to 1 and x from 0.25 to 0.35, so it sets the right edge, and the lying one sets the left.
    ExpectNear(box.min(), {-0.8f, 0, -0.05f}, 1e-3f);
    ExpectNear(box.max(), {0.35f, 1, 0.05f}, 1e-3f);
}

// A bone of parts stretches and places each unit shape in one pass: the same mesh as making each part's mesh first
// and placing that, for every shape, turned or not.
TEST(BoneMeshTest, PartsPlacedInOnePassMatchEachPartMadeThenPlaced)
{
    BoneLayout bone;
    bone.name = "Mixed";
    // The size differs on every axis, which matters for the normals: under uneven scaling they do
    // not transform the way points do.
    for (const char* shape : {"box", "sphere", "cylinder", "capsule", "bone"})
        bone.parts.push_back({{0.3f, -0.2f, 0.1f}, {20, 0, 0}, {0.2f, 0.7f, 0.3f}, shape});
    bone.parts.push_back({{-0.4f, 0.5f, 0}, {0, 45, 90}, {0.6f, 0.15f, 0.15f}, "bone"});
    bone.parts.push_back({{}, {}, {0.1f, 0.1f, 0.1f}, "sphere"});

    // The reference route: each shape is made at its final size and then only turned and moved,
    // with a scale of one. The last argument is 10 on both routes so that their vertex lists can
    // be compared one by one.
    MeshBuilder stepwise("Mixed");
    for (const BonePart& part : bone.parts)
        stepwise.Append(*ShapeMesh(part.shape, part.size, "Mixed", 10),
                        Matrix4x4::TRS(part.position,
                                       Quaternion::Euler(part.rotation.x, part.rotation.y, part.rotation.z),
                                       Vector3{1, 1, 1}));
    const auto expected = stepwise.Build();
    const auto mesh = BoneMesh(bone, 10);

    EXPECT_EQ(mesh->name, "Mixed");
    ASSERT_EQ(mesh->vertices.size(), expected->vertices.size());
    // Placing a part changes neither its corner order nor its uv, so these must match exactly.
    // Positions and normals get a small tolerance, as the two routes round differently.
    EXPECT_EQ(mesh->triangles, expected->triangles);
    EXPECT_EQ(mesh->uv, expected->uv);
    for (size_t i = 0; i < mesh->vertices.size(); ++i)
    {
        ExpectNear(mesh->vertices[i], expected->vertices[i], 1e-5f);
        ExpectNear(mesh->normals[i], expected->normals[i], 1e-5f);
    }
    ExpectNear(mesh->bounds.min(), expected->bounds.min(), 1e-5f);
    ExpectNear(mesh->bounds.max(), expected->bounds.max(), 1e-5f);
}

TEST_F(ModelTest, ARenderersOwnMaterialLeavesTheSharedOneAlone)
{
    auto shared = Material::Create("Stone", {0.5f, 0.5f, 0.5f, 1});
    GameObject* a = CreatePrimitive(PrimitiveType::Cube, "A", nullptr, shared);
    GameObject* b = CreatePrimitive(PrimitiveType::Cube, "B", nullptr, shared);
    auto* renderer = a->GetComponent<MeshRenderer>();
    // The first call to material() gives this renderer an instance of its own, so the red lands
    // there and not on the shared stone.
    renderer->material().color = {1, 0, 0, 1};
    EXPECT_EQ(renderer->DrawMaterial().name, "Stone (Instance)");
    EXPECT_EQ(shared->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial(), shared);
    Material* own = &renderer->material();
    EXPECT_EQ(&renderer->material(), own) << "made once";
    // Both share one mesh; a mesh of its own for one filter leaves the other's.
    auto* filter = a->GetComponent<MeshFilter>();
    EXPECT_EQ(filter->sharedMesh, b->GetComponent<MeshFilter>()->sharedMesh);
    // mesh() works the same way for meshes: it gives this filter its own copy, and emptying that
    // leaves the shared cube with its 24 vertices.
    filter->mesh().vertices.clear();
    EXPECT_EQ(b->GetComponent<MeshFilter>()->sharedMesh->vertices.size(), 24u);
    // A clone keeps the instance as its shared material but makes its own on first use.
    GameObject* clone = GameObject::Instantiate(*a);
    EXPECT_EQ(clone->GetComponent<MeshRenderer>()->sharedMaterial().get(), own);
    // If the clone took the instance over as its own, recolouring one object would recolour the
    // other.
    EXPECT_NE(&clone->GetComponent<MeshRenderer>()->material(), own);
}

TEST_F(ModelTest, TheRenderWorldHoldsWhatIsActiveAndEnabled)
{
    auto& world = RenderWorld::Current();
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    GameObject* lamp = GameObject::Create("Sun");
    auto* sun = lamp->AddComponent<Light>();
    lamp->transform().localRotation = Quaternion::Euler(50, -30, 0);
    // Only the cube is counted, as a light is not a renderer.
    EXPECT_EQ(world.renderers.items().size(), 1u);
    EXPECT_EQ(world.Sun(), sun);
    auto* second = GameObject::Create("Second")->AddComponent<Light>();
    EXPECT_EQ(world.Sun(), sun) << "the first directional light enabled";
    // Deactivating the objects must be enough to take them off the lists, without destroying them.
    // The second light then takes over as the sun.
    cube->SetActive(false);
    lamp->SetActive(false);
    EXPECT_TRUE(world.renderers.items().empty());
    EXPECT_EQ(world.Sun(), second);
    RenderSettings::SetAmbientLight({0.1f, 0.2f, 0.3f, 1});
    EXPECT_EQ(RenderSettings::ambientLight(), (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(ModelTest, ParticlesPlayStopAndClearOnTheirOwnRandomNumbers)
{
    Random::SetShared(std::make_shared<Random>(7));
    // The first roll of a generator with the same seed. If any particle drew from the shared
    // generator, the roll at the end would be a later one and differ.
    const float expected = Random(7).Value();
    GameObject* fx = GameObject::Create("Dust");
    // The settings go in through the init callback because a system starts playing as soon as it
    // is added, unless playOnAwake is already off.
    auto* system = fx->AddComponentWithInit<ParticleSystem>(
        [](ParticleSystem& p)
        {
            p.main.playOnAwake = false;
            p.main.startLifetime = 1;
            // Just enough for the most that can live at once: 5 from the burst plus 10 from one
            // second of the rate.
            p.main.maxParticles = 15;
            p.emission.rateOverTime = 10;
            p.emission.bursts = {{0, 5}};
        });
    EXPECT_FALSE(system->isPlaying());
    system->Simulate(0.5f);
    EXPECT_EQ(system->particleCount(), 0u) << "not playing";
    system->Play();
    system->Simulate(0.5f);
    // 5 from the burst at time zero plus 0.5 times 10 from the rate.
    EXPECT_EQ(system->particleCount(), 10u) << "the burst and half a second of the rate";
    system->Simulate(2);
    // The burst has died by now, and only the last second's particles are left. The margin of one
    // allows for a birth or death right at the edge.
    EXPECT_NEAR(static_cast<double>(system->particleCount()), 10, 1) << "one second of lifetime at 10 a second";
    system->main.startSize = 0.5f;
    // Longer than the lifetime of one second, so every particle alive afterwards was born with the
    // new size.
    system->Simulate(1.1f);
    EXPECT_FLOAT_EQ(system->particles().back().size, 0.5f);
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(system->IsAlive()) << "particles live out their time";
    system->Simulate(1.1f);
    EXPECT_EQ(system->particleCount(), 0u);
    system->Play();
    system->Simulate(0.2f);
    // Unlike the plain Stop above, this removes living particles at once, so no further Simulate
    // is needed before the count is zero.
    system->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_FLOAT_EQ(Random::Shared().Value(), expected) << "the game's rolls are untouched";

    // Children play and stop with their parent; a frame moves them on game time.
    auto* child = GameObject::Create("Sparks", fx)->AddComponent<ParticleSystem>();
    EXPECT_TRUE(child->isPlaying()) << "plays on awake by default";
    // Only the parent is told to stop; the child must follow.
    system->Stop();
    EXPECT_FALSE(child->isPlaying());
    system->Play();
    // No Simulate here: the frame itself has to advance the particles.
    Step(0.5);
    EXPECT_GT(child->particleCount(), 0u);
    // The generator is global, so it is taken out again to keep the seed from reaching later
    // tests.
    Random::SetShared(nullptr);
}

} // namespace
