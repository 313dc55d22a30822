// The seams where one feature asks another through a small interface: the real start registers each with the
// real service, and what the asking feature shows follows the service.
#include "ShellTestSupport.h"
#include "digsite/powerups/PowerUpRadarUi.h"
#include "digsite/powerups/PowerUpService.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/InventoryService.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "economy/game-credits/CreditsNames.h"
#include "engine/render/Camera.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "museum/grid/MuseumGridObjectRewardBalloon.h"
#include "museum/grid/MuseumObjectRewardPersistence.h"
#include "museum/safe/IncomeManager.h"
#include "museum/visitors/VisitorOffers.h"
#include "notification-schedule/LocalNotificationsController.h"
#include "popups/GenericModals.h"
#include "progression/quests/QuestProviders.h"
#include "progression/quests/QuestSeams.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialFingerService.h"
#include "screens/ModalService.h"
#include "shell/GameScenes.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using Cretavale::GameInitialization;
using ServiceLocator::GameServices;
namespace Tutorial = Cretavale::Tutorial;

class FeatureSeamsTest : public shelltest::ShellTest
{
protected:
    void StartToTheEnd()
    {
        GameInitialization::InitializeGame();
        auto initialized = GameInitialization::Initialized();
        ASSERT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
        ASSERT_TRUE(initialized.IsCompletedSuccessfully()) << GameInitialization::FailureMessage().value_or("");
    }
    // The whole game from its first scene to the home scene (or the scene the tutorial opens).
    void StartTheGame()
    {
        ConsentAnsweredBefore();
        Cretavale::StartGame(Engine());
        ASSERT_TRUE(RunUntil(StartFinished));
    }

    static Cretavale::DialogueModal* Dialogue()
    {
        auto modals = GameServices::GetService<Cretavale::ModalService>();
        return modals ? dynamic_cast<Cretavale::DialogueModal*>(modals->OpenModalAt(Cretavale::DialogueModal::Address))
                      : nullptr;
    }
    // Waits for the dialogue and taps through its lines.
    void ReadDialogue()
    {
        ASSERT_TRUE(RunUntil([] { return Dialogue() != nullptr; }, 600)) << "a dialogue opens";
        const size_t lines = Dialogue()->Lines().size();
        for (size_t i = 0; i < lines && Dialogue(); ++i)
        {
            Step();
            if (!Dialogue()->HasFinishedShowAnimation())
                Dialogue()->OnScreenTap(); // the whole line at once
            Dialogue()->Next();
        }
        RunFrames(2);
        EXPECT_EQ(Dialogue(), nullptr) << "the dialogue closed";
    }
    // The tutorial's finger shows and points at the middle of `target`.
    void ExpectFingerOn(engine::GameObject& target)
    {
        auto finger = GameServices::GetService<Tutorial::TutorialFingerService>();
        ASSERT_TRUE(finger);
        ASSERT_TRUE(RunUntil([&] { return finger->CurrentFinger() != nullptr; }, 120)) << "the finger shows";
        Step();
        const engine::Vector2 at = engine::ui::PlayerTouch::CenterOf(*finger->CurrentFinger());
        const engine::Vector2 middle = engine::ui::PlayerTouch::CenterOf(target);
        EXPECT_LT(std::hypot(at.x - middle.x, at.y - middle.y), 5.0f) << "the finger is on " << target.name();
    }
};

TEST_F(FeatureSeamsTest, TheFullSafeReminderReadsTheSafesOwnIncome)
{
    StartToTheEnd();
    auto income = GameServices::GetService<Cretavale::Museum::IncomeManager>();
    auto fillTime = GameServices::GetService<Cretavale::NotificationSchedule::IMuseumSafeFillTime>();
    ASSERT_TRUE(income);
    ASSERT_TRUE(fillTime) << "the safe tells the notifications when it is full";
    EXPECT_EQ(fillTime->GetMinutesUntilVaultIsFull(), income->GetMinutesUntilVaultIsFull());

    // What the schedule reads when the player leaves: the safe's minutes, so the reminder is made.
    auto* controller = Cretavale::NotificationSchedule::LocalNotificationsController::Instance();
    ASSERT_TRUE(controller->snapshot);
    const auto state = controller->snapshot();
    ASSERT_TRUE(state.minutesUntilSafeFull.has_value());
    EXPECT_EQ(*state.minutesUntilSafeFull, income->GetMinutesUntilVaultIsFull());
}

