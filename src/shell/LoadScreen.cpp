#include "shell/LoadScreen.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "localization/LocalizedComponents.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/FirebaseManager.h"
#include "services/consent/CMP.h"
#include "shell/GameInitialization.h"

#include <cmath>
#include <set>

namespace Cretavale
{

void LoadScreen::Start()
{
    SetFirebaseUserId().Forget();
    SceneLoader::SetFirstLoad(true);
    if (versionText)
        versionText->SetText(engine::Application::version());
    SetLoadAmount(0);
    loadAmount = 0;
    ScreenStateController::Instance()->ChangeScreen("LoadScreen");
    StartRoutine(LoadSceneRoutine());
}

void LoadScreen::SetLoadAmount(float loadProgress)
{
    shownAmount = loadProgress;
    if (loadBar)
        loadBar->SetFillAmount(loadProgress / 100.0f);
    if (progressText)
        progressText->SetText(std::to_string(static_cast<long long>(std::floor(loadProgress))) + "%");
}

engine::Task<void> LoadScreen::SetFirebaseUserId()
{
    auto* manager = FirebaseManager::Instance();
    if (!manager)
        co_return;
    std::string userId = co_await manager->GetUserId();
    if (userIdText)
        userIdText->SetText(userId);
}

namespace
{
struct PlayerFailureText
{
    const char* key;
    const char* english; // shown until the localization store knows the player's language
};

// What the player is told for a failed start step: what it means to them, not the step's inner name (that and the
// error go to the log and the crash log).
PlayerFailureText PlayerFacingFailure(const std::string& step)
{
    static const std::set<std::string> saves = {"game database", "key-value store", "legacy save files",
                                                "credits",       "trinkets",        "online monitor"};
    static const std::set<std::string> gameFiles = {"configuration", "logger", "remote configuration", "localization",
                                                    "balance data"};
    if (saves.contains(step))
        return {"StartErrorSaves",
                "Your saved game could not be opened.\nDetails are in crash.log in the game's data folder."};
    if (gameFiles.contains(step))
        return {"StartErrorGameFiles", "A file the game needs is missing or damaged. Reinstalling the game may "
                                       "help.\nDetails are in crash.log in the game's data folder."};
    return {"StartErrorOther",
            "Something went wrong while the game was starting.\nDetails are in crash.log in the game's data folder."};
}
} // namespace

void LoadScreen::ShowStartFailure()
{
    if (errorText)
    {
        auto text = PlayerFacingFailure(GameInitialization::FailedStep().value_or(""));
        errorText->SetText(text.english);
        auto* localize = errorText->GetComponent<QuillGames::TolmarLocalization::UI::TextLocalize>();
        if (!localize)
            localize = errorText->gameObject().AddComponent<QuillGames::TolmarLocalization::UI::TextLocalize>();
        localize->SetKey(text.key);
    }
    if (errorPanel)
        errorPanel->SetActive(true);
}

engine::Routine LoadScreen::LoadSceneRoutine()
{
    auto initialized = GameInitialization::Initialized();
    if (!initialized.IsCompletedSuccessfully())
    {
        auto consent = QuillGames::CMP::CMP::CMPConsentFlowFinished();
        while (!consent.IsCompletedSuccessfully())
            co_await engine::NextFrame();
        GameInitialization::InitializeGame();
        // Checked once a frame after the frame's posted work and next-frame waits, so the Museum's load begins in
        // the frame the start ends instead of the one after; the bar follows the start meanwhile.
        co_await engine::WaitUntil(
            [this, &initialized]
            {
                if (initialized.IsCompletedSuccessfully())
                    return true;
                loadAmount = GameInitialization::Completeness();
                SetLoadAmount(loadAmount);
                return GameInitialization::FailureMessage().has_value();
            });
        if (!initialized.IsCompletedSuccessfully())
        {
            // The start stops here for good; the bar keeps the last step it reached.
            ShowStartFailure();
            co_return;
        }
    }

    if (SceneLoader::NextScene())
        sceneToLoad = *SceneLoader::NextScene();
    auto& scenes = engine::Engine::Current().Scenes();
    asyncLoad = scenes.LoadSceneAsync(sceneToLoad, engine::LoadSceneMode::Additive);
    while (!asyncLoad->isDone())
    {
        SetLoadAmount(loadAmount + (90 - loadAmount) * asyncLoad->progress());
        co_await engine::NextFrame();
    }

    if (auto* loaded = scenes.GetSceneByName(sceneToLoad))
        scenes.SetActiveScene(loaded);
    SetLoadAmount(90);
    loadAmount = 90;
    // Counted over the tasks registered by now: one added later cannot end the wait early.
    const std::vector<engine::Task<void>> tasks = SceneLoader::LoadTasks();
    const size_t total = tasks.size();
    while (true)
    {
        size_t done = 0;
        for (const auto& task : tasks)
            done += task.IsCompleted() ? 1 : 0;
        if (done >= total)
        {
            SetLoadAmount(100);
            SceneLoader::FinishLoading().Forget();
            co_return;
        }
        SetLoadAmount(loadAmount + (100 - loadAmount) * static_cast<float>(done) / static_cast<float>(total));
        // Checked again at the end of the frame: a scene's setup that runs then (the digsite's) lets the loading
        // screen go in the next frame instead of the one after.
        co_await engine::EndOfFrame();
    }
}

void ChooseLoadingScreen::Awake()
{
    if (regularLoadingScreenObject)
        regularLoadingScreenObject->SetActive(SceneLoader::FirstLoad());
    if (firstLoadingScreenObject)
        firstLoadingScreenObject->SetActive(!SceneLoader::FirstLoad());
}

} // namespace Cretavale
