#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "services/online/OnlineServices.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames
{
class ILogger;
class IRemoteConfig;
class IAnalytics;
class IInternetConnection;
namespace Database
{
class IDatabaseProvider;
}
namespace Persistence
{
class PersistentData;
}
} // namespace QuillGames

namespace Cretavale
{

struct InitializationConfig;
class ModalService;

// What the start keeps between its steps; dropped when it ends.
struct BootContext
{
    QuillGames::OnlinePlatforms platforms;
    std::shared_ptr<InitializationConfig> config;
    std::shared_ptr<ModalService> modalService;
    std::shared_ptr<QuillGames::ILogger> logger;
    std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig;
    std::shared_ptr<QuillGames::IAnalytics> analytics;
    std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider;
    std::shared_ptr<QuillGames::Persistence::PersistentData> persistentData;
    std::shared_ptr<QuillGames::IInternetConnection> internetConnection;
};

// One step of the start: what it builds, the types it registers, and the progress once it is done.
struct BootRow
{
    int number;
    std::string_view what;
    std::string_view registers;
    std::optional<float> completeness;
    engine::Task<void> (*run)(std::shared_ptr<BootContext> context);
};

// Builds every service once per process in one fixed order and reports progress for the loading screen.
class GameInitialization
{
public:
    static constexpr const char* kLoadingPercentage = "loading_percentage";
    static constexpr const char* GameDatabaseName = "GamePersistence";
    static constexpr const char* GameDatabaseFile = "GamePersistence.db";

    struct Options
    {
        // The vendor stand-ins; empty means the desktop set in the data folder.
        std::function<QuillGames::OnlinePlatforms()> platforms;
        // Called before each row; a test makes a row fail by throwing here.
        std::function<void(const BootRow&)> beforeRow;
    };
    static void Configure(Options options);

    // Fire and forget; the loading screen calls it once.
    static void InitializeGame();
    // Completes with true when the whole start has finished; never when a step failed.
    static engine::Task<bool> Initialized();
    static float Completeness() { return completeness; }
    static void SetCompleteness(float value);

    // The step that failed and why, once the start has stopped on an error.
    static const std::optional<std::string>& FailureMessage() { return failureMessage; }
    static engine::Event<const std::string&>& Failed() { return failed; }

    static const std::vector<BootRow>& QlServiceRows();
    static const std::vector<BootRow>& GameServiceRows();

    static engine::Task<void> InitializeQlServices(std::shared_ptr<BootContext> context);
    static engine::Task<void> InitializeGameServices(std::shared_ptr<BootContext> context);

    // Process-start state, for a second run in one process.
    static void Reset();

private:
    static engine::Task<void> RunGame();
    static engine::Task<void> RunRows(const std::vector<BootRow>& rows, std::shared_ptr<BootContext> context);

    static inline engine::CompletionSource<bool> initializedCompletionSource;
    static inline float completeness = 0;
    static inline Options options;
    static inline std::shared_ptr<sdk::ICrashReporter> crashReporter;
    static inline std::optional<std::string> failureMessage;
    static inline engine::Event<const std::string&> failed;
    static inline const BootRow* currentRow = nullptr;
};

} // namespace Cretavale
