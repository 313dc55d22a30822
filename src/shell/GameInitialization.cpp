/*
 * Runs the game's start as a single coroutine: platforms, configuration, the popup service, then
 * two tables of rows, one row after the other. State lives in the run's service container, and the
 * static methods of GameInitialization are a thin front over it. Progress goes into completeness,
 * which is also sent to the crash reporter. A start that gets through completes the task from
 * Initialized; an exception is turned into a message, a step name and the Failed event. Quitting
 * ends the state's life, which stops later rows from beginning.
 */
#include "shell/GameInitialization.h"
#include "shell/CreditsSeams.h"
#include "shell/MuseumLabSeams.h"

#include "ads/policy/AdsStart.h"
#include "back-key/BackKeyStart.h"
#include "balance/GameBalanceManager.h"
#include "bundles/starter/BundleStart.h"
#include "collection/catalogue/CatalogueStart.h"
#include "collection/collections/CollectionStart.h"
#include "collection/cosmetics/CosmeticsStart.h"
#include "collection/inventory/InventoryStart.h"
#include "collection/pedestals/PedestalStart.h"
#include "collection/quality/FossilQualityStart.h"
#include "collection/research/DnaResearchStart.h"
#include "collection/upgrades/UpgradesStart.h"
#include "database/GameDatabaseStart.h"
#include "digsite/expedition/amber/AmberStart.h"
#include "digsite/powerups/PowerUpStart.h"
#include "dlc/DlcStart.h"
#include "economy/game-credits/CreditsStart.h"
#include "economy/income-vault/IncomeVaultStart.h"
#include "economy/shop/ShopStart.h"
#include "economy/trinkets/TrinketsStart.h"
#include "engine/assets/Resources.h"
#include "engine/async/Life.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/logging/LoggerStart.h"
#include "framework/timer/TimerStart.h"
#include "guided-tutorial/GuidedTutorialStart.h"
#include "lab/LabBoxService.h"
#include "lab/LabBoxes.h"
#include "lab/LabService.h"
#include "lab/LabStart.h"
#include "collection/inventory/InventoryService.h"
#include "tutorial-gate/ITutorialService.h"
#include "legacy-save/SaveManager.h"
#include "localization/LocalizationStart.h"
#include "museum/catalogue/MuseumCatalogueStart.h"
#include "museum/decorations/DecorationsStart.h"
#include "museum/feedback/ResourceFeedbackService.h"
#include "museum/safe/MuseumSafeStart.h"
#include "notification-schedule/LocalNotificationsController.h"
#include "museum/visitors/VisitorOffersStart.h"
#include "persistent-data/PersistentDataStart.h"
#include "progression/cues/VisualCues.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelsStart.h"
#include "progression/quests/QuestsStart.h"
#include "progression/tutorial/TutorialStart.h"
#include "prompts/legacy-consent/PrivacyPolicyStart.h"
#include "prompts/review/ReviewStart.h"
#include "prompts/survey/SurveyStart.h"
#include "screens/ModalService.h"
#include "services/analytics/AnalyticsStart.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/connectivity/InternetConnectionStart.h"
#include "services/remote-config/RemoteConfigStart.h"
#include "session/UserInfoController.h"
#include "shell/InitializationConfig.h"
#include "units/UnitSystemStart.h"
#include "widgets/store/Store.h"

#include <charconv>

namespace Cretavale
{

// Compares the characters at compile time, so the build stops if the two constants for the
// database file drift apart.
static_assert(std::string_view(GameInitialization::GameDatabaseFile) == QuillGames::Database::GameDatabaseFile);

// The start's state for one run.
struct GameInitializationState
{
    // Set to true at the end of RunGame. A failed start leaves it pending and reports through
    // `failed`, so a waiter that must notice failure has to listen there too.
    engine::CompletionSource<bool> initializedCompletionSource;
    float completeness = 0;
    GameInitialization::Options options;
    std::shared_ptr<sdk::ICrashReporter> crashReporter;
    std::optional<std::string> failureMessage;
    std::optional<std::string> failedStep;
    engine::Event<const std::string&> failed;
    // Points into one of the static row tables, so it stays valid across suspensions. Null outside
    // a table; after an exception it still points at the row that threw.
    const BootRow* currentRow = nullptr;
    engine::Subscription quitting;
    engine::LifeOwner life; // last: the start under way ends with the run

