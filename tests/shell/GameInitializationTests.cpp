/*
 * Runs the game's start frame by frame on the test platforms and checks what it leaves behind:
 * registered services, the completeness value, the crash log and saved state. A test can give
 * GameInitialization::Configure a factory for the platforms and a hook that is called with a boot
 * row before that row does its work. After InitializeGame it steps frames with RunUntil until the
 * Initialized task completes or FailureMessage is set. The hook serves as a probe and also as a
 * way to make a chosen row fail, by throwing from it. The start, the service registry and the
 * device locale are reached through statics, so a test that starts the game again restarts the
 * engine first.
 */
#include "ShellTestSupport.h"
#include "ads/policy/AdsManager.h"
#include "back-key/IBackKeyService.h"
#include "bundles/IBundle.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/collections/CollectionSaves.h"
#include "collection/collections/CollectionService.h"
#include "collection/cosmetics/PoseService.h"
#include "collection/cosmetics/SkinService.h"
#include "collection/inventory/InventoryService.h"
#include "collection/pedestals/PedestalService.h"
#include "collection/quality/FossilQualityService.h"
#include "collection/research/DnaResearchService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "database/IDatabaseProvider.h"
#include "digsite/IDigsiteAmberSource.h"
#include "digsite/expedition/amber/AmberService.h"
#include "digsite/powerups/PowerUpService.h"
#include "progression/quests/QuestSeams.h"
#include "dlc/DigsiteDlcFetcher.h"
#include "economy/credits/ICredits.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/income-vault/AppResumeNotifier.h"
#include "economy/income-vault/OnlineMonitor.h"
#include "economy/shop/IShop.h"
#include "economy/trinkets/TrinketService.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceLocale.h"
#include "framework/logging/ILogger.h"
#include "framework/timer/ITimer.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerListener.h"
#include "lab/LabBoxPersistence.h"
#include "lab/LabBoxService.h"
#include "lab/LabSeams.h"
#include "notification-schedule/LocalNotificationsController.h"
#include "progression/cues/VisualCues.h"
#include "lab/LabService.h"
#include "museum/visitors/VisitorOffers.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialFingerService.h"
#include "screens/SceneLoader.h"
#include "widgets/MuseumSeams.h"
#include "localization/ILocalization.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "persistent-data/IPersistentData.h"
#include "persistent-data/PersistentData.h"
#include "popups/ICreditsGrant.h"
#include "popups/MuseumPopups.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"
#include "progression/quests/DailyQuestService.h"
#include "progression/quests/QuestProgressEvent.h"
#include "progression/quests/QuestService.h"
#include "progression/tutorial/TutorialService.h"
#include "prompts/legacy-consent/IPrivacyPolicyGDPR.h"
#include "prompts/review/INativeReviewObject.h"
#include "prompts/survey/SurveyService.h"
#include "legacy-save/SaveManager.h"
#include "ql-manager/QLManager.h"
#include "screens/ModalService.h"
#include "sdk/ads/ScriptedAdNetwork.h"
#include "sdk/analytics/ICloudAnalyticsPlatform.h"
#include "services/analytics/IAnalytics.h"
#include "services/connectivity/IInternetConnection.h"
#include "services/remote-config/IRemoteConfig.h"
#include "session/ICurrencyBalances.h"
#include "tutorial-gate/ITutorialService.h"
#include "widgets/store/Store.h"

#include <gtest/gtest.h>

