/*
 * Plays the reveal of finished fossil, amber and collection item boxes on the lab's screens and
 * checks what is shown, what is granted and when. OpenBox finishes a box and presses its card, the
 * controller then runs the strategy for that kind of box, and fossils worth placing lead to a
 * placement that ClosePlacement confirms. The rule behind most checks is that the box is stored
 * and its grants are paid at the end, so until then the box is still in the lab and the balances
 * stand still. While it runs, a reveal holds the home-exit lock and the modal blocker, and both
 * must be released however it ends.
 */
#include "back-key/IBackKeyService.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/research/DnaResearchService.h"
#include "digsite/expedition/amber/AmberRewards.h"
#include "engine/log/Log.h"
#include "engine/ui/drawing/Image.h"
#include "lab-screens/FossilRevealPanel.h"
#include "lab-screens/RevealPopups.h"
#include "museum/grid/MuseumObjectRewardPersistence.h"
#include "screens/ModalBlocker.h"
#include "screens/ScreenBlockerManager.h"
#include "LabScreensTestSupport.h"
#include "widgets/navigation/Navigation.h"


namespace labscreenstest
{
namespace
{

constexpr const char* HC = Cretavale::CreditsNames::HC;
constexpr const char* MC = Cretavale::CreditsNames::MC;
using Cretavale::Widgets::PanelType;

// The back key's home-exit lock as the reveal sets it (the rest of the back key is not used here).
class HomeExitLocks final : public BackKey::IBackKeyService
{
public:
    void RegisterEvent(BackKey::BackKeyOwner, std::function<void()>, bool, float, bool) override {}
    void UnregisterEvent(BackKey::BackKeyOwner) override {}
    void AddBlock(const std::string&) override {}
    void RemoveBlock(const std::string&) override {}
    void SetHomeExitEventLockState(bool isLocked) override { states.push_back(isLocked); }
    void ExecuteBackKey() override {}
    void DestroyBackKey() override {}
    // Lock states in the order they were set. The first entry shows that a reveal took the lock
    // and the last one whether it is held now. Check that the list is not empty before using
    // front() or back().
    std::vector<bool> states;
};

class RevealTest : public LabScreensTest
{
protected:
    void SetUp() override
    {
        LabScreensTest::SetUp();
        // Registered before any reveal begins, so the first state recorded is the one the reveal
        // sets.
        GameServices::RegisterService<BackKey::IBackKeyService>(locks);
    }
    // Opens the lab and the finished box's card, as the player does.
    void OpenBox(const std::shared_ptr<Lab::LabBoxBase>& box)
    {
        // The box has to be finished before its card is pressed, because the collect button starts
        // the reveal of a finished box.
        lab->RevealBoxInstantly(box);
        auto* panel = OpenLab();
        ASSERT_NE(panel, nullptr);
        auto* card = panel->Cards().at(box->Id());
        ASSERT_TRUE(engine::ui::PlayerTouch::Press(*card->collectButton));
        // ASSERT leaves this helper and not the test that called it, so after a failure here the
        // test body still runs on.
        ASSERT_TRUE(Controller()->IsRevealing());
    }
    // A plain pointer into the scene's objects, to be used while the reveal room exists.
    LabScreens::FossilRevealPanel* Placement() const { return Controller()->fossilRevealStrategy->fossilRevealPanel; }
    // Waits for the placement's summary and presses its button.
    void ClosePlacement()
    {
        auto* panel = Placement();
        // The summary group appears some time after the panel itself, so the wait is on the group.
        // Tests whose box has a fossil to place call this before RunReveal; a box of repeats alone
        // has no placement to close.
        ASSERT_TRUE(RunFor([&] { return panel->newFossilGroup->gameObject().activeInHierarchy(); }, 40));
        ASSERT_TRUE(engine::ui::PlayerTouch::Press(*engine::ui::UiQuery::Find(panel->newFossilGroup->gameObject(), "AddButton")));
    }
    // The lock and the blocker are released and the box is gone from the lab and its table.
    void ExpectEnded(const std::shared_ptr<Lab::LabBoxBase>& box)
    {
        EXPECT_FALSE(Controller()->IsRevealing());
        // The list is not cleared between reveals, so in a test with two of them front() belongs
        // to the first and back() to the latest.
        ASSERT_FALSE(locks->states.empty());
        EXPECT_TRUE(locks->states.front());
        EXPECT_FALSE(locks->states.back()) << "the home exit is open again";
        EXPECT_FALSE(Cretavale::ScreenBlockerManager::Instance()->modalBlocker->IsShowing());
        EXPECT_EQ(boxes->FindBox(box->Id()), nullptr);
        // The lab has dropped the box by now; the caller's shared pointer keeps it alive for this
        // question.
        EXPECT_TRUE(box->Revealed());
    }
    // Writes each fossil as bone and rarity number, in the order given, so whole lists compare in
    // one line: a poor Skull is "Skull:0", a superb Tail "Tail:2". A fossil without a bone name
    // starts with the colon.
    std::vector<std::string> Bones(const std::vector<std::shared_ptr<Cretavale::Inventory::FossilData>>& fossils) const
    {
        std::vector<std::string> bones;
        for (const auto& fossil : fossils)
            bones.push_back(fossil->Fossil().value_or("") + ":" + std::to_string(static_cast<int>(fossil->Rarity())));
        return bones;
    }
    std::shared_ptr<Cretavale::Catalogue::DinossaurConfig> Dino(int32_t id) const
    {
        return GameServices::GetService<Cretavale::Catalogue::DinossaurFossilManager>()->GetDino(id);
    }