TEST_F(FeatureSeamsTest, AQuestsVisitorBoostRewardPaysWhatTheBoostPaysNow)
{
    StartToTheEnd();
    auto boost = GameServices::GetService<Cretavale::Museum::VisitorsBoostService>();
    auto reward = GameServices::GetService<Cretavale::DailyQuest::IVisitorBoostReward>();
    ASSERT_TRUE(boost);
    ASSERT_TRUE(reward) << "the visitor boost tells the quests its reward";
    const int32_t paid = boost->GetCurrencyRewardForCurrentLevel();
    ASSERT_GT(paid, 1);
    EXPECT_EQ(reward->CurrentBoostReward(), paid);

    // The quest's listed amount (1) gives way to the boost's.
    auto questReward = Cretavale::DailyQuest::QuestRewardProvider::GetRewardFromConfig({"SOFT_VISITORSBOOST", 1});
    ASSERT_TRUE(questReward);
    EXPECT_EQ(Cretavale::DailyQuest::QuestRewardProvider::Describe(*questReward),
              Cretavale::CreditAmount(Cretavale::CreditsNames::SC, paid));
}

TEST_F(FeatureSeamsTest, TheRadarsOnboardingPointsWithTheTutorialsFinger)
{
    StartTheGame();
    ASSERT_TRUE(GameServices::GetService<Cretavale::PowerUps::ITutorialFinger>()) << "the tutorial lends its finger";
    auto finger = GameServices::GetService<Tutorial::TutorialFingerService>();
    ASSERT_TRUE(finger);

    // A radar button on the home screen's canvas, with its onboarding.
    auto* canvas = engine::ui::UiQuery::Find("MuseumCanvas");
    ASSERT_NE(canvas, nullptr);
    engine::GameObject* holder = engine::GameObject::Create("RadarPowerUp", canvas);
    holder->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* radar = holder->AddComponent<Cretavale::PowerUps::PowerUpRadarUi>();
    auto* onboarding = holder->AddComponent<Cretavale::PowerUps::PowerUpRadarOnboarding>();
    onboarding->radarUi = radar;
    radar->onboarding = onboarding;
    radar->useButton =
        engine::ui::UiBuilder::CreateButton(*holder, "RadarUseButton", "", [] {}, {220, 170}, {390, -700});

    bool done = false;
    onboarding->StartOnboarding([&] { done = true; });
    ReadDialogue();
    ASSERT_TRUE(onboarding->IsWaitingForTap());
    ExpectFingerOn(radar->useButton->gameObject());

    onboarding->OnRadarButtonTapped();
    EXPECT_TRUE(done);
    EXPECT_EQ(finger->CurrentFinger(), nullptr) << "the finger goes with the guided tap";
}

// A new player who stopped the game at the expedition map of the guided tutorial comes back to it: the finger
// shows the map's first card, then the details popup's enter button.
TEST_F(FeatureSeamsTest, TheTutorialsMapStepPointsAtTheMapsOwnCardAndEnterButton)
{
    newPlayer = true;
    GameInitialization::Configure({[this] { return Platforms(); },
                                   [](const Cretavale::BootRow& row)
                                   {
                                       if (row.what != "tutorial finger and controller")
                                           return;
                                       auto tutorial = GameServices::GetService<Tutorial::TutorialService>();
                                       tutorial->SetTutorialPart(1);
                                       tutorial->SetCurrentSectionName("Expedition Map");
                                   }});
    StartTheGame();
    auto controller = GameServices::GetService<Tutorial::TutorialController>();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->CurrentPart(), 1);
    EXPECT_NE(engine::Engine::Current().Scenes().GetSceneByName("Museum"), nullptr);

    // Step 14: the map opens and the professor speaks.
    ReadDialogue();
    ASSERT_EQ(controller->CurrentStep(), 15);
    auto* card = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/Screens/ExpeditionScreen");
    ASSERT_TRUE(card && card->activeInHierarchy()) << "the tutorial opened the map";
    engine::GameObject* firstCard = nullptr;
    for (auto* button : card->GetComponentsInChildren<engine::ui::Button>(false))
        if (button->gameObject().name() == "ExpeditionCard0")
            firstCard = &button->gameObject();
    ASSERT_NE(firstCard, nullptr);
    ExpectFingerOn(*firstCard);
    EXPECT_TRUE(controller->IsHoldingScreenBlocker());

    // The tap on the card: the popup, and the finger on its enter button.
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*controller->TapZone()->Zone()));
    ASSERT_TRUE(RunUntil([&] { return controller->CurrentStep() == 16; }, 10));
    auto* popup = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/Screens/ExpeditionScreen/ExpeditionDetailsPopup");
    ASSERT_TRUE(RunUntil([&] { return popup && popup->activeInHierarchy(); }, 60)) << "the card's popup opened";
    engine::GameObject* enter = nullptr;
    for (auto* button : popup->GetComponentsInChildren<engine::ui::Button>(false))
        if (button->gameObject().name() == "EnterButton")
            enter = &button->gameObject();
    ASSERT_NE(enter, nullptr);
    RunFrames(40); // the tutorial's half second before it points on
    ExpectFingerOn(*enter);
    EXPECT_TRUE(controller->IsHoldingScreenBlocker());
}