    const engine::LifePtr& Life() const { return life.Life(); }

    engine::Task<void> RunGame();
    engine::Task<void> RunRows(const std::vector<BootRow>* rows);
    void SetCompleteness(float value);
};

namespace
{
// Writes the shortest text that reads back as the same float, with a point whatever the locale:
// 50.1 gives "50.1" and 100 gives "100".
std::string InvariantText(float value)
{
    // Shortest float text is well under 32 characters, so the result's error code is not looked
    // at.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}
} // namespace

namespace
{
// The idle hints over the lab, the level, the inventory and the tutorial.
engine::Task<void> StartVisualCues()
{
    using ServiceLocator::GameServices;
    // The lambdas look their services up when a hint is evaluated, not here. Where a service is
    // fetched from GameServices and missing, the answer is 0 instead of a crash.
    Cues::VisualCueGameState state;
    state.idleBoxesInLab = []
    {
        auto lab = GameServices::GetService<Lab::LabService>();
        auto boxes = GameServices::GetService<Lab::LabBoxService>();
        if (!lab || !boxes)
            return 0.0f;
        // Brings the box states up to date first, since the counts below read them.
        lab->UpdateAllBoxesStates();
        int waiting = 0, finished = 0;
        for (const auto& box : boxes->GetAllBoxes())
            waiting += box->WaitingToAnalysis() ? 1 : 0, finished += box->FinishedAnalysis() ? 1 : 0;
        // Waiting boxes count up to the number of free scientists, as the rest could not be
        // started now; finished ones count in full. With 5 waiting, 2 scientists free and 1
        // finished the result is min(5, 2) + 1 = 3.
        return static_cast<float>(std::min(waiting, lab->GetAvailableScientistsAmount()) + finished);
    };
    state.scientistsAvailable = []
    {
        auto lab = GameServices::GetService<Lab::LabService>();
        return lab ? static_cast<float>(lab->GetAvailableScientistsAmount()) : 0.0f;
    };
    // Has no fallback, unlike its neighbours: the experience manager must exist by the time this
    // is called. Its row, 19, comes before the visual cues' row, 22.
    state.playerLevel = [] { return static_cast<float>(ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel()); };
    state.totalFossils = []
    {
        auto inventory = GameServices::GetService<Inventory::InventoryService>();
        return inventory ? static_cast<float>(inventory->GetOwnedFossilsCount(true, false, -1)) : 0.0f;
    };
    // A yes or no given as 1 or 0, because the hint state works in floats.
    state.finishedTutorial = [] { return HasFinishedInitialGuidedOnboarding() ? 1.0f : 0.0f; };
    GameServices::RegisterService<Cues::VisualCueService>(Cues::VisualCueService::CreateForGame(std::move(state)));
    // Makes this function a coroutine, so that it returns a Task like the other row functions
    // although it waits for nothing.
    co_return;
}
} // namespace

// Each row's function lives with its feature. Rows missing from a table belong to services not built yet; each
// arrives in its place, with its number.
const std::vector<BootRow>& GameInitialization::QlServiceRows()
{
    // The optional number is the completeness reached once the row has finished. This table takes
    // it from the 10 set after the configuration up to 47, and the game's table carries on from
    // 50.
    static const std::vector<BootRow> rows = {
        {1, "logger", "ILogger", std::nullopt, &QuillGames::StartLogger},
        {2, "remote configuration", "IRemoteConfig", 12.0f, &QuillGames::StartRemoteConfig},
        {3, "analytics", "IAnalytics", 22.0f, &QuillGames::StartAnalytics},
        {4, "localization", "ILocalization", 24.0f, &CreateLocalization},
        {5, "game database", "IDatabaseProvider", 30.0f, &QuillGames::Database::StartGameDatabase},
        {6, "key-value store", "PersistentData, IPersistentData", 35.0f, &QuillGames::Persistence::StartPersistentData},
        {7, "privacy policy", "IPrivacyPolicyGDPR", 40.0f, &StartPrivacyPolicy},
        {8, "back key", "IBackKeyService", 42.0f, &BackKey::CreateBackKeyService},
        {9, "internet connection", "IInternetConnection", 47.0f, &QuillGames::StartInternetConnection},
    };
    return rows;
}

// The position in the list decides the order, not the number in front. Rows sharing a number, such
// as the four with 16 or 17 in part, still run one after the other, so a new row must stand below
// whatever it relies on.
const std::vector<BootRow>& GameInitialization::GameServiceRows()
{
    // The first four rows carry no completeness, so the value stays at 47 until the legacy save
    // files bring it to 50.
    static const std::vector<BootRow> rows = {
        {1, "dinosaur configurations", "DinosaurConfigCache", std::nullopt, &Catalogue::StartDinosaurConfigCache},
        {2, "museum object configurations", "MuseumObjectConfigCache", std::nullopt,
         &Museum::StartMuseumObjectConfigCache},
        {3, "decoration configurations", "MuseumDecorationConfigCache", std::nullopt,
         &Museum::StartMuseumDecorationConfigCache},
        {4, "museum dinosaur configurations", "MuseumDinoConfigCache", std::nullopt,
         &Museum::StartMuseumDinoConfigCache},
        {5, "legacy save files", "", 50.0f, &SaveManager::LoadAtStart},
        {6, "downloadable content", "DlcFetcherService", 50.1f, &DlcFetcher::StartDlcFetcher},
        {7, "credits", "ICredits, CreditsService, ICreditsGrant, ICurrencyBalances", 50.2f, &StartCreditsAndTheirSeams},
        {8, "trinkets", "TrinketService", 50.3f, &StartTrinkets},
        {9, "inventory", "InventoryService", 50.4f, &Inventory::StartInventory},
        {10, "tutorial", "TutorialService, ITutorialService", 50.5f, &Tutorial::StartTutorial},
        {11, "lab box persistence", "LabBoxPersistence", 50.6f, &Lab::StartLabBoxPersistence},
        {12, "lab boxes", "LabBoxService", 50.7f, &Lab::StartLabBoxService},
        {13, "lab", "LabService", 50.8f, &Lab::StartLabService},
        {14, "museum object rewards", "IMuseumObjectRewardPersistence, IMuseumObjectRewardStore, IMuseumLabPlacement",
         52.0f, &StartMuseumObjectRewards},
        {15, "store", "StoreService", std::nullopt, &Widgets::StartStore},
        {15, "shop", "IShop", 60.0f, &StartShop},
        {16, "survey", "SurveyService", std::nullopt, &StartSurvey},
        {16, "unit system", "", 61.0f, &UnitSystem::InitializeUnitSystem},
        {16, "local notifications", "LocalNotificationsController", std::nullopt,
         []
         {
             // Called directly and followed by a completed task, since a row's function has to
             // return something to await. The balance data and session rows do the same.
             NotificationSchedule::StartLocalNotifications();
             return engine::CompletedTask();
         }},
        {17, "collections", "CollectionSave, CollectionService", std::nullopt, &Collection::StartCollections},
        {17, "level table", "LevelInfosService, IPlayerLevels", std::nullopt, &ProgressionTrack::StartLevelInfos},
        {17, "balance data", "", std::nullopt,
         []
         {
             GameBalanceManager::LoadAtStart();
             return engine::CompletedTask();
         }},
        {17, "level table content", "", std::nullopt, &ProgressionTrack::CheckLevelTableContent},
        {17, "fossil manager", "", 62.0f, &Catalogue::StartFossilManager},
        {18, "review", "", std::nullopt, &StartInAppReview},
        {18, "ads", "", 63.0f, &StartAds},
        {19, "decorations", "DecorationItemModel, IDecorationItemModel, IDecorationPointsService", std::nullopt,
         &Museum::StartDecorations},
        {19, "experience", "", std::nullopt, &ProgressionTrack::StartExperience},
        {19, "session", "", 64.0f,
         []
         {
             UserInfoController::Instance()->StartSession();
             return engine::CompletedTask();
         }},
        {20, "famous visitor and visitor boost", "FamousVisitorService, IFamousVisitorCooldown, VisitorsBoostService",
         std::nullopt, &Museum::StartVisitorOffers},
        {20, "dinosaur upgrades", "DinoUpgradeService, IDinoUpgradeService", std::nullopt,
         &Upgrades::StartDinoUpgrades},
        {20, "DNA research", "DnaResearchService", std::nullopt, &Research::StartDnaResearch},
        {20, "fossil quality", "FossilQualityService", 65.0f, &Quality::StartFossilQuality},
        {21, "pedestals", "PedestalService, IPedestalService", std::nullopt, &Pedestals::StartPedestals},
        {21, "power-ups", "PowerUpService, IQuestPowerUps", std::nullopt, &PowerUps::StartPowerUps},
        {21, "poses", "PoseService, IPoseService", std::nullopt, &Cosmetics::StartPoses},
        {21, "skins", "SkinService, ISkinService", 66.0f, &Cosmetics::StartSkins},
        {22, "visual cues", "VisualCueService", std::nullopt, &StartVisualCues},
        {22, "amber", "AmberService, IAmberAnalysisRecord", std::nullopt, &AmberSystem::StartAmber},
        {22, "tutorial finger and controller",
         "TutorialFingerService, TutorialController, ITutorialController, ILabAnalysisLock", std::nullopt,
         &GuidedTutorial::StartTutorialController},
        {22, "bundles", "BundleService, IBundleService, IBundlePicker", 67.0f, &Bundles::StartBundles},
        {23, "quests", "QuestProgressEvents, IQuestProgressEvents, QuestService, IQuestService, DailyQuestService",
         68.0f, &DailyQuest::StartQuests},
        {24, "timers", "ITimerFactory", std::nullopt, &QuillGames::StartTimers},
        {24, "app-resume notifier", "AppResumeNotifier", std::nullopt, &StartAppResumeNotifier},
        {24, "online monitor", "OnlineMonitor", std::nullopt, &StartOnlineMonitor},
        {24, "museum income vault", "IncomeManager, IMuseumIncome, IncomeService", std::nullopt,
         &Museum::StartIncomeManager},
        {24, "resource feedback", "IResourceFeedbackConfigCache, IResourceFeedbackService", 70.0f,
         &Museum::StartResourceFeedback},
        {25, "required downloadable content", "DigsiteDlcFetcher, IDigsiteDlcFetcher", 80.0f,
         &DlcFetcher::StartDigsiteDlc},
        {26, "first session", "", 100.0f, &GuidedTutorial::TryStartTutorial},
    };
    return rows;
}

// Kept by the current service container, so a new container begins with fresh state and the state
// goes away with its container.
GameInitializationState& GameInitialization::State()
{
    return ServiceLocator::ServiceContainer::Require("GameInitialization").State<GameInitializationState>();
}

// Call before InitializeGame: RunGame asks for the platforms near its beginning, so a later change
// would miss that.
void GameInitialization::Configure(Options newOptions)
{
    State().options = std::move(newOptions);
}

float GameInitialization::Completeness()
{
    return State().completeness;
}

void GameInitialization::SetCompleteness(float value)
{
    State().SetCompleteness(value);
}

// Stores the value as given, with no check of range or direction. Until RunGame has a crash
// reporter the value is just stored, and a null reporter is allowed.
void GameInitializationState::SetCompleteness(float value)
{
    completeness = value;
    if (crashReporter)
        crashReporter->SetCustomKey(GameInitialization::kLoadingPercentage, InvariantText(value));
}

const std::optional<std::string>& GameInitialization::FailureMessage()
{
    return State().failureMessage;
}

const std::optional<std::string>& GameInitialization::FailedStep()
{
    return State().failedStep;
}

engine::Event<const std::string&>& GameInitialization::Failed()
{
    return State().failed;
}

engine::Task<bool> GameInitialization::Initialized()
{
    return State().initializedCompletionSource.GetTask();
}

// Returns at the first wait, with the start still under way. Nobody awaits the task, so the
// outcome has to be read from Initialized, Failed or the two failure texts.
void GameInitialization::InitializeGame()
{
    State().RunGame().Forget();
}

// The table is passed by pointer and used again after each wait, so it must outlive the coroutine;
// both tables are static.
engine::Task<void> GameInitializationState::RunRows(const std::vector<BootRow>* rows)
{
    for (const BootRow& row : *rows)
    {
        // Set before the hook and the row run, so an exception from either is reported under this
        // row.
        currentRow = &row;
        if (options.beforeRow)
            options.beforeRow(row);
        // The next row does not begin until this one is done. An exception leaves the loop here,
        // so the row's completeness is not reported and the remaining rows are skipped.
        co_await row.run();
        if (row.completeness)
            SetCompleteness(*row.completeness);
    }
    // Reached when the whole table has run, so that a later error is not blamed on its last row.
    currentRow = nullptr;
}

// Runs this table alone, without the platforms, configuration and popup service that RunGame sets
// up beforehand.
engine::Task<void> GameInitialization::InitializeQlServices()
{
    return State().RunRows(&QlServiceRows());
}

engine::Task<void> GameInitialization::InitializeGameServices()
{
    return State().RunRows(&GameServiceRows());
}

engine::Task<void> GameInitializationState::RunGame()
{
    // The quit ends the start where it stands. What a row has begun finishes as far as it got (the databases
    // carry out what is queued), but no later row begins, not even when tearing the run down ends the wait a row
    // is in: a row begun then would make files whose writes are dropped, such as a game database without tables.
    if (!engine::Application::isPlaying())
        co_return;
    // Held as a member so that the quit signal still reaches the life while this coroutine is
    // suspended in a row.
    quitting = engine::Application::quitting().Subscribe([this] { life.End(); });
    // Names the phase for errors thrown outside the tables, where there is no current row.
    std::string step = "start";
    try
    {
        // A platforms factory from the options wins; otherwise the desktop set is made over the
        // persistent data folder.
        QuillGames::OnlinePlatforms platforms =
            options.platforms ? options.platforms()
                              : QuillGames::CreateDesktopPlatforms(engine::Application::persistentDataPath());
        // Must come before the next line, which moves the platforms away. From here on
        // SetCompleteness also reports to the crash reporter.
        crashReporter = platforms.crash;
        QuillGames::SetRunPlatforms(std::move(platforms));

        engine::Application::SetTargetFrameRate(60);
        step = "configuration";
        std::shared_ptr<InitializationConfig> config =
            co_await engine::Resources::LoadAsync<InitializationConfig>("InitializationConfig");
        // A missing resource comes back as null, not as an exception, so it is thrown here to take
        // the common failure path below.
        if (!config)
            throw std::runtime_error("the resource \"InitializationConfig\" is missing");
        SetCompleteness(10);

        step = "modal service";
        // Registered ahead of both tables, so a row can already find it.
        ServiceLocator::GameServices::RegisterService<ModalService>(ModalService::Create());

        co_await RunRows(&GameInitialization::QlServiceRows());
        co_await RunRows(&GameInitialization::GameServiceRows());
        // Comes after both tables, so the localization row and the services of the later rows are
        // in place.
        RefreshLanguage();
        // Completeness is already 100 by now, set by the last row. Readiness is this result, not
        // the number.
        initializedCompletionSource.TrySetResult(true);
    }
    catch (const std::exception& error)
    {
        // A row's name is more exact than the phase, so it replaces it.
        if (currentRow)
            step = std::string(currentRow->what);
        // A missing configuration, for example, reads: The game could not start (configuration):
        // the resource "InitializationConfig" is missing.
        std::string message = "The game could not start (" + step + "): " + error.what();
        engine::Log::Error(message, "start");
        // Once the cloud backend forwards error lines, the line above is the record; before, it is made here.
        if (crashReporter && !QuillGames::FirebaseAnalytics::ForwardsErrorLinesTo(crashReporter.get()))
            crashReporter->RecordException(message);
        // Both texts are stored before the event goes out, so a listener that asks for FailedStep
        // or FailureMessage finds them filled.
        failedStep = step;
        failureMessage = message;
        // Listeners may act at once: in a headless run GameApplication quits the engine from
        // inside this call.
        failed.Invoke(message);
    }
}

} // namespace Cretavale