    std::shared_ptr<HomeExitLocks> locks = std::make_shared<HomeExitLocks>();
};

TEST_F(RevealTest, FossilsShowNewThenBetterThenRepeatedAndTheBoxIsStoredWithItsGrantsAtTheEnd)
{
    // Owned: Spine and Tail poor, Forelimbs superb. Stored: new A, better B, new C, better D, repeated E, F.
    Own(Allosaurus, "Spine", FossilRarity::POOR);
    Own(Allosaurus, "Tail", FossilRarity::POOR);
    Own(Allosaurus, "Forelimbs", FossilRarity::SUPERB);
    auto box = FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR},
                                      {"Spine", FossilRarity::AVERAGE},
                                      {"Hindlimbs", FossilRarity::AVERAGE},
                                      {"Tail", FossilRarity::SUPERB},
                                      {"Forelimbs", FossilRarity::POOR},
                                      {"Forelimbs", FossilRarity::AVERAGE}});
    // Balances are taken before the reveal and compared as differences, so the test does not
    // depend on what a new game starts with.
    const int research = credits->GetCreditAmount(MC);
    const int hard = credits->GetCreditAmount(HC);
    const auto dino = Dino(Allosaurus);
    OpenBox(box);
    auto* strategy = Controller()->fossilRevealStrategy;
    ASSERT_TRUE(RunFor([&] { return !strategy->SortedFossils().empty(); }, 3)) << "sorted as the crate opens";
    // Skull and Hindlimbs are not owned, so they are new. Tail goes from poor to superb and Spine
    // from poor to average, so they are better. Both Forelimbs are below the owned superb one, so
    // they are repeated. New and better fossils come with the higher rarity first; the repeated
    // ones come poor before average, which is also their order in the box.
    EXPECT_EQ(Bones(strategy->SortedFossils()),
              (std::vector<std::string>{"Hindlimbs:1", "Skull:0", "Tail:2", "Spine:1", "Forelimbs:0", "Forelimbs:1"}));
    EXPECT_FALSE(Controller()->fossilRevealStrategy->newDinoPopupAnimation->IsShowing()) << "a known dinosaur";

    // Until the end nothing of the box is stored: a kill now leaves the box whole and grants nothing.
    ASSERT_TRUE(RunFor([&] { return Placement()->gameObject().activeInHierarchy(); }, 90));
    EXPECT_EQ(credits->GetCreditAmount(MC), research) << "shown, not yet stored";
    EXPECT_EQ(boxes->FindBox(box->Id()), box);
    EXPECT_EQ(Bones(strategy->NewFossils()), (std::vector<std::string>{"Hindlimbs:1", "Skull:0"}));
    EXPECT_EQ(Bones(strategy->BetterFossils()), (std::vector<std::string>{"Tail:2", "Spine:1"}));
    EXPECT_FALSE(Cretavale::ScreenBlockerManager::Instance()->modalBlocker->IsShowing()) << "the player may skip";

    ClosePlacement();
    // The placement turns the groups round: better fossils are placed before new ones, while each
    // group keeps the order it was shown in.
    EXPECT_EQ(Placement()->PlacedBones(), (std::vector<std::string>{"Tail", "Spine", "Hindlimbs", "Skull"}));
    // Three bones were owned and the box adds Skull and Hindlimbs, which makes all five.
    EXPECT_TRUE(Placement()->CompletedEffectShown()) << "the box completes the skeleton";
    ASSERT_TRUE(RunReveal());
    ExpectEnded(box);
    // Two repeated Forelimbs, one reward each; the new and better fossils pay no research.
    EXPECT_EQ(credits->GetCreditAmount(MC), research + 2 * dino->RepeatedFossilMuseumCurrencyReward());
    EXPECT_EQ(credits->GetCreditAmount(HC), hard) << "the reward waits on the dinosaur's museum object";
    auto parked = ServiceLocator::GameServices::GetService<Cretavale::Museum::IMuseumObjectRewardPersistence>();
    ASSERT_TRUE(parked);
    // The completion reward is parked under the dinosaur's name, by currency and then by source,
    // and is not paid into the balance at the end of the reveal.
    EXPECT_EQ(parked->GetRewardsByObjectId(dino->dinossaurName)[HC]["NewFossil"], dino->CompletionReward().hardCurrency);
    const auto complete = analytics->Named("dino_complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0].Number("dino_name"), Allosaurus);
    // One event for each of the six fossils, repeated ones included.
    EXPECT_EQ(analytics->Named("fossil_analyzed").size(), 6u);
    // The dinosaur was known before, so the player stays in the lab; a first discovery leads to
    // the museum instead.
    EXPECT_EQ(Cretavale::Widgets::NavigationBar::Instance()->GetCurrentScreen(), PanelType::LAB);
}

