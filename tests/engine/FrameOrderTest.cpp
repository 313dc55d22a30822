/*
 * Fixes the order in which the engine calls behaviour hooks, routines and end-of-frame work,
 * within a frame and across several. Recorder components append "label.hook" lines to one shared
 * journal, which the tests clear before the stretch they check and then compare with an exact
 * list. Creation and activation call their hooks at once, while Start, Update and LateUpdate wait
 * for Step. Later tests cover disabling, exceptions, and which behaviours each stage visits.
 */
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Shared by all recorders and not reset between tests, so clear it before any stretch whose lines
// are compared.
std::vector<std::string> journal;

class Recorder : public engine::Behaviour
{
public:
    std::string label;
    // Runs after the Update line is written, so whatever it creates or switches appears later in
    // the journal.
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
            // Waiting before the first note means a routine begun in Start writes nothing in that
            // frame. The loop has no exit of its own and ends when the engine stops the routine.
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

// Belongs to no component, so it marks the end of the frame whatever happens to the recorders.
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
    // A handle rather than a raw pointer, because it can be tested after the object is destroyed.
    engine::Handle<engine::GameObject> second;
    Recorder* first = MakeRecorder("A");
    first->onUpdate = [&](Recorder&) {
        auto frame = engine::Time::frameCount();
        // B is created in the middle of A's Update: it wakes at once, but its Start and first
        // Update come in frame 2.
        if (frame == 1)
            second = engine::Handle<engine::GameObject>(&MakeRecorder("B")->gameObject());
        if (frame == 2)
        {
            // Destruction is deferred: B still gets its Update and LateUpdate in this frame, then
            // OnDisable and OnDestroy, all ahead of the end-of-frame line.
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
    // Entry 0 holds what creation wrote before any Step, so the index equals the frame number.
    const std::vector<List> expected = {
        {"A.Awake", "A.OnEnable"},
        {"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"},
        {"B.Start", "A.Update", "B.Update", "A.routine", "A.LateUpdate", "B.LateUpdate", "B.OnDisable",
         "B.OnDestroy", "end of frame"},
        {"A.Update", "A.routine", "A.LateUpdate"},
    };
    // Stops the test here on a mismatch, since the loop below indexes both lists.
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(frames[i], expected[i]) << "frame " << i;
}

TEST_F(FrameOrderTest, DeactivationDisablesChildrenAndStopsRoutines)
{
    journal.clear();
    Recorder* parent = MakeRecorder("P");
    MakeRecorder("C", &parent->gameObject());
    // The first Step runs Start, which launches the routines; the second lets them write, so they
    // are active when the parent is switched off.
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
    // No routine line appears: deactivation ended the routines for good, and Start, which launches
    // them, does not run a second time.
    EXPECT_EQ(journal, (std::vector<std::string>{"P.OnEnable", "C.OnEnable", "P.Update", "C.Update", "P.LateUpdate",
                                                 "C.LateUpdate"}));
}

TEST_F(FrameOrderTest, ComponentAddedToInactiveObjectWakesOnActivation)
{
    journal.clear();
    auto* object = engine::GameObject::Create("Hidden");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    // Setting the label after adding works here because Awake waits until the object is activated.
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
    // Added before R, so R.Update in the journal shows that the stage went on past the exception.
    engine::GameObject::Create("T")->AddComponent<Thrower>();
    journal.clear();
    MakeRecorder("R");
    Step();
    EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Exception));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "R.Update"), journal.end());
}

namespace
{
// Takes part in LateUpdate only.
struct LateOnly : engine::Behaviour
{
    std::string label;
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    // Instantiate needs this to copy the component; the label comes along, so the copy also writes
    // "L.LateUpdate".
    std::shared_ptr<engine::Behaviour> Clone() const override { return CopyOf(*this); }
};

// Overrides no per-frame hook.
struct Quiet : engine::Behaviour
{
    void Start() override { journal.push_back("Quiet.Start"); }
};

// Takes its Update from the class it derives from.
struct InheritsUpdate : Recorder
{
};
} // namespace