namespace
{
using Cretavale::GameInitialization;
using ServiceLocator::GameServices;

class GameInitializationTest : public shelltest::ShellTest
{
protected:
    // Counts the crash log entries whose kind is "exception" and whose text equals `text` exactly.
    // Returning a count rather than a yes or no lets the tests below demand 1, so a failure that
    // is lost (0) and one that is reported twice (2) both show.
    int RecordedExceptions(const std::string& text) const
    {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise; an entry with the same text but
        // another kind is not counted.
        for (auto& entry : crash->Entries())
            count += entry.kind == "exception" && entry.text == text;
        return count;
    }
};

// This is the test to update when a row is added, removed, moved or given another completeness
// value: both lists are compared whole and in order. The service checks after them rely on a new
// player's state, so the steps that change it (a radar reward, a bought upgrade) come only after
// the checks that need it untouched.
TEST_F(GameInitializationTest, StartRunsEveryRowInOrderAndRegistersItsServices)
{
    // Row number and completeness as the hook sees them, before the row has done its work. The
    // numbers are not unique: they run from 1 to 9, start again at 1, and several rows can share
    // one, as the five rows numbered 24 do at 68. The first pair is {1, 10}, so 10 is already
    // written before the first row runs. Both members are compared exactly, so a value such as
    // 50.1f must be that very float.
    std::vector<std::pair<int, float>> seenBeforeRows;
    GameInitialization::Configure({[this] { return Platforms(); }, [&](const Cretavale::BootRow& row)
                                   { seenBeforeRows.emplace_back(row.number, GameInitialization::Completeness()); }});

    // The start is not over when this returns; it goes on over the frames that RunUntil steps, so
    // the checks have to wait for the task.
    GameInitialization::InitializeGame();
    auto initialized = GameInitialization::Initialized();
    ASSERT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
    // ASSERT here and further down guards what follows: the later lines use services that a failed
    // start would not have registered, and a pointer is asserted before it is followed.
    ASSERT_TRUE(initialized.IsCompletedSuccessfully());
    EXPECT_TRUE(initialized.Result());
    EXPECT_FALSE(GameInitialization::FailureMessage());

    // The crash key follows every write, in the invariant text form.
    EXPECT_EQ(LoadingPercentages(),
              (std::vector<std::string>{"10",   "12",   "22",   "24",   "30",   "35",   "40",   "42",   "47",   "50",
                                        "50.1", "50.2", "50.3", "50.4", "50.5", "50.6", "50.7", "50.8", "52",   "60",
                                        "61",   "62",   "63",   "64",   "65",   "66",   "67",   "68",   "70",   "80",   "100"}));
    EXPECT_EQ(GameInitialization::Completeness(), 100.0f);
    EXPECT_TRUE(Cretavale::SaveManager::playerData.firstSessionPassed) << "the last row marks the first session";
    // Each row starts from the value the previous one left.
    EXPECT_EQ(seenBeforeRows,
              (std::vector<std::pair<int, float>>{
                  {1, 10},     {2, 10},     {3, 12},     {4, 22},     {5, 24},     {6, 30},     {7, 35},
                  {8, 40},     {9, 42},     {1, 47},     {2, 47},     {3, 47},     {4, 47},     {5, 47},     {6, 50},     {7, 50.1f},  {8, 50.2f},
                  {9, 50.3f},  {10, 50.4f}, {11, 50.5f}, {12, 50.6f}, {13, 50.7f}, {14, 50.8f}, {15, 52},    {15, 52},    {16, 60},
                  {16, 60},    {16, 61},    {17, 61},    {17, 61},    {17, 61},    {17, 61},    {17, 61},    {18, 62},
                  {18, 62},    {19, 63},    {19, 63},    {19, 63},    {20, 64},    {20, 64},    {20, 64},    {20, 64},
                  {21, 65},    {21, 65},    {21, 65},    {21, 65},    {22, 66},    {22, 66},    {22, 66},    {22, 66},
                  {23, 67},    {24, 68},    {24, 68},    {24, 68},    {24, 68},    {24, 68},    {25, 70},    {26, 80}}));

    // Downloadable content: the fetcher, and the digsite rules the expedition entry asks.
    auto digsiteContent = GameServices::GetService<Cretavale::DlcFetcher::DigsiteDlcFetcher>();
    ASSERT_TRUE(digsiteContent);
    // Comparing the two handles compares addresses, so this fails if the digsite rules were built
    // on a fetcher other than the registered one. The same kind of check is used below wherever a
    // feature asks for a service through its own interface.
    EXPECT_EQ(digsiteContent->Fetcher(), GameServices::GetService<Cretavale::DlcFetcher::DlcFetcherService>());
    EXPECT_EQ(GameServices::GetService<Cretavale::Expedition::IDigsiteDlcFetcher>(), digsiteContent);

    EXPECT_TRUE(GameServices::GetService<Cretavale::ModalService>());
    // Checked before the interface below is compared with it, because two missing services would
    // also compare equal.
    EXPECT_TRUE(GameServices::GetService<Cretavale::AmberSystem::AmberService>());
    EXPECT_EQ(GameServices::GetService<Cretavale::Lab::IAmberAnalysisRecord>(),
              GameServices::GetService<Cretavale::AmberSystem::AmberService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Digsite::IDigsiteAmberSource>()) << "the dig places amber";
    EXPECT_TRUE(GameServices::GetService<QuillGames::ILogger>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::IRemoteConfig>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::IAnalytics>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::Database::IDatabaseProvider>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::Persistence::PersistentData>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::Persistence::IPersistentData>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::IInternetConnection>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>());
    EXPECT_TRUE(GameServices::GetService<BackKey::IBackKeyService>());
    // Looks past the registered service to the file: the localization database must be in the data
    // folder once the start is over.
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "LocalizationDB.db"));
    EXPECT_TRUE(GameServices::GetService<QuillGames::ITimerFactory>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::ICredits>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::CreditsService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Trinkets::TrinketService>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::Shop::IShop>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Widgets::StoreService>()) << "the store row";
    // The shop can be reached through the registry and through the QLManager static. Both must
    // give one object, or callers would work with two shops.
    EXPECT_EQ(Cretavale::QLManager::shop(), GameServices::GetService<QuillGames::Shop::IShop>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::IncomeVault::AppResumeNotifier>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::IncomeVault::OnlineMonitor>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Catalogue::DinosaurConfigCache>());
    auto museumObjects = GameServices::GetService<Cretavale::Museum::MuseumObjectConfigCache>();
    ASSERT_TRUE(museumObjects);
    EXPECT_EQ(museumObjects->GetIdsEnumerable().size(), 40u) << "32 pedestals and 8 decorations";
    auto museumDinos = GameServices::GetService<Cretavale::Museum::MuseumDinoConfigCache>();
    ASSERT_TRUE(museumDinos);
    // The same 32 that the fossil manager's GetAllDinos gives further down, and the 32 pedestals
    // within the 40 museum objects above. If a dinosaur is added together with its pedestal, the
    // expected counts become 33, 33 and 41.
    EXPECT_EQ(museumDinos->GetIdsEnumerable().size(), 32u);
    EXPECT_TRUE(GameServices::GetService<Cretavale::Inventory::InventoryService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Collection::CollectionSave>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Collection::CollectionService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Quality::FossilQualityService>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::OfferBundles::IBundleService>());
    EXPECT_TRUE(GameServices::GetService<QuillGames::OfferBundles::IBundlePicker>());
    auto tutorial = GameServices::GetService<Cretavale::Tutorial::TutorialService>();
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(GameServices::GetService<Cretavale::ITutorialService>(), tutorial);
    EXPECT_FALSE(Cretavale::HasFinishedInitialGuidedOnboarding()) << "a new player";
    auto tutorialController = GameServices::GetService<Cretavale::Tutorial::TutorialController>();
    ASSERT_TRUE(tutorialController) << "the tutorial finger and controller row";
    EXPECT_EQ(GameServices::GetService<Cretavale::Tutorial::ITutorialController>(), tutorialController);
    EXPECT_TRUE(GameServices::GetService<Cretavale::Tutorial::TutorialFingerService>());
    auto labLock = GameServices::GetService<Cretavale::Lab::ILabAnalysisLock>();
    ASSERT_TRUE(labLock);
    // The hold is set on the controller but read through the lab's own interface, which was
    // fetched before the change. A lock that had copied the flag at the start would still answer
    // false here.
    tutorialController->lockUpdateLabAnalysisQueueState = true;
    EXPECT_TRUE(labLock->IsLabAnalysisLocked()) << "the lab reads the controller's hold";
    // The controller is shared through the registry, so the hold is released before the other
    // checks go on.
    tutorialController->lockUpdateLabAnalysisQueueState = false;
    // NextScene gives an optional, so the expected name is wrapped in one; an empty result fails
    // here instead of being dereferenced.
    EXPECT_EQ(Cretavale::SceneLoader::NextScene(), std::optional<std::string>("Digsite"))
        << "a new player starts with the first dig";
    auto famous = GameServices::GetService<Cretavale::Museum::FamousVisitorService>();
    ASSERT_TRUE(famous) << "the visitor offers row";
    EXPECT_EQ(GameServices::GetService<Cretavale::Widgets::IFamousVisitorCooldown>(), famous);
    EXPECT_TRUE(GameServices::GetService<Cretavale::Museum::VisitorsBoostService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Cues::VisualCueService>()) << "the visual cues row";
    // The controller is reached through its own Instance and not through the registry, so the sign
    // that its row has run is IsInitialized.
    EXPECT_TRUE(Cretavale::NotificationSchedule::LocalNotificationsController::Instance()->IsInitialized())
        << "the local notifications row";
    auto levels = GameServices::GetService<Cretavale::ProgressionTrack::LevelInfosService>();
    ASSERT_TRUE(levels);
    // Digsite 0 opens at level 1, and the next check has a new player at level 1, so together they
    // show that the first dig is open from the start.
    EXPECT_EQ(levels->GetDigsiteUnlockLevel(0), 1);
    EXPECT_EQ(Cretavale::ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel(), 1);
    EXPECT_TRUE(GameServices::GetService<Cretavale::Lab::LabBoxPersistence>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Lab::LabBoxService>());
    auto lab = GameServices::GetService<Cretavale::Lab::LabService>();
    ASSERT_TRUE(lab);
    EXPECT_GT(lab->GetMaxAvailableScientists(), 0) << "a new player can start an analysis";
    EXPECT_TRUE(GameServices::GetService<Cretavale::Upgrades::DinoUpgradeService>());
    EXPECT_EQ(GameServices::GetService<Cretavale::Catalogue::IDinoUpgradeService>(),
              GameServices::GetService<Cretavale::Upgrades::DinoUpgradeService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Research::DnaResearchService>());
    // The quests: the features' progress events reach them; a new player is below the daily quests' level.
    auto questEvents = GameServices::GetService<QuillGames::Quests::QuestProgressEvents>();
    ASSERT_TRUE(questEvents);
    EXPECT_EQ(GameServices::GetService<Cretavale::Research::IQuestProgressEvents>(), questEvents);
    auto quests = GameServices::GetService<QuillGames::Quests::QuestService>();
    ASSERT_TRUE(quests);
    EXPECT_EQ(GameServices::GetService<QuillGames::Quests::IQuestService>(), quests);
    EXPECT_EQ(quests->AllAvailableQuests().size(), 8u) << "the shipped quests";
    auto daily = GameServices::GetService<Cretavale::DailyQuest::DailyQuestService>();
    ASSERT_TRUE(daily);
    EXPECT_FALSE(daily->IsRunning());
    // The limit can be read although the daily quests are not running for this player.
    EXPECT_EQ(daily->DailyQuestAmountLimit(), 3);
    EXPECT_TRUE(GameServices::GetService<Cretavale::Research::DnaResearchService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Pedestals::PedestalService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Catalogue::IPedestalService>());
    // The power-ups: a new player owns no radar charge, and nothing is used outside a dig.
    auto powerUps = GameServices::GetService<Cretavale::PowerUps::PowerUpService>();
    ASSERT_TRUE(powerUps);
    EXPECT_EQ(powerUps->GetPowerUpAmount(Cretavale::PowerUps::PowerUpType::RADAR), 0);
    EXPECT_FALSE(powerUps->TryUsePowerUp(Cretavale::PowerUps::PowerUpType::RADAR));
    // A quest's radar reward reaches the charges.
    auto questPowerUps = GameServices::GetService<Cretavale::DailyQuest::IQuestPowerUps>();
    ASSERT_TRUE(questPowerUps);
    // Goes in through the quests' interface and is read back from the power-up service. The amount
    // was checked to be 0 above, so 0 + 2 must give exactly 2.
    questPowerUps->AcquireRadar(2);
    EXPECT_EQ(powerUps->GetPowerUpAmount(Cretavale::PowerUps::PowerUpType::RADAR), 2);
    EXPECT_TRUE(GameServices::GetService<Cretavale::Cosmetics::PoseService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Catalogue::IPoseService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Cosmetics::SkinService>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::Catalogue::ISkinService>());
    // The fossil quality follows the upgrades bought: Stegosaurus's first better-chance step.
    auto quality = GameServices::GetService<Cretavale::Quality::FossilQualityService>();
    // The three chances for id 1 add up to 100, here 70 + 25 + 5. The upgrade below takes 15
    // points from the first and gives 10 to the second and 5 to the third: 55 + 35 + 10.
    EXPECT_EQ(quality->GetCurrentFossilQualityChances(1), (std::vector<float>{70, 25, 5}));
    // Bought after `quality` was fetched and asked once, so the second answer shows that the
    // service looks at the upgrades again and does not keep its first result.
    GameServices::GetService<Cretavale::Upgrades::DinoUpgradeService>()->AcquireUpgrade(1, "chance01");
    EXPECT_EQ(quality->GetCurrentFossilQualityChances(1), (std::vector<float>{55, 35, 10}));
    // The research waits for the level the level table gives it; a new player is below it.
    auto research = GameServices::GetService<Cretavale::Research::DnaResearchService>();
    // Compared with the level table and not with a fixed number, so a change of the unlock level
    // in the data does not break the test.
    EXPECT_EQ(research->GetDnaResearchActivationLevel(),
              GameServices::GetService<Cretavale::ProgressionTrack::LevelInfosService>()->GetFeatureUnlockLevel(
                  "DnaResearch"));
    // Needed for the next check to mean something: if the level were 1, a new player would already
    // have reached it and the research could not be expected to be off.
    EXPECT_GT(research->GetDnaResearchActivationLevel(), 1);
    EXPECT_FALSE(research->IsDnaResearchEnabled());
    EXPECT_TRUE(Cretavale::Catalogue::DinossaurFossilManager::Instance()->IsInitialized());
    EXPECT_EQ(Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetAllDinos().size(), 32u);
    EXPECT_TRUE(GameServices::GetService<QuillGames::IPrivacyPolicyGDPR>());
    EXPECT_TRUE(GameServices::GetService<Cretavale::SurveyService>());
    EXPECT_TRUE(Cretavale::QLManager::nativeReview());
    // The desktop's house ads have initialised: both formats are there, kept across scene loads.
    ASSERT_TRUE(Cretavale::AdsManager::HasInstance());
    auto* ads = Cretavale::AdsManager::Instance();
    EXPECT_TRUE(ads->GetRewardedMediator());
    EXPECT_TRUE(ads->GetInterstitialMediator());
    // The scene is compared by address: the ads object must be in the engine's one scene that is
    // kept across loads, not in whichever scene was open when its row ran.
    EXPECT_EQ(ads->gameObject().scene(), &Engine().Scenes().DontDestroyOnLoadScene());
    EXPECT_EQ(Cretavale::QLManager::remoteConfig(), GameServices::GetService<QuillGames::IRemoteConfig>());
    EXPECT_EQ(Cretavale::QLManager::analytics(), GameServices::GetService<QuillGames::IAnalytics>());
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "GamePersistence.db"));
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);

    // The timer listener outlives scene loads.
    auto* notifier = engine::FindObjectOfType<QuillGames::IncomeVault::AppResumeNotifier>();
    // The registry check above only shows that the service exists; this finds it as a component,
    // so that its object's name and scene can be checked.
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(notifier->gameObject().name(), "QLIncomeVault_ResumeNotifier");
    EXPECT_EQ(notifier->gameObject().scene(), &Engine().Scenes().DontDestroyOnLoadScene());

    auto* listener = engine::FindObjectOfType<QuillGames::TimerListener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->gameObject().name(), "QlTimerListener");
    EXPECT_EQ(listener->gameObject().scene(), &Engine().Scenes().DontDestroyOnLoadScene());
}