TEST_F(RevealTest, TheFirstFossilsOfADinosaurPresentItAndReturnToTheMuseum)
{
    const int hard = credits->GetCreditAmount(HC);
    auto box = FossilBox(Allosaurus, {{"Skull", FossilRarity::SUPERB}});
    OpenBox(box);
    auto* discovery = Controller()->fossilRevealStrategy->newDinoPopupAnimation;
    auto* popup = Controller()->fossilRevealStrategy->unboxAnimation;
    // Nothing of this dinosaur is owned, so the discovery popup opens first and the fossil popup
    // has to stay hidden behind it.
    ASSERT_TRUE(RunFor([&] { return discovery->IsShowing(); }, 5));
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "the dinosaur comes before its fossils";
    EXPECT_FALSE(discovery->dinoNameText->text().empty());
    EXPECT_NE(engine::ui::UiQuery::Find(*discovery->dinoCardHolder, "DinopediaCard"), nullptr)
        << "the start hands the popup the catalogue's card";
    ASSERT_TRUE(RunFor([&] { return popup->LitStars() == 3; }, 20)) << "a superb fossil lights three stars";
    ClosePlacement();
    auto* group = Placement()->newFossilGroup;
    EXPECT_TRUE(group->IsNewDino());
    // The initial count is what was owned before the box, 0 here; the Skull brings the revealed
    // count to 1.
    EXPECT_EQ(group->InitialFossilRevealedCount(), 0);
    EXPECT_EQ(group->RevealedCount(), 1);
    ASSERT_TRUE(RunReveal());
    ExpectEnded(box);
    EXPECT_TRUE(inventory->HasDinoUnlocked(Allosaurus));
    // The reward for discovering a dinosaur is paid straight into the balance when the reveal
    // ends, unlike the completion reward, which waits on the museum object.
    EXPECT_EQ(credits->GetCreditAmount(HC), hard + Dino(Allosaurus)->RevealReward().hardCurrency);
    EXPECT_EQ(Cretavale::Widgets::NavigationBar::Instance()->GetCurrentScreen(), PanelType::MUSEUM);
}

