/*
 * Exercises the back key service, which keeps a stack of entries, each tied to an owner's address.
 * A press runs the top entry unless a block is present, and a press that gets through adds a
 * "Timeout" block for that entry's pause. Most tests call ExecuteBackKey() directly and read
 * `ran`, the names of the actions in the order they ran; others come in through the Escape key,
 * the components or the quit scene. Step() moves the time that ends the pauses.
 */
#include "back-key/BackKeyComponents.h"
#include "back-key/BackKeyService.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>

namespace
{
using namespace BackKey;

class BackKeyTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        service = BackKeyService::Create();
        // The components below are handed no service, so they depend on this registration to find
        // the one the test inspects.
        ServiceLocator::GameServices::RegisterService<IBackKeyService>(service);
    }
    void TearDown() override
    {
        service.reset();
        ServicesTest::TearDown();
    }
    std::function<void()> Count(const std::string& name)
    {
        return [this, name] { ran.push_back(name); };
    }
    // The same id can be present several times, so this counts occurrences instead of testing for
    // one.
    int TimeoutBlocks() const
    {
        return static_cast<int>(std::count(service->Blocks().begin(), service->Blocks().end(), "Timeout"));
    }

    std::shared_ptr<BackKeyService> service;
    std::vector<std::string> ran;
    // Only the addresses of these serve, as owner keys; their values are never read.
    int ownerA = 0, ownerB = 0;
};

TEST_F(BackKeyTest, PressesFollowTheTopEntryBlocksAndPauses)
{
    // No entry: nothing, no pause.
    service->ExecuteBackKey();
    EXPECT_TRUE(service->Blocks().empty());

    // After the action come three settings: whether the entry ignores blocks, its pause in
    // seconds, and whether it is a home exit.
    service->RegisterEvent(&ownerA, Count("lower"), false, 0.2f, false);
    service->RegisterEvent(&ownerB, Count("top"), false, 0.2f, false);
    service->ExecuteBackKey();
    EXPECT_EQ(ran, (std::vector<std::string>{"top"}));
    EXPECT_EQ(TimeoutBlocks(), 1);

    // Within the pause the next press is dropped; the pause runs on real time, so a stopped game still ends it.
    engine::Time::SetTimeScale(0);
    // 0.1 s is inside the 0.2 s pause. The steps after the dropped press bring the total past 0.25
    // s, with a short extra frame for the block to be gone.
    Step(0.1);
    service->ExecuteBackKey();
    EXPECT_EQ(ran.size(), 1u);
    Step(0.15);
    Step(0.01);
    EXPECT_EQ(TimeoutBlocks(), 0);
    service->ExecuteBackKey();
    EXPECT_EQ(ran.size(), 2u);
    // The time scale is static, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1);
}

TEST_F(BackKeyTest, BlocksStopPressesUnlessTheTopEntryIgnoresThem)
{
    service->RegisterEvent(&ownerA, Count("normal"), false, 0.2f, false);
    service->AddBlock("Tutorial");
    service->ExecuteBackKey();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(TimeoutBlocks(), 0); // a blocked press starts no pause

    service->RegisterEvent(&ownerB, Count("ignores"), true, 0.2f, false);
    service->ExecuteBackKey();
    service->ExecuteBackKey(); // also through its own pause
    EXPECT_EQ(ran, (std::vector<std::string>{"ignores", "ignores"}));
    // Each press that ran added its own block; the second did not replace the first.
    EXPECT_EQ(TimeoutBlocks(), 2);

    // A zero pause comes and goes within the press.
    service->UnregisterEvent(&ownerB);
    service->RemoveBlock("Tutorial");
    // Outlasts both 0.2 s pauses, so no old Timeout can hide the result of the zero pause.
    Step(0.3);
    service->RegisterEvent(&ownerB, Count("instant"), false, 0.0f, false);
    service->ExecuteBackKey();
    service->ExecuteBackKey();
    // Two runs from before plus two now: the second press was not dropped, though no time passed
    // between them.
    EXPECT_EQ(ran.size(), 4u);
    EXPECT_EQ(TimeoutBlocks(), 0);
}

