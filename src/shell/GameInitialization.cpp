#include "shell/GameInitialization.h"

#include "back-key/BackKeyStart.h"
#include "balance/GameBalanceManager.h"
#include "database/DataMigrationOptions.h"
#include "database/DatabaseProvider.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/GameServices.h"
#include "framework/Logging/Logger.h"
#include "framework/Timer/Timer.h"
#include "framework/Timer/TimerListener.h"
#include "legacy-save/SaveManager.h"
#include "localization/LocalizationStart.h"
#include "persistent-data/PersistentData.h"
#include "services/analytics/IAnalytics.h"
#include "services/connectivity/IInternetConnection.h"
#include "services/remote-config/IRemoteConfig.h"
#include "services/legacy-consent/PrivacyPolicyStart.h"
#include "services/review/ReviewStart.h"
#include "services/survey/SurveyStart.h"
#include "session/UserInfoController.h"
#include "shell/InitializationConfig.h"
#include "shell/ModalService.h"
#include "shell/QLManager.h"
#include "units/UnitSystemStart.h"

#include <charconv>

namespace Cretavale
{

using ServiceLocator::GameServices;
using Context = std::shared_ptr<BootContext>;

namespace
{

// ---- the maker's services ----

engine::Task<void> CreateLogger(Context context)
{
    std::shared_ptr<QuillGames::Logger> logger = co_await QuillGames::Logger::Create();
    context->logger = logger;
    context->platforms.logger = logger;
    GameServices::RegisterService<QuillGames::ILogger>(logger);
}

engine::Task<void> CreateRemoteConfig(Context context)
{
    std::shared_ptr<QuillGames::RemoteConfig> remoteConfig =
        co_await QuillGames::CreateRemoteConfig(context->platforms);
    context->remoteConfig = remoteConfig;
    QLManager::remoteConfig = remoteConfig;
    GameServices::RegisterService<QuillGames::IRemoteConfig>(remoteConfig);
}

engine::Task<void> CreateAnalytics(Context context)
{
    auto pipeline = QuillGames::CreateAnalytics(context->platforms);
    // The service lives as long as the app analytics that owns it.
    std::shared_ptr<QuillGames::IAnalytics> analytics(pipeline.app, &pipeline.app->Analytics());
    context->analytics = analytics;
    QLManager::analytics = analytics;
    GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
    co_return;
}

engine::Task<void> CreateGameDatabase(Context context)
{
    auto path = engine::Application::persistentDataPath() / GameInitialization::GameDatabaseFile;
    auto provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
        GameInitialization::GameDatabaseName, path.string(), QuillGames::Database::DataMigrationOptions::Update, false);
    context->databaseProvider = provider;
    GameServices::RegisterService<QuillGames::Database::IDatabaseProvider>(provider);
    (void)co_await provider->Initialized();
}

engine::Task<void> CreatePersistentData(Context context)
{
    auto store = co_await QuillGames::Persistence::PersistentData::Create(context->databaseProvider);
    context->persistentData = store;
    QuillGames::Persistence::PersistentData::Register(store);
}

engine::Task<void> CreateInternetConnection(Context context)
{
    auto connection = QuillGames::CreateInternetConnection(context->platforms);
    context->internetConnection = connection;
    GameServices::RegisterService<QuillGames::IInternetConnection>(connection);
    co_return;
}

// ---- the game's services ----

engine::Task<void> CreateTimers(Context)
{
    auto* holder = engine::GameObject::Create("QlTimerListener");
    auto* listener = holder->AddComponent<QuillGames::TimerListener>();
    engine::GameObject::DontDestroyOnLoad(holder);
    GameServices::RegisterService<QuillGames::ITimerFactory>(std::make_shared<QuillGames::Timer>(listener));
    co_return;
}

std::string InvariantText(float value)
{
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

} // namespace

// Rows missing from a table belong to services not built yet; each arrives in its place, with its number.
const std::vector<BootRow>& GameInitialization::QlServiceRows()
{
    static const std::vector<BootRow> rows = {
        {1, "logger", "ILogger", std::nullopt, &CreateLogger},
        {2, "remote configuration", "IRemoteConfig", 12.0f, &CreateRemoteConfig},
        {3, "analytics", "IAnalytics", 22.0f, &CreateAnalytics},
        {4, "localization", "ILocalization", 24.0f, &CreateLocalization},
        {5, "game database", "IDatabaseProvider", 30.0f, &CreateGameDatabase},
        {6, "key-value store", "PersistentData, IPersistentData", 35.0f, &CreatePersistentData},
        {7, "privacy policy", "IPrivacyPolicyGDPR", 40.0f, &StartPrivacyPolicy},
        {8, "back key", "IBackKeyService", 42.0f, &BackKey::CreateBackKeyService},
        {9, "internet connection", "IInternetConnection", 47.0f, &CreateInternetConnection},
    };
    return rows;
}

const std::vector<BootRow>& GameInitialization::GameServiceRows()
{
    static const std::vector<BootRow> rows = {
        // 1-4 dinosaur and museum configuration caches
        {5, "legacy save files", "", 50.0f, [](Context) { return SaveManager::LoadAtStart(); }},
        // 6 downloadable content (50.1); 7-8 credits and trinkets (50.2, 50.3); 9-10 inventory and tutorial (50.4,
        // 50.5); 11-13 lab (50.6-50.8); 14 museum object rewards (52); 15 shop (60)
        {16, "survey", "SurveyService", std::nullopt, &StartSurvey},
        {16, "unit system", "", 61.0f, &UnitSystem::InitializeUnitSystem},
        // 16 also: local notifications, after the unit system
        // 17 also: collections and levels, before the balance data, and the fossil manager after it
        {17, "balance data", "", 62.0f,
         [](Context)
         {
             GameBalanceManager::LoadAtStart();
             return engine::CompletedTask();
         }},
        {18, "review", "", 63.0f, &StartInAppReview},
        // 18 also: ads, after the review
        // 19 also: decorations and experience, before the session
        {19, "session", "", 64.0f,
         [](Context)
         {
             UserInfoController::Instance()->StartSession();
             return engine::CompletedTask();
         }},
        // 20-21 museum and dinosaur upgrades (65, 66); 22 cues, amber, finger, bundles (67); 23 quests (68)
        {24, "timers", "ITimerFactory", 70.0f, &CreateTimers},
        // 24 also: app-resume notifier, online monitor, income vault, resource feedback
        // 25 required downloadable content (80); 26 first-session check (100)
    };
    return rows;
}

void GameInitialization::Configure(Options newOptions)
{
    options = std::move(newOptions);
}

void GameInitialization::SetCompleteness(float value)
{
    completeness = value;
    if (crashReporter)
        crashReporter->SetCustomKey(kLoadingPercentage, InvariantText(value));
}

engine::Task<bool> GameInitialization::Initialized()
{
    return initializedCompletionSource.GetTask();
}

void GameInitialization::InitializeGame()
{
    RunGame().Forget();
}

engine::Task<void> GameInitialization::RunRows(const std::vector<BootRow>& rows, Context context)
{
    for (const BootRow& row : rows)
    {
        currentRow = &row;
        if (options.beforeRow)
            options.beforeRow(row);
        co_await row.run(context);
        if (row.completeness)
            SetCompleteness(*row.completeness);
    }
    currentRow = nullptr;
}

engine::Task<void> GameInitialization::InitializeQlServices(Context context)
{
    return RunRows(QlServiceRows(), std::move(context));
}

engine::Task<void> GameInitialization::InitializeGameServices(Context context)
{
    return RunRows(GameServiceRows(), std::move(context));
}

engine::Task<void> GameInitialization::RunGame()
{
    std::string step = "start";
    try
    {
        auto context = std::make_shared<BootContext>();
        context->platforms = options.platforms
                                 ? options.platforms()
                                 : QuillGames::CreateDesktopPlatforms(engine::Application::persistentDataPath());
        crashReporter = context->platforms.crash;

        engine::Application::SetTargetFrameRate(60);
        step = "configuration";
        context->config = co_await engine::Resources::LoadAsync<InitializationConfig>("InitializationConfig");
        if (!context->config)
            throw std::runtime_error("the resource \"InitializationConfig\" is missing");
        SetCompleteness(10);

        step = "modal service";
        context->modalService = ModalService::Create();
        GameServices::RegisterService<ModalService>(context->modalService);

        co_await InitializeQlServices(context);
        co_await InitializeGameServices(context);
        RefreshLanguage();
        initializedCompletionSource.TrySetResult(true);
    }
    catch (const std::exception& error)
    {
        if (currentRow)
            step = std::string(currentRow->what);
        std::string message = "The game could not start (" + step + "): " + error.what();
        engine::Log::Error(message, "start");
        if (crashReporter)
            crashReporter->RecordException(message);
        failureMessage = message;
        failed.Invoke(message);
    }
}

void GameInitialization::Reset()
{
    initializedCompletionSource = engine::CompletionSource<bool>();
    completeness = 0;
    options = {};
    crashReporter.reset();
    failureMessage.reset();
    failed.Clear();
    currentRow = nullptr;
    QLManager::Reset();
}

} // namespace Cretavale
