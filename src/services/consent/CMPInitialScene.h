#pragma once

#include "engine/core/Behaviour.h"

#include <memory>
#include <string>

namespace engine
{
class AsyncOperation;
class Scene;
} // namespace engine

namespace QuillGames::CMP
{

// The first scene's component: it loads `gameInitialScene` in the background and lets it activate only once
// the consent flow has finished. In the legacy flow it loads that scene at once.
class CMPInitialScene : public engine::Behaviour
{
public:
    std::string gameInitialScene;

    // The held load, once started.
    const std::shared_ptr<engine::AsyncOperation>& PendingLoad() const { return load_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForConsentFlow();

    std::shared_ptr<engine::AsyncOperation> load_;
};

inline constexpr const char* InitialSceneName = "CMPInitialScene";

// The first scene: a plain backdrop (the consent form shows over it) and the component that moves on to
// `nextScene`.
void BuildInitialScene(engine::Scene& scene, const std::string& nextScene);

} // namespace QuillGames::CMP
