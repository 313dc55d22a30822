/*
 * Opens, replaces and closes popups through the modal service, with a small asset catalogue
 * written to a temporary folder and templates built in code. Opening is asynchronous: a request
 * shows the screen blocker, the popup appears on a later frame, and tests move between the two
 * with single steps. Delays and failures are set per address, which lets a test hold a load
 * half-way or break it. The last test leaves the service aside and works on the blocker directly,
 * checking which buttons a touch can still reach.
 */
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "screens/ModalBlocker.h"
#include "screens/ModalService.h"
#include "screens/SceneCameraLock.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenBlockerManager.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"

#include <fstream>
#include <gtest/gtest.h>

namespace
{
using Cretavale::Modal;
using Cretavale::ModalService;
using Cretavale::ScreenBlockerManager;

// Keeps the parameters it was opened with, so that a test can compare them with what it passed in.
class TestModal : public Modal
{
public:
    void OpenModal(const Parameters& parameters) override { received = parameters; }
    Parameters received;
};
// A second, unrelated kind, for the cases where an address holds a popup of another type than the
// one asked for.
class OtherModal : public Modal
{
public:
    void OpenModal(const Parameters&) override {}
};

class Camera final : public Cretavale::SceneCameraLock
{
public:
    int32_t LockCamera() override
    {
        // Keys count up from 1 and are not reused, so a lock left over from an earlier popup
        // cannot be mistaken for a later one.
        held.push_back(++last);
        return last;
    }
    // Unlocking a key that is not held changes nothing.
    void UnlockCamera(int32_t key) override { std::erase(held, key); }
    std::vector<int32_t> held;
    int32_t last = 0;
};

// The popups live in a test catalogue of object templates built by code, as the game's own are.
class ModalServiceTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the catalogue is reloaded from it. Two addresses share one template: the same
        // kind of popup can then be open twice, under different names.
        std::ofstream(assets_.path() / "catalog.json") << R"({"assets": [
            {"address": "TestModal", "type": "GameObject", "data": {"prefab": "test.TestModal"}},
            {"address": "SlowModal", "type": "GameObject", "data": {"prefab": "test.TestModal"}},
            {"address": "OtherModal", "type": "GameObject", "data": {"prefab": "test.OtherModal"}}
        ]})";
        engine::AssetPaths::SetRoot(assets_.path().string());
        engine::AssetCatalog::Reload();
        Register<TestModal>("test.TestModal");
        Register<OtherModal>("test.OtherModal");
        // Keeps this address loading after the single step that is enough for the others.
        engine::Addressables::DelayKey("SlowModal", 2);

        canvas = &engine::ui::UiBuilder::CreateCanvas("SceneCanvas")->gameObject();
        // The popups are expected to land under the object with this tag.
        canvas->SetTag("MainCanvas");
        service = ModalService::Create();
    }
    void TearDown() override
    {
        // The service goes first, while the addressables it loads through are still set up.
        service.reset();
        engine::Addressables::Reset();
        engine::Prefabs::Unregister("test.TestModal");
        engine::Prefabs::Unregister("test.OtherModal");
        ServicesTest::TearDown();
        // The root and the catalogue are shared by the whole process. They are put back so that
        // later tests do not look in this fixture's folder, which is removed along with the
        // fixture.
        engine::AssetPaths::SetRoot({});
        engine::AssetCatalog::Reload();
    }
    // Gives up quietly after 10 steps, so the caller has to check that the popup really opened.
    void RunUntilOpen(const std::string& address)
    {
        for (int i = 0; i < 10 && !service->OpenModalAt(address); ++i)
            Step();
    }
    template <class T> static void Register(const std::string& name)
    {
        // The name is captured by value because the template function outlives this call and its
        // reference parameter.
        engine::Prefabs::Register(name,
                                  [name](engine::GameObject* parent)
                                  {
                                      auto* root = engine::GameObject::Create(name, parent);
                                      root->AddComponent<engine::ui::RectTransform>();
                                      root->AddComponent<T>();
                                      return root;
                                  });
    }
    bool BlockerShowing() const
    {
        // Asking HasInstance() first gives a plain false when no blocker has been needed yet.
        return ScreenBlockerManager::HasInstance() && ScreenBlockerManager::Instance()->modalBlocker->IsShowing();
    }
    template <class T>
    void Open(const std::string& address, std::function<void()> main = nullptr,
              std::function<void()> secondary = nullptr, Modal::Parameters parameters = {})
    {
        service->LoadAndOpenModal<T>(address, true, std::move(main), std::move(secondary), nullptr,
                                     std::move(parameters));
    }

    testing_support::TempFolder assets_;
    engine::GameObject* canvas = nullptr;
    std::shared_ptr<ModalService> service;
};

