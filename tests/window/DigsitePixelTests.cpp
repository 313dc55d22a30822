/*
 * Loads the dig demo scene and compares its generated grid with what is drawn. TopSlot picks a
 * block whose top is in view, PixelOf turns a world point into a frame position, and the colour
 * there is judged against the slot's data. Lighting changes the shades, so the checks rely on
 * which channel dominates or on a difference between two frames, not on exact colours.
 */
#include "GlTestSupport.h"
#include "digsite/generation/DiggingBlock.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/generation/DigsiteDemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"

using namespace engine;
using namespace Cretavale::Digsite;
using gltest::Rgb;
using gltest::Split;

namespace
{

// The dig demo of Morrison Valley at its fixed starting camera: a generated site drawn block for block.
class DigsitePixelTest : public gltest::GlWindowTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because the scene is registered with its engine, and
        // registration precedes loading by name. The camera's appearance shows that the scene is
        // there; the two steps after it let frames be drawn.
        GlWindowTest::SetUp();
        RegisterDigsiteDemoScene(Engine().Scenes(), 0, 1);
        Engine().Scenes().LoadScene(kDigsiteDemoScene);
        ASSERT_TRUE(Engine().RunUntil([] { return Camera::main() != nullptr; }, 10));
        Step();
        Step();
        controller = FindObjectOfType<DigsiteController>();
        // A fatal failure here keeps the test bodies from running, so they use the controller and
        // its generator without checking again.
        ASSERT_TRUE(controller && controller->Generator());
    }
    static std::pair<int, int> PixelOf(Vector3 world)
    {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        // Flips y so that 0 gives row 959 and anything from 959 up to 960 gives row 0.
        return {static_cast<int>(s.x), 960 - 1 - static_cast<int>(s.y)};
    }
    // The nearest top block (towards the camera) that matches, whose top nothing covers.
    BlockSlot* TopSlot(const std::function<bool(const BlockSlot&)>& matches)
    {
        BlockSlot* best = nullptr;
        const Vector3 eye = Camera::main()->gameObject().transform().position();
        auto distance = [&](const BlockSlot& s)
        {
            // The squared distance orders the blocks just as the distance would, without a square
            // root.
            const Vector3 d = s.position - eye;
            return Vector3::Dot(d, d);
        };
        // Layer 2 is the one taken as the top. The slots are visited by reference, so the result
        // points into the generator's grid; it is null when nothing matches, which callers must
        // check.
        for (BlockSlot& slot : controller->Generator()->Grid())
            if (slot.hasBlock && slot.gridCoordenates.y == 2 && matches(slot) &&
                (!best || distance(slot) < distance(*best)))
                best = &slot;
        return best;
    }
    DigsiteController* controller = nullptr;
};

// Green must lead red by more than 15 and blue by more than 30, so greys and browns fail. For
// example 100, 120, 80 passes, while 110, 120, 80 does not.
bool Green(Rgb p)
{
    return p.g > p.r + 15 && p.g > p.b + 30;
}

TEST_F(DigsitePixelTest, TheTitleNamesTheDigsiteAsThePlayerReadsIt)
{
    auto* title = engine::ui::UiQuery::FindWidget<engine::ui::Text>("DigsiteDemoCanvas/Title");
    ASSERT_NE(title, nullptr);
    // A result of 0 from rfind with start 0 means that the title begins with this text; the visit
    // that follows is left open.
    EXPECT_EQ(title->text().rfind("Morrison Valley, visit ", 0), 0u) << title->text();
}

TEST_F(DigsitePixelTest, BlocksAreDrawnInTheirKindsAndStagesWithTheirCoversAndProps)
{
    // Each block shows the mesh of its stage (the demo spreads the stages across the grid).
    int damaged = 0;
    for (const BlockSlot& slot : controller->Generator()->Grid())
        if (slot.block)
        {
            // With x = 3, z = 4 and a hardness of 3, the stage is 7 % 3 = 1. The remainder stays
            // below the hardness, and a hardness of 1 always gives stage 0.
            const int32_t stage = (slot.gridCoordenates.x + slot.gridCoordenates.z) % slot.hardness;
            EXPECT_EQ(slot.block->gameObject().GetComponent<MeshFilter>()->sharedMesh, slot.block->stageMeshes[stage]);
            damaged += stage > 0 ? 1 : 0;
        }
    // Without this the loop could pass on a grid that has only undamaged blocks.
    EXPECT_GT(damaged, 0);

    // This one capture serves all the colour checks and the green count at the end, so hiding the
    // prop later does not affect them.
    auto frame = window->CaptureFrame();
    auto at = [&](Vector3 world)
    {
        auto p = PixelOf(world);
        return Split(frame.At(p.first, p.second));
    };
    BlockSlot* covered = TopSlot([](const BlockSlot& s) { return s.cover && !s.prop; });
    ASSERT_TRUE(covered);
    Rgb grass = at(covered->position + Vector3{0, 0.28f, 0});
    EXPECT_TRUE(Green(grass)) << "a grass cover " << grass.r << " " << grass.g << " " << grass.b;

    // A kind other than the default is preferred; any bare block will do if there is none in the
    // top layer.
    BlockSlot* bare = TopSlot([](const BlockSlot& s) { return !s.cover && !s.prop && !s.isDefaultBlock; });
    if (!bare)
        bare = TopSlot([](const BlockSlot& s) { return !s.cover && !s.prop; });
    ASSERT_TRUE(bare);
    Rgb block = at(bare->position + Vector3{0, 0.2f, 0});
    const Color kind = bare->blockKind->stages[0].color;
    // Lit, so darker or lighter, but of the kind's hue: its strongest channel stays the strongest.
    const int strongest = kind.r >= kind.g && kind.r >= kind.b ? 0 : kind.g >= kind.b ? 1 : 2;
    const int channels[3] = {block.r, block.g, block.b};
    for (int c = 0; c < 3; ++c)
    {
        // The slack of 8 allows for near ties: if the strongest channel is drawn at 120, another
        // may reach 128.
        EXPECT_GE(channels[strongest] + 8, channels[c])
            << bare->blockKind->id << " drawn as " << block.r << " " << block.g << " " << block.b;
    }
    EXPECT_FALSE(Green(block)) << "a bare block shows its own colour";

    // A prop stands on its block: hiding it changes the picture there.
    BlockSlot* propped = TopSlot([](const BlockSlot& s) { return s.prop != nullptr; });
    ASSERT_TRUE(propped && propped->block->PropObject());
    GameObject* prop = propped->block->PropObject();
    // The bounds are in the mesh's own space, so TransformPoint is needed to get the world
    // position to project.
    const Vector3 top = prop->GetComponent<MeshFilter>()->sharedMesh->bounds.center;
    auto pixel = PixelOf(prop->transform().TransformPoint(top));
    const uint32_t withProp = frame.At(pixel.first, pixel.second);
    prop->SetActive(false);
    // The prop only disappears from the picture once another frame has been drawn.
    Step();
    EXPECT_NE(window->CaptureFrame().At(pixel.first, pixel.second), withProp) << propped->prop->id;

    int green = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            green += Green(Split(frame.At(x, y)));
    // In a frame of 540x960, this takes more than 51840 green pixels.
    EXPECT_GT(green / static_cast<double>(frame.width * frame.height), 0.10) << "the forest site's grass and plants";
}

} // namespace
