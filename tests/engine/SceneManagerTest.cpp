/*
 * Checks loading, activation and unloading of scenes that are registered as builder functions. A
 * marker behaviour and a subscription to the loaded event write into one shared list, so the tests
 * can compare the order of hooks and events. Loads advance only as frames are stepped, which is
 * why progress and completion are read after a known number of steps.
 */
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

namespace
{
// Shared by the markers and the loaded callback. It outlives each fixture, so SetUp() empties it.
std::vector<std::string> events;

struct Marker : engine::Behaviour
{
    void Awake() override { events.push_back("Awake"); }
    void OnEnable() override { events.push_back("OnEnable"); }
    void Start() override { events.push_back("Start"); }
    void OnDestroy() override { events.push_back("OnDestroy"); }
};
} // namespace

class SceneManagerTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        events.clear();
        // The trailing 3 spreads the load over three steps: progress climbs to 0.9 in parts of
        // 0.3, and activation takes one step more.
        Scenes().Register(
            "Level", [](engine::Scene& scene) { engine::GameObject::CreateIn(scene, "Root")->AddComponent<Marker>(); },
            3);
        Scenes().Register("Home", [](engine::Scene& scene) { engine::GameObject::CreateIn(scene, "HomeRoot"); }, 1);
        loadedSubscription = Scenes().sceneLoaded.Subscribe([](engine::Scene& scene, engine::LoadSceneMode) {
            events.push_back("loaded " + scene.name());
        });
    }
    engine::SceneManager& Scenes() { return Engine().Scenes(); }
    // Kept as a member, so the subscription lasts as long as the fixture.
    engine::Subscription loadedSubscription;
};

TEST_F(SceneManagerTest, AdditiveLoadReportsProgressAndRaisesLoadedOnceBeforeStart)
{
    auto operation = Scenes().LoadSceneAsync("Level", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(operation);
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i)
    {
        Step();
        progress.push_back(operation->progress());
    }
    // Loading fills the range up to 0.9 and activation supplies the rest, so 1.0 first appears at
    // the fourth step.
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    EXPECT_FLOAT_EQ(progress[2], 0.9f);
    EXPECT_FLOAT_EQ(progress[3], 1.0f);
    EXPECT_TRUE(operation->isDone());
    // The loaded event falls between OnEnable and Start, so a listener sees objects that are awake
    // but have not started.
    EXPECT_EQ(events, (std::vector<std::string>{"Awake", "OnEnable", "loaded Level", "Start"}));
    EXPECT_EQ(Scenes().sceneCount(), 2) << "additive keeps the first scene";
    EXPECT_EQ(Scenes().GetActiveScene()->name(), "Untitled");
}

TEST_F(SceneManagerTest, HeldActivationStopsAtNinetyPercent)
{
    auto operation = Scenes().LoadSceneAsync("Level", engine::LoadSceneMode::Additive);
    operation->SetAllowSceneActivation(false);
    // Six frames are more than the four an unheld load of this scene needs, so only the hold can
    // keep it at 0.9.
    Engine().RunFrames(6);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    operation->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(operation->isDone());
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsSurvivors)
{
    auto* survivor = engine::GameObject::Create("Survivor");
    survivor->AddComponent<Marker>();
    // Without this call the single load below would destroy the object along with its scene.
    engine::GameObject::DontDestroyOnLoad(survivor);
    Scenes().LoadScene("Level", engine::LoadSceneMode::Single);
    Step();
    auto task = Scenes().LoadSceneAsync("Home")->AsTask();
    // Runs frames until the task completes, with 10 as the bound, so a stuck load fails the checks
    // below instead of hanging.
    Engine().RunUntil([&] { return task.IsCompleted(); }, 10);
    ASSERT_EQ(Scenes().sceneCount(), 1);
    EXPECT_EQ(Scenes().GetActiveScene()->name(), "Home");
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 1u) << "the survivor stays, the level's marker went";
    EXPECT_FALSE(survivor->IsDestroyed());
}

TEST_F(SceneManagerTest, UnloadDestroysTheScenesObjects)
{
    Scenes().LoadScene("Level", engine::LoadSceneMode::Additive);
    Step();
    // A handle rather than a raw pointer, since it is tested again after the object has been
    // destroyed.
    auto root = engine::MakeHandle(Scenes().GetSceneByName("Level")->FindRoot("Root"));
    ASSERT_TRUE(root);
    bool unloaded = false;
    auto subscription =
        Scenes().sceneUnloaded.Subscribe([&](engine::Scene& scene) { unloaded = scene.name() == "Level"; });
    auto operation = Scenes().UnloadSceneAsync("Level");
    Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(root);
    // The unload callback here only sets a flag, so the marker's own hook is the last entry in the
    // list.
    EXPECT_EQ(events.back(), "OnDestroy");
    EXPECT_EQ(Scenes().GetSceneByName("Level"), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorNotACrash)
{
    engine::ScopedLogCapture log;
    // An unknown name yields no operation at all, so a caller has to check for null before using
    // the result.
    EXPECT_EQ(Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Nowhere", engine::LogLevel::Error));
}