TEST_F(ModalServiceTest, OpensOnTheMainCanvasBlocksWhileLoadingAndRoutesItsCallbacks)
{
    int main = 0, secondary = 0;
    std::vector<std::string> closed;
    // Asked for before the popup is even requested: the wait stays pending and is completed by the
    // later open.
    auto instance = service->GetModalInstance<TestModal>("TestModal");
    Open<TestModal>(
        "TestModal", [&] { ++main; }, [&] { ++secondary; }, {std::any(7), std::any(std::string("x"))});
    // The blocker is up as soon as the call returns, before any frame has run, while the popup
    // does not count as open until its load ends.
    EXPECT_TRUE(BlockerShowing());
    EXPECT_EQ(service->OpenCount(), 0u);
    EXPECT_FALSE(instance.IsCompleted());

    Step();
    EXPECT_FALSE(BlockerShowing());
    ASSERT_TRUE(instance.IsCompleted());
    TestModal* modal = instance.Result();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->gameObject().parent(), canvas);
    EXPECT_EQ(modal->gameObject().transform().localPosition, (engine::Vector3{0, 0, -20}));
    EXPECT_EQ(modal->addressableName, "TestModal");
    ASSERT_EQ(modal->received.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(modal->received[0]), 7);

    // The first confirm runs the main callback and the second the secondary one, and both leave
    // the popup open.
    modal->ConfirmCallback1();
    modal->ConfirmCallback2();
    EXPECT_EQ(std::make_pair(main, secondary), std::make_pair(1, 1)) << "confirming does not close";
    EXPECT_EQ(service->OpenModalAt("TestModal"), modal);

    auto subscription = modal->Closed.Subscribe([&](const std::string& address) { closed.push_back(address); });
    modal->ClosePopup();
    // Confirming after the close must do nothing, so the count stays at 1.
    modal->ConfirmCallback1();
    EXPECT_EQ(main, 1) << "closing clears the callbacks";
    EXPECT_EQ(closed, std::vector<std::string>{"TestModal"});
    EXPECT_EQ(service->OpenCount(), 0u);
    // The popup leaves the open list at once, but its instance is only expected to be gone after
    // another frame.
    Step();
    EXPECT_EQ(engine::Addressables::InstanceCount(), 0u);
}

TEST_F(ModalServiceTest, TheLastRequestForAnAddressWinsAndTheBlockerIsOneSwitch)
{
    // Two requests for one address and one for a slower address, all made before any load can
    // finish.
    Open<TestModal>("TestModal");
    Open<TestModal>("TestModal");
    Open<TestModal>("SlowModal");
    Step();
    // Both loads of the first address have ended, yet only one popup is open, since an address
    // holds one at a time.
    EXPECT_EQ(service->OpenCount(), 1u);
    EXPECT_FALSE(BlockerShowing()) << "the first load to finish hides it, though SlowModal still loads";
    Step();
    EXPECT_EQ(engine::Addressables::InstanceCount(), 1u) << "the first instance was closed by the second";

    RunUntilOpen("SlowModal");
    EXPECT_EQ(service->OpenCount(), 2u);
}

TEST_F(ModalServiceTest, AnAddressReadyAtOnceOpensWithinTheCallWithoutTheBlocker)
{
    // A delay of -1 makes the load complete inside the call, so no step is needed before the popup
    // can be found.
    engine::Addressables::DelayKey("TestModal", -1);
    Open<TestModal>("TestModal");
    EXPECT_NE(service->OpenModalAt("TestModal"), nullptr);
    EXPECT_FALSE(ScreenBlockerManager::HasInstance());
}

