/*
 * Checks how an object tree is cloned, directly through GameObject, through registered prefab
 * builders and through Addressables. The fixture registers one builder and writes a catalog that
 * points to it, so the same tree can be reached by all three routes. Two small behaviours carry
 * the evidence: one counts its wake-ups and notes where it stood, the other points at a child of
 * its own tree. Objects are created and destroyed through the engine, and tests call Step() to let
 * loads, destruction and releases take effect before they look at results. Reference and instance
 * counts then show whether a template was given back.
 */
#include "engine/assets/Addressables.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

using engine::Addressables;
using engine::AsyncOperationStatus;
using engine::GameObject;
using engine::Vector3;

namespace
{
// Records what its hooks saw.
struct Probe : engine::Behaviour
{
    // Hands the engine a copy of this component, fields included. The copied awakes count matters
    // to the tests: a clone starts from its original's number, not from zero.
    std::shared_ptr<engine::Behaviour> Clone() const override { return CopyOf(*this); }
    int setting = 0;
    int awakes = 0;
    Vector3 positionAtAwake;
    void Awake() override
    {
        ++awakes;
        // World position, read inside the hook, so a pose that is applied only after waking would
        // show up as a wrong value here.
        positionAtAwake = gameObject().transform().position();
    }
};

// Wired to a child by its builder: a copy would point into the template.
struct Wired : engine::Behaviour
{
    // Points into the same tree. A member-by-member copy would keep the address of the original's
    // child, so a correct clone needs the builder to run again.
    GameObject* eye = nullptr;
};

struct NotCopyable : engine::Behaviour
{
    // A unique_ptr member deletes the copy constructor, so this type cannot offer a Clone() built
    // on copying itself as Probe does.
    std::unique_ptr<int> state = std::make_unique<int>(1);
};

// Compares each axis with a tolerance of 1e-4, because poses that pass through parent transforms
// and rotations pick up float rounding.
void ExpectNear(Vector3 a, Vector3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class InstantiateTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The builder creates the child first and then wires it, so each run yields a root whose
        // eye is its own child.
        engine::Prefabs::Register("Tests.Wired",
                                  [](GameObject* parent)
                                  {
                                      auto* root = GameObject::Create("Wired", parent);
                                      auto* eye = GameObject::Create("Eye", root);
                                      root->AddComponent<Wired>()->eye = eye;
                                      root->AddComponent<Probe>()->setting = 7;
                                      return root;
                                  });
        // "Visitor" leads to the builder registered above, while "Ghost" names a builder that is
        // never registered and serves the failure case. The temporary stream closes at the end of
        // the statement, so the catalog is complete before the asset root is pointed at its
        // folder.
        std::ofstream(folder_.path() / "catalog.json") << R"({"assets": [
            {"address": "Visitor", "type": "GameObject", "data": {"prefab": "Tests.Wired"}},
            {"address": "Ghost", "type": "GameObject", "data": {"prefab": "Tests.Unregistered"}}
        ]})";
        engine::AssetPaths::SetRoot(folder_.path().string());
    }
    void TearDown() override
    {
        // The prefab registry, Addressables and the asset root are reached through static calls
        // and outlive the fixture, so they are put back here to keep this test's entries from the
        // next one.
        engine::Prefabs::Unregister("Tests.Wired");
        EngineTest::TearDown();
        Addressables::Reset();
        engine::AssetPaths::SetRoot({});
    }

    // Being a member, the folder outlasts the body of TearDown(), so the catalog is still on disk
    // while the engine shuts down.
    testing_support::TempFolder folder_;
};
} // namespace

