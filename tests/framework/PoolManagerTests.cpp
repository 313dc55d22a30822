/*
 * Follows pooled objects through spawning, release, scene loads and misuse. PoolManager keeps one
 * pool per template: a spawn reuses a waiting instance or clones the template, and a release
 * deactivates the instance and makes it available again. The fixture provides one inactive
 * template that outlives scene loads, and its Effect component counts activations, so tests can
 * tell a reused instance from a new one.
 */
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "framework/utility/PoolManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <stdexcept>

using Cretavale::Utility::PoolManager;
using engine::GameObject;
using engine::Vector3;

namespace
{
// Counts its hooks; copies as it is.
struct Effect : engine::Behaviour
{
    // Copies every field, the counter included. The template is inactive and has counted nothing,
    // so a clone starts at 0.
    std::shared_ptr<engine::Behaviour> Clone() const override { return CopyOf(*this); }
    int enables = 0;
    int strength = 0;
    void OnEnable() override { ++enables; }
};

class PoolManagerTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The two scenes differ in use: Digsite is loaded in place of the current scene, Overlay
        // on top of it.
        Engine().Scenes().Register("Digsite", [](engine::Scene& scene) { GameObject::CreateIn(scene, "Ground"); });
        Engine().Scenes().Register("Overlay", [](engine::Scene&) {});
        dust = GameObject::Create("Dust");
        // Deactivated before the component is added, so OnEnable does not run on the template and
        // the counts of its clones start clean.
        dust->SetActive(false);
        dust->AddComponent<Effect>()->strength = 3;
        // Without this a single-mode scene load would destroy the template along with the active
        // scene, and later spawns would have nothing to copy.
        GameObject::DontDestroyOnLoad(dust);
    }
    void Load(const std::string& scene, engine::LoadSceneMode mode = engine::LoadSceneMode::Single)
    {
        // Loading is asynchronous, so the engine is run until the task completes, with a limit
        // that keeps a stuck load from hanging the test.
        auto task = Engine().Scenes().LoadSceneAsync(scene, mode)->AsTask();
        Engine().RunUntil([&] { return task.IsCompleted(); }, 10);
    }

    GameObject* dust = nullptr;
};
} // namespace

TEST_F(PoolManagerTest, AReleasedInstanceComesBackActiveOnTheNextSpawn)
{
    GameObject* first = PoolManager::SpawnObject(dust);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, dust);
    EXPECT_EQ(first->name(), "Dust(Clone)");
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->GetComponent<Effect>()->strength, 3);
    // One activation: the clone is made inactive like its template and then switched on by the
    // spawn.
    EXPECT_EQ(first->GetComponent<Effect>()->enables, 1);
    EXPECT_FALSE(dust->activeSelf()) << "the template stays as it is";
    EXPECT_EQ(PoolManager::Instance()->PoolCount(), 1u);

    PoolManager::ReleaseObject(first);
    EXPECT_FALSE(first->activeSelf());
    GameObject* again = PoolManager::SpawnObject(dust, {1, 2, 3}, engine::Quaternion::Euler(0, 90, 0));
    // The same pointer shows that the released instance was reused. Its second activation takes
    // the counter from 1 to 2.
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->GetComponent<Effect>()->enables, 2);
    auto position = again->transform().position();
    EXPECT_NEAR(position.x, 1, 1e-5f);
    EXPECT_NEAR(position.z, 3, 1e-5f);
    // A turn of 90 degrees about the Y axis moves forward from +Z to +X, so an x of 1 shows that
    // the rotation was applied to the reused instance.
    EXPECT_NEAR(again->transform().forward().x, 1, 1e-5f);
}

TEST_F(PoolManagerTest, TheStatusLineCountsInUseAndTotalOncePerChange)
{
    engine::ScopedLogCapture log;
    PoolManager::Instance()->logStatus = true;
    GameObject* a = PoolManager::SpawnObject(dust);
    GameObject* b = PoolManager::SpawnObject(dust);
    EXPECT_NE(a, b);
    Step(); // starts
    Step();
    // Two spawns and two frames yield one line: the status is printed from the frame update, not
    // by each spawn.
    EXPECT_EQ(log.Count("Object Pool for Prefab: Dust In Use: 2 Total 2"), 1u);
    Step();
    EXPECT_EQ(log.Count("Object Pool for Prefab: Dust"), 1u) << "nothing changed, nothing printed";
    PoolManager::ReleaseObject(a);
    Step();
    // The released instance still belongs to the pool, so only the number in use drops and the
    // total stays at 2.
    EXPECT_EQ(log.Count("Object Pool for Prefab: Dust In Use: 1 Total 2"), 1u);

    PoolManager::Instance()->logStatus = false;
    PoolManager::ReleaseObject(b);
    Step();
    // Still the two earlier lines: this release changed the counts, but with logStatus off nothing
    // is printed.
    EXPECT_EQ(log.Count("Object Pool for Prefab: Dust"), 2u);
}

