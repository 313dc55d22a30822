/*
 * Tests when an idle cue appears, which one is chosen and how a touch settles it, and separately
 * how cue conditions compare numbers. Time moves when a test calls Wait, which advances the clock
 * and has the service check once. The service reads clock, screen, touch and selection through
 * callbacks into the fixture, so a test sets a field and the next check sees it. Shown, accepted
 * and ignored cues are then read back from the recorded analytics events.
 */
#include "ProgressionTestSupport.h"
#include "engine/core/GameObject.h"
#include "progression/cues/VisualCues.h"
#include "support/RecordingAnalytics.h"

namespace
{

using namespace Cretavale::Cues;

// The cues' state machine with a scripted clock, screen and touches.
class VisualCueTest : public progressiontest::ProgressionTest
{
protected:
    void SetUp() override
    {
        ProgressionTest::SetUp();
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        // The callbacks read the fixture's fields when they are called, not now, so later changes
        // take effect without setting them again.
        service->now = [this] { return clock; };
        service->currentScreen = [this] { return std::optional<std::string>(screen); };
        service->touchOnInterface = [this] { return touching; };
        service->selectedObject = [this] { return selected; };
        service->remoteConfig = [] { return std::optional<IdleVisualCueRemoteConfig>(IdleVisualCueRemoteConfig{10}); };
        service->gameState.scientistsAvailable = [this] { return scientists; };
        ServiceLocator::GameServices::RegisterService<VisualCueService>(service);
    }

    IdleVisualCue* AddCue(const std::string& name, int priority, std::vector<std::string> screens = {"Museum"})
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        engine::GameObject* target = engine::GameObject::Create(name + "Button", object);
        engine::GameObject* indicator = engine::GameObject::Create(name + "Indicator", object);
        // Starts hidden, so an active indicator later on means that the service has shown this
        // cue.
        indicator->SetActive(false);
        auto* cue = object->AddComponentWithInit<IdleVisualCue>(
            [&](IdleVisualCue& c)
            {
                c.Priority = priority;
                c.allowedScreens = std::move(screens);
                c.visualCueTarget = target;
                c.visualCueIndicator = indicator;
            });
        return cue;
    }
    // Frames of `seconds` each with the touch state given, the service checked once per frame.
    void Wait(double seconds, bool touch = false)
    {
        // The touch lasts for one check and is cleared afterwards, so it can't keep resetting the
        // idle time in later calls. The seconds pass in a single step: Wait(30) is one check 30
        // seconds later.
        touching = touch;
        clock += seconds;
        service->CheckForIdle();
        touching = false;
    }
    // The comma sets the selection before the check that reads it. The clock doesn't move, and the
    // selection stays set after the touch.
    void Touch(engine::GameObject* on) { selected = on, Wait(0, true); }
    std::vector<std::string> Events() const
    {
        // Events without the cue_ prefix are left out, so exact comparisons hold when something
        // else records an event too.
        std::vector<std::string> names;
        for (const auto& event : analytics->events)
            if (event.name.starts_with("cue_"))
                names.push_back(event.name);
        return names;
    }

    std::shared_ptr<VisualCueService> service = std::make_shared<VisualCueService>();
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    double clock = 100;
    std::string screen = "Museum";
    bool touching = false;
    engine::GameObject* selected = nullptr;
    float scientists = 0;
};

TEST_F(VisualCueTest, AfterTheThresholdTheHighestCueShowsAndTheNextTouchSettlesIt)
{
    IdleVisualCue* low = AddCue("Lab", 1);
    IdleVisualCue* high = AddCue("Dig", 5);
    EXPECT_EQ(service->ConsiderIdleAfterSeconds(), 10);
    // The threshold is 10 seconds. The clock goes from 100 to 110, exactly 10, which isn't idle
    // yet; at 110.5 it is.
    Wait(10);
    EXPECT_FALSE(service->IsIdle()) << "strictly more than the threshold";
    Wait(0.5);
    ASSERT_TRUE(service->IsIdle());
    EXPECT_EQ(service->PlayingCue(), high);
    EXPECT_TRUE(high->visualCueIndicator->activeSelf());
    EXPECT_FALSE(low->visualCueIndicator->activeSelf());

    Wait(4);
    // The cue has been up since 110.5 and the touch comes at 114.5, hence a time_spent of 4.
    // Touching the cue's own target counts as accepted, and a touch elsewhere as ignored.
    Touch(high->visualCueTarget);
    EXPECT_FALSE(service->IsIdle());
    EXPECT_FALSE(high->visualCueIndicator->activeSelf());
    EXPECT_EQ(Events(), (std::vector<std::string>{"cue_shown", "cue_accept"}));
    EXPECT_EQ(analytics->events.back().Number("time_spent"), 4);
    EXPECT_EQ(analytics->events.back().Text("feature_pointed"), "DigButton");

    Wait(11);
    Touch(nullptr); // elsewhere on the interface
    EXPECT_EQ(Events().back(), "cue_ignore");
}

