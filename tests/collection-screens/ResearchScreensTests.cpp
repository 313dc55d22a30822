/*
 * Drives the research screens mostly by pressing their buttons and checks what they show against
 * the research, credits and upgrade services. The tests start from a reloaded museum with
 * dinosaurs 1, 2 and 4 revealed; DNA decides which steps are within reach, and credits decide
 * whether a confirmed purchase goes through. They often change the services or the save data
 * behind the screens, and a refresh, an event or a newly opened panel then has to bring the change
 * into view. Popups may need several frames to open, so the tests poll for them before pressing
 * anything inside.
 */
#include "CollectionScreensTestSupport.h"
#include "collection-screens/ResearchScreens.h"
#include "collection-screens/CosmeticsScreens.h"
#include "collection/research/DnaResearchService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "legacy-save/SaveManager.h"
#include "progression/levels/ExperienceManager.h"
#include "widgets/navigation/Navigation.h"

#include <gtest/gtest.h>

namespace
{
using namespace screenstest;
using namespace Cretavale::CollectionScreens;
using Cretavale::Research::DnaResearchService;

// The museum with the research open (the player at level 10, past its unlock) and three dinosaurs found.
class ResearchScreensTest : public CollectionScreensTest
{
protected:
    void SetUp() override
    {
        CollectionScreensTest::SetUp();
        SetLevel(10); // past the research's unlock
        research = GameServices::GetService<DnaResearchService>();
        ASSERT_NE(research, nullptr);
        // The ids skip 3, so a card's position does not give its dinosaur's id: cards[2] belongs
        // to dinosaur 4.
        for (int32_t id : {1, 2, 4})
            Reveal(id, {{"Skull", FossilRarity::POOR}});
        // The level and the fossils were written after the museum came up, so it is loaded again
        // to build its screens from them. The navigation bar is fetched after this, so that the
        // pointer belongs to the reloaded scene.
        ReloadMuseum();
        bar = Cretavale::Widgets::NavigationBar::Instance();
        ASSERT_NE(bar, nullptr);
    }
    // Goes through the tab as a player would. Null means that the press did not land, as on a
    // locked tab, or that the screen was not active one step later. PanelType indexes both toggles
    // and screens, so the two lists have to keep the same order.
    DnaResearchPanel* OpenResearch()
    {
        auto* tab = bar->toggles[static_cast<size_t>(Cretavale::Widgets::PanelType::RESEARCH)];
        if (!PlayerTouch::Press(*tab))
            return nullptr;
        Step();
        auto* screen = bar->screens[static_cast<size_t>(Cretavale::Widgets::PanelType::RESEARCH)];
        return screen && screen->activeInHierarchy() ? screen->GetComponent<DnaResearchPanel>() : nullptr;
    }
    // Finds a card by its step's id, so the tests need not rely on its place in the timeline; null
    // when no card matches.
    DnaResearchTimelineCard* StepCard(DnaResearchTimelinePanel& timeline, const std::string& upgradeId)
    {
        for (auto* card : timeline.cards)
            if (card->UpgradeId() == upgradeId)
                return card;
        return nullptr;
    }

    // The save counts levels from zero, so SetLevel(10) stores 9. It announces nothing: a test
    // that wants the tab or the badge to react has to refresh it or invoke OnLevelUp afterwards.
    static void SetLevel(int level) { Cretavale::SaveManager::experienceSaveData.currentLevelIndex = level - 1; }

