/*
 * Checks that a TweenUtils delay runs its callback once after enough scaled game time, and that
 * killing it or destroying the component it is bound to drops the callback.
 */
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/utility/TweenUtils.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Cretavale::Utility::TweenUtils;

class TweenUtilsTest : public testing_support::EngineTest
{
};

TEST_F(TweenUtilsTest, RunAfterDelayWaitsForGameTime)
{
    int runs = 0;
    TweenUtils::RunAfterDelay([&] { ++runs; }, 1.0f);
    Step(0.5);
    // Half of the 1 s delay has run; at scale 0 the 5 s step adds nothing, so two more quarters
    // are needed.
    engine::Time::SetTimeScale(0);
    Step(5.0);
    EXPECT_EQ(runs, 0) << "paused game time holds it";
    engine::Time::SetTimeScale(1);
    Step(0.25);
    EXPECT_EQ(runs, 0);
    Step(0.25);
    EXPECT_EQ(runs, 1);
    Step(1.0);
    EXPECT_EQ(runs, 1);

    // No callback, or no delay, is fine.
    TweenUtils::RunAfterDelay(nullptr, 0.5f);
    // runs is 1 here, so the zero delay brings it to 2 by the next frame. The null callback's
    // delay must also run out, leaving no active tween.
    TweenUtils::RunAfterDelay([&] { ++runs; }, 0);
    Step(0.01);
    EXPECT_EQ(runs, 2);
    Step(1.0);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
}

TEST_F(TweenUtilsTest, ADelayCanBeKilledOrBoundToItsOwner)
{
    int runs = 0;
    auto killed = TweenUtils::RunAfterDelay([&] { ++runs; }, 1.0f);
    killed.Kill();

    auto* owner = engine::GameObject::Create("Popup");
    auto* component = owner->AddComponent<engine::Behaviour>();
    // Passing the component ties the delay to it, so destroying the object has to cancel it
    // without a Kill.
    TweenUtils::RunAfterDelay([&] { ++runs; }, 1.0f, *component);
    engine::GameObject::Destroy(owner);
    Step(0.5); // gone at this frame's end
    Step(2.0);
    EXPECT_EQ(runs, 0);
}
