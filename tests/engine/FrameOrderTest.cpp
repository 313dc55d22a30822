#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

namespace
{
std::vector<std::string> journal;

class Recorder : public engine::Behaviour
{
public:
    std::string label;
    std::function<void(Recorder&)> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override
    {
        Note("Start");
        StartRoutine(Tick());
    }
    void Update() override
    {
        Note("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal.push_back(label + "." + hook); }
    engine::Routine Tick()
    {
        while (true)
        {
            co_await engine::NextFrame();
            Note("routine");
        }
    }
};

Recorder* MakeRecorder(const std::string& label, engine::GameObject* parent = nullptr)
{
    auto* object = engine::GameObject::Create(label, parent);
    // The label must be there before Awake, so add the component inactive and configure it first.
    return object->AddComponentWithInit<Recorder>([&](Recorder& r) { r.label = label; });
}

engine::Task<void> MarkEndOfFrame()
{
    co_await engine::EndOfFrame();
    journal.push_back("end of frame");
}
} // namespace

class FrameOrderTest : public testing_support::EngineTest
{
};

TEST_F(FrameOrderTest, CallbacksRunInTheEngineOrderAcrossThreeFrames)
{
    journal.clear();
    engine::Handle<engine::GameObject> second;
    Recorder* first = MakeRecorder("A");
    first->onUpdate = [&](Recorder&) {
        auto frame = engine::Time::frameCount();
        if (frame == 1)
            second = engine::Handle<engine::GameObject>(&MakeRecorder("B")->gameObject());
        if (frame == 2)
        {
            engine::GameObject::Destroy(second.Get());
            MarkEndOfFrame().Forget();
        }
    };

    std::vector<std::vector<std::string>> frames;
    frames.push_back(journal);
    for (int i = 0; i < 3; ++i)
    {
        journal.clear();
        Step();
        frames.push_back(journal);
        if (i == 1)
        {
            EXPECT_FALSE(second) << "a destroyed object reads as gone after its frame";
        }
    }

    using List = std::vector<std::string>;
    const std::vector<List> expected = {
        {"A.Awake", "A.OnEnable"},
        {"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"},
        {"B.Start", "A.Update", "B.Update", "A.routine", "A.LateUpdate", "B.LateUpdate", "B.OnDisable",
         "B.OnDestroy", "end of frame"},
        {"A.Update", "A.routine", "A.LateUpdate"},
    };
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(frames[i], expected[i]) << "frame " << i;
}

TEST_F(FrameOrderTest, DeactivationDisablesChildrenAndStopsRoutines)
{
    journal.clear();
    Recorder* parent = MakeRecorder("P");
    MakeRecorder("C", &parent->gameObject());
    Step();
    Step();
    journal.clear();

    parent->gameObject().SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
    journal.clear();
    Step();
    EXPECT_TRUE(journal.empty()) << "no Update and no routine while inactive";

    parent->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"P.OnEnable", "C.OnEnable", "P.Update", "C.Update", "P.LateUpdate",
                                                 "C.LateUpdate"}));
}

TEST_F(FrameOrderTest, ComponentAddedToInactiveObjectWakesOnActivation)
{
    journal.clear();
    auto* object = engine::GameObject::Create("Hidden");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->label = "H";
    Step();
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"H.Awake", "H.OnEnable"}));
}

TEST_F(FrameOrderTest, ThrowingHookIsLoggedAndTheFrameGoesOn)
{
    struct Thrower : engine::Behaviour
    {
        void Update() override { throw std::runtime_error("boom"); }
    };
    engine::ScopedLogCapture log;
    engine::GameObject::Create("T")->AddComponent<Thrower>();
    journal.clear();
    MakeRecorder("R");
    Step();
    EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Exception));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "R.Update"), journal.end());
}