TEST_F(GameInitializationTest, AFailingRowStopsTheStartAtThePreviousValueAndSaysWhy)
{
    // Opened before the start, so that the message logged during it is captured.
    engine::ScopedLogCapture log;
    GameInitialization::Configure({[this] { return Platforms(); },
                                   [](const Cretavale::BootRow& row)
                                   {
                                       // The row is picked by its `what` text, which also appears
                                       // in brackets in the message. The hook throws before the
                                       // row's own work, so the database provider is never
                                       // registered and completeness stays at 24, the value this
                                       // row starts from, instead of going on to 30.
                                       if (row.what == "game database")
                                           throw std::runtime_error("disk full");
                                   }});
    std::string shown;
    // Subscribed before InitializeGame so the failure cannot come first, and held in a variable
    // for the rest of the test. `shown` is declared earlier because the callback writes to it by
    // reference.
    auto failed = GameInitialization::Failed().Subscribe([&](const std::string& message) { shown = message; });

    GameInitialization::InitializeGame();
    ASSERT_TRUE(RunUntil([] { return GameInitialization::FailureMessage().has_value(); }));
    // Thirty more frames give a start that wrongly went on a chance to show itself; without them
    // the checks below could pass simply because the next row had not had its turn.
    RunFrames(30);

    EXPECT_EQ(GameInitialization::Completeness(), 24.0f);
    EXPECT_EQ(LoadingPercentages().back(), "24");
    // A failed start leaves this task open and does not complete it with an error. Code that waits
    // for the task alone would wait on after a failure, so FailureMessage has to be watched as
    // well.
    EXPECT_FALSE(GameInitialization::Initialized().IsCompleted());
    // The text is put together from the row's `what` and the exception's own message. The
    // callback, the log and the crash entry must all carry the same text.
    EXPECT_EQ(shown, "The game could not start (game database): disk full");
    EXPECT_TRUE(log.Contains("The game could not start (game database): disk full"));
    // Services built before the failure stay registered; nothing after it runs.
    EXPECT_TRUE(GameServices::GetService<QuillGames::IAnalytics>());
    EXPECT_FALSE(GameServices::GetService<QuillGames::Database::IDatabaseProvider>());
    EXPECT_EQ(RecordedExceptions(shown), 1) << "recorded once in the crash log";
}

