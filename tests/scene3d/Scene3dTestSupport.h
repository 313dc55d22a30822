#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/core/Screen.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace scene3d_test
{

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A headless engine on a 1080x1920 screen with a camera "Main Camera" at (0, 0, -10) looking down +z.
class SceneTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::ui::Screen::SetSize(1080, 1920);
        engine::GameObject* object = engine::GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->transform().localPosition = {0, 0, -10};
        camera = object->AddComponent<engine::Camera>();
    }

    engine::Camera* camera = nullptr;
};

} // namespace scene3d_test
