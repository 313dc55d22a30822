#include "engine/core/Event.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

TEST(EventTest, ASubscriptionUnsubscribesWhenItGoesAndOutlivesItsEvent)
{
    auto event = std::make_unique<engine::Event<int>>();
    std::vector<int> seen;
    {
        auto scoped = event->Subscribe([&](int value) { seen.push_back(value); });
        EXPECT_TRUE(scoped.Active());
        event->Invoke(1);
    }
    event->Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1})) << "gone with its subscription";

    auto kept = event->Subscribe([&](int value) { seen.push_back(10 * value); });
    auto moved = std::move(kept);
    event->Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 30})) << "a moved subscription still holds its handler";
    EXPECT_EQ(event->Count(), 1u);

    event.reset();
    EXPECT_FALSE(moved.Active());
    moved.Reset(); // the event went first: nothing to do, nothing touched
}

TEST(EventTest, AHandlerMayDestroyTheEventItIsCalledFrom)
{
    struct Owner
    {
        engine::Event<> changed;
        engine::Subscription own;
    };
    auto owner = std::make_unique<Owner>();
    int calls = 0;
    owner->own = owner->changed.Subscribe([&] { ++calls; });
    auto destroyer = owner->changed.Subscribe([&] { owner.reset(); });
    auto after = owner->changed.Subscribe([&] { ++calls; });
    owner->changed.Invoke();
    EXPECT_FALSE(owner);
    EXPECT_EQ(calls, 2) << "the handlers of that call still run";
}

TEST(EventTest, ReleasedHandlersStayUntilUnsubscribedByNumber)
{
    engine::Event<> event;
    int calls = 0;
    engine::SubscriptionId id = event.Subscribe([&] { ++calls; }).Release();
    EXPECT_NE(id, 0u);
    event.Invoke();
    event.Unsubscribe(id);
    event.Invoke();
    EXPECT_EQ(calls, 1);
    engine::Event<> copy = event;
    EXPECT_EQ(copy.Count(), 0u) << "a copy starts with no handlers";
}

} // namespace