TEST_F(RevealTest, ABoxOfRepeatedFossilsSkipsThePlacementAndAddsItsDnaOnce)
{
    // With a superb Skull owned, neither the poor nor the average one improves on it, so both
    // count as repeated and nothing is left to place.
    Own(Allosaurus, "Skull", FossilRarity::SUPERB);
    auto research = GameServices::GetService<Cretavale::Research::DnaResearchService>();
    ASSERT_NE(research, nullptr);
    const int dna = research->GetCurrentDna(Allosaurus);
    auto box = FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR}, {"Skull", FossilRarity::AVERAGE}});
    OpenBox(box);
    ASSERT_TRUE(RunReveal());
    EXPECT_FALSE(Placement()->gameObject().activeSelf());
    ExpectEnded(box);
    auto* strategy = Controller()->fossilRevealStrategy;
    // The test still holds the box, so its two fossils can be read after the reveal. The DNA
    // expected is the sum of what each gives by itself.
    const int expected = LabScreens::FossilRevealStrategy::GetRepeatedDinoDnaToGive(*box->Fossils()[0]) +
                         LabScreens::FossilRevealStrategy::GetRepeatedDinoDnaToGive(*box->Fossils()[1]);
    EXPECT_EQ(strategy->AccumulatedDna(), expected);
    // DNA stops at the dinosaur's maximum. With 90 held, a gain of 20 and a maximum of 100, the
    // result is 100 and not 110. The strategy's own total above is compared without that limit.
    EXPECT_EQ(research->GetCurrentDna(Allosaurus), std::min(dna + expected, research->GetMaxDna(Allosaurus)));
    EXPECT_TRUE(analytics->Named("dino_complete").empty());
}

TEST_F(RevealTest, AFossilWithoutABoneConfigIsShownWithAPlainBoneAndTheRevealEnds)
{
    // Opened before the box is built and kept to the end of the test, so the error is caught
    // whenever the reveal looks up the bone.
    engine::ScopedLogCapture log;
    Own(Allosaurus, "Skull", FossilRarity::POOR);
    auto box = FossilBox(Allosaurus, {{"Wing", FossilRarity::POOR}});
    OpenBox(box);
    ASSERT_TRUE(RunFor([&] { return Controller()->fossilRevealStrategy->CurrentFossilModel() != nullptr; }, 10));
    EXPECT_TRUE(log.Contains("Could not find 'Wing' fossil at 'Allosaurus' config", engine::LogLevel::Error));
    // Either outcome is accepted, a placement or a reveal that ends without one. What matters is
    // that an unknown bone does not leave the lock or the blocker held.
    ASSERT_TRUE(RunFor([&] { return Placement()->gameObject().activeInHierarchy() || !Controller()->IsRevealing(); }, 30));
    if (Placement()->gameObject().activeInHierarchy())
        ClosePlacement();
    ASSERT_TRUE(RunReveal());
    EXPECT_FALSE(Controller()->IsRevealing());
    EXPECT_FALSE(locks->states.back());
    EXPECT_FALSE(Cretavale::ScreenBlockerManager::Instance()->modalBlocker->IsShowing());
}