TEST_F(GameInitializationTest, AFailureBeforeTheAnalyticsRowIsRecordedOnceToo)
{
    GameInitialization::Configure({[this] { return Platforms(); },
                                   [](const Cretavale::BootRow& row)
                                   {
                                       // This row comes before the one that brings up analytics,
                                       // so the failure has to reach the crash log without that
                                       // service, and still only once.
                                       if (row.what == "remote configuration")
                                           throw std::runtime_error("no defaults");
                                   }});
    GameInitialization::InitializeGame();
    ASSERT_TRUE(RunUntil([] { return GameInitialization::FailureMessage().has_value(); }));
    EXPECT_EQ(RecordedExceptions("The game could not start (remote configuration): no defaults"), 1);
}

TEST_F(GameInitializationTest, PrefsThatCannotBeSavedDoNotEndTheFirstStart)
{
    // A folder where the prefs file should be: every prefs save fails, as on a full disk.
    std::filesystem::create_directories(DataDir() / "playerprefs.json");
    engine::ScopedLogCapture log;
    GameInitialization::InitializeGame();
    auto initialized = GameInitialization::Initialized();
    // Waits for either outcome. If the start did fail, the wait ends at once and the next check
    // can say why, instead of running to the frame limit with no reason given.
    ASSERT_TRUE(RunUntil([&] { return initialized.IsCompleted() || GameInitialization::FailureMessage(); }));
    // The message is streamed only when the expectation fails, which is when the optional holds a
    // value, so the dereference does not touch an empty one.
    EXPECT_FALSE(GameInitialization::FailureMessage()) << *GameInitialization::FailureMessage();
    EXPECT_TRUE(initialized.IsCompletedSuccessfully());
    EXPECT_TRUE(log.Contains("Player prefs not saved to ", engine::LogLevel::Error));
}

