#include "shell/LoadScreen.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/FirebaseManager.h"
#include "services/consent/CMP.h"
#include "shell/GameInitialization.h"

#include <cmath>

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

void LoadScreen::ShowStartFailure(const std::string& message)
{
    if (errorText)
        errorText->SetText(message);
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
        while (!initialized.IsCompletedSuccessfully())
        {
            loadAmount = GameInitialization::Completeness();
            SetLoadAmount(loadAmount);
            if (auto failure = GameInitialization::FailureMessage())
            {
                // The start stops here for good; the bar keeps the last step it reached.
                ShowStartFailure(*failure);
                co_return;
            }
            co_await engine::NextFrame();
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
        co_await engine::NextFrame();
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
