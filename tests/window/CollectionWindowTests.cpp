/*
 * Clicks through the collection, skeleton, research and item reveal screens and checks both the
 * widgets' state and the colours that reach the captured frame. SetUp fixes the player's level and
 * fossils before the museum is reloaded, and the tests read their expected counts, cards and tabs
 * from that progress. Modals and scenes take frames to open, so a test waits with RunUntil before
 * it looks up their widgets. Screen points have y running upwards, while captured frames and SDL
 * events count rows from the top, so PixelAt and Drag both flip y against the height of 960.
 */
#include "tests/collection-screens/CollectionScreensTestSupport.h"
#include "GlTestSupport.h"
#include "collection-screens/Dinopedia.h"
#include "collection-screens/DinossaurSlot.h"
#include "collection-screens/ResearchScreens.h"
#include "collection-screens/SkeletonVisualizer.h"
#include "collection/research/DnaResearchService.h"
#include "camera/CameraController.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "collection-screens/CollectionItemReveal.h"
#include "collection-screens/CosmeticsScreens.h"
#include "collection/collections/CollectionService.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "legacy-save/SaveManager.h"
#include "widgets/navigation/Navigation.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using namespace Cretavale::CollectionScreens;
using gltest::Rgb;
using screenstest::FossilRarity;
using screenstest::UiQuery;
using ServiceLocator::GameServices;
using gltest::Split;

// The whole game in an OpenGL window on the test's own Xvfb (540x960 for the 1080x1920 design): a player with a
// complete Stegosaurus and half a Velociraptor, the DNA research open.
class CollectionWindowTest : public testing_support::WindowFixture<screenstest::CollectionScreensTest>
{
protected:
    void SetUp() override
    {
        // The display has to exist before the OpenGL window is opened on it. The level and the
        // fossils are likewise set ahead of ReloadMuseum, so the reloaded screens start from them.
        testing_support::XvfbDisplay::Shared();
        WindowFixture::SetUp();
        OpenGlPortraitWindow();
        Cretavale::SaveManager::experienceSaveData.currentLevelIndex = 9; // level 10: the research is open
        Reveal(1, {{"Skull", FossilRarity::SUPERB}, {"Spine", FossilRarity::SUPERB}, {"Tail", FossilRarity::SUPERB},
                   {"Forelimbs", FossilRarity::SUPERB}, {"Hindlimbs", FossilRarity::SUPERB}});
        // Three of six bones, with the neck left out: the first test reads "3/6" from this
        // dinosaur's card and expects the neck's mesh to carry the empty material.
        Reveal(4, {{"Skull", FossilRarity::AVERAGE}, {"Ribcage", FossilRarity::AVERAGE}, {"Tail", FossilRarity::POOR}});
        ReloadMuseum();
        Frames(10);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }
    // Takes a new capture on each call, so it sees the last drawn frame. A point at y = 500 reads
    // row 460. The y must be above 0, because 0 would map to row 960 and the rows end at 959.
    Rgb PixelAt(engine::Vector2 point)
    {
        auto frame = window->CaptureFrame();
        return Split(frame.At(static_cast<int>(point.x), static_cast<int>(960 - point.y)));
    }
    // Scales the 0 to 1 colour to 0 to 255 and needs all three channels within the tolerance;
    // alpha is ignored. A red of 0.58 becomes 147, so a tolerance of 30 accepts 117 to 177. One
    // channel outside its range is enough for false.
    static bool Near(Rgb a, engine::Color c, int tolerance = 24)
    {
        return std::abs(a.r - static_cast<int>(c.r * 255)) <= tolerance &&
               std::abs(a.g - static_cast<int>(c.g * 255)) <= tolerance &&
               std::abs(a.b - static_cast<int>(c.b * 255)) <= tolerance;
    }
    // Sends a press, ten moves and a release through SDL's queue, with a Step after each so that
    // the game handles them in separate frames. Both points have y upwards. A failed assert leaves
    // only this helper, not the calling test.
    void Drag(engine::Vector2 from, engine::Vector2 to)
    {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.windowID = SDL_GetWindowID(window->sdlWindow());
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.x = static_cast<int>(from.x);
        down.button.y = static_cast<int>(960 - from.y);
        // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
        // negative number on an error.
        ASSERT_EQ(SDL_PushEvent(&down), 1);
        Step();
        for (int i = 1; i <= 10; ++i)
        {
            // The fraction runs from 0.1 to 1.0, so the last move lands exactly on the end point.
            // From x = 150 to x = 400 each move covers 25 pixels.
            const engine::Vector2 at = from + (to - from) * (static_cast<float>(i) / 10.0f);
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            move.motion.windowID = down.button.windowID;
            move.motion.x = static_cast<int>(at.x);
            move.motion.y = static_cast<int>(960 - at.y);
            // A motion event carries its own button mask; this one says that the left button is
            // still held.
            move.motion.state = SDL_BUTTON_LMASK;
            ASSERT_EQ(SDL_PushEvent(&move), 1);
            Step();
        }
        // Copying the press keeps its window and button, so the release belongs to the same click;
        // only type, state and position change.
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        up.button.x = static_cast<int>(to.x);
        up.button.y = static_cast<int>(960 - to.y);
        ASSERT_EQ(SDL_PushEvent(&up), 1);
        Step();
    }
};

