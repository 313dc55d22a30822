// The flying reward icons: which counter receives a feedback, and a burst's course.
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "museum/feedback/ResourceFeedbackService.h"
#include "support/TestServices.h"
#include "widgets/ResourceFeedback.h"

#include <gtest/gtest.h>

namespace
{

using namespace Cretavale;
using namespace Cretavale::Widgets;
using ServiceLocator::GameServices;

// Counters join the service when their object becomes active and leave it when the object is
// disabled, so a test decides which one receives a feedback by switching objects on and off.
class ResourceFeedbackTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        service = std::make_shared<Museum::ResourceFeedbackService>(Museum::ResourceFeedbackConfigCache::Create());
        // Comes before a test makes its counters, since they are not handed the service and have
        // to find it themselves.
        GameServices::RegisterService<IResourceFeedbackService>(service);
        hud = &engine::ui::UiBuilder::CreateCanvas("Hud")->gameObject();
    }
    void TearDown() override
    {
        // The fixture's reference and the registered one are both dropped before the base fixture
        // tears down.
        service.reset();
        GameServices::Clear();
        ServicesTest::TearDown();
    }
    ResourceFeedbackSink* Sink(const std::string& id, ResourceFeedbackGroup group, engine::Vector2 at)
    {
        auto* rect = engine::ui::UiBuilder::CreateRect(*hud, id, {100, 60}, at);
        // The object stays inactive while id and group are filled in. On an active object the
        // component would be enabled, and would join the service, with neither of them set.
        rect->gameObject().SetActive(false);
        auto* sink = rect->gameObject().AddComponent<ResourceFeedbackSink>();
        sink->id = id;
        sink->group = group;
        rect->gameObject().SetActive(true);
        return sink;
    }
    // Counts 60 frames to the second and drops a fraction of a frame: 1.75 s makes 105 steps.
    void Seconds(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            Step();
    }

    std::shared_ptr<Museum::ResourceFeedbackService> service;
    engine::GameObject* hud = nullptr;
};

TEST_F(ResourceFeedbackTest, TheLastCounterOfTheKindReceivesAndTheEarlierOneAgainOnceItIsDisabled)
{
    auto* label = Sink("hud_sc_holder", ResourceFeedbackGroup::SOFT_CURRENCY, {-300, 900});
    auto* popupLabel = Sink("popup_sc", ResourceFeedbackGroup::SOFT_CURRENCY, {0, 0});
    // The empty id leaves the choice to the feedback's kind, and among counters of one kind the
    // one enabled last wins.
    service->ShowFeedback({0, -500, 0}, ResourceFeedbackId::HUD_SC, "");
    EXPECT_EQ(popupLabel->FeedbacksInFlight(), 1u);
    EXPECT_EQ(label->FeedbacksInFlight(), 0u);

    popupLabel->gameObject().SetActive(false);
    EXPECT_EQ(popupLabel->IconsInFlight(), 0u) << "a disabled counter lets its icons go";
    service->ShowFeedback({0, -500, 0}, ResourceFeedbackId::HUD_SC, "");
    EXPECT_EQ(label->FeedbacksInFlight(), 1u);
    EXPECT_EQ(label->IconsInFlight(), 10u);

    // Named by id: the counter with that id, whatever its kind.
    service->ShowFeedback({0, 0, 0}, ResourceFeedbackId::HUD_HC, "hud_sc_holder");
    // No frame has run since the previous call, so that burst still counts beside this one.
    EXPECT_EQ(label->FeedbacksInFlight(), 2u);
}