TEST_F(ModalServiceTest, KindsFailuresAndClosingByKind)
{
    engine::ScopedLogCapture log;
    // Asks for one kind at an address whose template carries the other.
    Open<TestModal>("OtherModal");
    engine::Addressables::FailKey("TestModal");
    Open<TestModal>("TestModal");
    // Registered while the failing load is under way; it must be completed with null once that
    // load ends.
    auto failedWait = service->GetModalInstance<TestModal>("TestModal");
    Step();
    EXPECT_FALSE(BlockerShowing());
    ASSERT_TRUE(failedWait.IsCompleted());
    EXPECT_EQ(failedWait.Result(), nullptr) << "a failed load ends the wait instead of leaving it for ever";
    EXPECT_TRUE(log.Contains("The popup \"TestModal\" could not be loaded"));
    EXPECT_TRUE(log.Contains("The popup \"OtherModal\" is not a")) << "its template has no TestModal";
    EXPECT_EQ(service->OpenCount(), 0u);
    Step();
    // The instance made from the wrong template must be released too, not just left out of the
    // open list.
    EXPECT_EQ(engine::Addressables::InstanceCount(), 0u);

    Open<OtherModal>("OtherModal");
    Step();
    // The popup at this address is already open, so the answer comes at once, and it is null
    // because the kind does not match.
    auto asTest = service->GetModalInstance<TestModal>("OtherModal");
    ASSERT_TRUE(asTest.IsCompleted());
    EXPECT_EQ(asTest.Result(), nullptr) << "open with another kind";

    // Closing a kind that is not open is an error as long as some other popup is open. With none
    // open at all, as at the end of this test, the same call does nothing.
    EXPECT_THROW(service->TryCloseModal<TestModal>(), std::logic_error);
    service->TryCloseModal<OtherModal>();
    EXPECT_EQ(service->OpenCount(), 0u);
    EXPECT_NO_THROW(service->TryCloseModal<TestModal>()) << "nothing open: nothing to do";
}

TEST_F(ModalServiceTest, TryCloseModalClosesTheFirstOpenedOfItsKind)
{
    // Opened in this order; by name "SlowModal" would come first.
    Open<TestModal>("TestModal");
    // Waits for the first popup before asking for the second, so that the order of opening is
    // certain whatever the loads take.
    RunUntilOpen("TestModal");
    Open<TestModal>("SlowModal");
    RunUntilOpen("SlowModal");
    ASSERT_EQ(service->OpenCount(), 2u);
    service->TryCloseModal<TestModal>();
    EXPECT_EQ(service->OpenModalAt("TestModal"), nullptr) << "the first one opened is closed";
    EXPECT_NE(service->OpenModalAt("SlowModal"), nullptr);
}

TEST_F(ModalServiceTest, PopupsHoldTheSceneCameraWhileOpen)
{
    // The camera has to exist before the popup opens, as the lock is taken on opening.
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<Camera>();
    Open<TestModal>("TestModal");
    Step();
    auto* modal = dynamic_cast<TestModal*>(service->OpenModalAt("TestModal"));
    ASSERT_NE(modal, nullptr);
    // The popup remembers the key it was given, and closing it must hand back that same key.
    EXPECT_EQ(camera->held, std::vector<int32_t>{modal->cameraLockKey});
    modal->ClosePopup();
    EXPECT_TRUE(camera->held.empty());
}

TEST_F(ModalServiceTest, BlockerLeavesItsZoneOverTheTargetReachableAndFollowsIt)
{
    int pressed = 0, closedCallbacks = 0;
    // The two buttons stand far apart, so the zone left open over the target cannot reach the
    // other one.
    auto* button =
        engine::ui::UiBuilder::CreateButton(*canvas, "Target", "Go", [&] { ++pressed; }, {200, 100}, {-300, 400});
    auto* other =
        engine::ui::UiBuilder::CreateButton(*canvas, "Other", "No", [&] { ++pressed; }, {200, 100}, {300, -400});
    auto* blockers = ScreenBlockerManager::Instance();
    Step();
    blockers->ActivateScreenBlocker(&button->gameObject(), [&] { ++closedCallbacks; });
    Step();
    EXPECT_FALSE(engine::ui::PlayerTouch::Press(*other)) << "covered by the blocker";
    EXPECT_TRUE(engine::ui::PlayerTouch::Press(*button)) << "inside the open zone";
    // The covered button's press must not have got through, as both buttons raise the same
    // counter.
    EXPECT_EQ(pressed, 1);

    auto* rect = button->gameObject().GetComponent<engine::ui::RectTransform>();
    // The move is larger than the button itself, so a zone left at the old place would not cover
    // it and the press below would fail.
    rect->anchoredPosition = {100, 0};
    Step();
    EXPECT_TRUE(engine::ui::PlayerTouch::Press(*button)) << "the zone followed the target";

    // The second call finds nothing active and must not run the closing callback again, which is
    // why the count below is 1.
    blockers->DeactivateScreenBlocker();
    blockers->DeactivateScreenBlocker();
    EXPECT_EQ(closedCallbacks, 1);
    EXPECT_TRUE(engine::ui::PlayerTouch::Press(*other));
}

} // namespace