TEST_F(RevealTest, AnAmberBoxShowsEachRewardAndAppliesThemWithTheBox)
{
    Own(Allosaurus, "Skull", FossilRarity::POOR);
    auto box = AmberBox(Allosaurus, 2);
    OpenBox(box);
    auto* strategy = Controller()->amberRevealStrategy;
    // The rewards are known as soon as the reveal has begun. The list is copied, so later changes
    // in the strategy do not touch the checks below.
    const auto rewards = strategy->Rewards();
    ASSERT_FALSE(rewards.empty());
    // Per piece a DNA reward, each followed by its pose parts when poses are open for the dinosaur.
    const size_t perPiece = rewards.size() / 2;
    // Integer division drops a remainder, so this catches pieces with unequal shares: 5 rewards
    // give 2 per piece, and 2 * 2 is not 5. It also stops a single reward, where perPiece is 0,
    // before the modulo below would divide by zero.
    ASSERT_EQ(rewards.size(), 2 * perPiece);
    // With 6 rewards perPiece is 3, so entries 0 and 3 are the DNA rewards and the others pose
    // parts. With 2 rewards perPiece is 1 and both are DNA.
    for (size_t i = 0; i < rewards.size(); ++i)
        EXPECT_EQ(rewards[i]->Kind(), i % perPiece == 0 ? Cretavale::AmberSystem::AmberRewardKind::DNA
                                                        : Cretavale::AmberSystem::AmberRewardKind::COSMETIC_PARTS);
    EXPECT_TRUE(strategy->amberBoxPopupAnimations->gameObject().activeInHierarchy() || RunFor([&] {
        return strategy->amberBoxPopupAnimations->gameObject().activeInHierarchy();
    }, 5));
    EXPECT_EQ(boxes->FindBox(box->Id()), box) << "nothing is applied while the rewards are shown";
    EXPECT_TRUE(analytics->Named("amber_analyzed").empty()) << "sent once the box is stored";
    ASSERT_TRUE(RunReveal());
    ExpectEnded(box);
    // One event for the box, not one for each of its two pieces.
    EXPECT_EQ(analytics->Named("amber_analyzed").size(), 1u);
    EXPECT_TRUE(inventory->GetOwnedAmbers(box->Id()).empty());
    EXPECT_EQ(Cretavale::Widgets::NavigationBar::Instance()->GetCurrentScreen(), PanelType::LAB);
}

TEST_F(RevealTest, ANewCollectionItemFillsItsBarAndARepeatedOneGivesResearchOnceAtTheEnd)
{
    auto first = ItemBox("TraceFossils", "Footprint");
    OpenBox(first);
    auto* popup = Controller()->collectionItemRevealStrategy->unboxAnimation;
    // The total is above zero once the popup has been filled for this collection, which makes it
    // the sign to wait for.
    ASSERT_TRUE(RunFor([&] { return popup->CollectionTotalAmount() > 0; }, 5));
    EXPECT_EQ(popup->CollectionTotalAmount(), 4);
    // While the item is being shown the bar starts from what was owned before, 0 of 4. The text
    // moves on to "1/4" by the end.
    EXPECT_EQ(popup->CollectionCurrentAmount(), 0);
    ASSERT_TRUE(RunReveal());
    ExpectEnded(first);
    EXPECT_EQ(popup->collectionAmountText->text(), "1/4");

    // Read after the first reveal, so the difference below belongs to the repeated item alone.
    const int research = credits->GetCreditAmount(MC);
    // The same item as before, now owned, so its reveal takes the repeated path. The popup is the
    // same object for both reveals.
    auto again = ItemBox("TraceFossils", "Footprint");
    OpenBox(again);
    ASSERT_TRUE(RunFor([&] { return popup->repeatedTitleHolder->activeInHierarchy(); }, 5));
    Step(4.5); // past the moment the reward flies
    EXPECT_EQ(credits->GetCreditAmount(MC), research) << "stored with the box, not before";
    ASSERT_TRUE(RunReveal());
    EXPECT_EQ(credits->GetCreditAmount(MC), research + 5);
    // Repeated items are reported too, so the two reveals give two events.
    EXPECT_EQ(analytics->Named("fobject_analyzed").size(), 2u);
}

