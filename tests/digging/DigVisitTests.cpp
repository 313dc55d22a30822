/*
 * Drives dig visits through the scene and checks what they leave behind. Digging a block out costs
 * energy. At zero the visit goes to the out-of-energy panel, or straight to its end once the one
 * refill is used or the last find is free. The end is read from three sides: the analytics event
 * with its reason, the boxes with their inventory records, and the results window. The tests set
 * credits or the onboarding flag before entering, then override the energy, because the override
 * acts on the energy manager of the entered dig.
 */
#include "DigVisitSupport.h"

#include <map>
#include <set>

namespace digvisit
{
namespace
{

using Cretavale::Lab::LabBoxBase;
using Cretavale::Lab::LabBoxKind;

TEST_F(DigVisitTest, AWholeVisitFreesEveryFindIntoItsBoxesAndEndsOnceOnTheLastEnergy)
{
    Enter(0, 7);
    ASSERT_GT(controller->FossilTotal(), 0);
    // Exactly the energy it takes: the tap that frees the last find spends the last energy, and the visit still
    // ends once, for its objective, without the out-of-energy panel.
    energy->OverrideMaximumEnergy(TapsToFreeEverything());
    // DigOut returns the taps it spent, so the sum over the cells of the finds must match both the
    // budget set above and the reported energy_used.
    int taps = 0;
    for (auto* find : controller->CreatedCollectableControllers())
        for (BlockSlot* cell : controller->CollectableBlocks().at(&find->gameObject()))
            taps += DigOut(*cell);
    EXPECT_EQ(energy->GetCurrentEnergy(), 0);
    ASSERT_TRUE(RunUntil([this] { return controller->State() == VisitState::Ended; }));
    // Extra frames after the end give a second ending or a late panel time to appear before the
    // checks below rule them out.
    RunFrames(30);
    EXPECT_FALSE(PanelOpen());

    const auto finished = analytics->Named("expedition_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].Text("expedition_level"), "0");
    EXPECT_EQ(finished[0].Number("fossils_found"), controller->FossilTotal());
    EXPECT_EQ(finished[0].Number("fossils_available"), controller->FossilTotal());
    EXPECT_EQ(finished[0].Number("energy_used"), taps);
    EXPECT_EQ(finished[0].Number("ads_watched"), 0);
    EXPECT_EQ(finished[0].Text("reason"), "objective");
    EXPECT_EQ(finished[0].Number("hc_spent"), 0);
    EXPECT_EQ(finished[0].Number("radar_used"), 0);

    // One box per dinosaur's bones, one per item; every record is in the inventory, in its box, in the lab.
    const auto& boxes = controller->CollectedBoxes();
    auto inventory = GameServices::GetService<Cretavale::Inventory::InventoryService>();
    std::set<int32_t> dinos;
    // Fossils and fossil boxes are counted apart: one dinosaur's box can hold several bones, so
    // the first number is held against FossilTotal and the second against the box events.
    int fossilsBoxed = 0, fossilBoxes = 0;
    for (const auto& box : boxes)
    {
        // The lab must return the very same box object that the visit collected, not a box with
        // equal contents.
        EXPECT_EQ(lab->BoxService().FindBox(box->Id()), box);
        EXPECT_EQ(box->OriginalExpeditionId(), 0);
        for (const auto& record : box->Collectables())
        {
            EXPECT_EQ(record->BoxId(), box->Id());
            EXPECT_GT(record->UniqueCollectableId(), 0) << "the inventory numbered it";
        }
        // The cast gives null for a box of another kind, which skips the fossil counts.
        if (auto* fossils = dynamic_cast<Cretavale::Lab::LabBoxFossil*>(box.get()))
        {
            // The insert reports false for a dinosaur already seen, so two boxes for one dinosaur
            // fail here.
            EXPECT_TRUE(dinos.insert(fossils->DinoId()).second) << "one box per dinosaur";
            fossilsBoxed += fossils->CollectableCount();
            ++fossilBoxes;
        }
        if (box->Kind() == LabBoxKind::CollectionItem)
        {
            EXPECT_EQ(box->CollectableCount(), 1);
        }
    }
    EXPECT_EQ(fossilsBoxed, controller->FossilTotal());
    // Adds up the records of both box kinds. If the inventory held one more or one less than the
    // boxes, a find was recorded twice or lost on the way.
    size_t recorded = 0;
    for (const auto& box : boxes)
        recorded += static_cast<size_t>(box->CollectableCount());
    EXPECT_EQ(inventory->GetAllOwnedCollectables(true, false).size(), recorded);

    // The results: a result box per box, the summary, one box event per fossil box.
    ASSERT_TRUE(canvas->DigsiteEnding->activeSelf());
    EXPECT_EQ(canvas->resultModal->SpawnedBoxes().size(), boxes.size());
    const std::string fossils = std::to_string(controller->FossilTotal());
    EXPECT_EQ(canvas->resultModal->fossilCounterText->text(), fossils + "/" + fossils);
    EXPECT_EQ(analytics->Named("expedition_fossil_box_collect").size(), static_cast<size_t>(fossilBoxes));

    // Return: the museum opens on the lab.
    Press("DigsiteCanvas/DigsiteHud/DigsiteEnding/Frame/Card/ReturnButton");
    EXPECT_EQ(Cretavale::SceneLoader::museumBackAction(), Cretavale::MuseumBackAction::OPEN_LAB);
    EXPECT_EQ(Cretavale::SceneLoader::NextScene(), std::optional<std::string>("Museum"));
}

// The gems would cover two refills at 10 each, so the missing second panel comes from the limit of
// one per visit and not from an empty purse: 25 - 10 leaves 15.
TEST_F(DigVisitTest, EnergyOverRefillsOnceForGemsThenEndsTheVisit)
{
    credits->GetQlCredits()->SetCredits("HARD", 25, "Debug");
    Enter(1, 3);
    energy->OverrideMaximumEnergy(2);
    BlockSlot* slot = FreeBlock();
    ASSERT_TRUE(slot);
    DigOut(*slot);
    // A dug block is gone, so each pass asks for another one until the energy is used up.
    while (energy->GetCurrentEnergy() > 0)
        DigOut(*FreeBlock());
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(controller->State(), VisitState::OutOfEnergy);
    EXPECT_TRUE(CameraLocked());
    EXPECT_EQ(canvas->outOfEnergyPanel->Price(), Cretavale::CreditAmount("HARD", 10));

    // Blocks are locked behind the panel and no tap goes below 0.
    BlockSlot* locked = FreeBlock();
    EXPECT_EQ(locked, nullptr) << "every block is locked";
    // The first block still standing is unlocked by hand for one tap and locked again. With the
    // lock out of the way, the tap shows that the energy itself stops at 0. The block goes back to
    // its locked state before the panel is used.
    for (BlockSlot& any : controller->Generator()->Grid())
        if (any.hasBlock && any.block)
        {
            any.block->SetBlockInteractable(true);
            Tap(*any.block);
            any.block->SetBlockInteractable(false);
            break;
        }
    EXPECT_EQ(energy->GetCurrentEnergy(), 0);

    Press("DigsiteCanvas/DigsiteHud/OutOfEnergyPanel/Frame/Card/HardCurrencyButton");
    EXPECT_EQ(credits->GetCreditAmount("HARD"), 15);
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(CameraLocked()) << "the panel's lock is given back";
    // The refill fills up to the overridden maximum of 2, not to the normal start energy. This
    // gives the 4 in energy_used below: 2 before the panel and 2 after it.
    EXPECT_EQ(energy->GetCurrentEnergy(), 2);
    EXPECT_TRUE(energy->GotRefill());

    while (energy->GetCurrentEnergy() > 0)
        DigOut(*FreeBlock());
    // Running out a second time skips the OutOfEnergy state and ends the visit directly.
    EXPECT_EQ(controller->State(), VisitState::Ended);
    EXPECT_FALSE(PanelOpen()) << "no second refill";
    const auto finished = analytics->Named("expedition_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].Text("reason"), "energy_over");
    EXPECT_EQ(finished[0].Number("ads_watched"), 0);
    EXPECT_EQ(finished[0].Number("hc_spent"), 10);
    EXPECT_EQ(finished[0].Number("energy_used"), 4);
}

TEST_F(DigVisitTest, ARewardedAdRefillsOnceAndIsReportedAsWatched)
{
    // With no gems the ad is the one paid way on, so a refill seen later cannot have come from the
    // gem button.
    credits->GetQlCredits()->SetCredits("HARD", 0, "Debug");
    Enter(0, 11);
    energy->OverrideMaximumEnergy(1);
    DigOut(*FreeBlock());
    ASSERT_TRUE(PanelOpen());
    auto* gems = engine::ui::UiQuery::Find("DigsiteCanvas/DigsiteHud/OutOfEnergyPanel/Frame/Card/HardCurrencyButton");
    ASSERT_NE(gems, nullptr);
    EXPECT_FALSE(gems->GetComponent<engine::ui::Button>()->interactable()) << "no gems: the button is off";
    // Pressing the disabled button must change nothing, which the panel staying open shows.
    Press("DigsiteCanvas/DigsiteHud/OutOfEnergyPanel/Frame/Card/HardCurrencyButton");
    EXPECT_TRUE(PanelOpen());

    // The ad button's event is raised directly, with false for an ad broken off and true for one
    // watched to its end, so no real ad has to play.
    canvas->outOfEnergyPanel->rewardedAdButton->onVideoAdWatched.Invoke(false);
    EXPECT_TRUE(PanelOpen()) << "an ad not watched to the end gives nothing";
    EXPECT_EQ(canvas->outOfEnergyPanel->rewardedAdButton->subType, "0");
    canvas->outOfEnergyPanel->rewardedAdButton->onVideoAdWatched.Invoke(true);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(energy->GetCurrentEnergy(), 1);
    canvas->outOfEnergyPanel->rewardedAdButton->onVideoAdWatched.Invoke(true);
    EXPECT_EQ(energy->GetCurrentEnergy(), 1) << "one refill per visit";

    // The single energy from the ad goes on this block, and with the refill used the visit ends
    // without asking again.
    DigOut(*FreeBlock());
    ASSERT_EQ(controller->State(), VisitState::Ended);
    const auto finished = analytics->Named("expedition_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].Text("reason"), "energy_over");
    EXPECT_EQ(finished[0].Number("ads_watched"), 1);
    EXPECT_EQ(finished[0].Number("hc_spent"), 0);
}

TEST_F(DigVisitTest, DuringTheOnboardingTheEmptyHandedPlayerGetsAFreeRefillOrEndsTheDig)
{
    // Must be set before Enter, because the quit button is already hidden by the time the scene is
    // up.
    tutorial->finished = false;
    Enter(0, 5);
    EXPECT_FALSE(canvas->quitDigsiteButton->activeSelf()) << "no quitting the guided first dig";
    energy->OverrideMaximumEnergy(1);
    DigOut(*FreeBlock());
    ASSERT_TRUE(PanelOpen());
    ASSERT_TRUE(canvas->outOfEnergyPanel->freeRecoveryButton->activeSelf());
    Press("DigsiteCanvas/DigsiteHud/OutOfEnergyPanel/Frame/Card/FreeRefillButton");
    EXPECT_EQ(energy->GetCurrentEnergy(), 1);
    // The free refill uses up the visit's one refill just as gems or an ad do, so this second
    // run-out ends the dig.
    DigOut(*FreeBlock());
    EXPECT_EQ(controller->State(), VisitState::Ended);
    EXPECT_FALSE(canvas->resultModal->replayButton->activeSelf()) << "no replay while the onboarding runs";
    // A free refill is not an ad and must not be reported as one. The at call throws if no event
    // was sent, which also fails the test.
    EXPECT_EQ(analytics->Named("expedition_finished").at(0).Number("ads_watched"), 0);
}

TEST_F(DigVisitTest, TheEndDigButtonEndsTheVisitAndAReplayIsPaidInCoins)
{
    Enter(0, 9);
    energy->OverrideMaximumEnergy(1);
    DigOut(*FreeBlock());
    ASSERT_TRUE(PanelOpen());
    Press("DigsiteCanvas/DigsiteHud/OutOfEnergyPanel/Frame/Card/EndDigButton");
    ASSERT_EQ(controller->State(), VisitState::Ended);
    EXPECT_FALSE(PanelOpen());
    // The camera may stay locked while the results are showing. What fails here is a lock left
    // behind with no results on screen.
    EXPECT_FALSE(CameraLocked() && !canvas->DigsiteEnding->activeSelf());
    // A dig of one energy brings up no find here, so the results show their empty state and no box
    // event is sent.
    EXPECT_TRUE(canvas->resultModal->emptyStateObject->activeSelf());
    EXPECT_FALSE(canvas->resultModal->resultBoxesObject->activeSelf());
    EXPECT_TRUE(analytics->Named("expedition_fossil_box_collect").empty());

    const int cost = controller->ExpeditionCost();
    // A free digsite would make the colour and payment checks below meaningless, since 0 coins
    // would already be enough.
    ASSERT_GT(cost, 0);
    // Soft currency earned while the results are open recolours the replay price at once.
    auto* price = canvas->resultModal->replayButtonText;
    credits->GetQlCredits()->SetCredits("SOFT", 0, "Debug");
    EXPECT_EQ(price->color(), canvas->resultModal->cantReplayColor);
    // Five coins above the price leave a remainder that proves the exact cost was taken: with a
    // price of 100, 105 coins become 5.
    credits->GetQlCredits()->SetCredits("SOFT", cost + 5, "Debug");
    EXPECT_EQ(price->color(), canvas->resultModal->canReplayColor);
    Press("DigsiteCanvas/DigsiteHud/DigsiteEnding/Frame/Card/ReplayButton");
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), 5);
    EXPECT_EQ(Cretavale::SceneLoader::NextScene(), std::optional<std::string>("Digsite"));
    const auto started = analytics->Named("expedition_started");
    // Entering through the fixture sends no such event, so the single one found belongs to the
    // replay.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].Number("dig_again"), 1);
}

TEST_F(DigVisitTest, TheTimeInTheDigLeavesOutTheTimeTheGameWasAway)
{
    Enter(0, 15);
    RunFrames(120); // 2 s digging
    Engine().SetPaused(true);
    RunFrames(600); // 10 s away
    Engine().SetPaused(false);
    RunFrames(60); // 1 s more
    controller->EndExpeditionByQuit();
    // The second call must do nothing, or a second expedition_finished would be sent.
    controller->EndExpeditionByQuit();
    const auto finished = analytics->Named("expedition_finished");
    ASSERT_EQ(finished.size(), 1u) << "the visit ends once";
    EXPECT_EQ(finished[0].Text("reason"), "quit");
    // 120 and 60 frames of digging make 3 s, and the bound of 4 leaves room for rounding and
    // loading. Counting the 10 s away would give about 13.
    EXPECT_GE(finished[0].Number("time_spent"), 3);
    EXPECT_LE(finished[0].Number("time_spent"), 4);
}

} // namespace
} // namespace digvisit

#if CRETAVALE_DEV_BUILD
namespace digvisit
{
namespace
{

TEST_F(DigVisitTest, TheQaGetAllButtonUncoversEveryFindOnce)
{
    // The switch is static and is read while the visit is entered. It is put back right after
    // Enter so that it cannot leak into later tests, such as the one below that expects the button
    // hidden.
    DigsiteController::digsiteGetAllButton = true;
    Enter(0, 13);
    DigsiteController::digsiteGetAllButton = false;
    RunFrames(2);
    ASSERT_TRUE(canvas->getAllDebugButton->activeSelf());
    Press("DigsiteCanvas/DigsiteHud/GetAllButton");
    for (auto* find : controller->CreatedCollectableControllers())
        EXPECT_FALSE(find->IsHidden());
    EXPECT_EQ(energy->GetSpentEnergy(), 0) << "no energy spent";
    ASSERT_TRUE(RunUntil([this] { return controller->State() == VisitState::Ended; }));
    // The button can still be pressed after the end, and this must neither finish the visit again
    // nor count the fossils twice.
    Press("DigsiteCanvas/DigsiteHud/GetAllButton");
    EXPECT_EQ(analytics->Named("expedition_finished").size(), 1u);
    EXPECT_EQ(controller->Model().UncoveredFossilCount, controller->FossilTotal());
}

TEST_F(DigVisitTest, WithoutTheQaSwitchTheGetAllButtonStaysHidden)
{
    Enter(0, 13);
    RunFrames(2);
    EXPECT_FALSE(canvas->getAllDebugButton->activeSelf());
}

} // namespace
} // namespace digvisit
#endif
