#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/demo/SceneDemo.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelParts.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/events/EventSystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

class SceneDemoTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ui::Screen::SetSize(1080, 1920);
        demo::RegisterSceneDemo(Engine());
        Engine().Scenes().LoadScene(demo::kSceneName);
        ASSERT_TRUE(Engine().RunUntil([] { return Camera::main() != nullptr; }, 10));
        Step();
        root = Camera::main()->gameObject().parent()->parent();
        grid = root->Find("Grid");
        ASSERT_NE(grid, nullptr);
    }
    void Tap(Vector2 point)
    {
        ui::EventSystem::Current().PointerDown(0, point);
        ui::EventSystem::Current().PointerUp(0, point);
    }
    GameObject* root = nullptr;
    GameObject* grid = nullptr;
};

TEST_F(SceneDemoTest, TheSceneHoldsTheGridTheSkeletonAndACamera)
{
    EXPECT_EQ(grid->childCount(), 5u * 3u * 18u);
    GameObject* skeleton = root->Find("DemoSkeleton");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_NE(FindPart(*skeleton, "Skull"), nullptr);
    EXPECT_EQ(FindPart(*skeleton, "Tail3")->DrawMaterial().shader, Material::Shader::Invisible);
    EXPECT_EQ(Camera::allCamerasCount(), 1u);
    EXPECT_GE(RenderWorld::Current().renderers.items().size(), 270u + 20u + 1u);
}

TEST_F(SceneDemoTest, AClickOnABlockBreaksTheBlockDrawnUnderIt)
{
    Camera* camera = Camera::main();
    // The middle of the top of a block in the top layer, as the camera shows it.
    GameObject* block = grid->GetChild(2 * 3 * 18 + 2 * 18 + 9); // x 2, y 2, z 9
    Vector3 top = block->transform().position() + Vector3{0, 0.25f, 0};
    Vector3 screen = camera->WorldToScreenPoint(top);
    auto hit = Physics::Raycast(camera->ScreenPointToRay(Vector2{screen.x, screen.y}));
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit->gameObject(), block);
    Tap({screen.x, screen.y});
    EXPECT_FALSE(block->activeSelf());
    // The same point now reaches a block that was behind it.
    hit = Physics::Raycast(camera->ScreenPointToRay(Vector2{screen.x, screen.y}));
    ASSERT_TRUE(hit);
    EXPECT_NE(hit->gameObject(), block);
    EXPECT_EQ(hit->gameObject()->parent(), grid);
    // The Reset button (over the view) brings it back; the touch does not reach the ground behind it.
    Tap({540, 140});
    EXPECT_TRUE(block->activeSelf());
}

} // namespace