TEST_F(FrameOrderTest, EachStageVisitsOnlyTheBehavioursThatOverrideItsHook)
{
    journal.clear();
    auto* late = engine::GameObject::Create("L")->AddComponent<LateOnly>();
    late->label = "L";
    for (int i = 0; i < 3; ++i)
        engine::GameObject::Create("Q")->AddComponent<Quiet>();
    auto* inherited = engine::GameObject::Create("I")->AddComponentWithInit<InheritsUpdate>(
        [](InheritsUpdate& r) { r.label = "I"; });
    Step();
    EXPECT_EQ(Engine().UpdatingCount(), 1u) << "only the one whose class has an Update";
    // L and I. The three quiet objects count in neither stage, although their Start still runs.
    EXPECT_EQ(Engine().LateUpdatingCount(), 2u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Quiet.Start"), 3) << "a quiet behaviour still starts";

    journal.clear();
    engine::GameObject::Instantiate(late->gameObject());
    Step();
    // The copy registered last, so its line follows I's while the original keeps its place before
    // I.
    EXPECT_EQ(journal, (std::vector<std::string>{"I.Update", "I.routine", "L.LateUpdate", "I.LateUpdate",
                                                 "L.LateUpdate"}))
        << "a copy takes part in the stages of its class";

    inherited->SetEnabled(false);
    late->gameObject().SetActive(false);
    EXPECT_EQ(Engine().UpdatingCount(), 0u);
    EXPECT_EQ(Engine().LateUpdatingCount(), 1u);
    engine::GameObject::Destroy(&late->gameObject());
    Step();
    inherited->SetEnabled(true);
    EXPECT_EQ(Engine().UpdatingCount(), 1u);
}

TEST_F(FrameOrderTest, EnablingAndDisablingDuringAStageKeepsTheRegistrationOrder)
{
    // Keeps the three stage hooks and drops Awake, enable, disable and routine lines, so the lists
    // below show nothing but stage order.
    auto stages = [] {
        std::vector<std::string> lines;
        for (const auto& line : journal)
            if (line.ends_with(".Start") || line.ends_with(".Update") || line.ends_with(".LateUpdate"))
                lines.push_back(line);
        return lines;
    };
    MakeRecorder("A");
    Recorder* b = MakeRecorder("B");
    Recorder* c = MakeRecorder("C");
    Recorder* d = MakeRecorder("D");
    Recorder* e = MakeRecorder("E");
    Step();
    // Enabled again, B goes back to its place between A and C, not to the end.
    b->SetEnabled(false);
    b->SetEnabled(true);
    journal.clear();
    Step();
    EXPECT_EQ(stages(), (std::vector<std::string>{"A.Update", "B.Update", "C.Update", "D.Update", "E.Update",
                                                  "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "D.LateUpdate",
                                                  "E.LateUpdate"}));

    // During C's Update: B, already passed, is enabled and waits for the next frame; D, still ahead, is enabled
    // and runs in its place; E is disabled and not called; F, new, waits for its Start.
    b->SetEnabled(false);
    d->SetEnabled(false);
    c->onUpdate = [&](Recorder&) {
        b->SetEnabled(true);
        d->SetEnabled(true);
        e->SetEnabled(false);
        MakeRecorder("F");
    };
    journal.clear();
    Step();
    // B missed the Update stage but is back for LateUpdate, which had not begun when it was
    // enabled. F gets neither in the frame that made it.
    EXPECT_EQ(stages(), (std::vector<std::string>{"A.Update", "C.Update", "D.Update", "A.LateUpdate", "B.LateUpdate",
                                                  "C.LateUpdate", "D.LateUpdate"}));
    // Left in place, the callback would create another F in the next frame.
    c->onUpdate = nullptr;
    journal.clear();
    Step();
    // F's Start comes before every Update, and F then runs last as the newest. E stays out because
    // nothing enabled it again.
    EXPECT_EQ(stages(), (std::vector<std::string>{"F.Start", "A.Update", "B.Update", "C.Update", "D.Update",
                                                  "F.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate",
                                                  "D.LateUpdate", "F.LateUpdate"}));
}
