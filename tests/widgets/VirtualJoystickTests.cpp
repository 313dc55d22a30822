/*
 * Drives the joystick through its own start, move and stop calls, with no window or real touches,
 * and compares the axis and the knob position with the drag. The fixture builds a fresh stick with
 * a child knob for each test, and the tests then change only the sensitivity and the touch
 * positions.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "support/TestEngine.h"
#include "widgets/VirtualJoystick.h"

#include <gtest/gtest.h>

namespace
{

using Cretavale::Widgets::JoystickTouch;
using Cretavale::Widgets::VirtualJoystick;

class VirtualJoystickTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        root = engine::GameObject::Create("Stick");
        root->AddComponent<engine::ui::RectTransform>();
        stick = root->AddComponent<VirtualJoystick>();
        // With 100 here, a drag of 100 units along an axis gives the full value 1, and the
        // expected numbers below depend on it.
        stick->sensitivity = 100;
        knob = engine::GameObject::Create("Knob", root);
        knob->AddComponent<engine::ui::RectTransform>();
        stick->leftStick = knob;
    }
    engine::GameObject* root = nullptr;
    engine::GameObject* knob = nullptr;
    VirtualJoystick* stick = nullptr;
};

TEST_F(VirtualJoystickTest, EachAxisIsTheDragOverTheSensitivityHeldWithinOne)
{
    struct Case
    {
        engine::Vector2 to;
        engine::Vector2 axis;
    };
    // The axes are held separately, not as a circle: a drag of 400 right and 400 down gives (1,
    // -1), which is longer than 1.
    const std::vector<Case> cases = {
        {{550, 500}, {0.5f, 0}},     // half way right
        {{500, 425}, {0, -0.75f}},   // down
        {{900, 100}, {1, -1}},       // far past the rim: held
        {{-400, 2000}, {-1, 1}},
        {{500, 500}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        stick->StartJoystick({0, {500, 500}});
        stick->MoveStick({0, c.to});
        EXPECT_TRUE(stick->isOn);
        EXPECT_FLOAT_EQ(stick->GetAxis().x, c.axis.x);
        EXPECT_FLOAT_EQ(stick->GetAxis().y, c.axis.y);
        const auto knobAt = knob->GetComponent<engine::ui::RectTransform>()->anchoredPosition;
        // The knob follows the held axis, so a drag to x 900 leaves it at 100, not 400.
        EXPECT_FLOAT_EQ(static_cast<float>(knobAt.x), c.axis.x * 100);
    }
    stick->StopJoystick();
    EXPECT_FALSE(stick->isOn);
    EXPECT_FLOAT_EQ(stick->GetAxis().x, 0);
    EXPECT_FLOAT_EQ(stick->GetAxis().y, 0);
}

TEST_F(VirtualJoystickTest, AStickWithoutSensitivityGivesNoAxisInsteadOfDividingByZero)
{
    stick->sensitivity = 0;
    stick->StartJoystick({0, {0, 0}});
    stick->MoveStick({0, {50, 50}});
    EXPECT_FLOAT_EQ(stick->GetAxis().x, 0);
    EXPECT_FLOAT_EQ(stick->GetAxis().y, 0);
}

} // namespace
