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

namespace Cretavale
{

struct GameInitializationState;

// One step of the start: what it builds, the types it registers, the progress once it is done, and the
// function that does it. That function lives with its feature: it creates the feature's services and
// registers them (GameServices), finding what it needs among those registered by earlier rows.
struct BootRow
{
    int number;
    std::string_view what;
    std::string_view registers;
    std::optional<float> completeness;
    engine::Task<void> (*run)();
};

// Builds every service once per run in one fixed order and reports progress for the loading screen. The
// start's state belongs to the current services container; using it with none running is a logic error.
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
    static float Completeness();
    static void SetCompleteness(float value);

    // The step that failed and why, once the start has stopped on an error (for the log and the crash log).
    static const std::optional<std::string>& FailureMessage();
    // The step that failed ("game database", "configuration", ...), once the start has stopped on an error.
    static const std::optional<std::string>& FailedStep();
    static engine::Event<const std::string&>& Failed();

    static const std::vector<BootRow>& QlServiceRows();
    static const std::vector<BootRow>& GameServiceRows();

    static engine::Task<void> InitializeQlServices();
    static engine::Task<void> InitializeGameServices();

private:
    static GameInitializationState& State();
};

} // namespace Cretavale
