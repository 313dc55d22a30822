/*
 * Checks two kinds of singleton: one that is created on demand and outlives scene changes, and one
 * that is only ever found in the loaded scene. The fixture registers a "Room" scene that brings
 * its own Controller and an "Empty" one without, and Load runs frames until a change is complete.
 * The tests then compare HasInstance, which only reports, with Instance, which searches and, for
 * the first kind, creates.
 */
#include "engine/core/Find.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "framework/Singleton.h"
#include "support/TestEngine.h"

namespace Cretavale
{
struct Manager : QuillGames::Singleton<Manager>
{
    int fromTemplate = 0;
};
// setting starts at 0, so a 5 can only have come from the registered template.
struct Templated : QuillGames::Singleton<Templated>
{
    int setting = 0;
};
struct Controller : QuillGames::SceneSingleton<Controller>
{
};
} // namespace Cretavale

using Cretavale::Controller;
using Cretavale::Manager;
using Cretavale::Templated;

class SingletonTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine().Scenes().Register("Room", [](engine::Scene& scene) {
            engine::GameObject::CreateIn(scene, "Controller")->AddComponent<Controller>();
        });
        Engine().Scenes().Register("Empty", [](engine::Scene&) {});
    }
    // Runs frames until the load task completes, so the lines after it see the new scene's
    // objects.
    void Load(const std::string& scene)
    {
        auto task = Engine().Scenes().LoadSceneAsync(scene)->AsTask();
        Engine().RunUntil([&] { return task.IsCompleted(); }, 10);
    }
};

TEST_F(SingletonTest, CreatedOnDemandNamedAfterTheTypeAndKeptAcrossScenes)
{
    EXPECT_FALSE(Manager::HasInstance());
    Manager* manager = Manager::Instance();
    ASSERT_NE(manager, nullptr);
    // The object takes the type's qualified name with a dot for the "::", and prefab lookup uses
    // the same form as its key.
    EXPECT_EQ(manager->gameObject().name(), "Cretavale.Manager");
    EXPECT_EQ(manager->gameObject().Components().size(), 1u);
    EXPECT_TRUE(Manager::HasInstance());
    Load("Empty");
    EXPECT_EQ(Manager::Instance(), manager);
    EXPECT_FALSE(manager->IsDestroyed());
}

TEST_F(SingletonTest, TemplateNamedAfterTheTypeIsInstantiated)
{
    engine::Prefabs::Register("Cretavale.Templated", [](engine::GameObject* parent) {
        auto* object = engine::GameObject::Create("FromTemplate", parent);
        object->AddComponent<Templated>()->setting = 5;
        return object;
    });
    EXPECT_EQ(Templated::Instance()->setting, 5);
    // The registration was made through a static call, so it is taken back here rather than left
    // for other tests.
    engine::Prefabs::Unregister("Cretavale.Templated");
}

TEST_F(SingletonTest, HasInstanceDoesNotSearchButInstanceFindsTheSceneCopy)
{
    auto* placed = engine::GameObject::Create("Placed")->AddComponent<Manager>();
    // A copy already exists, but nothing has looked it up yet; HasInstance turns true only after
    // Instance has found it.
    EXPECT_FALSE(Manager::HasInstance());
    EXPECT_EQ(Manager::Instance(), placed);
    EXPECT_TRUE(Manager::HasInstance());
}

TEST_F(SingletonTest, DuplicatesAreReportedAndRemovedAtStart)
{
    engine::ScopedLogCapture log;
    auto* first = engine::GameObject::Create("One")->AddComponent<Manager>();
    // Both copies exist before the first Instance call, so the lookup meets two: it must return
    // the first and log a single error.
    engine::GameObject::Create("Two")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(log.Count("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                        "Reopening the scene might fix it. Requested type: Cretavale.Manager",
                        engine::LogLevel::Error),
              1u);
    Step(); // Start removes the copy
    Step();
    EXPECT_EQ(engine::FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(SingletonTest, SceneSingletonIsFoundPerSceneAndNeverCreated)
{
    EXPECT_FALSE(Controller::HasInstance());
    // Where Manager would be created here, a scene singleton gives null and leaves the caller to
    // handle it.
    EXPECT_EQ(Controller::Instance(), nullptr);
    Load("Room");
    Controller* first = Controller::Instance();
    ASSERT_NE(first, nullptr);
    Load("Empty");
    EXPECT_EQ(Controller::Instance(), nullptr) << "gone with its scene";
    Load("Room");
    EXPECT_NE(Controller::Instance(), nullptr);
    EXPECT_TRUE(Controller::HasInstance());

    // The capture starts after the last load and the count covers the whole sequence: a copy
    // beside the known instance, the end of that instance, and a second copy followed by a lookup.
    // One error must come out of it all, not one per copy or per call.
    engine::ScopedLogCapture log;
    engine::GameObject::Create("Copy")->AddComponent<Controller>();
    engine::GameObject::Destroy(&Controller::Instance()->gameObject());
    Step();
    engine::GameObject::Create("Copy2")->AddComponent<Controller>();
    Controller::Instance();
    EXPECT_EQ(log.Count("Requested type: Cretavale.Controller", engine::LogLevel::Error), 1u);
}