    std::shared_ptr<DnaResearchService> research;
    Cretavale::Widgets::NavigationBar* bar = nullptr;
};

TEST_F(ResearchScreensTest, TheTabFollowsTheUnlockLevel)
{
    auto* tab = bar->toggles[static_cast<size_t>(Cretavale::Widgets::PanelType::RESEARCH)];
    EXPECT_TRUE(tab->interactable());
    EXPECT_FALSE(UiQuery::Find(tab->gameObject(), "Locked")->activeSelf());
    SetLevel(1);
    tab->GetComponent<DnaResearchNavBarButton>()->Refresh();
    EXPECT_FALSE(tab->interactable());
    EXPECT_TRUE(UiQuery::Find(tab->gameObject(), "Locked")->activeSelf());
    EXPECT_FALSE(PlayerTouch::Press(*tab));
    // A level-up that reaches the unlock opens it.
    SetLevel(10);
    // The tab gets no direct Refresh this time; the event alone has to unlock it.
    Cretavale::ProgressionTrack::ExperienceManager::Instance()->OnLevelUp.Invoke();
    EXPECT_TRUE(tab->interactable());
}

TEST_F(ResearchScreensTest, TheGridShowsOneCardPerUnlockedDinosaurAndDropsSurplusCardsFromTheEnd)
{
    auto* panel = OpenResearch();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->cards.size(), 3u);
    EXPECT_EQ(panel->cards[0]->Dino()->id, 1);
    EXPECT_EQ(panel->cards[2]->Dino()->id, 4);
    Step(); // the pictures arrive
    for (auto* card : panel->cards)
    {
        ASSERT_NE(card->iconImage->sprite(), nullptr);
        EXPECT_EQ(card->iconImage->sprite()->name, "DinoCard_" + card->Dino()->dinossaurName);
    }
    // Cards left over from a longer list: the first are reused, the rest go from the end.
    auto* first = panel->cards[0];
    // Two more cards from the panel's own template, under the same root, make five cards for three
    // dinosaurs, so SetDinoCards has two to remove.
    for (int i = 0; i < 2; ++i)
        panel->cards.push_back(panel->cardTemplate(panel->cardsRoot->gameObject()));
    panel->SetDinoCards();
    ASSERT_EQ(panel->cards.size(), 3u);
    EXPECT_EQ(panel->cards[0], first);
    Step(); // the surplus objects go at the end of the frame
    EXPECT_EQ(panel->cardsRoot->gameObject().childCount(), 3u);

    // Exactly the DNA that the first step asks for: reaching the threshold is enough. Dinosaur 2
    // is given none, so its card must stay without an alert.
    research->SetDna(1, research->GetDnaNeeded(1, research->GetSortedUpgradeList(1).front()));
    panel->SetDinoCards();
    EXPECT_TRUE(panel->cards[0]->alertIcon->activeSelf()) << "a step to buy";
    EXPECT_FALSE(panel->cards[1]->alertIcon->activeSelf());
    // A card that was never given a dinosaur has nothing to draw and must refuse with an
    // exception.
    DnaResearchDinoCard empty;
    EXPECT_THROW(empty.UpdateCard(), std::logic_error);
}