// One continuous walk in which each stage starts from the screen the one before left open: a
// catalogue card leads to the skeleton scene, its back button returns to the catalogue, and
// closing that leads on to the research tab. Stages can't be reordered on their own.
TEST_F(CollectionWindowTest, TheCatalogueTheSkeletonViewerAndTheResearchScreenAreDrawnAndUsable)
{
    // The catalogue, from the museum's collections button.
    auto* button = Find(std::string(screenstest::MuseumScreen) + "/CollectionsButton");
    ASSERT_NE(button, nullptr);
    Click(*button);
    ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt("CollectionsPanel") != nullptr; }));
    Frames(5);
    auto* menu = dynamic_cast<CollectionsMenuModal*>(modals->OpenModalAt("CollectionsPanel"));
    ASSERT_NE(menu, nullptr);
    auto* panel = menu->dinosaursScreen->GetComponent<DinopediaPanel>();
    DinopediaCard* stegosaurus = nullptr;
    DinopediaCard* velociraptor = nullptr;
    DinopediaCard* locked = nullptr;
    for (auto* card : panel->Cards())
    {
        // Ids 1 and 4 are the ones SetUp revealed bones for. The third card is the first locked
        // one among the others.
        if (card->Config()->id == 1)
            stegosaurus = card;
        else if (card->Config()->id == 4)
            velociraptor = card;
        else if (!locked && card->IsLocked())
            locked = card;
    }
    ASSERT_TRUE(stegosaurus && velociraptor && locked);
    Screenshot("collection-catalogue.bmp");
    // A found herbivore's picture: its drawn card, the green of its diet above the skeleton; a locked one dimmed by
    // the locked tint.
    ASSERT_NE(stegosaurus->picture->sprite(), nullptr);
    const auto pictureRect = stegosaurus->picture->gameObject().GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    // The rectangle's y is its lower edge, so 0.88 of the height is a point near the top of the
    // picture.
    const Rgb sky = PixelAt({pictureRect.x + pictureRect.width / 2, pictureRect.y + pictureRect.height * 0.88f});
    EXPECT_TRUE(Near(sky, {0.58f, 0.74f, 0.48f, 1}, 30)) << sky.r << "," << sky.g << "," << sky.b;
    const Rgb dim = Split(CentreColour(locked->picture->gameObject()));
    // The sum can reach 765, so a limit of 200 means an average below 67 per channel.
    EXPECT_LT(dim.r + dim.g + dim.b, 200) << "locked pictures are dark";
    EXPECT_EQ(velociraptor->boneCountText->text(), "3/6");

    // The Velociraptor's skeleton.
    Click(velociraptor->gameObject());
    // The widget alone is not enough: the scene load must also be over before the viewer is used.
    ASSERT_TRUE(RunUntil([] { return !Cretavale::SceneLoader::IsLoadingScene() &&
                                     UiQuery::FindWidget<SkeletonVisualizer>("SkeletonVisualization") != nullptr; }));
    Frames(10);
    auto* viewer = UiQuery::FindWidget<SkeletonVisualizer>("SkeletonVisualization");
    ASSERT_NE(viewer->Slot(), nullptr);
    Screenshot("collection-skeleton.bmp");
    auto* skull = viewer->Slot()->MeshesOf("Skull").front();
    auto* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The centre of the skull's bounds is projected through the main camera, so the sampled pixel
    // follows the camera's placement and needs no fixed coordinates.
    const auto at = camera->WorldToScreenPoint(skull->bounds().center);
    const Rgb bone = PixelAt({at.x, at.y});
    EXPECT_FALSE(Near(bone, camera->backgroundColor, 6)) << "the found skull is drawn";
    // The missing neck is not drawn: where it stands the backdrop (or a bone behind it) shows, not the neck's own.
    EXPECT_EQ(viewer->Slot()->MeshesOf("Neck").front()->sharedMaterial(), SkeletonEmptyMaterial());

    // Dragging turns the camera about the skeleton, and the picture with it.
    auto* pivot = viewer->cameraController->pivot;
    // The rotation and the frame are both taken before the drag, to be compared with the state
    // after it.
    const auto before = pivot->localRotation;
    const auto frameBefore = window->CaptureFrame();
    Drag({150, 500}, {400, 500});
    Frames(3);
    EXPECT_NE(pivot->localRotation.y, before.y);
    const auto frameAfter = window->CaptureFrame();
    // The loop below indexes both captures with one counter, so they must be of equal length.
    ASSERT_EQ(frameBefore.pixels.size(), frameAfter.pixels.size());
    size_t changed = 0;
    for (size_t i = 0; i < frameBefore.pixels.size(); ++i)
        changed += frameBefore.pixels[i] != frameAfter.pixels[i] ? 1 : 0;
    EXPECT_GT(changed, 500u) << "the skeleton is seen from another side";

    // Back to the catalogue, closed, then the research tab and the Velociraptor's timeline.
    Click(*Find("SkeletonVisualizationCanvas/BackButton"));
    // The catalogue is open again on return, so the test waits for the modal as well as for the
    // scene, then closes it before it uses the navigation bar.
    ASSERT_TRUE(RunUntil([this] { return !Cretavale::SceneLoader::IsLoadingScene() &&
                                         modals->OpenModalAt("CollectionsPanel") != nullptr; }));
    Frames(5);
    modals->OpenModalAt("CollectionsPanel")->ClosePopup();
    Frames(3);
    auto* bar = Cretavale::Widgets::NavigationBar::Instance();
    // Toggles and screens are indexed by the same PanelType value, which is how the tab and the
    // screen it opens are matched.
    auto* tab = bar->toggles[static_cast<size_t>(Cretavale::Widgets::PanelType::RESEARCH)];
    // Depends on the level set in SetUp.
    ASSERT_TRUE(tab->interactable());
    Click(tab->gameObject());
    Frames(5);
    auto* research = bar->screens[static_cast<size_t>(Cretavale::Widgets::PanelType::RESEARCH)];
    ASSERT_TRUE(research->activeInHierarchy());
    auto* grid = research->GetComponent<DnaResearchPanel>();
    // Guards the index 1 used next, and fails if a further dinosaur gets a card.
    ASSERT_EQ(grid->cards.size(), 2u);
    Click(grid->cards[1]->gameObject()); // the Velociraptor, second in catalogue order
    Frames(5);
    auto* timeline = grid->timelinePanel;
    ASSERT_TRUE(timeline->gameObject().activeInHierarchy());
    // Ties the clicked card to id 4, so the node and name below are known to be the
    // Velociraptor's.
    ASSERT_EQ(timeline->Dino()->id, 4);
    Screenshot("collection-research.bmp");
    ASSERT_FALSE(timeline->cards.empty());
    // The first step's node in the locked grey (no DNA yet), on the screen's brown.
    const Rgb node = Split(CentreColour(timeline->cards.front()->barNode->gameObject()));
    EXPECT_TRUE(Near(node, {0.45f, 0.42f, 0.4f, 1})) << node.r << "," << node.g << "," << node.b;
    const Rgb back = Split(CentreColour(timeline->nameText->gameObject()));
    // The counterpart of the node check: the centre of the name's area must differ from that grey
    // by more than 6 in some channel, so a screen filled with grey would not pass.
    EXPECT_FALSE(Near(back, {0.45f, 0.42f, 0.4f, 1}, 6));
}