// A new player back from the second dig with rewards waiting on a dinosaur: the tutorial's last step points at the
// object's reward balloons, and the tap there collects them and ends the tutorial.
TEST_F(FeatureSeamsTest, TheTutorialsLastStepPointsAtTheRewardBalloonsAndTheTapCollects)
{
    newPlayer = true;
    GameInitialization::Configure({[this] { return Platforms(); },
                                   [](const Cretavale::BootRow& row)
                                   {
                                       if (row.what != "tutorial finger and controller")
                                           return;
                                       auto tutorial = GameServices::GetService<Tutorial::TutorialService>();
                                       tutorial->SetTutorialPart(3);
                                       tutorial->SetCurrentSectionName("Collect Rewards");
                                       auto fossils = Cretavale::Catalogue::DinossaurFossilManager::Instance();
                                       GameServices::GetService<Cretavale::Inventory::InventoryService>()
                                           ->TryMarkDinoAsUnlocked(fossils->GetDino("Velociraptor")->id);
                                       auto& floor = Cretavale::SaveManager::museumGridSaveData;
                                       floor.CreateNewSave();
                                       floor.isInitialized = true; // a floor of its own, not the first one
                                       floor.AddObject("Velociraptor", "31", 2, 2, 0, "ROOM_1", false);
                                       GameServices::GetService<Cretavale::Museum::IMuseumObjectRewardPersistence>()
                                           ->AddRewardToObject("Velociraptor", "XP", "NewFossil", 40);
                                   }});
    StartTheGame();
    auto controller = GameServices::GetService<Tutorial::TutorialController>();
    ASSERT_TRUE(controller);
    ASSERT_EQ(controller->CurrentPart(), 3);

    // Step 7: the professor; step 8: the finger on the balloons over the Velociraptor.
    ReadDialogue();
    ASSERT_EQ(controller->CurrentStep(), 8);
    Cretavale::Museum::MuseumGridObjectRewardBalloonGroup* balloons = nullptr;
    for (auto* group : engine::FindObjectsOfType<Cretavale::Museum::MuseumGridObjectRewardBalloonGroup>())
        if (group->gameObject().name() == "RewardBalloons" && group->IsShown())
            balloons = group;
    ASSERT_NE(balloons, nullptr);
    auto finger = GameServices::GetService<Tutorial::TutorialFingerService>();
    ASSERT_TRUE(RunUntil([&] { return finger->CurrentFinger() != nullptr; }, 120)) << "the finger shows";
    Step();
    const engine::Vector3 point =
        engine::Camera::main()->WorldToScreenPoint(balloons->gameObject().transform().position());
    const engine::Vector2 at = engine::ui::PlayerTouch::CenterOf(*finger->CurrentFinger());
    EXPECT_LT(std::hypot(at.x - point.x, at.y - point.y), 5.0f) << "the finger is on the balloons";
    // The camera still eases after the scene's start: the finger stays on the balloons, as the opening does.
    RunFrames(30);
    const engine::Vector3 later =
        engine::Camera::main()->WorldToScreenPoint(balloons->gameObject().transform().position());
    const engine::Vector2 laterAt = engine::ui::PlayerTouch::CenterOf(*finger->CurrentFinger());
    EXPECT_LT(std::hypot(laterAt.x - later.x, laterAt.y - later.y), 5.0f) << "the finger follows the balloons";

    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*controller->TapZone()->Zone()));
    RunFrames(5);
    auto rewards = GameServices::GetService<Cretavale::Museum::IMuseumObjectRewardPersistence>();
    EXPECT_FALSE(rewards->HasRewardsForObject("Velociraptor")) << "the tap collected them";
    EXPECT_TRUE(GameServices::GetService<Tutorial::TutorialService>()->HasFinishedInitialGuidedOnboarding());
}

} // namespace
