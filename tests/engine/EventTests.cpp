/*
 * Covers the lifetime rules between an Event and its Subscriptions, including the cases where
 * either one goes away while handlers are running. A Subscription removes its handler when
 * destroyed, unless Release turned it into a plain number. An exception in one handler is logged
 * and does not stop the others.
 */
#include "engine/core/Event.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{

TEST(EventTest, ASubscriptionUnsubscribesWhenItGoesAndOutlivesItsEvent)
{
    // Held by pointer so that the event can be destroyed before the subscription to it.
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
    // The first handler makes calls 1, the second destroys the owner along with this event, and
    // the third still makes it 2. Invoke therefore cannot rely on the event's own members once a
    // handler has run.
    owner->changed.Invoke();
    EXPECT_FALSE(owner);
    EXPECT_EQ(calls, 2) << "the handlers of that call still run";
}

TEST(EventTest, ReleasedHandlersStayUntilUnsubscribedByNumber)
{
    engine::Event<> event;
    int calls = 0;
    // Without Release, the temporary subscription would unsubscribe at the end of this statement.
    engine::SubscriptionId id = event.Subscribe([&] { ++calls; }).Release();
    EXPECT_NE(id, 0u);
    event.Invoke();
    event.Unsubscribe(id);
    event.Invoke();
    EXPECT_EQ(calls, 1);
    engine::Event<> copy = event;
    EXPECT_EQ(copy.Count(), 0u) << "a copy starts with no handlers";
}

TEST(EventTest, AHandlerThatThrowsIsLoggedAndTheOthersAndLaterRaisesStillRun)
{
    engine::ScopedLogCapture log;
    engine::Event<int> event;
    std::vector<int> seen;
    auto first = event.Subscribe([&](int value) { seen.push_back(value); });
    auto broken = event.Subscribe([](int) { throw std::runtime_error("the label is gone"); });
    // An int has no what() text, so the log falls back to "an unknown error".
    auto strange = event.Subscribe([](int) { throw 42; });
    auto last = event.Subscribe([&](int value) { seen.push_back(10 * value); });

    EXPECT_NO_THROW(event.Invoke(1));
    EXPECT_NO_THROW(event.Invoke(2));
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2, 20}));
    EXPECT_EQ(log.Sink().Count("An event handler failed: the label is gone", engine::LogLevel::Exception), 2u);
    EXPECT_EQ(log.Sink().Count("An event handler failed: an unknown error", engine::LogLevel::Exception), 2u);

    // A handler that unsubscribes itself and then throws is gone for the next raise.
    engine::Subscription once;
    // The variable is declared before the lambda so that the handler can reset its own
    // subscription while it is being called.
    once = event.Subscribe(
        [&](int)
        {
            once.Reset();
            throw std::runtime_error("once");
        });
    event.Invoke(3);
    event.Invoke(4);
    EXPECT_EQ(log.Sink().Count("once"), 1u);
    // The last handler still ran after the throwing ones: 10 * 4 = 40.
    EXPECT_EQ(seen.back(), 40);
}

} // namespace