TEST_F(GameInitializationTest, AnAdNetworkThatNeverAnswersDelaysTheStartByItsTimeOutOnly)
{
    auto network = std::make_shared<sdk::ScriptedAdNetwork>();
    // With Manual the network does not answer by itself, and this test never makes it answer, so
    // only the start's own time limit can move it on.
    network->ScriptInitialization(sdk::ScriptedAdNetwork::Initialization::Manual);
    network->SetBuiltInUnits(sdk::BuiltInAdUnits{"i", "r"});
    // The factory takes the usual platforms and swaps in this network alone. The lambda keeps a
    // shared pointer to it, so the network lives as long as the configuration does.
    GameInitialization::Configure({[this, network]
                                   {
                                       auto platforms = Platforms();
                                       platforms.ads = network;
                                       return platforms;
                                   },
                                   nullptr});
    GameInitialization::InitializeGame();
    auto initialized = GameInitialization::Initialized();
    // The ads row starts from 62, so this is the moment the wait for the network begins and the
    // frame counts below are measured from here.
    ASSERT_TRUE(RunUntil([] { return GameInitialization::Completeness() == 62.0f; }));
    // Ten seconds of frames at the ads row, then the rest of the start.
    RunUntil([] { return false; }, 9 * 60);
    // At 60 frames a second, 9 * 60 = 540 frames are nine seconds, one short of the limit, so the
    // start must still stand at 62. The next wait allows 180 more frames, twelve seconds in all,
    // which leaves two seconds for the time-out and the remaining rows.
    EXPECT_EQ(GameInitialization::Completeness(), 62.0f);
    ASSERT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }, 3 * 60));
    EXPECT_TRUE(initialized.IsCompletedSuccessfully());
    // The ads manager exists even though its network never came up; it just has no rewarded ad to
    // offer.
    EXPECT_FALSE(Cretavale::AdsManager::Instance()->HasRewardedAvailable());
}

