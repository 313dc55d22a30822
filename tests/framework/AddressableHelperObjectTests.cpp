/*
 * Checks who holds a loaded asset and when it is given back, for instances, templates and meshes
 * loaded through Addressables. Each test loads from a small catalog written to a temporary folder,
 * steps the engine until the load arrives, and then compares reference counts with the objects
 * that exist. Counts must return to 0 once the holders are gone, also when a holder disappears
 * before its load arrives.
 */
#include "FrameworkTestSupport.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/addressable-load-helper/AddressableHelperObject.h"
#include "framework/addressable-load-helper/LoadMeshAsync.h"
#include "framework/utility/PoolManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Cretavale::Utility::AddressableLoadHelper::AddressableHelperBase;
using Cretavale::Utility::AddressableLoadHelper::AddressableHelperObject;
using Cretavale::Utility::AddressableLoadHelper::LoadMeshAsync;
using engine::Addressables;
using engine::GameObject;

namespace
{
// An empty marker component: counting Visitor objects in the scene counts the live instances of
// the test prefab.
struct Visitor : engine::Behaviour
{
};

// Gives each test a running engine, a registered prefab and a catalog with one prefab, one good
// mesh and one broken mesh.
class AddressableHelperObjectTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Prefabs::Register("Tests.Visitor",
                                  [](GameObject* parent)
                                  {
                                      auto* visitor = GameObject::Create("Visitor", parent);
                                      visitor->AddComponent<Visitor>();
                                      return visitor;
                                  });
        // Meshes/Torn has triangles but no vertices, so its first index, 0, already points at
        // nothing and the load must fail.
        folder.Write("catalog.json", R"({"assets": [
            {"address": "Visitor", "type": "GameObject", "data": {"prefab": "Tests.Visitor"}},
            {"address": "Meshes/Rex", "type": "Mesh",
             "data": {"name": "Rex", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]}},
            {"address": "Meshes/Torn", "type": "Mesh", "data": {"name": "Torn", "triangles": [0, 1, 2]}}
        ]})");
        root = std::make_unique<ScopedAssetRoot>(folder.path());
    }
    void TearDown() override
    {
        // The prefab registration is undone by hand, since it was made by name in SetUp. The asset
        // root outlives the engine's own teardown and is dropped last.
        engine::Prefabs::Unregister("Tests.Visitor");
        EngineTest::TearDown();
        root.reset();
    }
    // Steps the engine until the task is done or the limit of 10 is reached, then takes its
    // result.
    template <class T> T Await(engine::Task<T> task)
    {
        Engine().RunUntil([&] { return task.IsCompleted(); }, 10);
        return task.Result();
    }

    // An object whose LoadMeshAsync loads `address` into the renderer beside it.
    LoadMeshAsync* MeshHolder(const std::string& address, GameObject* parent = nullptr)
    {
        auto* object = GameObject::Create("Skeleton", parent);
        // The object is built while inactive and switched on last, when the renderer and the mesh
        // reference are both in place for the loader to use.
        object->SetActive(false);
        object->AddComponent<engine::SkinnedMeshRenderer>();
        auto* loader = object->AddComponent<LoadMeshAsync>();
        loader->meshRenderer =
            engine::Handle<engine::SkinnedMeshRenderer>(object->GetComponent<engine::SkinnedMeshRenderer>());
        loader->meshRef = engine::AssetReference(address);
        object->SetActive(true);
        return loader;
    }
    // Looks up the renderer on the loader's own object instead of following loader.meshRenderer,
    // so it shows where the mesh really ended up.
    static std::shared_ptr<engine::Mesh> MeshOf(const LoadMeshAsync& loader)
    {
        return loader.gameObject().GetComponent<engine::SkinnedMeshRenderer>()->sharedMesh;
    }

    // Members are destroyed in reverse order, so root goes before the folder it points into.
    TempFolder folder;
    std::unique_ptr<ScopedAssetRoot> root;
};
} // namespace

