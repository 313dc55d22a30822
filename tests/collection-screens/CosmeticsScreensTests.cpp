/*
 * Checks the pose and skin cards of the dinosaur information panel, and a displayed skeleton that
 * must follow the choices made there. Upgrades unlock cosmetics, the skin and pose services hold
 * what is owned and active, and both the cards and the DinossaurSlot take their state from them.
 * The fixture fetches the three services and reveals two bones before a test starts. Tests change
 * the services, open the panel, and compare the cards or the slot with the expected state.
 */
#include "CollectionScreensTestSupport.h"
#include "collection-screens/CosmeticsScreens.h"
#include "collection-screens/DinossaurSlot.h"
#include "collection/cosmetics/PoseService.h"
#include "collection/cosmetics/SkinService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"

#include <gtest/gtest.h>

namespace
{
using namespace screenstest;
using namespace Cretavale::CollectionScreens;

// The Stegosaurus found, its information panel open: poses Standing (default), Grazing, Alert; skins Natural
// (default), Amber, Obsidian.
class CosmeticsScreensTest : public CollectionScreensTest
{
protected:
    // The base set-up runs first, as the services are fetched after it. The two bones differ in
    // rarity, so a test can tell whether a skin or pose keeps each bone's own material. A service
    // that is missing ends the set-up here, and the test body does not run.
    void SetUp() override
    {
        CollectionScreensTest::SetUp();
        skins = GameServices::GetService<Cretavale::Cosmetics::SkinService>();
        poses = GameServices::GetService<Cretavale::Cosmetics::PoseService>();
        upgrades = GameServices::GetService<Cretavale::Upgrades::DinoUpgradeService>();
        ASSERT_TRUE(skins && poses && upgrades);
        Reveal(1, {{"Skull", FossilRarity::AVERAGE}, {"Tail", FossilRarity::POOR}});
    }
    // The panel opens over some frames, so the call waits for it. If it never appears the result
    // is null, which the callers check before they use it.
    DinossaurInformationPanel* OpenInfo()
    {
        ShowDinossaurInformationPanel(1);
        RunUntil([this] { return modals->OpenModalAt(DinossaurInformationPanel::Address) != nullptr; });
        return dynamic_cast<DinossaurInformationPanel*>(modals->OpenModalAt(DinossaurInformationPanel::Address));
    }
    // Returns null for an id that has no card. The lists are searched by id, so the tests do not
    // depend on the order of the cards.
    static SkinCard* CardOf(std::vector<SkinCard*>& cards, const std::string& id)
    {
        for (auto* card : cards)
            if (card->SkinId() == id)
                return card;
        return nullptr;
    }
    static PoseCard* CardOf(std::vector<PoseCard*>& cards, const std::string& id)
    {
        for (auto* card : cards)
            if (card->PoseId() == id)
                return card;
        return nullptr;
    }

    std::shared_ptr<Cretavale::Cosmetics::SkinService> skins;
    std::shared_ptr<Cretavale::Cosmetics::PoseService> poses;
    std::shared_ptr<Cretavale::Upgrades::DinoUpgradeService> upgrades;
};

TEST_F(CosmeticsScreensTest, PoseCardsFollowTheFeatureAndTheParts)
{
    auto* info = OpenInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->animator->lastTrigger(), "NoDNA") << "a new player's research is closed";
    EXPECT_FALSE(info->dnaPart->activeSelf());
    info->OpenPoses();
    // A reference to the panel's own list, so it shows the current cards after OpenPoses is called
    // again. Single cards are looked up anew after each of those calls.
    auto& cards = info->posePanel->cards;
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FALSE(info->posePanel->comingSoonCard->activeSelf()) << "three poses: no coming-soon card";
    EXPECT_EQ(CardOf(cards, "Stegosaurus-Standing")->State(), PoseCardState::ACTIVE);
    for (const char* id : {"Stegosaurus-Grazing", "Stegosaurus-Alert"})
    {
        auto* card = CardOf(cards, id);
        EXPECT_EQ(card->State(), PoseCardState::UNAVAILABLE) << id;
        EXPECT_TRUE(card->parts.unavailable->activeSelf());
        EXPECT_FALSE(PlayerTouch::Press(*card->parts.cardButton)) << "cannot be tapped";
    }

    // One upgrade changes both cards: Grazing becomes available, and Alert moves from unavailable
    // to undiscovered because the feature is now open.
    upgrades->AcquireUpgrade(1, "pose01"); // opens the feature with the Grazing pose
    info->OpenPoses();
    EXPECT_EQ(CardOf(cards, "Stegosaurus-Grazing")->State(), PoseCardState::AVAILABLE);
    auto* alert = CardOf(cards, "Stegosaurus-Alert");
    EXPECT_EQ(alert->State(), PoseCardState::UNDISCOVERED) << "no part found yet";
    EXPECT_FALSE(alert->parts.progressGroup->activeSelf());
    // Three parts of the fifteen needed: the card moves to in progress and shows "3" and "15".
    poses->AddPoseAcquisitionProgress(1, "Stegosaurus-Alert", 3);
    info->OpenPoses();
    alert = CardOf(cards, "Stegosaurus-Alert");
    EXPECT_EQ(alert->State(), PoseCardState::IN_PROGRESS);
    ASSERT_TRUE(alert->parts.progressGroup->activeSelf());
    EXPECT_EQ(alert->parts.currentText->text(), "3");
    EXPECT_EQ(alert->parts.totalText->text(), "15");
}