TEST_F(ResourceFeedbackTest, ASecondCounterUnderTheSameIdReplacesTheFirstInBothLists)
{
    auto* first = Sink("hud_hc_holder", ResourceFeedbackGroup::HARD_CURRENCY, {0, 900});
    auto* second = Sink("hud_hc_holder", ResourceFeedbackGroup::HARD_CURRENCY, {0, 800});
    EXPECT_EQ(service->SinkFor(ResourceFeedbackGroup::HARD_CURRENCY), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(service->SinkFor(ResourceFeedbackGroup::HARD_CURRENCY), nullptr)
        << "the replaced counter left the kind's list too";
    // The first counter was active all along but had dropped out of the lists when it was
    // replaced; switching it off and on makes it join again.
    first->gameObject().SetActive(false);
    first->gameObject().SetActive(true);
    EXPECT_EQ(service->SinkFor(ResourceFeedbackGroup::HARD_CURRENCY), first);
}

// Covers three ways to find no receiver: an unknown feedback, an unknown counter id, and a kind
// without a counter. The second call's kind does match the existing counter, so the final zero
// shows that a wrong id does not fall back to a search by kind.
TEST_F(ResourceFeedbackTest, AnUnknownFeedbackOrCounterIsLoggedAndShowsNothing)
{
    auto* label = Sink("hud_sc_holder", ResourceFeedbackGroup::SOFT_CURRENCY, {0, 900});
    engine::ScopedLogCapture log;
    service->ShowFeedback({0, 0, 0}, "no_such_feedback", "");
    service->ShowFeedback({0, 0, 0}, ResourceFeedbackId::HUD_SC, "no_such_holder");
    service->ShowFeedback({0, 0, 0}, ResourceFeedbackId::HUD_XP, "");
    EXPECT_EQ(log.Count("Could not find ResourceFeedbackConfig with id 'no_such_feedback'"), 1u);
    EXPECT_EQ(log.Count("Could not find a ResourceFeedbackSink with id 'no_such_holder' to play the feedback 'hud_sc'"),
              1u);
    EXPECT_EQ(log.Count("Could not find ResourceFeedbackSink with group 'EXPERIENCE' to play the feedback 'hud_xp'"), 1u);
    EXPECT_EQ(label->FeedbacksInFlight(), 0u);
}

// Looks at three moments of one burst: at 0.9 s the icons are within 8.5 units of the start on
// each axis, at 2.65 s within 1 unit of the counter, and at 4.65 s both counts are back to 0.
TEST_F(ResourceFeedbackTest, IconsPopOutWaitFlyToTheCounterAndGo)
{
    auto* label = Sink("hud_sc_holder", ResourceFeedbackGroup::SOFT_CURRENCY, {-300, 900});
    const engine::Vector3 target = label->gameObject().transform().position();
    const engine::Vector3 from{0, -500, 0};
    service->ShowFeedback(from, ResourceFeedbackId::HUD_SC, "");
    Seconds(0.9f); // popped out, still waiting
    for (const auto& at : label->IconPositions())
    {
        EXPECT_LE(std::abs(at.x - from.x), 8.5f);
        EXPECT_LE(std::abs(at.y - from.y), 8.5f);
    }
    Seconds(1.0f + 0.75f); // every icon launched and arrived
    for (const auto& at : label->IconPositions())
        EXPECT_NEAR((at - target).Magnitude(), 0, 1);
    Seconds(2);
    EXPECT_EQ(label->FeedbacksInFlight(), 0u);
    EXPECT_EQ(label->IconsInFlight(), 0u);
}

TEST_F(ResourceFeedbackTest, IconsThatStayFadeInPlaceAndNoIconsFinishesAtOnce)
{
    auto* label = Sink("hud_mc_holder", ResourceFeedbackGroup::MUSEUM_CURRENCY, {300, 900});
    // Edits a copy, which ShowFeedback accepts directly in place of an id.
    ResourceFeedbackConfig stay = *Museum::ResourceFeedbackConfigCache::Create()->TryGetConfig("hud_mc");
    stay.MoveToTarget = false;
    // With no spread and no flight the icons remain at the start point, so their distance from the
    // origin stays near 0 although the counter sits at {300, 900}.
    stay.SpawnPositionSpreadFactor = 0;
    service->ShowFeedback({0, 0, 0}, stay, "");
    ResourceFeedbackConfig none = stay;
    none.IconAmount = 0;
    service->ShowFeedback({0, 0, 0}, none, "");
    EXPECT_EQ(label->FeedbacksInFlight(), 2u);
    // A feedback with no icons still counts as in flight until its pause is over. After 72 frames
    // it has ended, while the one with icons is still running.
    Seconds(1.2f);
    EXPECT_EQ(label->FeedbacksInFlight(), 1u) << "the empty one waited out its pause and ended";
    for (const auto& at : label->IconPositions())
        EXPECT_NEAR(at.Magnitude(), 0, 0.01f);
    Seconds(2);
    EXPECT_EQ(label->FeedbacksInFlight(), 0u);
}

TEST_F(ResourceFeedbackTest, TheIconsFlyInsideTheSafeAreaWhichFollowsTheScreen)
{
    auto* label = Sink("hud_sc_holder", ResourceFeedbackGroup::SOFT_CURRENCY, {-300, 900});
    service->ShowFeedback({0, -500, 0}, ResourceFeedbackId::HUD_SC, "");
    engine::GameObject* safeArea = service->Canvas()->Find("SafeArea");
    ASSERT_NE(safeArea, nullptr);
    EXPECT_EQ(safeArea->childCount(), label->IconsInFlight());
    auto* rect = safeArea->GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(engine::Vector2(rect->anchorMax), (engine::Vector2{1, 1})) << "no insets: the whole screen";

    // A notch and a home bar: the content keeps clear of both from the next frame.
    engine::ui::Screen::SetSafeArea(engine::Rect{0, 96, 1080, 1728});
    Step();
    // Anchors are shares of the screen: at a height of 1920, 96 / 1920 = 0.05 and (96 + 1728) /
    // 1920 = 0.95.
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 0.95f);
    // Clearing the override brings back the whole screen, and the anchors follow in the next
    // frame. The setting is made through a static call and not on an object of this test, so it
    // should not be left in place.
    engine::ui::Screen::SetSafeArea(std::nullopt);
    Step();
    EXPECT_EQ(engine::Vector2(rect->anchorMin), (engine::Vector2{0, 0}));
}

} // namespace