// Two separate parts in one visit: the reveal modal is collected and gone before the information
// panel is opened.
TEST_F(CollectionWindowTest, TheItemRevealAndTheInformationPanelsPurchaseAreDrawnAndUsable)
{
    // A repeated footprint: its icon drawn large, the research it is worth paid on the collect button's click.
    const auto reward =
        GameServices::GetService<Cretavale::Collection::CollectionService>()->RepeatedObjectReward();
    // With the balance starting at 0, the amount held after the click must equal the reward
    // itself.
    Hold(reward.CreditId, 0);
    ShowCollectionItemRevealModal("TraceFossils", "Footprint", true, nullptr);
    ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt(CollectionItemRevealModal::Address) != nullptr; }));
    Frames(5);
    auto* reveal = dynamic_cast<CollectionItemRevealModal*>(modals->OpenModalAt(CollectionItemRevealModal::Address));
    ASSERT_NE(reveal, nullptr);
    Screenshot("collection-item-reveal.bmp");
    // The expected brown is 76, 63, 51 in bytes, give or take 30.
    const Rgb toe = Split(CentreColour(reveal->itemImage->gameObject()));
    EXPECT_TRUE(Near(toe, {0.30f, 0.25f, 0.20f, 1}, 30)) << "the footprint's middle toe: " << toe.r << "," << toe.g
                                                          << "," << toe.b;
    Click(*UiQuery::Find(reveal->gameObject(), "Frame/Card/CollectButton"));
    Frames(3);
    EXPECT_EQ(modals->OpenModalAt(CollectionItemRevealModal::Address), nullptr);
    EXPECT_EQ(credits->GetCreditAmount(reward.CreditId), reward.Amount);

    // The Stegosaurus's information panel with its first step within reach: the buy button is drawn and asks first.
    auto research = GameServices::GetService<Cretavale::Research::DnaResearchService>();
    const auto& steps = research->GetSortedUpgradeList(1);
    // Gives exactly the amount needed, the smallest that should put the first step within reach.
    research->SetDna(1, research->GetDnaNeeded(1, steps.front()));
    ShowDinossaurInformationPanel(1);
    ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt(DinossaurInformationPanel::Address) != nullptr; }));
    Frames(5);
    auto* info = dynamic_cast<DinossaurInformationPanel*>(modals->OpenModalAt(DinossaurInformationPanel::Address));
    ASSERT_NE(info, nullptr);
    Screenshot("collection-dino-info.bmp");
    ASSERT_TRUE(info->buyButton->gameObject().activeInHierarchy());
    const auto buyRect = info->buyButton->gameObject().GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    // A tenth in from the left and 12% up from the lower edge is still on the button's face but
    // clear of the text. The green there is 84, 132, 76 in bytes, give or take 40.
    const Rgb buy = PixelAt({buyRect.x + buyRect.width * 0.1f, buyRect.y + buyRect.height * 0.12f});
    EXPECT_TRUE(Near(buy, {0.33f, 0.52f, 0.30f, 1}, 40)) << "the buy button's green, below its label: " << buy.r
                                                          << "," << buy.g << "," << buy.b;
    Click(info->buyButton->gameObject());
    // The test stops at the question and leaves the purchase unconfirmed.
    ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt(DnaResearchConfirmationModal::Address) != nullptr; }));
}

} // namespace