TEST_F(CosmeticsScreensTest, ATapWearsASkinAndTheDisplayedDinosaurChangesAtOnce)
{
    auto dino = Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetDino(1);
    // This skeleton stands outside the panel and is never touched by the test after Init, so its
    // change of skin can only come from its reaction to the tap.
    auto* slot = engine::GameObject::Create("Display", nullptr)->AddComponent<DinossaurSlot>();
    slot->Init(dino);
    EXPECT_EQ(slot->ShownSkin(), "Stegosaurus-Natural");
    // Acquired before the panel opens, so the skin button and the Amber card both have something
    // new to announce.
    upgrades->AcquireUpgrade(1, "skin01"); // the Amber skin

    auto* info = OpenInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->skinButton->alertIcon->activeSelf()) << "a new skin";
    info->OpenSkins();
    Step();
    auto& cards = info->skinPanel->cards;
    ASSERT_EQ(cards.size(), 3u);
    auto* natural = CardOf(cards, "Stegosaurus-Natural");
    auto* amber = CardOf(cards, "Stegosaurus-Amber");
    auto* obsidian = CardOf(cards, "Stegosaurus-Obsidian");
    EXPECT_EQ(natural->State(), SkinCardState::ACTIVE);
    EXPECT_TRUE(natural->parts.skinlessActive->activeSelf()) << "the default skin's own look";
    EXPECT_EQ(amber->State(), SkinCardState::AVAILABLE);
    EXPECT_TRUE(amber->parts.alertIcon->activeSelf());
    EXPECT_EQ(obsidian->State(), SkinCardState::IN_PROGRESS);
    EXPECT_FALSE(obsidian->parts.progressGroup->activeSelf()) << "no part yet";

    // No Step follows the tap: both cards and the displayed skeleton must have changed by the time
    // the press returns. The cards are updated in place, so the pointers taken above stay in use.
    ASSERT_TRUE(PlayerTouch::Press(*amber->parts.cardButton));
    EXPECT_EQ(amber->State(), SkinCardState::ACTIVE);
    EXPECT_EQ(natural->State(), SkinCardState::AVAILABLE);
    EXPECT_TRUE(natural->parts.skinlessAvailable->activeSelf());
    EXPECT_FALSE(amber->parts.alertIcon->activeSelf()) << "seen";
    EXPECT_EQ(skins->GetActiveSkin(1), "Stegosaurus-Amber");
    EXPECT_EQ(slot->ShownSkin(), "Stegosaurus-Amber");
    const auto amberMaterials = skins->GetSkinMaterials(1, "Stegosaurus-Amber");
    // The Skull is AVERAGE, which goes with entry 1 of the skin's materials. The Spine was never
    // found, so no skin may make it visible.
    EXPECT_EQ(slot->MeshesOf("Skull").front()->sharedMaterial(), amberMaterials[1]) << "the amber of its rarity";
    EXPECT_EQ(slot->MeshesOf("Spine").front()->sharedMaterial(), SkeletonEmptyMaterial());
}

TEST_F(CosmeticsScreensTest, TheDisplayNeverShowsACosmeticTheDinosaurDoesNotHave)
{
    auto dino = Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetDino(1);
    auto* slot = engine::GameObject::Create("Display", nullptr)->AddComponent<DinossaurSlot>();
    slot->Init(dino);
    // The active skin and pose are set without being owned. The slot has to check ownership itself
    // and fall back to the defaults, with the Skull in the dinosaur's own material for its rarity.
    skins->SetActiveSkin(1, "Stegosaurus-Obsidian"); // not acquired
    poses->SetCurrentPose(1, "Stegosaurus-Alert");   // not acquired
    EXPECT_EQ(slot->ShownSkin(), "Stegosaurus-Natural");
    EXPECT_EQ(slot->ShownPose(), "Stegosaurus-Standing");
    EXPECT_EQ(slot->MeshesOf("Skull").front()->sharedMaterial(), dino->MaterialOf(FossilRarity::AVERAGE));

    upgrades->AcquireUpgrade(1, "pose01");
    poses->SetCurrentPose(1, "Stegosaurus-Grazing");
    EXPECT_EQ(slot->ShownPose(), "Stegosaurus-Grazing") << "an owned pose shows at once";
    // The meshes are asked for again after the change of pose, as the bones now belong to another
    // layout. The Tail must still be in its POOR material there.
    EXPECT_EQ(slot->MeshesOf("Tail").front()->sharedMaterial(), dino->MaterialOf(FossilRarity::POOR))
        << "the new layout keeps the bones' materials";
}

} // namespace