TEST_F(PoolManagerTest, AfterASceneLoadOldInstancesOnlyWarnAndWaitingOnesGo)
{
    auto* root = GameObject::Create("PoolRoot");
    // The root has to survive the single-mode load, since the instances parented to it are
    // examined afterwards.
    GameObject::DontDestroyOnLoad(root);
    PoolManager::Instance()->root = engine::Handle<GameObject>(root);
    PoolManager::WarmPool(dust, 3);
    EXPECT_EQ(root->childCount(), 3u);
    for (GameObject* waiting : root->Children())
        EXPECT_FALSE(waiting->activeSelf());
    // Taken from the three warmed instances, not newly created, so two are left waiting.
    GameObject* taken = PoolManager::SpawnObject(dust);
    EXPECT_EQ(taken->parent(), root);

    // Both modes must empty the pools. The same instance is returned in each round, so the second
    // one also shows that an instance stays unknown after its pool is gone.
    for (auto mode : {engine::LoadSceneMode::Single, engine::LoadSceneMode::Additive})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        engine::ScopedLogCapture log;
        Load(mode == engine::LoadSceneMode::Single ? "Digsite" : "Overlay", mode);
        EXPECT_EQ(PoolManager::Instance()->PoolCount(), 0u);
        PoolManager::ReleaseObject(taken);
        EXPECT_TRUE(log.Contains("No pool contains the object: Dust(Clone)", engine::LogLevel::Warning));
        EXPECT_FALSE(taken->activeSelf());
        EXPECT_FALSE(taken->IsDestroyed()) << "kept, deactivated";
        // Switched on again, so the next round can observe the release deactivating it.
        taken->SetActive(true);
    }
    // Of the three warmed instances the two waiting ones were destroyed, and the one taken
    // remains.
    EXPECT_EQ(root->childCount(), 1u) << "the forgotten waiting instances went";

    // A new pool starts from scratch.
    GameObject* fresh = PoolManager::SpawnObject(dust);
    EXPECT_NE(fresh, taken);
}

TEST_F(PoolManagerTest, MisuseIsRefusedOrLogged)
{
    engine::ScopedLogCapture log;
    PoolManager::WarmPool(dust, 1);
    // Caught by hand and not with a throw macro, because the message, which names the template, is
    // checked too.
    try
    {
        PoolManager::WarmPool(dust, 1);
        FAIL() << "a second pool for one template";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "Pool for prefab Dust has already been created");
    }
    EXPECT_EQ(PoolManager::SpawnObject(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("template is missing", engine::LogLevel::Error));

    // A double release warns the second time; a stranger is only deactivated.
    GameObject* once = PoolManager::SpawnObject(dust);
    PoolManager::ReleaseObject(once);
    PoolManager::ReleaseObject(once);
    EXPECT_EQ(log.Count("No pool contains the object: Dust(Clone)", engine::LogLevel::Warning), 1u);
    auto* stranger = GameObject::Create("Stranger");
    PoolManager::ReleaseObject(stranger);
    EXPECT_FALSE(stranger->activeSelf());
    EXPECT_FALSE(stranger->IsDestroyed());
    // Null is tolerated: it only logs a warning that prints null in place of a name.
    PoolManager::ReleaseObject(nullptr);
    EXPECT_TRUE(log.Contains("No pool contains the object: null", engine::LogLevel::Warning));

    // The pool of a template that went is dropped; its instances in use only warn when they come back.
    auto* pebble = GameObject::Create("Pebble");
    pebble->SetActive(false);
    GameObject* pebbleClone = PoolManager::SpawnObject(pebble);
    GameObject::Destroy(pebble);
    // Destruction takes effect with the frame, so the step is needed before the pool can notice
    // that its template is gone.
    Step();
    auto* stone = GameObject::Create("Stone");
    stone->SetActive(false);
    // Working with another template while a dead one is still known must neither fail nor disturb
    // the new pool.
    ASSERT_NE(PoolManager::SpawnObject(stone), nullptr);
    PoolManager::ReleaseObject(pebbleClone);
    EXPECT_TRUE(log.Contains("No pool contains the object: Pebble(Clone)", engine::LogLevel::Warning));

    // A waiting instance destroyed by someone else is not handed out.
    engine::Handle<GameObject> waiting(once);
    GameObject::Destroy(once);
    Step();
    // The pool's only waiting instance is gone, so the spawn has to skip it and supply another
    // object.
    GameObject* next = PoolManager::SpawnObject(dust);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(PoolManagerTest, TemplatesFromPrefabsAreRebuiltPerInstance)
{
    // The builder makes a root with a child, which shows below that an instance gets the whole
    // hierarchy and not just the root.
    engine::Prefabs::Register("Tests.Footprint",
                              [](GameObject* parent)
                              {
                                  auto* root = GameObject::Create("Footprint", parent);
                                  GameObject::Create("Decal", root);
                                  return root;
                              });
    auto templateObject = engine::Prefabs::BuildTemplate("Tests.Footprint");
    // The template is held by the test, and the pool receives only a plain pointer to it, so it
    // has to stay alive during the spawns.
    GameObject* a = PoolManager::SpawnObject(templateObject.get());
    GameObject* b = PoolManager::SpawnObject(templateObject.get());
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->Find("Decal"), nullptr);
    // An instance must land in the active scene and be live, unlike the template it came from.
    EXPECT_EQ(a->scene(), Engine().Scenes().GetActiveScene());
    EXPECT_TRUE(a->IsLive());
    // The registration is shared beyond this test, so it is taken back to leave the name free.
    engine::Prefabs::Unregister("Tests.Footprint");
}