TEST_F(ResearchScreensTest, AFailedSpendKeepsThePopupOpenAndBuysNothing)
{
    auto* panel = OpenResearch();
    ASSERT_NE(panel, nullptr);
    const auto& steps = research->GetSortedUpgradeList(1);
    // With the DNA in place the step is acquirable, so the price is the one thing left that can
    // stop the purchase.
    research->SetDna(1, research->GetDnaNeeded(1, steps.front()));
    ASSERT_TRUE(PlayerTouch::Press(*panel->cards[0]->button));
    Step();
    auto* timeline = panel->timelinePanel;
    ASSERT_TRUE(timeline->gameObject().activeInHierarchy());
    ASSERT_EQ(timeline->cards.size(), steps.size());
    auto* card = StepCard(*timeline, steps.front());
    ASSERT_TRUE(card->purchaseButton->gameObject().activeSelf());
    const auto price = *research->GetPurchaseCost(1, steps.front());
    // One credit short is the closest amount that still has to fail.
    Hold(price.Name, price.Amount - 1);

    ASSERT_TRUE(PlayerTouch::Press(*card->purchaseButton));
    ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt(DnaResearchConfirmationModal::Address) != nullptr; }));
    auto* modal = modals->OpenModalAt(DnaResearchConfirmationModal::Address);
    // The press itself succeeds; it is the spend behind it that is refused.
    ASSERT_TRUE(Press(modal->gameObject(), "Frame/Card/BuyButton"));
    EXPECT_NE(modals->OpenModalAt(DnaResearchConfirmationModal::Address), nullptr) << "still open";
    EXPECT_EQ(research->GetUpgradeAcquisitionStatus(1, steps.front()), DnaResearchService::AcquisitionStatus::ACQUIRABLE);
    // A refused spend takes nothing, not even a part of the price.
    EXPECT_EQ(credits->GetCreditAmount(price.Name), price.Amount - 1);

    // The credits service offered its purchase popup over it; closed, and with the price: bought, closed, the card
    // moves on.
    ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt("CurrencyPurchaseModal") != nullptr; }));
    modals->OpenModalAt("CurrencyPurchaseModal")->ClosePopup();
    Step();
    Hold(price.Name, price.Amount);
    // Looked up again to show that the confirmation outlived the popup that opened and closed over
    // it.
    modal = modals->OpenModalAt(DnaResearchConfirmationModal::Address);
    ASSERT_NE(modal, nullptr);
    ASSERT_TRUE(Press(modal->gameObject(), "Frame/Card/BuyButton"));
    EXPECT_EQ(modals->OpenModalAt(DnaResearchConfirmationModal::Address), nullptr);
    EXPECT_EQ(research->GetUpgradeAcquisitionStatus(1, steps.front()), DnaResearchService::AcquisitionStatus::ACQUIRED);
    // The balance was exactly the price, so zero shows that it was charged in full.
    EXPECT_EQ(credits->GetCreditAmount(price.Name), 0);
    EXPECT_FALSE(card->purchaseButton->gameObject().activeSelf());
    // What it brought.
    ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt(DinoUpgradeAcquisitionResultsModal::Address) != nullptr; }));
    auto* results = dynamic_cast<DinoUpgradeAcquisitionResultsModal*>(
        modals->OpenModalAt(DinoUpgradeAcquisitionResultsModal::Address));
    ASSERT_NE(results, nullptr);
    // The trigger tells which presentation the results modal chose; for a pedestal it goes
    // together with the income text.
    EXPECT_EQ(results->animator->lastTrigger(), "Items") << "the first step is a pedestal";
    EXPECT_TRUE(results->incomeText->gameObject().activeSelf());
    ASSERT_TRUE(Press(results->gameObject(), "Frame/Card/OkButton"));
    EXPECT_EQ(modals->OpenModalAt(DinoUpgradeAcquisitionResultsModal::Address), nullptr);
}

TEST_F(ResearchScreensTest, TheTimelineSliderFollowsTheDnaAndIsFullWhenEverythingIsBought)
{
    const auto& steps = research->GetSortedUpgradeList(1);
    ASSERT_GE(steps.size(), 2u);
    const int first = research->GetDnaNeeded(1, steps[0]);
    // An expected value of -1 marks the rows that only ask for a slider below full; the others are
    // compared with their number. Reaching the first step does not fill the slider, while the
    // maximum DNA does, even with nothing bought.
    for (auto [dna, expected] : {std::pair{0, -1.0f}, {first, -1.0f}, {research->GetMaxDna(1), 1.0f}})
    {
        research->SetDna(1, dna);
        // SliderValue is static and takes the dinosaur's id, so this part needs no open panel.
        const float value = DnaResearchTimelinePanel::SliderValue(1);
        if (expected >= 0)
            EXPECT_FLOAT_EQ(value, expected) << dna;
        else
            EXPECT_LT(value, 1.0f) << dna;
    }
    // The loop accepted anything below full for no DNA; this fixes the lower end at exactly 0.
    research->SetDna(1, 0);
    EXPECT_FLOAT_EQ(DnaResearchTimelinePanel::SliderValue(1), 0.0f);

    // Everything is bought before the panel opens, so the timeline is built from the finished
    // state.
    research->SetDna(1, research->GetMaxDna(1));
    for (const auto& step : steps)
        research->PurchaseUpgrade(1, step);
    auto* panel = OpenResearch();
    ASSERT_NE(panel, nullptr);
    // Calls the grid's handler directly; the failed-spend test reaches the timeline by pressing
    // the card.
    panel->OnDnaResearchDinoCardPressed(panel->cards[0]->Dino());
    auto* timeline = panel->timelinePanel;
    EXPECT_FLOAT_EQ(timeline->slider->value(), 1.0f);
    for (auto* card : timeline->cards)
        EXPECT_FALSE(card->purchaseButton->gameObject().activeSelf()) << card->UpgradeId();
}