TEST_F(GameInitializationTest, MissingConfigurationAssetFailsBeforeAnyRow)
{
    engine::ScopedLogCapture log;
    bool rowRan = false;
    GameInitialization::Configure({[this] { return Platforms(); }, [&](const Cretavale::BootRow&) { rowRan = true; }});
    // A data folder's assets are not the shipped ones: point the resources at an empty folder.
    auto emptyAssets = DataDir() / "no-assets";
    std::filesystem::create_directories(emptyAssets);
    engine::EngineOptions options;
    options.dataDir = DataDir();
    options.assetsDir = emptyAssets;
    options.clock = clock_;
    // The assets folder is an engine option, so the engine is restarted to change it. The data
    // folder and clock stay the fixture's own. The main thread is then set up again, as after the
    // other restart in this test suite.
    RestartEngine(options);
    QuillGames::ThreadingUtility::MainThreadInitialize();
    // Given again for the restarted engine, so that `rowRan` watches the start that is about to
    // run.
    GameInitialization::Configure({[this] { return Platforms(); }, [&](const Cretavale::BootRow&) { rowRan = true; }});

    GameInitialization::InitializeGame();
    ASSERT_TRUE(RunUntil([] { return GameInitialization::FailureMessage().has_value(); }));
    EXPECT_FALSE(rowRan);
    // In a normal start the first row already sees 10. Still being at 0 shows that the
    // configuration is read before the first completeness value is written.
    EXPECT_EQ(GameInitialization::Completeness(), 0.0f);
    // Only the asset's name is looked for, so the rest of the wording can change. The optional
    // holds a value here, since the wait above asserts it.
    EXPECT_NE(GameInitialization::FailureMessage()->find("InitializationConfig"), std::string::npos);
}