TEST_F(VisualCueTest, EqualPrioritiesGoToTheEarliestActiveAndAReactivatedCueLosesTheTie)
{
    IdleVisualCue* first = AddCue("First", 3);
    IdleVisualCue* second = AddCue("Second", 3);
    Wait(11);
    EXPECT_EQ(service->PlayingCue(), first);
    Touch(nullptr);
    // Switching the object off and on puts this cue behind the second one. Among equal priorities
    // the one active longest wins, so the next choice goes to the other.
    first->gameObject().SetActive(false);
    first->gameObject().SetActive(true);
    Wait(11);
    EXPECT_EQ(service->PlayingCue(), second);
}

TEST_F(VisualCueTest, NoQualifyingCueLeavesTheServiceIdleUntilATouchAndAnotherWait)
{
    IdleVisualCue* cue = AddCue("Scientists", 1);
    // Requires more than 0 scientists, which fails while the fixture reports 0. The cue named
    // "Nowhere" would win on priority, but its empty screen list rules it out.
    cue->conditions = {{{VisualCueConditionArgumentEnum::SCIENTISTS_AVAILABLE, 0}, Comparator::MORE_THAN,
                        {VisualCueConditionArgumentEnum::SPECIFIC, 0}}};
    AddCue("Nowhere", 9, {}); // no screen allows it
    Wait(11);
    EXPECT_TRUE(service->IsIdle());
    EXPECT_EQ(service->PlayingCue(), nullptr);
    // The condition holds from here on, but the choice was made when the service became idle. A
    // touch has to end that state before the cue can be picked.
    scientists = 2;
    Wait(30);
    EXPECT_EQ(service->PlayingCue(), nullptr) << "no new choice while idle";
    Touch(nullptr);
    Wait(11);
    EXPECT_EQ(service->PlayingCue(), cue);
    screen = "Lab";
    Touch(nullptr);
    Wait(11);
    EXPECT_EQ(service->PlayingCue(), nullptr) << "shown only on its screens";
}

TEST_F(VisualCueTest, AnOnboardingSettlesAndHidesAShownCueAndHoldsTheRestUntilItEnds)
{
    IdleVisualCue* cue = AddCue("Safe", 1);
    Wait(11);
    ASSERT_EQ(service->PlayingCue(), cue);
    // With nothing selected, blocking settles the shown cue as ignored, without any touch.
    selected = nullptr;
    service->BlockVisualCue();
    EXPECT_FALSE(cue->visualCueIndicator->activeSelf());
    EXPECT_EQ(Events(), (std::vector<std::string>{"cue_shown", "cue_ignore"}));
    Wait(60);
    EXPECT_FALSE(service->IsIdle()) << "blocked";
    // Unblocking looks at the idle time at once, without another Wait. There was no touch in this
    // test, so 11 + 60 seconds lie behind it, well over the 10.
    service->UnblockVisualCue();
    EXPECT_TRUE(service->IsIdle()) << "the last touch lies further back than the threshold";
}

TEST(VisualCueConditionTable, ComparatorsAndArgumentsReadAsNumbers)
{
    VisualCueGameState state;
    state.idleBoxesInLab = [] { return 3.0f; }; // 3 waiting, 1 scientist, 2 finished -> min(3, 1) + 2
    state.playerLevel = [] { return 4.0f; };
    struct Case
    {
        VisualCueConditionArgumentEnum first;
        Comparator comparator;
        float second;
        bool holds;
    };
    using A = VisualCueConditionArgumentEnum;
    // Besides ordinary comparisons the table covers the edges: TOTAL_FOSSILS, for which this test
    // sets no source, and an unknown argument (42) read as 0, and an unknown comparator (9)
    // doesn't hold even for 4 against 4.
    const Case cases[] = {
        {A::IDLE_BOXES_IN_LAB, Comparator::EQUALS, 3, true},  {A::PLAYER_LEVEL, Comparator::DIFFERENT, 4, false},
        {A::PLAYER_LEVEL, Comparator::LESS_THAN, 5, true},    {A::PLAYER_LEVEL, Comparator::MORE_THAN, 4, false},
        {A::TOTAL_FOSSILS, Comparator::EQUALS, 0, true},      {static_cast<A>(42), Comparator::EQUALS, 0, true},
        {A::PLAYER_LEVEL, static_cast<Comparator>(9), 4, false},
    };
    for (const Case& c : cases)
    {
        // The number on the left is 0 and plays no part unless the argument is SPECIFIC. For
        // PLAYER_LEVEL LESS_THAN 5 the condition compares the level 4 with the specific 5.
        VisualCueCondition condition{{c.first, 0}, c.comparator, {A::SPECIFIC, c.second}};
        EXPECT_EQ(condition.Evaluate(state), c.holds) << static_cast<int>(c.first) << " " << static_cast<int>(c.comparator);
    }
}

} // namespace