TEST_F(ResearchScreensTest, AStepsDescriptionClosesOnTheNextTouch)
{
    auto* panel = OpenResearch();
    ASSERT_NE(panel, nullptr);
    panel->OnDnaResearchDinoCardPressed(panel->cards[0]->Dino());
    Step();
    auto* card = panel->timelinePanel->cards.front();
    ASSERT_TRUE(Press(card->gameObject(), "Info"));
    ASSERT_TRUE(card->tooltip->activeSelf());
    // The touch that opened it does not close it: touches count after a fifth of a second.
    engine::Input::PressMouseButton(0);
    // Press and release each get a step of their own, so that a frame sees the button go down
    // before it comes up.
    Step();
    engine::Input::ReleaseMouseButton(0);
    Step();
    EXPECT_TRUE(card->tooltip->activeSelf());
    // These steps have to add up to more than the time in which touches are ignored, or the next
    // press would not count either.
    for (int i = 0; i < 20; ++i)
        Step();
    engine::Input::PressMouseButton(0);
    Step();
    engine::Input::ReleaseMouseButton(0);
    Step();
    EXPECT_FALSE(card->tooltip->activeSelf());
}

TEST_F(ResearchScreensTest, TheResearchBadgeFollowsTheUnlockFlagAndTheStepsToBuy)
{
    auto* tab = bar->toggles[static_cast<size_t>(Cretavale::Widgets::PanelType::RESEARCH)];
    auto* badgeObject = UiQuery::Find(tab->gameObject(), "ResearchAlert");
    ASSERT_NE(badgeObject, nullptr);
    auto* badge = badgeObject->GetComponent<DnaResearchAlert>();
    EXPECT_FALSE(badge->Shown()) << "no DNA yet, no flag";

    // The level-up that opened research set the flag; while research is closed nothing shows.
    engine::PlayerPrefs::SetInt(Cretavale::ProgressionTrack::ExperienceManager::DnaResearchAlert, 1);
    SetLevel(1);
    Cretavale::ProgressionTrack::ExperienceManager::Instance()->OnLevelUp.Invoke();
    EXPECT_FALSE(badge->Shown());
    SetLevel(10);
    // The flag has stayed set since before the first level-up, so only the level explains why the
    // same event now lights the badge.
    Cretavale::ProgressionTrack::ExperienceManager::Instance()->OnLevelUp.Invoke();
    EXPECT_TRUE(badge->Shown());
    EXPECT_TRUE(badge->image->enabled());
    // Opening the research clears the flag.
    ASSERT_NE(OpenResearch(), nullptr);
    // The default is 0 as well, so a deleted key and a stored 0 both count as cleared.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Cretavale::ProgressionTrack::ExperienceManager::DnaResearchAlert, 0), 0);
    // The badge has two separate reasons to show, the flag and a step to buy; with neither left it
    // goes out.
    EXPECT_FALSE(badge->Shown());

    // DNA that reaches a step lights it; buying the step puts it out.
    const auto& steps = research->GetSortedUpgradeList(1);
    research->SetDna(1, research->GetDnaNeeded(1, steps.front()));
    // The test invokes no event and no refresh between the change and this check, so the badge has
    // to pick up the DNA without help.
    EXPECT_TRUE(badge->Shown());
    research->PurchaseUpgrade(1, steps.front());
    EXPECT_FALSE(badge->Shown());
}