TEST_F(RevealTest, OnlyOneRevealRunsAtATime)
{
    auto a = FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR}});
    auto b = ItemBox("TraceFossils", "Coprolite");
    // The second box is finished as well, so its refusal below comes from the reveal already
    // running and not from a box that is not ready.
    lab->RevealBoxInstantly(b);
    OpenBox(a);
    EXPECT_FALSE(Controller()->StartAnimation(b, nullptr));
    // A refused start must leave the box in the lab, so it can be revealed later.
    EXPECT_EQ(boxes->FindBox(b->Id()), b);
}

} // namespace
} // namespace labscreenstest

namespace labscreenstest
{
namespace
{

TEST_F(LabScreensTest, TheDnaCardShowsAGainOnlyWhenThereIsOneAndAFullBarWithNoStepLeft)
{
    auto* card = LabScreens::CollectableRevealController::Instance()->fossilRevealStrategy->unboxAnimation->dinoResearchCard;
    ASSERT_NE(card, nullptr);
    auto research = GameServices::GetService<Cretavale::Research::DnaResearchService>();
    auto dino = GameServices::GetService<Cretavale::Catalogue::DinossaurFossilManager>()->GetDino(Allosaurus);
    // The second argument is the gain the card writes out: 0 hides the text and 10 reads "+10".
    // The same card is set up again and again, so each Setup must also undo what the last one
    // left.
    card->Setup(dino, 0, 0, 0);
    EXPECT_FALSE(card->dnaGainedText->gameObject().activeSelf()) << "no gain, no text";
    EXPECT_FALSE(card->convertedToCurrencyOverlay && card->convertedToCurrencyOverlay->activeSelf());
    card->Setup(dino, 10, 0, 0);
    EXPECT_TRUE(card->dnaGainedText->gameObject().activeSelf());
    EXPECT_EQ(card->dnaGainedText->text(), "+10");

    // Every step bought: nothing left to fill, so the bar is full and the unlock shows.
    research->SetDna(Allosaurus, research->GetMaxDna(Allosaurus));
    // The DNA is at its maximum and the steps are bought in their sorted order until none is left.
    for (const auto& upgrade : research->GetSortedUpgradeList(Allosaurus))
        research->PurchaseUpgrade(Allosaurus, upgrade);
    std::optional<std::string> next;
    // A false result and an empty id both mean that no step is left. This has to hold first, or a
    // full bar below would prove nothing about the finished state.
    ASSERT_FALSE(research->TryGetNextNotAcquiredUpgradeId(Allosaurus, next) && next) << "all bought";
    // The gain is 0 here, so the full bar comes from the bought steps and not from DNA just won.
    card->Setup(dino, 0, 0, 0);
    EXPECT_FLOAT_EQ(card->dnaSlider->fillAmount(), 1.0f);
    EXPECT_TRUE(card->unlockFx->activeSelf());
}

} // namespace
} // namespace labscreenstest

namespace labscreenstest
{
namespace
{

TEST_F(RevealTest, TheLockAndTheBlockerGoWithTheRevealRoomWhenItsSceneGoesMidReveal)
{
    auto box = FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR}});
    OpenBox(box);
    Step(2);
    // The blocker must be up at this point; without this check the later EXPECT_FALSE would also
    // pass if it had never been shown.
    ASSERT_TRUE(Cretavale::ScreenBlockerManager::Instance()->modalBlocker->IsShowing());
    auto* controller = Controller();
    // Destroys the controller's parent and the controller with it, so the reveal cannot reach its
    // normal end and has to release what it holds while being torn down. The pointer must not be
    // used after this.
    engine::GameObject::Destroy(controller->gameObject().parent());
    // Gives the engine a step to carry out the destruction before the locks are read.
    Step();
    EXPECT_FALSE(locks->states.back());
    EXPECT_FALSE(Cretavale::ScreenBlockerManager::Instance()->modalBlocker->IsShowing());
    // Storing comes at the end of a reveal, so one cut short leaves the box as it was.
    EXPECT_EQ(boxes->FindBox(box->Id()), box) << "the box waits in the lab for the next reveal";
}

} // namespace
} // namespace labscreenstest
