/*
 * Awake and Start split the two flows: Awake leaves at once in the legacy flow, otherwise Start
 * begins a held load and a routine that polls the consent task each frame, then releases it.
 */
#include "services/consent/CMPInitialScene.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "services/consent/CMP.h"

namespace QuillGames::CMP
{

void CMPInitialScene::Awake()
{
    if (CMP::UseLegacyGDPRFlow())
        engine::Engine::Current().Scenes().LoadScene(gameInitialScene);
}

void CMPInitialScene::Start()
{
    if (CMP::UseLegacyGDPRFlow())
        return;
    load_ = engine::Engine::Current().Scenes().LoadSceneAsync(gameInitialScene, engine::LoadSceneMode::Single);
    // Activation is held before the routine starts, since a consent flow that has already finished
    // may release it straight away.
    load_->SetAllowSceneActivation(false);
    StartRoutine(WaitForConsentFlow());
}

void CMPInitialScene::OnDestroy()
{
    StopAllRoutines();
}

engine::Routine CMPInitialScene::WaitForConsentFlow()
{
    // Each call makes a fresh task, so one is taken before the loop and polled.
    auto finished = CMP::CMPConsentFlowFinished();
    while (!finished.IsCompletedSuccessfully())
        co_await engine::NextFrame();
    engine::Log::Info("Changing Scene since CMP is finished loading");
    if (load_)
        load_->SetAllowSceneActivation(true);
}

void BuildInitialScene(engine::Scene& scene, const std::string& nextScene)
{
    auto* canvas = engine::ui::UiBuilder::CreateCanvasIn(scene, "InitialSceneCanvas");
    engine::ui::UiBuilder::CreatePanel(canvas->gameObject(), "Background", {0.08f, 0.12f, 0.14f, 1});
    auto* holder = engine::GameObject::CreateIn(scene, "CMPInitialScene");
    // The name is set through the initialiser because Awake already reads it in the legacy flow.
    holder->AddComponentWithInit<CMPInitialScene>([&nextScene](CMPInitialScene& initial)
                                                  { initial.gameInitialScene = nextScene; });
}

} // namespace QuillGames::CMP