TEST_F(BackKeyTest, RegistrationEdgeCases)
{
    // The same owner twice: unregistering takes the lower one; the upper stays on top.
    service->RegisterEvent(&ownerA, Count("first"), false, 0, false);
    service->RegisterEvent(&ownerA, Count("second"), false, 0, false);
    // The search for the owner goes from the bottom of the stack, so "first" is removed and
    // "second" runs.
    service->UnregisterEvent(&ownerA);
    service->UnregisterEvent(&ownerB); // not registered: nothing
    ASSERT_EQ(service->EntryCount(), 1u);
    service->ExecuteBackKey();
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));

    // Blocks count: an id added twice ends only when removed twice.
    service->AddBlock("default");
    service->AddBlock("default");
    service->RemoveBlock("default");
    // Removing an id that is not there must not use up the remaining "default".
    service->RemoveBlock("absent");
    service->ExecuteBackKey();
    EXPECT_EQ(ran.size(), 1u);
    service->RemoveBlock("default");
    service->ExecuteBackKey();
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(BackKeyTest, ALockedHomeExitSwallowsPressesButStillPauses)
{
    service->SetHomeExitEventLockState(true); // none registered: nothing happens
    service->RegisterEvent(&ownerA, Count("old home"), false, 0.2f, true);
    service->RegisterEvent(&ownerB, Count("new home"), false, 0.2f, true);
    service->SetHomeExitEventLockState(true);
    service->ExecuteBackKey();
    EXPECT_TRUE(ran.empty());
    // Unlike a press stopped by a block, one swallowed by the lock still starts the entry's pause.
    EXPECT_EQ(TimeoutBlocks(), 1);
    Step(0.25);
    Step(0.01);
    // Only the newest home exit is locked.
    service->UnregisterEvent(&ownerB);
    service->ExecuteBackKey();
    EXPECT_EQ(ran, (std::vector<std::string>{"old home"}));
}

TEST_F(BackKeyTest, EscapeReachesTheServiceThroughTheBackKeyObject)
{
    auto* trigger = service->Trigger();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->gameObject().name(), "Back Key Object");
    EXPECT_EQ(trigger->gameObject().scene(), &Engine().Scenes().DontDestroyOnLoadScene());
    service->RegisterEvent(&ownerA, Count("back"), false, 0, false);
    // The key is down for one frame and up for the next, and the action runs once. The entry's
    // zero pause means no Timeout could be hiding a second run.
    engine::Input::PressKey(engine::KeyCode::Escape);
    Step();
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"back"}));
    service->DestroyBackKey();
    // A frame passes so that the object is gone before the key is pressed again. The entry is
    // still registered, so only the missing trigger keeps the count at 1.
    Step();
    engine::Input::PressKey(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(BackKeyTest, ComponentsRegisterWhileEnabled)
{
    auto* canvas = engine::ui::UiBuilder::CreateCanvas("Canvas");
    int clicks = 0;
    auto* button = engine::ui::UiBuilder::CreateButton(canvas->gameObject(), "Ok", "Ok", [&] { ++clicks; });
    button->gameObject().AddComponent<BackKeyLinkToUIButton>();
    auto* bound = engine::GameObject::Create("Bound")->AddComponent<BackKeyBoundEvent>();
    int boundRuns = 0;
    bound->backKeyAction.AddListener([&] { ++boundRuns; });
    // Both components registered as soon as they were added, without a frame; the bound event came
    // second and so is on top.
    EXPECT_EQ(service->EntryCount(), 2u);

    service->ExecuteBackKey(); // the bound event is on top
    EXPECT_EQ(boundRuns, 1);
    Step(0.25);
    Step(0.01);
    // Deactivating the object takes its entry off the stack and uncovers the button's.
    bound->gameObject().SetActive(false);
    service->ExecuteBackKey(); // now the button
    EXPECT_EQ(clicks, 1);

    auto* blockerA = engine::GameObject::Create("BlockA")->AddComponent<BackKeyBlocker>();
    auto* blockerB = engine::GameObject::Create("BlockB")->AddComponent<BackKeyBlocker>();
    // Ends the pause from the button's press, so that only the blockers can stop the next one.
    Step(0.25);
    Step(0.01);
    // Each blocker holds its own block: with one switched off, the other still stops the press.
    blockerA->gameObject().SetActive(false);
    service->ExecuteBackKey();
    EXPECT_EQ(clicks, 1);
    blockerB->gameObject().SetActive(false);
    service->ExecuteBackKey();
    EXPECT_EQ(clicks, 2);
    engine::GameObject::Destroy(&button->gameObject());
    Step();
    // The button's entry went with its destroyed object, and the bound event's when it was
    // deactivated.
    EXPECT_EQ(service->EntryCount(), 0u);
}

TEST_F(BackKeyTest, TheQuitGameSceneQuitsTheApplication)
{
    RegisterQuitGameScene(Engine().Scenes());
    bool quitting = false;
    auto subscription = engine::Application::quitting().Subscribe([&] { quitting = true; });
    Engine().Scenes().LoadScene(QuitGame::SceneName);
    // Loading the scene and quitting may take several frames; the loop stops at the first quit and
    // gives up after five.
    for (int i = 0; i < 5 && !quitting; ++i)
        Step();
    EXPECT_TRUE(quitting);
}

} // namespace