TEST_F(GameInitializationTest, ThePopupsRewardsReachTheWalletAndTheWalletPropertiesFollowIt)
{
    // The test keeps its own pointer to the platform that the start is given, so it can read the
    // user properties the game has set on it.
    auto cloud = std::make_shared<sdk::FakeCloudAnalyticsPlatform>();
    GameInitialization::Configure({[this, cloud]
                                   {
                                       auto platforms = Platforms();
                                       platforms.cloudAnalytics = cloud;
                                       return platforms;
                                   },
                                   nullptr});
    GameInitialization::InitializeGame();
    auto initialized = GameInitialization::Initialized();
    ASSERT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
    ASSERT_TRUE(initialized.IsCompletedSuccessfully());
    auto credits = GameServices::GetService<Cretavale::CreditsService>();
    ASSERT_TRUE(credits);
    ASSERT_TRUE(GameServices::GetService<Cretavale::ICreditsGrant>());
    ASSERT_TRUE(GameServices::GetService<Cretavale::ICurrencyBalances>());
    auto lastProperty = [&](const std::string& name)
    {
        // A property that was never set gives this text, which cannot equal a number, so the
        // comparison fails with a clear reason.
        std::string value = "<never set>";
        // Runs through the whole list without stopping at the first match, so when a name appears
        // more than once the last value listed is the one returned.
        for (const auto& [key, set] : cloud->UserProperties())
            if (key == name)
                value = set;
        return value;
    };
    EXPECT_EQ(lastProperty("current_wallet_gems"), std::to_string(credits->GetCreditAmount("HARD")));

    // An apology with a gift, closed: the gift is in the wallet and the apology is done.
    auto* holder = engine::GameObject::Create("Apology");
    auto* apology = holder->AddComponent<Cretavale::ApologyPopup>();
    // Read before the popup is shown, so the check after closing measures the gift alone: exactly
    // 6 more, neither none nor 12.
    const int hardBefore = credits->GetCreditAmount("HARD");
    // The flag starts at 1 so that the 0 found after closing must have been written by the popup.
    // The default of -1 used there tells a missing key from a stored 0.
    engine::PlayerPrefs::SetInt("ShouldShowApologyPopup", 1);
    apology->Show("ApologyPopupTitleLocaleKey", "ApologyPopupDescriptionLocaleKey", "ShouldShowApologyPopup",
                  Cretavale::PopupCredit{"HARD", 6});
    apology->OnApologyPopupClose();
    EXPECT_EQ(credits->GetCreditAmount("HARD"), hardBefore + 6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShouldShowApologyPopup", -1), 0);
    EXPECT_EQ(lastProperty("current_wallet_gems"), std::to_string(hardBefore + 6));

    // Every later change of a balance reaches its property.
    credits->AddCredits("SOFT", 125, "Test");
    // The expected text comes from the wallet after the change, so the check does not depend on
    // how much a new player starts with.
    EXPECT_EQ(lastProperty("current_wallet_gold"), std::to_string(credits->GetCreditAmount("SOFT")));
    credits->AddCredits("RESEARCH", 40, "Test");
    EXPECT_EQ(lastProperty("current_wallet_museum"), std::to_string(credits->GetCreditAmount("RESEARCH")));
}

TEST_F(GameInitializationTest, TheLanguageIsStoredOnlyWhenThePlayerChoosesIt)
{
    auto startOn = [this](engine::SystemLanguage device)
    {
        engine::DeviceLocale::Set({device, true, device == engine::SystemLanguage::English ? '.' : ','});
        GameInitialization::Configure({[this] { return Platforms(); }, nullptr});
        GameInitialization::InitializeGame();
        auto initialized = GameInitialization::Initialized();
        // EXPECT and not ASSERT: the lambda returns a string, and a GoogleTest ASSERT can only be
        // used where the function returns void.
        EXPECT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
        auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
        return localization ? localization->CurrentLanguage() : std::string("<none>");
    };
    // Stands for closing the game and opening it again: the engine is new, while what was saved
    // earlier is still there for the next start to find.
    auto newRun = [this]
    {
        RestartEngine();
        QuillGames::ThreadingUtility::MainThreadInitialize();
    };
    // The device's language is a guess: a start on a device of another language follows that device.
    EXPECT_EQ(startOn(engine::SystemLanguage::Spanish), "es");
    newRun();
    // Had the first start stored its guess, this one would still give "es". Getting "en" shows
    // that the guess was not kept.
    EXPECT_EQ(startOn(engine::SystemLanguage::English), "en");

    // Chosen by the player, it stays whatever the device says.
    GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>()->SetCurrentLanguage("es");
    // Lets a few frames pass between the choice and the restart, so that work left for a later
    // frame is not cut off.
    RunFrames(5);
    newRun();
    // The device still says English, as in the second start, so only the stored choice can give
    // "es".
    EXPECT_EQ(startOn(engine::SystemLanguage::English), "es");
    // The device locale is static and would carry over to later tests in the same process. The
    // checks above do not end the test when they fail, so this line is still reached.
    engine::DeviceLocale::Reset();
}

} // namespace