TEST_F(AddressableHelperObjectTest, AReleasePredicateAtArrivalDestroysTheInstance)
{
    auto* room = GameObject::Create("Room");
    // The predicate answers true when the instance arrives, so the caller gets null and the
    // instance is released on its behalf.
    auto none = Await(AddressableHelperObject::InstantiateTask(
        "Visitor", room, false, [](const std::shared_ptr<GameObject>&) { return true; }));
    EXPECT_EQ(none, nullptr);
    Step();
    EXPECT_TRUE(engine::FindObjectsOfType<Visitor>().empty());
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 0);

    auto instance = Await(AddressableHelperObject::InstantiateTask("Visitor", room));
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->parent(), room);
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 1) << "the second load starts from zero";
    EXPECT_TRUE(Addressables::ReleaseInstance(instance.get()));
    Step();
    // The shared pointer keeps the object readable after its destruction, which is what allows
    // this question.
    EXPECT_TRUE(instance->IsDestroyed());
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 0);
}

TEST_F(AddressableHelperObjectTest, ParallelInstancesOfOneReferenceNeedClones)
{
    engine::ScopedLogCapture log;
    engine::AssetReference configured("Visitor");
    auto first = AddressableHelperObject::Instantiate(configured);
    // The reference still holds the operation of the first call, so a second one on it is refused
    // with an invalid handle and an error in the log.
    auto refused = AddressableHelperObject::Instantiate(configured);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(log.Contains("already been loaded", engine::LogLevel::Error));

    // The final true asks for a clone of the reference, so this load and the next do not collide
    // with the one configured holds.
    auto a = AddressableHelperObject::Instantiate(configured, {1, 0, 0}, engine::Quaternion::Identity(), nullptr, true);
    auto b = AddressableHelperObject::InstantiateTask(configured, nullptr, false, nullptr, true);
    Step();
    ASSERT_TRUE(first.Result() && a.Result() && b.IsCompleted() && b.Result());
    EXPECT_NE(a.Result(), b.Result());
    EXPECT_NEAR(a.Result()->transform().position().x, 1, 1e-5f);
    // One count each for first, a and b.
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 3);
    EXPECT_EQ(engine::FindObjectsOfType<Visitor>().size(), 3u);

    // Each instance goes back by the route that fits how it was obtained: the first through the
    // reference that holds its operation, a through its handle, b through the instance itself.
    Addressables::ReleaseAsset(configured);
    Addressables::Release(a);
    Addressables::ReleaseInstance(b.Result().get());
    Step();
    EXPECT_TRUE(engine::FindObjectsOfType<Visitor>().empty());
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 0);
}

TEST_F(AddressableHelperObjectTest, TemplatesLoadForCloningAndPooling)
{
    engine::ScopedLogCapture log;
    auto templateObject = Await(AddressableHelperObject::LoadTemplateTask("Visitor"));
    ASSERT_TRUE(templateObject);
    EXPECT_EQ(templateObject->scene(), nullptr);
    EXPECT_TRUE(engine::FindObjectsOfType<Visitor>().empty()) << "a template is not a scene object";
    GameObject* pooled = Cretavale::Utility::PoolManager::SpawnObject(templateObject.get());
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<Visitor>().size(), 1u);
    // The pooled copy holds no reference of its own, so releasing the template alone brings the
    // count to 0.
    Addressables::Release(templateObject);
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 0);

    EXPECT_EQ(Await(AddressableHelperObject::LoadTemplateTask("Nobody")), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load asset of type engine.GameObject.", engine::LogLevel::Error));

    // A handle that is already done runs the callback rule at once, the predicate included.
    auto handle = AddressableHelperObject::LoadTemplate("Visitor");
    // Completes the load before the callback is bound; otherwise the case of a finished handle
    // would not be tested.
    Step();
    int delivered = 0;
    AddressableHelperBase::BindAsyncOperationHandle<GameObject>(
        handle, [&](auto) { ++delivered; }, [](const auto&) { return true; });
    // The predicate's true wins over the callback: nothing is delivered and the handle is
    // released, which also brings the count back to 0.
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 0);
}