TEST_F(InstantiateTest, CopiesTheTreeAndWakesOnlyTheCloneOnceInPlace)
{
    auto* holder = GameObject::Create("Holder");
    // The offset makes local and world pose differ: the original's local (1, 2, 3) is (11, 2, 3)
    // in the world.
    holder->transform().localPosition = {10, 0, 0};
    auto* original = GameObject::Create("Dust", holder);
    // Switched off before the Probe is added, so the original never wakes. The zero counts
    // expected further down depend on this order.
    original->SetActive(false);
    original->transform().localPosition = {1, 2, 3};
    original->transform().localScale = {2, 2, 2};
    original->AddComponent<Probe>()->setting = 5;
    GameObject::Create("Spark", original)->SetActive(false);

    auto* parent = GameObject::Create("Parent");
    parent->transform().localPosition = {0, 100, 0};
    // With a parent and no further argument the local pose is kept, so the clone sits at (1, 2, 3)
    // under the parent, which is (1, 102, 3) in the world.
    GameObject* clone = GameObject::Instantiate(*original, parent);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Dust(Clone)");
    EXPECT_EQ(clone->parent(), parent);
    EXPECT_FALSE(clone->activeSelf());
    ExpectNear(clone->transform().localPosition, {1, 2, 3});
    ExpectNear(clone->transform().localScale, {2, 2, 2});
    // An assertion rather than an expectation, since the lines below reach for child 0.
    ASSERT_EQ(clone->childCount(), 1u);
    EXPECT_EQ(clone->GetChild(0)->name(), "Spark");
    EXPECT_FALSE(clone->GetChild(0)->activeSelf());

    auto* probe = clone->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->setting, 5);
    EXPECT_EQ(probe->awakes, 0) << "an inactive clone does not wake";
    // Changing the clone and then reading the original shows that the two components share no
    // state.
    probe->setting = 9;
    EXPECT_EQ(original->GetComponent<Probe>()->setting, 5);
    clone->SetActive(true);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(original->GetComponent<Probe>()->awakes, 0);

    // Without a parent, or in world space, the clone keeps the original's world pose.
    GameObject* root = GameObject::Instantiate(*original);
    EXPECT_EQ(root->parent(), nullptr);
    ExpectNear(root->transform().position(), {11, 2, 3});
    // The last argument asks for the world pose to be kept. Under a parent at (0, 100, 0) that
    // means a local position of (11, -98, 3) instead of the copied (1, 2, 3).
    GameObject* world = GameObject::Instantiate(*original, parent, true);
    ExpectNear(world->transform().position(), {11, 2, 3});
}

TEST_F(InstantiateTest, AwakeSeesThePoseItWasPlacedAt)
{
    auto* original = GameObject::Create("Marker");
    // This object is active, so its Probe wakes at once and counts 1. The clone copies that 1 and
    // adds its own wake-up, which gives the 2 below.
    original->AddComponent<Probe>();
    GameObject* clone = GameObject::Instantiate(*original, {4, 5, 6}, engine::Quaternion::Euler(0, 90, 0));
    auto* probe = clone->GetComponent<Probe>();
    EXPECT_EQ(probe->awakes, 2) << "the original's count is copied, then the clone wakes once";
    ExpectNear(probe->positionAtAwake, {4, 5, 6});
    // A quarter turn about Y carries the forward axis from +Z to +X.
    ExpectNear(clone->transform().forward(), {1, 0, 0});
}

TEST_F(InstantiateTest, TemplatesFromPrefabsAreRebuiltSoTheirWiringIsTheirOwn)
{
    GameObject* built = engine::Prefabs::Instantiate("Tests.Wired");
    EXPECT_EQ(built->PrefabName(), "Tests.Wired");
    // Moved after building, so the clone can only end up at x = 3 if the original's pose is
    // applied on top of the rebuilt tree.
    built->transform().localPosition = {3, 0, 0};
    GameObject* clone = GameObject::Instantiate(*built);
    auto* wired = clone->GetComponent<Wired>();
    ASSERT_NE(wired, nullptr);
    // Both directions are checked: the pointer has to reach the clone's own child and must not
    // reach the child of the object it was cloned from.
    EXPECT_EQ(wired->eye, clone->Find("Eye"));
    EXPECT_NE(wired->eye, built->Find("Eye"));
    ExpectNear(clone->transform().position(), {3, 0, 0});
    // A rebuilt Probe starts from zero and wakes once. A copied one would show 2, since the
    // original had already woken.
    EXPECT_EQ(clone->GetComponent<Probe>()->awakes, 1);

    // A template outside every scene: never woken, never found, and nothing is left behind when it goes.
    size_t before = Engine().BehaviourCount();
    {
        auto templateObject = engine::Prefabs::BuildTemplate("Tests.Wired");
        ASSERT_TRUE(templateObject);
        EXPECT_EQ(templateObject->scene(), nullptr);
        EXPECT_EQ(templateObject->GetComponent<Probe>()->awakes, 0);
        // The two are those of the built object and its clone; the template's own Wired is not
        // among them.
        EXPECT_EQ(engine::FindObjectsOfType<Wired>(true).size(), 2u);
        GameObject* fromTemplate = GameObject::Instantiate(*templateObject);
        EXPECT_EQ(fromTemplate->GetComponent<Probe>()->awakes, 1);
        Step();
    }
    // Runs after the template has gone out of scope, so anything it left registered would still be
    // visible in the count below.
    Step();
    // The two extra behaviours are the Wired and the Probe of the instance made from the template.
    EXPECT_EQ(Engine().BehaviourCount(), before + 2);
    EXPECT_EQ(engine::Prefabs::BuildTemplate("Tests.None"), nullptr);
}

