#include "tests/digging/DigVisitSupport.h"
#include "GlTestSupport.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/window/Window.h"
#include "support/WindowFixture.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

namespace
{

using digvisit::BlockSlot;
using digvisit::DiggingCollectableController;

// The whole game in an OpenGL window on the test's own Xvfb, in a seeded visit, dug with the mouse.
class DigWindowTest : public testing_support::WindowFixture<digvisit::DigVisitTest>
{
protected:
    void SetUp() override
    {
        testing_support::XvfbDisplay::Shared();
        DigVisitTest::SetUp();
        OpenGlPortraitWindow();
    }
    static engine::Vector2 ScreenOf(engine::Vector3 world)
    {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    uint32_t PixelAt(engine::Vector2 point)
    {
        auto frame = window->CaptureFrame();
        return frame.At(static_cast<int>(point.x), 960 - static_cast<int>(point.y));
    }
};

TEST_F(DigWindowTest, ClickingBlocksSpendsEnergyAndUncoversAFindThatIsDrawn)
{
    Enter(0, 7);
    energy->OverrideMaximumEnergy(200);
    RunFrames(20);
    // The find nearest the surface, and the top face of one of its cells on the screen.
    DiggingCollectableController* target = nullptr;
    BlockSlot* cell = nullptr;
    for (auto* find : controller->CreatedCollectableControllers())
        for (BlockSlot* slot : controller->CollectableBlocks().at(&find->gameObject()))
            if (!cell || slot->gridCoordenates.y > cell->gridCoordenates.y)
            {
                target = find;
                cell = slot;
            }
    ASSERT_TRUE(target && cell);
    const engine::Vector2 point = ScreenOf(cell->position + engine::Vector3{0, 0.2f, 0});
    const uint32_t before = PixelAt(point);
    const std::string energyBefore = canvas->energyText->text();

    // Click the find's cells from the camera until it is free: each click digs whatever block the mouse is on.
    int clicks = 0;
    for (; target->IsHidden() && clicks < 150; ++clicks)
    {
        BlockSlot* aim = nullptr;
        for (BlockSlot* slot : controller->CollectableBlocks().at(&target->gameObject()))
            if (slot->hasBlock)
                aim = slot;
        if (!aim)
            break;
        PushClick(ScreenOf(aim->position + engine::Vector3{0, 0.2f, 0}));
        Step();
        RunFrames(12); // the shake
    }
    EXPECT_FALSE(target->IsHidden()) << "uncovered after " << clicks << " clicks";
    EXPECT_EQ(energy->GetSpentEnergy(), clicks) << "every click hit a block and cost one energy";
    EXPECT_NE(canvas->energyText->text(), energyBefore);
    RunFrames(90); // the uncover and the crate
    Screenshot("dig-uncovered.bmp");
    EXPECT_NE(PixelAt(point), before) << "the dug cell looks different";
    EXPECT_FALSE(controller->CollectedBoxes().empty());
}

} // namespace