TEST_F(AddressableHelperObjectTest, LoadMeshAsyncOwnsItsMeshUntilItGoes)
{
    auto* loader = MeshHolder("Meshes/Rex");
    EXPECT_EQ(MeshOf(*loader), nullptr);
    Step(); // starts the load
    Step(); // arrives
    ASSERT_NE(MeshOf(*loader), nullptr);
    EXPECT_EQ(MeshOf(*loader)->vertices.size(), 3u);
    EXPECT_EQ(Addressables::ReferenceCount("Meshes/Rex"), 1);
    GameObject::Destroy(&loader->gameObject());
    Step();
    EXPECT_EQ(Addressables::ReferenceCount("Meshes/Rex"), 0);
}

TEST_F(AddressableHelperObjectTest, LoadMeshAsyncGoneBeforeArrivalGivesTheMeshBackOnArrival)
{
    // Holds the load back so that both holders can be broken while it is still under way.
    Addressables::DelayKey("Meshes/Rex", 2);
    auto* gone = MeshHolder("Meshes/Rex");
    auto* orphaned = MeshHolder("Meshes/Rex");
    auto renderer = engine::Handle<engine::SkinnedMeshRenderer>(orphaned->meshRenderer.Get());
    Step(); // both start loading
    GameObject::Destroy(&gone->gameObject());
    // This destroys just the renderer component. The loader lives on and finds no renderer to fill
    // when the mesh arrives.
    GameObject::Destroy(renderer.Get());
    Step();
    EXPECT_EQ(Addressables::ReferenceCount("Meshes/Rex"), 0) << "nothing has arrived yet";
    Step();
    Step();
    EXPECT_EQ(Addressables::ReferenceCount("Meshes/Rex"), 0);
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
    // The surviving loader has already given its handle back, so destroying its object afterwards
    // must not release the mesh a second time.
    EXPECT_FALSE(orphaned->opHandle.IsValid());
    GameObject::Destroy(&orphaned->gameObject());
    Step();
    EXPECT_EQ(Addressables::LoadedAssetCount(), 0u);
    // The delay was set through a static call, so it is cleared here to keep it from reaching
    // other tests.
    Addressables::ClearFaults();
}

TEST_F(AddressableHelperObjectTest, LoadMeshAsyncCopiesLoadOnTheirOwnAndFailuresAreLogged)
{
    engine::ScopedLogCapture log;
    auto* holder = GameObject::Create("Templates");
    // Under an inactive parent the original does not start its load, while the copies, made
    // without a parent, do.
    holder->SetActive(false);
    auto* original = MeshHolder("Meshes/Rex", holder);
    GameObject* a = GameObject::Instantiate(original->gameObject());
    GameObject* b = GameObject::Instantiate(original->gameObject());
    Step();
    Step();
    for (GameObject* copy : {a, b})
    {
        auto* loader = copy->GetComponent<LoadMeshAsync>();
        ASSERT_NE(loader, nullptr);
        EXPECT_NE(MeshOf(*loader), nullptr);
        // The copy's handle must point at the copy's renderer; a handle still aimed at the
        // original would fill the wrong object.
        EXPECT_EQ(loader->meshRenderer.Get(), copy->GetComponent<engine::SkinnedMeshRenderer>());
    }
    EXPECT_EQ(MeshOf(*original), nullptr);
    // Two copies make two loads of one address, and the original adds none.
    EXPECT_EQ(Addressables::ReferenceCount("Meshes/Rex"), 2);
    EXPECT_FALSE(log.Contains("already been loaded"));

    auto* torn = MeshHolder("Meshes/Torn");
    Step();
    Step();
    EXPECT_EQ(MeshOf(*torn), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load assets of type Mesh.", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("a triangle names a vertex that is not there", engine::LogLevel::Error));
}