TEST_F(InstantiateTest, UncopyableComponentsAndDestroyedOriginalsAreLogged)
{
    engine::ScopedLogCapture log;
    auto* original = GameObject::Create("Odd");
    original->AddComponent<NotCopyable>();
    original->AddComponent<Probe>();
    GameObject* clone = GameObject::Instantiate(*original);
    // A component that cannot be copied is left out with an error, and the rest of the clone is
    // still produced.
    EXPECT_EQ(clone->GetComponent<NotCopyable>(), nullptr);
    EXPECT_NE(clone->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(log.Contains("cannot be copied", engine::LogLevel::Error));

    // Kept in memory here, as a caller's shared pointer would.
    auto kept = original->shared_from_this();
    GameObject::Destroy(original);
    Step();
    EXPECT_EQ(GameObject::Instantiate(*original), nullptr);
    auto* other = GameObject::Create("Other");
    EXPECT_EQ(GameObject::Instantiate(*other, original), nullptr);
    // One error for the destroyed object used as the source, one for using it as the parent.
    EXPECT_EQ(log.Count("has been destroyed", engine::LogLevel::Error), 2u);
}

TEST_F(InstantiateTest, AddressableInstancesGoWithTheirRelease)
{
    auto* parent = GameObject::Create("Room");
    auto handle = Addressables::InstantiateAsync("Visitor", parent);
    // Nothing is finished inside the call itself; the result becomes available through the next
    // step.
    EXPECT_FALSE(handle.IsDone());
    Step();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    GameObject* instance = handle.Result().get();
    EXPECT_EQ(instance->name(), "Wired(Clone)");
    EXPECT_EQ(instance->parent(), parent);
    EXPECT_EQ(instance->GetComponent<Wired>()->eye, instance->Find("Eye"));
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 1);
    EXPECT_EQ(Addressables::InstanceCount(), 1u);

    // Taken before the release, because the raw pointer must not be followed once the object is
    // gone. The handle turns false instead.
    engine::Handle<GameObject> watched(instance);
    EXPECT_TRUE(Addressables::ReleaseInstance(instance));
    EXPECT_FALSE(handle.IsValid());
    Step();
    EXPECT_FALSE(watched);
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 0);

    // Releasing the handle does the same; so does releasing the reference it went through.
    auto second = Addressables::InstantiateAsync("Visitor", {1, 2, 3}, engine::Quaternion::Identity());
    engine::AssetReference reference("Visitor");
    auto third = Addressables::InstantiateAsync(reference, parent);
    Step();
    ExpectNear(second.Result()->transform().position(), {1, 2, 3});
    // The count belongs to the address, so the instance requested by name and the one requested
    // through the reference add up to 2.
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 2);
    engine::Handle<GameObject> secondInstance(second.Result().get());
    engine::Handle<GameObject> thirdInstance(third.Result().get());
    Addressables::Release(second);
    Addressables::ReleaseAsset(reference);
    Step();
    EXPECT_FALSE(secondInstance);
    EXPECT_FALSE(thirdInstance);
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 0);

    engine::ScopedLogCapture log;
    // The parent was made by hand, so the call refuses it, returns false and logs its name.
    EXPECT_FALSE(Addressables::ReleaseInstance(parent));
    EXPECT_TRUE(log.Contains("did not instantiate: Room", engine::LogLevel::Warning));
}

TEST_F(InstantiateTest, AddressableInstancesThatGoOtherwiseGiveTheirTemplateBack)
{
    engine::ScopedLogCapture log;
    // Released before it arrived: no instance, nothing counted, the awaited task ends cancelled.
    auto early = Addressables::InstantiateAsync("Visitor");
    // Fetched before the release, since the operation handle is given up on the next line and the
    // task is what remains to observe.
    auto task = early.Task();
    Addressables::Release(early);
    Step();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(engine::FindObjectsOfType<Wired>().empty());
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 0);

    // Destroyed with its object: the count comes back at the next look.
    auto handle = Addressables::InstantiateAsync("Visitor");
    Step();
    GameObject::Destroy(handle.Result().get());
    Step();
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 0);
    EXPECT_EQ(Addressables::InstanceCount(), 0u);

    // A parent that went before the template arrived fails the operation.
    auto* parent = GameObject::Create("Short-lived");
    // Holds the load back by one step, so the parent is gone by the time the template arrives. The
    // first Step() leaves the operation pending and the second one ends it.
    Addressables::DelayKey("Visitor", 1);
    auto orphan = Addressables::InstantiateAsync("Visitor", parent);
    GameObject::Destroy(parent);
    Step();
    EXPECT_FALSE(orphan.IsDone());
    Step();
    EXPECT_EQ(orphan.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(log.Contains("its parent was destroyed", engine::LogLevel::Error));
    // A failed operation is released like any other, and the count is checked to be zero
    // afterwards.
    Addressables::Release(orphan);
    EXPECT_EQ(Addressables::ReferenceCount("Visitor"), 0);
    Addressables::ClearFaults();

    // A template whose builder is not registered fails to load.
    auto ghost = Addressables::InstantiateAsync("Ghost");
    Step();
    EXPECT_EQ(ghost.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(log.Contains("No object template named \"Tests.Unregistered\"", engine::LogLevel::Error));
}