TEST_F(ResearchScreensTest, TheInformationPanelBuysTheNextStepAfterItsConfirmation)
{
    const auto& steps = research->GetSortedUpgradeList(1);
    auto upgrades = GameServices::GetService<Cretavale::Upgrades::DinoUpgradeService>();
    // The result of RunUntil is dropped because ASSERT cannot be used in a lambda that returns a
    // value. A panel that never opens comes back as null, and the caller's ASSERT reports it.
    auto open = [this]
    {
        ShowDinossaurInformationPanel(1);
        RunUntil([this] { return modals->OpenModalAt(DinossaurInformationPanel::Address) != nullptr; });
        return dynamic_cast<DinossaurInformationPanel*>(modals->OpenModalAt(DinossaurInformationPanel::Address));
    };
    auto* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->buyButton->gameObject().activeSelf()) << "no step within reach";
    // The reward picture shows the next step even while it is out of reach.
    EXPECT_EQ(panel->rewardImage->sprite(), upgrades->GetIconSprite(1, steps.front()));

    research->SetDna(1, research->GetDnaNeeded(1, steps.front()));
    panel->RefreshDna();
    ASSERT_TRUE(panel->buyButton->gameObject().activeSelf());
    EXPECT_TRUE(panel->buyGlow->activeSelf());
    // Copied before the purchase, because its name is still needed to read the balance afterwards.
    const auto price = *research->GetPurchaseCost(1, steps.front());
    EXPECT_EQ(panel->priceText->text(), CreditAmountText(price));
    std::vector<Cretavale::Catalogue::UpgradeType> finished;
    // finished is captured by reference, so it is declared first and outlives the subscription.
    auto subscription = panel->OnUpgradePurchaseFinished.Subscribe([&](auto type) { finished.push_back(type); });
    Hold(price.Name, price.Amount);

    ASSERT_TRUE(Press(panel->buyButton->gameObject()));
    ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt(DnaResearchConfirmationModal::Address) != nullptr; }));
    EXPECT_EQ(research->GetUpgradeAcquisitionStatus(1, steps.front()), DnaResearchService::AcquisitionStatus::ACQUIRABLE)
        << "nothing bought before the confirmation";
    ASSERT_TRUE(Press(modals->OpenModalAt(DnaResearchConfirmationModal::Address)->gameObject(), "Frame/Card/BuyButton"));
    EXPECT_EQ(research->GetUpgradeAcquisitionStatus(1, steps.front()), DnaResearchService::AcquisitionStatus::ACQUIRED);
    EXPECT_EQ(credits->GetCreditAmount(price.Name), 0);
    // Comparing the whole list also checks the count: one event, no more.
    EXPECT_EQ(finished, std::vector{Cretavale::Catalogue::UpgradeType::Pedestal});
    EXPECT_FALSE(panel->buyButton->gameObject().activeSelf()) << "refreshed: the next step is not reached";
    EXPECT_EQ(panel->rewardImage->sprite(), upgrades->GetIconSprite(1, steps.at(1)));
    ASSERT_TRUE(RunUntil([this] { return modals->OpenModalAt(DinoUpgradeAcquisitionResultsModal::Address) != nullptr; }));
    modals->OpenModalAt(DinoUpgradeAcquisitionResultsModal::Address)->ClosePopup();
    Step();

    // The next step's icon leads to the dinosaur's timeline; the panel closes.
    ASSERT_TRUE(Press(panel->rewardImage->gameObject()));
    EXPECT_EQ(modals->OpenModalAt(DinossaurInformationPanel::Address), nullptr);
    // The screen is taken from the bar and not through OpenResearch, whose press on the tab would
    // open the research by itself and hide whether the icon did.
    auto* screen = bar->screens[static_cast<size_t>(Cretavale::Widgets::PanelType::RESEARCH)];
    auto* timeline = screen->GetComponent<DnaResearchPanel>()->timelinePanel;
    ASSERT_TRUE(timeline->gameObject().activeInHierarchy());
    EXPECT_EQ(timeline->Dino()->id, 1);
}

} // namespace
